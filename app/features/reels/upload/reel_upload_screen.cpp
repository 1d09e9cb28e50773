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

namespace {

constexpr const char* kUploadPrimary = "#D9B45A";
constexpr const char* kUploadGreen = "#3FB67A";
constexpr const char* kUploadError = "#F2716B";

QString upTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QLabel* upLabel(const QString& text, int size, bool bold, const char* color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3").arg(QString::fromLatin1(color)).arg(size).arg(bold ? "font-weight:700;" : ""));
    return l;
}

QToolButton* upChip(const QString& id, const QString& text, QWidget* parent) {
    auto* chip = new QToolButton(parent);
    chip->setObjectName(id);
    chip->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    chip->setCheckable(true);
    chip->setStyleSheet(QStringLiteral("QToolButton{color:white;border:1px solid #4A4550;border-radius:14px;padding:6px 10px;background:transparent;}"
                                       "QToolButton:checked{background:#D9B45A;color:#15131A;border-color:#D9B45A;}"
                                       "QToolButton:disabled{color:#77727C;}"));
    return chip;
}

QPushButton* upButton(const QString& id, const QString& text, bool filled, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    b->setMinimumHeight(44);
    // "text-align" keeps the icon beside the text in right-to-left (see live_ui::filledButton).
    b->setStyleSheet(filled ? QStringLiteral("QPushButton{text-align:center;background:#D9B45A;color:#15131A;border:none;border-radius:12px;font-weight:700;padding:0 16px;}"
                                             "QPushButton:disabled{background:#4A4550;color:#9A95A0;}")
                            : QStringLiteral("QPushButton{text-align:center;background:transparent;color:#D9B45A;border:1px solid #D9B45A;border-radius:12px;padding:0 16px;}"
                                             "QPushButton:disabled{color:#77727C;border-color:#4A4550;}"));
    return b;
}

QSlider* upSlider(const QString& id, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(id);
    // The trim range's look: a grey groove, gold up to a round gold handle.
    s->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{background:#4A4550;height:4px;border-radius:2px;}"
                                    "QSlider::sub-page:horizontal{background:#D9B45A;border-radius:2px;}"
                                    "QSlider::handle:horizontal{background:#D9B45A;border:2px solid #1B1206;width:16px;margin:-8px 0;border-radius:10px;}"
                                    "QSlider::handle:horizontal:focus{border:2px solid #FFFFFF;}"));
    return s;
}

// A wrapping row of chips: rows of `perRow`.
QGridLayout* upChipGrid(QWidget* host) {
    auto* grid = qobject_cast<QGridLayout*>(host->layout());
    if (!grid) {
        grid = new QGridLayout(host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
    }
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    return grid;
}

QString upSoundModeLabel(int i) {
    switch (i) {
    case 0: return upTr("الصوت الأصلي", "Original sound");
    case 1: return upTr("نشيد", "Nasheed");
    default: return upTr("صوتي", "My voice");
    }
}

template <class T>
void upSetSilently(T* w, int value) {
    const bool blocked = w->blockSignals(true);
    w->setValue(value);
    w->blockSignals(blocked);
}

}  // namespace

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
    di::ProviderContainer* container = &c;
    s.draftsChanged = [container] { container->invalidate(reelDraftsProvider); };
    s.myReelsChanged = [container] { container->invalidate(myUserReelsProvider); };
    return s;
}

ReelUploadScreen::ReelUploadScreen(di::ProviderContainer& container, ReelUploadInputs inputs, QWidget* parent)
    : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("ReelUploadScreen"));
    setStyleSheet(QStringLiteral("#ReelUploadScreen{background:#15131A;}"));
    // The screen watches the controller, so every opening starts from idle and the
    // controller lives while the page does.
    di::bindTo<UserReelUploadState>(bindings_, container, userReelUploadControllerProvider,
                                    [this](const UserReelUploadState&) { rebuild(); });
    flow_ = std::make_shared<ReelUploadFlow>(reelUploadServices(container), std::move(inputs), this);
    build();
    flow_->start();
    rebuild();
}

ReelUploadScreen::~ReelUploadScreen() { flow_->detachUi(); }

void ReelUploadScreen::showMessage(const QString& text) { showAppSnack(window(), text); }

void ReelUploadScreen::closeScreen() {
    if (container_->exists(goRouterProvider)) container_->read(goRouterProvider)->pop();
}

