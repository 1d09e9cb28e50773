/*
 * Turns application, area and photo requests into HTTP calls, in-memory samples or plain refusals,
 * and picks among the three by the configured environment. The HTTP methods build a request and
 * await agentAppCall, which sends it, turns transport failures into the service's own exception
 * and hands back the envelope's data for parsing. The exceptions carry string codes; codeFor
 * derives them from the failure's kind, its status and, for applications, the refusal's reason.
 * The area and availability samples are tied together by kClosedAreaId. The photo picker has no
 * such variants: it reads a picture, scales and re-encodes it, and stores the result.
 */
#include "app/features/agents/applications/agent_application_repositories.h"

#include <QFile>
#include <QFileInfo>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/reply_envelope.h"
#include "app/features/agents/domain/agents_records.h"
#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace {

using agent_app::Service;

// The switch has no default, so a compiler can warn when a service is added without a prefix. The
// last return is for a value outside the three enumerators.
const char* agentAppPrefix(Service s) {
    switch (s) {
    case Service::applications: return "agent_app_";
    case Service::availability: return "agent_area_";
    case Service::geoAreas: return "geo_dir_";
    }
    return "";
}

// Joins prefix and tail as Latin-1, so both must stay plain ASCII: availability with
// "network_error" gives "agent_area_network_error".
QString agentAppCode(Service s, const char* tail) { return QString::fromLatin1(agentAppPrefix(s)) + QString::fromLatin1(tail); }

// The refusal's reason: `reason`, then `error.reason`, then `error.meta.reason`.
std::optional<QString> agentAppRefusalReason(const json::Value& body) {
    if (auto r = agents::trimmedOrNull(body[u"reason"])) return r;
    const json::Value& error = body[u"error"];
    if (auto r = agents::trimmedOrNull(error[u"reason"])) return r;
    return agents::trimmedOrNull(error[u"meta"][u"reason"]);
}

// Callers rely on this not returning: they place it where they have no value to give. The geoAreas
// case breaks out to the final throw, so no path reaches the end and [[noreturn]] holds.
[[noreturn]] void agentAppThrow(Service s, QString code) {
    switch (s) {
    case Service::applications: throw AgentApplicationException(std::move(code));
    case Service::availability: throw AgentAreaAvailabilityException(std::move(code));
    case Service::geoAreas: break;
    }
    throw GeoAreaException(std::move(code));
}

// The reply's `data`, after the transport and the envelope checks.
QCoro::Task<json::Value> agentAppCall(std::shared_ptr<HttpClient> client, HttpRequest request, Service s) {
    // Declared outside the try because the envelope checks below still need it once the send has
    // succeeded.
    HttpResponse reply;
    try {
        auto sent = client->send(std::move(request));
        reply = co_await std::move(sent);
    } catch (const HttpFailure& e) {
        // Only HttpFailure is translated here; an exception of another type passes to the awaiting
        // caller unchanged.
        agentAppThrow(s, agent_app::codeFor(s, e));
    }
    // A reply that arrived but does not carry a successful envelope gets this code without a
    // service prefix. The exception's type still tells which service failed.
    if (!envelope::isSuccessful(reply.body)) agentAppThrow(s, QStringLiteral("malformed_response"));
    co_return envelope::dataOf(reply.body);
}

// Builds one node of the sample tree. The names are decoded as UTF-8 because nameAr holds Arabic
// text, while the ids and codes are plain ASCII. A null code or parent leaves that field as a new
// GeoArea has it.
GeoArea agentAppArea(const char* id, GeoAreaLevel level, const char* name, const char* nameAr, const char* parent, const char* code = nullptr) {
    GeoArea a;
    a.id = QString::fromLatin1(id);
    a.level = level;
    if (code) a.code = QString::fromLatin1(code);
    a.name = QString::fromUtf8(name);
    a.nameAr = QString::fromUtf8(nameAr);
    if (parent) a.parentId = QString::fromLatin1(parent);
    a.countryCode = QStringLiteral("EG");
    return a;
}

}  // namespace

