#include "app/features/trades/presentation/widgets/deal_v2_sections.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

namespace {

QLabel* makeLabel(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(owner);
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
}

QString formatNoGroups(const std::optional<MinorUnits>& value) {
    if (!value) return {};
    return formatMinorUnits(*value).remove(QLatin1Char(','));
}

std::optional<MinorUnits> minorOf(const std::optional<QString>& text) {
    return tryParseMinorUnits(json::Value(text.value_or(QString())));
}

}  // namespace

ProductImagesSection::ProductImagesSection(QString tradeId, bool canAdd, std::shared_ptr<DealV2Repository> repository,
                                           QWidget* parent)
    : QWidget(parent), tradeId_(std::move(tradeId)), canAdd_(canAdd), repository_(std::move(repository)), label_(makeLabel(this)) {
    setObjectName(QStringLiteral("productImagesSection"));
    render();
    load();
}

QCoro::Task<void> ProductImagesSection::load() {
    QPointer<ProductImagesSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeProductImage> images;
    try {
        auto task = repository->fetchProductMedia(tradeId_);
        images = co_await std::move(task);
    } catch (...) {
        images.clear();
    }
    if (!self) co_return;
    images_ = std::move(images);
    loading_ = false;
    render();
}

void ProductImagesSection::render() {
    setVisible(!loading_ && !images_.empty());
    label_->setText(tr2(QStringLiteral("صور المنتج: "), QStringLiteral("Product photos: ")) + QString::number(images_.size()));
}

DealTimelineSection::DealTimelineSection(QString tradeId, std::shared_ptr<DealV2Repository> repository, QWidget* parent)
    : QWidget(parent), tradeId_(std::move(tradeId)), repository_(std::move(repository)), label_(makeLabel(this)) {
    setObjectName(QStringLiteral("dealTimelineSection"));
    render();
    load();
}

QCoro::Task<void> DealTimelineSection::load() {
    QPointer<DealTimelineSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeTimelineEvent> events;
    try {
        auto task = repository->fetchTimeline(tradeId_);
        events = co_await std::move(task);
    } catch (...) {
        events.clear();
    }
    if (!self) co_return;
    events_ = std::move(events);
    loading_ = false;
    render();
}

void DealTimelineSection::render() {
    setVisible(!loading_ && !events_.empty());
    QStringList lines;
    for (const auto& e : events_) lines << e.eventType;
    label_->setText(lines.join(QLatin1Char('\n')));
}

StagedMilestonesSection::StagedMilestonesSection(QString tradeId, QString currency, bool isSeller, bool isBuyer,
                                                 std::shared_ptr<DealV2Repository> repository, QWidget* parent)
    : QWidget(parent),
      tradeId_(std::move(tradeId)),
      currency_(std::move(currency)),
      isSeller_(isSeller),
      isBuyer_(isBuyer),
      repository_(std::move(repository)),
      label_(makeLabel(this)) {
    setObjectName(QStringLiteral("stagedMilestonesSection"));
    render();
    load();
}

QCoro::Task<void> StagedMilestonesSection::load() {
    QPointer<StagedMilestonesSection> self(this);
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::vector<TradeMilestone> milestones;
    try {
        auto task = repository->fetchMilestones(tradeId_);
        milestones = co_await std::move(task);
    } catch (...) {
        milestones.clear();
    }
    if (!self) co_return;
    milestones_ = std::move(milestones);
    loading_ = false;
    render();
}

void StagedMilestonesSection::render() {
    setVisible(!loading_ && milestones_ && !milestones_->empty());
    QStringList lines;
    if (milestones_)
        for (const auto& m : *milestones_)
            lines << QString::number(m.milestoneNum) + QLatin1Char('/') + QString::number(m.totalMilestones) + QStringLiteral(" · ") +
                         trade_detail_texts::money(m.grossMinor, currency_) + QStringLiteral(" · ") + m.status;
    label_->setText(lines.join(QLatin1Char('\n')));
}

FundingLimitHint::FundingLimitHint(QString amountMinor, QString currency, QString tradeType,
                                   std::shared_ptr<DealV2Repository> repository, QWidget* parent)
    : QWidget(parent),
      amountMinor_(std::move(amountMinor)),
      currency_(std::move(currency)),
      tradeType_(std::move(tradeType)),
      repository_(std::move(repository)),
      label_(makeLabel(this)) {
    setObjectName(QStringLiteral("fundingLimitHint"));
    render();
    load();
}

std::optional<QString> FundingLimitHint::poundsText(const QString& amountMinor) {
    const std::optional<MinorUnits> v = parseDecimalInteger(amountMinor);
    if (!v || *v <= 0) return std::nullopt;
    return formatNoGroups(v);
}

QCoro::Task<void> FundingLimitHint::load() {
    QPointer<FundingLimitHint> self(this);
    const std::optional<QString> pounds = poundsText(amountMinor_);
    std::optional<TradeFundingLimit> limit;
    if (pounds) {
        std::shared_ptr<DealV2Repository> repository = repository_;
        try {
            auto task = repository->fetchFundingLimit(*pounds, currency_, tradeType_);
            limit = co_await std::move(task);
        } catch (...) {
            limit.reset();
        }
    }
    if (!self) co_return;
    limit_ = std::move(limit);
    loading_ = false;
    render();
}

void FundingLimitHint::render() {
    setVisible(!loading_ && limit_.has_value());
    if (limit_)
        label_->setText(tr2(QStringLiteral("استُخدم اليوم: "), QStringLiteral("Used today: ")) +
                        trade_detail_texts::money(limit_->usedTodayMinor, currency_) + QStringLiteral(" (") +
                        QString::number(limit_->usedPct) + QStringLiteral("%)"));
}

DealCountdown::DealCountdown(DealDeadline deadline, Builder builder, Now now, QWidget* parent)
    : QWidget(parent),
      deadline_(std::move(deadline)),
      builder_(std::move(builder)),
      now_(now ? std::move(now) : Now([] { return QDateTime::currentDateTime(); })),
      label_(makeLabel(this)) {
    setObjectName(QStringLiteral("dealCountdown"));
    remaining_ = deadline_.remainingFromMs(now_());
    label_->setText(builder_ ? builder_(remaining_) : QString());
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &DealCountdown::tick);
    timer_.start();
}

void DealCountdown::setDeadline(DealDeadline deadline) {
    const bool moved = deadline.at != deadline_.at;
    deadline_ = std::move(deadline);
    if (moved) tick();
}

void DealCountdown::tick() {
    remaining_ = deadline_.remainingFromMs(now_());
    label_->setText(builder_ ? builder_(remaining_) : QString());
}

AmendStartValues AmendStartValues::of(const Trade& t) {
    AmendStartValues v;
    v.amount = formatNoGroups(minorOf(t.amountMinor));
    v.description = t.description;
    v.condition = t.conditionDescription.value_or(QString());
    const std::optional<MinorUnits> fee = minorOf(t.cancellationFeeMinor);
    if (fee && *fee != 0) v.cancellationFee = formatNoGroups(fee);
    v.deliveryType = t.deliveryType;
    return v;
}