void ReelUploadScreen::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* title = upLabel(upTr("أضف لحظة مميزة", "Add a special moment"), 18, true, "#FFFFFF", this);
    title->setContentsMargins(16, 14, 16, 8);
    outer->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea>QWidget#qt_scrollarea_viewport>QWidget{background:transparent;}"
                                         "QLineEdit,QPlainTextEdit,QComboBox{color:white;background:#221F28;border:1px solid #4A4550;border-radius:10px;padding:8px;}"
                                         "QCheckBox{color:white;} QLabel{color:white;}"));
    outer->addWidget(scroll, 1);
    auto* body = new QWidget;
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
    tabLive_->setIcon(symbols::icon(u"fiber_manual_record", QColor(0xE5, 0x39, 0x35)));
    tabClip_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    symbols::setButtonIcon(tabClip_, u"movie");
    tabsRow->addWidget(tabClip_, 1);
    tabsRow->addWidget(tabLive_, 1);
    connect(tabClip_, &QToolButton::clicked, this, [this] {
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
    reply_->setStyleSheet(QStringLiteral("color:white;background:#221F28;border-radius:10px;padding:10px;"));
    f->addWidget(reply_);

    // Media.
    auto* mode = new QWidget(form_);
    mode->setObjectName(QStringLiteral("reel_upload_mode"));
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeVideo_ = upChip(QStringLiteral("reel_mode_video"), upTr("مقطع فيديو", "Video"), mode);
    modePhotos_ = upChip(QStringLiteral("reel_mode_photos"), upTr("منشور صور", "Photo post"), mode);
    modeRow->addWidget(modeVideo_, 1);
    modeRow->addWidget(modePhotos_, 1);
    connect(modeVideo_, &QToolButton::clicked, this, [this] { flow_->setPhotoMode(false); });
    connect(modePhotos_, &QToolButton::clicked, this, [this] { flow_->setPhotoMode(true); });
    f->addWidget(mode);
    mediaBox_ = new QPushButton(form_);
    mediaBox_->setIconSize(QSize(28, 28));
    mediaBox_->setStyleSheet(QStringLiteral("QPushButton{text-align:center;color:white;background:#221F28;border:1px dashed #4A4550;border-radius:14px;font-size:14px;}"));
    connect(mediaBox_, &QPushButton::clicked, this, [this] {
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
    mediaError_ = upLabel({}, 13, false, kUploadError, form_);
    f->addWidget(mediaError_);

    editor_ = new QWidget(form_);
    auto* e = new QVBoxLayout(editor_);
    e->setContentsMargins(0, 4, 0, 4);
    e->addWidget(upLabel(upTr("تحرير المقطع", "Edit the clip"), 15, true, "#FFFFFF", editor_));
    trimText_ = upLabel({}, 13, false, "#FFFFFF", editor_);
    e->addWidget(trimText_);
    auto* trim = new TrimRange(editor_);
    trim->setObjectName(QStringLiteral("reel_editor_trim"));
    trimStart_ = trim->start();
    trimEnd_ = trim->end();
    trimStart_->setObjectName(QStringLiteral("reel_editor_trim_start"));
    trimEnd_->setObjectName(QStringLiteral("reel_editor_trim_end"));
    trimStart_->setAccessibleName(upTr("بداية المقطع", "Clip start"));
    trimEnd_->setAccessibleName(upTr("نهاية المقطع", "Clip end"));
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
    coverPreview_->setFixedSize(54, 96);
    coverPreview_->setAlignment(Qt::AlignCenter);
    coverPreview_->setStyleSheet(QStringLiteral("background:#221F28;border-radius:8px;color:#A8A3AD;font-size:22px;"));
    coverRow->addWidget(cover_, 1);
    coverRow->addWidget(coverPreview_);
    e->addLayout(coverRow);
    connect(cover_, &QSlider::valueChanged, this, [this](int v) {
        flow_->setCoverMs(v);
        // Keys and clicks on the groove move it without a drag: their frame loads at once.
        if (cover_->isSliderDown()) return;
        auto t = flow_->loadCover(v);
        Q_UNUSED(t);
    });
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
    static const char* modes[] = {"ORIGINAL", "NASHEED", "VOICE"};
    static const char16_t* tileIcons[] = {u"volume_up", u"music_note", u"mic"};
    for (int i = 0; i < 3; ++i) {
        auto* tile = new QToolButton(sound_);
        tile->setObjectName(QStringLiteral("reel_sound_") + QString::fromLatin1(modes[i]));
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setText(upSoundModeLabel(i));
        tile->setIconSize(QSize(22, 22));
        tile->setProperty("tileIcon", QString::fromUtf16(tileIcons[i]));
        tile->setMinimumHeight(64);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tiles->addWidget(tile, 1);
        soundTiles_[i] = tile;
    }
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
    soundTitle_->setWordWrap(false);
    soundChange_ = upButton(QStringLiteral("reel_sound_change"), upTr("غيّر", "Change"), false, soundBar_);
    soundChange_->setMinimumHeight(32);
    connect(soundChange_, &QPushButton::clicked, this, [this] {
        auto t = flow_->form().soundMode == ReelSoundMode::voice ? recordVoice() : chooseNasheed();
        Q_UNUSED(t);
    });
    barTop->addWidget(soundTitle_, 1);
    barTop->addWidget(soundChange_);
    bar->addLayout(barTop);
    const auto volumeRow = [&](const QString& label, const QString& id, QLabel*& labelOut, QLabel*& valueOut, QSlider*& sliderOut) {
        auto* row = new QHBoxLayout;
        labelOut = upLabel(label, 13, false, "#FFFFFF", soundBar_);
        labelOut->setWordWrap(false);
        sliderOut = upSlider(id, soundBar_);
        sliderOut->setRange(0, 20);  // steps of 5 %
        sliderOut->setAccessibleName(label.isEmpty() ? upTr("صوت الموسيقى", "Sound volume") : label);
        valueOut = upLabel({}, 13, false, "#FFFFFF", soundBar_);
        valueOut->setMinimumWidth(44);
        row->addWidget(labelOut);
        row->addWidget(sliderOut, 1);
        row->addWidget(valueOut);
        bar->addLayout(row);
    };
    QLabel* clipLabel = nullptr;
    volumeRow(upTr("صوت المقطع", "Clip volume"), QStringLiteral("reel_sound_clip_volume"), clipLabel, clipVolumeText_, clipVolume_);
    volumeRow({}, QStringLiteral("reel_sound_volume"), soundVolumeLabel_, soundVolumeText_, soundVolume_);
    connect(clipVolume_, &QSlider::valueChanged, this, [this](int v) {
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
    templates_ = new QWidget(form_);
    f->addWidget(templates_);
    templateHint_ = upLabel({}, 13, false, kUploadPrimary, form_);
    templateHint_->setObjectName(QStringLiteral("reel_template_hint"));
    f->addWidget(templateHint_);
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
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) {
        flow_->edit().title = t;
        rebuild();
    });
    linkProduct_ = new LinkProductRow(container_->read(imageCacheProvider), [this] { pickLinkProduct(); },
                                      [this] { flow_->setLinkProduct(std::nullopt); }, form_);
    f->addWidget(linkProduct_);
    f->addWidget(upLabel(upTr("وصف اللحظة (اختياري)", "Moment description (optional)"), 13, false, "#B9B4BF", form_));
    description_ = new QPlainTextEdit(form_);
    alignWithReading(description_);
    description_->setObjectName(QStringLiteral("reel_upload_description"));
    description_->setAccessibleName(upTr("وصف اللحظة (اختياري)", "Moment description (optional)"));
    description_->setFixedHeight(84);
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        QString t = description_->toPlainText();
        if (t.size() > 2000) {
            t.truncate(2000);
            description_->setPlainText(t);
            return;
        }
        flow_->edit().description = t;
    });
    f->addWidget(description_);
    tags_ = field(QStringLiteral("reel_upload_tags"), upTr("وسوم (اختياري)", "Tags (optional)"), 0);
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
    testimonial_->setAccessibleName(testimonialLabel_->text());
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
    place_->onChanged([this](std::optional<QString> code) {
        flow_->edit().placeCode = std::move(code);
        rebuild();
    });
    f->addWidget(place_);
    f->addWidget(upLabel(upTr("ضمن سلسلة", "In a series"), 13, false, "#B9B4BF", form_));
    series_ = new QComboBox(form_);
    series_->setObjectName(QStringLiteral("reel_upload_series"));
    connect(series_, &QComboBox::activated, this, [this](int i) {
        const QVariant v = series_->itemData(i);
        if (v.toString() == QLatin1String("__new__")) {
            rebuild();
            auto t = newSeries();
            Q_UNUSED(t);
            return;
        }
        flow_->edit().seriesId = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        rebuild();
    });
    f->addWidget(series_);
    schedule_ = new QCheckBox(upTr("انشر لاحقًا", "Publish later"), form_);
    schedule_->setObjectName(QStringLiteral("reel_upload_schedule"));
    connect(schedule_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            flow_->setSchedule(std::nullopt);
            return;
        }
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
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    progressText_ = upLabel({}, 13, false, "#FFFFFF", actions_);
    progressText_->setAlignment(Qt::AlignCenter);
    uploadError_ = upLabel({}, 13, false, kUploadError, actions_);
    uploadError_->setObjectName(QStringLiteral("reel_upload_error"));
    uploadError_->setAlignment(Qt::AlignCenter);
    publish_ = upButton(QStringLiteral("reel_upload_submit"), {}, true, actions_);
    connect(publish_, &QPushButton::clicked, this, [this] {
        auto t = flow_->submit();
        Q_UNUSED(t);
    });
    saveDraft_ = upButton(QStringLiteral("reel_upload_save_draft"), upTr("احفظ مسوّدة", "Save draft"), false, actions_);
    symbols::setButtonIcon(saveDraft_, u"save");
    connect(saveDraft_, &QPushButton::clicked, this, [this] {
        auto t = flow_->saveDraft();
        Q_UNUSED(t);
    });
    for (QWidget* w : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(progressText_), static_cast<QWidget*>(uploadError_),
                       static_cast<QWidget*>(publish_), static_cast<QWidget*>(saveDraft_)})
        a->addWidget(w);
    f->addWidget(actions_);
    column_->addStretch();

    // The restored texts.
    const ReelUploadForm& s = flow_->form();
    applying_ = true;
    title_->setText(s.title);
    description_->setPlainText(s.description);
    tags_->setText(s.tags);
    overlay_->setText(s.overlayText);
    applying_ = false;
}

