#include "app/features/trades/presentation/widgets/deal_v2_sections.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/features/trades/domain/trade_exception.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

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
                                                 std::shared_ptr<DealV2Repository> repository, Snack snack, QWidget* parent)
    : QWidget(parent),
      tradeId_(std::move(tradeId)),
      currency_(std::move(currency)),
      isSeller_(isSeller),
      isBuyer_(isBuyer),
      repository_(std::move(repository)),
      snack_(std::move(snack)) {
    setObjectName(QStringLiteral("stagedMilestonesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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

QCoro::Task<void> StagedMilestonesSection::deliver(qint64 milestone) { return act(milestone, false); }
QCoro::Task<void> StagedMilestonesSection::release(qint64 milestone) { return act(milestone, true); }

QCoro::Task<void> StagedMilestonesSection::act(qint64 milestone, bool release) {
    if (running_) co_return;
    QPointer<StagedMilestonesSection> self(this);
    running_ = milestone;
    render();
    std::shared_ptr<DealV2Repository> repository = repository_;
    std::optional<QString> text;
    bool done = false;
    try {
        if (release) {
            auto task = repository->releaseMilestone(tradeId_, milestone);
            co_await std::move(task);
        } else {
            auto task = repository->deliverMilestone(tradeId_, milestone);
            co_await std::move(task);
        }
        done = true;
    } catch (const DealV2Exception& e) {
        text = deal_page::milestoneErrorMessage(e.code());
    } catch (...) {
        text = ServerRefusals::forError(std::current_exception(), RuntimeLocalizations::localeCode())
                   .value_or(release ? tr2(QStringLiteral("تعذّر إصدار المرحلة"), QStringLiteral("Could not release the milestone"))
                                     : tr2(QStringLiteral("تعذّر إرسال المرحلة"), QStringLiteral("Could not mark the milestone as delivered")));
    }
    if (!self) co_return;
    if (text && snack_) snack_(*text);
    if (done) {
        auto reload = load();
        co_await std::move(reload);
        if (!self) co_return;
    }
    running_.reset();
    render();
}

void StagedMilestonesSection::render() {
    const bool shown = !loading_ && milestones_ && !milestones_->empty();
    setVisible(shown);
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    if (!shown) return;
    body_ = new QFrame(this);
    body_->setObjectName(QStringLiteral("stagedMilestonesCard"));
    layout()->addWidget(body_);
    auto* col = new QVBoxLayout(body_);
    col->setContentsMargins(14, 12, 14, 12);
    auto* title = new QLabel(tr2(QStringLiteral("مراحل الصفقة (سلسلة توريد)"), QStringLiteral("Deal milestones (supply chain)")), body_);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    col->addWidget(title);
    auto* explain = new QLabel(tr2(QStringLiteral("المبلغ محجوز كاملًا، ويُطلَق للبائع مرحلةً مرحلة عند استلامك كلّ شحنة."),
                                   QStringLiteral("The full amount is held, then released to the seller milestone by milestone as "
                                                  "you receive each shipment.")),
                               body_);
    explain->setWordWrap(true);
    col->addWidget(explain);
    const std::optional<std::size_t> current = deal_page::currentMilestone(*milestones_);
    for (std::size_t i = 0; i < milestones_->size(); ++i) {
        const TradeMilestone& m = (*milestones_)[i];
        const bool isCurrent = current && *current == i;
        auto* row = new QFrame(body_);
        row->setObjectName(QStringLiteral("milestoneRow_") + QString::number(m.milestoneNum));
        const QColor accent = deal_page::toneColor(deal_page::Tone::accent);
        if (isCurrent)
            row->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 10px; background: rgba(175,139,58,30); }")
                                   .arg(row->objectName(), accent.name()));
        auto* rc = new QVBoxLayout(row);
        auto* head = new QHBoxLayout;
        auto* heading = new QLabel(deal_page::milestoneHeading(m), row);
        const auto [chipText, chipTone] = deal_page::milestoneChip(m.status);
        auto* chip = new QLabel(chipText, row);
        chip->setObjectName(QStringLiteral("milestoneChip"));
        chip->setStyleSheet(QStringLiteral("color: %1;").arg(deal_page::toneColor(chipTone).name()));
        head->addWidget(heading, 1);
        head->addWidget(chip);
        rc->addLayout(head);
        auto* amount = new QLabel(deal_page::milestoneAmount(m, currency_), row);
        amount->setObjectName(QStringLiteral("milestoneAmount"));
        rc->addWidget(amount);
        const bool running = running_ && *running_ == m.milestoneNum;
        const qint64 n = m.milestoneNum;
        if (isSeller_ && isCurrent && m.status == u"PENDING") {
            auto* b = new QPushButton(tr2(QStringLiteral("أرسلتُ هذه الشحنة"), QStringLiteral("I sent this shipment")), row);
            b->setObjectName(QStringLiteral("milestoneDeliverButton"));
            b->setEnabled(!running);
            connect(b, &QPushButton::clicked, this, [this, n] { deliver(n); });
            rc->addWidget(b);
        }
        if (isBuyer_ && isCurrent && m.status == u"DELIVERED") {
            auto* b = new QPushButton(tr2(QStringLiteral("استلمتُ · حرّر مستحقّ المرحلة"), QStringLiteral("Received · Release this milestone")), row);
            b->setObjectName(QStringLiteral("milestoneReleaseButton"));
            b->setEnabled(!running);
            connect(b, &QPushButton::clicked, this, [this, n] { release(n); });
            rc->addWidget(b);
        }
        col->addWidget(row);
    }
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
    // Quiet while the amount fits comfortably; a warning once it nears or passes the limit.
    const bool shown = !loading_ && limit_ && (!limit_->fits || limit_->usedPct >= 80);
    setVisible(shown);
    if (!shown) return;
    const deal_page::Tone tone = limit_->fits ? deal_page::Tone::success : deal_page::Tone::warning;
    const QColor c = deal_page::toneColor(tone);
    label_->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; padding: 12px; border: 1px solid rgba(%2,%3,%4,77); "
                                         "border-radius: 14px; background: rgba(%2,%3,%4,20);")
                              .arg(c.name())
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue()));
    label_->setText(limit_->fits ? tr2(QStringLiteral("المبلغ ضمن حدّك اليوميّ (") + QString::number(limit_->usedPct) + QStringLiteral("% مستخدم)"),
                                       QStringLiteral("The amount is within your daily limit (") + QString::number(limit_->usedPct) +
                                           QStringLiteral("% used)"))
                                 : tr2(QStringLiteral("المبلغ يتجاوز حدّك المتاح — قد يُرفض عند الدفع"),
                                       QStringLiteral("The amount exceeds your available limit and may be declined at payment")));
}
