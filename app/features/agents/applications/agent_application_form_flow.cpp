/*
 * Runs the agent application form behind its screen: it keeps the place's location, ownership,
 * photos and area availability, and sends the finished application. The screen forwards user
 * actions and picker states here; the flow changes its fields and answers through
 * AgentApplicationFormUi with redraws, messages and the move to the status screen. Typed texts
 * stay in the screen and are read when needed. The asynchronous methods may outlive the form, so
 * after an await they check a QPointer to the flow before touching members.
 */
#include "app/features/agents/applications/agent_application_form_flow.h"

#include <QFile>

#include "app/features/agents/applications/agent_application_l10n.h"
#include "app/platform/private_files.h"

// ui is not owned and is called without a null check. The coroutines test only whether the flow
// still exists, so the screen must live at least as long as the flow.
AgentApplicationFormFlow::AgentApplicationFormFlow(Deps deps, AgentApplicationFormUi* ui, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), ui_(ui) {}

AgentApplicationFormFlow::~AgentApplicationFormFlow() {
    for (const AgentApplicationPhoto& p : exterior_) removeFile(p.path);
    for (const AgentApplicationPhoto& p : interior_) removeFile(p.path);
}

void AgentApplicationFormFlow::removeFile(const QString& path) const {
    // Only our own copies: a path outside the private folder is left alone.
    if (deps_.privateFiles) deps_.privateFiles->remove(path);
}

const std::vector<AgentApplicationPhoto>& AgentApplicationFormFlow::photos(AgentApplicationPhotoSlot slot) const {
    return slot == AgentApplicationPhotoSlot::exterior ? exterior_ : interior_;
}

std::optional<std::pair<double, double>> AgentApplicationFormFlow::location() const {
    // A location counts only when both halves are present.
    if (!lat_ || !lng_) return std::nullopt;
    return std::make_pair(*lat_, *lng_);
}

void AgentApplicationFormFlow::setLocation(double lat, double lng) {
    lat_ = lat;
    lng_ = lng;
    ui_->redraw();
}

void AgentApplicationFormFlow::setOwnership(std::optional<AgentOwnershipType> choice) {
    ownership_ = choice;
    ui_->redraw();
}

void AgentApplicationFormFlow::onAreaState(const GeoPickerState& state) {
    const std::optional<QString> id = state.administrativeLocationId();
    if (!state.isComplete() || !id) {
        // Redraws only if there was something to forget. Clearing latestCheckId_ also makes a
        // check still under way discard its answer, since its area no longer matches.
        if (availability_ || latestCheckId_ || checking_) {
            availability_.reset();
            latestCheckId_.reset();
            checking_ = false;
            ui_->redraw();
        }
        return;
    }
    // The same completed area reported again starts no second check, whether the first is still
    // running or already answered.
    if (id != latestCheckId_) {
        auto task = checkAvailability(*id);
        Q_UNUSED(task);
    }
}

QCoro::Task<void> AgentApplicationFormFlow::checkAvailability(QString areaId) {
    QPointer<AgentApplicationFormFlow> self(this);
    // Set before the await, as this id decides whose answer counts. If area A is asked and then
    // area B, A's late reply finds B here and is dropped, leaving checking_ true for B.
    latestCheckId_ = areaId;
    checking_ = true;
    availability_.reset();
    ui_->redraw();
    std::shared_ptr<AgentAreaAvailabilityRepository> repo = deps_.availability;
    AgentAreaAvailability result;
    try {
        auto ask = repo->checkAvailability(areaId);
        result = co_await std::move(ask);
    } catch (...) {
        // A failed check blocks nothing: it reads as an unknown status.
        result = AgentAreaAvailability{};
    }
    if (!self || latestCheckId_ != areaId) co_return;
    availability_ = result;
    checking_ = false;
    ui_->redraw();
}

QCoro::Task<void> AgentApplicationFormFlow::joinWaitlist() {
    const GeoArea* deepest = deps_.areas->state().deepestSelected();
    // Needs a chosen area, and joining_ stays true through the repeated check below, so a second
    // tap in that time does nothing.
    if (!deepest || joining_) co_return;
    QPointer<AgentApplicationFormFlow> self(this);
    const QString areaId = deepest->id;
    // The phone and notes are taken before the await, so later typing does not alter this request.
    const AgentApplicationFormInputs typed = ui_->inputs();
    joining_ = true;
    ui_->redraw();
    std::shared_ptr<AgentAreaAvailabilityRepository> repo = deps_.availability;
    bool checkAgain = false;
    try {
        auto join = repo->joinWaitlist(areaId, typed.contactPhone, typed.notes);
        const WaitlistJoinResult r = co_await std::move(join);
        if (!self) co_return;
        ui_->snack(r.joined ? AgentApplicationL10n::joinedWaitlist() : AgentApplicationL10n::joinFailed());
        // Set for a refusal as well as a success, because the service did answer; an exception
        // skips the new check. The check itself runs outside the try so that it cannot be reported
        // as a failed join.
        checkAgain = true;
    } catch (...) {
        if (!self) co_return;
        ui_->snack(AgentApplicationL10n::joinFailed());
    }
    if (checkAgain) {
        auto check = checkAvailability(areaId);
        co_await std::move(check);
        if (!self) co_return;
    }
    joining_ = false;
    ui_->redraw();
}

