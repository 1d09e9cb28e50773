/*
 * Declares the upload page as a widget that is at the same time the ReelUploadUi its flow talks
 * to. The flow holds the form and the upload state; the page holds pointers to its widgets and
 * writes them from that state in rebuild. Control comes back from the flow through formChanged,
 * showMessage and closeScreen. The widget pointers start as null, and a rebuild does nothing until
 * form_ is set.
 */
#pragma once

// The page on which a member composes and publishes a clip or a photo post, or keeps it as
// a draft. What it decides lives in ReelUploadFlow; this shows the form and the upload.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/reels/upload/reel_upload_flow.h"
#include "app/features/reels/presentation/sheets/reel_place_picker.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;
class LinkProductRow;

// Where the Live side of the Clip / Live switch comes from; none shows a short line.
using ReelLiveSetupFactory = std::function<QWidget*()>;
extern const di::Provider<ReelLiveSetupFactory> reelLiveSetupPanelProvider;

// The arguments the upload route takes as its extra.
struct ReelUploadArgs {
    std::optional<ReelDraft> draft;
    std::optional<FeedReel> replyTo;
    bool photos = false;
};

class ReelUploadScreen : public QWidget, public ReelUploadUi {
    Q_OBJECT
public:
    ReelUploadScreen(di::ProviderContainer& container, ReelUploadInputs inputs, QWidget* parent = nullptr);
    ~ReelUploadScreen() override;

    ReelUploadFlow& flow() { return *flow_; }
    // The call says that something changed but not what, so the whole page is written again. A
    // call that arrives during a rebuild has no effect.
    void formChanged() override { rebuild(); }
    void showMessage(const QString& text) override;
    void closeScreen() override;

private:
    void build();
    void rebuild();
    void rebuildChips();
    QWidget* resultView(const UserReelUploadDone& done);
    // The pickers from here down are coroutines: while one waits, other events can run, so form
    // state read before a co_await may be out of date after it.
    QCoro::Task<> pickVideo(bool fromCamera);
    QCoro::Task<> pickPhotos();
    QCoro::Task<> chooseNasheed();
    QCoro::Task<> recordVoice();
    QCoro::Task<> pickSchedule();
    QCoro::Task<> newSeries();
    QCoro::Task<> pickLinkProduct();

    di::ProviderContainer* container_;
    std::shared_ptr<ReelUploadFlow> flow_;
    QVBoxLayout* column_ = nullptr;
    QWidget* form_ = nullptr;
    QWidget* tabs_ = nullptr;
    QToolButton *tabClip_ = nullptr, *tabLive_ = nullptr;
    QWidget* live_ = nullptr;
    // Set only while the last rebuild found the upload done; each rebuild replaces the view or
    // drops it.
    QWidget* result_ = nullptr;
    QLabel* reply_ = nullptr;
    QToolButton *modeVideo_ = nullptr, *modePhotos_ = nullptr;
    QPushButton* mediaBox_ = nullptr;
    QPushButton* camera_ = nullptr;
    QLabel* mediaError_ = nullptr;
    QWidget* editor_ = nullptr;
    QLabel* trimText_ = nullptr;
    // The trim handles count whole seconds, the cover slider milliseconds.
    QSlider *trimStart_ = nullptr, *trimEnd_ = nullptr, *cover_ = nullptr;
    QLabel* coverPreview_ = nullptr;
    QWidget* sound_ = nullptr;
    QToolButton* soundTiles_[3] = {nullptr, nullptr, nullptr};
    QWidget* soundBar_ = nullptr;
    QLabel* soundTitle_ = nullptr;
    QLabel *clipVolumeText_ = nullptr, *soundVolumeText_ = nullptr, *soundVolumeLabel_ = nullptr;
    QSlider *clipVolume_ = nullptr, *soundVolume_ = nullptr;
    QPushButton* soundChange_ = nullptr;
    QWidget* templates_ = nullptr;
    QLabel* templateHint_ = nullptr;
    QLineEdit* title_ = nullptr;
    LinkProductRow* linkProduct_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QLineEdit* overlay_ = nullptr;
    QWidget* overlayPos_ = nullptr;
    QWidget* postKinds_ = nullptr;
    QComboBox* testimonial_ = nullptr;
    QLabel* testimonialLabel_ = nullptr;
    QLabel* postKindHint_ = nullptr;
    QWidget* categories_ = nullptr;
    ReelPlacePicker* place_ = nullptr;
    QLabel* placeLabel_ = nullptr;
    QComboBox* series_ = nullptr;
    QCheckBox* schedule_ = nullptr;
    QLabel* scheduleText_ = nullptr;
    QWidget* actions_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QLabel* uploadError_ = nullptr;
    QPushButton* publish_ = nullptr;
    QPushButton* saveDraft_ = nullptr;
    // True while rebuild writes the widgets, so that signals raised by its own setters do not
    // start a second rebuild inside the first.
    bool applying_ = false;
    // Being the last member, it is destroyed first, while flow_ and the other members still exist.
    di::Bindings bindings_{this};
};

// The services of the screen from its container.
ReelUploadServices reelUploadServices(di::ProviderContainer& container);
