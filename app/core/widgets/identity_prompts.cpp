/*
 * Builds the request to verify one's identity in two forms: a gold-tinted card set inline in a
 * page, and a bottom sheet that wraps the same card. The button of either form takes its text from
 * one bilingual label and ends in the same route push. In the sheet the card is made without its
 * own button, and a full-width one stands below it.
 */
#include "app/core/widgets/identity_prompts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_filled_button.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"

QString verifyIdentityLabel() { return tr2(QStringLiteral("وثّق هويّتك"), QStringLiteral("Verify your identity")); }

void openIdentityVerification(QWidget* context) { pushNamedRoute(context, kIdentityVerificationRoute); }

VerifyIdentityCard::VerifyIdentityCard(const QString& message, bool showAction, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("verifyIdentityCard"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new AppIconView(appIcon(AppIcon::badge), 20, QColor::fromRgba(BrandColors::gold), this), 0, Qt::AlignTop);
    AppTextStyle ms;
    ms.size = 13;
    ms.lineHeight = 1.6;
    message_ = new AppText(message, ms, this);
    message_->setMaxLines(12);
    row->addWidget(message_, 1);
    col->addLayout(row);
    // Without the action `action_` stays null, which retranslate() tests before it touches the
    // button.
    if (showAction) {
        col->addSpacing(8);
        action_ = new AppFilledButton(appIcon(AppIcon::verifiedUser), verifyIdentityLabel(), this);
        action_->setObjectName(QStringLiteral("verifyIdentityAction"));
        connect(action_, &AppFilledButton::clicked, this, [this] { openIdentityVerification(this); });
        col->addWidget(action_, 0, Qt::AlignTrailing);
    }
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, &VerifyIdentityCard::retranslate);
}

// Only the button is worded anew when the language changes: the message came in as finished text
// and stays as it was given.
void VerifyIdentityCard::retranslate() {
    if (!action_) return;
    action_->setText(verifyIdentityLabel());
    // The other language's label has another width, so the layout is told to ask for the button's
    // size again.
    action_->updateGeometry();
}

void VerifyIdentityCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A 1 px line is drawn centred on its path, so the path stands half a pixel inside: on a card
    // 100 wide it runs from 0.5 to 99.5 and the line covers 0 to 100, uncut at the edges.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, withOpacity(BrandColors::gold, 0.08));
    QPen pen(withOpacity(BrandColors::gold, 0.35));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
}

ModalOverlay* openVerifyIdentitySheet(QWidget* context, const QString& message) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(0);
    col->addWidget(new VerifyIdentityCard(message, false, content));
    col->addSpacing(12);
    auto* action = new AppFilledButton(appIcon(AppIcon::verifiedUser), verifyIdentityLabel(), content);
    action->setObjectName(QStringLiteral("verifyIdentitySheetAction"));
    action->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    col->addWidget(action);
    // The page that asked may be gone by the time the button is pressed; the guarded pointer then
    // reads null and no route is pushed.
    const QPointer<QWidget> caller(context);
    QObject::connect(action, &AppFilledButton::clicked, overlay, [overlay, caller] {
        overlay->dismiss();  // the sheet goes first, so going back returns to the caller
        if (caller) openIdentityVerification(caller);
    });
    const AppTheme theme = AppTheme::of(context);
    // The platform's standard sheet: up to 9/16 of the height, top corners 28.
    overlay->setPanel(new AppSheetPanel(content, QColor::fromRgba(theme.palette.surfaceElevated), 28), 9.0 / 16.0);
    // Opened only once the panel is set, since open() looks for the control to give the keyboard
    // to inside the panel.
    overlay->open();
    return overlay;
}

QCoro::Task<void> showVerifyIdentitySheet(QWidget* context, QString message) {
    ModalOverlay* overlay = openVerifyIdentitySheet(context, message);
    // The result is dropped: a press on the barrier, Escape and the button all end the wait alike,
    // so the awaiting code does not learn whether verification was started.
    co_await ModalOverlay::result(overlay);
}