void ReelUploadScreen::rebuildChips() {
    const ReelUploadForm& s = flow_->form();
    const bool enabled = !flow_->busy();
    QGridLayout* grid = upChipGrid(templates_);
    int i = 0;
    for (const auto& t : reel_upload::templates()) {
        const QString code = QString::fromLatin1(t.code);
        auto* chip = upChip(QStringLiteral("reelTemplate_") + code, reel_upload::templateLabel(code), templates_);
        chip->setChecked(s.templateCode == code);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, code](bool on) {
            flow_->chooseTemplate(on ? std::optional<QString>(code) : std::nullopt);
        });
        grid->addWidget(chip, i / 3, i % 3);
        ++i;
    }
    grid = upChipGrid(overlayPos_);
    static const std::pair<const char*, std::pair<const char*, const char*>> positions[] = {
        {"TOP", {"أعلى", "Top"}}, {"CENTER", {"وسط", "Middle"}}, {"BOTTOM", {"أسفل", "Bottom"}}};
    i = 0;
    for (const auto& [pos, label] : positions) {
        const QString p = QString::fromLatin1(pos);
        auto* chip = upChip(QStringLiteral("reelOverlayPos_") + p, upTr(label.first, label.second), overlayPos_);
        chip->setChecked(s.overlayPos == p);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, p] {
            flow_->edit().overlayPos = p;
            rebuild();
        });
        grid->addWidget(chip, 0, i++);
    }
    grid = upChipGrid(postKinds_);
    i = 0;
    for (ReelPostKind k : {ReelPostKind::normal, ReelPostKind::buyRequest, ReelPostKind::opportunity, ReelPostKind::testimonial}) {
        if (k == ReelPostKind::testimonial && !flow_->showsTestimonialChip()) continue;
        auto* chip = upChip(QStringLiteral("reelPostKind_") + wireOf(k), reel_upload::postKindLabel(k), postKinds_);
        chip->setChecked(s.postKind == k);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, k] { flow_->setPostKind(k); });
        grid->addWidget(chip, i / 2, i % 2);
        ++i;
    }
    grid = upChipGrid(categories_);
    i = 0;
    for (const QString& code : reelCategoryCodes()) {
        auto* chip = upChip(QStringLiteral("reelCategory_") + code, reelCategoryLabel(code), categories_);
        chip->setChecked(s.category == code);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, code](bool on) {
            flow_->edit().category = on ? std::optional<QString>(code) : std::nullopt;
            rebuild();
        });
        grid->addWidget(chip, i / 3, i % 3);
        ++i;
    }
}

