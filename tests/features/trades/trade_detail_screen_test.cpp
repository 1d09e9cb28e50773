#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/trades/trades_module.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

namespace {


QString statusText(QWidget* page) {
    auto* l = page->findChild<QLabel*>(QStringLiteral("tradeDetailStatus"));
    return l ? l->text() : QString();
}

template <class W>
W* visibleChild(QWidget& root, const char* key) {
    for (W* w : root.findChildren<W*>(QString::fromLatin1(key)))
        if (w->isVisible()) return w;
    return nullptr;
}

// Clicks the visible control with this key once it shows.
bool clickWhenShown(QWidget& root, const char* key) {
    QAbstractButton* b = nullptr;
    if (!spinUntil([&] { return (b = visibleChild<QAbstractButton>(root, key)) != nullptr && b->isEnabled(); })) return false;
    b->click();
    return true;
}

// In "dev" the buyer and the seller of a mock deal carry it from acceptance through funding
// to the release, from the page's own controls and sheets.
TEST(TradeDetailScreenTest, BuyerAndSellerCarryAMockDealFromFundingToRelease) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer c({appConfigProvider.overrideWithValue(
        AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
    ScreenRegistry registry;
    tradesModule().registerScreens(registry);
    PageRequest request;
    request.page = QStringLiteral("TradeDetailScreen");
    request.args = {{QStringLiteral("tradeId"), QStringLiteral("trade-demo-1")}};
    QWidget root;
    di::ProviderScope::attach(&root, &c);
    QWidget* page = registry.build(request);
    auto* layout = new QVBoxLayout(&root);
    layout->addWidget(page);
    root.resize(420, 900);
    root.show();
    auto* primary = root.findChild<QPushButton*>(QStringLiteral("tradeDetailPrimaryActionButton"));
    ASSERT_TRUE(spinUntil([&] { return (primary = root.findChild<QPushButton*>(QStringLiteral("tradeDetailPrimaryActionButton"))) &&
                                       primary->isVisible(); }));
    EXPECT_EQ(primary->text(), QStringLiteral("Accept deal"));
    auto* screen = root.findChild<TradeDetailScreen*>();
    ASSERT_TRUE(screen);

    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Awaiting payment"); }));
    // Pay from the deal wallet: the source sheet, the confirmation and the wallet PIN.
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "fundChoiceEscrow"));
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    QLineEdit* pin = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (pin = visibleChild<QLineEdit>(root, "walletPinField")) != nullptr; }));
    pin->setText(QStringLiteral("123456"));
    ASSERT_TRUE(clickWhenShown(root, "walletPinSubmit"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Funds held — waiting for the seller to commit"); }));
    EXPECT_FALSE(primary->isVisible());  // the seller's turn now

    screen->state()->switchSideForDevelopment();  // the dev aid: act as the seller
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible(); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Active"); }));
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text() == QStringLiteral("Delivered"); }));
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Delivered — inspection under way"); }));

    screen->state()->switchSideForDevelopment();  // the buyer inspects and releases
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text() == QStringLiteral("Start inspection"); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible() && primary->text().startsWith(QStringLiteral("Accept product")); }));
    primary->click();
    ASSERT_TRUE(clickWhenShown(root, "appConfirmConfirm"));
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Completed"); }));
    EXPECT_NE(visibleChild<QWidget>(root, "tradeDetailClosingCard"), nullptr);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(TradeDetailScreenTest, ScenesRenderInBothLanguages) {
    std::vector<ScreenScene> scenes;
    tradesModule().addScenes(scenes);
    ASSERT_GE(scenes.size(), 10u);
    for (const char* lang : {"ar", "en"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        for (const ScreenScene& s : scenes) {
            auto c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{appConfigProvider.overrideWithValue(
                AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false))});
            std::unique_ptr<QWidget> w(s.build(*c));
            di::ProviderScope::attach(w.get(), c.get());
            w->resize(s.width, s.height);
            const QImage image = w->grab().toImage();
            EXPECT_FALSE(image.isNull()) << s.name.toStdString();
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
