#include "app/features/arbitration/presentation/rate_arbitrator_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/arbitration/presentation/arbitration_ui.h"

namespace arbitration {

namespace {
constexpr int kArbCommentLimit = 500;
}

RateArbitratorSheet::RateArbitratorSheet(std::shared_ptr<ArbitratorRepository> repository, QString disputeId, QWidget* page,
                                         ModalOverlay* sheet, QWidget* parent)
    : QWidget(parent), repository_(std::move(repository)), disputeId_(std::move(disputeId)), page_(page), sheet_(sheet) {
    setObjectName(QStringLiteral("rateArbitratorSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    col->addWidget(arbText(tr2(QStringLiteral("قيّم المحكّم"), QStringLiteral("Rate the arbitrator")), true));
    col->addWidget(arbText(tr2(QStringLiteral("كيف كان حياد المحكّم ووضوح توصيته؟"),
                               QStringLiteral("How neutral was the arbitrator, and how clear was the recommendation?")),
                           false, ArbTone::muted));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    for (int i = 1; i <= 5; ++i) {
        auto* star = new QPushButton();
        star->setObjectName(QStringLiteral("arbStar_") + QString::number(i));
        star->setFlat(true);
        star->setCursor(Qt::PointingHandCursor);
        connect(star, &QPushButton::clicked, this, [this, i] { setRating(i); });
        stars_.push_back(star);
        row->addWidget(star);
    }
    row->addStretch(1);
    col->addLayout(row);
    comment_ = new ArbTextInput(QStringLiteral("arbRateComment"), QString(), 1, 3);
    for (QWidget* box : comment_->findChildren<QWidget*>(QStringLiteral("arbRateComment")))
        box->setAccessibleName(tr2(QStringLiteral("تعليقك"), QStringLiteral("Your comment")));
    comment_->setMaxLength(kArbCommentLimit);
    col->addWidget(comment_);
    counter_ = arbText(QString(), false, ArbTone::muted, QStringLiteral("arbRateCounter"));
    counter_->setAlignment(Qt::AlignTrailing);
    col->addWidget(counter_);
    const auto count = [this] { counter_->setText(QString::number(comment_->text().size()) + QStringLiteral("/") + QString::number(kArbCommentLimit)); };
    connect(comment_, &ArbTextInput::changed, this, count);
    count();
    sendButton_ = arbFilledButton(QStringLiteral("arbRateSend"), tr2(QStringLiteral("أرسل التقييم"), QStringLiteral("Send rating")));
    col->addWidget(sendButton_);
    setRating(5);
    setBusy(false);
}

QString RateArbitratorSheet::comment() const { return comment_->text(); }

void RateArbitratorSheet::setRating(int rating) {
    rating_ = rating;
    const QColor gold = QColor::fromRgba(domain_look::kGold);
    for (int i = 0; i < int(stars_.size()); ++i) {
        const bool filled = i + 1 <= rating_;
        stars_[size_t(i)]->setIcon(symbols::icon(filled ? u"star" : u"star_border", gold));
        stars_[size_t(i)]->setIconSize(QSize(32, 32));
        stars_[size_t(i)]->setProperty("filled", filled);
    }
}

void RateArbitratorSheet::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* s : stars_) s->setEnabled(!busy);
    sendButton_->setLoading(busy);
    if (busy) sendButton_->setAction({});
    else
        sendButton_->setAction([this] {
            auto t = send();
            Q_UNUSED(t);
        });
}

QCoro::Task<void> RateArbitratorSheet::send() {
    if (busy_) co_return;
    QPointer<RateArbitratorSheet> self(this);
    QPointer<AppSnackHost> bar(AppSnackHost::of(page_ ? page_.data() : static_cast<QWidget*>(this)));
    const QString thanks = tr2(QStringLiteral("شكرًا، وصل تقييمك."), QStringLiteral("Thanks — your rating arrived."));
    setBusy(true);
    std::shared_ptr<ArbitratorRepository> repo = repository_;
    std::exception_ptr failure;
    try {
        auto task = repo->rateArbitrator(disputeId_, rating_, comment_->text());
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The sheet stays open with the stars and the comment; every failure has a text.
        if (bar) bar->show(arbitratorFailureText(failure));
        if (self) self->setBusy(false);
        co_return;
    }
    if (bar) bar->show(thanks);
    if (self && self->sheet_) self->sheet_->close(QVariant(true));
}

QCoro::Task<void> showRateArbitratorSheet(QWidget* page, di::ProviderContainer& container, QString disputeId) {
    std::shared_ptr<ArbitratorRepository> repo = container.read(arbitratorRepositoryProvider);
    QPointer<QWidget> at(page);
    auto sheet = showAppBottomSheet(page, [repo, disputeId, at](ModalOverlay* overlay) -> QWidget* {
        return new RateArbitratorSheet(repo, disputeId, at, overlay);
    });
    co_await std::move(sheet);
}

}  // namespace arbitration
