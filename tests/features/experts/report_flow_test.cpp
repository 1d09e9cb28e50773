/*
 * Follows one expert report from filling the form to its files reaching the chat with the buyer,
 * using the flow object without its widgets. Saving submits the report, delivers it under a key,
 * asks for the report's conversation if there are files, then sends them one by one. Fakes for the
 * service, the chat, the picker and the recorder can each be told to fail, and the service's
 * ordered list of calls shows how far a save or a retry went. The money intents belong to the
 * fixture and not to the form, which lets a reopened form find an earlier delivery key.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/features/experts/presentation/expert_report_flow.h"
#include "experts_test_support.h"
#include "support/run_task.h"

using namespace experts;
using experts_test::attachment;
using test_support::runTask;

namespace {

// The expert service as the form sees it: each step may be told to fail.
class ReportFlowExperts : public insp::SampleExpertRepository {
public:
    bool failSubmit = false;
    // Counts down with each failed delivery: 1 fails the first attempt and lets the second
    // through.
    int failDeliveries = 0;
    MoneyOutcome failedAs = MoneyOutcome::refused;
    bool noChat = false;
    QStringList calls;
    std::optional<insp::ExpertReportDraft> sent;
    QStringList deliveryKeys;

    QCoro::Task<void> submitReport(QString id, insp::ExpertReportDraft draft) override {
        // Recorded before the refusal, so a refused submit still shows in calls while sent stays
        // unset.
        calls << QStringLiteral("submit");
        if (failSubmit) throw insp::ExpertException(QStringLiteral("guarantee_words"));
        sent = draft;
        co_return;
    }
    QCoro::Task<void> deliverReport(QString, QString key) override {
        calls << QStringLiteral("deliver");
        // The key is kept for failed attempts as well, so a test can compare it with the key of
        // the next attempt.
        deliveryKeys << key;
        if (failDeliveries > 0) {
            --failDeliveries;
            throw insp::ExpertException(QStringLiteral("unavailable"), failedAs);
        }
        co_return;
    }
    QCoro::Task<std::optional<insp::InspectionReport>> fetchReport(QString) override {
        calls << QStringLiteral("fetch");
        insp::InspectionReport r;
        // With noChat the report is still found but names no conversation, which is the case where
        // files have nowhere to go.
        if (!noChat) r.chatConversationId = QStringLiteral("conv-7");
        co_return r;
    }
};

class ReportFlowPictures : public ChatAttachmentPicker {
public:
    // Answers for the pick calls, taken from the front. An empty queue answers like a pick the
    // user cancelled.
    QList<std::optional<PickedAttachment>> next;
    bool fail = false;
    QCoro::Task<std::optional<PickedAttachment>> pickImage(QWidget*) override { return take(); }
    QCoro::Task<std::optional<PickedAttachment>> pickGalleryMedia(QWidget*) override { return take(); }
    QCoro::Task<std::optional<PickedAttachment>> pickDocument(QWidget*) override { return take(); }
    QCoro::Task<std::optional<PickedAttachment>> pickCamera(QWidget*) override { return take(); }
    QCoro::Task<std::optional<PickedAttachment>> pickVideoCamera(QWidget*) override { return take(); }
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray, QString, QString) override { co_return PickedAttachment(); }

private:
    QCoro::Task<std::optional<PickedAttachment>> take() {
        if (fail) throw ChatAttachmentException(QStringLiteral("attachment_too_large"));
        co_return next.isEmpty() ? std::nullopt : next.takeFirst();
    }
};

class ReportFlowRecorder : public ChatVoiceRecorder {
public:
    ChatVoiceRecorderStart answer = ChatVoiceRecorderStart::recording;
    // Tells a dropped recording from one that ended through stop(), which does not count here.
    int cancels = 0;
    QCoro::Task<ChatVoiceRecorderStart> start() override { co_return answer; }
    QCoro::Task<std::optional<ChatVoiceNote>> stop() override {
        ChatVoiceNote n;
        n.bytes = QByteArray(800, 'v');
        n.durationMs = 12400;
        n.filename = QStringLiteral("voice.ogg");
        n.mime = QStringLiteral("audio/ogg");
        co_return n;
    }
    QCoro::Task<> cancel() override {
        ++cancels;
        co_return;
    }
};

class ReportFlowTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }

    // Each call opens a new form for the same request, insp-9, over the fixture's shared fakes and
    // intents. Calling it twice in one test therefore stands for closing the form and opening it
    // again.
    std::unique_ptr<ExpertReportFlow> flow(const char* type = "ITEM_SHIPPED") {
        insp::InspectionRequest r;
        r.id = QStringLiteral("insp-9");
        r.status = QStringLiteral("INSPECTING");
        r.inspectionType = QString::fromLatin1(type);
        auto f = std::make_unique<ExpertReportFlow>(
            r, ExpertReportDeps{experts, chat, nullptr, pictures, [this] { return recorder; }, intents});
        // Stays unset until the flow reports that it is done, so an empty value also proves that
        // the flow did not finish.
        f->onFinished = [this](QString text) { finished = text; };
        return f;
    }
    // Queues one picture and runs its pick to the end before the next, so files are added in the
    // order given. If the flow refuses to open the picker, the picture stays in the queue.
    void addPhotos(ExpertReportFlow& f, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            pictures->next.append(attachment(n));
            runTask(f.addPhoto(nullptr, false));
        }
    }

    std::shared_ptr<ReportFlowExperts> experts = std::make_shared<ReportFlowExperts>();
    std::shared_ptr<experts_test::RefusingChat> chat = std::make_shared<experts_test::RefusingChat>();
    std::shared_ptr<ReportFlowPictures> pictures = std::make_shared<ReportFlowPictures>();
    std::shared_ptr<ReportFlowRecorder> recorder = std::make_shared<ReportFlowRecorder>();
    std::optional<QString> finished;
    std::shared_ptr<MoneyIntents> intents = std::make_shared<MoneyIntents>();  // the session's
};

}  // namespace

// After an unknown outcome the first delivery may have gone through, so the second form must
// repeat its key to keep it one delivery. After a clear refusal the second form must use a new
// key.
TEST_F(ReportFlowTest, AFormOpenedAgainDeliversALostDeliveryUnderItsKey) {
    for (MoneyOutcome first : {MoneyOutcome::unknown, MoneyOutcome::refused}) {
        SCOPED_TRACE(int(first));
        // Both rounds share one service, so the keys of the first are dropped before the second is
        // counted.
        experts->deliveryKeys.clear();
        experts->failDeliveries = 1;
        experts->failedAs = first;
        auto f = flow();
        f->choose(QStringLiteral("GOOD"));
        runTask(f->save({}, {}, {}));
        // A lost delivery may have reached the buyer; a refused one did not.
        EXPECT_EQ(f->state().finalNote, first == MoneyOutcome::unknown ? moneyOutcomeUnknownText() : expertReportNotDeliveredText());
        f.reset();  // the form closed; opened again and saved again
        f = flow();
        f->choose(QStringLiteral("GOOD"));
        runTask(f->save({}, {}, {}));
        ASSERT_EQ(experts->deliveryKeys.size(), 2);
        // One comparison covers both rounds: equal keys are required for unknown and different
        // keys for refused.
        EXPECT_EQ(experts->deliveryKeys[0] == experts->deliveryKeys[1], first == MoneyOutcome::unknown);
    }
}

// Without a chosen result the service is not called at all. A refused submit stops before delivery
// and leaves no final note, so the form can be corrected and saved again.
TEST_F(ReportFlowTest, NoResultSendsNothingAndASubmitRefusalKeepsTheForm) {
    auto f = flow();
    runTask(f->save(QStringLiteral("x"), {}, {}));
    EXPECT_EQ(f->state().errorLine, QStringLiteral("Choose the result first."));
    EXPECT_TRUE(experts->calls.isEmpty());

    experts->failSubmit = true;
    f->choose(QStringLiteral("GOOD"));
    runTask(f->save(QStringLiteral("x"), {}, {}));
    EXPECT_FALSE(f->state().saving);
    EXPECT_FALSE(f->state().finalNote);
    EXPECT_EQ(f->state().errorLine,
              QStringLiteral("The report could not be saved. Do not promise a full guarantee in the text, and try again."));
    EXPECT_EQ(experts->calls, QStringList{"submit"});
}

TEST_F(ReportFlowTest, PhotoAndVoiceNoteReachTheReportChat) {
    auto f = flow("REMOTE");
    addPhotos(*f, {"p.jpg"});
    // The first toggle starts recording and locks the form; the second stops it and adds the note
    // as a file.
    runTask(f->toggleVoice());
    EXPECT_TRUE(f->state().recording);
    EXPECT_TRUE(f->state().locked());
    runTask(f->toggleVoice());
    ASSERT_EQ(f->state().media.size(), 2u);
    // The recorder's own type and name travel with the note.
    EXPECT_EQ(f->state().media[1].mime, QStringLiteral("audio/ogg"));
    EXPECT_EQ(expertMediaLine(f->state().media[1]), QStringLiteral("Voice recording · 12s"));

    f->choose(QStringLiteral("CAUTION"));
    runTask(f->save(QStringLiteral(" body "), QStringLiteral("a\n\nb"), {}));
    // The conversation is asked for only after delivery, and the files follow in the order they
    // were added.
    EXPECT_EQ(experts->calls, (QStringList{"submit", "deliver", "fetch"}));
    EXPECT_EQ(experts->sent->mode, QStringLiteral("REMOTE"));
    EXPECT_EQ(chat->posted, (QStringList{"p.jpg", "voice.ogg"}));
    EXPECT_EQ(chat->mimes.last(), QStringLiteral("audio/ogg"));
    EXPECT_EQ(finished, expertReportSuccessText());
}

TEST_F(ReportFlowTest, NoMediaFinishesWithoutAskingForTheChat) {
    auto f = flow();
    f->choose(QStringLiteral("GOOD"));
    runTask(f->save({}, {}, {}));
    // There is no fetch, because the conversation id is needed only for sending files.
    EXPECT_EQ(experts->calls, (QStringList{"submit", "deliver"}));
    EXPECT_EQ(finished, expertReportSuccessText());
}

// A failed delivery holds the files back: no conversation is known and nothing is posted. The
// retry picks up at delivery, so submit appears once in the calls and deliver twice.
TEST_F(ReportFlowTest, AFailedDeliveryIsRetriedWithTheSameKeyAndThenTheFilesGo) {
    experts->failDeliveries = 1;
    auto f = flow();
    addPhotos(*f, {"p.jpg"});
    f->choose(QStringLiteral("GOOD"));
    runTask(f->save({}, {}, {}));
    EXPECT_EQ(f->state().finalNote, expertReportNotDeliveredText());
    EXPECT_FALSE(f->state().chatId);
    EXPECT_FALSE(f->state().saving);
    EXPECT_TRUE(chat->posted.isEmpty());

    runTask(f->retry());
    EXPECT_EQ(experts->calls, (QStringList{"submit", "deliver", "deliver", "fetch"}));
    EXPECT_EQ(chat->posted, QStringList{"p.jpg"});
    EXPECT_EQ(finished, expertReportSuccessText());
}

// One refused upload does not undo the others: a.jpg is posted, b.jpg stays in unsent, and the
// conversation id is kept for the retry.
TEST_F(ReportFlowTest, UnsentFilesAreKeptAndTheRetrySendsOnlyThose) {
    chat->refuseUpload.insert(QStringLiteral("b.jpg"));
    auto f = flow();
    addPhotos(*f, {"a.jpg", "b.jpg"});
    f->choose(QStringLiteral("GOOD"));
    runTask(f->save({}, {}, {}));
    EXPECT_EQ(f->state().finalNote, expertReportPartialText());
    EXPECT_EQ(f->state().chatId, QStringLiteral("conv-7"));
    ASSERT_EQ(f->state().unsent.size(), 1u);
    EXPECT_FALSE(f->state().uploadLine);
    EXPECT_FALSE(finished);

    chat->refuseUpload.clear();
    runTask(f->retry());
    // a.jpg appears once, which shows the retry did not send it again.
    EXPECT_EQ(chat->posted, (QStringList{"a.jpg", "b.jpg"}));
    // Delivered once, the chat asked for once.
    EXPECT_EQ(experts->calls, (QStringList{"submit", "deliver", "fetch"}));
    EXPECT_EQ(finished, expertReportSuccessText());
}

// The report itself was delivered, so this ends in the same partial note as unsent files and not
// in the failed delivery note.
TEST_F(ReportFlowTest, NoChatIdEndsInThePartialNote) {
    experts->noChat = true;
    auto f = flow();
    addPhotos(*f, {"a.jpg"});
    f->choose(QStringLiteral("GOOD"));
    runTask(f->save({}, {}, {}));
    EXPECT_EQ(f->state().finalNote, expertReportPartialText());
    EXPECT_FALSE(f->state().chatId);
    EXPECT_TRUE(chat->posted.isEmpty());
}

TEST_F(ReportFlowTest, TenFilesAreEnoughAndPickerFailuresSayWhy) {
    auto f = flow();
    addPhotos(*f, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    ASSERT_EQ(f->state().media.size(), 10u);
    // The eleventh picture is queued but must be turned away before the picker is asked, which the
    // queue length below confirms.
    addPhotos(*f, {"11"});
    EXPECT_EQ(f->state().media.size(), 10u);
    EXPECT_EQ(f->state().errorLine, QStringLiteral("Ten files are enough for one report."));
    EXPECT_EQ(pictures->next.size(), 1) << "the picker is not even opened";
    // Emptied so that the next pick reads as cancelled and does not return the leftover picture.
    pictures->next.clear();
    // A voice note counts towards the same ten files, so recording must not start while the form
    // is full.
    runTask(f->toggleVoice());
    EXPECT_FALSE(f->state().recording);
    // Makes room again; otherwise the limit would answer before the picker or the recorder could
    // fail.
    f->remove(0);

    // A cancelled pick adds nothing and says nothing; a refusal says what its code means.
    runTask(f->addPhoto(nullptr, true));
    EXPECT_EQ(f->state().media.size(), 9u);
    EXPECT_FALSE(f->state().errorLine);
    // From here the picker throws a code instead of answering, and the line shown is the one
    // written for that code.
    pictures->fail = true;
    runTask(f->addPhoto(nullptr, false));
    EXPECT_EQ(f->state().errorLine, QStringLiteral("The video is still too large after compression. Record a shorter one."));
    recorder->answer = ChatVoiceRecorderStart::permissionDenied;
    runTask(f->toggleVoice());
    EXPECT_EQ(f->state().errorLine, QStringLiteral("No microphone was found. Connect one to record your voice."));
}

// Destroying the form in the middle of a recording must cancel it exactly once. The test waits for
// the count because the cancel is a coroutine and need not be done when reset() returns.
TEST_F(ReportFlowTest, ClosingWhileRecordingDropsTheRecording) {
    auto f = flow();
    runTask(f->toggleVoice());
    ASSERT_TRUE(f->state().recording);
    f.reset();
    EXPECT_TRUE(test_support::spinUntil([&] { return recorder->cancels == 1; }, 1000));
}