void ReelUploadScreen::rebuild() {
    if (applying_ || !form_) return;
    applying_ = true;
    const ReelUploadForm& s = flow_->form();
    const UserReelUploadState& up = flow_->uploadState();
    const bool busy = flow_->busy();
    const bool done = std::holds_alternative<UserReelUploadDone>(up);

    if (result_) {
        result_->deleteLater();
        result_ = nullptr;
    }
    if (done) {
        result_ = resultView(std::get<UserReelUploadDone>(up));
        column_->insertWidget(0, result_);
    }
    tabs_->setVisible(!done && flow_->showsTabs());
    tabClip_->setChecked(!s.liveTab);
    tabLive_->setChecked(s.liveTab);
    tabs_->setEnabled(!busy);
    live_->setVisible(!done && s.liveTab);
    form_->setVisible(!done && !s.liveTab);
    form_->setEnabled(true);

    if (const auto& r = flow_->inputs().replyTo) {
        const QString t = r->title.value_or(QString()).trimmed();
        symbols::setWithIcon(reply_, u"reply",
                             upTr("تردّ بمقطع على: %1", "Replying with a clip to: %1").arg(t.isEmpty() ? upTr("ردّ على مقطع", "Reply to a clip") : t));
    }
    reply_->setVisible(flow_->inputs().replyTo.has_value());

    modeVideo_->setChecked(!s.photoMode);
    modePhotos_->setChecked(s.photoMode);
    for (QWidget* w : {static_cast<QWidget*>(modeVideo_), static_cast<QWidget*>(modePhotos_), static_cast<QWidget*>(mediaBox_),
                       static_cast<QWidget*>(camera_)})
        w->setEnabled(!busy);
    if (s.photoMode) {
        mediaBox_->setObjectName(QStringLiteral("reel_upload_photos_pick"));
        mediaBox_->setFixedHeight(120);
        mediaBox_->setText(s.photoPaths.isEmpty() ? upTr("اختر حتى ١٠ صور", "Pick up to 10 photos")
                                                  : upTr("%1 صور مختارة — اضغط لتغييرها", "%1 photos picked — tap to change").arg(s.photoPaths.size()));
        mediaBox_->setIcon(s.photoPaths.isEmpty() ? symbols::icon(u"add_a_photo", QColor(0xD9, 0xB4, 0x5A)) : symbols::icon(u"check_circle", QColor(0x3F, 0xB6, 0x7A)));
    } else {
        mediaBox_->setObjectName(QStringLiteral("reel_upload_pick"));
        mediaBox_->setFixedHeight(160);
        mediaBox_->setText(!s.video ? upTr("اختر لحظتك من جهازك", "Choose your moment from your device")
                                    : upTr("فيديو جاهز: %1 ثانية · %2 م.ب", "Video ready: %1s · %2 MB")
                                          .arg(s.videoSeconds)
                                          .arg(reel_upload::megabytes(s.videoBytes)));
        mediaBox_->setIcon(!s.video ? symbols::icon(u"video_library", QColor(0xD9, 0xB4, 0x5A)) : symbols::icon(u"check_circle", QColor(0x3F, 0xB6, 0x7A)));
    }
    camera_->setVisible(!s.photoMode);
    mediaError_->setVisible(s.localError.has_value());
    if (s.localError) mediaError_->setText(reel_upload::mediaErrorText(*s.localError));

    editor_->setVisible(flow_->showsClipEditor());
    editor_->setEnabled(!busy);
    if (flow_->showsClipEditor()) {
        const qint64 end = s.trimEnd > 0 ? s.trimEnd : s.videoSeconds;
        trimText_->setText(upTr("قصّ: من %1 إلى %2", "Trim: %1 to %2").arg(reelMmss(s.trimStart), reelMmss(end)));
        auto* range = qobject_cast<TrimRange*>(trimStart_->parentWidget());
        range->setRange(0, int(s.videoSeconds));
        range->setValues(int(s.trimStart), int(end));
        const bool b = cover_->blockSignals(true);
        cover_->setRange(0, int(s.videoSeconds * 1000));
        cover_->setValue(int(std::clamp<qint64>(s.coverMs.value_or(0), 0, s.videoSeconds * 1000)));
        cover_->blockSignals(b);
        QPixmap pix;
        if (s.coverBytes && pix.loadFromData(*s.coverBytes)) {
            coverPreview_->setPixmap(pix.scaled(54, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 54, 96));
        } else {
            coverPreview_->setPixmap({});
            symbols::setGlyph(coverPreview_, u"image", 22);
        }
    }

    sound_->setVisible(!s.photoMode && s.video.has_value());
    sound_->setEnabled(!busy);
    const int current = s.soundMode == ReelSoundMode::original ? 0 : s.soundMode == ReelSoundMode::nasheed ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        soundTiles_[i]->setIcon(symbols::icon(soundTiles_[i]->property("tileIcon").toString(),
                                              i == current ? QColor(0xD9, 0xB4, 0x5A) : QColor(0xB9, 0xB4, 0xBF)));
        soundTiles_[i]->setStyleSheet(i == current ? QStringLiteral("QToolButton{background:#3A3020;border:2px solid #D9B45A;border-radius:12px;color:#D9B45A;font-weight:800;}")
                                                   : QStringLiteral("QToolButton{background:#221F28;border:1px solid #4A4550;border-radius:12px;color:#B9B4BF;}"));
    }
    soundBar_->setVisible(s.soundMode != ReelSoundMode::original);
    symbols::setWithIcon(soundTitle_, s.soundMode == ReelSoundMode::voice ? u"mic" : u"music_note",
                         s.soundMode == ReelSoundMode::voice ? upTr("تسجيلك بصوتك", "Your recorded voice") : (s.sound ? s.sound->title : QString()));
    soundVolumeLabel_->setText(s.soundMode == ReelSoundMode::voice ? upTr("صوت تسجيلك", "Voice volume") : upTr("صوت النشيد", "Nasheed volume"));
    upSetSilently(clipVolume_, s.clipVolume / 5);
    upSetSilently(soundVolume_, s.soundVolume / 5);
    clipVolumeText_->setText(QStringLiteral("%1%").arg(s.clipVolume));
    soundVolumeText_->setText(QStringLiteral("%1%").arg(s.soundVolume));

    rebuildChips();
    templateHint_->setVisible(s.templateCode.has_value());
    if (s.templateCode) templateHint_->setText(reel_upload::templateHint(*s.templateCode));
    for (QWidget* w : {static_cast<QWidget*>(title_), static_cast<QWidget*>(description_), static_cast<QWidget*>(tags_),
                       static_cast<QWidget*>(overlay_), static_cast<QWidget*>(testimonial_), static_cast<QWidget*>(place_),
                       static_cast<QWidget*>(series_), static_cast<QWidget*>(schedule_)})
        w->setEnabled(!busy);
    linkProduct_->setProduct(s.linkProduct, !busy);
    overlayPos_->setVisible(!s.overlayText.trimmed().isEmpty());

    testimonial_->setVisible(s.postKind == ReelPostKind::testimonial);
    testimonialLabel_->setVisible(s.postKind == ReelPostKind::testimonial);
    testimonial_->clear();
    for (const auto& d : s.testimonialDeals) {
        testimonial_->addItem(upTr("%1 — مع %2", "%1 — with %2").arg(d.title, d.sellerName), d.tradeId);
        if (s.testimonialDeal && s.testimonialDeal->tradeId == d.tradeId) testimonial_->setCurrentIndex(testimonial_->count() - 1);
    }
    const std::optional<QString> hint = reel_upload::postKindHint(s.postKind);
    postKindHint_->setVisible(hint.has_value());
    if (hint) postKindHint_->setText(*hint);

    place_->setVisible(!s.places.empty());
    placeLabel_->setVisible(!s.places.empty());
    place_->setPlaces(s.places, s.placeCode);
    series_->clear();
    series_->addItem(upTr("بلا سلسلة", "No series"));
    for (const auto& ser : s.mySeries) {
        series_->addItem(ser.title, ser.id);
        if (s.seriesId == ser.id) series_->setCurrentIndex(series_->count() - 1);
    }
    series_->addItem(QStringLiteral("+ ") + upTr("سلسلة جديدة", "New series"), QStringLiteral("__new__"));
    // Its key, in the same item-key role the place picker uses.
    series_->setItemData(series_->count() - 1, QStringLiteral("reel_upload_series_new"), ReelPlacePicker::keyRole);
    schedule_->setChecked(s.scheduledAt.has_value());
    scheduleText_->setText(s.scheduledAt ? upTr("سيُنشر في %1", "Will publish on %1").arg(reelWhenLabel(*s.scheduledAt))
                                         : upTr("اختر اليوم والساعة", "Pick the day and time"));

    const auto* progress = std::get_if<UserReelUploadInProgress>(&up);
    const bool working = s.preparing || progress;
    progress_->setVisible(working);
    progressText_->setVisible(working);
    if (s.preparing || (progress && progress->progress <= 0)) {
        progress_->setRange(0, 0);
    } else if (progress) {
        progress_->setRange(0, 1000);
        progress_->setValue(int(progress->progress * 1000));
    }
    progressText_->setText(s.preparing ? upTr("نجهّز المقطع…", "Preparing the clip…")
                                       : upTr("جارٍ رفع لحظتك… أبقِ التطبيق مفتوحًا", "Uploading your moment… keep the app open"));
    const auto* failed = std::get_if<UserReelUploadFailed>(&up);
    uploadError_->setVisible(!working && failed);
    if (failed) uploadError_->setText(reel_upload::errorText(failed->code, s.photoMode));
    publish_->setVisible(!working);
    saveDraft_->setVisible(!working);
    publish_->setText(s.scheduledAt ? upTr("انشر لاحقًا", "Publish later") : upTr("انشر لحظتك", "Publish your moment"));
    symbols::setButtonIcon(publish_, s.scheduledAt ? u"schedule" : u"file_upload");
    publish_->setEnabled(flow_->canPublish());
    saveDraft_->setEnabled(flow_->canSaveDraft());
    applying_ = false;
}

