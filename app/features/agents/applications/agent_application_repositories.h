#pragma once

// The services behind an agent application: submitting and listing applications, an area's
// availability and waitlist, the administrative area tree, and the place's photos. HTTP in
// "staging", stateful samples in "dev", refusing (nothing sent) in "prod".

#include <qcoro/qcorotask.h>

#include <QSet>

#include <functional>
#include <memory>

#include "app/core/di/provider.h"
#include "app/features/agents/applications/agent_application_records.h"

class HttpClient;
class HttpFailure;
class QWidget;
namespace platform {
class CameraCapture;
class FilePicker;
class ImageEncoder;
class PrivateFiles;
}  // namespace platform

class AgentApplicationRepository {
public:
    virtual ~AgentApplicationRepository() = default;
    virtual QCoro::Task<AgentApplication> submit(NewAgentApplication application) = 0;
    virtual QCoro::Task<AgentApplicationsBundle> fetchMyApplications() = 0;
};

class AgentAreaAvailabilityRepository {
public:
    virtual ~AgentAreaAvailabilityRepository() = default;
    virtual QCoro::Task<AgentAreaAvailability> checkAvailability(QString areaId) = 0;
    virtual QCoro::Task<WaitlistJoinResult> joinWaitlist(QString areaId, QString contactPhone, QString notes) = 0;
};

class GeoAreasRepository {
public:
    virtual ~GeoAreasRepository() = default;
    // The areas right below `parentId`; the governorates when it is absent or empty.
    virtual QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString> parentId) = 0;
};

class AgentApplicationPhotoPicker {
public:
    virtual ~AgentApplicationPhotoPicker() = default;
    // One photo from the camera or the file dialog; nothing when the user cancels. Throws
    // AgentPhotoPickException when the photo cannot be had.
    virtual QCoro::Task<std::optional<AgentApplicationPhoto>> capture(QWidget* context, bool fromCamera) = 0;
};

namespace agent_app {
enum class Service { applications, availability, geoAreas };
// The code of a transport failure by its kind and status; for applications a 400, 409 or
// 422 is decided by the refusal's reason. The body's `error.code` is never read.
QString codeFor(Service service, const HttpFailure& failure);
}  // namespace agent_app

class HttpAgentApplicationRepository : public AgentApplicationRepository {
public:
    explicit HttpAgentApplicationRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<AgentApplication> submit(NewAgentApplication application) override;
    QCoro::Task<AgentApplicationsBundle> fetchMyApplications() override;

private:
    std::shared_ptr<HttpClient> client_;
};

// Keeps what was submitted for the run; never refuses, not even a second open application.
class MockAgentApplicationRepository : public AgentApplicationRepository {
public:
    QCoro::Task<AgentApplication> submit(NewAgentApplication application) override;
    QCoro::Task<AgentApplicationsBundle> fetchMyApplications() override;
    int counter() const { return counter_; }

private:
    std::vector<AgentApplication> stored_;
    int counter_ = 0;
};

class UnavailableAgentApplicationRepository : public AgentApplicationRepository {
public:
    QCoro::Task<AgentApplication> submit(NewAgentApplication application) override;
    QCoro::Task<AgentApplicationsBundle> fetchMyApplications() override;
};

class HttpAgentAreaAvailabilityRepository : public AgentAreaAvailabilityRepository {
public:
    explicit HttpAgentAreaAvailabilityRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<AgentAreaAvailability> checkAvailability(QString areaId) override;
    QCoro::Task<WaitlistJoinResult> joinWaitlist(QString areaId, QString contactPhone, QString notes) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// One closed area in the sample tree (kClosedAreaId); the waitlist is kept for the run.
class MockAgentAreaAvailabilityRepository : public AgentAreaAvailabilityRepository {
public:
    QCoro::Task<AgentAreaAvailability> checkAvailability(QString areaId) override;
    QCoro::Task<WaitlistJoinResult> joinWaitlist(QString areaId, QString contactPhone, QString notes) override;

private:
    QSet<QString> waitlist_;
};

class UnavailableAgentAreaAvailabilityRepository : public AgentAreaAvailabilityRepository {
public:
    QCoro::Task<AgentAreaAvailability> checkAvailability(QString areaId) override;
    QCoro::Task<WaitlistJoinResult> joinWaitlist(QString areaId, QString contactPhone, QString notes) override;
};

class HttpGeoAreasRepository : public GeoAreasRepository {
public:
    explicit HttpGeoAreasRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString> parentId) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// A fixed tree of three governorates with their cities and districts, answered at once.
class MockGeoAreasRepository : public GeoAreasRepository {
public:
    // The first city of the third governorate: the one area the sample keeps closed.
    static constexpr const char* kClosedAreaId = "eg-alx-smouha";
    QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString> parentId) override;
    static GeoAreasBundle childrenOf(const QString& parentId);
};

class UnavailableGeoAreasRepository : public GeoAreasRepository {
public:
    QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString> parentId) override;
};

// The camera (the file dialog where there is none) or the file dialog; the picture is scaled
// to at most 1600 pixels wide, written as JPEG at quality 82 into the private folder.
class ImagePickerAgentApplicationPhotoPicker : public AgentApplicationPhotoPicker {
public:
    static constexpr int kMaxWidth = 1600;
    static constexpr int kQuality = 82;
    ImagePickerAgentApplicationPhotoPicker(std::function<std::shared_ptr<platform::CameraCapture>()> camera,
                                           std::shared_ptr<platform::FilePicker> files, std::shared_ptr<platform::ImageEncoder> encoder,
                                           std::shared_ptr<platform::PrivateFiles> privateFiles)
        : camera_(std::move(camera)), files_(std::move(files)), encoder_(std::move(encoder)), private_(std::move(privateFiles)) {}
    QCoro::Task<std::optional<AgentApplicationPhoto>> capture(QWidget* context, bool fromCamera) override;

private:
    std::function<std::shared_ptr<platform::CameraCapture>()> camera_;
    std::shared_ptr<platform::FilePicker> files_;
    std::shared_ptr<platform::ImageEncoder> encoder_;
    std::shared_ptr<platform::PrivateFiles> private_;
};

extern const di::Provider<std::shared_ptr<AgentApplicationRepository>> agentApplicationRepositoryProvider;
extern const di::Provider<std::shared_ptr<AgentAreaAvailabilityRepository>> agentAreaAvailabilityRepositoryProvider;
extern const di::Provider<std::shared_ptr<GeoAreasRepository>> geoAreasRepositoryProvider;
// The same picker in every environment.
extern const di::Provider<std::shared_ptr<AgentApplicationPhotoPicker>> agentApplicationPhotoPickerProvider;
