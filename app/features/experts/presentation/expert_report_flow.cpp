/*
 * Runs an expert's inspection report from collecting media to submitting the text, delivering it
 * to the buyer and sending the files into their chat. save submits the draft and then shares
 * deliverAndSend with retry, which skips delivery once it has succeeded and goes on to sendRest.
 * state_ carries what the screen shows as well as the point a retry resumes from: delivered,
 * chatId and unsent. Listeners hear of changes through onChanged, and onFinished is called once
 * nothing is left to send. The coroutines hold a copy of alive_ and test it after a wait before
 * touching members, since the flow may be destroyed meanwhile.
 */
#include "app/features/experts/presentation/expert_report_flow.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/chat/domain/chat_attachment.h"
#include "app/features/experts/domain/expert_work_rules.h"
#include "app/features/inspections/domain/insp_rules.h"

namespace experts {

QString expertReportSuccessText() {
    return tr2(QStringLiteral("وصل التقرير إلى المشتري، ومعه محادثة ليسألك فيها."),
               QStringLiteral("The report reached the buyer, with a chat where they can ask you."));
}

// Covers two outcomes after delivery: no chat id could be obtained, so no file was tried, or some
// uploads failed.
QString expertReportPartialText() {
    return tr2(QStringLiteral("وصل التقرير، ولم يكتمل إرسال بعض الملفات. أرسلها من المحادثة مع المشتري."),
               QStringLiteral("The report arrived, but some files were not sent. Send them from the chat with the buyer."));
}

// Fallback for a refused delivery when the server's error maps to no text of its own.
QString expertReportNotDeliveredText() {
    return tr2(QStringLiteral("حُفظ التقرير ولم يصل إلى المشتري بعد. اضغط «سلّم التقرير»، ثم أرسل الملفات من المحادثة."),
               QStringLiteral("The report is saved but has not reached the buyer yet. Press «Deliver report», then send the files from the chat."));
}

namespace {

QString expertReportTenFilesText() {
    return tr2(QStringLiteral("يكفي عشرة ملفّات في التقرير الواحد."), QStringLiteral("Ten files are enough for one report."));
}

// Rethrows the stored exception to recover its type, because an exception_ptr cannot be inspected
// directly. Anything that is not a CodedError gives nullopt. The pointer must not be null, so
// callers pass current_exception() from inside a catch block.
std::optional<QString> expertReportCodeOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const CodedError& coded) {
        return coded.code();
    } catch (...) {
    }
    return std::nullopt;
}

// Gives the delivery call a bool result so it fits run<bool>; a failure leaves as an exception,
// never as false. The parameters are taken by value because they must live in the coroutine frame
// until the call ends.
QCoro::Task<bool> expertReportDeliverWrite(std::shared_ptr<insp::ExpertRepository> repo, QString id, QString key) {
    auto t = repo->deliverReport(id, key);
    co_await std::move(t);
    co_return true;
}

}  // namespace

ExpertReportFlow::ExpertReportFlow(insp::InspectionRequest request, ExpertReportDeps deps)
    : request_(std::move(request)), deps_(std::move(deps)) {
    // Reads deps_, not deps, which the initializer list has already moved from.
    deliver_.useIntents(deps_.intents);
}

// Clearing the shared flag comes first: a coroutine still waiting holds its own copy of the
// pointer, sees false when it resumes and returns without touching the destroyed object. close
// then cancels a running recording.
ExpertReportFlow::~ExpertReportFlow() {
    *alive_ = false;
    close();
}

// Runs the listener synchronously. It must not destroy the flow, because callers such as save go
// on using members right after this returns.
void ExpertReportFlow::changed() {
    if (onChanged) onChanged();
}

// More than a test: at the limit it also puts up the error line and notifies, so a caller only has
// to return. It is asked before a picker or recorder opens, so nobody prepares a file that cannot
// be added.
bool ExpertReportFlow::full() {
    if (int(state_.media.size()) < kReportMediaLimit) return false;
    state_.errorLine = expertReportTenFilesText();
    changed();
    return true;
}

void ExpertReportFlow::choose(const QString& result) {
    if (state_.busy()) return;
    state_.result = result;
    changed();
}