namespace agent_app {

QString codeFor(Service s, const HttpFailure& failure) {
    using K = HttpFailure::Kind;
    // The kind is looked at before the status, so a timeout or connection error is settled without
    // reading a status at all.
    switch (failure.kind()) {
    case K::ConnectTimeout:
    case K::SendTimeout:
    case K::ReceiveTimeout:
    case K::ConnectionError: return agentAppCode(s, "network_error");
    default: break;
    }
    const int status = failure.status();
    // Status 0 and everything from 500 up share the code of a lost connection: a 503 for
    // availability gives "agent_area_network_error".
    if (status == 0 || status >= 500) return agentAppCode(s, "network_error");
    // This code has no service prefix, so an expired session reads the same for the three
    // services.
    if (status == 401) return QStringLiteral("session_required");
    // The tail differs by service: a 404 gives "agent_app_not_authorized" for applications but
    // "geo_dir_not_available" for geoAreas.
    if (status == 403 || status == 404) return agentAppCode(s, s == Service::applications ? "not_authorized" : "not_available");
    if ((status == 400 || status == 409 || status == 422) && s == Service::applications) {
        // The response is tested before its body is read. Without a response or a reason the
        // optional stays empty, matches none of the comparisons below and falls through to the
        // temporary error.
        const std::optional<QString> reason = failure.response() ? agentAppRefusalReason(failure.response()->body) : std::nullopt;
        if (reason == u"open_application_exists") return QStringLiteral("agent_app_open_exists");
        if (reason == u"administrative_location_not_found" || reason == u"administrative_location_country_mismatch")
            return QStringLiteral("agent_app_admin_location_invalid");
    }
    // Takes what is left: a 429 for one, a 409 for availability or areas, and an application
    // refusal whose reason is not listed above.
    return agentAppCode(s, "temporary_error");
}

}  // namespace agent_app

// Applications.

QCoro::Task<AgentApplication> HttpAgentApplicationRepository::submit(NewAgentApplication application) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/me/agent-applications");
    r.body = application.toJson();
    auto call = agentAppCall(client_, std::move(r), Service::applications);
    const json::Value data = co_await std::move(call);
    auto stored = AgentApplication::tryFromJson(data);
    // A successful envelope may still hold data that does not parse as an application. It is
    // reported with the same code as a bad envelope, so callers handle one case.
    if (!stored) throw AgentApplicationException(QStringLiteral("malformed_response"));
    co_return std::move(*stored);
}

QCoro::Task<AgentApplicationsBundle> HttpAgentApplicationRepository::fetchMyApplications() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/me/agent-applications");
    auto call = agentAppCall(client_, std::move(r), Service::applications);
    const json::Value data = co_await std::move(call);
    // Unlike tryFromJson in submit(), this parse has no failure result to test, so how odd data is
    // read is up to the bundle.
    co_return AgentApplicationsBundle::fromJson(data);
}

QCoro::Task<AgentApplication> MockAgentApplicationRepository::submit(NewAgentApplication a) {
    ++counter_;
    // Stores text trimmed and turns blank input into an absent value rather than an empty string:
    // " Cafe " becomes "Cafe", and three spaces become nothing.
    const auto text = [](const QString& t) -> std::optional<QString> { return t.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(t.trimmed()); };
    AgentApplication app;
    app.status = AgentAppStatus::submitted;
    // A reference into app, so filling p fills the very record that is stored and returned below.
    AgentPlaceProfile& p = app.placeProfile;
    p.placeName = text(a.placeName);
    p.placeType = text(a.placeType);
    p.activity = text(a.activity);
    p.contactPhone = text(a.contactPhone);
    p.address = text(a.address);
    p.geoLat = a.geoLat;
    p.geoLng = a.geoLng;
    p.ownerName = text(a.ownerName);
    p.description = text(a.description);
    // No answer about ownership is recorded as unknown, since the profile field takes a plain
    // value here.
    p.ownership = a.ownership.value_or(AgentOwnershipType::unknown);
    p.notes = text(a.notes);
    // The sample keeps the number of photos, not the photos themselves.
    p.photoCount = qint64(a.photos.size());
    stored_.push_back(app);
    co_return app;
}

QCoro::Task<AgentApplicationsBundle> MockAgentApplicationRepository::fetchMyApplications() {
    AgentApplicationsBundle b;
    // Submissions are stored oldest first; the reverse iterators list the latest first. After
    // submitting A and then B the bundle holds B, A.
    b.applications.assign(stored_.rbegin(), stored_.rend());
    co_return b;
}

QCoro::Task<AgentApplication> UnavailableAgentApplicationRepository::submit(NewAgentApplication) {
    // The same code that codeFor gives for a 403 or 404 on this service, so callers treat a
    // refusal here like one from the server.
    throw AgentApplicationException(QStringLiteral("agent_app_not_authorized"));
    // Not reached, yet needed: co_return makes this function a coroutine. The exception is
    // therefore held in the task and comes out when the task is awaited, not at the call itself.
    // The other refusing methods use the same form.
    co_return {};
}

