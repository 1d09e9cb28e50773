/*
 * Builds the whole upload page once, in the constructor, and joins its controls to the
 * ReelUploadFlow that holds the form. Data goes round in a circle: a control's handler writes to
 * the flow, and rebuild() brings the widgets in line with the form again, also whenever the upload
 * controller's state changes. The steps that wait for the user run as coroutines started from the
 * click handlers. The order in the constructor matters: the flow has to exist before build() reads
 * its form, and the widgets before rebuild() touches them.
 */
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/upload/reel_upload_screen.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/leave_guard.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_sound_widgets.h"
#include "app/features/reels/upload/trim_range.h"
#include "app/platform/camera_capture.h"
#include "app/platform/dialog_await.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/reels/upload/reel_upload_parts.h"

// Gathers what the flow needs from the container in one struct, so the flow works with plain
// services and doesn't look up providers itself.
ReelUploadServices reelUploadServices(di::ProviderContainer& c) {
    ReelUploadServices s;
    s.controller = c.read(userReelUploadControllerProvider.notifier);
    s.media = c.read(reelMediaToolsProvider);
    s.creator = c.read(reelCreatorToolsProvider);
    s.sounds = c.read(reelSoundsRepositoryProvider);
    s.drafts = c.read(reelDraftStoreProvider);
    s.zenvar = c.read(zenvarRepositoryProvider);
    s.store = c.read(merchantStoreRepositoryProvider);
    s.clock = c.read(reelTimersProvider);
    s.files = c.read(platform::privateFilesProvider);
    // The two callbacks keep this bare pointer, so the container has to outlive the flow. The flow
    // can live longer than the page, since a waiting coroutine holds a share of it.
    di::ProviderContainer* container = &c;
    // Invalidating makes the drafts list load afresh the next time it is read, rather than show a
    // list from before the save.
    s.draftsChanged = [container] { container->invalidate(reelDraftsProvider); };
    s.myReelsChanged = [container] { container->invalidate(myUserReelsProvider); };
    return s;
}

ReelUploadScreen::ReelUploadScreen(di::ProviderContainer& container, ReelUploadInputs inputs, QWidget* parent)
    : QWidget(parent), container_(&container) {
    // The style sheet below matches this name, which keeps the background to the page itself
    // instead of every child widget. Renaming one means renaming the other.
    setObjectName(QStringLiteral("ReelUploadScreen"));
    setStyleSheet(QStringLiteral("#ReelUploadScreen{background:#15131A;}"));
    // The screen watches the controller, so every opening starts from idle and the
    // controller lives while the page does.
    di::bindTo<UserReelUploadState>(bindings_, container, userReelUploadControllerProvider,
                                    [this](const UserReelUploadState&) { rebuild(); });
    // Made after the binding above, which keeps the controller alive; reelUploadServices() reads
    // that controller's notifier. The flow also gets this page as the interface it reports to, and
    // the destructor undoes that.
    flow_ = std::make_shared<ReelUploadFlow>(reelUploadServices(container), std::move(inputs), this);
    // A chosen video or photos go with the page unless saved: leaving by Esc or the back keys
    // asks first (publishing and "Save draft" close it without asking).
    leave_guard::install(this, [this] { return flow_->hasMedia(); }, [] {
        return leave_guard::Question{
            tr2(QStringLiteral("تغادر دون حفظ المقطع؟"), QStringLiteral("Leave without saving the clip?")),
            tr2(QStringLiteral("إن غادرت الآن يضيع ما اخترته وكتبته هنا. احفظه مسوّدة لتكمله لاحقًا."),
                QStringLiteral("If you leave now, what you chose and wrote here is lost. Save it as a draft to finish it later."))};
    });
    build();
    // Comes after build() so that anything start() reports finds its widgets in place. The
    // rebuild() that follows shows the state it leaves.
    flow_->start();
    rebuild();
}

// A coroutine still waiting may hold the flow after the page is gone; detaching stops the flow
// from calling back into a destroyed page.
ReelUploadScreen::~ReelUploadScreen() { flow_->detachUi(); }

// Shown on the top-level window rather than the page, so the message doesn't depend on the page
// staying open.
void ReelUploadScreen::showMessage(const QString& text) { showAppSnack(window(), text); }