// An index outside the list is ignored: with three files, 0 to 2 remove one, while -1 and 3 do
// nothing.
void ExpertReportFlow::remove(int index) {
    if (state_.busy() || index < 0 || index >= int(state_.media.size())) return;
    state_.media.erase(state_.media.begin() + index);
    changed();
}

QCoro::Task<void> ExpertReportFlow::addPhoto(QWidget* context, bool camera) {
    if (state_.locked() || full()) co_return;
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<ChatAttachmentPicker> pictures = deps_.pictures;
    state_.errorLine.reset();
    changed();
    try {
        // Throwing here sends a missing picker through the same handler as a failed pick, so both
        // end in an error line.
        if (!pictures) throw ChatAttachmentException(QStringLiteral("attachment_failed"));
        auto pick = camera ? pictures->pickCamera(context) : pictures->pickImage(context);
        std::optional<PickedAttachment> a = co_await std::move(pick);
        if (!*alive) co_return;
        // An empty result adds nothing and shows no error.
        if (a) state_.media.push_back(std::move(*a));
    } catch (...) {
        if (!*alive) co_return;
        state_.errorLine = expertPrepareErrorText(expertReportCodeOf(std::current_exception()));
    }
    changed();
}

QCoro::Task<void> ExpertReportFlow::addVideo(QWidget* context, bool camera) {
    if (state_.locked() || full()) co_return;
    std::shared_ptr<bool> alive = alive_;
    std::shared_ptr<ExpertReportVideoSource> videos = deps_.videos;
    state_.errorLine.reset();
    // A set progress marks a video being prepared, and the callback below relies on it to tell
    // live reports from late ones.
    state_.progress = 0.0;
    changed();
    std::function<void(double)> onProgress = [this, alive](double p) {
        // The alive test must come first, since reading state_ through a dead this would be
        // invalid. The second test drops reports arriving after preparation ended, which would
        // otherwise bring the progress display back.
        if (!*alive || !state_.progress) return;
        // Keeps the shown value within 0 to 100, so a report of 103 shows as 100.
        state_.progress = std::clamp(p, 0.0, 100.0);
        changed();
    };
    try {
        if (!videos) throw ExpertReportMediaException(QStringLiteral("attachment_failed"));
        auto prepare = camera ? videos->recordVideo(context, onProgress) : videos->pickVideo(context, onProgress);
        std::optional<PickedAttachment> a = co_await std::move(prepare);
        if (!*alive) co_return;
        state_.progress.reset();
        if (a) state_.media.push_back(std::move(*a));
    } catch (...) {
        if (!*alive) co_return;
        // Reset on failure too, or the screen would keep showing a preparation that has ended.
        state_.progress.reset();
        state_.errorLine = expertPrepareErrorText(expertReportCodeOf(std::current_exception()));
    }
    changed();
}

// One call both starts and stops, depending on state_.recording. The recorder is created on first
// use and kept, so stop and close reach the same object that start used.
QCoro::Task<void> ExpertReportFlow::toggleVoice() {
    if (state_.busy()) co_return;
    std::shared_ptr<bool> alive = alive_;
    if (!recorder_ && deps_.recorder) recorder_ = deps_.recorder();
    std::shared_ptr<ChatVoiceRecorder> recorder = recorder_;
    if (state_.recording) {
        std::optional<ChatVoiceNote> note;
        try {
            if (recorder) {
                auto stop = recorder->stop();
                note = co_await std::move(stop);
            }
        } catch (...) {
            // A failed stop is treated as no note: recording still ends, and nothing is added to
            // the report.
            note.reset();
        }
        if (!*alive) co_return;
        state_.recording = false;
        if (note) {
            PickedAttachment a;
            a.kind = ChatMessageType::audio;
            a.filename = note->filename;
            // The type the recorder really wrote, so the chat can play it.
            a.mime = note->mime.isEmpty() ? QStringLiteral("audio/mp4") : note->mime;
            a.byteSize = note->bytes.size();
            a.bytes = note->bytes;
            a.durationMs = note->durationMs;
            state_.media.push_back(std::move(a));
        }
        changed();
        co_return;
    }
    // The limit is checked on the way to starting, after the stop branch, so a running recording
    // can still be stopped.
    if (full()) co_return;
    // Starts as failed, so a missing recorder falls through to the general error line below.
    ChatVoiceRecorderStart started = ChatVoiceRecorderStart::failed;
    try {
        if (recorder) {
            auto start = recorder->start();
            started = co_await std::move(start);
        }
    } catch (...) {
        started = ChatVoiceRecorderStart::failed;
    }
    if (!*alive) co_return;
    state_.recording = started == ChatVoiceRecorderStart::recording;
    if (started == ChatVoiceRecorderStart::recording) state_.errorLine.reset();
    else if (started == ChatVoiceRecorderStart::permissionDenied)
        state_.errorLine = tr2(QStringLiteral("لم يُعثر على ميكروفون. صِل ميكروفونًا لتسجّل صوتك."),
                               QStringLiteral("No microphone was found. Connect one to record your voice."));
    else state_.errorLine = expertPrepareErrorText(std::nullopt);
    changed();
}

