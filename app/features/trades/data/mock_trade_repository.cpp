#include "app/features/trades/data/mock_trade_repository.h"

#include <QDate>
#include <QTime>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_world.h"
#include "app/features/trades/domain/dispute_rules.h"

namespace {

// The samples' own words in both languages. A sample is made once, in the language of the start;
// each read gives its words in the language shown now, so a switch reaches the deals at once.
struct SampleWords {
    QString ar, en;
};
const std::vector<SampleWords>& sampleWords() {
    static const std::vector<SampleWords> words{
        {QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud")},
        {QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")},
        {QStringLiteral("متجر التجربة"), QStringLiteral("Test Store")},
        {QStringLiteral("سلعة وصلت وتنتظر قبول المشتري"), QStringLiteral("An item delivered and awaiting the buyer’s acceptance")},
        {QStringLiteral("هاتف مستعمل بحالة ممتازة مع ضمان الفحص"), QStringLiteral("A used phone in excellent condition with inspection protection")},
        {QStringLiteral("ساعة ذكية بحالة جيدة"), QStringLiteral("A smartwatch in good condition")},
        {QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case")},
        {QStringLiteral("سلّة من متجر التجربة: قطعتان"), QStringLiteral("A basket from the demo store: two items")},
        {QStringLiteral("ساعة ذكية — نزاع حُسم بالتحكيم"), QStringLiteral("A smart watch — a dispute decided by arbitration")},
        // the person's own sale, whose price the deal wallet holds
        {SampleWorld::soldAtStart().buyerAr, SampleWorld::soldAtStart().buyerEn},
        {SampleWorld::soldAtStart().descriptionAr, SampleWorld::soldAtStart().descriptionEn},
        // the freelance samples' quotes, whose deals these are
        {QStringLiteral("هوية بصرية لمتجرك"), QStringLiteral("A brand identity for your store")},
        {QStringLiteral("صور المنتجات، 20 قطعة"), QStringLiteral("Product photos, 20 items")},
        {QStringLiteral("خطة للتواصل الاجتماعي"), QStringLiteral("A social media plan")},
        // the person's own quote that Nour Hassan accepted
        {QStringLiteral("صفحة هبوط لموقع"), QStringLiteral("A website landing page")},
        {QStringLiteral("نور حسن"), QStringLiteral("Nour Hassan")},
    };
    return words;
}
// The sample showrooms' names and offerings are the samples' words too.
const std::vector<SampleWords>& showroomWords() {
    static const std::vector<SampleWords> words = [] {
        std::vector<SampleWords> out;
        for (const SampleShowroom& s : sampleShowrooms()) {
            out.push_back({s.nameAr, s.nameEn});
            for (const SampleShowroomProduct& p : s.products) out.push_back({p.titleAr, p.titleEn});
        }
        return out;
    }();
    return words;
}
const SampleWords* knownWords(const QString& text) {
    for (const std::vector<SampleWords>* table : {&sampleWords(), &showroomWords()})
        for (const SampleWords& w : *table)
            if (text == w.ar || text == w.en) return &w;
    return nullptr;
}
QString sampleText(const QString& ar) {
    if (const SampleWords* w = knownWords(ar)) return tr2(w->ar, w->en);
    return ar;
}
// Words a person typed are theirs and stay as written; only the samples' own follow the language.
void followLanguage(QString& text) {
    if (const SampleWords* w = knownWords(text)) text = tr2(w->ar, w->en);
}
// Both forms of a sample's words; words a person typed are the same in both.
SampleWords bothForms(const QString& text) {
    if (const SampleWords* w = knownWords(text)) return *w;
    return {text, text};
}
void followLanguage(std::optional<QString>& text) {
    if (text) followLanguage(*text);
}

Trade seed(QString id, QString number, TradeStatus status, QString description, QString amountMinor) {
    Trade t;
    t.tradeId = std::move(id);
    t.publicTradeNumber = std::move(number);
    t.status = status;
    t.tradeType = TradeType::directSale;
    t.deliveryType = TradeDeliveryType::physical;
    t.currency = QStringLiteral("EGP");
    t.description = std::move(description);
    t.amountMinor = std::move(amountMinor);
    // The dev user buys from Mona Adel, the chat's first conversation and its deal chat.
    t.buyerPhone = QStringLiteral("+201001234567");
    t.sellerPhone = QStringLiteral("+201000000222");
    t.buyerName = sampleText(QStringLiteral("أحمد محمود"));
    t.sellerName = sampleText(QStringLiteral("منى عادل"));
    t.sellerAccount = QStringLiteral("KX-7Q4M2B");
    t.myRole = QStringLiteral("buyer");
    return t;
}


}  // namespace

MockTradeRepository::MockTradeRepository(QString webHost, Now now, bool paidSample)
    : webHost_(std::move(webHost)), now_(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); })) {
    // The samples are dated from the start, as the chat and the wallet date theirs: Mona's deal
    // came with her message, the two deals under way were paid before the start and the
    // delivered one is inside its inspection period.
    const QDateTime start = now_();
    const auto ago = [&start](qint64 minutes) { return start.addSecs(-minutes * 60); };
    const QString ready = sampleText(QStringLiteral("سلعة وصلت وتنتظر قبول المشتري"));
    Trade first = seed(QStringLiteral("trade-demo-ready"), QStringLiteral("KX-20260702-4817"), TradeStatus::inDelivery,
                       ready, QStringLiteral("87500"));
    first.deliveredAt = ago(90);
    first.inspectionStartedAt = ago(85);
    first.createdAt = ago(24 * 60);
    Trade second = seed(QStringLiteral("trade-demo-1"), QStringLiteral("KX-20260702-5203"), TradeStatus::pendingAcceptance,
                        sampleText(QStringLiteral("هاتف مستعمل بحالة ممتازة مع ضمان الفحص")),
                        QStringLiteral("125000"));
    second.createdAt = ago(170);
    // The one deal the chat's samples talk about: its deal chat is that deal's, and no other deal's.
    second.dealChatId = QStringLiteral("deal-2");
    second.dealChatConversationId = QStringLiteral("conv-2");
    trades_ = {std::move(first), std::move(second)};
    if (paidSample) {
        Trade paid = seed(QStringLiteral("trade-demo-paid"), QStringLiteral("KX-20260702-6158"), TradeStatus::active,
                          sampleText(QStringLiteral("ساعة ذكية بحالة جيدة")), QStringLiteral("95000"));
        paid.createdAt = ago(24 * 60);
        trades_.push_back(std::move(paid));
    }
    // The deals the merchant store samples start: one offering, a basket, a ready invitation.
    const auto store = [&](const char* id, const char* number, QString description, const char* amount) {
        Trade t = seed(QString::fromLatin1(id), QString::fromLatin1(number), TradeStatus::pendingAcceptance, std::move(description),
                       QString::fromLatin1(amount));
        t.sellerName = sampleText(QStringLiteral("متجر التجربة"));
        t.sellerAccount.reset();
        t.createdAt = start;
        storeDeals_.push_back(std::move(t));
    };
    store("00000000-0000-0000-0000-000000000001", "KX-20260702-7031", sampleText(QStringLiteral("سماعة لاسلكية بعلبة شحن")), "125000");
    store("00000000-0000-0000-0000-000000000003", "KX-20260702-7033",
          sampleText(QStringLiteral("سلّة من متجر التجربة: قطعتان")), "203000");
    store("00000000-0000-0000-0000-000000000002", "KX-20260702-7032", sampleText(QStringLiteral("سماعة لاسلكية بعلبة شحن")), "125000");
    storeDeals_.back().myRole = QStringLiteral("seller");
    // A deal whose dispute an arbitrator ruled, opened from its link (not in the deal list).
    Trade ruled = seed(QStringLiteral("trade-demo-ruled"), QStringLiteral("KX-20260702-8264"), TradeStatus::completed,
                       sampleText(QStringLiteral("ساعة ذكية — نزاع حُسم بالتحكيم")),
                       QStringLiteral("87500"));
    ruled.disputeId = QString::fromLatin1(kMockRuledDisputeId);
    ruled.disputeStatus = QStringLiteral("PARTIAL");
    ruled.createdAt = ago(12 * 24 * 60);
    storeDeals_.push_back(std::move(ruled));
    // The deals the freelance samples open when the user, as a client, accepts a quote: each
    // carries its quote's title and amount (the brand identity, the product photos, the plan).
    const struct {
        const char* id;
        const char* title;
        const char* amount;
    } quoteDeals[] = {{"trade-freelance-1", "هوية بصرية لمتجرك", "350000"},
                      {"trade-freelance-2", "صور المنتجات، 20 قطعة", "120000"},
                      {"trade-freelance-3", "خطة للتواصل الاجتماعي", "90000"}};
    for (const auto& d : quoteDeals) {
        Trade t = seed(QString::fromLatin1(d.id), QStringLiteral("KX-20260702-930") + QString::fromLatin1(d.id).right(1),
                       TradeStatus::awaitingFunding, sampleText(QString::fromUtf8(d.title)), QString::fromLatin1(d.amount));
        // a quote's deal is the quote's kind of work, not a product
        t.tradeType = TradeType::service;
        t.deliveryType = TradeDeliveryType::service;
        t.createdAt = start;
        storeDeals_.push_back(std::move(t));
    }
    // The deal of the person's own quote that a client accepted: the person works, Nour Hassan
    // pays. The quote became this deal, so it is among the person's deals.
    Trade work = seed(QStringLiteral("trade-freelance-work"), QStringLiteral("KX-20260702-9304"), TradeStatus::awaitingFunding,
                      sampleText(QStringLiteral("صفحة هبوط لموقع")), QStringLiteral("600000"));
    work.tradeType = TradeType::service;
    work.deliveryType = TradeDeliveryType::service;
    work.myRole = QStringLiteral("seller");
    work.sellerName = sampleText(QStringLiteral("أحمد محمود"));
    work.sellerPhone.reset();
    work.sellerAccount.reset();
    work.buyerName = sampleText(QStringLiteral("نور حسن"));
    work.buyerPhone.reset();
    work.buyerAccount = QStringLiteral("KX-N7R4HD");
    work.createdAt = ago(2 * 24 * 60);
    trades_.push_back(std::move(work));
}

