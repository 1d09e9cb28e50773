/*
 * Follows an app update from the published manifest to the screen: how the manifest is read, how
 * it and the running build give a level, and how a stored dismissal changes what the controller
 * reports. The controller tests share a scripted repository, a fixed build number and an in-memory
 * store, so a dismissal made through one controller is seen by the next. The remaining tests cover
 * the gate for forced updates, the fetch over HTTP, the choice of repository and the opening of
 * download links.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "app/app_root.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "app/features/app_update/presentation/app_update_controller.h"
#include "app/features/app_update/presentation/app_update_views.h"
#include "app/core/di/provider_scope.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

json::Object manifestJson(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

// Fills the fields directly, so the level and controller tests don't depend on tryParse.
// `severity` is kept as given, whereas tryParse lowers its case.
AppUpdateManifest manifest(qint64 latest, qint64 min, const char* severity = "optional") {
    AppUpdateManifest m;
    m.latestVersionCode = latest;
    m.minSupportedVersionCode = min;
    m.apkUrl = QStringLiteral("https://media.example/app.exe");
    m.severity = QString::fromLatin1(severity);
    return m;
}

// The minimum outranks the rest: 49 is below 50 and is forced though the severity is optional, and
// 65 is forced by 70 though it is newer than 60. Once the minimum is met, a build at or above the
// latest gives none, even for "important"; below the latest, severity picks the level.
TEST(UpdateLevels, Table) {
    struct Case {
        std::optional<qint64> build;
        AppUpdateManifest m;
        UpdateLevel level;
    };
    const Case cases[] = {
        {57, manifest(60, 50), UpdateLevel::optional},
        {57, manifest(60, 50, "important"), UpdateLevel::important},
        {49, manifest(60, 50), UpdateLevel::forced},
        {65, manifest(60, 70), UpdateLevel::forced},  // a minimum above the latest still forces
        {60, manifest(60, 50), UpdateLevel::none},
        {61, manifest(60, 0, "important"), UpdateLevel::none},
        // A build number that does not read never forces: the version is unknown.
        {std::nullopt, manifest(60, 50), UpdateLevel::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveUpdateLevel(c.build, c.m), c.level) << (c.build ? *c.build : -1) << ' ' << c.m.severity.toStdString();
}

// Numbers may come as text with blanks, so "60 " gives 60, and fractions are cut, not rounded, so
// 50.9 gives 50. Empty notes count as none. In apkUrls only non-empty text survives, which drops
// mac and linux here.
TEST(UpdateManifest, ReadsLeniently) {
    auto m = AppUpdateManifest::tryParse(manifestJson(
        R"({"latestVersionCode":"60 ","minSupportedVersionCode":50.9,"apkUrl":"https://a/x","severity":"IMPORTANT",
            "notes":"","apkUrls":{"win":"https://a/w","mac":"","linux":7}})"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->latestVersionCode, 60);
    EXPECT_EQ(m->minSupportedVersionCode, 50);
    EXPECT_EQ(m->severity, QStringLiteral("important"));
    EXPECT_FALSE(m->notes);
    EXPECT_EQ(m->apkUrls.keys(), QStringList{QStringLiteral("win")});
    // Without a key the general address is returned, although there is an entry for win.
    EXPECT_EQ(m->downloadUrlFor(), QStringLiteral("https://a/x"));
    EXPECT_EQ(m->downloadUrlFor(QStringLiteral("win")), QStringLiteral("https://a/w"));
    EXPECT_EQ(AppUpdateManifest::tryParse(manifestJson(R"({"latestVersionCode":60.9,"apkUrl":"https://a"})"))->latestVersionCode, 60);

    // A readable latest build and a non-empty address are both required. The minimum is not, as
    // the check just above passes without one.
    for (const char* bad : {R"({"latestVersionCode":60,"apkUrl":""})", R"({"latestVersionCode":60})",
                            R"({"apkUrl":"https://a"})", R"({"latestVersionCode":"sixty","apkUrl":"https://a"})"})
        EXPECT_FALSE(AppUpdateManifest::tryParse(manifestJson(bad))) << bad;
}

// A number after "+" wins over the second argument, so "1.5.102+252" with "1" gives 252. Without a
// "+" the second argument is used, here 9.
TEST(UpdateVersion, ReadsThePlatformVersion) {
    EXPECT_EQ(AppVersion::fromPlatform(QStringLiteral("1.5.102+252"), QStringLiteral("1")),
              (AppVersion{QStringLiteral("1.5.102"), 252}));
    EXPECT_EQ(AppVersion::fromPlatform(QStringLiteral("1.5.102"), QStringLiteral("9")), (AppVersion{QStringLiteral("1.5.102"), 9}));
    // Neither "beta" nor the empty second argument is a number, so the build stays unknown, the
    // case for which resolveUpdateLevel gives none.
    EXPECT_EQ(AppVersion::fromPlatform(QStringLiteral("1.5+beta"), QString()).versionCode, std::nullopt);
}

// Hands out `answer` as it stands at the time of the fetch, so a test has to set it before the
// controller is built.
class FixedManifestRepository : public AppUpdateRepository {
public:
    std::optional<AppUpdateManifest> answer;
    int fetches = 0;
    QCoro::Task<std::optional<AppUpdateManifest>> fetchManifest() override {
        ++fetches;
        co_return std::optional<AppUpdateManifest>(answer);
    }
};

// Build 57 lies between the minimum of 50 and the latest of 60 for an optional update; a minimum
// of 58 makes it forced.
QCoro::Task<AppVersion> build57() { co_return AppVersion{QStringLiteral("1.0"), 57}; }

class UpdateControllerTest : public ::testing::Test {
protected:
    // Each call makes a new controller over the same store, much like an app restart: only what
    // was written to the store carries over. It also changes the answer for controllers made
    // earlier, since they share `repo`.
    std::shared_ptr<AppUpdateController> controllerFor(const AppUpdateManifest& m) {
        repo->answer = m;
        auto c = std::make_shared<AppUpdateController>(&build57, repo, std::make_shared<SecureUpdateDismissalStore>(store));
        c->build();
        // The data arrives through coroutines, so the state is polled until it is there. The tests
        // dereference valueOrNull() right after this.
        EXPECT_TRUE(test_support::spinUntil([&] { return c->state().hasData(); }));
        return c;
    }
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<FixedManifestRepository> repo = std::make_shared<FixedManifestRepository>();
};

// What is stored is the latest build number at the time of the dismissal, "60". A manifest that
// still says 60 stays hidden, and one that says 61 shows again.
TEST_F(UpdateControllerTest, LaterHidesUntilANewerBuildIsPublished) {
    auto c = controllerFor(manifest(60, 50));
    EXPECT_EQ(c->state().valueOrNull()->level, UpdateLevel::optional);
    EXPECT_FALSE(c->state().valueOrNull()->dismissed);
    runTask(c->dismissOptional());
    EXPECT_TRUE(c->state().valueOrNull()->dismissed);
    EXPECT_EQ(runTask(store->read(SecureUpdateDismissalStore::kKey)), QStringLiteral("60"));
    EXPECT_TRUE(controllerFor(manifest(60, 50)).get()->state().valueOrNull()->dismissed);
    EXPECT_FALSE(controllerFor(manifest(61, 50)).get()->state().valueOrNull()->dismissed);
}

TEST_F(UpdateControllerTest, DismissalCountsOnlyForTheOptionalLevel) {
    // The stored 99 is higher than the latest builds used here, 60 and 57, yet the flag stays off
    // for important and forced.
    store->seed(SecureUpdateDismissalStore::kKey, QStringLiteral("99"));
    auto important = controllerFor(manifest(60, 50, "important"));
    EXPECT_EQ(important->state().valueOrNull()->level, UpdateLevel::important);
    EXPECT_FALSE(important->state().valueOrNull()->dismissed);
    runTask(important->dismissOptional());
    EXPECT_FALSE(important->state().valueOrNull()->dismissed);
    auto forced = controllerFor(manifest(60, 58));
    EXPECT_EQ(forced->state().valueOrNull()->level, UpdateLevel::forced);
    EXPECT_FALSE(forced->state().valueOrNull()->dismissed);
    // Build 57 is already the latest. The state then holds no manifest, so code that reads it must
    // check for one first.
    auto none = controllerFor(manifest(57, 0));
    EXPECT_EQ(none->state().valueOrNull()->level, UpdateLevel::none);
    EXPECT_FALSE(none->state().valueOrNull()->manifest);
}

TEST_F(UpdateControllerTest, ForcedLevelReplacesEveryPage) {
    repo->answer = manifest(60, 58);
    auto child = new QWidget;
    child->setObjectName(QStringLiteral("pages"));
    di::ProviderContainer container({
        appUpdateRepositoryProvider.overrideWithValue(std::shared_ptr<AppUpdateRepository>(repo)),
        appVersionSourceProvider.overrideWithValue(AppVersionSource(&build57)),
        protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
    });
    // Declared after the container and so destroyed before it, which keeps the container alive for
    // as long as the widgets attached to it.
    QWidget root;
    // The gate is given only its child and its parent, so the providers reach it through this
    // scope, which is attached before the gate is made.
    di::ProviderScope::attach(&root, &container);
    auto* gate = new ForcedUpdateGate(child, &root);
    root.show();
    ASSERT_TRUE(test_support::spinUntil([&] { return gate->isBlocking(); }));
    EXPECT_EQ(gate->currentWidget()->objectName(), QStringLiteral("forcedUpdateScreen"));
    // Deleting a child widget also takes it off its parent's list, so `root` won't delete it a
    // second time.
    delete gate;
}

// Each failure ends as an empty optional, not as an exception. The 404 row carries a valid
// manifest, so there it is the status that makes the difference.
TEST(UpdateRepository, ReadsThePublishedFileWithoutTheSession) {
    auto backend = test_support::startFakeBackend();
    const QString path = QStringLiteral("/guidance-reels/app/latest.json");
    auto shared = std::make_shared<HttpAppUpdateRepository>(backend->baseUrl() + path);
    const struct {
        FakeReply reply;
        bool manifest;
    } cases[] = {
        {FakeReply::text(200, R"({"latestVersionCode":60,"apkUrl":"https://a/x"})"), true},
        {FakeReply::text(200, "  "), false},
        {FakeReply::text(200, "{not json"), false},
        {FakeReply::json(404, R"({"latestVersionCode":60,"apkUrl":"https://a/x"})"), false},
        {FakeReply::json(200, R"([1,2])"), false},
        {FakeReply::drop(), false},
    };
    for (const auto& c : cases) {
        backend->queue("GET", path, c.reply);
        EXPECT_EQ(runTask(shared->fetchManifest()).has_value(), c.manifest);
    }
    ASSERT_FALSE(backend->log().isEmpty());
    // no-cache tells caches to check with the server before they reuse a stored copy, so an old
    // manifest doesn't hide a new one.
    EXPECT_EQ(backend->log().first().header("Cache-Control"), QByteArray("no-cache"));
    EXPECT_FALSE(backend->log().first().header("Authorization"));
}

TEST(UpdateRepository, OnlyStagingAndProdOfTheCorvelBrandReadTheManifest) {
    struct Case {
        const char* env;
        AppBrand brand;
        bool http;
    };
    const Case cases[] = {{"staging", AppBrand::corvel, true},
                          {"prod", AppBrand::corvel, true},
                          {"staging", AppBrand::ovalo, false},
                          {"prod", AppBrand::ovalo, false},
                          {"dev", AppBrand::corvel, false}};
    for (const Case& c : cases) {
        // The result is dereferenced unchecked, so the table may only use names that
        // appEnvFromName knows.
        const AppConfig config(QStringLiteral("https://api.example"), *appEnvFromName(QString::fromLatin1(c.env)), false, false, false);
        di::ProviderContainer container(rootOverrides(config, StartArguments{AppWindow::chat, c.brand}));
        const auto repo = container.read(appUpdateRepositoryProvider);
        // The cast is null for any other repository type, so a false row says only that this HTTP
        // class was not chosen.
        EXPECT_EQ(dynamic_cast<HttpAppUpdateRepository*>(repo.get()) != nullptr, c.http) << c.env << ' ' << int(c.brand);
    }
}

TEST(UpdateDownload, OpensOnlyHttpsAddresses) {
    QList<QUrl> opened;
    // The opener is a global hook, and this one writes to a local list by reference, so it must be
    // replaced before the test returns.
    setAppUpdateUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    EXPECT_TRUE(launchAppUpdateDownload(QStringLiteral("https://media.example/app.exe")));
    for (const char* bad : {"http://media.example/app.exe", "file:///etc/passwd", "javascript:alert(1)", "", "https://"})
        EXPECT_FALSE(launchAppUpdateDownload(QString::fromLatin1(bad))) << bad;
    // The single entry shows that the refused addresses never reached the opener.
    EXPECT_EQ(opened.size(), 1);
    setAppUpdateUrlOpener([](const QUrl&) { return true; });
}

}  // namespace