QCoro::Task<void> AgentApplicationFormFlow::pickPhoto(AgentApplicationPhotoSlot slot, bool fromCamera, QWidget* context) {
    QPointer<AgentApplicationFormFlow> self(this);
    // Both services are copied into the coroutine, so the capture can finish and its file can be
    // removed even after the form has closed.
    std::shared_ptr<AgentApplicationPhotoPicker> picker = deps_.photos;
    std::shared_ptr<platform::PrivateFiles> privateFiles = deps_.privateFiles;
    std::optional<AgentApplicationPhoto> photo;
    try {
        auto capture = picker->capture(context, fromCamera);
        photo = co_await std::move(capture);
    } catch (...) {
        if (self) ui_->snack(AgentApplicationL10n::photoFailed());
        co_return;
    }
    // No photo and no exception: nothing is added and no message is shown.
    if (!photo) co_return;
    if (!self) {
        // The form is gone: so is the copy it would have kept.
        if (privateFiles) privateFiles->remove(photo->path);
        co_return;
    }
    (slot == AgentApplicationPhotoSlot::exterior ? exterior_ : interior_).push_back(*photo);
    ui_->redraw();
}

void AgentApplicationFormFlow::removePhoto(AgentApplicationPhotoSlot slot, const AgentApplicationPhoto& photo) {
    auto& list = slot == AgentApplicationPhotoSlot::exterior ? exterior_ : interior_;
    const auto it = std::find(list.begin(), list.end(), photo);
    if (it == list.end()) return;
    // The file is removed through the list's entry before the erase. The photo argument may itself
    // refer to that entry, so neither may be used afterwards.
    removeFile(it->path);
    list.erase(it);
    ui_->redraw();
}

NewAgentApplication AgentApplicationFormFlow::application() const {
    const AgentApplicationFormInputs in = ui_->inputs();
    NewAgentApplication a;
    a.placeName = in.placeName;
    a.placeType = in.placeType;
    a.activity = in.activity;
    a.contactPhone = in.contactPhone;
    a.address = in.address;
    // Zero stands in for a location not set. submit() returns before calling this in that case, so
    // zeros can appear only for other callers.
    a.geoLat = lat_.value_or(0);
    a.geoLng = lng_.value_or(0);
    // The typed hours become one entry under a fixed Arabic key, whatever the interface language;
    // blank or space-only text adds no entry.
    if (!in.hours.trimmed().isEmpty()) a.hours = {{QStringLiteral("عام"), in.hours.trimmed()}};
    a.administrativeLocationId = deps_.areas->state().administrativeLocationId();
    a.ownerName = in.ownerName;
    a.description = in.description;
    a.notes = in.notes;
    a.ownership = ownership_;
    a.photos = exterior_;
    a.photos.insert(a.photos.end(), interior_.begin(), interior_.end());
    return a;
}

QCoro::Task<void> AgentApplicationFormFlow::submit() {
    if (submitting_) co_return;
    QPointer<AgentApplicationFormFlow> self(this);
    const GeoPickerState area = deps_.areas->state();
    // Run before the area guard, so the field errors appear in the same attempt even when the area
    // is what stops it.
    const bool valid = ui_->validateInputs();
    if (!area.isComplete()) {
        areaErrorsShown_ = true;
        ui_->redraw();
        ui_->snack(AgentApplicationL10n::needArea());
        co_return;
    }
    // No message here, since validateInputs() has already shown the errors at the inputs.
    if (!valid) co_return;
    if (!lat_ || !lng_) {
        ui_->snack(AgentApplicationL10n::needLocation());
        co_return;
    }
    // Only a closed area stops the submit. While a check is running availability_ is empty, and
    // the application can still go out.
    if (availability_ && availability_->status == AreaAvailabilityStatus::closed) {
        ui_->snack(AgentApplicationL10n::areaClosedSubmit());
        co_return;
    }
    // Set after the guards, so an early return never leaves the form locked, and before the await,
    // so a second tap returns at the top.
    submitting_ = true;
    ui_->redraw();
    std::shared_ptr<MyAgentApplicationsController> applications = deps_.applications;
    try {
        auto send = applications->submit(application());
        co_await std::move(send);
        if (!self) co_return;
        // Cleared before openStatus(), which replaces the form and may end the flow; nothing is
        // touched after that call.
        submitting_ = false;
        ui_->snack(AgentApplicationL10n::submitted());
        ui_->openStatus();
        co_return;
    } catch (const AgentApplicationException& e) {
        if (!self) co_return;
        ui_->snack(AgentApplicationL10n::error(e.code()));
        if (e.code() == u"agent_app_open_exists") {
            // The controller reloads only after a successful submit, so the open application is
            // fetched here. It is not awaited because C++ forbids co_await inside a catch handler.
            auto reload = applications->load();
            Q_UNUSED(reload);
        }
    } catch (...) {
        if (!self) co_return;
        ui_->snack(AgentApplicationL10n::error(std::nullopt));
    }
    if (!self) co_return;
    // Both kinds of failure arrive here, and the form can be sent again with its contents kept.
    submitting_ = false;
    ui_->redraw();
}
