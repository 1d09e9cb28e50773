/*
 * Checks the expert's profile page and the location service it uses. A recording repository stands
 * in for the expert service: it notes what the page sends and can be told to have no profile or to
 * fail a read. A test sets those switches and the location first, then calls open(), which builds
 * the container and the page, and from there works through named fields, buttons and snack
 * messages. The last test leaves the page aside and checks which location source each environment
 * gets.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/experts/presentation/expert_profile_screen.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/platform/fakes/platform_fakes.h"
#include "experts_test_support.h"
#include "support/run_task.h"

using namespace experts;
using test_support::spinUntil;

namespace {

// The sample expert service, recording what the profile page sends.
class ProfileExperts : public insp::SampleExpertRepository {
public:
    // Both switches are read when the page loads, so they have to be set before open().
    bool noProfile = false;
    bool specializationsFail = false;
    std::vector<insp::ExpertProfileInput> profiles;
    // One entry per save, so an empty outer list means that nothing was sent, which is different
    // from an empty list of codes being sent.
    QList<QStringList> specializations;
    std::vector<std::pair<qint64, std::optional<qint64>>> prices;
    int profileReads = 0;

    QCoro::Task<std::optional<insp::ExpertProfile>> fetchProfile() override {
        // Counted before the early return, so a read that finds no profile is counted too.
        ++profileReads;
        if (noProfile) co_return std::nullopt;
        // The qualified name calls the sample's own version; the plain name would come back to
        // this override without end.
        auto t = SampleExpertRepository::fetchProfile();
        co_return co_await std::move(t);
    }
    QCoro::Task<void> saveProfile(insp::ExpertProfileInput in) override {
        profiles.push_back(in);
        auto t = SampleExpertRepository::saveProfile(in);
        co_await std::move(t);
    }
    QCoro::Task<QStringList> fetchMySpecializations() override {
        // Fails the read alone. Saving still works, so a test can see whether the page sends a
        // list it never managed to load.
        if (specializationsFail) throw insp::ExpertException(QStringLiteral("unavailable"));
        auto t = SampleExpertRepository::fetchMySpecializations();
        co_return co_await std::move(t);
    }
    QCoro::Task<void> saveMySpecializations(QStringList codes) override {
        // Recorded but not passed on to the sample, unlike the profile, so a later read does not
        // bring these codes back.
        specializations.append(codes);
        co_return;
    }
    QCoro::Task<void> saveInspectionType(QString, qint64 price, std::optional<qint64> minutes) override {
        // The new price is kept here alone and the type code is dropped. A reload still gives the
        // sample's prices.
        prices.emplace_back(price, minutes);
        co_return;
    }
};

class ExpertProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        // The samples are written in the language of the moment they are made.
        experts = std::make_shared<ProfileExperts>();
        window.setLayout(new QVBoxLayout());
        window.resize(420, 1400);
    }
    void TearDown() override {
        window.layout()->removeWidget(screen);
        // The page was built on a reference to the container, so it has to go before the container
        // is reset.
        delete screen;
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Kept apart from SetUp so that a test can first change the repository's switches or replace
    // the location. The container takes its own copies of the pointers, so replacing one of them
    // after this has no effect on the page.
    void open() {
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            insp::expertRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ExpertRepository>(experts)),
            agentsLocationServiceProvider.overrideWithValue(std::shared_ptr<AgentsLocationService>(location)),
        });
        screen = new ExpertProfileScreen(*container, &window);
        window.layout()->addWidget(screen);
        window.show();
        // The name field appearing means the page has been built; the short wait after it lets the
        // remaining loads settle.
        ASSERT_TRUE(spinUntil([&] { return field("expertProfileName") != nullptr; }));
        QTest::qWait(20);
    }
    template <class W = QLineEdit>
    W* field(const QString& name) {
        // Gives null when no widget of that type has the name, so callers that use the result
        // directly rely on the field being there.
        return screen->findChild<W*>(name);
    }
    void press(const QString& name) {
        auto* b = screen->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name.toStdString();
        // Does nothing on a disabled button, so a press that seems to have no effect may mean the
        // page was still busy.
        b->click();
    }
    bool says(const QString& text) {
        // Waits for the message to become the current one, as saving ends some time after the
        // press. No bar at all simply means waiting on.
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    QString locationLine() { return field<QLabel>(QStringLiteral("expertProfileLocation"))->text(); }

    std::shared_ptr<ProfileExperts> experts = std::make_shared<ProfileExperts>();
    std::shared_ptr<FixedAgentsLocation> location = std::make_shared<FixedAgentsLocation>(AgentLocation::at(30.05, 31.25));
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    ExpertProfileScreen* screen = nullptr;
};

}  // namespace

TEST_F(ExpertProfileTest, SeededOnceLocationSavedOnlyAfterSave) {
    open();
    EXPECT_EQ(field(QStringLiteral("expertProfileName"))->text(), QStringLiteral("Ahmed Mahmoud"));
    EXPECT_EQ(locationLine(), QStringLiteral("You have not set your location yet."));

    press(QStringLiteral("expertProfileLocate"));
    // Locating changes the page alone. The line says "Location set" until a save succeeds and then
    // "Location saved", with the coordinates written to four decimals.
    ASSERT_TRUE(spinUntil([&] { return locationLine().startsWith(QStringLiteral("Location set")); }));
    field(QStringLiteral("expertProfileName"))->setText(QStringLiteral("  Ahmed M.  "));
    // An empty city does not stop the save, unlike an empty name.
    field(QStringLiteral("expertProfileCity"))->clear();
    press(QStringLiteral("expertProfileSave"));
    ASSERT_TRUE(says(QStringLiteral("Your profile is saved.")));
    EXPECT_EQ(locationLine(), QStringLiteral("Location saved (30.0500 · 31.2500)."));
    ASSERT_EQ(experts->profiles.size(), 1u);
    EXPECT_EQ(experts->profiles[0].displayName, QStringLiteral("Ahmed M."));
    EXPECT_EQ(experts->profiles[0].status, QStringLiteral("ACTIVE"));
    EXPECT_EQ(experts->profiles[0].latitude, 30.05);
    // The loaded codes went back as they were.
    EXPECT_EQ(experts->specializations, (QList<QStringList>{{"PHONES", "LAPTOPS"}}));

    // The reload after the save does not seed again over what is typed.
    field(QStringLiteral("expertProfileName"))->setText(QStringLiteral("Typing"));
    press(QStringLiteral("expertProfileSave"));
    // The three reads are the one on opening and one after each of the two saves.
    ASSERT_TRUE(spinUntil([&] { return experts->profileReads >= 3; }));
    // Gives a second seeding time to happen, so that the check below cannot pass merely by being
    // early.
    QTest::qWait(20);
    EXPECT_EQ(field(QStringLiteral("expertProfileName"))->text(), QStringLiteral("Typing"));
}

TEST_F(ExpertProfileTest, NoProfileStartsEmptyAndABlankNameSendsNothing) {
    experts->noProfile = true;
    // Must be replaced before open(), which hands the pointer to the container.
    location = std::make_shared<FixedAgentsLocation>(AgentLocation::of(AgentLocationStatus::serviceDisabled));
    open();
    EXPECT_TRUE(field(QStringLiteral("expertProfileName"))->text().isEmpty());
    EXPECT_FALSE(field<QCheckBox>(QStringLiteral("expertProfileActive"))->isChecked());
    EXPECT_FALSE(field<QCheckBox>(QStringLiteral("expertProfileShipping"))->isChecked());
    // The name is trimmed before it is checked, so spaces alone count as missing and the save
    // stops before anything reaches the repository.
    field(QStringLiteral("expertProfileName"))->setText(QStringLiteral("   "));
    press(QStringLiteral("expertProfileSave"));
    EXPECT_TRUE(says(QStringLiteral("Enter your name first.")));
    EXPECT_TRUE(experts->profiles.empty());

    press(QStringLiteral("expertProfileLocate"));
    EXPECT_TRUE(says(QStringLiteral("Could not get the location.")));
    field(QStringLiteral("expertProfileName"))->setText(QStringLiteral("Omar"));
    press(QStringLiteral("expertProfileSave"));
    ASSERT_TRUE(spinUntil([&] { return !experts->profiles.empty(); }));
    // The unticked active box is sent as PAUSED. The failed location goes out as no latitude
    // rather than as 0, which would be a real place.
    EXPECT_EQ(experts->profiles[0].status, QStringLiteral("PAUSED"));
    EXPECT_FALSE(experts->profiles[0].latitude);
}

TEST_F(ExpertProfileTest, AFailedSpecializationLoadNeverWipesTheStoredList) {
    experts->specializationsFail = true;
    open();
    // The rest of the profile is saved although the codes never loaded. Sending the empty
    // selection with it would replace the stored codes with nothing.
    press(QStringLiteral("expertProfileSave"));
    ASSERT_TRUE(says(QStringLiteral("Your profile is saved.")));
    EXPECT_TRUE(experts->specializations.isEmpty());

    // Edited by hand: now the selection is the expert's and goes out.
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<QAbstractButton*>(QStringLiteral("expertSpec_CARS")) != nullptr; }));
    press(QStringLiteral("expertSpec_CARS"));
    QTest::qWait(20);
    press(QStringLiteral("expertProfileSave"));
    // Exactly one entry shows that the first save sent no codes and the second did.
    ASSERT_TRUE(spinUntil([&] { return experts->specializations.size() == 1; }));
    EXPECT_EQ(experts->specializations[0], QStringList{"CARS"});
}

TEST_F(ExpertProfileTest, PriceRowsSeedOnceAndSaveExactly) {
    open();
    // The stored price is shown in pounds with two decimals, and a type that has no price yet
    // starts with an empty field instead of 0.
    ASSERT_TRUE(spinUntil([&] { return field(QStringLiteral("expertPrice_ITEM_SHIPPED"))->text() == u"350.00"; }));
    EXPECT_EQ(field(QStringLiteral("expertMinutes_REMOTE"))->text(), QStringLiteral("30"));
    EXPECT_TRUE(field(QStringLiteral("expertPrice_EXPERT_TRAVELS"))->text().isEmpty());

    // Latin digits with the Arabic decimal sign, read as 150.5 and saved as 15050 minor units.
    field(QStringLiteral("expertPrice_EXPERT_TRAVELS"))->setText(QStringLiteral("150٫5"));
    // One below the lowest duration allowed, so the row is refused and no price is recorded.
    field(QStringLiteral("expertMinutes_EXPERT_TRAVELS"))->setText(QStringLiteral("4"));
    press(QStringLiteral("expertPriceSave_EXPERT_TRAVELS"));
    EXPECT_TRUE(says(QStringLiteral("Duration must be between 5 and 480 minutes.")));
    // An empty duration is allowed and is sent as no value, while a typed one has to lie within
    // the limits.
    field(QStringLiteral("expertMinutes_EXPERT_TRAVELS"))->clear();
    press(QStringLiteral("expertPriceSave_EXPERT_TRAVELS"));
    ASSERT_TRUE(says(QStringLiteral("Price saved.")));
    ASSERT_EQ(experts->prices.size(), 1u);
    EXPECT_EQ(experts->prices[0].first, 15050);
    EXPECT_FALSE(experts->prices[0].second);
    // The reload keeps the typed text.
    EXPECT_EQ(field(QStringLiteral("expertPrice_EXPERT_TRAVELS"))->text(), QStringLiteral("150٫5"));

    // Exponent notation is not taken as 1000; the text is refused like a missing price, and the
    // count of saved prices stays at 1.
    field(QStringLiteral("expertPrice_REMOTE"))->setText(QStringLiteral("1e3"));
    press(QStringLiteral("expertPriceSave_REMOTE"));
    EXPECT_TRUE(says(QStringLiteral("Enter a price above zero.")));
    EXPECT_EQ(experts->prices.size(), 1u);
}

TEST(AgentsLocation, TheDesktopSourceAndTheEnvironments) {
    auto device = std::make_shared<platform::fakes::FakeDeviceLocation>();
    GeolocatorAgentsLocationService service(device);
    struct Row {
        platform::LocationFix fix;
        AgentLocationStatus status;
    };
    // The second row says granted but lacks a longitude. Half a position is no position, so the
    // service turns it into unavailable; the two refusals below it pass through unchanged.
    const Row rows[] = {{platform::LocationFix::at(30.1, 31.2), AgentLocationStatus::granted},
                        {platform::LocationFix{AgentLocationStatus::granted, 30.1, std::nullopt}, AgentLocationStatus::unavailable},
                        {platform::LocationFix::of(AgentLocationStatus::serviceDisabled), AgentLocationStatus::serviceDisabled},
                        {platform::LocationFix::of(AgentLocationStatus::permissionDenied), AgentLocationStatus::permissionDenied}};
    for (const Row& row : rows) {
        // The service is made once and asks the device on each call, so changing the fix here is
        // enough for the next row.
        device->fix = row.fix;
        EXPECT_EQ(test_support::runTask(service.resolve()).status, row.status);
    }
    // The device still holds the fix of the last row, permission denied, and that is what staging
    // must report because it asks the device. Dev answers with the mock position and prod with
    // unavailable, whatever the device holds. A new row at the end of the table would change what
    // staging returns here.
    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), env, false, false, false)),
                                 platform::deviceLocationProvider.overrideWithValue(std::shared_ptr<platform::DeviceLocation>(device))});
        const AgentLocation at = test_support::runTask(c.read(agentsLocationServiceProvider)->resolve());
        if (env == AppEnv::dev) { EXPECT_EQ(at.lat, MockAgentsLocationService::kLatitude); }
        if (env == AppEnv::staging) { EXPECT_EQ(at.status, AgentLocationStatus::permissionDenied); }
        if (env == AppEnv::prod) { EXPECT_EQ(at.status, AgentLocationStatus::unavailable); }
    }
}
