/*
 * Drives the ledger's screens, sheets and line model through real widgets. Most screen tests load
 * canned replies into a fake HTTP backend, let the HTTP repository feed the screen, turn the event
 * loop with spinUntil until the state arrives, and then read widgets, snack text and the backend's
 * request log. The development-run tests use the app's composed modules with sample data instead.
 * Replies have to be in place before a screen is built, because it starts loading by itself. The
 * language is shared by the whole process, so tests that compare English words set it first and
 * put another back at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QRandomGenerator>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "tests/support/fake_backend.h"

using test_support::spinUntil;

namespace {

// The ids at the end of these paths must match the ones given to the screens, or a screen would
// ask for a path that has no reply.
const char* kRequestPath = "/api/v1/chat/ledger/requests/r1";
const char* kPagePath = "/api/v1/chat/ledger/pages/p1";

// Only the request's own status and its owner vary. The single change c1 stays PENDING even in an
// "APPROVED" reply, so tests that use it should judge the request and not the change.
QByteArray requestReply(const char* status, bool mine) {
    return QByteArray(R"({"success":true,"data":{"status":")") + status + R"(","requested_by_me":)" +
           (mine ? "true" : "false") +
           R"(,"page":{"title":"Rent","currency":"EGP"},"changes":[{"id":"c1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"500","status":"PENDING"}]}})";
}

// The extra text lands inside the data object, right after the lines array, so it has to begin
// with a comma, as in ,"is_mine":true.
QByteArray pageReply(const char* extra = "") {
    return QByteArray(R"({"success":true,"data":{"id":"p1","conversation_id":"conv","title":"Account","currency":"EGP","status":"SHARED","open_balance_minor":"1500","approved_count":1,"can_settle":true,"peer":{"display_name":"Mona"},"lines":[{"id":"l1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"1500","status":"APPROVED","created_at":"2025-01-01T10:00:00Z"}])") +
           extra + "}}";
}

class LedgerScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        // The client needs the fake's address, so the backend must be running first. The override
        // hands out this one shared repository each time it is asked.
        auto repo = std::make_shared<HttpChatLedgerRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            chatLedgerRepositoryProvider.overrideWith([repo](di::Ref&) -> std::shared_ptr<ChatLedgerRepository> { return repo; })});
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
    }
    // The window goes first and takes its screens with it, while the container and the backend
    // they were built on still exist.
    void TearDown() override {
        window.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Hands the widget over to the window, which deletes it later. The window has no layout, so
    // the size is set by hand, and the parent is set before show() so that the child appears
    // together with the window.
    template <class W>
    W* place(W* w) {
        w->setParent(window.get());
        w->resize(420, 800);
        window->show();
        return w;
    }
    // Gives an empty text both when there is no snack host and when nothing is being shown, so
    // comparing with QString() means that the user was told nothing.
    QString snack() const {
        AppSnackHost* host = AppSnackHost::of(window.get());
        return host && host->current() ? host->current()->message() : QString();
    }
    // Members are destroyed from the last to the first, so the container with its repository goes
    // before the backend it talks to.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

TEST_F(LedgerScreensTest, ReviewOfMyOwnRequestHasNoDecisions) {
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", true)));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    // isVisibleTo asks whether the button would show if the screen did, so the answer depends on
    // the button being hidden and not on the state of the window.
    EXPECT_FALSE(s->findChild<LedgerButton*>(QStringLiteral("ledgerApproveAllButton"))->isVisibleTo(s));
    // On my own request toggling is ignored as well, so hiding the buttons is not the only thing
    // that keeps me from deciding.
    s->toggle(QStringLiteral("c1"));
    EXPECT_FALSE(s->selection().has_value());
}

// Follows one request through selecting, deselecting and an approval that the user breaks off. The
// approval's reply is held back for 200 ms, which gives the second press time to arrive while the
// first is still running.
TEST_F(LedgerScreensTest, ReviewSelectionBusyGuardAndSilentCancel) {
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", false)));
    // The closed PIN prompt, as the money-exit interceptor reports it.
    backend->on("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve"),
                FakeReply::json(428, R"({"success":false,"error":{"code":"ACTION_AUTHORIZATION_CANCELLED"},"code":"ACTION_AUTHORIZATION_CANCELLED"})")
                    .after(200));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    auto* reject = s->findChild<LedgerButton*>(QStringLiteral("ledgerRejectLineButton"));
    EXPECT_FALSE(reject->isEnabled());
    s->toggle(QStringLiteral("c1"));
    EXPECT_EQ(s->selection(), QStringLiteral("c1"));
    // The button is looked up again instead of reusing the earlier pointer, so the check holds
    // even if a toggle rebuilds the row's buttons.
    EXPECT_TRUE(s->findChild<LedgerButton*>(QStringLiteral("ledgerRejectLineButton"))->isEnabled());
    s->toggle(QStringLiteral("c1"));
    EXPECT_FALSE(s->selection().has_value());

    s->approve();
    // The screen must be busy as soon as approve() returns, before the event loop turns; otherwise
    // a quick second press could send the approval twice.
    EXPECT_TRUE(s->busy());
    s->approve();                       // a second press while busy sends nothing
    s->toggle(QStringLiteral("c1"));    // and changes stay unselectable
    EXPECT_FALSE(s->selection().has_value());
    ASSERT_TRUE(spinUntil([&] { return !s->busy(); }));
    EXPECT_EQ(backend->count("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve")), 1);
    // A cancelled authorization is not a refusal: the request stays as it was and can be approved
    // later.
    EXPECT_EQ(s->request()->status, QStringLiteral("PENDING"));
    EXPECT_EQ(snack(), QString());  // nothing said for a closed prompt
}

TEST_F(LedgerScreensTest, ReviewApprovalShowsTheReturnedRequest) {
    // The GET keeps answering PENDING, so the APPROVED status awaited below can only come from the
    // reply to the POST. A screen that read the request again instead would never get there.
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", false)));
    backend->on("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve"),
                FakeReply::json(200, requestReply("APPROVED", false)));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    s->approve();
    ASSERT_TRUE(spinUntil([&] { return s->request()->status == QLatin1String("APPROVED"); }));
    EXPECT_EQ(snack(), QStringLiteral("The account is approved"));
    // Looked up after the approval, because the outcome is what the screen shows once the request
    // is decided.
    auto* outcome = s->findChild<QLabel*>(QStringLiteral("ledgerReviewOutcome"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->text(), QStringLiteral("The account is approved"));
}

TEST_F(LedgerScreensTest, PageActionsReloadOnSuccessOnly) {
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    // Queued replies are used up in order: the first settle succeeds and the second is refused
    // with 409, on the same page and through the same menu item.
    backend->queue("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle"), FakeReply::json(200, R"({"success":true,"data":{}})"));
    backend->queue("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle"),
                   FakeReply::json(409, R"({"success":false,"error":{"code":"CHAT_LEDGER_CANNOT_SETTLE"}})"));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));
    EXPECT_EQ(backend->count("GET", kPagePath), 1);

    s->menuAction(1);  // "Settled"
    // The first load was one GET, so a count of two means that the page was read again after the
    // success. Waiting for busy to clear as well makes sure that the next menu action is accepted.
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", kPagePath) == 2 && !s->busy(); }));
    EXPECT_EQ(snack(), QStringLiteral("Settle request sent"));

    s->menuAction(1);
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle")) == 2 && !s->busy(); }));
    // Gives an unwanted reload time to reach the backend. Checked at once, the count would still
    // be two even if a third GET were on its way.
    QTest::qWait(50);
    EXPECT_EQ(backend->count("GET", kPagePath), 2);  // a failed action is not followed by a reload
    EXPECT_EQ(snack(), QStringLiteral("That did not work. Try again."));
}

// A page made from "New page": the keyboard goes back to the button, and a reader hears it
// once, not again with each redraw of the list that follows (it heard it five times).
TEST_F(LedgerScreensTest, NewPageIsHeardOnceAsTheKeyboardComesBackToIt) {
    const QString overview = QStringLiteral("/api/v1/chat/conversations/conv/ledger");
    backend->on("GET", overview,
                FakeReply::json(200, R"({"success":true,"data":{"ledger_enabled":true,"me_verified":true,"peer_verified":true,"pages":[]}})"));
    backend->on("POST", overview + QStringLiteral("/pages"),
                FakeReply::json(200, R"({"success":true,"data":{"id":"p9","title":"Rent","currency":"EGP","status":"PRIVATE"}})"));
    auto* s = place(new ChatLedgerScreen(*container, QStringLiteral("conv")));
    // Focus events and hasFocus() depend on the window being active, and showing it does not
    // guarantee that in a test run.
    QApplication::setActiveWindow(window.get());
    auto* newPage = s->findChild<LedgerButton*>(QStringLiteral("ledgerNewPageButton"));
    ASSERT_TRUE(newPage);
    ASSERT_TRUE(spinUntil([&] { return newPage->isVisible(); }));
    // The sheet is opened from the keyboard, so the button holds the focus beforehand and is the
    // natural place for it to return to.
    newPage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(newPage, Qt::Key_Space);
    QLineEdit* title = nullptr;
    // The field exists only once the sheet has opened, so the search is repeated until it is
    // found. It must also have the focus before keys are sent, as a user's typing would go there.
    ASSERT_TRUE(spinUntil([&] {
        title = window->findChild<QLineEdit*>(QStringLiteral("ledgerNewPageTitle"));
        return title && title->hasFocus();
    }));
    QTest::keyClicks(title, QStringLiteral("Rent"));

    // From the press that makes the page on: each time the button takes the keyboard, a reader
    // is told of it.
    int told = 0;
    // Counts without interfering: returning false lets the event go on to the button, which
    // therefore takes the focus as usual.
    struct CountFocusIn : QObject {
        int* told;
        explicit CountFocusIn(int* t) : told(t) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) ++*told;
            return false;
        }
    } counter(&told);
    // Installed only now, so the focus the button had before the sheet opened is not counted, and
    // the expected number is exactly one.
    newPage->installEventFilter(&counter);
    auto* create = window->findChild<LedgerButton*>(QStringLiteral("ledgerCreatePageButton"));
    ASSERT_TRUE(create);
    create->click();
    // The second GET of the overview is the reload that follows the new page, and the focus must
    // be back on the button by then.
    EXPECT_TRUE(spinUntil([&] { return backend->count("GET", overview) == 2 && newPage->hasFocus(); }));
    // The list may be redrawn after the focus has returned. The wait leaves time for this, so a
    // redraw that takes the focus away and gives it back would raise the count above one.
    QTest::qWait(300);
    newPage->removeEventFilter(&counter);
    EXPECT_TRUE(newPage->hasFocus());
    EXPECT_EQ(told, 1);
}

TEST_F(LedgerScreensTest, SettledIsBlockedWhileASettleRunsAndALostAnswerKeepsItsKey) {
    const QString settle = QString::fromLatin1(kPagePath) + QStringLiteral("/settle");
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    // The queued 502 is used first and the standing 200 answers what follows. The delay keeps the
    // first settle running while the second press is tried.
    backend->queue("POST", settle, FakeReply::json(502, R"({"success":false})").after(200));
    backend->on("POST", settle, FakeReply::json(200, R"({"success":true,"data":{}})"));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));

    s->menuAction(1);  // "Settled"
    EXPECT_TRUE(s->busy());
    s->menuAction(1);  // while the settle runs: nothing is sent
    // A 502 leaves it open whether the settle went through, so the page is read again to find out.
    // The 409 in the earlier test is a clear refusal and causes no reload.
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", kPagePath) == 2 && !s->busy(); }));
    EXPECT_EQ(backend->count("POST", settle), 1);
    EXPECT_EQ(snack(), moneyOutcomeUnknownText());  // and the page was read again

    s->menuAction(1);
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", settle) == 2 && !s->busy(); }));
    // A missing header becomes an empty text, which the check for a non-empty key catches; two
    // missing headers could otherwise pass as equal.
    QStringList keys;
    for (const FakeRequest& r : backend->log())
        if (r.path == settle) keys << QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys[0].isEmpty());
    // The retry carries the key of the attempt whose answer was lost, so a server that honours the
    // key can recognise both as one settle.
    EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(LedgerScreensTest, ComposerWritesByHandInThePageCurrency) {
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    backend->on("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/record"),
                FakeReply::json(200, R"({"success":true,"data":{"id":"n1","direction":"OWES_ME"}})"));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));

    // Text without an amount is refused before anything is sent, and it stays in the field so that
    // the user can add the number and try again.
    s->composerField()->setPlainText(QStringLiteral("nothing here"));
    s->writeByHand(QStringLiteral("OWES_ME"));
    EXPECT_EQ(snack(), QStringLiteral("Write the amount as a number"));
    EXPECT_EQ(backend->count("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/record")), 0);
    EXPECT_EQ(s->composerField()->toPlainText(), QStringLiteral("nothing here"));

    // The number in the text gives the amount, 500 becoming 50000 minor units, and the whole text
    // becomes the note with its runs of spaces and line breaks reduced to single spaces.
    s->composerField()->setPlainText(QStringLiteral("500   for the\n cable"));
    s->writeByHand(QStringLiteral("OWES_ME"));
    // The field is emptied after a successful write, so an empty field together with an idle
    // screen marks the end of the exchange.
    ASSERT_TRUE(spinUntil([&] { return s->composerField()->toPlainText().isEmpty() && !s->busy(); }));
    QByteArray sent;
    // The refused text above sent nothing, so the record request is the only POST in the log and
    // this loop ends with its body.
    for (const FakeRequest& r : backend->log())
        if (r.method == "POST") sent = r.body;
    const json::Object body = json::parse(sent).value.toObject();
    EXPECT_EQ(body.value(u"amount_minor").toString(), QStringLiteral("50000"));
    EXPECT_EQ(body.value(u"note").toString(), QStringLiteral("500 for the cable"));
    EXPECT_EQ(body.value(u"direction").toString(), QStringLiteral("OWES_ME"));
    EXPECT_EQ(snack(), QStringLiteral("Filed under «Mine»"));
}

TEST(LedgerPageLines, DaySeparatorsAndImages) {
    ChatLedgerPageDto page;
    const QDate today(2025, 3, 10);
    const auto line = [](const char* id, QDateTime at) {
        ChatLedgerLineDto l;
        l.id = QString::fromLatin1(id);
        l.kind = QStringLiteral("ENTRY");
        l.createdAt = at;
        return l;
    };
    // The first two lines are two minutes apart but lie on different calendar days. The third
    // returns to the earlier day, and the last has no time at all.
    page.lines = {line("a", QDateTime(QDate(2025, 3, 9), QTime(23, 59))), line("b", QDateTime(today, QTime(0, 1))),
                  line("c", QDateTime(QDate(2025, 3, 9), QTime(12, 0))), ChatLedgerLineDto()};
    const std::vector<LedgerLineRow> rows = ledgerLineRows(page, true, today);
    QStringList shape;
    // A row is either a separator with its day label or a line given by its index in page.lines,
    // so the shape mixes words and numbers in drawing order.
    for (const LedgerLineRow& r : rows) shape << (r.separator ? r.dayLabel : QString::number(r.line));
    // Non-adjacent lines of one day get a second separator; a line without a time none.
    EXPECT_EQ(shape, (QStringList{QStringLiteral("yesterday"), QStringLiteral("0"), QStringLiteral("today"), QStringLiteral("1"),
                                  QStringLiteral("yesterday"), QStringLiteral("2"), QStringLiteral("3")}));

    ChatLedgerMessageDto m = ChatLedgerMessageDto::fromJson(json::parse(QByteArray(R"({"attachments":[
        {"kind":"IMAGE"},
        {"id":"a1","kind":"IMAGE"},
        {"id":"a2","kind":"FILE","mime":"image/png"},
        {"id":"a3","kind":"FILE","mime":"application/pdf"},
        {"id":"a4","kind":"IMAGE"}]})")).value.toObject());
    // a1 counts by its kind and a2 by its image/png type although it is marked as a file. The PDF
    // is left out, and a4 would be a third image.
    const std::vector<ChatAttachment> images = ledgerLineImages(m);
    // The entry without an id is left out instead of failing the page; two images at most.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].id, QStringLiteral("a1"));
    EXPECT_EQ(images[1].id, QStringLiteral("a2"));
}

// Covers the choice between a box and nothing, and the labels inside it. The boxes are made
// without a parent, so a unique_ptr owns each one that is returned.
TEST(LedgerExcerpts, BoxChoiceAndLabels) {
    // A value that is not an object gives no box, whereas the empty object below gives one with
    // its key as object name and no footer. Callers have to expect a null pointer.
    EXPECT_EQ(ChatExcerptBox::fromMessageExcerpt(json::Value(QStringLiteral("x")), QStringLiteral("k")), nullptr);
    std::unique_ptr<ChatExcerptBox> empty(ChatExcerptBox::fromMessageExcerpt(json::Object{}, QStringLiteral("chatExcerptBox-m1")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->objectName(), QStringLiteral("chatExcerptBox-m1"));
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("ledgerExcerptFooter")), nullptr);
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Kinds are matched without regard to case, and an unknown kind such as "zip" is called a
    // file.
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("image")), QStringLiteral("Photo"));
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("AUDIO")), QStringLiteral("Voice message"));
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("zip")), QStringLiteral("File"));
    // The item is both deleted and edited and carries an image. The tags must show the photo and
    // drop the edited mark, and the name in added_by_name brings the footer.
    const json::Value one = json::parse(QByteArray(
        R"({"added_by_name":"Mona","items":[{"sender_name":"A","deleted":true,"edited":true,"attachments":[{"kind":"IMAGE"}]}]})")).value;
    std::unique_ptr<ChatExcerptBox> box(ChatExcerptBox::fromMessageExcerpt(one, QStringLiteral("k")));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ledgerExcerptCount"))->text(), QStringLiteral("1 messages"));
    QStringList tags;
    for (LedgerTag* t : box->findChildren<LedgerTag*>()) tags << t->label();
    EXPECT_EQ(tags, QStringList{QStringLiteral("Photo")});  // deleted: no "edited" tag
    EXPECT_NE(box->findChild<QLabel*>(QStringLiteral("ledgerExcerptFooter")), nullptr);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A huge excerpt from a server draws a bubble's worth of items and counts the rest.
TEST(LedgerExcerpts, DrawsACappedNumberOfItemsAndCountsTheRest) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    QByteArray text = R"({"items":[)";
    // Each item but the first is preceded by a comma, which keeps the text valid JSON.
    for (int i = 0; i < 5000; ++i) text += (i ? "," : "") + QByteArray(R"({"sender_name":"S","body":"hi"})");
    text += "]}";
    std::unique_ptr<ChatExcerptBox> box(ChatExcerptBox::fromMessageExcerpt(json::parse(text).value, QStringLiteral("k")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ledgerExcerptCount"))->text(), QStringLiteral("5000 messages"));
    const QLabel* more = box->findChild<QLabel*>(QStringLiteral("drawnRowsMore"));
    ASSERT_NE(more, nullptr);
    // 5000 less 4950 leaves 50 items drawn, while the heading still gives the full number.
    EXPECT_EQ(more->text(), QStringLiteral("and 4950 more"));
    // Fifty items at fewer than four labels each stay under 200. One label for each item received
    // would already make 5000, so this shows that the rest are not built and merely hidden.
    EXPECT_LT(box->findChildren<QLabel*>().size(), 200);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/features/chat/data/chat_providers.h"

namespace {

// The "dev" run: the sample conversation's notebook takes a hand-written line, the other
// person's request is approved, and the page is settled.
// A line just filed on a private page is a draft: the balance still says nothing is between
// you, and the header says why instead of seeming to have lost the line.
TEST_F(LedgerScreensTest, TheBalanceSaysWhichLinesItDoesNotCountYet) {
    // The only line is a draft of 35000 while the open balance is 0, and draft_count supplies the
    // 1 in the note. A private page's drafts are thus left out of the balance the user reads.
    backend->on("GET", kPagePath, FakeReply::json(200, QByteArray(R"({"success":true,"data":{"id":"p1","conversation_id":"conv","title":"Account","currency":"EGP","status":"PRIVATE","is_mine":true,"open_balance_minor":"0","draft_count":1,"peer":{"display_name":"Mona"},"lines":[{"id":"l1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"35000","status":"DRAFT","author_is_me":true,"created_at":"2025-01-01T10:00:00Z"}]}})")));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));
    // Both labels are looked up once and read again after the reload, so the header has to update
    // its labels in place and not replace them.
    auto* sentence = s->findChild<QLabel*>(QStringLiteral("ledgerBalanceSentence"));
    auto* note = s->findChild<QLabel*>(QStringLiteral("ledgerUncountedNote"));
    ASSERT_TRUE(sentence && note);
    EXPECT_EQ(sentence->text(), QStringLiteral("Nothing between you"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("A line counts in the balance once you both approve it; not counted yet: 1"));

    // Replaces the standing reply for this path. The new page has one approved line and no
    // draft_count, which reads as 0, so the note has nothing left to report.
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    s->load();
    ASSERT_TRUE(spinUntil([&] { return s->page()->openBalanceMinor == QLatin1String("1500"); }));
    EXPECT_FALSE(note->isVisible()) << "every line counts";
}

// Runs a whole account from writing a line to settlement on the app's own development modules. The
// steps build on each other: the line must be recorded before the request can be approved, and
// approved before the balance can be checked.
TEST(LedgerDevRun, RecordApproveAndSettleOnTheSampleLedger) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    // Declared after the container and so destroyed before it, together with the screens that the
    // window owns.
    QWidget window;
    window.resize(420, 800);
    auto* page = new ChatLedgerPageScreen(container, QStringLiteral("lp-1"));
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return page->page().has_value(); }));
    // The number of sample lines is noted and not assumed, so the wait below asks only for one
    // more line than before.
    const qint64 before = page->page()->lines.size();

    page->composerField()->setPlainText(QStringLiteral("300 for the charger"));
    page->writeByHand(QStringLiteral("OWES_ME"));
    ASSERT_TRUE(spinUntil([&] { return page->page()->lines.size() == size_t(before + 1) && !page->busy(); }));

    // The id comes from the page as it was read after the new line, so a pending request must be
    // on it by then.
    auto* review = new ChatLedgerReviewScreen(container, page->page()->pendingRequest->id);
    review->setParent(&window);
    ASSERT_TRUE(spinUntil([&] { return review->request().has_value(); }));
    review->approve();
    ASSERT_TRUE(spinUntil([&] { return review->request()->status == QLatin1String("APPROVED"); }));

    // The review screen has its own copy of the request. The page is loaded again here so that it
    // shows the approval and the new balance.
    page->load();
    ASSERT_TRUE(spinUntil([&] { return page->page()->waitingMyApproval == 0; }));
    EXPECT_EQ(page->page()->openBalanceMinor, QStringLiteral("68000"));  // 500 + 300 - 120
    page->menuAction(1);  // "Settled"; the other person confirms
    // Settlement needs the other person's consent, which the sample data supplies, so the test
    // waits for settledAt and not just for the request to be sent.
    ASSERT_TRUE(spinUntil([&] { return page->page()->settledAt.has_value() && !page->busy(); }));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

namespace {

// The line-actions sheet of a line recorded from a message offers "Original message", its rows'
// words drawn in the page's colours (a label inside a button once took the button's dark-look text).
TEST(LedgerLineActions, TheSheetOffersTheOriginalMessageInThePagesColours) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    QWidget window;
    window.resize(420, 820);
    auto* page = new ChatLedgerPageScreen(container, QStringLiteral("lp-1"));
    page->setParent(&window);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return page->page().has_value(); }));
    // The test needs the sample line that was recorded from a message, since the source action is
    // offered only for a line that has one. Its id is checked before the iterator is used.
    const auto cable = std::find_if(page->page()->lines.begin(), page->page()->lines.end(),
                                    [](const ChatLedgerLineDto& l) { return l.id == u"ll-1"; });
    ASSERT_NE(cable, page->page()->lines.end());
    // The task is kept and not waited for, because the sheet has to stay open while its rows are
    // examined.
    auto t = page->lineActions(*cable);
    QPushButton* source = nullptr;
    // The assignment inside the condition is intended: the search is repeated until the sheet has
    // built the button, and the pointer is kept for the checks below.
    ASSERT_TRUE(spinUntil([&] { return (source = window.findChild<QPushButton*>(QStringLiteral("ledgerSourceAction"))) != nullptr; }));
    // Without this flag the loop would pass unnoticed if no label had the expected words, and the
    // colour would never be compared.
    bool titled = false;
    for (const QLabel* label : source->findChildren<QLabel*>()) {
        if (label->text() != QLatin1String("Original message")) continue;
        titled = true;
        EXPECT_EQ(label->palette().color(label->foregroundRole()), ChatAppColors::textPrimary());
    }
    EXPECT_TRUE(titled);
    // Closes the sheet while the page it belongs to is still alive.
    for (ModalOverlay* o : window.findChildren<ModalOverlay*>()) o->dismiss();
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(LedgerExcerptPreview, OneDealChatIsChosenAtOnce) {
    di::ProviderContainer container(composeModules(AppConfig::developmentDefault(), appModules()).overrides);
    QWidget window;
    // Mona's chat offers the sample deal's own deal chat, which the deal chats know
    auto* one = new ChatExcerptPreviewScreen(container, QStringLiteral("conv-1"), QStringLiteral("m-1"), QStringLiteral("m-2"));
    one->setParent(&window);
    // Nobody clicks here: with a single deal chat on offer the screen makes the choice itself, and
    // the add button is enabled straight away.
    ASSERT_TRUE(spinUntil([&] { return one->chosen().has_value(); }));
    EXPECT_EQ(one->chosen(), QStringLiteral("deal-2"));
    // The chosen id must also lead somewhere: the deal chat repository has to find it and report a
    // trade for it.
    EXPECT_TRUE(test_support::runTask(container.read(chatDealRepositoryProvider)->fetchDealChat(*one->chosen())).tradeId);
    EXPECT_TRUE(one->findChild<LedgerButton*>(QStringLiteral("excerptAddButton"))->isEnabled());

    // A conversation without a deal chat offers nothing to choose, so the add button is hidden
    // altogether and not merely disabled.
    auto* none = new ChatExcerptPreviewScreen(container, QStringLiteral("conv-3"), QString(), QString());
    none->setParent(&window);
    // No state can be waited for when nothing is expected to be chosen, so the events that are
    // already pending are run once before looking.
    QApplication::processEvents();
    EXPECT_FALSE(none->chosen().has_value());
    EXPECT_FALSE(none->findChild<LedgerButton*>(QStringLiteral("excerptAddButton"))->isVisibleTo(none));
}

}  // namespace

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace {

// The proof page carries both national ID numbers: it is laid out in-app as a PDF in the
// private folder, and the copy handed to a share is removed once the share has its own. A
// picture on this computer that the page names stays out of the PDF.
TEST(LedgerProofFiles, RenderedAsPdfInThePrivateFolder) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    QTemporaryDir root;
    // Random pixels hardly compress, and 300 by 300 of them hold about 270,000 bytes of colour. If
    // the picture got into the PDF, the file would rise far above the 60,000 bytes allowed below.
    QImage noise(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRandomGenerator::global()->generate());
    const QString localPicture = root.filePath(QStringLiteral("id-card.png"));
    ASSERT_TRUE(noise.save(localPicture));
    auto backend = test_support::startFakeBackend();
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    backend->on("GET", QString::fromLatin1(kPagePath) + QStringLiteral("/proof-files/f1"),
                FakeReply::text(200, "<html><body><h1>Proof</h1><p>29801011234567</p><script>alert(1)</script><img src=\"" +
                                         QUrl::fromLocalFile(localPicture).toEncoded() + "\" width=300 height=300></body></html>",
                                "text/html"));
    // The private folder lies below the temporary folder, and the picture lies beside it, outside
    // the private part.
    auto files = std::make_shared<platform::PrivateFiles>(root.path() + QStringLiteral("/private"));
    auto opener = std::make_shared<platform::fakes::FakeSystemOpener>(files);
    auto share = std::make_shared<platform::fakes::FakeShareService>();
    auto repo = std::make_shared<HttpChatLedgerRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
    di::ProviderContainer container(std::vector<di::Override>{
        chatLedgerRepositoryProvider.overrideWith([repo](di::Ref&) -> std::shared_ptr<ChatLedgerRepository> { return repo; }),
        platform::privateFilesProvider.overrideWithValue(files),
        platform::systemOpenerProvider.overrideWith([opener](di::Ref&) -> std::shared_ptr<platform::SystemOpener> { return opener; }),
        platform::shareServiceProvider.overrideWith([share](di::Ref&) -> std::shared_ptr<platform::ShareService> { return share; })});
    QWidget window;
    auto* s = new ChatLedgerPageScreen(container, QStringLiteral("p1"));
    s->setParent(&window);
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));

    // The proof number becomes part of the file name and contains a step up to the parent folder,
    // which the path checks below must see neutralised.
    ChatLedgerProofFileDto f;
    f.id = QStringLiteral("f1");
    f.proofNumber = QStringLiteral("../LP-0001");
    // With false the proof is opened on this computer, with true it is handed to a share; both run
    // to their end here before anything is checked.
    test_support::runTask(s->openProof(f, false));
    ASSERT_EQ(opener->openedFiles.size(), 1);
    const QString opened = opener->openedFiles[0];
    EXPECT_TRUE(files->contains(opened));
    EXPECT_TRUE(opened.endsWith(QStringLiteral(".pdf")));
    // The proof number "../LP-0001" cannot step out of the private folder.
    EXPECT_TRUE(QFileInfo(opened).absolutePath().startsWith(files->root()));
    QFile pdf(opened);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdf.readAll();
    // The header shows that the file's content is a PDF and not the HTML page under a new ending.
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    EXPECT_LT(pdfBytes.size(), 60000) << "the local picture went into the PDF";

    test_support::runTask(s->openProof(f, true));
    ASSERT_EQ(share->fileShares.size(), 1);
    EXPECT_EQ(share->fileShares[0][0].mimeType, QStringLiteral("application/pdf"));
    // The fake only records the path it was given, so the missing file shows that openProof itself
    // removed the copy once the share was done.
    EXPECT_FALSE(QFile::exists(share->fileShares[0][0].path));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

#include <QLineEdit>

#include "app/features/ledger/presentation/widgets/ledger_sheets.h"

namespace {

// Writes down one save as a single text: direction, minor amount, note, due day, with "-" for no
// due day. The parameters are taken by value, so the coroutine holds its own copies, and returning
// true reports a successful save.
QCoro::Task<bool> ledgerTestSave(std::shared_ptr<std::vector<QString>> calls, QString direction, MinorUnits amount, QString note,
                                 std::optional<QString> due) {
    calls->push_back(direction + u' ' + QString::fromStdString(amount.str()) + u' ' + note + u' ' + due.value_or(QStringLiteral("-")));
    co_return true;
}

TEST(LedgerAddLineSheet, CalculatorKeysNetAfterAndValidation) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto calls = std::make_shared<std::vector<QString>>();
    LedgerAddLineRequest r;
    r.currency = QStringLiteral("EGP");
    r.direction = QStringLiteral("OWES_ME");
    r.dueOn = QStringLiteral("2025-03-07");
    // The account starts at 50.00 owed by me, so a line of 50 in the direction OWES_ME brings it
    // to exactly zero.
    r.openBalanceMinor = QStringLiteral("-5000");
    r.saveLabel = QStringLiteral("Save");
    r.save = [calls](QString d, MinorUnits a, QString n, std::optional<QString> due) { return ledgerTestSave(calls, d, a, n, due); };
    std::unique_ptr<QWidget> sheet(buildAddLedgerLineSheet(nullptr, r));
    auto* amount = sheet->findChild<QLineEdit*>(QStringLiteral("ledgerLineAmount"));
    auto* net = sheet->findChild<QLabel*>(QStringLiteral("ledgerNetAfter"));
    auto* result = sheet->findChild<QLabel*>(QStringLiteral("ledgerCalcResult"));
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("ledgerLineAmountError"));
    auto* save = sheet->findChild<LedgerButton*>(QStringLiteral("ledgerSaveLine"));
    ASSERT_TRUE(amount && net && result && error && save);
    EXPECT_EQ(net->text(), QStringLiteral("Net after this line: You owe them \u206650.00\u2069 EGP"));
    amount->setText(QStringLiteral("50"));
    EXPECT_EQ(net->text(), QStringLiteral("Net after this line: Nothing between you"));

    // A sign goes in at the cursor, and the cursor follows it.
    amount->setText(QStringLiteral("12"));
    // The cursor stands between the two digits, so the sign must go in there: 12 becomes 1×2, with
    // the cursor at 2, right behind the sign.
    amount->setCursorPosition(1);
    for (QPushButton* k : sheet->findChild<QWidget*>(QStringLiteral("ledgerCalcKeys"))->findChildren<QPushButton*>())
        if (k->text() == QString(QChar(0x00D7))) k->click();
    EXPECT_EQ(amount->text(), QStringLiteral("1×2"));
    EXPECT_EQ(amount->cursorPosition(), 2);
    // isHidden is asked and not isVisible, because the sheet is never shown in this test and its
    // children would count as invisible either way.
    EXPECT_FALSE(result->isHidden());
    EXPECT_EQ(result->text(), QStringLiteral("= 2.00 EGP"));

    // A zero, a text that is no number and a sum below zero (5-10 gives -5) are all refused, and
    // the empty list after the loop shows that none of them reached the save function.
    for (const char* bad : {"0", "abc", "5-10"}) {
        amount->setText(QString::fromLatin1(bad));
        save->click();
        EXPECT_FALSE(error->isHidden()) << bad;
    }
    EXPECT_TRUE(calls->empty());

    // Dropping the due chip saves without a due day.
    sheet->findChild<QPushButton*>(QStringLiteral("ledgerDueChip"))->click();
    // The sum is worked out before saving: 2000+350 is 2350, shown as 2,350.00 and saved as 235000
    // minor units.
    amount->setText(QStringLiteral("2000+350"));
    EXPECT_EQ(result->text(), QStringLiteral("= 2,350.00 EGP"));
    save->click();
    ASSERT_TRUE(spinUntil([&] { return !calls->empty(); }));
    // The two spaces in a row are the empty note between the amount and the due day, and the "-"
    // shows that dropping the chip removed the due day the sheet was opened with.
    EXPECT_EQ(calls->front(), QStringLiteral("OWES_ME 235000  -"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace

// A reader hears the line itself (side, words, amount, state), not the key tests find it by.
TEST(LedgerPageLines, ALineReadsItsSideWordsAmountAndState) {
    // The language found here is put back afterwards, instead of assuming which one was in use.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    ChatLedgerPageDto page;
    page.currency = QStringLiteral("EGP");
    ChatLedgerLineDto l;
    l.id = QStringLiteral("line-77");
    l.kind = QStringLiteral("ENTRY");
    l.direction = QStringLiteral("OWES_ME");
    l.amountMinor = QStringLiteral("25000");
    l.note = QStringLiteral("Fridge repair");
    l.status = QStringLiteral("APPROVED");
    page.lines = {l};
    LedgerLinesModel model;
    model.setPage(page, false);
    // This role is the text that Qt hands to screen readers for a row of the model.
    const QString spoken = model.index(0).data(Qt::AccessibleTextRole).toString();
    // The spoken text has been built by now, so the language can go back before the checks, and a
    // failing check does not leave English behind for later tests.
    RuntimeLocalizations::use(before);
    EXPECT_FALSE(spoken.contains(QStringLiteral("line-77"))) << spoken.toStdString();
    // The order is fixed from both ends: side and note come first and the state comes last, with
    // the amount, 25000 minor units or 250, somewhere in the text.
    EXPECT_TRUE(spoken.startsWith(QStringLiteral("Mine, Fridge repair, "))) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("250"))) << spoken.toStdString();
    EXPECT_TRUE(spoken.endsWith(QStringLiteral(", Approved"))) << spoken.toStdString();
}
