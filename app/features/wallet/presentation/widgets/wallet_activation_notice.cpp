/*
 * Builds a centred column with a lock badge, a title, an explanation and a button that pushes the
 * "activation" route through the container given to the constructor. The widget keeps no state of
 * its own.
 */
#include "app/features/wallet/presentation/widgets/wallet_activation_notice.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/core/widgets/app_symbols.h"

WalletActivateFirstState::WalletActivateFirstState(di::ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("walletActivateFirstState"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(12);
    auto* badge = new QLabel;
    symbols::setGlyph(badge, u"lock", 28);
    badge->setAlignment(Qt::AlignCenter);
    // The radius of 32 in the style below is half of this 64 pixel side, which makes the badge a
    // circle; change both together.
    badge->setFixedSize(64, 64);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 32px; }")
                             .arg(QColor::fromRgba(BrandColors::gold).name()));
    // This stretch and the one after the button share the spare height, which keeps the content in
    // the vertical middle.
    col->addStretch();
    col->addWidget(badge, 0, Qt::AlignHCenter);
    AppText* title = wallet_ui::text(tr2(QStringLiteral("لم تُفعّل محفظتك بعد"), QStringLiteral("Wallet not set up yet")), 18, 800, 2);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    AppText* body = wallet_ui::text(
        tr2(QStringLiteral("فعّل حسابك أولًا — احجز خطك المجاني واستلمه، وتُفعَّل محفظتك تلقائيًّا لحظة الاستلام."),
            QStringLiteral("Activate your account first — reserve and receive your free line, and your wallet will "
                           "activate automatically upon receipt.")),
        14, 400, 4);
    body->setAlignment(Qt::AlignCenter);
    body->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(body);
    // The button's callback keeps this pointer and uses it at click time, so the container must
    // outlive the widget.
    di::ProviderContainer* c = &container;
    auto* button = new GoldCtaButton(tr2(QStringLiteral("تفعيل المحفظة"), QStringLiteral("Activate wallet")),
                                     [c] { wallet_ui::pushNamed(*c, QStringLiteral("activation")); });
    button->setObjectName(QStringLiteral("walletActivate"));
    col->addWidget(button);
    col->addStretch();
}
