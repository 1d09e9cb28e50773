// What the buyer does to inspect a delivery (start, record, skip) and the seller's photo of the goods' state.
#include <QFile>
#include <QFileInfo>

#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

namespace {

// The three fields travel together because re-encoding changes all of them: new bytes need a
// matching extension and content type.
struct ConditionProofImage {
    QByteArray bytes;
    QString name;
    QString contentType;
};

// The picked image at quality 85 as JPEG when the encoder reads it, else as picked. The
// name is the base name on both separators, so a Windows path cannot leak its folders.
ConditionProofImage conditionProofImage(const platform::PickedFile& file, const platform::ImageEncoder* encoder) {
    QByteArray bytes;
    // Bytes already held by the pick win, and the disk is not touched. The path is then used only
    // for the name.
    if (file.bytes) bytes = *file.bytes;
    else {
        QFile f(file.path);
        // The caller invokes this inside its try block, so an unreadable file ends in the same
        // snack as a failed upload.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("the picked image cannot be read");
        bytes = f.readAll();
    }
    QString name = file.path;
    // Outside Windows, QFileInfo splits on the forward slash only. "C:\pics\door.png" first
    // becomes "C:/pics/door.png", and fileName() then gives "door.png".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    // A pick without a MIME type is labelled as JPEG. A successful encode below replaces the label
    // whatever it was.
    QString type = file.mimeType.isEmpty() ? QStringLiteral("image/jpeg") : file.mimeType;
    if (encoder) {
        QByteArray jpeg = encoder->encodeJpeg(bytes, QSize(), 85);
        // An empty result means the encoder gave nothing usable, so bytes, name and type all stay
        // as picked.
        if (!jpeg.isEmpty()) {
            bytes = std::move(jpeg);
            type = QStringLiteral("image/jpeg");
            // Only a dot after the first character starts an extension. "door.png" has its dot at
            // 4 and becomes "door.jpg", "a.b.png" becomes "a.b.jpg", "door" (-1) becomes
            // "door.jpg", and ".png" (0) keeps its whole name and becomes ".png.jpg".
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            name = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
        }
    }
    return ConditionProofImage{std::move(bytes), std::move(name), std::move(type)};
}

}  // namespace


// Shared runner of the start, record and skip steps. A step resolves to true when it did its work,
// to false when the user backed out, and throws when it failed. Only true leads to the success
// text and a reload.
QCoro::Task<void> TradeDetailScreenState::runInspectionStep(InspectionStep step, QString successText) {
    // A second call while a step is running ends here without a message, so two steps of this page
    // do not overlap.
    if (inspectionBusy_) co_return;
    // The page can be destroyed while the coroutine is suspended. This pointer then reads null,
    // and it has to be checked before any member is used again.
    QPointer<TradeDetailScreenState> self(this);
    setInspectionBusy(true);
    tdf::FlagGuard guard(self, &TradeDetailScreenState::setInspectionBusy);
    // The outcome is kept in locals of the coroutine, so the handlers below touch no member before
    // the page is known to be alive.
    std::optional<QString> code;
    bool other = false;
    bool done = false;
    try {
        // The step is called inside the try as well as awaited there, so an exception thrown
        // before its first suspension is handled like a later one.
        auto task = step();
        done = co_await std::move(task);
    } catch (const TradeInspectionException& e) {
        code = e.code();
    } catch (...) {
        other = true;
    }
    if (!self) co_return;
    if (code) {
        ui_->showSnack(inspectionErrorMessage(*code));
        co_return;
    }
    if (other) {
        ui_->showSnack(tdf::failedText());
        co_return;
    }
    // False comes from a capture that was dismissed: no snack, and no reload since nothing
    // changed.
    if (!done) co_return;
    ui_->showSnack(successText);
    // The guard is still in scope here, so its span covers the reload too. No member is used after
    // this await.
    auto l = load();
    co_await std::move(l);
}

namespace {

// A free coroutine with parameters by value: its frame holds its own reference to the repository,
// so the request can finish even if the page is gone. It yields true or throws.
QCoro::Task<bool> inspectionStart(std::shared_ptr<TradeInspectionRepository> inspection, QString id) {
    auto task = inspection->startInspection(id);
    co_await std::move(task);
    co_return true;
}

// Runs capture, upload intent, byte upload and attach in that order, each needing what the one
// before produced. An exception from one of them skips the rest and reaches runInspectionStep.
QCoro::Task<bool> inspectionRecord(std::shared_ptr<TradeInspectionRepository> inspection,
                                   std::shared_ptr<TradeInspectionMediaPicker> picker, QString id,
                                   TradeInspectionMediaKind kind, TradeInspectionMediaType type) {
    auto capture = picker->capture(type);
    std::optional<PickedTradeInspectionMedia> media = co_await std::move(capture);
    // A dismissed capture stops before the first repository call, so nothing has to be undone.
    if (!media) co_return false;
    // Size, name and content type are those of the captured media, and the same content type goes
    // with the bytes below. Keep the two calls in agreement.
    auto intentTask = inspection->createUploadIntent(id, media->sizeBytes, media->filename, kind, media->contentType, type);
    const TradeInspectionUploadIntent intent = co_await std::move(intentTask);
    auto put = inspection->uploadInspectionMediaBytes(intent.uploadUrl, media->bytes, media->contentType);
    co_await std::move(put);
    // Attaching comes last: a failed upload throws before this call, so the deal is not given a
    // key whose bytes did not arrive.
    auto attach = inspection->addInspectionMedia(id, kind, intent.objectKey, type);
    co_await std::move(attach);
    co_return true;
}

QCoro::Task<bool> inspectionSkip(std::shared_ptr<TradeInspectionRepository> inspection, QString id) {
    auto task = inspection->skipInspectionMedia(id, TradeInspectionMediaKind::productInspection);
    co_await std::move(task);
    co_return true;
}

}  // namespace

