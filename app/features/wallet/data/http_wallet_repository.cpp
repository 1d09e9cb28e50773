/*
 * Turns the wallet summary and transaction replies into a snapshot of display texts and rows, and
 * supplies a sample counterpart. The HTTP side reads the summary first, checks its totals, then
 * adds the recent transactions, whose failure costs only the activity list. The raw movements are
 * also offered separately, so that a payment intent can be matched against what the server
 * recorded. The sample side has two modes: with a sample world its figures and rows come from that
 * world, and without one it uses fixed figures adjusted by the sends recorded on the object.
 */
#include "app/core/money/display_formats.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/contracts/wallet_summary_dto.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_client.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/samples/sample_world.h"
#include "app/features/wallet/data/wallet_repository.h"

using WalletRead = ContractRead;

// The nullable reads matter later: mapWalletTransaction treats a deal_name that is present but
// empty differently from one that is absent.
WalletTransactionDto WalletTransactionDto::fromJson(const json::Object& j) {
    WalletTransactionDto d;
    d.id = WalletRead::str(j, u"id");
    d.entryType = WalletRead::str(j, u"entry_type");
    d.side = WalletRead::str(j, u"side");
    d.amountEgp = WalletRead::str(j, u"amount_egp");
    d.createdAt = WalletRead::dateTime(j, u"created_at");
    d.tradeId = WalletRead::strOrNull(j, u"trade_id");
    d.tradeDescription = WalletRead::strOrNull(j, u"trade_description");
    d.dealName = WalletRead::strOrNull(j, u"deal_name");
    d.counterpartyPhone = WalletRead::strOrNull(j, u"counterparty_phone");
    d.counterpartyName = WalletRead::strOrNull(j, u"counterparty_name");
    d.counterpartyAccount = WalletRead::strOrNull(j, u"counterparty_account");
    d.walletType = WalletRead::strOrNull(j, u"wallet_type");
    return d;
}

namespace {
std::optional<QString> walletNonEmpty(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return s;
}
}  // namespace

// Gives nothing for a row without an id. The title is chosen in order: deal text when there is
// also a trade id, then the counterparty's phone with a direction prefix, then deal text alone,
// then the label of the entry type.
std::optional<TxItem> mapWalletTransaction(const WalletTransactionDto& row) {
    if (row.id.isEmpty()) return std::nullopt;
    TxItem item;
    item.id = row.id;
    // Only CREDIT, in any case and with blanks around it, is inbound; any other side, even an
    // empty one, shows as outbound.
    item.direction = row.side.trimmed().toUpper() == QStringLiteral("CREDIT") ? TxDirection::inbound : TxDirection::outbound;
    const QString tradeId = row.tradeId.value_or(QString()).trimmed();
    // A present deal_name wins even when empty; the description stands in only without one.
    const QString dealText = (row.dealName ? *row.dealName : row.tradeDescription.value_or(QString())).trimmed();
    const QString phone = row.counterpartyPhone.value_or(QString()).trimmed();
    if (!tradeId.isEmpty() && !dealText.isEmpty()) {
        item.title = dealText;
    } else if (!phone.isEmpty()) {
        item.title = item.direction == TxDirection::outbound ? tr2(QStringLiteral("إلى: "), QStringLiteral("To: ")) + phone
                                                             : tr2(QStringLiteral("من: "), QStringLiteral("From: ")) + phone;
    } else if (!dealText.isEmpty()) {
        item.title = dealText;
    } else {
        item.title = walletEntryLabel(row.entryType);
    }
    // The first ten characters of the ISO form are the date, taken in UTC: a movement at 01:30 on
    // 12 May in a +03:00 zone shows the 11th.
    item.subtitle = row.createdAt ? row.createdAt->toUTC().toString(Qt::ISODate).left(10) : QString();
    item.amountText = row.amountEgp.isEmpty() ? QStringLiteral("0.00") : row.amountEgp;
    item.rail = TxRail::internal;
    item.counterpartyPhone = walletNonEmpty(phone);
    item.tradeId = walletNonEmpty(tradeId);
    // The same condition as for the first title choice, so a row titled by its description without
    // a trade id does not claim to belong to a deal.
    if (!tradeId.isEmpty() && !dealText.isEmpty()) item.dealName = dealText;
    item.counterpartyName = row.counterpartyName;
    item.counterpartyAccount = row.counterpartyAccount;
    item.walletType = row.walletType;
    return item;
}