const Trade& MockTradeRepository::find(const QString& id) const {
    for (const std::vector<Trade>* list : {&trades_, &storeDeals_})
        for (const Trade& t : *list)
            if (t.tradeId == id) return t;
    throw TradeException(QStringLiteral("trade_not_found"));
}

namespace {
// The deal API's spelling of a stage, as the sample world keeps it.
QString mockTradeStatusWire(TradeStatus status) {
    switch (status) {
    case TradeStatus::pendingAcceptance: return QStringLiteral("PendingAcceptance");
    case TradeStatus::awaitingFunding: return QStringLiteral("AwaitingFunding");
    case TradeStatus::fundedAwaitingCommitment: return QStringLiteral("FundedAwaitingCommitment");
    case TradeStatus::active: return QStringLiteral("Active");
    case TradeStatus::inDelivery: return QStringLiteral("InDelivery");
    case TradeStatus::conditionProofSubmitted: return QStringLiteral("ConditionProofSubmitted");
    case TradeStatus::buyerConfirmed: return QStringLiteral("BuyerConfirmed");
    case TradeStatus::disputed: return QStringLiteral("Disputed");
    case TradeStatus::completed: return QStringLiteral("Completed");
    case TradeStatus::cancelled: return QStringLiteral("Cancelled");
    case TradeStatus::refunded: return QStringLiteral("Refunded");
    case TradeStatus::expired: return QStringLiteral("Expired");
    case TradeStatus::unknown: break;
    }
    return {};
}
}  // namespace