QWidget* ReelUploadScreen::resultView(const UserReelUploadDone& done) {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("reel_upload_result"));
    auto* v = new QVBoxLayout(view);
    v->setContentsMargins(8, 48, 8, 24);
    v->setSpacing(12);
    QString symbol, heading, body;
    const char* color = kUploadGreen;
    switch (reel_upload::resultKind(done.reel, done.published)) {
    case ReelResultKind::scheduled: {
        symbol = QStringLiteral("schedule");
        heading = upTr("سيُنشر مقطعك في موعده", "Your clip will publish on time");
        const QDateTime at = QDateTime::fromString(*done.reel.scheduledAt, Qt::ISODateWithMs).toLocalTime();
        body = upTr("سيُنشر في %1\nيظهر في «مقاطعي» الآن، وللناس في الموعد الذي اخترته.",
                    "Will publish on %1\nIt is in «My clips» now, and public at the time you chose.")
                   .arg(reelWhenLabel(at));
        break;
    }
    case ReelResultKind::live:
        symbol = QStringLiteral("check_circle");
        heading = upTr("نُشرت لحظتك!", "Your moment is live!");
        body = upTr("مقطعك الآن في سيل المقاطع يراه الجميع.", "Everyone can see it in the moments feed right now.");
        break;
    case ReelResultKind::review:
        symbol = QStringLiteral("hourglass_empty");
        color = kUploadPrimary;
        heading = upTr("مقطعك قيد المراجعة", "Your moment is in review");
        body = upTr("سيظهر للجميع فور اعتماده، وستجده في «مقاطعي».", "It goes live once approved — track it under \"My moments\".");
        break;
    }
    auto* icon = upLabel({}, 56, false, color, view);
    symbols::setGlyph(icon, symbol, 56);
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto* h = upLabel(heading, 20, true, "#FFFFFF", view);
    h->setAlignment(Qt::AlignCenter);
    v->addWidget(h);
    auto* b = upLabel(body, 14, false, "#B9B4BF", view);
    b->setAlignment(Qt::AlignCenter);
    v->addWidget(b);
    auto* ok = upButton(QStringLiteral("reel_upload_done"), upTr("تم", "Done"), true, view);
    connect(ok, &QPushButton::clicked, this, [this] { closeScreen(); });
    v->addWidget(ok);
    return view;
}