QCoro::Task<AgentApplicationsBundle> UnavailableAgentApplicationRepository::fetchMyApplications() {
    throw AgentApplicationException(QStringLiteral("agent_app_not_authorized"));
    co_return {};
}

// Area availability.

QCoro::Task<AgentAreaAvailability> HttpAgentAreaAvailabilityRepository::checkAvailability(QString areaId) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/me/agent-areas/availability");
    r.query = {{QStringLiteral("areaId"), areaId.trimmed()}};
    auto call = agentAppCall(client_, std::move(r), Service::availability);
    const json::Value data = co_await std::move(call);
    co_return AgentAreaAvailability::fromJson(data);
}

QCoro::Task<WaitlistJoinResult> HttpAgentAreaAvailabilityRepository::joinWaitlist(QString areaId, QString contactPhone, QString notes) {
    json::Object body{{QStringLiteral("areaId"), json::Value(areaId.trimmed())}};
    // The optional fields are added only when something is left after trimming, so blank input is
    // left out of the body rather than sent as an empty string.
    if (!contactPhone.trimmed().isEmpty()) body.insert(QStringLiteral("contactPhone"), json::Value(contactPhone.trimmed()));
    if (!notes.trimmed().isEmpty()) body.insert(QStringLiteral("notes"), json::Value(notes.trimmed()));
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/me/agent-areas/waitlist");
    r.body = json::Value(std::move(body));
    auto call = agentAppCall(client_, std::move(r), Service::availability);
    const json::Value data = co_await std::move(call);
    auto result = WaitlistJoinResult::tryFromJson(data);
    if (!result) throw AgentAreaAvailabilityException(QStringLiteral("malformed_response"));
    co_return *result;
}

QCoro::Task<AgentAreaAvailability> MockAgentAreaAvailabilityRepository::checkAvailability(QString areaId) {
    const QString id = areaId.trimmed();
    AgentAreaAvailability a;
    a.status = AreaAvailabilityStatus::open;
    // Just this one id is closed. Any other, even one that is not in the sample tree, is reported
    // open.
    if (id == QLatin1String(MockGeoAreasRepository::kClosedAreaId)) {
        a.status = AreaAvailabilityStatus::closed;
        a.reason = QStringLiteral("area_full");
        a.canJoinWaitlist = true;
        // Looks the area up by its trimmed id, the form in which joinWaitlist() stores it, so a
        // check made after joining shows the user as waiting.
        a.onWaitlist = waitlist_.contains(id);
    }
    co_return a;
}

QCoro::Task<WaitlistJoinResult> MockAgentAreaAvailabilityRepository::joinWaitlist(QString areaId, QString, QString) {
    // A set, so joining twice leaves one entry. The phone and the notes are ignored, and an open
    // area is accepted too.
    waitlist_.insert(areaId.trimmed());
    co_return WaitlistJoinResult{true, QStringLiteral("waiting")};
}

QCoro::Task<AgentAreaAvailability> UnavailableAgentAreaAvailabilityRepository::checkAvailability(QString) {
    throw AgentAreaAvailabilityException(QStringLiteral("agent_area_not_available"));
    co_return {};
}

QCoro::Task<WaitlistJoinResult> UnavailableAgentAreaAvailabilityRepository::joinWaitlist(QString, QString, QString) {
    throw AgentAreaAvailabilityException(QStringLiteral("agent_area_not_available"));
    co_return {};
}

// Administrative areas.

QCoro::Task<GeoAreasBundle> HttpGeoAreasRepository::fetchChildren(std::optional<QString> parentId) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/me/geo-areas");
    // An absent parent and a blank one become the same empty parentId; the parameter is sent
    // rather than dropped.
    r.query = {{QStringLiteral("parentId"), parentId.value_or(QString()).trimmed()}};
    auto call = agentAppCall(client_, std::move(r), Service::geoAreas);
    const json::Value data = co_await std::move(call);
    const json::Object& o = data.toObject();
    const json::Value* list = o.find("areas");
    // The list may come under either name. "items" is tried when "areas" is missing or null; an
    // "areas" of another type is not replaced by it and is refused below.
    if (!list || list->isNull()) list = o.find("items");
    if (!list || !list->isArray()) throw GeoAreaException(QStringLiteral("malformed_response"));
    // The lookup above only decides whether the shape is acceptable. The bundle is parsed from the
    // whole data, not from list.
    co_return GeoAreasBundle::fromJson(data);
}