MockTradeRepository::Record MockTradeRepository::recordOf(const std::vector<Trade>& deals) {
    Record r;
    for (const Trade& t : deals) {
        // the person's record as a seller: what they bought is the other side's sale
        if (t.myRole != QStringLiteral("seller")) continue;
        ++r.total;
        switch (t.status) {
        case TradeStatus::completed:
            ++r.completed, ++r.funded;
            r.completedValueMinor += t.amountMinor.value_or(QString()).toLongLong();
            break;
        case TradeStatus::disputed: ++r.disputed, ++r.funded; break;
        case TradeStatus::cancelled:
        case TradeStatus::expired: ++r.cancelled; break;
        case TradeStatus::pendingAcceptance:
        case TradeStatus::awaitingFunding:
        case TradeStatus::unknown: break;
        default: ++r.funded; break;
        }
    }
    return r;
}

QCoro::Task<MockTradeRepository::Record> MockTradeRepository::recordOfList(std::shared_ptr<TradeRepository> trades) {
    auto list = trades->fetchTrades(std::nullopt);
    const TradeListResult all = co_await std::move(list);
    co_return recordOf(all.trades);
}

void MockTradeRepository::useWorld(std::shared_ptr<SampleWorld> world) {
    world_ = std::move(world);
    if (!world_) return;
    const SamplePerson& me = world_->me();
    // The sale the deal wallet's money came from: the person sold, Karim Nabil bought and confirmed.
    const SampleSoldDeal& sold = SampleWorld::soldAtStart();
    if (std::none_of(trades_.begin(), trades_.end(), [&](const Trade& t) { return t.tradeId == sold.tradeId; })) {
        Trade t = seed(sold.tradeId, sold.number, TradeStatus::completed, sampleText(sold.descriptionAr), QString::number(sold.amountMinor));
        t.myRole = QStringLiteral("seller");
        t.sellerName = me.nameAr;
        t.sellerPhone = me.phone;
        t.sellerAccount = me.account;
        t.buyerName = sampleText(sold.buyerAr);
        t.buyerPhone.reset();
        t.buyerAccount.reset();
        const QDateTime confirmed = world_->at(-sold.minutesBefore);
        t.createdAt = confirmed.addDays(-3);
        t.deliveredAt = confirmed.addDays(-1);
        t.buyerConfirmedAt = confirmed;
        // before the freelance work the person took on, which the list shows after it
        const auto work = std::find_if(trades_.begin(), trades_.end(), [](const Trade& d) { return d.tradeId == u"trade-freelance-work"; });
        trades_.insert(work, std::move(t));
    }
    // The world's stage wins (another sample may have moved the deal); the rest is published.
    // The signed-in side of every sample deal is the world's person.
    for (std::vector<Trade>* list : {&trades_, &storeDeals_})
        for (Trade& t : *list) {
            if (t.myRole == QStringLiteral("buyer")) {
                t.buyerName = me.nameAr;
                t.buyerPhone = me.phone;
                t.buyerAccount = me.account;
            } else if (t.tradeId == u"trade-freelance-work") {
                // the person's own work: they are its seller
                t.sellerName = me.nameAr;
                t.sellerPhone = me.phone;
                t.sellerAccount = me.account;
            } else if (t.myRole == QStringLiteral("seller") && t.buyerPhone == me.phone) {
                // the user's own invitation: nobody has taken it yet
                t.buyerName.reset();
                t.buyerPhone.reset();
                t.buyerAccount.reset();
            }
            // what the wallet holds for a deal under way is that deal's amount: one figure, kept by the world
            if (const std::optional<qint64> held = world_->heldFor(t.tradeId)) t.amountMinor = QString::number(*held);
            if (const std::optional<QString> wire = world_->dealStatus(t.tradeId)) {
                const TradeStatus known = trade_wire::statusFromWire(*wire);
                if (known != TradeStatus::unknown) t.status = known;
            }
            world_->setDealStatus(t.tradeId, mockTradeStatusWire(t.status));
        }
}

