#include "app/core/samples/sample_world.h"

#include <algorithm>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/json/json_value.h"
#include "app/core/network/money_views_refresher.h"
#include "app/core/storage/protected_store.h"

SampleWorld::SampleWorld(QDateTime start, int kycLevel)
    : me_{QStringLiteral("mock-user-1"), QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"),
          QStringLiteral("KX-Q4Z45W"), QStringLiteral("+201001234567"),
          // a new user whose identity check is still open, as the home, the account and the quotes tell
          kycLevel, QDate(2025, 3, 14)},
      // 21,340.00 available + 875 and 950 held for the two deals under way + 1,500 in the deal
      // wallet (the price of the sold sample deal) + 540 on its way = 25,205
      availableMinor_(2134000),
      dealWalletMinor_(soldAtStart().amountMinor),
      pendingMinor_(54000),
      treasuryMinor_(18450000),
      start_(std::move(start)),
      historyStart_(start_) {
    for (const SampleHeldDeal& deal : heldAtStart()) held_.insert(deal.tradeId, deal.amountMinor);
    // the deal the chat's sample deal conversation is about, before the deals' mock is first asked
    dealStatuses_.insert(QStringLiteral("trade-demo-1"), QStringLiteral("PendingAcceptance"));
}

QString SampleWorld::displayName() const {
    if (!givenName_.isEmpty()) return givenName_;
    return RuntimeLocalizations::isEnglish() ? me_.nameEn : me_.nameAr;
}

void SampleWorld::rename(const std::optional<QString>& name) { givenName_ = name.value_or(QString()).trimmed(); }

const std::vector<SampleHeldDeal>& SampleWorld::heldAtStart() {
    // the two sample deals under way: one delivered and waiting for the buyer, one paid and active
    static const std::vector<SampleHeldDeal> deals{
        {QStringLiteral("trade-demo-ready"), QStringLiteral("KX-20260702-4817"), 87500},
        {QStringLiteral("trade-demo-paid"), QStringLiteral("KX-20260702-6158"), 95000},
    };
    return deals;
}

const SampleSoldDeal& SampleWorld::soldAtStart() {
    // confirmed by its buyer four days and two hours before the start
    static const SampleSoldDeal deal{QStringLiteral("trade-demo-sold"),
                                     QStringLiteral("KX-20260702-2946"),
                                     150000,
                                     60 * (24 * 4 + 2),
                                     QStringLiteral("كاميرا رقمية مستعملة مع عدستين"),
                                     QStringLiteral("A used digital camera with two lenses"),
                                     QStringLiteral("كريم نبيل"),
                                     QStringLiteral("Karim Nabil")};
    return deal;
}

qint64 SampleWorld::lockedMinor() const {
    qint64 sum = 0;
    for (const qint64 held : held_) sum += held;
    return sum;
}

std::optional<qint64> SampleWorld::heldFor(const QString& tradeId) const {
    const auto found = held_.constFind(tradeId);
    if (found == held_.constEnd()) return std::nullopt;
    return *found;
}

std::optional<QString> SampleWorld::dealStatus(const QString& tradeId) const {
    const auto found = dealStatuses_.constFind(tradeId);
    if (found == dealStatuses_.constEnd()) return std::nullopt;
    return *found;
}

