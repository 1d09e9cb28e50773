#include <gtest/gtest.h>

#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

struct SettingsInEnglish {
    SettingsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~SettingsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

int settingsCardNotices = 0;
QCoro::Task<void> countCardNotice(QWidget*) {
    ++settingsCardNotices;
    co_return;
}

// Every section has its subtitle; switching Visa on among the ways to be paid shows the fee
// notice and then the card notice, among the ways to pay only the fee notice.
TEST(DealSettingsScreen, SubtitlesAndTheCardNoticeForReceivingByVisa) {
    SettingsInEnglish en;
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    QWidget window;
    window.resize(420, 1200);
    auto* screen = new DealSettingsScreen(container, std::nullopt, &window);
    screen->resize(420, 1200);
    settingsCardNotices = 0;
    screen->setCardNotice(countCardNotice);
    window.show();
    const auto find = [&](const QString& name) { return window.findChild<QAbstractButton*>(name); };
    ASSERT_TRUE(spinUntil([&] { return find(QStringLiteral("dealSettingsReceive_VISA")) != nullptr; }, 2000));
    QStringList subtitles;
    for (QLabel* l : window.findChildren<QLabel*>(QStringLiteral("dealAccountSectionSubtitle"))) subtitles << l->text();
    EXPECT_TRUE(subtitles.contains(QStringLiteral("When you are the buyer.")));
    EXPECT_TRUE(subtitles.contains(QStringLiteral("Choose one or more methods. More options make it easier for the buyer to pay.")));
    EXPECT_GE(subtitles.size(), 4);
    auto* hours = window.findChild<QLabel*>(QStringLiteral("dealSettingsExpiresHoursLabel"));
    ASSERT_TRUE(hours);
    EXPECT_TRUE(hours->text().endsWith(QStringLiteral("Hours (optional)")));

    const auto switchOnAndAcknowledge = [&](const QString& tile) {
        find(tile)->click();
        QWidget* notice = nullptr;
        // A closed notice is hidden at once and deleted later.
        const auto shownNotice = [&]() -> QWidget* {
            for (QWidget* n : window.findChildren<QWidget*>(QStringLiteral("dealFeeNotice")))
                if (n->isVisible()) return n;
            return nullptr;
        };
        ASSERT_TRUE(spinUntil([&] { return (notice = shownNotice()); }, 1000)) << tile.toStdString();
        int oks = 0;
        for (QPushButton* b : notice->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) {
                ++oks;
                b->click();
            }
        EXPECT_EQ(oks, 1);
        EXPECT_TRUE(spinUntil([&] { return !shownNotice(); }, 1000));
        spinUntil([] { return false; }, 30);
    };
    switchOnAndAcknowledge(QStringLiteral("dealSettingsPay_VISA"));
    EXPECT_EQ(settingsCardNotices, 0);
    switchOnAndAcknowledge(QStringLiteral("dealSettingsReceive_VISA"));
    EXPECT_EQ(settingsCardNotices, 1);
}

}  // namespace