Trade MockTradeRepository::change(const QString& id, const Trade::Changes& changes) {
    for (Trade& t : trades_) {
        if (t.tradeId != id) continue;
        t = t.copyWith(changes);
        if (world_) world_->setDealStatus(t.tradeId, mockTradeStatusWire(t.status));
        return named(t);
    }
    // A store deal the person acts on (accepts, pays) is theirs now: it joins the deal list,
    // so the list and its counts show the deal the wallet holds money for.
    for (auto it = storeDeals_.begin(); it != storeDeals_.end(); ++it) {
        if (it->tradeId != id) continue;
        Trade moved = it->copyWith(changes);
        storeDeals_.erase(it);
        if (world_) world_->setDealStatus(moved.tradeId, mockTradeStatusWire(moved.status));
        trades_.insert(trades_.begin(), std::move(moved));
        return named(trades_.front());
    }
    throw TradeException(QStringLiteral("trade_not_found"));
}

QString MockTradeRepository::madeNumber(char kind, int n) const {
    // a deal's number carries the day it was made, as the server's do
    return QStringLiteral("KX-%1-%2%3").arg(now_().toLocalTime().date().toString(QStringLiteral("yyyyMMdd"))).arg(QLatin1Char(kind)).arg(n, 3, 10, QLatin1Char('0'));
}

QString MockTradeRepository::shareLink(const QString& tail) const {
    return QStringLiteral("https://") + webHost_ + QStringLiteral("/deal/ribs-wheel-") + tail;
}