// Matches the trimmed id exactly, one branch per parent that has children. A leaf such as
// "eg-cai-heliopolis", or an unknown id, matches no branch and gives an empty bundle, not an
// error.
GeoAreasBundle MockGeoAreasRepository::childrenOf(const QString& parentId) {
    using L = GeoAreaLevel;
    GeoAreasBundle b;
    const QString p = parentId.trimmed();
    if (p.isEmpty()) {
        // The top level carries a code and no parent. Further down, the last argument must equal
        // the id its branch tests, or an area would name a parent that does not list it.
        b.areas = {agentAppArea("eg-cai", L::governorate, "Cairo", "القاهرة", nullptr, "CAI"),
                   agentAppArea("eg-giz", L::governorate, "Giza", "الجيزة", nullptr, "GIZ"),
                   agentAppArea("eg-alx", L::governorate, "Alexandria", "الإسكندرية", nullptr, "ALX")};
    } else if (p == u"eg-cai") {
        b.areas = {agentAppArea("eg-cai-nasr", L::city, "Nasr City", "مدينة نصر", "eg-cai"),
                   agentAppArea("eg-cai-heliopolis", L::city, "Heliopolis", "مصر الجديدة", "eg-cai"),
                   agentAppArea("eg-cai-maadi", L::city, "Maadi", "المعادي", "eg-cai")};
    } else if (p == u"eg-cai-nasr") {
        b.areas = {agentAppArea("eg-cai-nasr-1", L::district, "First District", "الحي الأول", "eg-cai-nasr"),
                   agentAppArea("eg-cai-nasr-7", L::district, "Seventh District", "الحي السابع", "eg-cai-nasr"),
                   agentAppArea("eg-cai-nasr-10", L::district, "Tenth District", "الحي العاشر", "eg-cai-nasr")};
    } else if (p == u"eg-cai-maadi") {
        b.areas = {agentAppArea("eg-cai-maadi-degla", L::district, "Degla", "دجلة", "eg-cai-maadi")};
    } else if (p == u"eg-giz") {
        b.areas = {agentAppArea("eg-giz-dokki", L::city, "Dokki", "الدقي", "eg-giz"),
                   agentAppArea("eg-giz-october", L::city, "6th of October", "السادس من أكتوبر", "eg-giz")};
    } else if (p == u"eg-giz-october") {
        b.areas = {agentAppArea("eg-giz-october-1", L::district, "First District", "الحي الأول", "eg-giz-october")};
    } else if (p == u"eg-alx") {
        // Takes its id from the constant that the availability sample compares with, so the area
        // shown here and the closed one stay the same.
        b.areas = {agentAppArea(kClosedAreaId, L::city, "Smouha", "سموحة", "eg-alx"),
                   agentAppArea("eg-alx-sidi-gaber", L::city, "Sidi Gaber", "سيدي جابر", "eg-alx")};
    }
    return b;
}

QCoro::Task<GeoAreasBundle> MockGeoAreasRepository::fetchChildren(std::optional<QString> parentId) {
    co_return childrenOf(parentId.value_or(QString()));
}

QCoro::Task<GeoAreasBundle> UnavailableGeoAreasRepository::fetchChildren(std::optional<QString>) {
    throw GeoAreaException(QStringLiteral("geo_dir_not_available"));
    co_return {};
}

// Photos.

