#pragma once

// What the application form does apart from its widgets: the area availability check that
// follows the picker (only the latest check's answer is kept), the waitlist, the photos, and
// the submit with its guards in order. The screen draws it; tests drive it directly.

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

#include "app/features/agents/applications/agent_application_controllers.h"

class QWidget;
namespace platform {
class PrivateFiles;
}

// The typed texts, as they stand in the inputs.
struct AgentApplicationFormInputs {
    QString placeName, placeType, ownerName, address, activity, contactPhone, hours, description, notes;
};

// What the flow asks of its screen.
class AgentApplicationFormUi {
public:
    virtual ~AgentApplicationFormUi() = default;
    // Checks the required inputs, shows their errors; true when they all hold.
    virtual bool validateInputs() = 0;
    virtual AgentApplicationFormInputs inputs() const = 0;
    virtual void snack(const QString& text) = 0;
    // Replaces the form by the status screen.
    virtual void openStatus() = 0;
    virtual void redraw() = 0;
};

class AgentApplicationFormFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int kPhotosPerSlot = 4;

    struct Deps {
        std::shared_ptr<MyAgentApplicationsController> applications;
        std::shared_ptr<GeoAreaPickerController> areas;
        std::shared_ptr<AgentAreaAvailabilityRepository> availability;
        std::shared_ptr<AgentApplicationPhotoPicker> photos;
        // Where the photo files live; they go with the form.
        std::shared_ptr<platform::PrivateFiles> privateFiles;
    };

    AgentApplicationFormFlow(Deps deps, AgentApplicationFormUi* ui, QObject* parent = nullptr);
    // The photos are only counted in the application: their files go with the form.
    ~AgentApplicationFormFlow() override;

    // The picker's state changed: check a newly completed area, forget the answer otherwise.
    void onAreaState(const GeoPickerState& state);
    QCoro::Task<void> checkAvailability(QString areaId);
    QCoro::Task<void> joinWaitlist();
    QCoro::Task<void> pickPhoto(AgentApplicationPhotoSlot slot, bool fromCamera, QWidget* context);
    void removePhoto(AgentApplicationPhotoSlot slot, const AgentApplicationPhoto& photo);
    void setLocation(double lat, double lng);
    void setOwnership(std::optional<AgentOwnershipType> choice);
    QCoro::Task<void> submit();

    const std::vector<AgentApplicationPhoto>& photos(AgentApplicationPhotoSlot slot) const;
    std::optional<std::pair<double, double>> location() const;
    std::optional<AgentOwnershipType> ownership() const { return ownership_; }
    bool areaErrorsShown() const { return areaErrorsShown_; }
    bool submitting() const { return submitting_; }
    bool checking() const { return checking_; }
    bool joining() const { return joining_; }
    const std::optional<QString>& latestCheckId() const { return latestCheckId_; }
    const std::optional<AgentAreaAvailability>& availability() const { return availability_; }
    // The application as the inputs and choices make it now.
    NewAgentApplication application() const;

private:
    void removeFile(const QString& path) const;
    Deps deps_;
    AgentApplicationFormUi* ui_;
    std::optional<AgentOwnershipType> ownership_;
    std::vector<AgentApplicationPhoto> exterior_;
    std::vector<AgentApplicationPhoto> interior_;
    std::optional<double> lat_;
    std::optional<double> lng_;
    bool areaErrorsShown_ = false;
    bool submitting_ = false;
    bool checking_ = false;
    bool joining_ = false;
    std::optional<QString> latestCheckId_;
    std::optional<AgentAreaAvailability> availability_;
};