QCoro::Task<void> TradeDetailScreenState::startInspection() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    // The id is copied so that the step does not have to read it from the page later.
    const QString id = tradeId_;
    // The flag is sticky: set before the reload so the reloaded page keeps it.
    InspectionStep step = [inspection, id, self]() -> QCoro::Task<bool> {
        // This lambda is a plain function, not a coroutine. The captures are copied into the
        // parameters of the coroutines it calls, so those do not depend on the closure staying
        // alive.
        auto start = inspectionStart(inspection, id);
        return markStartedAfter(std::move(start), self);
    };
    auto run = runInspectionStep(std::move(step), tr2(QStringLiteral("بدأ الفحص"), QStringLiteral("Inspection started")));
    co_await std::move(run);
}

// Awaits the start and then marks the page through the weak pointer alone, as the page may have
// closed meanwhile. A start that fails throws out of the await, leaving the flag as it was.
QCoro::Task<bool> TradeDetailScreenState::markStartedAfter(QCoro::Task<bool> start, QPointer<TradeDetailScreenState> page) {
    const bool done = co_await std::move(start);
    if (done && page) {
        page->inspectionStarted_ = true;
        // Listeners hear of the started inspection now, ahead of the reload that runInspectionStep
        // does after this returns.
        Q_EMIT page->changed();
    }
    co_return done;
}

// Not a coroutine itself: it packs copies of what the step needs and hands back the runner's task.
// The type chooses the success text, while the kind is only passed through.
QCoro::Task<void> TradeDetailScreenState::recordInspectionMedia(TradeInspectionMediaKind kind, TradeInspectionMediaType type) {
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    std::shared_ptr<TradeInspectionMediaPicker> picker = deps_.picker;
    const QString id = tradeId_;
    InspectionStep step = [inspection, picker, id, kind, type] { return inspectionRecord(inspection, picker, id, kind, type); };
    return runInspectionStep(std::move(step), type == TradeInspectionMediaType::video
                                                  ? tr2(QStringLiteral("تم تسجيل فيديو الفحص"), QStringLiteral("Inspection video recorded"))
                                                  : tr2(QStringLiteral("تم تسجيل صورة الفحص"), QStringLiteral("Inspection photo recorded")));
}

QCoro::Task<void> TradeDetailScreenState::skipInspectionMedia() {
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    const QString id = tradeId_;
    InspectionStep step = [inspection, id] { return inspectionSkip(inspection, id); };
    return runInspectionStep(std::move(step), tr2(QStringLiteral("تم تخطي التصوير"), QStringLiteral("Recording skipped")));
}

// Picks one image, asks for a description, uploads the image, submits the proof with the returned
// key, then reloads. Leaving the picker or the prompt ends the flow before anything is sent.
QCoro::Task<void> TradeDetailScreenState::conditionProofFlow() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<platform::FilePicker> files = deps_.files;
    if (!files) co_return;
    std::optional<platform::PickedFile> file;
    try {
        platform::PickRequest request;
        request.kind = platform::PickKind::images;
        request.maxCount = 1;
        auto pick = files->pickFiles(nullptr, request);
        const QList<platform::PickedFile> picked = co_await std::move(pick);
        if (!picked.isEmpty()) file = picked.front();
    } catch (...) {
        // A picker that throws is treated like a dismissed one: the flow ends below without a
        // snack.
        file.reset();
    }
    if (!self || !file) co_return;
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("وصف إثبات الشرط"), QStringLiteral("Describe the proof of the condition"));
    p.label = tr2(QStringLiteral("كيف تحقق الشرط؟ (١٠ أحرف على الأقل)"), QStringLiteral("How was the condition met? (at least 10 characters)"));
    p.confirmLabel = tr2(QStringLiteral("رفع الإثبات"), QStringLiteral("Upload the proof"));
    // The label above tells the user this minimum in both languages, so the number and the two
    // texts have to change together.
    p.minLength = 10;
    p.maxLength = 500;
    p.fieldKey = QStringLiteral("conditionProofDescriptionField");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> description = co_await std::move(ask);
    if (!self || !description) co_return;
    // Raised only once both answers are in, so a cancelled pick or prompt never sets it.
    setBusy(true);
    tdf::FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    const QString id = tradeId_;
    std::exception_ptr failure;
    try {
        // The file is read and re-encoded inside the try, so a local failure is reported as an
        // upload failure would be. Without an encoder the pointer is null and the image goes up as
        // picked.
        ConditionProofImage image = conditionProofImage(*file, deps_.encoder.get());
        QByteArray bytes = std::move(image.bytes);
        const QString name = image.name;
        const QString type = image.contentType;
        auto upload = dealV2->uploadConditionProofImage(id, std::move(bytes), name, type);
        const QString key = co_await std::move(upload);
        // The proof refers to the image by the key the upload returned. If this call fails after
        // the upload, a new attempt starts again from the picker and uploads once more.
        auto submit = dealV2->submitConditionProof(id, *description, key);
        co_await std::move(submit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // A refusal that has its own text is shown with it; other failures get the general retry
        // message.
        ui_->showSnack(tdf::refusalText(failure).value_or(
            tr2(QStringLiteral("تعذر رفع إثبات الشرط — أعد المحاولة"), QStringLiteral("Could not upload the proof — please try again"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("تم رفع إثبات الشرط — بانتظار فحص المشتري"),
                       QStringLiteral("Proof uploaded — waiting for the buyer's inspection")));
    auto l = load();
    co_await std::move(l);
}