QCoro::Task<std::optional<AgentApplicationPhoto>> ImagePickerAgentApplicationPhotoPicker::capture(QWidget* context, bool fromCamera) {
    // The coroutine is suspended while the camera or dialog is open, and the picker may be gone by
    // then. These copies live in the coroutine's frame and keep the services alive; past the
    // awaits no instance member is used.
    std::shared_ptr<platform::FilePicker> files = files_;
    std::shared_ptr<platform::ImageEncoder> encoder = encoder_;
    std::shared_ptr<platform::PrivateFiles> privateFiles = private_;
    QByteArray bytes;
    QString sourceName;
    try {
        // The camera is asked for only when the caller wants it, so a gallery pick does not touch
        // the camera service. An empty callback gives null, which leads to the file dialog.
        std::shared_ptr<platform::CameraCapture> camera = fromCamera && camera_ ? camera_() : nullptr;
        if (camera && camera->hasCamera()) {
            platform::PhotoOptions options;
            options.quality = kQuality;
            auto shot = camera->capturePhoto(context, options);
            const std::optional<platform::CapturedMedia> media = co_await std::move(shot);
            if (!media) co_return std::nullopt;
            QFile f(media->path);
            if (!f.open(QIODevice::ReadOnly)) throw AgentPhotoPickException();
            bytes = f.readAll();
            // Closed before the removal, because Windows does not delete a file that is still open
            // this way.
            f.close();
            // The capture's own copy goes once the re-encoded one exists (below) or now.
            privateFiles->remove(media->path);
            sourceName = media->name;
        } else {
            // No camera on this desktop: the file dialog stands in.
            platform::PickRequest request;
            request.kind = platform::PickKind::images;
            auto pick = files->pickFiles(context, request);
            const QList<platform::PickedFile> picked = co_await std::move(pick);
            if (picked.isEmpty()) co_return std::nullopt;
            // The content is optional, so an entry without it is refused before it is
            // dereferenced. Only the first picked file is used.
            if (!picked.front().bytes) throw AgentPhotoPickException();
            bytes = *picked.front().bytes;
            sourceName = picked.front().name;
        }
        QSize size = encoder->imageSize(bytes);
        // Bytes that cannot be read as a picture are stopped here. The check also keeps a zero
        // width away from the division below.
        if (!size.isValid() || size.isEmpty()) throw AgentPhotoPickException();
        // Scales down, never up, and keeps the proportions: 4000 x 3000 becomes 1600 x 1200. The
        // product is computed in 64 bits so that a tall picture cannot overflow int. A strip of
        // 4000 x 2 would round to height 0, so at least one pixel is kept.
        if (size.width() > kMaxWidth) size = QSize(kMaxWidth, std::max(1, int(qint64(size.height()) * kMaxWidth / size.width())));
        const QByteArray jpeg = encoder->encodeJpeg(bytes, size, kQuality);
        if (jpeg.isEmpty()) throw AgentPhotoPickException();
        // Drops the folder and the last suffix only: "shop.front.png" is saved as
        // "shop.front.jpg". A name such as ".png" leaves nothing, hence the fallback.
        QString base = QFileInfo(sourceName).completeBaseName();
        if (base.isEmpty()) base = QStringLiteral("photo");
        const QString path = privateFiles->write(QStringLiteral("agent-application"), base + QStringLiteral(".jpg"), jpeg);
        co_return AgentApplicationPhoto::atPath(path);
    } catch (const AgentPhotoPickException&) {
        throw;
    } catch (const platform::PlatformError&) {
        // Platform failures are folded into the picker's own exception, so a caller has one type
        // to catch for both.
        throw AgentPhotoPickException();
    }
}

// Providers.

const di::Provider<std::shared_ptr<AgentApplicationRepository>> agentApplicationRepositoryProvider{
    "agentApplicationRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AgentApplicationRepository> {
        // The dev case breaks out to the sample below the switch, so an unlisted value would get
        // the sample too. The HTTP client is requested in staging alone. Submitted samples live in
        // the instance made here and are lost with it.
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableAgentApplicationRepository>();
        case AppEnv::staging: return std::make_shared<HttpAgentApplicationRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockAgentApplicationRepository>();
    }};

const di::Provider<std::shared_ptr<AgentAreaAvailabilityRepository>> agentAreaAvailabilityRepositoryProvider{
    "agentAreaAvailabilityRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<AgentAreaAvailabilityRepository> {
        // The sample keeps its waitlist in the instance returned here, so a join shows up in later
        // checks made through that same instance.
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableAgentAreaAvailabilityRepository>();
        case AppEnv::staging: return std::make_shared<HttpAgentAreaAvailabilityRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockAgentAreaAvailabilityRepository>();
    }};

const di::Provider<std::shared_ptr<GeoAreasRepository>> geoAreasRepositoryProvider{
    "geoAreasRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<GeoAreasRepository> {
        // The sample tree and the refusing repository hold no state, so replacing the instance
        // loses nothing.
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableGeoAreasRepository>();
        case AppEnv::staging: return std::make_shared<HttpGeoAreasRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockGeoAreasRepository>();
    }};

const di::Provider<std::shared_ptr<AgentApplicationPhotoPicker>> agentApplicationPhotoPickerProvider{
    "agentApplicationPhotoPickerProvider", [](di::Ref& ref) -> std::shared_ptr<AgentApplicationPhotoPicker> {
        // The camera provider is read inside the callback, when a photo is taken, so building the
        // picker does not create the camera service. The container is held by a plain pointer and
        // must outlive the picker; the other three services are resolved right away.
        di::ProviderContainer* c = &ref.container();
        return std::make_shared<ImagePickerAgentApplicationPhotoPicker>([c] { return c->read(platform::cameraCaptureProvider); },
                                                                        ref.watch(platform::filePickerProvider), ref.watch(platform::imageEncoderProvider),
                                                                        ref.watch(platform::privateFilesProvider));
    }};