QString MockTradeRepository::addShowroomDeal(const QString& sellerAr, const QString& descriptionAr, const QString& descriptionEn,
                                            qint64 amountMinor) {
    const int n = ++counter_;
    const QString id = QStringLiteral("trade-showroom-") + QString::number(n);
    Trade t = seed(id, madeNumber('S', n), TradeStatus::pendingAcceptance,
                   descriptionAr, QString::number(amountMinor));
    t.sellerName = sellerAr;
    t.sellerAccount.reset();
    t.createdAt = now_();
    if (world_) {
        const SamplePerson& me = world_->me();
        t.buyerName = me.nameAr;
        t.buyerPhone = me.phone;
        t.buyerAccount = me.account;
        world_->setDealStatus(id, mockTradeStatusWire(t.status));
    }
    dealWords_.insert(id, DealWords{{descriptionAr, descriptionEn}, std::nullopt, false});
    storeDeals_.push_back(std::move(t));
    return id;
}

void MockTradeRepository::addContractDeal(const ContractDeal& deal) {
    for (const std::vector<Trade>* list : {&trades_, &storeDeals_})
        for (const Trade& t : *list)
            if (t.tradeId == deal.id) return;
    const int n = ++counter_;
    Trade t = seed(deal.id, madeNumber('C', n), TradeStatus::awaitingFunding,
                   deal.titleAr, deal.amountMinor);
    if (deal.service) {
        t.tradeType = TradeType::service;
        t.deliveryType = TradeDeliveryType::service;
    }
    // the other side is the contract's, not the deal samples' seller
    t.sellerPhone.reset();
    t.sellerAccount.reset();
    t.createdAt = now_();
    const SamplePerson* me = world_ ? &world_->me() : nullptr;
    std::optional<std::pair<QString, QString>> seller;
    if (deal.personPays) {
        t.sellerName = deal.otherAr;
        seller = std::pair{deal.otherAr, deal.otherEn};
        if (me) {
            t.buyerName = me->nameAr;
            t.buyerPhone = me->phone;
            t.buyerAccount = me->account;
        }
    } else {
        t.myRole = QStringLiteral("seller");
        t.buyerName = deal.otherAr;
        t.buyerPhone.reset();
        t.buyerAccount.reset();
        t.sellerName = me ? me->nameAr : sampleText(QStringLiteral("أحمد محمود"));
        if (me) {
            t.sellerPhone = me->phone;
            t.sellerAccount = me->account;
        }
    }
    if (world_) world_->setDealStatus(deal.id, mockTradeStatusWire(t.status));
    dealWords_.insert(deal.id, DealWords{{deal.titleAr, deal.titleEn}, seller, true});
    trades_.insert(trades_.begin(), std::move(t));
}

Trade MockTradeRepository::named(Trade t) const {
    if (const auto words = dealWords_.constFind(t.tradeId); words != dealWords_.constEnd()) {
        t.description = tr2(words->description.first, words->description.second);
        if (words->seller) t.sellerName = tr2(words->seller->first, words->seller->second);
    }
    followLanguage(t.description);
    followLanguage(t.buyerName);
    followLanguage(t.sellerName);
    if (!world_) return t;
    // The signed-in side reads by the person's one name, as edited or given at registration.
    const QString phone = world_->me().phone;
    if (t.buyerPhone == phone) t.buyerName = world_->displayName();
    if (t.sellerPhone == phone) t.sellerName = world_->displayName();
    return t;
}

void MockTradeRepository::contractPageRead(const QString& id) {
    const auto reads = readsSincePaid_.find(id);
    if (reads == readsSincePaid_.end()) return;
    const TradeStatus now = find(id).status;
    if (now != TradeStatus::fundedAwaitingCommitment && now != TradeStatus::active) {
        readsSincePaid_.erase(reads);
        return;
    }
    if (++*reads < 2) return;
    *reads = 1;
    if (now == TradeStatus::fundedAwaitingCommitment) change(id, {.status = TradeStatus::active});
    else change(id, {.status = TradeStatus::inDelivery, .deliveredAt = now_()});
}

QCoro::Task<Trade> MockTradeRepository::fetchTrade(QString id) { co_return named(find(id)); }

QCoro::Task<TradeListResult> MockTradeRepository::fetchTrades(std::optional<QString> search) {
    const QString q = search.value_or(QString()).trimmed().toLower();
    TradeListResult out;
    for (const Trade& t : trades_)
        if (q.isEmpty() || t.publicTradeNumber.value_or(QString()).toLower().contains(q)) out.trades.push_back(named(t));
    co_return out;
}

