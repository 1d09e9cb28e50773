#include "app/core/widgets/state_message.h"

#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_typography.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"

StateMessage::StateMessage(const QIcon& icon, const QString& message, std::function<void()> onRetry, Alignment alignment,
                           QWidget* parent)
    : QWidget(parent), onRetry_(std::move(onRetry)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    icon_ = new AppIconView(icon, 32, [](const QWidget* w) { return QColor::fromRgba(AppTheme::of(w).palette.textMuted); }, this);
    AppTextStyle ms = AppTypography::stateLabel().withSize(14);
    ms.color.reset();  // secondary grey of the look in force
    message_ = new AppText(message, ms, this);
    message_->setFallbackColor(AppText::ColorRole::textSecondary);
    message_->setMaxLines(6);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    AppTextStyle ls;
    ls.size = 13;
    ls.weight = 800;
    ls.color = QColor::fromRgba(0xFFD4B074);
    retry_ = new AppLinkButton(QString(), ls, this);
    retry_->setObjectName(QStringLiteral("stateMessageRetry"));
    connect(retry_, &AppLinkButton::clicked, this, [this] {
        if (onRetry_) {
            const auto action = onRetry_;
            action();
        }
    });
    if (alignment == Alignment::center) col->addStretch(1);
    col->addWidget(icon_, 0, Qt::AlignHCenter);
    col->addSpacing(12);
    col->addWidget(message_);
    col->addSpacing(8);
    col->addWidget(retry_, 0, Qt::AlignHCenter);
    col->addStretch(1);
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, &StateMessage::retranslate);
    retranslate();
}

void StateMessage::setMessage(const QString& message) { message_->setText(message); }

void StateMessage::retranslate() { retry_->setText(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry"))); retry_->updateGeometry(); }
