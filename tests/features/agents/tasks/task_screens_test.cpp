/*
 * Tests the task texts, the cards and the two task screens by driving real widgets. The detail
 * screen runs over a loopback HTTP backend: a test sets the replies, opens the screen, finds
 * widgets by object name, clicks and types, then checks both what is shown and what was posted.
 * Loads and writes finish through the event loop, so tests wait with `spinUntil`. The expected
 * texts depend on a language shared by the whole process, which each test sets through a guard
 * object.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/core/l10n/bidi_text.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/features/agents/tasks/my_tasks_screen.h"
#include "app/features/agents/tasks/task_detail_screen.h"
#include "app/features/agents/tasks/tasks_copy.h"
#include "support/fake_backend.h"
#include "tasks_test_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Sets the language for one scope and puts the old one back at its end, also when a failed
// `ASSERT` returns early. Without that, later tests would run in the wrong language.
struct TaskScreensLanguage {
    // `before` is filled in the initializer list, so it holds the old code by the time `use`
    // changes it.
    explicit TaskScreensLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~TaskScreensLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

// Lets expected card titles be written without the direction marks that go around a reference.
QString taskPlain(const QString& text) { return bidi::plain(text); }

// Leaves the other fields at their defaults, so a card made from it has no optional lines.
MobileTask taskOf(const char* id, TaskStatus status) {
    MobileTask t;
    t.id = QString::fromLatin1(id);
    t.status = status;
    return t;
}

// The detail screen over the loopback backend, whose task id has a blank in it.
class TaskDetailScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = httpTasksOver(*backend);
        serve("assigned");
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1/comments"), FakeReply::json(200, R"({"success":true,"data":[]})"));
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1/proofs"), FakeReply::json(200, R"({"success":true,"data":[]})"));
        // Replaces the repository and gives a null router, so a test here has to stay on the one
        // screen.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            tasksRepositoryProvider.overrideWithValue(std::shared_ptr<TasksRepository>(repo)), goRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>())});
    }
    void TearDown() override {
        // The screen was built with a reference to the container, so it has to go first.
        screen.reset();
        container.reset();
    }
    // Replaces the task's reply for later reads; a screen already open keeps what it has loaded.
    void serve(const char* status) {
        backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1"),
                    FakeReply::json(200, QByteArray(R"({"success":true,"data":{"id":"t 1","status":")") + status + R"("}})"));
    }
    // Builds a new screen and waits for its content. The `ASSERT` leaves only this helper when the
    // wait runs out, and the test itself goes on.
    void open() {
        screen = std::make_unique<tasks::TaskDetailScreen>(*container, QStringLiteral("t 1"));
        screen->resize(420, 900);
        screen->show();
        ASSERT_TRUE(spinUntil([&] { return ready(); }));
    }
    bool ready() {
        auto* c = screen->findChild<QWidget*>(QStringLiteral("taskContent"));
        // `isVisible` is false as long as a parent is hidden, so the widget's mere existence is
        // not enough.
        return c && c->isVisible();
    }
    template <class W>
    W* child(const char* name) {
        return screen->findChild<W*>(QString::fromLatin1(name));
    }
    // The labels of the action buttons shown, in order.
    QStringList actionLabels() {
        QStringList out;
        auto* row = child<QWidget>("taskActions");
        // `isHidden` tells whether the widget itself was hidden, whatever its parents do, so a
        // hidden row has to be tested separately from its buttons.
        if (!row || row->isHidden()) return out;
        for (QPushButton* b : row->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (!b->isHidden()) out << b->text();
        return out;
    }
    // Searches from the end because a successful write is followed by the reads of its reload, so
    // the newest entry is often a GET. The signed index lets an empty log start at -1 and skip the
    // loop. Null means nothing was posted.
    const FakeRequest* lastPost() {
        for (qsizetype i = backend->log().size() - 1; i >= 0; --i)
            if (backend->log().at(i).method == "POST") return &backend->log().at(i);
        return nullptr;
    }

    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpTasksRepository> repo;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<tasks::TaskDetailScreen> screen;
};

}  // namespace

TEST(TasksCopyTest, TextsFollowTheRuntimeLanguage) {
    {
        TaskScreensLanguage en("en");
        EXPECT_EQ(TasksCopy::noAttachments(), QStringLiteral("No attachments were added in this session."));
        EXPECT_EQ(TasksCopy::statusLabelFor(TaskStatus::unknown), QStringLiteral("Unspecified"));
        EXPECT_EQ(TasksCopy::proofTypeLabelFor(ProofType::geoCheckin), QStringLiteral("Location check-in"));
        // Error codes are matched exactly: `TASKS_INVALID` in capitals gets the general text, as
        // do an empty code and one without a text of its own.
        struct Case {
            const char* code;
            QString text;
        } cases[] = {
            {"session_required", TasksCopy::sessionExpiredMessage()}, {"tasks_not_authorized", QStringLiteral("This service is not currently available for your account.")},
            {"tasks_not_found", TasksCopy::notFoundMessage()},       {"tasks_invalid", QStringLiteral("This action cannot be performed on the task right now.")},
            {"tasks_network_error", TasksCopy::networkErrorMessage()}, {"TASKS_INVALID", TasksCopy::tempErrorMessage()},
            {"malformed_response", TasksCopy::tempErrorMessage()},    {"", QStringLiteral("A temporary error occurred. Try again.")},
        };
        for (const auto& c : cases) EXPECT_EQ(TasksCopy::messageForError(QString::fromLatin1(c.code)), c.text) << c.code;
    }
    // The English guard ended with the block above, so this one takes over from the language the
    // test started with.
    TaskScreensLanguage ar("ar");
    EXPECT_EQ(TasksCopy::statusLabelFor(TaskStatus::inProgress), QStringLiteral("قيد التنفيذ"));
    EXPECT_EQ(TasksCopy::attachmentContentHashLabel(), QStringLiteral("بصمة المحتوى (SHA-256، 64 خانة)"));
    EXPECT_EQ(TasksCopy::messageForError(QStringLiteral("tasks_not_found")), QStringLiteral("هذه المهمة غير متاحة أو غير مسندة إليك."));
}

TEST(TasksCopyTest, ServerCodesReadAsWordsAndUnknownOnesAsSent) {
    // Unlike error codes, these are trimmed and matched in any case, as `HIGH` and ` medium `
    // show.
    struct Case {
        const char* code;
        const char* en;
        const char* ar;
    } cases[] = {
        {"field_visit", "Field visit", "زيارة ميدانية"}, {"delivery", "Delivery", "توصيل"}, {"HIGH", "High", "عالية"},
        {" medium ", "Medium", "متوسطة"},                {"customer", "Customer", "عميل"},
    };
    for (const char* lang : {"en", "ar"}) {
        // Created anew on each pass, so the first language is undone before the second is set.
        TaskScreensLanguage shown(lang);
        for (const auto& c : cases)
            EXPECT_EQ(TasksCopy::codeWordFor(QString::fromLatin1(c.code)), QString::fromUtf8(lang[0] == 'e' ? c.en : c.ar)) << lang << c.code;
        // a code this build does not know keeps the server's text, held as one run
        EXPECT_EQ(TasksCopy::codeWordFor(QStringLiteral("night_run")), bidi::isolate(QStringLiteral("night_run"))) << lang;
    }
}

TEST(TaskCardsTest, CardsShowTheShortReferenceStatusAndWhatIsPresent) {
    TaskScreensLanguage en("en");
    // The id has 16 characters, so its title is cut to `task…234567`; the eight characters of the
    // other id are shown whole.
    MobileTask full = taskOf("task-20261234567", TaskStatus::offered);
    full.taskType = QStringLiteral("delivery");
    full.priority = QStringLiteral("high");
    full.dueAt = QStringLiteral("2026-12-20");
    full.subjectType = QStringLiteral("customer");
    const auto cards = tasks::taskCards({taskOf("abcdefgh", TaskStatus::unknown), full});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(taskPlain(cards[0].title.text), QStringLiteral("Task reference: abcdefgh"));
    EXPECT_EQ(cards[0].trailing->text, QStringLiteral("Unspecified"));
    EXPECT_TRUE(cards[0].lines.empty());
    EXPECT_EQ(taskPlain(cards[1].title.text), QStringLiteral("Task reference: task…234567"));
    // Four optional fields are set but three lines appear: the subject type is not shown on a
    // card.
    ASSERT_EQ(cards[1].lines.size(), 3u);
    EXPECT_EQ(cards[1].lines[0].text, QStringLiteral("Task type: Delivery"));
    EXPECT_EQ(cards[1].lines[1].text, QStringLiteral("Priority: High"));
    EXPECT_EQ(cards[1].lines[2].text, QStringLiteral("Due date: 2026-12-20"));

    // Typed text must be a whole number after trimming. -1 passes here as a number.
    struct Size {
        const char* typed;
        std::optional<qint64> size;
    } sizes[] = {{" 2048 ", 2048}, {"1.5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"-1", -1}};
    for (const auto& s : sizes) EXPECT_EQ(tasks::typedSizeBytes(QString::fromLatin1(s.typed)), s.size) << s.typed;
}

TEST(MyTasksScreenTest, OnlyClaimableTasksShowOnlyTheirSection) {
    TaskScreensLanguage en("en");
    // Takes the sample bundle and empties its assigned half, leaving the claimable tasks as they
    // were.
    class OnlyClaimable : public MockTasksRepository {
    public:
        QCoro::Task<MyTasksBundle> fetchMyTasks() override {
            auto read = MockTasksRepository::fetchMyTasks();
            MyTasksBundle b = co_await std::move(read);
            b.assigned.clear();
            co_return b;
        }
    };
    di::ProviderContainer c({tasksRepositoryProvider.overrideWithValue(std::shared_ptr<TasksRepository>(std::make_shared<OnlyClaimable>())),
                             goRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>())});
    tasks::MyTasksScreen screen(c);
    screen.resize(420, 600);
    screen.show();
    // The section is built after the bundle arrives, so the wait is for the widget to exist. The
    // missing section below is not built at all, as opposed to hidden.
    ASSERT_TRUE(spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("myTasksClaimable")) != nullptr; }));
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("myTasksAssigned")));
    EXPECT_EQ(screen.findChild<AppText*>(QStringLiteral("myTasksClaimableTitle"))->text(), QStringLiteral("Tasks available to claim"));
}

TEST_F(TaskDetailScreenTest, ButtonsFollowTheStatus) {
    TaskScreensLanguage en("en");
    struct Case {
        const char* status;
        QStringList labels;
    } cases[] = {
        {"offered", {QStringLiteral("Claim task")}},           {"assigned", {QStringLiteral("Accept"), QStringLiteral("Reject")}},
        {"accepted", {QStringLiteral("Start work"), QStringLiteral("Reject")}}, {"in_progress", {QStringLiteral("Complete task")}},
        {"done", {}},                                          {"something", {}},
    };
    for (const auto& c : cases) {
        serve(c.status);
        // Each status gets its own screen, opened after `serve` so that its first load reads that
        // status. A status the app does not know shows no buttons, like a finished task.
        open();
        EXPECT_EQ(actionLabels(), c.labels) << c.status;
        screen.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(TaskDetailScreenTest, RejectNeedsAReasonAndCancelSendsNothing) {
    TaskScreensLanguage en("en");
    open();
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/reject"), FakeReply::json(200, ""));
    child<QPushButton>("taskAction_reject")->click();
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<QWidget*>(QStringLiteral("taskRejectSheet")) != nullptr; }));
    auto* sheet = screen->window()->findChild<QWidget*>(QStringLiteral("taskRejectSheet"));
    auto* reason = sheet->findChild<QPlainTextEdit*>(QStringLiteral("taskRejectReason"));
    // Blanks do not count as a reason: after the confirm click the sheet must still be open.
    QTest::keyClicks(reason, QStringLiteral("   "));
    sheet->findChild<QPushButton*>(QStringLiteral("taskRejectConfirm"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ModalOverlay::topmostOver(screen.get()));
    sheet->findChild<QPushButton*>(QStringLiteral("taskRejectCancel"))->click();
    // Closing is waited for. The check after it covers both ways out so far, the blank confirm and
    // the cancel: neither may have posted.
    EXPECT_TRUE(spinUntil([&] { return !ModalOverlay::topmostOver(screen.get()); }));
    EXPECT_FALSE(lastPost());

    child<QPushButton>("taskAction_reject")->click();
    ASSERT_TRUE(spinUntil([&] { return ModalOverlay::topmostOver(screen.get()) != nullptr; }));
    // Looked up under the topmost overlay, so that a sheet left from the first opening cannot be
    // picked by mistake.
    sheet = ModalOverlay::topmostOver(screen.get())->findChild<QWidget*>(QStringLiteral("taskRejectSheet"));
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->findChild<QPlainTextEdit*>(QStringLiteral("taskRejectReason")), QStringLiteral(" too far "));
    sheet->findChild<QPushButton*>(QStringLiteral("taskRejectConfirm"))->click();
    ASSERT_TRUE(spinUntil([&] { return lastPost() != nullptr; }));
    EXPECT_EQ(lastPost()->body, QByteArray(R"({"reason":"too far"})"));
}

TEST_F(TaskDetailScreenTest, WhileAWriteRunsEverythingWaitsAndTheFormsKeepTheirParts) {
    TaskScreensLanguage en("en");
    open();
    // The delay keeps the write running long enough for the checks that follow the click.
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/proofs"), FakeReply::json(201, "").after(200));
    auto* type = child<QComboBox>("taskProofType");
    // The entry is found by its shown text, so this line depends on the English guard above.
    type->setCurrentIndex(type->findText(QStringLiteral("Signature")));
    QTest::keyClicks(child<QLineEdit>("taskProofStorageKey"), QStringLiteral("k/1"));
    QTest::keyClicks(child<QLineEdit>("taskAttachmentFileName"), QStringLiteral("kept.png"));
    child<QPushButton>("taskProofSubmit")->click();

    // Nothing turns the event loop between the click and these checks, so the screen has to enter
    // its working look within the click itself.
    EXPECT_TRUE(child<QProgressBar>("taskWorking")->isVisible());
    EXPECT_TRUE(actionLabels().isEmpty());
    // Takes controls from the comment, proof and attachment forms, since one running write blocks
    // all three.
    for (const char* name : {"taskCommentField", "taskProofType", "taskProofNote", "taskAttachmentSize", "taskCommentSend", "taskAttachmentSubmit"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;

    ASSERT_TRUE(spinUntil([&] { return ready() && !child<QProgressBar>("taskWorking")->isVisible(); }));
    EXPECT_EQ(lastPost()->body, QByteArray(R"({"proofType":"signature","storageKey":"k/1"})"));
    // Success clears the text of the form that was sent but keeps its chosen type. The file name
    // belongs to another form and must survive the reload.
    EXPECT_TRUE(child<QLineEdit>("taskProofStorageKey")->text().isEmpty());
    EXPECT_EQ(type->currentText(), QStringLiteral("Signature"));
    EXPECT_EQ(child<QLineEdit>("taskAttachmentFileName")->text(), QStringLiteral("kept.png"));
    EXPECT_TRUE(child<QWidget>("taskCommentField")->isEnabled());

    // A note of spaces sends nothing and stays as typed.
    const auto sent = backend->log().size();
    QTest::keyClicks(child<QPlainTextEdit>("taskCommentField"), QStringLiteral("   "));
    child<QPushButton>("taskCommentSend")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(backend->log().size(), sent);
    EXPECT_EQ(child<QPlainTextEdit>("taskCommentField")->toPlainText(), QStringLiteral("   "));
}

TEST_F(TaskDetailScreenTest, AttachmentsAreListedByNameKeyOrId) {
    TaskScreensLanguage en("en");
    open();
    // Counts the posts; the handler picks its reply by this number: one with a file name, one with
    // only a storage key, one with only an id.
    int n = 0;
    backend->on("POST", QStringLiteral("/api/v1/me/tasks/t 1/attachments"), [&n](const FakeRequest& r) {
        ++n;
        QByteArray data = n == 1 ? R"({"id":"a1","fileName":"photo.jpg","storageKey":"s/1","sizeBytes":2048})"
                        : n == 2 ? R"({"id":"a2","storageKey":"s/2"})"
                                 : R"({"id":"a3"})";
        Q_UNUSED(r);
        return FakeReply::json(201, "{\"success\":true,\"data\":" + data + "}");
    });
    for (const char* size : {"2048", "1.5", ""}) {
        child<QLineEdit>("taskAttachmentSize")->setText(QString::fromLatin1(size));
        child<QPushButton>("taskAttachmentSubmit")->click();
        // The click only starts the request. The handler runs once the event loop turns, so `n` is
        // still the old count here.
        const int want = n + 1;
        // A matching count means that the request arrived, not that its reply was handled, so the
        // wait also needs the button enabled again.
        ASSERT_TRUE(spinUntil([&] { return n == want && ready() && child<QPushButton>("taskAttachmentSubmit")->isEnabled(); }));
        // The field is cleared even for `1.5`, which is no whole number.
        EXPECT_TRUE(child<QLineEdit>("taskAttachmentSize")->text().isEmpty());
    }
    // The last post came from an empty size field, so the body has no `sizeBytes`, while the two
    // required keys go out empty.
    EXPECT_TRUE(lastPost()->body == QByteArray(R"({"storageKey":"","contentHash":""})"));
    auto* list = child<PaintedCardList>("taskAttachmentsList");
    ASSERT_EQ(list->cards().size(), 3u);
    // A title is the file name if there is one, else the storage key, else the id, one case for
    // each of the three replies.
    EXPECT_EQ(list->cards()[0].title.text, QStringLiteral("photo.jpg"));
    EXPECT_EQ(list->cards()[0].lines.back().text, QStringLiteral("Size: 2048"));
    EXPECT_EQ(list->cards()[1].title.text, QStringLiteral("s/2"));
    EXPECT_EQ(list->cards()[2].title.text, QStringLiteral("a3"));
    EXPECT_FALSE(child<QWidget>("taskAttachmentsNote")->isVisible());
}

TEST_F(TaskDetailScreenTest, AFailedNotesReadSaysSoInsteadOfNoNotes) {
    TaskScreensLanguage en("en");
    // Has to come before `open`, which already reads the comments.
    backend->on("GET", QStringLiteral("/api/v1/me/tasks/t 1/comments"), FakeReply::json(500, "{}"));
    open();
    auto* notes = child<AppText>("taskCommentsNote");
    EXPECT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->text(), TasksCopy::networkErrorMessage());
    // The failure stays with its own section: the proofs were read and are empty, so their note
    // says just that.
    EXPECT_EQ(child<AppText>("taskProofsNote")->text(), QStringLiteral("No evidence has been added yet."));
}
