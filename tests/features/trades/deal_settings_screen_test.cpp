/*
 * Builds the deal settings screen from the app's composed modules and works it as a user would.
 * The first test presses payment tiles and counts the notices that follow; the second checks the
 * drawn form in two languages, goes to the payout page and back, and watches the save button
 * through a delayed save. Widgets are found by object name, so renaming one in the screen breaks
 * the lookup here.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <QCoro/QCoroSignal>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/trades/data/deal_settings_repository.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Holds English for the scope of a test and leaves Arabic in use afterwards, also on an early
// return.
struct SettingsInEnglish {
    SettingsInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~SettingsInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Lives outside the test because countCardNotice is a plain function without captures. It is
// shared by the whole file, so a test must reset it before use.
int settingsCardNotices = 0;
// Stands in for the card notice: it counts the call and finishes at once, so nothing has to be
// dismissed.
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
    // Installed before the window is shown and before a tile is pressed, so no press can reach the
    // real notice.
    screen->setCardNotice(countCardNotice);
    window.show();
    const auto find = [&](const QString& name) { return window.findChild<QAbstractButton*>(name); };
    // The form is not there at once; the tile's appearance marks that the settings have loaded and
    // the other widgets can be looked up.
    ASSERT_TRUE(spinUntil([&] { return find(QStringLiteral("dealSettingsReceive_VISA")) != nullptr; }, 2000));
    QStringList subtitles;
    for (QLabel* l : window.findChildren<QLabel*>(QStringLiteral("dealAccountSectionSubtitle"))) subtitles << l->text();
    EXPECT_TRUE(subtitles.contains(QStringLiteral("When you are the buyer.")));
    EXPECT_TRUE(subtitles.contains(QStringLiteral("Choose one or more methods. More options make it easier for the buyer to pay.")));
    EXPECT_GE(subtitles.size(), 4);
    auto* hours = window.findChild<QLabel*>(QStringLiteral("dealSettingsExpiresHoursLabel"));
    ASSERT_TRUE(hours);
    // Only the ending is compared, so the label may carry something in front of the text.
    EXPECT_TRUE(hours->text().endsWith(QStringLiteral("Hours (optional)")));

    // Presses a tile, waits for the fee notice, confirms it and waits until it is gone. An ASSERT
    // in here leaves only the lambda, so the test itself goes on after a failure.
    const auto switchOnAndAcknowledge = [&](const QString& tile) {
        find(tile)->click();
        QWidget* notice = nullptr;
        // A closed notice is hidden at once and deleted later.
        const auto shownNotice = [&]() -> QWidget* {
            // Several notices can exist at the same time, because the one from the previous tile
            // may still await deletion; visibility tells the current one apart.
            for (QWidget* n : window.findChildren<QWidget*>(QStringLiteral("dealFeeNotice")))
                if (n->isVisible()) return n;
            return nullptr;
        };
        // The predicate also stores the widget it finds, so notice is set once the wait succeeds.
        ASSERT_TRUE(spinUntil([&] { return (notice = shownNotice()); }, 1000)) << tile.toStdString();
        int oks = 0;
        for (QPushButton* b : notice->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) {
                ++oks;
                b->click();
            }
        // Exactly one button may read OK; the loop presses each match, so a second one would show
        // up in this count.
        EXPECT_EQ(oks, 1);
        EXPECT_TRUE(spinUntil([&] { return !shownNotice(); }, 1000));
        // The predicate never holds, so this simply runs the event loop for 30 ms. A card notice
        // that follows the fee notice gets time to be counted before the caller checks.
        spinUntil([] { return false; }, 30);
    };
    switchOnAndAcknowledge(QStringLiteral("dealSettingsPay_VISA"));
    // Paying by Visa brings the fee notice alone, so the counter must still be zero before the
    // receiving tile is pressed.
    EXPECT_EQ(settingsCardNotices, 0);
    switchOnAndAcknowledge(QStringLiteral("dealSettingsReceive_VISA"));
    EXPECT_EQ(settingsCardNotices, 1);
}

// The samples' settings, with a save that takes a moment, as a server's does.
class SlowDealSettings : public MockDealSettingsRepository {
public:
    // Waits 150 ms before passing the settings to the mock, which leaves a window in which the
    // saving state can be seen. The timer lives in the coroutine's frame and so survives the
    // suspension.
    QCoro::Task<DealSettings> save(DealSettings settings) override {
        QTimer answer;
        answer.setSingleShot(true);
        answer.start(150);
        co_await qCoro(&answer, &QTimer::timeout);
        auto saved = MockDealSettingsRepository::save(std::move(settings));
        co_return co_await std::move(saved);
    }
};

// The form as drawn, in both languages: each section a card with its title and subtitle, the
// currency box named by its heading with a globe, the hours field with its clock, the payout
// account's summary whose button opens the payout page, and "Save settings" with its check,
// which reads "Saving" with a spinner, and takes no press, while the save runs.
TEST(DealSettingsScreen, SectionsSummaryAndSaveAsTheFormDrawsThem) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        std::vector<di::Override> o = composeModules(AppConfig::developmentDefault(), appModules()).overrides;
        // A router that starts on the settings page and never redirects, since its callback
        // returns nullopt for each address. The test keeps the pointer and overrides the provider
        // with it, so it reads the same location the screen changes.
        auto router = std::make_shared<AppRouter>(std::make_shared<RouteTable>(appRouteList(RouteGroups{})),
                                                  [](const QUrl&) { return std::optional<QString>(); }, QStringLiteral("/trades/settings"));
        o.push_back(goRouterProvider.overrideWithValue(router));
        o.push_back(dealSettingsRepositoryProvider.overrideWithValue(std::shared_ptr<DealSettingsRepository>(std::make_shared<SlowDealSettings>())));
        di::ProviderContainer container(std::move(o));
        container.read(goRouterProvider);  // the shell reads it first in the application
        QWidget window;
        window.resize(420, 1600);
        auto* screen = new DealSettingsScreen(container, std::nullopt, &window);
        screen->resize(420, 1600);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.findChild<QComboBox*>(QStringLiteral("dealSettingsCurrency")) != nullptr; }, 2000));

        QStringList titles;
        for (AppCard* section : window.findChildren<AppCard*>(QStringLiteral("dealSettingsSection"))) {
            auto* subtitle = section->findChild<QLabel*>(QStringLiteral("dealAccountSectionSubtitle"));
            EXPECT_TRUE(subtitle && !subtitle->text().isEmpty());
            // The first label in a card is taken as its title, so this depends on the title being
            // created before the subtitle and the fields.
            const QList<QLabel*> labels = section->findChildren<QLabel*>();
            titles << (labels.isEmpty() ? QString() : labels.first()->text());
        }
        // The comparison covers order as well as wording: five cards, from currency down to
        // deadline.
        EXPECT_EQ(titles, (QStringList{tr2(QStringLiteral("عملتك الافتراضية"), QStringLiteral("Your default currency")),
                                       tr2(QStringLiteral("كيف تستقبل المال من العميل؟"), QStringLiteral("How do you receive money from customers?")),
                                       tr2(QStringLiteral("حساب استلام أموالك"), QStringLiteral("Your payout account")),
                                       tr2(QStringLiteral("كيف تدفع للبائع؟"), QStringLiteral("How do you pay the seller?")),
                                       tr2(QStringLiteral("مهلة القبول أو الدفع"), QStringLiteral("Acceptance or payment deadline"))}));

        auto* currency = window.findChild<QComboBox*>(QStringLiteral("dealSettingsCurrency"));
        // A combo box has no text of its own that says what it is for, so its accessible name must
        // repeat the title of the first card.
        EXPECT_EQ(currency->accessibleName(), titles.value(0)) << "heard by the paragraph under its heading";
        ASSERT_GT(currency->count(), 0);
        EXPECT_FALSE(currency->itemIcon(currency->currentIndex()).isNull()) << "no globe";
        auto* hours = window.findChild<QLineEdit*>(QStringLiteral("dealSettingsExpiresHours"));
        ASSERT_TRUE(hours);
        EXPECT_EQ(hours->actions().size(), 1) << "no clock";
        // The clock stands at the field's reading start.
        QList<QToolButton*> clock = hours->findChildren<QToolButton*>();
        // QLineEdit shows an action placed inside it as a tool button child, so one action gives
        // one button whose position can be measured.
        ASSERT_EQ(clock.size(), 1);
        // Compares the button's centre with the middle of the field: in English it must be in the
        // left half, in Arabic in the right.
        const bool atRight = clock.first()->geometry().center().x() > hours->width() / 2;
        EXPECT_EQ(atRight, QString::fromLatin1(lang) == QStringLiteral("ar")) << int(hours->layoutDirection());

        auto* summary = window.findChild<PayoutAccountSummary*>(QStringLiteral("dealSettingsPayoutAccount"));
        ASSERT_TRUE(summary);
        EXPECT_TRUE(summary->findChild<QWidget*>(QStringLiteral("payoutAccountTypeIcon")));
        auto* change = summary->findChild<QAbstractButton*>(QStringLiteral("payoutAccountChangeButton"));
        ASSERT_TRUE(change);
        change->click();
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/trades/settings/payout-account"));
        // Returns to the settings page, so the save below starts from the page the screen belongs
        // to.
        router->pop();

        auto* save = window.findChild<IconLabelButton*>(QStringLiteral("dealSettingsSave"));
        ASSERT_TRUE(save);
        EXPECT_EQ(save->text(), tr2(QStringLiteral("حفظ الإعدادات"), QStringLiteral("Save settings")));
        EXPECT_EQ(save->iconName(), QStringLiteral("check"));
        EXPECT_FALSE(window.findChild<AppSpinner*>(QStringLiteral("dealSettingsSaving")));
        // QCoro starts a task at the call, so the save is already under way here. Nothing runs the
        // event loop until runTask, so the 150 ms timer cannot fire and the checks in between see
        // the saving state.
        auto saving = screen->useDefaults();
        // Looked up again, so the check holds whether the screen changes the button or replaces
        // it.
        save = window.findChild<IconLabelButton*>(QStringLiteral("dealSettingsSave"));
        ASSERT_TRUE(save);
        EXPECT_EQ(save->text(), tr2(QStringLiteral("جاري الحفظ"), QStringLiteral("Saving")));
        EXPECT_FALSE(save->isEnabled());
        auto* spinner = window.findChild<AppSpinner*>(QStringLiteral("dealSettingsSaving"));
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isVisible());
        // Runs the event loop until the save is done; an exception from it would surface here.
        test_support::runTask(std::move(saving));
        // The button may return slightly after the task ends, so the test waits for it to be
        // visible, enabled and marked with the check again.
        ASSERT_TRUE(spinUntil([&] {
            auto* b = window.findChild<IconLabelButton*>(QStringLiteral("dealSettingsSave"));
            return b && b->isVisible() && b->isEnabled() && b->iconName() == QStringLiteral("check");
        }, 2000));
    }
    // Leaves Arabic in use for later tests, whatever language the loop ended with.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