QCoro::Task<WalletSnapshot> HttpWalletRepository::fetchSnapshot() { return fetch(client_); }

// Throws WalletException with one of three codes: session_expired for a 401, network_error for
// other HTTP failures, malformed_response for a reply that cannot be read. A user without a wallet
// is not a failure but a notProvisioned snapshot.
QCoro::Task<WalletSnapshot> HttpWalletRepository::fetch(std::shared_ptr<HttpClient> client) {
    HttpResponse reply;
    try {
        auto t = client->get(QStringLiteral("/api/v1/wallet/summary"));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw WalletException(f.status() == 401 ? QStringLiteral("session_expired") : QStringLiteral("network_error"));
    }
    if (!envelope::isSuccessful(reply.body)) throw WalletException(QStringLiteral("malformed_response"));
    try {
        const WalletSummaryDto summary = WalletSummaryDto::fromJson(reply.body["data"].toObject());
        const std::optional<WalletMeezaGroupDto> group =
            summary.wallets ? summary.wallets->meeza : std::optional<WalletMeezaGroupDto>();
        // Decided before the totals are read, so a reply for someone without a wallet may lack
        // them and still be accepted.
        if (!group || group->count < 1) co_return WalletSnapshot::notProvisioned();

        const json::Value& data = reply.body["data"];
        // All three totals must parse. A missing one rejects the reply rather than counting as
        // zero, which would show a wrong balance.
        const auto available = tryParseMinorUnits(data["total_available_minor"]);
        const auto locked = tryParseMinorUnits(data["total_locked_minor"]);
        const auto pending = tryParseMinorUnits(data["total_pending_minor"]);
        if (!available || !locked || !pending) throw WalletException(QStringLiteral("malformed_response"));

        // Points into group->items. The group is a local of this coroutine, so the pointer still
        // holds after the wait for the transactions, where isFrozen is read through it.
        const WalletMeezaItemDto* defaultItem = nullptr;
        for (const auto& item : group->items)
            if (item.isDefault) {
                defaultItem = &item;
                break;
            }
        // Spendable is the default wallet's own balance when it parses, otherwise the whole
        // available total. What remains is the deal wallet's: 250000 available with 213400 in the
        // default wallet leaves 36600. A default balance above the total gives 0, not a negative
        // amount.
        MinorUnits spendable = *available;
        if (defaultItem)
            if (const auto own = tryParseMinorUnits(json::Value(defaultItem->availableMinor))) spendable = *own;
        const MinorUnits dealWallet = *available > spendable ? MinorUnits(*available - spendable) : MinorUnits(0);

        // The number comes from the default wallet when it has one. Otherwise the second loop
        // takes the first item with a number that is not blank, and it stays empty when no item
        // has one.
        std::optional<QString> msisdn;
        for (const auto& item : group->items) {
            const QString n = item.msisdn.value_or(QString()).trimmed();
            if (item.isDefault && !n.isEmpty()) {
                msisdn = n;
                break;
            }
        }
        if (!msisdn)
            for (const auto& item : group->items) {
                const QString n = item.msisdn.value_or(QString()).trimmed();
                if (!n.isEmpty()) {
                    msisdn = n;
                    break;
                }
            }

        // Asked for only after the balances have been accepted. This task turns its own failures
        // into an empty list, so they cannot reach the catch blocks below.
        auto txTask = fetchTransactions(client);
        std::vector<TxItem> transactions = co_await std::move(txTask);

        WalletSnapshot s;
        // The total is summed from the three parsed parts and not read from the reply: 1000
        // available, 200 locked and 50 pending make 1250.
        s.totalText = formatMinorUnits(*available + *locked + *pending);
        s.spendableText = formatMinorUnits(spendable);
        s.lockedText = formatMinorUnits(*locked);
        s.pendingText = formatMinorUnits(*pending);
        s.inboundTodayText = formatMinorUnits(0);
        // Left unset at zero, so a snapshot can tell "no deal wallet money" from an amount to
        // show.
        if (dealWallet > 0) s.dealWalletText = formatMinorUnits(dealWallet);
        s.transactions = std::move(transactions);
        s.frozen = defaultItem ? defaultItem->isFrozen : false;
        s.provisioned = true;
        s.spendableMinor = spendable;
        s.walletMsisdn = msisdn;
        co_return s;
    } catch (const WalletException&) {
        // Passed on unchanged so that its code survives; the catch-all below would replace it with
        // malformed_response.
        throw;
    } catch (...) {
        throw WalletException(QStringLiteral("malformed_response"));
    }
}

