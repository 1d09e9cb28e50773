#include "app/core/samples/sample_world.h"

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/money_views_refresher.h"

SampleWorld::SampleWorld(QDateTime start, int kycLevel)
    : me_{QStringLiteral("mock-user-1"), QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"),
          QStringLiteral("KX-DEV8251"), QStringLiteral("+201001234567"),
          // a new user whose identity check is still open, as the home, the account and the quotes tell
          kycLevel, QDate(2025, 3, 14)},
      // 21,340.00 available + 875 and 950 held for the two deals under way + 1,500 in the deal
      // wallet + 540 on its way = 25,205
      availableMinor_(2134000),
      dealWalletMinor_(150000),
      pendingMinor_(54000),
      treasuryMinor_(18450000),
      start_(std::move(start)) {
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
        {QStringLiteral("trade-demo-ready"), QStringLiteral("KX-20260702-READY"), 87500},
        {QStringLiteral("trade-demo-paid"), QStringLiteral("KX-20260702-PAID"), 95000},
    };
    return deals;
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
                          const QString& counterpartyEn, const QString& dealId) {
    if (amountMinor <= 0) throw SampleWorldRefusal{QStringLiteral("amount_invalid")};
    const bool dealMove = move == SampleMove::dealFund || move == SampleMove::dealRelease || move == SampleMove::dealRefund;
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
        takeFrom(availableMinor_);
        break;
    case SampleMove::dealFund:
        takeFrom(availableMinor_);
        held_[dealId] += amountMinor;
        break;
    case SampleMove::dealRelease:
        // the buyer's held money goes to the seller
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
    // The run's start in the reference keeps it unique across restarts too.
    const QString reference = QStringLiteral("CP-%1-%2")
                                  .arg(start_.toUTC().toString(QStringLiteral("yyMMddHHmmss")))
                                  .arg(++booked_, 4, 10, QLatin1Char('0'));
    activity_.insert(activity_.begin(), SampleActivity{reference, move, amountMinor, inbound, counterpartyAr, counterpartyEn,
                                                       now()});
    if (onBooked_) onBooked_();
    return reference;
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
        world->setOnBooked([container, alive] {
            if (alive.expired()) return;
            if (const auto& refresher = container->read(moneyViewsRefresherProvider)) refresher->refresh();
        });
        return world;
    }};