QCoro::Task<> ReelUploadScreen::pickVideo(bool fromCamera) {
    QPointer<ReelUploadScreen> self(this);
    flow_->clearLocalError();
    auto flow = flow_;
    auto camera = container_->read(platform::cameraCaptureProvider);
    auto picker = container_->read(platform::filePickerProvider);
    auto media = container_->read(reelMediaToolsProvider);
    std::optional<QString> path;
    try {
        if (fromCamera && camera && camera->hasCamera()) {
            auto capture = camera->captureVideo(this, {});
            if (auto shot = co_await std::move(capture)) path = shot->path;
        } else {
            auto awaited42 = picker->pickFiles(this, {platform::PickKind::videos, 1, false, {}});
            const auto files = co_await std::move(awaited42);
            if (!files.isEmpty()) path = files.first().path;
        }
    } catch (...) {
        path.reset();
    }
    if (!path || !self) co_return;
    const qint64 bytes = QFileInfo(*path).size();
    auto awaited43 = media->durationSeconds(*path);
    const std::optional<qint64> seconds = co_await std::move(awaited43);
    if (!self) co_return;
    flow->applyPickedVideo(*path, bytes, seconds);
}

QCoro::Task<> ReelUploadScreen::pickPhotos() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    auto picker = container_->read(platform::filePickerProvider);
    auto encoder = container_->read(platform::imageEncoderProvider);
    auto files = container_->read(platform::privateFilesProvider);
    QList<platform::PickedFile> picked;
    try {
        auto awaited44 = picker->pickFiles(this, {platform::PickKind::images, kReelMaxPhotos, true, {}});
        picked = co_await std::move(awaited44);
    } catch (...) {
        co_return;
    }
    if (!self || picked.isEmpty()) co_return;
    QStringList paths;
    for (const auto& p : picked.mid(0, kReelMaxPhotos)) {
        // JPEG at 85, at most 1600 wide, kept in the private folder.
        QString path = p.path;
        if (p.bytes && encoder && files) {
            QSize size = encoder->imageSize(*p.bytes);
            if (size.width() > 1600) size = QSize(1600, size.height() * 1600 / size.width());
            const QByteArray jpeg = encoder->encodeJpeg(*p.bytes, size, 85);
            if (!jpeg.isEmpty()) {
                try {
                    path = files->write(QStringLiteral("reel_photo"), QFileInfo(p.name).completeBaseName() + QStringLiteral(".jpg"), jpeg);
                } catch (...) {
                }
            }
        }
        paths << path;
    }
    flow->applyPickedPhotos(paths);
}

