/*
 * Runs the agent application, area availability and area directory repositories, and the
 * application photo picker, against a local fake server, in-memory mocks and fake devices. The
 * HTTP tests share a fixture: a canned reply is set on the backend, a repository call is run to
 * its end, and the result, the exception's code or the last logged request is compared. The mock
 * test feeds ids from one reply into the next call, so it walks the area tree instead of spelling
 * out ids. Another test checks which implementation the providers choose in each environment, and
 * the last follows a picture from the dialog or camera to its stored copy.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/applications/agent_application_repositories.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/private_files.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Runs the task to its end and turns the outcome into one string, so success and failure can both
// be compared with EXPECT_EQ. E has to be named by the caller, while T is deduced from the task. A
// success gives "(none)", so expecting a code also proves that the call threw. An exception of
// another type is not caught here and fails the test.
template <class E, class T>
QString agentAppCodeOf(QCoro::Task<T> task) {
    try {
        // A QCoro task cannot be copied, so it has to be moved on.
        runTask(std::move(task));
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// Googletest builds a new fixture object for each test, so no canned reply or request log carries
// over from one test to the next.
class AgentAppHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be running before the options are filled, because its base URL is
        // what the client is built on. All three repositories then share that one client.
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        auto client = buildPlainClient(o);
        apps = std::make_shared<HttpAgentApplicationRepository>(client);
        areas = std::make_shared<HttpAgentAreaAvailabilityRepository>(client);
        geo = std::make_shared<HttpGeoAreasRepository>(client);
    }
    // Sets the reply for the requests that follow, whatever their path, until the next call
    // replaces it. The lambda holds its own copy of the reply because it outlives this call.
    void answer(int status, const QByteArray& body) {
        const FakeReply reply = FakeReply::json(status, body);
        backend->fallback([reply](const FakeRequest&) { return reply; });
    }
    // Sets the reply, then reads the application list and gives back the code it failed with, or
    // "(none)" if the reply was accepted.
    QString appCode(int status, const QByteArray& body) {
        answer(status, body);
        return agentAppCodeOf<AgentApplicationException>(apps->fetchMyApplications());
    }
    // Members are destroyed in reverse order, so with the backend declared first the repositories
    // let go of their client before the server goes away.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpAgentApplicationRepository> apps;
    std::shared_ptr<HttpAgentAreaAvailabilityRepository> areas;
    std::shared_ptr<HttpGeoAreasRepository> geo;
};

}  // namespace

// Checks both directions of each call: what is read out of the reply, and the method, target and
// body that went out. The log is read right after each call, since only its last entry is
// compared.
TEST_F(AgentAppHttpTest, RequestsAndReplies) {
    answer(200, R"({"success":true,"data":{"id":"a9","status":"submitted","placeProfile":{"place_name":"Kiosk"}}})");
    NewAgentApplication a;
    a.placeName = QStringLiteral("Kiosk");
    a.placeType = QStringLiteral("kiosk");
    a.address = QStringLiteral("x");
    const AgentApplication stored = runTask(apps->submit(a));
    EXPECT_EQ(stored.status, AgentAppStatus::submitted);
    EXPECT_EQ(backend->log().last().method, QByteArray("POST"));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/agent-applications"));
    // Comparing with the serialized form of the same object shows that the body goes out exactly
    // as toJson gives it, with nothing added on the way.
    EXPECT_EQ(backend->log().last().body, json::serialize(a.toJson()));

    // The second entry has no id and is dropped without failing the list, so two entries sent give
    // one application.
    answer(200, R"({"success":true,"data":{"items":[{"id":"1","status":"closed"},{"status":"draft"}]}})");
    EXPECT_EQ(runTask(apps->fetchMyApplications()).applications.size(), 1u);
    EXPECT_EQ(backend->log().last().method, QByteArray("GET"));

    answer(200, R"({"success":true,"data":{"status":"closed","reason":"area_full","canJoinWaitlist":true}})");
    // The id is trimmed first and then percent-encoded: " a&b " becomes "a&b" and goes out as
    // a%26b. A bare & would end the areaId value and begin another query parameter.
    EXPECT_EQ(runTask(areas->checkAvailability(QStringLiteral(" a&b "))).status, AreaAvailabilityStatus::closed);
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/agent-areas/availability?areaId=a%26b"));

    answer(200, R"({"success":true,"data":{"joined":true,"status":"waiting"}})");
    // Each text is trimmed, and one that is blank afterwards is left out of the body altogether.
    // Here " z1 " and " ring " go out as "z1" and "ring", while the middle argument " " leaves no
    // key behind.
    EXPECT_TRUE(runTask(areas->joinWaitlist(QStringLiteral(" z1 "), QStringLiteral(" "), QStringLiteral(" ring "))).joined);
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/agent-areas/waitlist"));
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"areaId":"z1","notes":"ring"})"));

    answer(200, R"({"success":true,"data":{"areas":[{"id":"g1"},{"name":"no id"}]}})");
    // The area without an id is dropped, so one of two remains. Asking for the top level still
    // sends the parentId parameter, with an empty value.
    EXPECT_EQ(runTask(geo->fetchChildren(std::nullopt)).areas.size(), 1u);
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/geo-areas?parentId="));
    // The reply is not looked at here; the call is made for its target, which shows that a parent
    // id is trimmed too.
    runTask(geo->fetchChildren(QStringLiteral(" g1 ")));
    EXPECT_EQ(backend->log().last().target, QByteArray("/api/v1/me/geo-areas?parentId=g1"));
}

TEST_F(AgentAppHttpTest, ApplicationRefusalsAreReadByReason) {
    // Each row gives a status, a reply body and the code expected from it. For 400, 409 and 422 a
    // reason is looked for at the top level, in error and in error.meta, and is trimmed before it
    // is compared. The comparison is case-sensitive, so "Open_Application_Exists" falls to the
    // temporary error, and error.code is not taken for a reason even when it holds the same word.
    struct Case {
        int status;
        const char* body;
        const char* want;
    } cases[] = {
        {409, R"({"success":false,"error":{"code":"whatever","meta":{"reason":"open_application_exists"}}})", "agent_app_open_exists"},
        {400, R"({"success":false,"reason":" administrative_location_not_found "})", "agent_app_admin_location_invalid"},
        {422, R"({"success":false,"error":{"reason":"administrative_location_country_mismatch"}})", "agent_app_admin_location_invalid"},
        // The first non-empty reason decides.
        {409, R"({"reason":" ","error":{"reason":"open_application_exists","meta":{"reason":"administrative_location_not_found"}}})", "agent_app_open_exists"},
        {409, R"({"success":false,"error":{"code":"open_application_exists"}})", "agent_app_temporary_error"},
        {422, R"({"reason":"Open_Application_Exists"})", "agent_app_temporary_error"},
        // A reason means nothing outside these three statuses.
        {403, R"({"reason":"open_application_exists"})", "agent_app_not_authorized"},
        {404, "{}", "agent_app_not_authorized"},
        {401, "{}", "session_required"},
        {429, "{}", "agent_app_temporary_error"},
        {500, "{}", "agent_app_network_error"},
    };
    // All rows share this one line, so the status and body are added to the message to tell which
    // row failed.
    for (const auto& c : cases) EXPECT_EQ(appCode(c.status, c.body), QString::fromLatin1(c.want)) << c.status << " " << c.body;
    // A dropped connection brings no status at all, and is expected to end in the same code as a
    // 500.
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(agentAppCodeOf<AgentApplicationException>(apps->fetchMyApplications()), QStringLiteral("agent_app_network_error"));
}

// Unlike the application calls, these two repositories choose the code from the status alone. A
// 409 and an unlisted status such as 418 both give the temporary error, while 502 gives the
// network error.
TEST_F(AgentAppHttpTest, AreaAndDirectoryCodesByStatus) {
    struct Case {
        int status;
        const char* area;
        const char* geo;
    } cases[] = {
        {400, "agent_area_temporary_error", "geo_dir_temporary_error"}, {409, "agent_area_temporary_error", "geo_dir_temporary_error"},
        {401, "session_required", "session_required"},                   {403, "agent_area_not_available", "geo_dir_not_available"},
        {404, "agent_area_not_available", "geo_dir_not_available"},     {418, "agent_area_temporary_error", "geo_dir_temporary_error"},
        {502, "agent_area_network_error", "geo_dir_network_error"},
    };
    for (const auto& c : cases) {
        // The body holds a reason and a code that would each change the outcome if they were read.
        // With status 409 this reason gives agent_app_open_exists for an application, yet here the
        // area code must stay agent_area_temporary_error.
        answer(c.status, R"({"success":false,"reason":"open_application_exists","error":{"code":"geo_dir_not_available"}})");
        EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas->checkAvailability(QStringLiteral("a"))), QString::fromLatin1(c.area)) << c.status;
        // Joining the waitlist has to map each status just as the availability check does, so both
        // are held to the same column.
        EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas->joinWaitlist(QStringLiteral("a"), {}, {})), QString::fromLatin1(c.area)) << c.status;
        EXPECT_EQ(agentAppCodeOf<GeoAreaException>(geo->fetchChildren(std::nullopt)), QString::fromLatin1(c.geo)) << c.status;
    }
    backend->fallback([](const FakeRequest&) { return FakeReply::drop(); });
    EXPECT_EQ(agentAppCodeOf<GeoAreaException>(geo->fetchChildren(std::nullopt)), QStringLiteral("geo_dir_network_error"));
    EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas->checkAvailability(QStringLiteral("a"))), QStringLiteral("agent_area_network_error"));
}

TEST_F(AgentAppHttpTest, RepliesOutsideTheEnvelopeOrWithoutTheirObject) {
    // The envelope needs success to be the boolean true and data to be an object. The five bodies
    // break this in turn: success false, success as the text "true", data as a list, data absent,
    // and a top-level list.
    for (const QByteArray& body : {QByteArray(R"({"success":false,"data":{}})"), QByteArray(R"({"success":"true","data":{}})"),
                                  QByteArray(R"({"success":true,"data":[]})"), QByteArray(R"({"success":true})"), QByteArray("[]")}) {
        // The status is 200 throughout, so the refusal can only come from the body.
        answer(200, body);
        EXPECT_EQ(agentAppCodeOf<AgentApplicationException>(apps->fetchMyApplications()), QStringLiteral("malformed_response")) << body.constData();
        EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas->checkAvailability(QStringLiteral("a"))), QStringLiteral("malformed_response"));
        EXPECT_EQ(agentAppCodeOf<GeoAreaException>(geo->fetchChildren(std::nullopt)), QStringLiteral("malformed_response"));
    }
    // The operations that need their object refuse a successful reply without it.
    answer(200, R"({"success":true,"data":{"status":"submitted"}})");
    // The stored application in this reply has a status but no id. In a list such an entry is
    // skipped, but here it is the whole result, so the call fails.
    EXPECT_EQ(agentAppCodeOf<AgentApplicationException>(apps->submit({})), QStringLiteral("malformed_response"));
    // The text "true" does not count as the boolean, so the join is not taken as confirmed.
    answer(200, R"({"success":true,"data":{"joined":"true"}})");
    EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas->joinWaitlist(QStringLiteral("a"), {}, {})), QStringLiteral("malformed_response"));
    // An areas value that is an object is refused, even though that object has an id of its own.
    answer(200, R"({"success":true,"data":{"areas":{"id":"g"}}})");
    EXPECT_EQ(agentAppCodeOf<GeoAreaException>(geo->fetchChildren(std::nullopt)), QStringLiteral("malformed_response"));
    // A null areas value counts as absent, and the list is then read from items, which gives one
    // area.
    answer(200, R"({"success":true,"data":{"areas":null,"items":[{"id":"g"}]}})");
    EXPECT_EQ(runTask(geo->fetchChildren(std::nullopt)).areas.size(), 1u);
    // An application list that is no list is only empty.
    answer(200, R"({"success":true,"data":{"applications":"none"}})");
    EXPECT_TRUE(runTask(apps->fetchMyApplications()).isEmpty());
}

TEST(AgentAppMockTest, StoredApplicationsAreaTreeAndWaitlist) {
    // One mock is used for the whole test, because submitted applications are kept inside it and
    // have to show up in later fetches.
    MockAgentApplicationRepository apps;
    EXPECT_TRUE(runTask(apps.fetchMyApplications()).isEmpty());
    NewAgentApplication first;
    first.placeName = QStringLiteral("First");
    first.photos = {AgentApplicationPhoto::atPath(QStringLiteral("/a.jpg"))};
    NewAgentApplication second;
    second.placeName = QStringLiteral("Second");
    second.ownership = AgentOwnershipType::owned;
    const AgentApplication made = runTask(apps.submit(first));
    EXPECT_EQ(made.status, AgentAppStatus::submitted);
    // The stored profile keeps the number of photos: one path was given, so the count is 1. The
    // ownership was not set on the first application and comes back as unknown.
    EXPECT_EQ(made.placeProfile.photoCount, 1);
    EXPECT_EQ(made.placeProfile.ownership, AgentOwnershipType::unknown);
    // A second open application is taken as well; the newest comes first.
    runTask(apps.submit(second));
    const AgentApplicationsBundle mine = runTask(apps.fetchMyApplications());
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(mine.applications.size(), 2u);
    EXPECT_EQ(mine.applications[0].placeProfile.placeName, QStringLiteral("Second"));
    EXPECT_EQ(mine.applications[0].placeProfile.ownership, AgentOwnershipType::owned);
    EXPECT_EQ(apps.counter(), 2);

    // The tree's shape: 3 governorates; 3, 2 and 2 cities; districts under some cities only.
    MockGeoAreasRepository geo;
    const GeoAreasBundle top = runTask(geo.fetchChildren(std::nullopt));
    ASSERT_EQ(top.areas.size(), 3u);
    // The counts follow the order of the top level, so changing the order of the governorates
    // breaks this test as well as changing their cities.
    const size_t cities[] = {3, 2, 2};
    for (size_t i = 0; i < 3; ++i) {
        // Top-level areas have a code and no parent. Their cities are the other way round: a
        // parent id and no code.
        EXPECT_TRUE(top.areas[i].code);
        EXPECT_FALSE(top.areas[i].parentId);
        const GeoAreasBundle below = runTask(geo.fetchChildren(top.areas[i].id));
        EXPECT_EQ(below.areas.size(), cities[i]);
        for (const GeoArea& c : below.areas) {
            EXPECT_EQ(c.parentId, top.areas[i].id);
            EXPECT_EQ(c.countryCode, QStringLiteral("EG"));
            EXPECT_FALSE(c.code);
        }
    }
    const GeoAreasBundle cairo = runTask(geo.fetchChildren(top.areas[0].id));
    // The first governorate's cities cover three cases: three districts, none and one. An area
    // with nothing below it gives an empty bundle, not an exception, and the same holds for a
    // district further down.
    EXPECT_EQ(runTask(geo.fetchChildren(cairo.areas[0].id)).areas.size(), 3u);
    EXPECT_TRUE(runTask(geo.fetchChildren(cairo.areas[1].id)).isEmpty());
    EXPECT_EQ(runTask(geo.fetchChildren(cairo.areas[2].id)).areas.size(), 1u);
    EXPECT_TRUE(runTask(geo.fetchChildren(runTask(geo.fetchChildren(cairo.areas[0].id)).areas[0].id)).isEmpty());
    // The closed area is found by walking the tree to the first city of the third governorate.
    // This ties the constant to an area that can really be reached from the top.
    const QString closed = runTask(geo.fetchChildren(top.areas[2].id)).areas[0].id;
    EXPECT_EQ(closed, QLatin1String(MockGeoAreasRepository::kClosedAreaId));

    MockAgentAreaAvailabilityRepository availability;
    // The space in front of the id must not stop it from matching the closed area.
    AgentAreaAvailability a = runTask(availability.checkAvailability(QStringLiteral(" ") + closed));
    EXPECT_EQ(a.status, AreaAvailabilityStatus::closed);
    EXPECT_EQ(a.reason, QStringLiteral("area_full"));
    EXPECT_TRUE(a.canJoinWaitlist);
    EXPECT_FALSE(a.onWaitlist);
    // Joined with a trailing space and then checked without one: the area is seen as on the
    // waitlist, so both calls have to trim the id in the same way.
    EXPECT_EQ(runTask(availability.joinWaitlist(closed + QStringLiteral(" "), {}, {})).status, QStringLiteral("waiting"));
    EXPECT_TRUE(runTask(availability.checkAvailability(closed)).onWaitlist);
    // An area that is open offers no waitlist.
    a = runTask(availability.checkAvailability(cairo.areas[0].id));
    EXPECT_EQ(a.status, AreaAvailabilityStatus::open);
    EXPECT_FALSE(a.canJoinWaitlist);
}

// The unavailable repositories refuse each call with a fixed code, even when the arguments are
// empty, so callers can treat them like a refusal from the server.
TEST(AgentAppMockTest, RefusingFormsAndProviders) {
    UnavailableAgentApplicationRepository apps;
    EXPECT_EQ(agentAppCodeOf<AgentApplicationException>(apps.fetchMyApplications()), QStringLiteral("agent_app_not_authorized"));
    EXPECT_EQ(agentAppCodeOf<AgentApplicationException>(apps.submit({})), QStringLiteral("agent_app_not_authorized"));
    UnavailableAgentAreaAvailabilityRepository areas;
    EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas.checkAvailability({})), QStringLiteral("agent_area_not_available"));
    EXPECT_EQ(agentAppCodeOf<AgentAreaAvailabilityException>(areas.joinWaitlist({}, {}, {})), QStringLiteral("agent_area_not_available"));
    UnavailableGeoAreasRepository geo;
    EXPECT_EQ(agentAppCodeOf<GeoAreaException>(geo.fetchChildren(std::nullopt)), QStringLiteral("geo_dir_not_available"));

    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        // A fresh container is built for each environment, so a repository made for the previous
        // one is not handed out again.
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), env, false, false, false))});
        // The cast gives null for any other type, so each comparison checks both that the type is
        // used in its environment and that it is not used in the other two: mock in dev, HTTP in
        // staging, unavailable in prod.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MockAgentApplicationRepository>(c.read(agentApplicationRepositoryProvider))), env == AppEnv::dev);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<HttpAgentApplicationRepository>(c.read(agentApplicationRepositoryProvider))), env == AppEnv::staging);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UnavailableAgentApplicationRepository>(c.read(agentApplicationRepositoryProvider))), env == AppEnv::prod);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<UnavailableAgentAreaAvailabilityRepository>(c.read(agentAreaAvailabilityRepositoryProvider))), env == AppEnv::prod);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<HttpGeoAreasRepository>(c.read(geoAreasRepositoryProvider))), env == AppEnv::staging);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MockGeoAreasRepository>(c.read(geoAreasRepositoryProvider))), env == AppEnv::dev);
        // The photo picker does not depend on the environment and is the same type in all three.
        EXPECT_TRUE(std::dynamic_pointer_cast<ImagePickerAgentApplicationPhotoPicker>(c.read(agentApplicationPhotoPickerProvider)));
    }
}

namespace {

// Makes a real, decodable PNG of the given size in memory, since the picker has to read the
// picture before it can scale it. The buffer writes straight into the byte array, which is
// declared first so that it outlives the buffer.
QByteArray agentAppPng(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

}  // namespace

TEST(AgentAppPhotoPickerTest, ReencodedIntoThePrivateFolder) {
    QTemporaryDir dir;
    // The private folder lies inside the temporary one, so the stored pictures are removed with it
    // when the test ends.
    auto privateFiles = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p"));
    auto files = std::make_shared<platform::fakes::FakeFilePicker>();
    auto camera = std::make_shared<platform::fakes::FakeCameraCapture>();
    ImagePickerAgentApplicationPhotoPicker picker([camera] { return camera; }, files, std::make_shared<platform::QtImageEncoder>(), privateFiles);

    platform::PickedFile wide;
    wide.path = QStringLiteral("/home/u/Pictures/shop front.png");
    wide.name = QStringLiteral("shop front.png");
    wide.bytes = agentAppPng(2000, 1000);
    // The dialog's answers are used up one per call: the first gives the wide picture, the second
    // is an empty choice, which stands for a cancelled dialog.
    files->picks = {{wide}, {}};
    // No camera here: the file dialog stands in.
    const auto photo = runTask(picker.capture(nullptr, true));
    ASSERT_TRUE(photo);
    EXPECT_TRUE(privateFiles->contains(photo->path));
    // The picture is stored re-encoded, so the name changes its ending from .png to .jpg and keeps
    // the rest, the space included.
    EXPECT_EQ(photo->name, QStringLiteral("shop front.jpg"));
    QImage stored(photo->path);
    // The longer side is brought down to 1600 and the shape is kept: 2000 by 1000 scaled by 0.8
    // gives 1600 by 800.
    EXPECT_EQ(stored.size(), QSize(1600, 800));
    EXPECT_EQ(files->requests.last().kind, platform::PickKind::images);
    // Cancelled: nothing, and no failure.
    EXPECT_FALSE(runTask(picker.capture(nullptr, false)));

    // A camera shot is read, re-encoded and its capture copy removed.
    const QString shot = privateFiles->write(QStringLiteral("camera"), QStringLiteral("shot.png"), agentAppPng(800, 600));
    camera->captures = {platform::CapturedMedia{shot, QStringLiteral("shot.png"), QStringLiteral("image/png")}};
    const auto fromCamera = runTask(picker.capture(nullptr, true));
    ASSERT_TRUE(fromCamera);
    EXPECT_EQ(camera->photoRequests.last().quality, 82);
    // Only the re-encoded copy may remain; without the removal each shot would leave a second
    // picture in the private folder.
    EXPECT_FALSE(QFile::exists(shot));
    // 800 by 600 is already within the limit, so the picture is not enlarged.
    EXPECT_EQ(QImage(fromCamera->path).size(), QSize(800, 600));

    // What is no picture, and a failing dialog, are pick failures.
    platform::PickedFile text;
    // The name ends in .png but the bytes are plain text, so it is the content that decides, not
    // the name.
    text.name = QStringLiteral("notes.png");
    text.bytes = QByteArray("not a picture");
    files->picks = {{text}};
    EXPECT_THROW(runTask(picker.capture(nullptr, false)), AgentPhotoPickException);
    // A dialog that fails has to differ from one that is cancelled: this throws, while the
    // cancelled one above only returned nothing.
    files->failNext = true;
    EXPECT_THROW(runTask(picker.capture(nullptr, false)), AgentPhotoPickException);
}