// The default for a repository that keeps no movements: an empty list, so implementing the method
// is optional.
QCoro::Task<std::vector<WalletTransactionDto>> WalletRepository::fetchMovements() { co_return {}; }

// Unlike fetchTransactions, this lets failures out: an HttpFailure passes through and a reply
// without the array throws. A caller can then tell "no such movement" from "could not be read".
QCoro::Task<std::vector<WalletTransactionDto>> HttpWalletRepository::fetchMovements() {
    // A share held in the coroutine's frame, so the client lasts through the wait without going
    // through this.
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/wallet/transactions");
    request.query = {{QStringLiteral("limit"), QStringLiteral("20")}};
    auto t = client->send(std::move(request));
    const HttpResponse reply = co_await std::move(t);
    const json::Value& list = reply.body["data"]["transactions"];
    if (!list.isArray()) throw WalletException(QStringLiteral("malformed_response"));
    std::vector<WalletTransactionDto> rows;
    // Entries that are not objects are skipped, but rows without an id are kept here, since
    // matching looks at side, phone, amount and time only.
    for (const json::Value& e : list.toArray())
        if (e.isObject()) rows.push_back(WalletTransactionDto::fromJson(e.toObject()));
    co_return rows;
}

// Finds the newest outgoing movement with the intent's phone and amount, or nothing. Both phones
// pass through moneyIntentPhone, so they are compared in one form; a target that yields no phone
// can match nothing and ends the search at once.
std::optional<WalletTransactionDto> walletMovementLike(const std::vector<WalletTransactionDto>& rows, const MoneyIntent& intent) {
    const QString to = moneyIntentPhone(intent.target);
    if (to.isEmpty()) return std::nullopt;
    std::optional<WalletTransactionDto> newest;
    for (const WalletTransactionDto& r : rows) {
        // A row that is not CREDIT counts as outgoing, the same rule by which mapWalletTransaction
        // sets the direction.
        if (r.side.trimmed().toUpper() == QStringLiteral("CREDIT")) continue;
        if (!r.counterpartyPhone || moneyIntentPhone(*r.counterpartyPhone) != to) continue;
        // A debit may be written with a minus; dropping it lets "-350.00" be compared as "350.00".
        QString amount = r.amountEgp.trimmed();
        if (amount.startsWith(u'-')) amount.remove(0, 1);
        if (moneyIntentAmount(amount) != intent.amount) continue;
        // A dated row replaces an undated one, and a later date an earlier one. With equal dates,
        // or when no row has a date, the first match in the list stays.
        if (!newest || (r.createdAt && (!newest->createdAt || *r.createdAt > *newest->createdAt))) newest = r;
    }
    return newest;
}

// Never throws. A failed request, or a row that throws while being read, yields an empty list
// rather than part of one, and fetch goes on with the balances.
QCoro::Task<std::vector<TxItem>> HttpWalletRepository::fetchTransactions(std::shared_ptr<HttpClient> client) {
    std::vector<TxItem> out;
    try {
        HttpRequest request;
        request.method = "GET";
        request.path = QStringLiteral("/api/v1/wallet/transactions");
        request.query = {{QStringLiteral("limit"), QStringLiteral("20")}};
        auto t = client->send(std::move(request));
        const HttpResponse reply = co_await std::move(t);
        const json::Value& list = reply.body["data"]["transactions"];
        if (!reply.body["data"].isObject() || !list.isArray()) co_return out;
        for (const json::Value& e : list.toArray()) {
            if (!e.isObject()) continue;
            // A row without an id maps to nothing and is left out; the others keep the server's
            // order.
            if (auto item = mapWalletTransaction(WalletTransactionDto::fromJson(e.toObject()))) out.push_back(*item);
        }
    } catch (...) {
        out.clear();  // the balances still show without the activity
    }
    co_return out;
}

