/*
 * Draws the upload page from the flow's state. rebuild reads the form and the upload state,
 * chooses between result, Live panel and form, and then writes the controls; it calls rebuildChips
 * for the chip rows and resultView once an upload is done. Clicks on chips go the other way:
 * template and post kind chips call the flow, while overlay position and category chips write the
 * form and rebuild the page themselves.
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
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_sound_widgets.h"
#include "app/platform/camera_capture.h"
#include "app/platform/dialog_await.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/reels/upload/reel_upload_parts.h"
#include "app/features/reels/upload/trim_range.h"

// Refills the four chip rows from the form. The chips are made anew on each call, so a click
// handler has to change the form and not just the button, or the choice is gone at the next
// rebuild.
void ReelUploadScreen::rebuildChips() {
    const ReelUploadForm& s = flow_->form();
    const bool enabled = !flow_->busy();
    QLayout* grid = upChipGrid(templates_);
    for (const auto& t : reel_upload::templates()) {
        const QString code = QString::fromLatin1(t.code);
        auto* chip = upChip(QStringLiteral("reelTemplate_") + code, reel_upload::templateLabel(code), templates_);
        chip->setChecked(s.templateCode == code);
        chip->setEnabled(enabled);
        // The handler runs after the loop has moved on, so code is captured by value. Clicking the
        // chosen chip again gives on = false and clears the template.
        connect(chip, &QToolButton::clicked, this, [this, code](bool on) {
            flow_->chooseTemplate(on ? std::optional<QString>(code) : std::nullopt);
        });
        grid->addWidget(chip);
    }
    grid = upChipGrid(overlayPos_);
    static const std::pair<const char*, std::pair<const char*, const char*>> positions[] = {
        {"TOP", {"أعلى", "Top"}}, {"CENTER", {"وسط", "Middle"}}, {"BOTTOM", {"أسفل", "Bottom"}}};
    for (const auto& [pos, label] : positions) {
        const QString p = QString::fromLatin1(pos);
        auto* chip = upChip(QStringLiteral("reelOverlayPos_") + p, upTr(label.first, label.second), overlayPos_);
        chip->setChecked(s.overlayPos == p);
        chip->setEnabled(enabled);
        // This handler ignores the new checked state: clicking TOP while TOP is chosen writes TOP
        // again and the rebuild checks it again, so a position cannot be clicked away.
        connect(chip, &QToolButton::clicked, this, [this, p] {
            flow_->edit().overlayPos = p;
            rebuild();
        });
        grid->addWidget(chip);
    }
    grid = upChipGrid(postKinds_);
    for (ReelPostKind k : {ReelPostKind::normal, ReelPostKind::buyRequest, ReelPostKind::opportunity, ReelPostKind::testimonial}) {
        // The testimonial kind gets a chip only when the flow allows it.
        if (k == ReelPostKind::testimonial && !flow_->showsTestimonialChip()) continue;
        auto* chip = upChip(QStringLiteral("reelPostKind_") + wireOf(k), reel_upload::postKindLabel(k), postKinds_);
        chip->setChecked(s.postKind == k);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, k] { flow_->setPostKind(k); });
        grid->addWidget(chip);
    }
    grid = upChipGrid(categories_);
    for (const QString& code : reelCategoryCodes()) {
        auto* chip = upChip(QStringLiteral("reelCategory_") + code, reelCategoryLabel(code), categories_);
        chip->setChecked(s.category == code);
        chip->setEnabled(enabled);
        connect(chip, &QToolButton::clicked, this, [this, code](bool on) {
            // The form is changed in place, so the handler asks for the rebuild itself. A second
            // click on the chosen category stores nullopt, which leaves no chip checked.
            flow_->edit().category = on ? std::optional<QString>(code) : std::nullopt;
            rebuild();
        });
        grid->addWidget(chip);
    }
}

// Writes the whole page, whatever changed. Setters below can raise signals that lead back here,
// and applying_ makes such a nested call return at once. It is cleared only on the last line, so
// an early return added in between would block all later rebuilds.
void ReelUploadScreen::rebuild() {
    if (applying_ || !form_) return;
    applying_ = true;
    const ReelUploadForm& s = flow_->form();
    const UserReelUploadState& up = flow_->uploadState();
    const bool busy = flow_->busy();
    const bool done = std::holds_alternative<UserReelUploadDone>(up);

    // The old result view goes before a new one is made, so repeated rebuilds in the done state do
    // not stack views. deleteLater waits for the event loop, which keeps the view's button alive
    // if the rebuild began in its click.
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
    // Just one of result, Live panel and form is on show: done wins over the Live tab, and the
    // Live tab over the form.
    live_->setVisible(!done && s.liveTab);
    form_->setVisible(!done && !s.liveTab);
    form_->setEnabled(true);

    if (const auto& r = flow_->inputs().replyTo) {
        // A title that is missing or only spaces counts as none, and the general wording takes its
        // place.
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
        // One button serves both modes and changes its object name with them, so code that finds
        // it by name must know the mode.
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
        // A trimEnd of 0 stands for the end of the video: with 42 seconds and trimEnd 0, the end
        // shown is 42.
        const qint64 end = s.trimEnd > 0 ? s.trimEnd : s.videoSeconds;
        trimText_->setText(upTr("قصّ: من %1 إلى %2", "Trim: %1 to %2").arg(reelMmss(s.trimStart), reelMmss(end)));
        // trimStart_ must stay a direct child of a TrimRange, since that is how the range is
        // found. The limits go in before the values because a slider clamps what it is given:
        // under an earlier range of 0 to 10, an end of 42 would be cut to 10.
        auto* range = qobject_cast<TrimRange*>(trimStart_->parentWidget());
        range->setRange(0, int(s.videoSeconds));
        range->setValues(int(s.trimStart), int(end));
        // Each handle is read with the moment it stands at.
        trimStart_->setAccessibleName(upTr("بداية المقطع %1", "Clip start %1").arg(reelMmss(s.trimStart)));
        trimEnd_->setAccessibleName(upTr("نهاية المقطع %1", "Clip end %1").arg(reelMmss(end)));
        // The slider counts milliseconds, so 42 seconds give 0 to 42000, and a cover time past the
        // end is pulled back to it. Signals are blocked so that listeners do not take this refresh
        // for a choice by the user.
        const bool b = cover_->blockSignals(true);
        cover_->setRange(0, int(s.videoSeconds * 1000));
        cover_->setValue(int(std::clamp<qint64>(s.coverMs.value_or(0), 0, s.videoSeconds * 1000)));
        cover_->blockSignals(b);
        QPixmap pix;
        // Bytes that are absent or do not decode lead to the icon below. A picture is scaled until
        // it covers 54 by 96 and then cut from the top left: a square one becomes 96 by 96 and
        // keeps its left 54 columns.
        if (s.coverBytes && pix.loadFromData(*s.coverBytes)) {
            coverPreview_->setPixmap(pix.scaled(54, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 54, 96));
        } else {
            coverPreview_->setPixmap({});
            symbols::setGlyph(coverPreview_, u"image", 22);
        }
    }

    sound_->setVisible(!s.photoMode && s.video.has_value());
    sound_->setEnabled(!busy);
    // The index follows the order original, nasheed, voice, and soundTiles_ has to be filled in
    // that order.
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
    // One slider step is five percent: a volume of 85 puts the slider at 17 while the text shows
    // 85%.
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
    // The list is refilled on each rebuild, so the chosen deal is found again by its trade id and
    // not by its row, which can shift when the deals change.
    testimonial_->clear();
    for (const auto& d : s.testimonialDeals) {
        // Both values go in with one arg call, so a title that itself contains %2 is shown as
        // written and not filled with the seller's name.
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
    // This item carries no id. As the first one added to an empty box it is current, and stays so
    // unless a series below has the form's id.
    series_->addItem(upTr("بلا سلسلة", "No series"));
    for (const auto& ser : s.mySeries) {
        series_->addItem(ser.title, ser.id);
        if (s.seriesId == ser.id) series_->setCurrentIndex(series_->count() - 1);
    }
    // __new__ stands where the other items have a series id, so whoever reads the current data
    // must test for it before using it as an id.
    series_->addItem(QStringLiteral("+ ") + upTr("سلسلة جديدة", "New series"), QStringLiteral("__new__"));
    // Its key, in the same item-key role the place picker uses.
    series_->setItemData(series_->count() - 1, QStringLiteral("reel_upload_series_new"), ReelPlacePicker::keyRole);
    schedule_->setChecked(s.scheduledAt.has_value());
    scheduleText_->setText(s.scheduledAt ? upTr("سيُنشر في %1", "Will publish on %1").arg(reelWhenLabel(*s.scheduledAt))
                                         : upTr("اختر اليوم والساعة", "Pick the day and time"));

    const auto* progress = std::get_if<UserReelUploadInProgress>(&up);
    // Preparing counts as work just like the upload itself: both show the bar and hide the error
    // and the two buttons.
    const bool working = s.preparing || progress;
    progress_->setVisible(working);
    progressText_->setVisible(working);
    // A range of 0 to 0 turns the bar into a busy indicator, used until there is a share to show.
    // After that the share is scaled by 1000, so 0.375 stands at 375.
    if (s.preparing || (progress && progress->progress <= 0)) {
        progress_->setRange(0, 0);
    } else if (progress) {
        progress_->setRange(0, 1000);
        progress_->setValue(int(progress->progress * 1000));
    }
    progressText_->setText(s.preparing ? upTr("نجهّز المقطع…", "Preparing the clip…")
                                       : upTr("جارٍ رفع لحظتك… أبقِ التطبيق مفتوحًا", "Uploading your moment… keep the app open"));
    const auto* failed = std::get_if<UserReelUploadFailed>(&up);
    // A failure still held in the upload state stays hidden while a new try is being prepared.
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

// Builds the closing view, with icon, colour and text chosen by the kind of result. The view is
// made without a parent and gets one when rebuild inserts it into column_, so a caller that does
// not place it has to delete it.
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
        // resultKind may answer scheduled only for a reel whose scheduledAt is set, since it is
        // dereferenced here. The instant is shown in local time: 18:00 UTC reads as 21:00 three
        // hours to the east.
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