QString SampleWorld::book(SampleMove move, qint64 amountMinor, const QString& counterpartyAr,
                          const QString& counterpartyEn, const QString& dealId, SampleFundFrom from) {
    if (amountMinor <= 0) throw SampleWorldRefusal{QStringLiteral("amount_invalid")};
    const bool dealMove = move == SampleMove::dealFund || move == SampleMove::dealRelease || move == SampleMove::dealRefund ||
                          move == SampleMove::feeHold || move == SampleMove::feeRelease;
    if (dealMove && dealId.isEmpty()) throw SampleWorldRefusal{QStringLiteral("trade_not_found")};
    // a release or a refund comes out of that deal's hold, never another deal's
    const auto takeHeld = [&] {
        const auto found = held_.find(dealId);
        if (found == held_.end() || *found < amountMinor) throw SampleWorldRefusal{QStringLiteral("insufficient_funds")};
        if ((*found -= amountMinor) == 0) held_.erase(found);
    };
    const auto takeFrom = [amountMinor](qint64& balance) {
        if (balance < amountMinor) throw SampleWorldRefusal{QStringLiteral("insufficient_funds")};
        balance -= amountMinor;
    };
    bool inbound = false;
    switch (move) {
    case SampleMove::send:
    case SampleMove::creatorPurchase:
    case SampleMove::withdrawal:
    case SampleMove::fee:
        takeFrom(availableMinor_);
        break;
    case SampleMove::dealFund:
        takeFrom(from == SampleFundFrom::dealWallet ? dealWalletMinor_ : availableMinor_);
        held_[dealId] += amountMinor;
        break;
    case SampleMove::feeHold:
        takeFrom(availableMinor_);
        held_[dealId] += amountMinor;
        break;
    case SampleMove::dealRelease:
    case SampleMove::feeRelease:
        // the buyer's held money goes to the seller, a held fee to whom it was for
        takeHeld();
        break;
    case SampleMove::dealRefund:
        takeHeld();
        availableMinor_ += amountMinor;
        inbound = true;
        break;
    case SampleMove::payroll:
        takeFrom(treasuryMinor_);
        break;
    case SampleMove::dealWalletOut:
        takeFrom(dealWalletMinor_);
        break;
    case SampleMove::cashPoint:
    case SampleMove::salaryReceipt:
        availableMinor_ += amountMinor;
        inbound = true;
        break;
    }
    // The run's start in the reference keeps it unique across restarts too; a reference an
    // earlier run's kept purchase already has is skipped.
    const auto taken = [this](const QString& r) {
        return std::any_of(activity_.begin(), activity_.end(), [&](const SampleActivity& a) { return a.reference == r; });
    };
    QString reference;
    do {
        reference = QStringLiteral("CP-%1-%2")
                        .arg(start_.toUTC().toString(QStringLiteral("yyMMddHHmmss")))
                        .arg(++booked_, 4, 10, QLatin1Char('0'));
    } while (taken(reference));
    const bool dealWallet = move == SampleMove::dealWalletOut || (move == SampleMove::dealFund && from == SampleFundFrom::dealWallet);
    activity_.insert(activity_.begin(), SampleActivity{reference, move, amountMinor, inbound, counterpartyAr, counterpartyEn,
                                                       now(), dealWallet});
    if (onBooked_) onBooked_();
    return reference;
}

void SampleWorld::moveTreasury(qint64 deltaMinor) {
    if (treasuryMinor_ + deltaMinor < 0) throw SampleWorldRefusal{QStringLiteral("insufficient_funds")};
    treasuryMinor_ += deltaMinor;
    if (onBooked_) onBooked_();
}

QString SampleWorld::bookClipPurchase(const QString& listingId, const QString& kind, qint64 amountMinor, const QString& titleAr,
                                     const QString& titleEn) {
    const QString reference = book(SampleMove::creatorPurchase, amountMinor, titleAr, titleEn);
    kept_.push_back(SampleKeptPurchase{reference, listingId, kind, amountMinor, titleAr, titleEn, activity_.front().at});
    writeKept();
    return reference;
}

void SampleWorld::writeKept() {
    if (!keep_) return;
    json::Array rows;
    for (const SampleKeptPurchase& k : kept_)
        rows.emplace_back(json::Object{{QStringLiteral("reference"), k.reference},
                                       {QStringLiteral("listingId"), k.listingId},
                                       {QStringLiteral("kind"), k.kind},
                                       {QStringLiteral("amountMinor"), QString::number(k.amountMinor)},
                                       {QStringLiteral("titleAr"), k.titleAr},
                                       {QStringLiteral("titleEn"), k.titleEn},
                                       {QStringLiteral("at"), k.at.toUTC().toString(Qt::ISODateWithMs)}});
    // The store writes in the order asked; nothing waits for it.
    auto t = keep_->write(QString::fromLatin1(kSampleWorldKeptKey), QString::fromUtf8(json::serialize(json::Value(std::move(rows)))));
    Q_UNUSED(t);
}

QCoro::Task<> SampleWorld::restoreKept(std::weak_ptr<SampleWorld> weak) {
    std::shared_ptr<ProtectedStore> store;
    if (const std::shared_ptr<SampleWorld> world = weak.lock()) {
        if (world->restored_ || !world->keep_) co_return;
        world->restored_ = true;
        store = world->keep_;
    } else {
        co_return;
    }
    std::optional<QString> history;
    bool historyRead = true;
    try {
        auto t = store->read(QString::fromLatin1(kSampleWorldHistoryKey));
        history = co_await std::move(t);
    } catch (...) {
        historyRead = false;  // left as it is
    }
    if (const std::shared_ptr<SampleWorld> world = weak.lock()) {
        if (historyRead) world->restoreHistoryStart(history);
    } else {
        co_return;
    }
    std::optional<QString> text;
    try {
        auto t = store->read(QString::fromLatin1(kSampleWorldKeptKey));
        text = co_await std::move(t);
    } catch (...) {
    }
    const std::shared_ptr<SampleWorld> world = weak.lock();
    if (!text || !world) co_return;
    world->restoreRows(*text);
}

