#include <gtest/gtest.h>

#include <QLabel>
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

// In "dev" the mock deal moves through its main stages from the page's primary action.
TEST(TradeDetailScreenTest, AMockDealMovesThroughItsStagesFromThePage) {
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
    page->setParent(&root);
    root.resize(420, 760);
    root.show();
    auto* primary = root.findChild<QPushButton*>(QStringLiteral("tradeDetailPrimaryActionButton"));
    ASSERT_TRUE(spinUntil([&] { return primary && primary->isVisible(); }));
    EXPECT_EQ(primary->text(), QStringLiteral("Accept deal"));

    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("Awaiting payment"); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root).startsWith(QStringLiteral("Paid")); }));
    EXPECT_FALSE(primary->isVisible());  // the seller's turn now

    auto* screen = root.findChild<TradeDetailScreen*>();
    ASSERT_TRUE(screen);
    screen->state()->switchSideForDevelopment();  // the dev aid: act as the seller
    ASSERT_TRUE(spinUntil([&] { return primary->isVisible(); }));
    primary->click();
    ASSERT_TRUE(spinUntil([&] { return statusText(&root) == QStringLiteral("In progress"); }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(TradeDetailScreenTest, ScenesRenderInBothLanguages) {
    std::vector<ScreenScene> scenes;
    tradesModule().addScenes(scenes);
    ASSERT_EQ(scenes.size(), 2u);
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