QCoro::Task<> ReelUploadScreen::chooseNasheed() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    auto sheet = showReelSoundSheet(this, container_->read(reelSoundsRepositoryProvider), container_->read(reelTimersProvider));
    const std::optional<ReelSound> sound = co_await std::move(sheet);
    if (self && sound) flow->chooseNasheed(*sound);
}

QCoro::Task<> ReelUploadScreen::recordVoice() {
    if (!flow_->form().video) co_return;
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    const auto [start, end] = flow_->voiceStretch();
    auto awaited46 = openVoiceOverScreen(this, *container_, *flow_->form().video, start, end);
    const std::optional<QString> take = co_await std::move(awaited46);
    if (self && take) flow->useVoice(*take);
}

QCoro::Task<> ReelUploadScreen::pickSchedule() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    const QDateTime now = container_->read(reelTimersProvider)->now();
    const QDateTime initial = flow_->form().scheduledAt.value_or(now.addSecs(3600));
    const auto [first, last] = reel_upload::scheduleWindow(now);
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(upTr("اختر اليوم والساعة", "Pick the day and time"));
    auto* v = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    styleCalendar(calendar);
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial.date());
    QTimeEdit* time = createClockTimeEdit(initial.time(), dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    v->addWidget(calendar);
    v->addWidget(time);
    v->addWidget(buttons);
    QDate day;
    QTime at;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&day, &at, calendar, time] {
        day = calendar->selectedDate();
        at = time->time();
    });
    dialog->open();
    const int result = co_await platform::dialogFinished(dialog);
    if (!self) co_return;
    if (result != QDialog::Accepted || !day.isValid()) {
        rebuild();
        co_return;
    }
    flow->setSchedule(reel_upload::scheduleCandidate(day, at, now));
}

