/*
 * Runs the steps of the upload page that wait for the user: picking a video or photos, choosing a
 * sound, recording a voice, setting a time, naming a series and linking a product. Each is a
 * coroutine that opens a picker or sheet, waits, and passes the result to the flow object, which
 * holds the form. The page can be closed during any wait, so each keeps a QPointer to it and its
 * own shared pointer to the flow, and checks the QPointer after waiting, before it applies a
 * result. A cancelled step leaves the form's choice as it was.
 */
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/upload/reel_upload_screen.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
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
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_sound_widgets.h"
#include "app/platform/camera_capture.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/reels/upload/reel_upload_parts.h"

// Gets a path from the camera or the file picker, then measures the file and gives path, size and
// length to the flow together.
QCoro::Task<> ReelUploadScreen::pickVideo(bool fromCamera) {
    QPointer<ReelUploadScreen> self(this);
    // An old error goes away as soon as a new pick starts, even if that pick is then cancelled.
    flow_->clearLocalError();
    // The coroutine's own share keeps the flow alive across the waits; flow_ belongs to the page
    // and can't be read once the page is gone.
    auto flow = flow_;
    auto camera = container_->read(platform::cameraCaptureProvider);
    auto picker = container_->read(platform::filePickerProvider);
    auto media = container_->read(reelMediaToolsProvider);
    std::optional<QString> path;
    try {
        // A request for the camera falls through to the file picker when there is no camera
        // service or no camera.
        if (fromCamera && camera && camera->hasCamera()) {
            auto capture = camera->captureVideo(this, {});
            if (auto shot = co_await std::move(capture)) path = shot->path;
        } else {
            auto awaited42 = picker->pickFiles(this, {platform::PickKind::videos, 1, false, {}});
            const auto files = co_await std::move(awaited42);
            if (!files.isEmpty()) path = files.first().path;
        }
    } catch (...) {
        // A picker or camera that throws is treated like a cancel: path is empty and the next line
        // ends the step without a message.
        path.reset();
    }
    if (!path || !self) co_return;
    const qint64 bytes = QFileInfo(*path).size();
    // The length is read after the choice is known and may take time, which is why self is checked
    // a second time below. It stays optional: an empty value is passed on as it is, and the flow
    // decides what that means.
    auto awaited43 = media->durationSeconds(*path);
    const std::optional<qint64> seconds = co_await std::move(awaited43);
    if (!self) co_return;
    flow->applyPickedVideo(*path, bytes, seconds);
}

// Lets the user choose several images, shrinks and re-encodes those it can, and hands the paths to
// the flow in the order they were picked.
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
    // The picker is already asked for at most kReelMaxPhotos; mid() holds the limit here even if
    // more come back.
    for (const auto& p : picked.mid(0, kReelMaxPhotos)) {
        // JPEG at 85, at most 1600 wide, kept in the private folder.
        QString path = p.path;
        // The picked file's own path is the fallback throughout: it stands when the bytes, the
        // encoder or the private folder are absent.
        if (p.bytes && encoder && files) {
            QSize size = encoder->imageSize(*p.bytes);
            // A 4000 x 3000 photo becomes 1600 x 1200: 3000 * 1600 / 4000. The multiplication
            // comes first because whole-number division would otherwise lose the ratio. Narrower
            // photos keep their size.
            if (size.width() > 1600) size = QSize(1600, size.height() * 1600 / size.width());
            const QByteArray jpeg = encoder->encodeJpeg(*p.bytes, size, 85);
            if (!jpeg.isEmpty()) {
                try {
                    // completeBaseName() drops just the last suffix, so "beach.day.png" is written
                    // as "beach.day.jpg". If write() throws, the assignment doesn't happen and
                    // path still names the picked file, so one failed copy doesn't lose the photo.
                    path = files->write(QStringLiteral("reel_photo"), QFileInfo(p.name).completeBaseName() + QStringLiteral(".jpg"), jpeg);
                } catch (...) {
                }
            }
        }
        paths << path;
    }
    flow->applyPickedPhotos(paths);
}

// Opens the sound sheet and sets the nasheed if one was chosen; closing the sheet without a choice
// leaves the present sound alone.
QCoro::Task<> ReelUploadScreen::chooseNasheed() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    auto sheet = showReelSoundSheet(this, container_->read(reelSoundsRepositoryProvider), container_->read(reelTimersProvider));
    const std::optional<ReelSound> sound = co_await std::move(sheet);
    if (self && sound) flow->chooseNasheed(*sound);
}

QCoro::Task<> ReelUploadScreen::recordVoice() {
    // The voice is recorded against the picked video, and the form's optional is dereferenced
    // below, so without a video there is nothing to open.
    if (!flow_->form().video) co_return;
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    // The stretch is read before the recording screen opens and stays fixed for that take.
    const auto [start, end] = flow_->voiceStretch();
    auto awaited46 = openVoiceOverScreen(this, *container_, *flow_->form().video, start, end);
    const std::optional<QString> take = co_await std::move(awaited46);
    if (self && take) flow->useVoice(*take);
}