// The fixed figures agree with one another: 21,340 + 1,500 + 1,200 + 540 = 24,580. The spendable
// text and spendableMinor state the same amount, 2134000 minor units being 21,340.00, so change
// them together.
WalletSnapshot MockWalletRepository::sample() {
    WalletSnapshot s;
    s.totalText = QStringLiteral("24,580");
    s.spendableText = QStringLiteral("21,340.00");
    s.dealWalletText = QStringLiteral("1,500.00");
    s.lockedText = QStringLiteral("1,200");
    s.pendingText = QStringLiteral("540");
    s.inboundTodayText = QStringLiteral("1,500");
    s.vibanText = QStringLiteral("EG88 0010 0100 0000 0042 5810");
    s.frozen = false;
    s.provisioned = true;
    s.spendableMinor = MinorUnits(2134000);
    const auto row = [](const char* id, QString title, QString subtitle, const char* amount, TxDirection d, TxRail rail,
                        std::optional<TxMetadata> meta) {
        TxItem t;
        t.id = QString::fromLatin1(id);
        t.title = std::move(title);
        t.subtitle = std::move(subtitle);
        t.amountText = QString::fromLatin1(amount);
        t.direction = d;
        t.rail = rail;
        t.metadata = std::move(meta);
        return t;
    };
    // The ids are keys: retimeWalletSamples finds these rows by them, and renaming one here alone
    // makes it leave the whole list as it was.
    s.transactions = {
        row("tx_001", tr2(QStringLiteral("مريم حسن"), QStringLiteral("Mariam Hassan")),
            tr2(QStringLiteral("مرسَل · اليوم، 10:42"), QStringLiteral("Sent · today, 10:42")), "350.00",
            TxDirection::outbound, TxRail::internal, std::nullopt),
        row("tx_002", tr2(QStringLiteral("شحن الحساب الافتراضي"), QStringLiteral("Virtual account top-up")),
            tr2(QStringLiteral("أمس، 18:14"), QStringLiteral("Yesterday, 18:14")), "1,500.00", TxDirection::inbound,
            TxRail::viban, TxMetadata{std::nullopt, std::nullopt, TxSource::vibanTransfer}),
        row("tx_003", tr2(QStringLiteral("طلب #4821"), QStringLiteral("Order #4821")),
            tr2(QStringLiteral("اليوم، 09:05"), QStringLiteral("Today, 09:05")), "1,200.00", TxDirection::outbound,
            TxRail::internal, TxMetadata{TxHoldReason::tradeEscrow, std::nullopt, std::nullopt}),
        row("tx_004", tr2(QStringLiteral("متجر النور"), QStringLiteral("Al Nour Market")),
            tr2(QStringLiteral("12 مايو، 16:28"), QStringLiteral("May 12, 16:28")), "218.75", TxDirection::outbound,
            TxRail::qr, TxMetadata{std::nullopt, std::nullopt, TxSource::qrCollection}),
        row("tx_005", tr2(QStringLiteral("تسوية الراتب"), QStringLiteral("Salary settlement")),
            tr2(QStringLiteral("11 مايو، 12:00"), QStringLiteral("May 11, 12:00")), "540.00", TxDirection::inbound,
            TxRail::bank, TxMetadata{std::nullopt, TxSettlement::bankPending, std::nullopt}),
    };
    return s;
}

QString MockWalletRepository::sampleWhen(const QDateTime& at, const QDate& today) {
    // the interface's one day-and-time form, the year only when it is not the samples' own
    return shown::dayAndTime(at, today.startOfDay());
}