QCoro::Task<TradeCreateResult> MockTradeRepository::createTrade(TradeCreateDraft draft) {
    const int n = ++counter_;
    TradeCreateResult r;
    r.tradeId = QStringLiteral("trade-demo-") + QString::number(n);
    r.status = TradeStatus::pendingAcceptance;
    r.publicTradeNumber = madeNumber('D', n);
    r.shareLink = shareLink(QString::number(n));
    r.fundingSource = TradeFundingSource::meeza;
    Trade made = r.toTrade(draft);
    // The signed-in user made it: they wait for the other side to accept, never accept it themselves.
    made.creatorId = world_ ? world_->me().id : QStringLiteral("mock-user-1");
    if (world_) {
        const SamplePerson& me = world_->me();
        if (draft.creatorRole == TradePartyRole::buyer) {
            made.buyerName = me.nameAr;
            made.buyerPhone = me.phone;
            made.buyerAccount = me.account;
        } else {
            made.sellerName = me.nameAr;
            made.sellerPhone = me.phone;
            made.sellerAccount = me.account;
        }
        world_->setDealStatus(r.tradeId, mockTradeStatusWire(r.status));
    }
    trades_.insert(trades_.begin(), std::move(made));
    co_return r;
}

QCoro::Task<Trade> MockTradeRepository::acceptTrade(QString id) { co_return change(id, {.status = TradeStatus::awaitingFunding}); }
QCoro::Task<Trade> MockTradeRepository::rejectTrade(QString id) { co_return change(id, {.status = TradeStatus::cancelled}); }
QCoro::Task<Trade> MockTradeRepository::amendTrade(QString id, json::Object) { co_return named(find(id)); }
QCoro::Task<Trade> MockTradeRepository::approveAmendment(QString id, QString) {
    co_await askForMoneyExit(QStringLiteral("TRADE_AMEND_APPROVE"), id);
    co_return named(find(id));
}
QCoro::Task<Trade> MockTradeRepository::rejectAmendment(QString id, QString) { co_return named(find(id)); }
QCoro::Task<> MockTradeRepository::askForMoneyExit(QString action, QString id) {
    find(id);  // an unknown deal is refused before anything is asked
    auto asked = sampleMoneyExitAuthorized(std::move(action), std::move(id));
    if (!co_await std::move(asked)) throw TradeException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
}

void MockTradeRepository::book(const Trade& trade, int move, bool fromDealWallet) {
    if (!world_) return;
    // the activity names the seller in the language shown, the deal's number when there is none;
    // a contract's deal goes by the contract's title
    SampleWords named = bothForms(trade.sellerName.value_or(trade.publicTradeNumber.value_or(trade.tradeId)));
    if (const auto words = dealWords_.constFind(trade.tradeId); words != dealWords_.constEnd() && words->namesMoney)
        named = {words->description.first, words->description.second};
    try {
        world_->book(SampleMove(move), trade.amountMinor.value_or(QString()).toLongLong(), named.ar, named.en, trade.tradeId,
                     fromDealWallet ? SampleFundFrom::dealWallet : SampleFundFrom::available);
    } catch (const SampleWorldRefusal& r) {
        throw TradeException(r.code);
    }
}

void MockTradeRepository::refundHeld(const Trade& trade) {
    // the held money goes back to the buyer; a deal the wallet holds nothing for moves nothing
    if (world_ && world_->heldFor(trade.tradeId)) book(trade, int(SampleMove::dealRefund));
}