void ReelUploadScreen::closeScreen() {
    // Without a router in the container nothing is popped, and asking first avoids creating one
    // just to close a page.
    if (container_->exists(goRouterProvider)) container_->read(goRouterProvider)->pop();
}

// Creates every widget and connection a single time, from top to bottom in the order they appear.
// Texts and values that depend on the form are mostly left empty here for rebuild() to fill.
void ReelUploadScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* title = upLabel(upTr("أضف لحظة مميزة", "Add a special moment"), 18, true, "#FFFFFF", this);
    title->setContentsMargins(16, 14, 16, 8);
    outer->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // These rules reach everything inside the scroll area, but a widget's own style sheet wins
    // over them, which is how upLabel's colours stay. The viewport is made transparent so the
    // page's dark background shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea>QWidget#qt_scrollarea_viewport>QWidget{background:transparent;}"
                                         "QLineEdit,QPlainTextEdit{color:white;background:#221F28;border:1px solid #4A4550;border-radius:10px;padding:8px;}"
                                         "QCheckBox{color:white;} QLabel{color:white;}"));
    outer->addWidget(scroll, 1);
    auto* body = new QWidget;
    // The scroll area takes ownership of the body here, so it needs no parent when it is made.
    scroll->setWidget(body);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 8, 16, 24);
    column_->setSpacing(10);

    tabs_ = new QWidget(body);
    tabs_->setObjectName(QStringLiteral("reel_publish_tabs"));
    auto* tabsRow = new QHBoxLayout(tabs_);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabClip_ = upChip(QStringLiteral("reel_tab_clip"), upTr("مقطع", "Clip"), tabs_);
    tabLive_ = upChip(QStringLiteral("reel_tab_live"), upTr("بثّ مباشر", "Live"), tabs_);
    tabLive_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Drawn in a fixed red as the usual live mark, while the clip chip's icon goes through
    // setButtonIcon().
    tabLive_->setIcon(symbols::icon(u"fiber_manual_record", QColor(0xE5, 0x39, 0x35)));
    tabClip_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    symbols::setButtonIcon(tabClip_, u"movie");
    upSegments(tabsRow, tabClip_, tabLive_);
    connect(tabClip_, &QToolButton::clicked, this, [this] {
        // The click has already flipped the chip's own check, even on the chip that was chosen, so
        // rebuild() runs whether or not liveTab changed.
        flow_->edit().liveTab = false;
        rebuild();
    });
    connect(tabLive_, &QToolButton::clicked, this, [this] {
        flow_->edit().liveTab = true;
        rebuild();
    });
    column_->addWidget(tabs_);

    live_ = new QWidget(body);
    auto* liveColumn = new QVBoxLayout(live_);
    liveColumn->setContentsMargins(0, 0, 0, 0);
    // The provider may give an empty factory, which tests as false; the page then explains that
    // live isn't available instead of showing an empty tab. A panel from the factory is adopted by
    // the layout.
    if (auto factory = container_->read(reelLiveSetupPanelProvider)) liveColumn->addWidget(factory());
    else liveColumn->addWidget(upLabel(upTr("البثّ المباشر غير متاح على هذا الجهاز.", "Live isn't available on this device."), 13, false, "#B9B4BF", live_));
    column_->addWidget(live_);

    form_ = new QWidget(body);
    auto* f = new QVBoxLayout(form_);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(10);
    column_->addWidget(form_);

    reply_ = upLabel({}, 13, false, "#FFFFFF", form_);
    reply_->setObjectName(QStringLiteral("reel_upload_reply_banner"));
    // Replaces the whole sheet upLabel set, so the colour has to be named again here.
    reply_->setStyleSheet(QStringLiteral("color:white;background:#221F28;border-radius:10px;padding:10px;"));
    f->addWidget(reply_);

    // Media.
    auto* mode = new QWidget(form_);
    mode->setObjectName(QStringLiteral("reel_upload_mode"));
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeVideo_ = upChip(QStringLiteral("reel_mode_video"), upTr("مقطع فيديو", "Video"), mode);
    modePhotos_ = upChip(QStringLiteral("reel_mode_photos"), upTr("منشور صور", "Photo post"), mode);
    modeVideo_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    symbols::setButtonIcon(modeVideo_, u"videocam");
    modePhotos_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    symbols::setButtonIcon(modePhotos_, u"photo_library");
    upSegments(modeRow, modeVideo_, modePhotos_);
    connect(modeVideo_, &QToolButton::clicked, this, [this] { flow_->setPhotoMode(false); });
    connect(modePhotos_, &QToolButton::clicked, this, [this] { flow_->setPhotoMode(true); });
    f->addWidget(mode);
    mediaBox_ = new QPushButton(form_);
    mediaBox_->setIconSize(QSize(28, 28));
    mediaBox_->setStyleSheet(QStringLiteral("QPushButton{text-align:center;color:white;background:#221F28;border:1px dashed #4A4550;border-radius:14px;font-size:14px;}"));
    connect(mediaBox_, &QPushButton::clicked, this, [this] {
        // One button serves both modes, so the mode is read at the click and not when the handler
        // is connected. Dropping the returned task doesn't stop it: a QCoro coroutine starts at
        // once and runs on to its end.
        auto t = flow_->form().photoMode ? pickPhotos() : pickVideo(false);
        Q_UNUSED(t);
    });
    f->addWidget(mediaBox_);
    camera_ = upButton(QStringLiteral("reel_upload_camera"), upTr("صوّر الآن", "Record now"), false, form_);
    symbols::setButtonIcon(camera_, u"photo_camera");
    connect(camera_, &QPushButton::clicked, this, [this] {
        auto t = pickVideo(true);
        Q_UNUSED(t);
    });
    f->addWidget(camera_);
    // Errors about the chosen media stand here beside the picker, apart from uploadError_ next to
    // the publish button.
    mediaError_ = upLabel({}, 13, false, kUploadError, form_);
    f->addWidget(mediaError_);

    editor_ = new QWidget(form_);
    auto* e = new QVBoxLayout(editor_);
    e->setContentsMargins(0, 4, 0, 4);
    e->addWidget(upLabel(upTr("تحرير المقطع", "Edit the clip"), 15, true, "#FFFFFF", editor_));
    trimText_ = upLabel({}, 13, false, "#FFFFFF", editor_);
    e->addWidget(trimText_);
    // The row owns its two sliders; the page borrows them to read their values and give them
    // names.
    auto* trim = new TrimRange(editor_);
    trim->setObjectName(QStringLiteral("reel_editor_trim"));
    trimStart_ = trim->start();
    trimEnd_ = trim->end();
    trimStart_->setObjectName(QStringLiteral("reel_editor_trim_start"));
    trimEnd_->setObjectName(QStringLiteral("reel_editor_trim_end"));
    // setTrim() takes the pair, so a move of either end sends both values.
    const auto onTrim = [this] {
        flow_->setTrim(trimStart_->value(), trimEnd_->value());
        rebuild();  // a refused move snaps back
    };
    connect(trimStart_, &QSlider::valueChanged, this, onTrim);
    connect(trimEnd_, &QSlider::valueChanged, this, onTrim);
    e->addWidget(trim);
    e->addWidget(upLabel(upTr("صورة الغلاف", "Cover"), 13, true, "#FFFFFF", editor_));
    auto* coverRow = new QHBoxLayout;
    cover_ = upSlider(QStringLiteral("reel_editor_cover"), editor_);
    cover_->setAccessibleName(upTr("صورة الغلاف", "Cover"));
    coverPreview_ = new QLabel(editor_);
    coverPreview_->setObjectName(QStringLiteral("reel_editor_cover_preview"));
    // 54 by 96 is 9:16, the shape of an upright clip.
    coverPreview_->setFixedSize(54, 96);
    coverPreview_->setAlignment(Qt::AlignCenter);
    coverPreview_->setStyleSheet(QStringLiteral("background:#221F28;border-radius:8px;color:#A8A3AD;font-size:22px;"));
    coverRow->addWidget(cover_, 1);
    coverRow->addWidget(coverPreview_);
    e->addLayout(coverRow);
    connect(cover_, &QSlider::valueChanged, this, [this](int v) {
        // The position is stored on each step, but while the handle is held down no frame is
        // loaded: a drag passes through many values, and each would start a load of its own.
        flow_->setCoverMs(v);
        // Keys and clicks on the groove move it without a drag: their frame loads at once.
        if (cover_->isSliderDown()) return;
        auto t = flow_->loadCover(v);
        Q_UNUSED(t);
    });
    // The drag ends here, and the one frame it settled on is loaded.
    connect(cover_, &QSlider::sliderReleased, this, [this] {
        auto t = flow_->loadCover(cover_->value());
        Q_UNUSED(t);
    });
    e->addWidget(upLabel(upTr("حرّك لتختار اللقطة التي تظهر قبل التشغيل.", "Slide to pick the frame shown before playing."), 12, false, "#B9B4BF", editor_));
    f->addWidget(editor_);

    // Sound.
    sound_ = new QWidget(form_);
    auto* sc = new QVBoxLayout(sound_);
    sc->setContentsMargins(0, 4, 0, 4);
    sc->addWidget(upLabel(upTr("الصوت", "Sound"), 15, true, "#FFFFFF", sound_));
    auto* tiles = new QHBoxLayout;
    // This list, the icons, upSoundModeLabel(), soundTiles_ and the three connections below share
    // one index and must be reordered together. Index 1 gives "reel_sound_NASHEED", the nasheed
    // label, the music note and chooseNasheed().
    static const char* modes[] = {"ORIGINAL", "NASHEED", "VOICE"};
    static const char16_t* tileIcons[] = {u"volume_up", u"music_note", u"mic"};
    for (int i = 0; i < 3; ++i) {
        auto* tile = new QToolButton(sound_);
        tile->setObjectName(QStringLiteral("reel_sound_") + QString::fromLatin1(modes[i]));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setText(upSoundModeLabel(i));
        tile->setIconSize(QSize(22, 22));
        // No icon is set at this point; its name travels with the tile so that the icon can be
        // drawn later in the colour that suits the tile's state.
        tile->setProperty("tileIcon", QString::fromUtf16(tileIcons[i]));
        tile->setMinimumHeight(64);
        // Expanding, with the same stretch for each, gives the three tiles equal widths whatever
        // the length of their labels.
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tiles->addWidget(tile, 1);
        soundTiles_[i] = tile;
    }
    // The original sound applies at once. The other two open a sheet or screen first and change
    // the form when the user finishes there.
    connect(soundTiles_[0], &QToolButton::clicked, this, [this] { flow_->chooseOriginalSound(); });
    connect(soundTiles_[1], &QToolButton::clicked, this, [this] {
        auto t = chooseNasheed();
        Q_UNUSED(t);
    });
    connect(soundTiles_[2], &QToolButton::clicked, this, [this] {
        auto t = recordVoice();
        Q_UNUSED(t);
    });
    sc->addLayout(tiles);
    soundBar_ = new QWidget(sound_);
    soundBar_->setObjectName(QStringLiteral("reel_sound_bar"));
    soundBar_->setStyleSheet(QStringLiteral("#reel_sound_bar{background:#221F28;border-radius:12px;}"));
    auto* bar = new QVBoxLayout(soundBar_);
    auto* barTop = new QHBoxLayout;
    soundTitle_ = upLabel({}, 14, true, "#FFFFFF", soundBar_);
    // Kept to one line so that a long sound title doesn't push the bar taller beside the "Change"
    // button.
    soundTitle_->setWordWrap(false);
    soundChange_ = upButton(QStringLiteral("reel_sound_change"), upTr("غيّر", "Change"), false, soundBar_);
    soundChange_->setMinimumHeight(32);
    connect(soundChange_, &QPushButton::clicked, this, [this] {
        // "Change" repeats the step that made the present sound: a new take for a voice, the sound
        // sheet otherwise.
        auto t = flow_->form().soundMode == ReelSoundMode::voice ? recordVoice() : chooseNasheed();
        Q_UNUSED(t);
    });
    barTop->addWidget(soundTitle_, 1);
    barTop->addWidget(soundChange_);
    bar->addLayout(barTop);
    // Adds one label, slider and value row to the bar and returns the three widgets through the
    // reference parameters. It captures locals by reference, so it may be used within build() and
    // not stored.
    const auto volumeRow = [&](const QString& label, const QString& id, QLabel*& labelOut, QLabel*& valueOut, QSlider*& sliderOut) {
        auto* row = new QHBoxLayout;
        labelOut = upLabel(label, 13, false, "#FFFFFF", soundBar_);
        labelOut->setWordWrap(false);
        sliderOut = upSlider(id, soundBar_);
        sliderOut->setRange(0, 20);  // steps of 5 %
        // The second row starts with an empty label, and a screen reader would have nothing to
        // say, so a general name takes its place.
        sliderOut->setAccessibleName(label.isEmpty() ? upTr("صوت الموسيقى", "Sound volume") : label);
        valueOut = upLabel({}, 13, false, "#FFFFFF", soundBar_);
        valueOut->setMinimumWidth(44);
        row->addWidget(labelOut);
        row->addWidget(sliderOut, 1);
        row->addWidget(valueOut);
        bar->addLayout(row);
    };
    // The clip row's label doesn't change after this, so its pointer isn't kept in a member as the
    // sound row's is.
    QLabel* clipLabel = nullptr;
    volumeRow(upTr("صوت المقطع", "Clip volume"), QStringLiteral("reel_sound_clip_volume"), clipLabel, clipVolumeText_, clipVolume_);
    volumeRow({}, QStringLiteral("reel_sound_volume"), soundVolumeLabel_, soundVolumeText_, soundVolume_);
    connect(clipVolume_, &QSlider::valueChanged, this, [this](int v) {
        // The slider counts steps and the form holds percent: step 13 is stored as 65, and the top
        // step, 20, as 100.
        flow_->edit().clipVolume = v * 5;
        rebuild();
    });
    connect(soundVolume_, &QSlider::valueChanged, this, [this](int v) {
        flow_->edit().soundVolume = v * 5;
        rebuild();
    });
    sc->addWidget(soundBar_);
    f->addWidget(sound_);

    // Compose.
    f->addWidget(upLabel(upTr("ما نوع مقطعك؟", "What kind of clip?"), 14, true, "#FFFFFF", form_));
    // An empty host, as are overlayPos_, postKinds_ and categories_ below: build() fixes their
    // place in the column, and their chips are put in separately, since they depend on the form.
    templates_ = new QWidget(form_);
    f->addWidget(templates_);
    templateHint_ = upLabel({}, 13, false, kUploadPrimary, form_);
    templateHint_->setObjectName(QStringLiteral("reel_template_hint"));
    f->addWidget(templateHint_);
    // Adds a caption and a one-line field to the form and returns the field. A max of 0 sets no
    // limit of its own, as for the tags; the caption doubles as the accessible name.
    const auto field = [&](const QString& id, const QString& label, int max) {
        f->addWidget(upLabel(label, 13, false, "#B9B4BF", form_));
        auto* edit = new QLineEdit(form_);
        edit->setObjectName(id);
        edit->setAccessibleName(label);
        if (max > 0) edit->setMaxLength(max);
        f->addWidget(edit);
        return edit;
    };
    title_ = field(QStringLiteral("reel_upload_title"), upTr("عنوان اللحظة (اختياري)", "Moment title (optional)"), 120);
    // textChanged also fires for setText(), so restoring a draft's title at the end of build()
    // passes through here too.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) {
        flow_->edit().title = t;
        rebuild();
    });
    // The row reports two actions: picking opens the product sheet, and clearing removes the link
    // at once without asking.
    linkProduct_ = new LinkProductRow(container_->read(imageCacheProvider), [this] { pickLinkProduct(); },
                                      [this] { flow_->setLinkProduct(std::nullopt); }, form_);
    f->addWidget(linkProduct_);
    f->addWidget(upLabel(upTr("وصف اللحظة (اختياري)", "Moment description (optional)"), 13, false, "#B9B4BF", form_));
    description_ = new QPlainTextEdit(form_);
    alignWithReading(description_);
    description_->setObjectName(QStringLiteral("reel_upload_description"));
    description_->setAccessibleName(upTr("وصف اللحظة (اختياري)", "Moment description (optional)"));
    description_->setFixedHeight(84);
    // QPlainTextEdit has no maximum length of its own, so the limit of 2000 is kept here. Pasting
    // 2005 characters cuts the text to 2000 and sets it again, which fires this handler a second
    // time; that inner run stores the text, and the outer one returns without storing anything.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        QString t = description_->toPlainText();
        if (t.size() > 2000) {
            t.truncate(2000);
            description_->setPlainText(t);
            return;
        }
        // No rebuild() here, unlike the title and the overlay text: typing in the description just
        // updates the form.
        flow_->edit().description = t;
    });
    f->addWidget(description_);
    tags_ = field(QStringLiteral("reel_upload_tags"), upTr("وسوم (اختياري)", "Tags (optional)"), 0);
    // Stored exactly as typed, separators included; nothing is split into single tags at this
    // point.
    connect(tags_, &QLineEdit::textChanged, this, [this](const QString& t) { flow_->edit().tags = t; });
    f->addWidget(upLabel(upTr("افصل بين الوسوم بمسافة أو فاصلة", "Separate tags with a space or a comma"), 12, false, "#B9B4BF", form_));
    overlay_ = field(QStringLiteral("reel_editor_overlay"), upTr("نصّ فوق المقطع", "Text over the clip"), 120);
    overlay_->setPlaceholderText(upTr("مثل: «خصم ٢٠٪ اليوم»", "e.g. «20% off today»"));
    connect(overlay_, &QLineEdit::textChanged, this, [this](const QString& t) {
        flow_->edit().overlayText = t;
        rebuild();
    });
    overlayPos_ = new QWidget(form_);
    f->addWidget(overlayPos_);
    f->addWidget(upLabel(upTr("نوع المنشور", "Post type"), 14, true, "#FFFFFF", form_));
    postKinds_ = new QWidget(form_);
    f->addWidget(postKinds_);
    testimonialLabel_ = upLabel(upTr("عن أيّ صفقة مكتملة تشهد؟", "Which completed deal is this about?"), 13, false, "#B9B4BF", form_);
    f->addWidget(testimonialLabel_);
    testimonial_ = new QComboBox(form_);
    testimonial_->setObjectName(QStringLiteral("reel_upload_testimonial_deal"));
    testimonial_->setMinimumHeight(44);  // as tall as the place picker
    testimonial_->setAccessibleName(testimonialLabel_->text());
    // activated fires for a choice by the user and not for setCurrentIndex(), so filling the list
    // from code doesn't overwrite the form. The deal's id is the item's data, not its visible
    // text.
    connect(testimonial_, &QComboBox::activated, this, [this](int i) { flow_->chooseTestimonialDeal(testimonial_->itemData(i).toString()); });
    f->addWidget(testimonial_);
    postKindHint_ = upLabel({}, 12, false, "#B9B4BF", form_);
    f->addWidget(postKindHint_);
    f->addWidget(upLabel(upTr("عن ماذا مقطعك؟ (اختياري)", "What is your clip about? (optional)"), 14, true, "#FFFFFF", form_));
    categories_ = new QWidget(form_);
    f->addWidget(categories_);
    placeLabel_ = upLabel(upTr("من أين مقطعك؟ (اختياري)", "Where is your clip from? (optional)"), 13, false, "#B9B4BF", form_);
    f->addWidget(placeLabel_);
    place_ = new ReelPlacePicker(placeLabel_->text(), form_);
    place_->setObjectName(QStringLiteral("reel_upload_place"));
    // An empty code means no place, and it is stored that way to clear an earlier choice.
    place_->onChanged([this](std::optional<QString> code) {
        flow_->edit().placeCode = std::move(code);
        rebuild();
    });
    f->addWidget(place_);
    f->addWidget(upLabel(upTr("ضمن سلسلة", "In a series"), 13, false, "#B9B4BF", form_));
    series_ = new QComboBox(form_);
    series_->setObjectName(QStringLiteral("reel_upload_series"));
    series_->setMinimumHeight(44);
    connect(series_, &QComboBox::activated, this, [this](int i) {
        const QVariant v = series_->itemData(i);
        // "__new__" is a marker in the item's data for the entry that creates a series, not a
        // series id, and must not reach the form.
        if (v.toString() == QLatin1String("__new__")) {
            // seriesId is still the old one, so rebuilding before the name sheet opens lets the
            // box go back to the present series. If the sheet is cancelled, it isn't left standing
            // on the "new" entry.
            rebuild();
            auto t = newSeries();
            Q_UNUSED(t);
            return;
        }
        // The entry for no series carries no data, so its QVariant is invalid and clears seriesId.
        flow_->edit().seriesId = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        rebuild();
    });
    f->addWidget(series_);
    schedule_ = new QCheckBox(upTr("انشر لاحقًا", "Publish later"), form_);
    schedule_->setObjectName(QStringLiteral("reel_upload_schedule"));
    // clicked, unlike toggled, doesn't fire on setChecked(), so setting the box from code neither
    // opens the time sheet nor clears the schedule.
    connect(schedule_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            flow_->setSchedule(std::nullopt);
            return;
        }
        // No time has been chosen yet, so the page is first drawn from the form as it stands. The
        // schedule counts once pickSchedule() has stored a time.
        rebuild();
        auto t = pickSchedule();
        Q_UNUSED(t);
    });
    f->addWidget(schedule_);
    scheduleText_ = upLabel({}, 12, false, "#B9B4BF", form_);
    f->addWidget(scheduleText_);
    f->addWidget(upLabel(upTr("الحد الأقصى لحجم اللحظة: 100 ميغابايت، ولا يوجد حد للمدة. تُنشر باسمك وصورتك في Zenvar.",
                              "Maximum moment size: 100 MB, with no duration limit. It is published under your name and picture in Zenvar."),
                         12, false, "#B9B4BF", form_));

    actions_ = new QWidget(form_);
    auto* a = new QVBoxLayout(actions_);
    a->setContentsMargins(0, 8, 0, 0);
    progress_ = new QProgressBar(actions_);
    progress_->setObjectName(QStringLiteral("reel_upload_progress"));
    // The bar is 6 px high, too thin for its own percentage; progressText_ carries the words below
    // it.
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    progressText_ = upLabel({}, 13, false, "#FFFFFF", actions_);
    progressText_->setAlignment(Qt::AlignCenter);
    uploadError_ = upLabel({}, 13, false, kUploadError, actions_);
    uploadError_->setObjectName(QStringLiteral("reel_upload_error"));
    uploadError_->setAlignment(Qt::AlignCenter);
    // Made without a caption, since the text of the main button is left to be set from the form's
    // state.
    publish_ = upButton(QStringLiteral("reel_upload_submit"), {}, true, actions_);
    connect(publish_, &QPushButton::clicked, this, [this] {
        // The flow does the publishing and reports back through the controller's state, which the
        // constructor has bound to rebuild().
        auto t = flow_->submit();
        Q_UNUSED(t);
    });
    saveDraft_ = upButton(QStringLiteral("reel_upload_save_draft"), upTr("احفظ مسوّدة", "Save draft"), false, actions_);
    symbols::setButtonIcon(saveDraft_, u"save");
    connect(saveDraft_, &QPushButton::clicked, this, [this] {
        auto t = flow_->saveDraft();
        Q_UNUSED(t);
    });
    // The casts give the list one element type; a range-for over a braced list can't deduce it
    // from mixed pointer types. The order here is the order on screen.
    for (QWidget* w : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(progressText_), static_cast<QWidget*>(uploadError_),
                       static_cast<QWidget*>(publish_), static_cast<QWidget*>(saveDraft_)})
        a->addWidget(w);
    f->addWidget(actions_);
    // Takes up spare height at the end, so a short form stays at the top instead of spreading out.
    column_->addStretch();

    // The restored texts.
    const ReelUploadForm& s = flow_->form();
    // These calls fire the textChanged handlers above, which write back to the form and, for the
    // title and the overlay text, call rebuild(). They stand at the end of build() because all the
    // widgets exist by then. applying_ marks the stretch in which the texts come from the form and
    // not from typing.
    applying_ = true;
    title_->setText(s.title);
    description_->setPlainText(s.description);
    tags_->setText(s.tags);
    overlay_->setText(s.overlayText);
    applying_ = false;
}

// The default is an empty factory, which build() answers with the "not available" label.
// Overriding this provider with a factory that makes a widget is what puts a live panel in the
// tab.
const di::Provider<ReelLiveSetupFactory> reelLiveSetupPanelProvider{"reelLiveSetupPanelProvider",
                                                                          [](di::Ref&) { return ReelLiveSetupFactory(); }};