void SampleWorld::restoreHistoryStart(const std::optional<QString>& kept) {
    const QDateTime first = kept ? QDateTime::fromString(*kept, Qt::ISODateWithMs) : QDateTime();
    // a kept start later than this run's (a clock set back) is not taken: history stays behind now
    if (first.isValid() && first < historyStart_) {
        historyStart_ = first;
        if (onBooked_) onBooked_();
        return;
    }
    if (first.isValid() || !keep_) return;
    auto t = keep_->write(QString::fromLatin1(kSampleWorldHistoryKey), historyStart_.toUTC().toString(Qt::ISODateWithMs));
    Q_UNUSED(t);
}

void SampleWorld::restoreRows(const QString& text) {
    const json::Value rows = json::parse(text.toUtf8()).value;
    if (!rows.isArray()) return;
    std::vector<SampleKeptPurchase> earlier;
    for (const json::Value& row : rows.toArray()) {
        SampleKeptPurchase k{row["reference"].toString(), row["listingId"].toString(), row["kind"].toString(),
                             row["amountMinor"].toString().toLongLong(), row["titleAr"].toString(), row["titleEn"].toString(),
                             QDateTime::fromString(row["at"].toString(), Qt::ISODateWithMs)};
        // a row that does not read whole, or more than can be spent, is left out
        if (k.reference.isEmpty() || k.listingId.isEmpty() || k.amountMinor <= 0 || k.amountMinor > availableMinor_) continue;
        availableMinor_ -= k.amountMinor;
        earlier.push_back(std::move(k));
    }
    if (earlier.empty()) return;
    // before what this run booked, the newest of them first in the activity
    for (const SampleKeptPurchase& k : earlier)
        activity_.push_back(SampleActivity{k.reference, SampleMove::creatorPurchase, k.amountMinor, false, k.titleAr, k.titleEn, k.at});
    std::stable_sort(activity_.begin(), activity_.end(), [](const SampleActivity& a, const SampleActivity& b) { return a.at > b.at; });
    kept_.insert(kept_.begin(), earlier.begin(), earlier.end());
    if (onBooked_) onBooked_();
}

QString sampleShiftedDate(const QString& iso, qint64 days) {
    if (days == 0) return iso;
    if (iso.size() == 10) {
        const QDate d = QDate::fromString(iso, Qt::ISODate);
        return d.isValid() ? d.addDays(days).toString(Qt::ISODate) : iso;
    }
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!t.isValid()) return iso;
    return t.addDays(days).toString(iso.contains(QLatin1Char('.')) ? Qt::ISODateWithMs : Qt::ISODate);
}

const di::Provider<std::shared_ptr<SampleWorld>> sampleWorldProvider{
    "sampleWorldProvider", [](di::Ref& ref) -> std::shared_ptr<SampleWorld> {
        if (ref.watch(appConfigProvider).env() != AppEnv::dev) return nullptr;
        auto world = std::make_shared<SampleWorld>();
        di::ProviderContainer* container = &ref.container();
        std::weak_ptr<void> alive = ref.buildToken();
        const auto refreshMoneyViews = [container, alive] {
            if (alive.expired()) return;
            if (const auto& refresher = container->read(moneyViewsRefresherProvider)) refresher->refresh();
        };
        world->setOnBooked(refreshMoneyViews);
        // The clip purchases of earlier runs (the creator market's window is a run of its own).
        if (std::shared_ptr<ProtectedStore> keep = ref.watch(sampleWorldKeepStoreProvider)) {
            world->keepIn(std::move(keep));
            auto restore = SampleWorld::restoreKept(world);
            Q_UNUSED(restore);
        }
        // The samples' words are read in the language shown: after a switch the money views
        // read them again, or the wallet's activity would keep the words of the start.
        auto* languageWatch = new QObject;
        QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, languageWatch, refreshMoneyViews);
        ref.onDispose([languageWatch] { delete languageWatch; });
        return world;
    }};

const di::Provider<std::shared_ptr<ProtectedStore>> sampleWorldKeepStoreProvider{
    "sampleWorldKeepStoreProvider", [](di::Ref&) { return std::shared_ptr<ProtectedStore>(); }};