namespace {
QString walletSampleMoveText(SampleMove move) {
    switch (move) {
    case SampleMove::send: return tr2(QStringLiteral("مرسَل"), QStringLiteral("Sent"));
    case SampleMove::dealFund: return tr2(QStringLiteral("دفع صفقة · محجوز"), QStringLiteral("Deal payment · held"));
    case SampleMove::dealRelease: return tr2(QStringLiteral("صفقة محرَّرة للبائع"), QStringLiteral("Deal released to the seller"));
    case SampleMove::creatorPurchase: return tr2(QStringLiteral("شراء مقطع"), QStringLiteral("Clip purchase"));
    case SampleMove::payroll: return tr2(QStringLiteral("رواتب"), QStringLiteral("Payroll"));
    case SampleMove::withdrawal: return tr2(QStringLiteral("سحب إلى البنك"), QStringLiteral("Withdrawal to the bank"));
    case SampleMove::cashPoint: return tr2(QStringLiteral("تحصيل نقطة الكاش"), QStringLiteral("Cash point collection"));
    case SampleMove::salaryReceipt: return tr2(QStringLiteral("راتب مستلم"), QStringLiteral("Salary received"));
    case SampleMove::dealWalletOut: return tr2(QStringLiteral("من محفظة الصفقات إلى حسابك"), QStringLiteral("Deal wallet to your account"));
    case SampleMove::dealRefund: return tr2(QStringLiteral("استرداد صفقة"), QStringLiteral("Deal refund"));
    case SampleMove::fee: return tr2(QStringLiteral("رسوم خدمة"), QStringLiteral("Service fee"));
    case SampleMove::feeHold: return tr2(QStringLiteral("رسوم خدمة · محجوزة في الضمان"), QStringLiteral("Service fee · held in escrow"));
    case SampleMove::feeRelease: return tr2(QStringLiteral("رسوم خدمة محرَّرة"), QStringLiteral("Service fee released"));
    }
    return {};
}

// The fixed sample rows on the run's clock, newest first: a row's day and time are minutes before the
// samples' start, so the list reads in order at any hour instead of naming a time still to come.
QString walletSampleWhen(const SampleWorld& w, qint64 minutesBefore) {
    return MockWalletRepository::sampleWhen(w.at(-minutesBefore).toLocalTime(), w.now().toLocalTime().date());
}

// Gives the fixed rows times relative to the sample world, slips in the sold deal and replaces the
// fixed escrow row with one row per held deal. The work is done on a copy, and rows changes only
// at the end.
void retimeWalletSamples(const SampleWorld& w, std::vector<TxItem>& rows) {
    struct When {
        const char* id;
        qint64 minutesBefore;
        const char* prefixAr;
        const char* prefixEn;
    };
    // Must stay in ascending minutes, here 25, 140, 1560, 7200 and 8640: this order makes the list
    // newest first and also decides where the sale goes.
    static const When whens[] = {{"tx_001", 25, "مرسَل · ", "Sent · "},
                                 {"tx_003", 140, "", ""},
                                 {"tx_002", 60 * 26, "", ""},
                                 {"tx_004", 60 * 24 * 5, "", ""},
                                 {"tx_005", 60 * 24 * 6, "", ""}};
    // The sale whose price the deal wallet holds, in its place by time: a deal wallet movement
    // that names its deal, so the deal wallet's money has a deal behind it.
    const SampleSoldDeal& sold = SampleWorld::soldAtStart();
    TxItem sale;
    sale.id = QStringLiteral("sale-") + sold.tradeId;
    sale.title = tr2(QStringLiteral("صفقة "), QStringLiteral("Deal ")) + sold.number;
    sale.subtitle = tr2(QStringLiteral("ثمن بيعة · "), QStringLiteral("Sale price · ")) + walletSampleWhen(w, sold.minutesBefore);
    sale.amountText = formatMinorUnits(MinorUnits(sold.amountMinor));
    sale.direction = TxDirection::inbound;
    sale.rail = TxRail::internal;
    sale.dealName = tr2(sold.descriptionAr, sold.descriptionEn);
    sale.tradeId = sold.tradeId;
    sale.counterpartyName = tr2(sold.buyerAr, sold.buyerEn);
    sale.walletType = QStringLiteral("ESCROW");
    // Holds the sale until it is placed and is then emptied, so it enters once. A sale 200 minutes
    // old, for example, lands after tx_003 at 140 and before tx_002 at 1560.
    std::optional<TxItem> saleToPlace = std::move(sale);
    std::vector<TxItem> ordered;
    for (const When& when : whens) {
        if (saleToPlace && sold.minutesBefore < when.minutesBefore) {
            ordered.push_back(std::move(*saleToPlace));
            saleToPlace.reset();
        }
        for (const TxItem& row : rows)
            if (row.id == QLatin1String(when.id)) {
                TxItem t = row;
                const QString at = walletSampleWhen(w, when.minutesBefore);  // "Sent · 18 December · 10:42 AM"
                t.subtitle = tr2(QString::fromUtf8(when.prefixAr), QString::fromUtf8(when.prefixEn)) + at;
                ordered.push_back(std::move(t));
            }
    }
    // A sale older than every listed time has not been placed by the loop and goes last.
    if (saleToPlace) ordered.push_back(std::move(*saleToPlace));
    // Each given row must have been found once, plus the sale: five rows make six. Any other count
    // means an unknown, missing or repeated id, and rows stays untouched rather than losing an
    // entry.
    if (ordered.size() != rows.size() + 1) return;
    // The fixed escrow row stands for the deals held at the start: one row per deal, its amount
    // the deal's, so the activity names what "locked" adds up.
    for (auto row = ordered.begin(); row != ordered.end(); ++row) {
        if (row->id != QLatin1String("tx_003")) continue;
        // Copied before the erase, which destroys the element; the copy is the template for the
        // new rows.
        const TxItem fixed = *row;
        row = ordered.erase(row);
        for (const SampleHeldDeal& deal : SampleWorld::heldAtStart()) {
            TxItem t = fixed;
            t.id = QStringLiteral("hold-") + deal.tradeId;
            t.title = tr2(QStringLiteral("صفقة "), QStringLiteral("Deal ")) + deal.number;
            t.amountText = formatMinorUnits(MinorUnits(deal.amountMinor));
            // An insert may move the vector's storage, so the iterator is taken from its result.
            // The step past the new row keeps the held deals in their given order.
            row = ordered.insert(row, std::move(t)) + 1;
        }
        // Needed, not just quicker: after the replacement row may equal end(), and the loop's
        // increment would step beyond it.
        break;
    }
    rows = std::move(ordered);
}

// Builds the row of one activity of the sample world. The subtitle joins what happened, when and
// the reference with dots; the reference is wrapped as a left-to-right run so that it keeps its
// order inside Arabic text.
TxItem walletSampleRow(const SampleWorld& w, const SampleActivity& a) {
    TxItem t;
    t.id = a.reference;
    t.title = tr2(a.titleAr, a.titleEn);
    // the day word is the move's own date, so a move booked before midnight reads "yesterday" after it
    // The move's reference ends the line, as the transfer's receipt named it ("Transaction number").
    t.subtitle = walletSampleMoveText(a.move) + QStringLiteral(" · ") +
                 MockWalletRepository::sampleWhen(a.at.toLocalTime(), w.now().toLocalTime().date()) + QStringLiteral(" · ") +
                 bidi::ltr(a.reference);
    t.amountText = formatMinorUnits(MinorUnits(a.amountMinor));
    t.direction = a.inbound ? TxDirection::inbound : TxDirection::outbound;
    // Money that goes to the bank account, by withdrawal or out of the deal wallet, is shown on
    // the bank rail; all other moves are internal.
    t.rail = a.move == SampleMove::withdrawal || a.move == SampleMove::dealWalletOut ? TxRail::bank : TxRail::internal;
    // Paying into a deal and the fee held with it are marked as escrow holds, like the fixed
    // tx_003 row.
    if (a.move == SampleMove::dealFund || a.move == SampleMove::feeHold)
        t.metadata = TxMetadata{TxHoldReason::tradeEscrow, std::nullopt, std::nullopt};
    if (a.dealWallet) t.walletType = QStringLiteral("ESCROW");
    // For a send, titleEn is the recipient's number. It is kept raw as the counterparty's phone
    // and formatted for the title, which replaces the one set above.
    if (a.move == SampleMove::send) {
        // the recipient in words, as a server's title says who the money went to
        t.counterpartyPhone = a.titleEn;
        t.title = tr2(QStringLiteral("تحويل إلى "), QStringLiteral("Transfer to ")) + formatWalletNumber(a.titleEn);
    }
    return t;
}
}  // namespace