namespace {
// A picker sheet of the upload page: its title, what it holds, and "Cancel" beside the main
// button, which closes it with what `value` reads then.
QWidget* uploadPickerSheet(ModalOverlay* sheet, const QString& title, const QList<QWidget*>& parts, const QString& okKey,
                           std::function<QVariant()> value) {
    // Made without a parent: the builder returns it, and the parts, created without one too,
    // become its children when they are added to its layout.
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(24, 16, 24, 24);
    v->setSpacing(12);
    auto* heading = new QLabel(title, box);
    QFont f = heading->font();
    f.setBold(true);
    f.setPixelSize(17);
    heading->setFont(f);
    v->addWidget(heading);
    for (QWidget* part : parts) v->addWidget(part);
    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(upTr("إلغاء", "Cancel"), box);
    auto* ok = new QPushButton(upTr("تم", "OK"), box);
    ok->setObjectName(okKey);
    ok->setDefault(true);
    // The sheet is the connection's context object, so the handler goes away with it and can't
    // touch a closed sheet.
    QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, value = std::move(value)] {
        // Read at the moment of the press, so the result is what the fields show then. An invalid
        // QVariant keeps the sheet open. One that holds an empty string counts as valid and closes
        // it.
        const QVariant chosen = value();
        if (chosen.isValid()) sheet->close(chosen);
    });
    row->addWidget(cancel, 1);
    row->addWidget(ok, 1);
    v->addLayout(row);
    return box;
}
}  // namespace

// Asks for a day and time inside the allowed window and stores them as the schedule.
QCoro::Task<> ReelUploadScreen::pickSchedule() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    // Taken once and used for the window, the starting value and the final candidate, so time
    // spent in the sheet doesn't shift the limits between them.
    const QDateTime now = container_->read(reelTimersProvider)->now();
    // With nothing scheduled yet, the sheet opens an hour ahead: at 14:20 it offers 15:20.
    const QDateTime initial = flow_->form().scheduledAt.value_or(now.addSecs(3600));
    // The two names are copied again in the lambda's capture list, as a structured binding can't
    // be captured directly before C++20.
    const auto [first, last] = reel_upload::scheduleWindow(now);
    // In the window, as every other picker: a window of its own left the keyboard nowhere
    // when it closed, so the page missed its next Escape.
    AppSheetBuilder build = [initial, first = first, last = last](ModalOverlay* sheet) -> QWidget* {
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("reel_schedule_calendar"));
        styleCalendar(calendar);
        // The limits go in before the selection, so a stored day outside the window is moved by
        // the calendar to the nearest day inside it.
        calendar->setMinimumDate(first);
        calendar->setMaximumDate(last);
        calendar->setSelectedDate(initial.date());
        QTimeEdit* time = createClockTimeEdit(initial.time());
        time->setObjectName(QStringLiteral("reel_schedule_time"));
        return uploadPickerSheet(sheet, upTr("اختر اليوم والساعة", "Pick the day and time"), {calendar, time},
                                 QStringLiteral("reel_schedule_ok"),
                                 [calendar, time] { return QVariant(QDateTime(calendar->selectedDate(), time->time())); });
    };
    auto ask = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> picked = co_await std::move(ask);
    if (!self) co_return;
    // Cancel gives no value and so a null QDateTime, which lets one test below cover both a cancel
    // and a date that can't be read.
    const QDateTime at = picked ? picked->toDateTime() : QDateTime();
    if (!at.isValid()) {
        // The form hasn't changed, but the "Publish later" box was ticked by the click that led
        // here; rebuilding brings the page back in line with the form.
        rebuild();
        co_return;
    }
    flow->setSchedule(reel_upload::scheduleCandidate(at.date(), at.time(), now));
}

// Asks for a name and has the flow create the series, waiting until that is done.
QCoro::Task<> ReelUploadScreen::newSeries() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    AppSheetBuilder build = [](ModalOverlay* sheet) -> QWidget* {
        auto* name = new QLineEdit;
        name->setObjectName(QStringLiteral("reel_series_new_title"));
        name->setMaxLength(80);
        name->setPlaceholderText(upTr("اسم السلسلة", "Series name"));
        name->setFocus();
        return uploadPickerSheet(sheet, upTr("سلسلة جديدة", "New series"), {name}, QStringLiteral("reel_series_new_save"),
                                 [name] { return QVariant(name->text().trimmed()); });
    };
    auto ask = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> named = co_await std::move(ask);
    if (!self || !named) co_return;
    auto awaited47 = flow->createSeries(named->toString());
    co_await std::move(awaited47);
}

QCoro::Task<> ReelUploadScreen::pickLinkProduct() {
    QPointer<ReelUploadScreen> self(this);
    auto flow = flow_;
    // The id of the product linked now goes to the sheet along with the request, or nothing if
    // none is linked.
    std::optional<QString> linked;
    if (flow->form().linkProduct) linked = flow->form().linkProduct->id;
    auto sheet = showLinkProductSheet(clipProductLinkUiFor(this, *container_), linked);
    const std::optional<LinkProductChoice> choice = co_await std::move(sheet);
    // Three outcomes are told apart: no choice leaves the link as it is, remove clears it, and a
    // product replaces it. Remove is tested first, so it wins if both are set.
    if (!self || !choice) co_return;
    if (choice->remove) flow->setLinkProduct(std::nullopt);
    else if (choice->product) flow->setLinkProduct(choice->product);
}
