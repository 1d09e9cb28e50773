#include <gtest/gtest.h>

#include <QPushButton>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/merchant/promote/promote_reel_hooks.h"
#include "app/features/merchant/promote/promote_reel_sheets.h"
#include "app/features/reels/upload/clip_style_sheet.h"
#include "tests/support/run_task.h"

using test_support::spinUntil;

// The promotions' attach sheet, in the "dev" root, lists the member's own reels as the reels
// feature keeps them, and its clip button opens the reels' style sheet.
TEST(PromoteHooksTest, TheAttachSheetListsTheMembersOwnReelsAndTheClipOpensTheStyleSheet) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer c(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    QWidget window;
    window.resize(420, 800);
    auto* sheet = new promote::AttachDealSheet(c, MockMerchantStoreRepository::sampleProducts()[0], &window);
    sheet->resize(420, 800);
    window.show();
    const auto momentButton = [&](const char* id) { return sheet->findChild<QPushButton*>(QStringLiteral("attachDealMoment_") + QLatin1String(id)); };
    ASSERT_TRUE(spinUntil([&] { return momentButton("my_reel_001") && momentButton("my_reel_003"); }, 5000));
    // Only an approved reel takes a deal.
    EXPECT_TRUE(momentButton("my_reel_001")->isEnabled());
    EXPECT_FALSE(momentButton("my_reel_003")->isEnabled());

    // A change told by the promotions reloads the reels' own list, and the sheet follows it.
    c.read(promoteOwnReelsChangedProvider)();
    EXPECT_TRUE(c.read(promoteOwnReelsProvider).isLoading() || c.read(promoteOwnReelsProvider).hasData());
    ASSERT_TRUE(spinUntil([&] { return !c.read(promoteOwnReelsProvider).isLoading() && momentButton("my_reel_001"); }, 5000));
    EXPECT_EQ(c.read(promoteOwnReelsProvider).valueOrNull()->size(), 3u);

    auto opened = c.read(promoteClipStyleOpenerProvider)(&window, QStringLiteral("p1"));
    ASSERT_TRUE(spinUntil([&] { return window.findChild<ClipStyleSheet*>() != nullptr; }, 5000));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
