/*
 * Drives the recording flows (a checked record, a dropped message, a tapped word) through the real
 * HTTP repository against a fake backend, with a scripted screen in place of widgets. A test first
 * sets the replies and the screen's answers, then runs the task to its end, then reads what the
 * screen was shown and what the backend logged. Screen, repository and backend belong to the
 * fixture, so calls within one test add to the same counters and log unless it clears them. The
 * closing test leaves the network out and checks how the word mode is stored and read back.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/data/mock_chat_ledger_repository.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "tests/features/ledger/ledger_test_text.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {


// Stands in for the screen: it answers from fields set beforehand and keeps what it was told.
// Nothing resets those fields, so a test that makes several calls compares running totals or
// installs a new object.
class RecordingUi : public LedgerRecordingUi {
public:
    bool open = true;
    QStringList snacks;
    int errors = 0;
    int asked = 0;
    QString askedTitle, askedContent;
    // Three answers are possible: true means it is the same line, false means it is a new amount,
    // and nullopt means the question was dismissed.
    std::optional<bool> answer;
    bool closeWhileAsking = false;
    std::vector<LedgerAddLineRequest> sheets;
    // Left unset, the sheet counts as closed without saving.
    std::optional<MinorUnits> sheetAmount;  // when set, the sheet saves this amount
    QString undoKey, undoText;
    std::function<void()> undo;

    bool isOpen() const override { return open; }
    void snack(const QString& t) override { snacks << t; }
    void showError(std::exception_ptr) override { ++errors; }
    QCoro::Task<std::optional<bool>> askSimilar(QString title, QString content) override {
        ++asked;
        askedTitle = title;
        askedContent = content;
        // The screen closes before the answer is returned, so the code that asked resumes with an
        // answer in hand and no screen to act on.
        if (closeWhileAsking) open = false;
        co_return answer;
    }
    QCoro::Task<bool> addLineSheet(LedgerAddLineRequest request) override {
        // The kept copy includes the save callback, which is why TearDown has to empty this list.
        sheets.push_back(request);
        if (!sheetAmount) co_return false;
        // The request is a by-value coroutine parameter and lives in the coroutine frame, so it
        // stays valid while the save is awaited. Direction, note and due day go back unchanged;
        // only the amount is the sheet's own.
        auto t = request.save(request.direction, *sheetAmount, request.note, request.dueOn);
        co_return co_await std::move(t);
    }
    void undoSnack(const QString& key, const QString& text, std::function<void()> u) override {
        undoKey = key;
        undoText = text;
        // Stored rather than run, so a test chooses when undo is pressed.
        undo = std::move(u);
    }
};

// The id "new" is what the written callback reports and what the undo path later deletes.
const QByteArray kLine = R"({"success":true,"data":{"id":"new","direction":"OWES_ME","amount_minor":"50000"}})";

// Builds an error reply by joining strings. The extra text lands inside the error object right
// after the code, so it must begin with a comma, as in ,"details":{"lineId":"old"}.
QByteArray refusal(const char* code, const char* extra = "") {
    return QByteArray(R"({"success":false,"error":{"code":")") + code + "\"" + extra + "}}";
}

// Gives each test its own backend, repository and screen, plus an EGP page p1 for the direct
// record calls.
class LedgerRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected messages are English literals, so the language is set before anything runs.
        // TearDown switches it to Arabic.
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        // The backend must already be running here, because its base URL goes into the client's
        // options.
        repo = std::make_shared<HttpChatLedgerRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
        ui = std::make_shared<RecordingUi>();
        page.id = QStringLiteral("p1");
        page.currency = QStringLiteral("EGP");
    }
    void TearDown() override {
        // The kept undo and sheet requests hold the ui itself.
        ui->undo = {};
        // Left filled, these closures and the screen would own each other and the shared pointers
        // would never reach zero.
        ui->sheets.clear();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }

    // Records 50000 minor units as OWES_ME with no due day and waits for the outcome. The source
    // message is m1 unless the caller passes another or none. The callback copies the new line's
    // id into written, so that field shows whether a line was reported as saved.
    LedgerRecordOutcome record(std::optional<QString> source = QStringLiteral("m1")) {
        return runTask(ledgerRecordChecked(ui, 50000, QStringLiteral("OWES_ME"), std::nullopt, QStringLiteral("note"), page, repo,
                                           source, [this](const ChatLedgerLineDto& l) { written = l.id; }));
    }
    int records() const { return backend->count("POST", "/api/v1/chat/ledger/pages/p1/record"); }
    // A page holding one pending line with the same amount and direction as record() sends. Its
    // creation time is counted back from the current clock, so it is a day old whenever the test
    // runs. The flag replaces %1 without quotes and so stays a JSON boolean.
    QByteArray similarPage(bool needsMe) const {
        const QString at = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
        return QStringLiteral(R"({"success":true,"data":{"lines":[{"id":"s1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"50000",
                 "status":"PENDING","needs_my_approval":%1,"created_at":"%2","source_message":{"body":"عليك 500"}}]}})")
            .arg(needsMe ? QStringLiteral("true") : QStringLiteral("false"), at)
            .toUtf8();
    }

    // Members are destroyed in reverse order, so the fixture lets go of the repository before the
    // backend it talks to.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpChatLedgerRepository> repo;
    std::shared_ptr<RecordingUi> ui;
    ChatLedgerPageSummaryDto page;
    QString written;
};

const char* kRecord = "/api/v1/chat/ledger/pages/p1/record";

// Three replies lead to three outcomes: success is written, the already-recorded code is already
// with a message, and a different refusal is failed with an error shown.
TEST_F(LedgerRecordingTest, WrittenAlreadyAndFailed) {
    backend->queue("POST", kRecord, FakeReply::json(200, kLine));
    EXPECT_EQ(record(), LedgerRecordOutcome::written);
    EXPECT_EQ(written, QStringLiteral("new"));

    backend->queue("POST", kRecord, FakeReply::json(409, refusal("CHAT_LEDGER_ALREADY_RECORDED")));
    EXPECT_EQ(record(), LedgerRecordOutcome::already);
    EXPECT_EQ(ui->snacks.last(), QStringLiteral("This message is already in the account"));

    backend->queue("POST", kRecord, FakeReply::json(422, refusal("AMOUNT_TOO_LARGE")));
    EXPECT_EQ(record(), LedgerRecordOutcome::failed);
    // The counter covers all three calls, so a value of 1 also shows that the first two raised no
    // error.
    EXPECT_EQ(ui->errors, 1);
    EXPECT_EQ(ui->asked, 0);
}

// In each case the first post is refused as similar and the question is asked once. The answer
// then decides: yes approves the existing line if it awaits me and otherwise only reports it, no
// posts again, and a dismissal or a closed screen stops there.
TEST_F(LedgerRecordingTest, SimilarLineOutcomeMatrix) {
    const char* approvePath = "/api/v1/chat/ledger/lines/s1/approve";
    struct Case {
        const char* what;
        bool needsMe;
        std::optional<bool> answer;
        bool closeWhileAsking;
        LedgerRecordOutcome outcome;
        int approves;      // approve calls made
        int extraRecords;  // records after the first
        const char* snack; // last message, nullptr: none
    };
    const Case cases[] = {
        {"dismissed", true, std::nullopt, false, LedgerRecordOutcome::failed, 0, 0, nullptr},
        {"yes, awaiting me", true, true, false, LedgerRecordOutcome::approved, 1, 0, "Approved, with your message beside it"},
        {"yes, not awaiting me", false, true, false, LedgerRecordOutcome::already, 0, 0, "It is already in the notebook"},
        {"no, a new amount", true, false, false, LedgerRecordOutcome::written, 0, 1, nullptr},
        {"screen closed during the question", true, true, true, LedgerRecordOutcome::failed, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->clearLog();
        backend->on("POST", approvePath, FakeReply::json(200, R"({"success":true,"data":{"id":"s1"}})"));
        // A new screen per case starts with empty messages and zero counters, so nothing carries
        // over from the case before.
        ui = std::make_shared<RecordingUi>();
        ui->answer = c.answer;
        ui->closeWhileAsking = c.closeWhileAsking;
        backend->on("GET", "/api/v1/chat/ledger/pages/p1", FakeReply::json(200, similarPage(c.needsMe)));
        backend->queue("POST", kRecord, FakeReply::json(409, refusal("CHAT_LEDGER_SIMILAR_LINE")));
        // Only the case answered "no" posts a second time and uses this reply.
        backend->queue("POST", kRecord, FakeReply::json(200, kLine));
        written.clear();
        EXPECT_EQ(record(), c.outcome);
        EXPECT_EQ(ui->asked, 1);
        EXPECT_EQ(backend->count("POST", approvePath), c.approves);
        // The refused first post counts as well, so "a new amount" gives 2 and the other cases
        // give 1.
        EXPECT_EQ(records(), 1 + c.extraRecords);
        // With no messages the index is -1, for which value() returns an empty string, so a
        // missing message fails the comparison instead of reading out of range.
        if (c.snack)
            EXPECT_EQ(ui->snacks.value(ui->snacks.size() - 1), QString::fromLatin1(c.snack));
        else
            EXPECT_TRUE(ui->snacks.isEmpty());
        // The repeated post must say confirm_new, which tells the server that the similar line was
        // already considered. Being last in the log, it is also the final request of the flow.
        if (c.extraRecords) {
            EXPECT_TRUE(backend->log().last().body.contains("\"confirm_new\":true"));
            EXPECT_EQ(written, QStringLiteral("new"));
        }
        // The approval carries m1, the source message of the refused record, which ties that
        // message to the existing line.
        if (c.approves) { EXPECT_EQ(backend->log().last().body, QByteArray(R"({"confirm_message_id":"m1"})")); }
        backend->reset();
    }
}

// Line "a" matches the recorded amount and direction and is recent, while the refusal points at
// "old", which differs in both. The question must show the note of "old", so the server's id wins
// over a match found on the page.
TEST_F(LedgerRecordingTest, TheQuestionNamesTheLineTheServerPoints) {
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    backend->on("GET", "/api/v1/chat/ledger/pages/p1",
                FakeReply::json(200, QStringLiteral(R"({"success":true,"data":{"lines":[
                    {"id":"a","kind":"ENTRY","direction":"OWES_ME","amount_minor":"50000","status":"APPROVED","created_at":"%1","note":"recent"},
                    {"id":"old","kind":"ENTRY","direction":"I_OWE","amount_minor":"1","status":"DRAFT","note":"named by the server"}]}})")
                                         .arg(at)
                                         .toUtf8()));
    backend->queue("POST", kRecord, FakeReply::json(409, refusal("CHAT_LEDGER_SIMILAR_LINE", R"(,"details":{"lineId":"old"})")));
    ui->answer = std::nullopt;
    EXPECT_EQ(record(std::nullopt), LedgerRecordOutcome::failed);
    EXPECT_EQ(ui->askedContent, QStringLiteral("named by the server"));
    // The title shows the amount being recorded, 50000 minor units as 500.00, not the 1 of the
    // line it asks about.
    EXPECT_EQ(bidi::plain(ui->askedTitle), QStringLiteral("The same 500.00 EGP from ?"));

    // A page that cannot be reloaded still asks, with nothing to show.
    backend->on("GET", "/api/v1/chat/ledger/pages/p1", FakeReply::json(500, "{}"));
    backend->queue("POST", kRecord, FakeReply::json(409, refusal("CHAT_LEDGER_SIMILAR_LINE")));
    EXPECT_EQ(record(), LedgerRecordOutcome::failed);
    // The same screen served both calls, so this is one question from each. The empty content
    // below also shows that the first note was not left standing.
    EXPECT_EQ(ui->asked, 2);
    EXPECT_EQ(ui->askedContent, QString());
}

// The screen is gone before the refusal arrives, so the outcome is still reported to the caller
// but no question or error is raised.
TEST_F(LedgerRecordingTest, GoneScreenShowsNothing) {
    ui->open = false;
    backend->queue("POST", kRecord, FakeReply::json(409, refusal("CHAT_LEDGER_SIMILAR_LINE")));
    EXPECT_EQ(record(), LedgerRecordOutcome::failed);
    EXPECT_EQ(ui->asked, 0);
    EXPECT_EQ(ui->errors, 0);
}

// An enabled ledger with the given pages. The peer's name matters because the word flow puts it
// into its message.
ChatLedgerDto ledgerWith(std::vector<ChatLedgerPageSummaryDto> pages) {
    ChatLedgerDto d;
    d.ledgerEnabled = true;
    d.pages = std::move(pages);
    d.peer = ChatLedgerPersonDto{QStringLiteral("Mona")};
    return d;
}

// The page counts as open because settledAt is left unset; a test that needs a settled one fills
// it in.
ChatLedgerPageSummaryDto summary(const char* id, const char* currency) {
    ChatLedgerPageSummaryDto p;
    p.id = QString::fromLatin1(id);
    p.currency = QString::fromLatin1(currency);
    p.title = QStringLiteral("Account");
    return p;
}

// The text holds both an amount and a day, so no sheet is needed. 500 becomes 50000 minor units,
// the word for tomorrow becomes today plus one day, and the double space and the line break in the
// note each shrink to one space.
TEST_F(LedgerRecordingTest, DropWithAmountAndDueIsRecordedAtOnceAndCanBeUndone) {
    backend->queue("POST", kRecord, FakeReply::json(200, kLine));
    backend->on("DELETE", "/api/v1/chat/ledger/pages/p1/lines/new", FakeReply::json(200, R"({"success":true,"data":{}})"));
    LedgerDrop drop;
    drop.direction = QStringLiteral("OWES_ME");
    drop.messageId = QStringLiteral("m7");
    drop.body = u(u"عليك  500\nبكره");
    bool undone = false;
    EXPECT_TRUE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, [&] { undone = true; },
                                         ledgerWith({summary("p1", "EGP")}))));
    const json::Object body = json::parse(backend->log().last().body).value.toObject();
    EXPECT_EQ(body.value(u"amount_minor").toString(), QStringLiteral("50000"));
    EXPECT_EQ(body.value(u"note").toString(), u(u"عليك 500 بكره"));
    EXPECT_EQ(body.value(u"due_on").toString(), ledgerDayWire(QDate::currentDate().addDays(1)));
    EXPECT_EQ(body.value(u"source_message_id").toString(), QStringLiteral("m7"));
    EXPECT_TRUE(ui->sheets.empty());
    EXPECT_EQ(ui->undoKey, QStringLiteral("ledgerDroppedSnack"));
    EXPECT_EQ(ui->undoText, QStringLiteral("Filed under «Mine»"));
    ASSERT_TRUE(ui->undo);
    ui->undo();
    // Undo returns nothing to wait on, so the test spins until the callback reports that the
    // removal is done.
    ASSERT_TRUE(test_support::spinUntil([&] { return undone; }));
    EXPECT_EQ(ui->snacks.last(), QStringLiteral("Line removed"));
}

TEST_F(LedgerRecordingTest, DropRefusalsAndTheSheet) {
    LedgerDrop drop;
    drop.direction = QStringLiteral("I_OWE");
    drop.messageId = QStringLiteral("m1");
    drop.body = QStringLiteral("see you");

    ChatLedgerDto recorded = ledgerWith({summary("p1", "EGP")});
    // The ledger handed in already lists m1, so the drop is turned down with the same message as
    // the server's own refusal.
    recorded.recordedMessageIds = {QStringLiteral("m1")};
    EXPECT_FALSE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, {}, recorded)));
    EXPECT_EQ(ui->snacks.last(), QStringLiteral("This message is already in the account"));

    // An open page exists but in another currency, so the drop is refused with a hint and no page
    // is created for it.
    drop.currency = QStringLiteral("USD");
    EXPECT_FALSE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, {}, ledgerWith({summary("p1", "EGP")}))));
    EXPECT_EQ(ui->snacks.last(), QStringLiteral("No account page here in USD. Create one from Accounts."));

    // An image without text opens the sheet with the screenshot note and no due day; its
    // save records the line.
    drop = LedgerDrop();
    // Starting from a fresh drop also clears the USD set above, so the EGP page fits again.
    drop.direction = QStringLiteral("OWES_ME");
    drop.messageId = QStringLiteral("m2");
    drop.isImage = true;
    drop.body = QStringLiteral("");
    ui->sheetAmount = 1250;
    backend->queue("POST", kRecord, FakeReply::json(200, kLine));
    EXPECT_TRUE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, {}, ledgerWith({summary("p1", "EGP")}))));
    ASSERT_EQ(ui->sheets.size(), 1u);
    EXPECT_EQ(ui->sheets[0].note, QStringLiteral("Transfer screenshot"));
    EXPECT_FALSE(ui->sheets[0].dueOn.has_value());
    EXPECT_EQ(ui->sheets[0].saveLabel, QStringLiteral("Write it in the notebook"));
    // The posted amount is the one chosen in the sheet, since the image gave none.
    EXPECT_EQ(json::parse(backend->log().last().body).value[u"amount_minor"].toString(), QStringLiteral("1250"));

    // Closing the sheet without saving writes nothing.
    ui->sheetAmount.reset();
    // Clearing the log removes the earlier posts, so the zero below speaks of this drop alone.
    backend->clearLog();
    EXPECT_FALSE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, {}, ledgerWith({summary("p1", "EGP")}))));
    EXPECT_EQ(records(), 0);
}

TEST_F(LedgerRecordingTest, DropOnALedgerWithoutOpenPagesCreatesAccount) {
    backend->on("POST", "/api/v1/chat/conversations/c1/ledger/pages",
                FakeReply::json(200, R"({"success":true,"data":{"id":"p1","currency":"USD"}})"));
    backend->queue("POST", kRecord, FakeReply::json(200, kLine));
    // A settled page does not count as open. The drop therefore creates a page first, in the
    // currency named in its text, and then records on the returned id p1.
    ChatLedgerPageSummaryDto settled = summary("old", "EGP");
    settled.settledAt = QDateTime::currentDateTimeUtc();
    LedgerDrop drop;
    drop.direction = QStringLiteral("OWES_ME");
    drop.messageId = QStringLiteral("m3");
    drop.body = u(u"عليك 20 دولار");
    EXPECT_TRUE(runTask(recordLedgerDrop(ui, repo, QStringLiteral("c1"), drop, {}, ledgerWith({settled}))));
    const FakeRequest& create = backend->log().at(0);
    EXPECT_EQ(create.body, QByteArray(R"({"title":"Account","currency":"USD"})"));
}

TEST_F(LedgerRecordingTest, WordRecordingDirectionsAndQuietRefusals) {
    struct Case {
        const char16_t* text;
        bool sentByMe;
        const char* direction;
    };
    const Case cases[] = {
        {u"عليك 500", true, "OWES_ME"},
        {u"عليك 500", false, "I_OWE"},
        {u"ليك 500", true, "I_OWE"},
        {u"ليك 500", false, "OWES_ME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u(c.text).toStdString());
        backend->queue("POST", kRecord, FakeReply::json(200, kLine));
        const std::vector<ledger::LedgerWord> words = findLedgerWords(u(c.text));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_TRUE(runTask(recordLedgerWord(ui, repo, QStringLiteral("c1"), QStringLiteral("m1"), u(c.text), {},
                                             ledgerWith({summary("p1", "EGP")}), c.sentByMe, words[0])));
        EXPECT_EQ(json::parse(backend->log().last().body).value[u"direction"].toString(), QString::fromLatin1(c.direction));
    }
    EXPECT_EQ(ui->undoKey, QStringLiteral("ledgerRecordedSnack"));
    EXPECT_EQ(ui->undoText, QStringLiteral("In your notebook, waiting for Mona"));

    // A word in another currency than the open page's writes nothing and says nothing.
    backend->clearLog();
    const ledger::LedgerWord usd = findLedgerWords(u(u"عليك 5 دولار"))[0];
    // Unlike a drop, a word with the wrong currency ends without any request.
    EXPECT_FALSE(runTask(recordLedgerWord(ui, repo, QStringLiteral("c1"), QStringLiteral("m2"), QString(), {},
                                          ledgerWith({summary("p1", "EGP")}), true, usd)));
    EXPECT_TRUE(backend->log().isEmpty());

    for (const char* code : {"CHAT_LEDGER_SIMILAR_LINE", "CHAT_LEDGER_ALREADY_RECORDED"}) {
        backend->queue("POST", kRecord, FakeReply::json(409, refusal(code)));
        const ledger::LedgerWord w = findLedgerWords(u(u"عليك 500"))[0];
        // The screen is shared by the whole test, so the check compares against the count before
        // the call.
        const int errorsBefore = ui->errors;
        EXPECT_FALSE(runTask(recordLedgerWord(ui, repo, QStringLiteral("c1"), QStringLiteral("m3"), QString(), {},
                                              ledgerWith({summary("p1", "EGP")}), true, w)));
        EXPECT_EQ(ui->errors, errorsBefore);
    }
}

// Only the exact stored text "auto" turns automatic recording on. A missing value, "tap" and the
// upper-case "AUTO" all load as tap, so an unknown value never starts recording by itself.
TEST(LedgerWordMode, StoredValueAndSet) {
    struct Case {
        std::optional<QString> stored;
        LedgerWordMode mode;
    };
    const Case cases[] = {{std::nullopt, LedgerWordMode::tap},
                          {QStringLiteral("tap"), LedgerWordMode::tap},
                          {QStringLiteral("AUTO"), LedgerWordMode::tap},
                          {QStringLiteral("auto"), LedgerWordMode::autoRecord}};
    for (const Case& c : cases) {
        auto store = std::make_shared<MemoryProtectedStore>();
        if (c.stored) runTask(store->write(LedgerWordModeController::kKey, *c.stored));
        LedgerWordModeController controller(store);
        runTask(controller.load());
        EXPECT_EQ(controller.state(), c.mode);
    }
    auto store = std::make_shared<MemoryProtectedStore>();
    LedgerWordModeController controller(store);
    runTask(controller.set(LedgerWordMode::autoRecord));
    EXPECT_EQ(runTask(store->read(LedgerWordModeController::kKey)), QStringLiteral("auto"));
    // A second controller over the same store plays the part of a restart: it sees the mode only
    // if set() wrote it to the store.
    LedgerWordModeController restarted(store);
    runTask(restarted.load());
    EXPECT_EQ(restarted.state(), LedgerWordMode::autoRecord);
}

}  // namespace