QCoro::Task<Trade> MockTradeRepository::fundTrade(QString id, QString, QString, TradeFundingSource fundingSource) {
    const Trade& trade = find(id);
    const bool unpaid = trade.status == TradeStatus::awaitingFunding || trade.status == TradeStatus::pendingAcceptance;
    // a bank transfer to the deal's account never touches the wallet; a paid deal is not paid twice.
    // The deal wallet pays when it is the chosen source; a contract's deal is paid with the wallet
    // PIN from what can be spent, as the contract page says, though it names no source.
    const auto words = dealWords_.constFind(id);
    const bool contract = words != dealWords_.constEnd() && words->namesMoney;
    const bool fromDealWallet = fundingSource == TradeFundingSource::escrow && !contract;
    if (unpaid && fundingSource != TradeFundingSource::viban) book(trade, int(SampleMove::dealFund), fromDealWallet);
    if (unpaid && contract && id.startsWith(u"trade-demo-escrow-") && trade.myRole == u"buyer") readsSincePaid_.insert(id, 0);
    co_return change(id, {.status = TradeStatus::fundedAwaitingCommitment});
}
QCoro::Task<Trade> MockTradeRepository::acknowledgeSellerCommitment(QString id) {
    co_return change(id, {.status = TradeStatus::active});
}
QCoro::Task<Trade> MockTradeRepository::markDelivered(QString id, std::optional<QString>) {
    co_return change(id, {.status = TradeStatus::inDelivery, .deliveredAt = now_()});
}
QCoro::Task<Trade> MockTradeRepository::confirmProduct(QString id, QString) {
    if (find(id).status == TradeStatus::completed) co_return named(find(id));  // the same confirmation again
    co_await askForMoneyExit(QStringLiteral("TRADE_RELEASE"), id);
    const Trade& trade = find(id);
    // a deal paid by bank transfer was never held in the wallet
    if (world_ && world_->heldFor(id)) book(trade, int(SampleMove::dealRelease));
    co_return change(id, {.status = TradeStatus::completed, .buyerConfirmedAt = now_()});
}
QCoro::Task<Trade> MockTradeRepository::openDispute(QString id, QString disputeType, QString reason, QString) {
    change(id, {.status = TradeStatus::disputed});
    // The opened dispute has its own id, as the server's deal record carries it. A showroom or
    // freelance deal is disputed as the deal list's are.
    for (std::vector<Trade>* list : {&trades_, &storeDeals_})
        for (Trade& t : *list) {
            if (t.tradeId != id) continue;
            t.disputeId = QStringLiteral("dispute-") + id;
            t.disputeStatus = QStringLiteral("OPEN");
            t.disputeType = disputeType;
            t.disputeReason = reason;
            t.disputeSellerDeadline = now_().addSecs(48 * 3600);
            openedDisputes_.insert(*t.disputeId, OpenedDispute{reason, now_()});
            co_return named(t);
        }
    throw TradeException(QStringLiteral("trade_not_found"));
}

QCoro::Task<DisputeFile> MockTradeRepository::fetchDisputeFile(QString disputeId) {
    DisputeFile f;
    f.id = disputeId;
    f.status = disputeStatus_;
    f.openedByRole = DisputePartyRole::buyer;
    f.disputeType = QStringLiteral("QUALITY");
    f.disputeReason = tr2(QStringLiteral("غير مطابق للوصف — الشاشة بها خدوش واضحة"),
                          QStringLiteral("Not as described — the screen has visible scratches"));
    f.amountMinor = QStringLiteral("87500");
    const QDateTime now = now_();
    f.openedAt = now.addSecs(-3 * 3600);
    f.sellerDeadline = now.addSecs(21 * 3600);
    f.messages = disputeMessages_;
    // A dispute the user opened is the file of that deal: its amount, his words, its deadline.
    // The samples' own disputes (the ruled one) keep their file.
    const auto opened = openedDisputes_.constFind(disputeId);
    for (const std::vector<Trade>* list : {&trades_, &storeDeals_})
        for (const Trade& t : *list) {
            if (opened == openedDisputes_.constEnd() || t.disputeId != disputeId) continue;
            f.amountMinor = t.amountMinor;
            f.disputeType = t.disputeType;
            f.disputeReason = opened->reason;
            f.openedAt = opened->openedAt;
            f.sellerDeadline = t.disputeSellerDeadline;
            f.openedByRole = dispute_rules::sideOf(t).value_or(DisputePartyRole::buyer);
            f.evidence.clear();
            // what the person attached, on their side
            for (const QString& url : disputeEvidence(disputeId)) f.evidence.push_back({f.openedByRole, url});
            f.inspectionMedia.clear();
            co_return f;
        }
    // Sample pictures of both sides, one the server could not show, and the inspection media.
    const QString media = QStringLiteral("https://media.corvelpay.com/samples/disputes/") + disputeId;
    f.evidence = {{DisputePartyRole::buyer, media + QStringLiteral("/evidence-1.jpg")},
                  {DisputePartyRole::buyer, media + QStringLiteral("/evidence-2.jpg")},
                  {DisputePartyRole::seller, media + QStringLiteral("/evidence-3.jpg")},
                  {DisputePartyRole::admin, std::nullopt}};
    f.inspectionMedia = {{QStringLiteral("IMAGE"), media + QStringLiteral("/unboxing-1.jpg")},
                         {QStringLiteral("VIDEO"), media + QStringLiteral("/unboxing.mp4")},
                         {QStringLiteral("IMAGE"), media + QStringLiteral("/inspection-2.jpg")}};
    if (disputeId == QLatin1String(kMockRuledDisputeId)) {
        f.status = DisputeFileStatus::partial;
        f.arbitrated = true;
        f.resolutionType = QStringLiteral("PARTIAL");
        f.buyerAmount = QStringLiteral("35000");
        f.sellerAmount = QStringLiteral("52500");
        f.sellerDeadline.reset();
    }
    co_return f;
}

