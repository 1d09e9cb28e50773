/*
 * Plugs the expert workspace into the app: it registers the two screens by page name, contributes
 * sample scenes, and in the dev environment swaps the report form's voice recorder for a sample
 * one. The module object holds no state; screens and scenes are handed over as builder functions
 * that receive a provider container when they are built. The scenes work on an invented request,
 * and the one with a photo also replaces the picture picker, so no file dialog is involved.
 */
#include "app/features/experts/experts_module.h"

#include <QScrollArea>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/chat/data/mock_chat_media_samples.h"
#include "app/features/experts/experts_providers.h"
#include "app/features/experts/presentation/expert_profile_screen.h"
#include "app/features/experts/presentation/expert_report_form.h"
#include "app/features/experts/presentation/expert_requests_screen.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/workspaces/workspaces_scenes.h"

namespace {

// "dev": the report form's voice notes without a microphone, kept for the run.
const di::Provider<std::shared_ptr<experts::SampleVoiceRecorder>> expertsDevRecorderProvider{
    "expertsDevRecorderProvider", [](di::Ref&) { return std::make_shared<experts::SampleVoiceRecorder>(); }};

void expertsAddScreen(ScreenRegistry& screens, const char* page, std::function<QWidget*(di::ProviderContainer&)> build) {
    const QString name = QString::fromLatin1(page);
    // The builder is kept after this function returns, so it captures the name and `build` by
    // value. Each request for the screen creates a new page.
    screens.setScreen(name, [name, build](const PageRequest&) -> QWidget* { return new ContainerScopedPage(name, build); });
}

// An invented request for the report scenes. INSPECTING is the status whose next move is writing
// the report, and NOT_REQUIRED keeps the holder's consent out of the picture. `type` is the
// inspection type's wire code and must be plain Latin text.
insp::InspectionRequest expertsSceneRequest(const char* type) {
    insp::InspectionRequest r;
    r.id = QStringLiteral("job-scene-1");
    r.status = QStringLiteral("INSPECTING");
    r.inspectionType = QString::fromLatin1(type);
    r.itemTitle = tr2(QStringLiteral(u"لابتوب لينوفو X1، رام 16 جيجا"), QStringLiteral("Lenovo ThinkPad X1, 16 GB"));
    r.counterpartyConsent = QStringLiteral("NOT_REQUIRED");
    return r;
}

// The scenes' photo: the chat's sample picture, at once.
class ExpertsScenePictures : public ChatAttachmentPicker {
public:
    // Nothing is awaited here, so the attachment is ready as soon as the coroutine has run.
    // `byteSize` is taken from the bytes, which keeps the size in the form's media line true.
    QCoro::Task<std::optional<PickedAttachment>> pickImage(QWidget*) override {
        PickedAttachment a;
        a.kind = ChatMessageType::image;
        a.mime = QStringLiteral("image/png");
        a.filename = QStringLiteral("item.png");
        a.bytes = mockChatSamplePicturePng();
        a.byteSize = a.bytes.size();
        co_return a;
    }
    // The other sources hand back the same picture, even where a document or a video was asked
    // for, so whichever one the form calls gives the scene its photo.
    QCoro::Task<std::optional<PickedAttachment>> pickGalleryMedia(QWidget* c) override { return pickImage(c); }
    QCoro::Task<std::optional<PickedAttachment>> pickDocument(QWidget* c) override { return pickImage(c); }
    QCoro::Task<std::optional<PickedAttachment>> pickCamera(QWidget* c) override { return pickImage(c); }
    QCoro::Task<std::optional<PickedAttachment>> pickVideoCamera(QWidget* c) override { return pickImage(c); }
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray, QString, QString) override { co_return PickedAttachment(); }
};

// The report form in the sheet a visit's page opens: scrolled, on the sheet's own ground.
QWidget* expertReportSheet(QWidget* form) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("expertReportScroll"));
    // Lets the form follow the width of the viewport, so that only its height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the form, so callers hand over a fresh widget and do not
    // delete it.
    scroll->setWidget(form);
    scroll->setMinimumHeight(520);
    return new AppSheetPanel(scroll, QColor(0x16, 0x16, 0x1A), 24);
}

// Adds five scenes. The two screens go through workspaceScene with the EXPERT workspace; the three
// report scenes build their form directly and wrap it in the sheet.
void addExpertsScenes(std::vector<ScreenScene>& out) {
    using namespace experts;
    const QString workspace = QStringLiteral("EXPERT");
    out.push_back(workspaceScene("experts_requests", 1400, workspace, [](di::ProviderContainer& c) -> QWidget* { return new ExpertRequestsScreen(c); }));
    out.push_back(workspaceScene("experts_profile", 1900, workspace, [](di::ProviderContainer& c) -> QWidget* { return new ExpertProfileScreen(c); }));
    out.push_back({QStringLiteral("experts_report_form"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       auto* form = new ExpertReportForm(c, expertsSceneRequest("EXPERT_TRAVELS"), nullptr, false);
                       // Chosen through the form's flow rather than through a widget, so the scene
                       // shows a form with its result already picked.
                       form->flow().choose(QStringLiteral("ACCEPTABLE"));
                       return expertReportSheet(form);
                   }});
    out.push_back({QStringLiteral("experts_report_no_filming"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       insp::InspectionRequest r = expertsSceneRequest("EXPERT_TRAVELS");
                       // Granted consent instead of NOT_REQUIRED is the one thing that sets this
                       // request apart from the previous scene's; here no result is chosen either.
                       r.counterpartyConsent = QStringLiteral("GRANTED");
                       return expertReportSheet(new ExpertReportForm(c, r, nullptr, false));
                   }});
    // A result chosen and a photo in the list.
    out.push_back({QStringLiteral("experts_report_with_photo"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                       // Dependencies are put together by hand so that the picker can be
                       // ExpertsScenePictures; the repository still comes from the scene's
                       // container.
                       ExpertReportDeps deps{c.read(insp::expertRepositoryProvider), nullptr, nullptr, std::make_shared<ExpertsScenePictures>(), {}};
                       auto* form = new ExpertReportForm(c, expertsSceneRequest("REMOTE"), std::move(deps), nullptr, false);
                       form->flow().choose(QStringLiteral("GOOD"));
                       // Adds the photo along the form's own path, answered by the sample picker,
                       // so the list row is made as it would be for a user's photo.
                       form->flow().addPhoto(form, false);
                       return expertReportSheet(form);
                   }});
}

class ExpertsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("experts"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // Outside dev nothing is overridden, and the provider goes on following the chat's
        // recorder.
        if (config.env() != AppEnv::dev) return;
        // Goes through a provider instead of creating a recorder here, so start and stop reach the
        // same object; the sample recorder keeps its start time in a field.
        out.push_back(experts::expertVoiceRecorderProvider.overrideWith(
            [](di::Ref& ref) -> std::shared_ptr<ChatVoiceRecorder> { return ref.watch(expertsDevRecorderProvider); }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        // The page names are the keys the registry finds the screens by, so they must match what
        // navigation asks for.
        expertsAddScreen(screens, "ExpertRequestsScreen", [](di::ProviderContainer& c) -> QWidget* { return new experts::ExpertRequestsScreen(c); });
        expertsAddScreen(screens, "ExpertProfileScreen", [](di::ProviderContainer& c) -> QWidget* { return new experts::ExpertProfileScreen(c); });
    }

    void addScenes(std::vector<ScreenScene>& out) const override { addExpertsScenes(out); }
};

}  // namespace

const FeatureModule& expertsModule() {
    // Created on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static const ExpertsModule module;
    return module;
}