QCoro::Task<void> ExpertReportFlow::save(QString what, QString defects, QString advice) {
    if (state_.locked()) co_return;
    if (!state_.result) {
        state_.errorLine = tr2(QStringLiteral("اختر النتيجة أولًا."), QStringLiteral("Choose the result first."));
        changed();
        co_return;
    }
    std::shared_ptr<bool> alive = alive_;
    state_.saving = true;
    state_.errorLine.reset();
    changed();
    std::shared_ptr<insp::ExpertRepository> repo = deps_.experts;
    // Built before the wait from the result checked above, and kept in the coroutine frame while
    // the submit call runs.
    const insp::ExpertReportDraft draft = expertReportDraft(request_, *state_.result, what, defects, advice);
    try {
        auto submit = repo->submitReport(request_.id, draft);
        co_await std::move(submit);
    } catch (const insp::ExpertException&) {
        if (!*alive) co_return;
        state_.saving = false;
        state_.errorLine = tr2(QStringLiteral("تعذّر حفظ التقرير. لا تَعِد بضمان كامل في النصّ، وحاول مرة أخرى."),
                               QStringLiteral("The report could not be saved. Do not promise a full guarantee in the text, and try again."));
        changed();
        co_return;
    } catch (...) {
        if (!*alive) co_return;
        state_.saving = false;
        state_.errorLine = insp::inspActionFailedText();
        changed();
        co_return;
    }
    if (!*alive) co_return;
    // Copied only after the text is stored. From here unsent shrinks as files go through, while
    // media keeps the full list.
    state_.unsent = state_.media;
    auto rest = deliverAndSend(alive);
    co_await std::move(rest);
}

// Resumes after a failure that left a final note, without submitting the text again. If delivery
// already succeeded, it goes straight to the unsent files.
QCoro::Task<void> ExpertReportFlow::retry() {
    if (!state_.finalNote || state_.saving) co_return;
    std::shared_ptr<bool> alive = alive_;
    state_.saving = true;
    changed();
    auto rest = deliverAndSend(alive);
    co_await std::move(rest);
}

QCoro::Task<void> ExpertReportFlow::deliverAndSend(std::shared_ptr<bool> alive) {
    if (!state_.delivered) {
        std::shared_ptr<insp::ExpertRepository> repo = deps_.experts;
        const QString id = request_.id;
        deliver_.setNewPaymentWords(&expertNewPaymentWords);
        // The action and request id are the same on each attempt, which ties a retry to the
        // earlier one. The lambda captures copies, not this, so the write does not depend on the
        // flow staying alive.
        auto run = deliver_.run<bool>(MoneyIntent{QStringLiteral("expert-report-deliver"), id, {}, {}},
                                      [repo, id](QString key) { return expertReportDeliverWrite(repo, id, key); });
        const MoneyWriteResult<bool> r = co_await std::move(run);
        if (!*alive) co_return;
        if (!r.done()) {
            state_.saving = false;
            // A lost answer may have delivered it (the retry repeats the same key); a refusal
            // says why in the server's words.
            if (r.silent) state_.finalNote.reset();
            else if (r.unknown()) state_.finalNote = moneyOutcomeUnknownText();
            else
                state_.finalNote = ServerRefusals::forError(r.error, RuntimeLocalizations::localeCode()).value_or(expertReportNotDeliveredText());
            changed();
            co_return;
        }
        // Set before any file is sent, so a failed upload never leads to a second delivery.
        state_.delivered = true;
    }
    auto send = sendRest(alive);
    co_await std::move(send);
}