QCoro::Task<> ReelUploadScreen::newSeries() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(upTr("سلسلة جديدة", "New series"));
    auto* v = new QVBoxLayout(dialog);
    auto* name = new QLineEdit(dialog);
    name->setObjectName(QStringLiteral("reel_series_new_title"));
    name->setMaxLength(80);
    name->setPlaceholderText(upTr("اسم السلسلة", "Series name"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("reel_series_new_save"));
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    v->addWidget(name);
    v->addWidget(buttons);
    QString chosen;
    QObject::connect(dialog, &QDialog::accepted, dialog, [&chosen, name] { chosen = name->text().trimmed(); });
    dialog->open();
    name->setFocus();
    const int result = co_await platform::dialogFinished(dialog);
    if (!self || result != QDialog::Accepted) co_return;
    auto awaited47 = flow->createSeries(chosen);
    co_await std::move(awaited47);
}

QCoro::Task<> ReelUploadScreen::pickLinkProduct() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    std::optional<QString> linked;
    if (flow->form().linkProduct) linked = flow->form().linkProduct->id;
    auto sheet = showLinkProductSheet(clipProductLinkUiFor(this, *container_), linked);
    const std::optional<LinkProductChoice> choice = co_await std::move(sheet);
    if (!self || !choice) co_return;
    if (choice->remove) flow->setLinkProduct(std::nullopt);
    else if (choice->product) flow->setLinkProduct(choice->product);
}

const di::Provider<ReelLiveSetupFactory> reelLiveSetupPanelProvider{"reelLiveSetupPanelProvider",
                                                                          [](di::Ref&) { return ReelLiveSetupFactory(); }};