QCoro::Task<void> MockTradeRepository::sendDisputeMessage(QString, QString message, QString senderRole) {
    disputeMessages_.push_back({disputePartyRoleFromWire(senderRole), message, now_()});
    if (senderRole == QStringLiteral("SELLER") && disputeStatus_ == DisputeFileStatus::open)
        disputeStatus_ = DisputeFileStatus::sellerResponded;
    co_return;
}

QCoro::Task<void> MockTradeRepository::requestDisputeAppeal(QString, QString) { co_return; }

QCoro::Task<BuyerCancelPreview> MockTradeRepository::buyerCancelPreview(QString id) {
    const Trade& t = find(id);
    const QString amount =
        t.amountMinor ? parseDecimalInteger(*t.amountMinor).value_or(0).str().c_str() : QStringLiteral("0");
    BuyerCancelPreview p;
    p.cancellable = t.status == TradeStatus::fundedAwaitingCommitment || t.status == TradeStatus::active;
    p.amountMinor = amount;
    p.refundMinor = amount;
    co_return p;
}

QCoro::Task<Trade> MockTradeRepository::buyerCancel(QString id) {
    refundHeld(find(id));
    co_return change(id, {.status = TradeStatus::cancelled});
}
QCoro::Task<Trade> MockTradeRepository::cancelUnpaid(QString id) { co_return change(id, {.status = TradeStatus::cancelled}); }

QCoro::Task<QString> MockTradeRepository::fetchShareLink(QString id) {
    find(id);
    co_return shareLink(id);
}

QCoro::Task<BuyerReturnPreview> MockTradeRepository::buyerReturnPreview(QString id) {
    const Trade& t = find(id);
    const QString amount =
        t.amountMinor ? parseDecimalInteger(*t.amountMinor).value_or(0).str().c_str() : QStringLiteral("0");
    BuyerReturnPreview p;
    p.returnable = t.status == TradeStatus::inDelivery;
    p.amountMinor = amount;
    p.refundMinor = amount;
    co_return p;
}

// The return legs only note what happened; the deal record of the mock has no return fields.
QCoro::Task<void> MockTradeRepository::buyerReturn(QString id) {
    find(id);
    returnDeclared_ = true;
    co_return;
}
QCoro::Task<Trade> MockTradeRepository::returnReceived(QString id, QString) {
    co_await askForMoneyExit(QStringLiteral("TRADE_RETURN_REFUND"), id);
    refundHeld(find(id));
    co_return change(id, {.status = TradeStatus::refunded});
}
QCoro::Task<Trade> MockTradeRepository::returnRefuse(QString id, QString) { co_return change(id, {.status = TradeStatus::disputed}); }
QCoro::Task<Trade> MockTradeRepository::inspectionReturnReceived(QString id, QString) {
    co_await askForMoneyExit(QStringLiteral("TRADE_RETURN_REFUND"), id);
    refundHeld(find(id));
    co_return change(id, {.status = TradeStatus::refunded});
}
QCoro::Task<Trade> MockTradeRepository::remindCounterparty(QString id) { co_return named(find(id)); }
QCoro::Task<Trade> MockTradeRepository::extendExpiry(QString id, int) { co_return named(find(id)); }
QCoro::Task<QString> MockTradeRepository::renewTrade(QString id) {
    find(id);
    co_return id;
}
QCoro::Task<QString> MockTradeRepository::reorderTrade(QString id) {
    find(id);
    co_return id;
}
QCoro::Task<std::vector<TradePartnerDto>> MockTradeRepository::fetchPartners(bool) { co_return {}; }
