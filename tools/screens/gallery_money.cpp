/*
 * Builds one dark sample page of money widgets and lists it as a single gallery shot. The list
 * carries moneyPage itself, not a finished widget, so listing the shot builds no page. Amounts are
 * fixed strings, and labels go through t with an Arabic and an English wording.
 */
#include "tools/screens/gallery_money.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_gradients.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/app_typography.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/balance_state_card.h"
#include "app/core/widgets/money_text.h"

namespace {
QString t(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QWidget* moneyPage() {
    auto* w = new QWidget;
    applyAppTheme(w, AppThemeMode::dark);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(16);
    MoneyTextOptions big;
    big.currencyLabel = t("ج.م", "EGP");
    auto* hero = new QWidget;
    auto* heroCol = new QVBoxLayout(hero);
    heroCol->setContentsMargins(16, 24, 16, 24);
    heroCol->addWidget(new MoneyText(QStringLiteral("12,450.75"), AppTypography::balanceMajor(), big), 0, Qt::AlignHCenter);
    AppCardOptions heroCard;
    heroCard.gradient = AppGradients::walletBalanceHero();
    col->addWidget(new AppCard(hero, heroCard));
    // Copied from big, so the currency label carries over and only these two settings differ.
    MoneyTextOptions hidden = big;
    hidden.visible = false;
    hidden.currencyFirst = true;
    // AlignLeading follows the layout direction: left in English, right when the page is laid out
    // right to left.
    col->addWidget(new MoneyText(QStringLiteral("12,450.75"), AppTypography::stateValue(), hidden), 0, Qt::AlignLeading);
    col->addWidget(new MoneyText(QStringLiteral("1,250"), AppTypography::stateValue()), 0, Qt::AlignLeading);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const AppPalette& p = AppPalette::dark();
    // fromRgba keeps the palette value's alpha, which QColor's plain QRgb constructor would drop.
    // The two cards add up to the hero amount: 8,200.00 + 4,250.75 = 12,450.75.
    row->addWidget(new BalanceStateCard(t("متاح", "Available"), QStringLiteral("8,200.00"), appIcon(AppIcon::wallet),
                                        QColor::fromRgba(p.positive), QColor::fromRgba(p.positiveMuted),
                                        t("يمكنك سحبه الآن", "You can withdraw it now")));
    row->addWidget(new BalanceStateCard(t("محجوز في صفقات الضمان الجارية", "Held in escrow deals still running"),
                                        QStringLiteral("4,250.75"), appIcon(AppIcon::lock), QColor::fromRgba(p.warning),
                                        QColor::fromRgba(p.warningMuted),
                                        t("يُفرج عنه عند إتمام الصفقة", "Released when the deal completes")));
    // The row was made without a parent; adding it here makes the cards children of w.
    col->addLayout(row);
    // Takes the spare height, so the rows stay at the top.
    col->addStretch(1);
    return w;
}
}  // namespace

std::vector<GalleryShot> moneyGallery() { return {{QStringLiteral("money_text_and_balance_cards"), 420, 0, moneyPage, {}}}; }