// With a world, its figures replace the fixed ones and the sends kept by recordSent are not added.
// Without one, the fixed snapshot is shown with those sends on top and their sum taken from the
// spendable amount.
QCoro::Task<WalletSnapshot> MockWalletRepository::fetchSnapshot() {
    WalletSnapshot s = sample();
    if (world_) {
        const SampleWorld& w = *world_;
        s.spendableMinor = MinorUnits(w.availableMinor());
        s.spendableText = formatMinorUnits(*s.spendableMinor);
        s.lockedText = formatMinorUnits(MinorUnits(w.lockedMinor()));
        s.dealWalletText = formatMinorUnits(MinorUnits(w.dealWalletMinor()));
        s.pendingText = formatMinorUnits(MinorUnits(w.pendingMinor()));
        // What is on its way in is the pending settlement, already part of the total; the world
        // expects nothing else today (the fixed 1,500 was yesterday's top-up, long arrived).
        s.inboundTodayText = formatMinorUnits(MinorUnits(0));
        s.totalText = formatMinorUnits(MinorUnits(w.unifiedMinor()));
        // Has to run before the activity rows are inserted: its count check expects the fixed rows
        // alone and would otherwise return without retiming.
        retimeWalletSamples(w, s.transactions);
        std::vector<TxItem> rows;
        // payroll leaves the company's treasury, not this wallet
        for (const SampleActivity& a : w.activity())
            if (a.move != SampleMove::payroll) rows.push_back(walletSampleRow(w, a));
        s.transactions.insert(s.transactions.begin(), rows.begin(), rows.end());
        co_return s;
    }
    // With one send of 35000 recorded, 2134000 becomes 2099000 and the text 20,990.00. The text is
    // formatted again from the number so that the two stay equal.
    if (s.spendableMinor && sentTotal_ != 0) {
        s.spendableMinor = MinorUnits(*s.spendableMinor - sentTotal_);
        s.spendableText = formatMinorUnits(*s.spendableMinor);
    }
    s.transactions.insert(s.transactions.begin(), sent_.begin(), sent_.end());
    co_return s;
}