QCoro::Task<void> ExpertReportFlow::sendRest(std::shared_ptr<bool> alive) {
    if (state_.unsent.empty()) {
        state_.saving = false;
        state_.uploadLine.reset();
        changed();
        if (onFinished) onFinished(expertReportSuccessText());
        co_return;
    }
    // The chat id is read from the report after delivery and then kept, so later retries skip the
    // fetch. A failed fetch, a missing report and an empty id are handled alike: unsent stays
    // untouched for the next retry.
    if (!state_.chatId) {
        std::optional<insp::InspectionReport> report;
        try {
            auto fetch = deps_.experts->fetchReport(request_.id);
            report = co_await std::move(fetch);
        } catch (...) {
            report.reset();
        }
        if (!*alive) co_return;
        if (!report || !report->chatConversationId || report->chatConversationId->isEmpty()) {
            state_.saving = false;
            state_.finalNote = expertReportPartialText();
            changed();
            co_return;
        }
        state_.chatId = report->chatConversationId;
    }
    // A copy, because the failed indexes refer to this order while unsent is rebuilt. With three
    // files and failed holding 1, unsent becomes just the second file, and the next retry counts
    // one file instead of three.
    const std::vector<PickedAttachment> batch = state_.unsent;
    const int count = int(batch.size());
    ReportMediaProgress progress = [this, alive, count](int i, double f) {
        if (!*alive) return;
        state_.uploadLine = expertUploadLine(i, count, f);
        changed();
    };
    auto each = sendReportMediaEach(deps_.chat, *state_.chatId, batch, progress);
    const std::vector<int> failed = co_await std::move(each);
    if (!*alive) co_return;
    state_.unsent.clear();
    for (int i : failed) state_.unsent.push_back(batch[size_t(i)]);
    state_.uploadLine.reset();
    state_.saving = false;
    if (state_.unsent.empty()) {
        state_.finalNote.reset();
        changed();
        // Called last, after the state is settled and listeners have been told.
        if (onFinished) onFinished(expertReportSuccessText());
        co_return;
    }
    state_.finalNote = expertReportPartialText();
    changed();
}

// Does nothing unless a recording is running. Clearing the flag first makes a second call, such as
// the destructor's after an explicit close, harmless.
void ExpertReportFlow::close() {
    if (!state_.recording || !recorder_) return;
    state_.recording = false;
    // Passed to the lambda as a parameter, not captured: the temporary lambda is gone once this
    // statement ends, while a parameter lives in the coroutine frame and keeps the recorder alive
    // until cancel finishes.
    std::shared_ptr<ChatVoiceRecorder> recorder = recorder_;
    // Fire and forget: the recorder removes its file.
    [](std::shared_ptr<ChatVoiceRecorder> r) -> QCoro::Task<void> {
        auto t = r->cancel();
        co_await std::move(t);
    }(recorder);
}

}  // namespace experts

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString expertNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // Only this action gets the receipt wording; any other, including expert-report-deliver, falls
    // through to the delivery wording. A further money step would need its own branch here.
    if (i.action == u"custody-received")
        return newPaymentStepWords(
            tr2(QStringLiteral("تأكيد سابق لاستلام السلعة"), QStringLiteral("An earlier confirmation that the item was received")),
            i.amount, at, tr2(QStringLiteral("هل تؤكّده مرة أخرى؟"), QStringLiteral("Confirm it again?")));
    return newPaymentStepWords(
        tr2(QStringLiteral("تسليم سابق لتقرير الفحص"), QStringLiteral("An earlier delivery of the inspection report")), i.amount, at,
        tr2(QStringLiteral("هل تسلّمه مرة أخرى؟"), QStringLiteral("Deliver it again?")));
}