// Records one send twice under the same id: as a display row for fetchSnapshot and as a raw debit
// for fetchMovements, where walletMovementLike can find it by phone and amount.
void MockWalletRepository::recordSent(const QString& toPhone, MinorUnits amount) {
    TxItem t;
    // Numbered from the count before the insert, so the first is tx_sent_1. New rows go to the
    // front while the numbers rise, which keeps the newest first.
    t.id = QStringLiteral("tx_sent_") + QString::number(sent_.size() + 1);
    t.title = toPhone;
    t.subtitle = tr2(QStringLiteral("مرسَل · الآن"), QStringLiteral("Sent · just now"));
    t.amountText = formatMinorUnits(amount);
    t.direction = TxDirection::outbound;
    t.rail = TxRail::internal;
    t.counterpartyPhone = toPhone;
    sent_.insert(sent_.begin(), t);
    sentTotal_ = MinorUnits(sentTotal_ + amount);
    WalletTransactionDto m;
    m.id = t.id;
    m.side = QStringLiteral("DEBIT");
    m.amountEgp = formatMinorUnits(amount);
    m.createdAt = QDateTime::currentDateTimeUtc();
    m.counterpartyPhone = toPhone;
    sentMovements_.insert(sentMovements_.begin(), m);
}

// Recorded sends come first, then the sends of the world. Other activities are left out because
// their titles are words, not a phone number that could be matched.
QCoro::Task<std::vector<WalletTransactionDto>> MockWalletRepository::fetchMovements() {
    std::vector<WalletTransactionDto> rows = sentMovements_;
    if (world_)
        for (const SampleActivity& a : world_->activity()) {
            if (a.move != SampleMove::send) continue;
            WalletTransactionDto m;
            m.id = a.reference;
            m.side = a.inbound ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT");
            m.amountEgp = formatMinorUnits(MinorUnits(a.amountMinor));
            m.createdAt = a.at;
            m.counterpartyPhone = a.titleEn;  // a transfer is titled by its number
            rows.push_back(m);
        }
    co_return rows;
}
