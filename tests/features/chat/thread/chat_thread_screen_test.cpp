/*
 * Drives a chat thread screen against a scripted repository, scripted message tools and a fake
 * clock, then checks what reached those fakes and what the list and composer show. The fixture's
 * server vector plays the backend: fetches read it through a handler installed in SetUp, so a test
 * edits it before open() to shape the first page, or later to let new messages arrive. The
 * container with its overrides must exist before the screen is built, and the screen must be
 * deleted before that container. The suite runs once for "ar" and once for "en", and tests about
 * sides derive their expectation from that parameter.
 */
#include "thread_test_support.h"

#include <QApplication>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTest>
#include <QVariantAnimation>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_realtime_off_note.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/presentation/thread/chat_thread_texts.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/chat/presentation/thread_header/thread_header_wiring.h"
#include "tests/support/typed_text_side.h"

using namespace thread_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Accepts every dropped file as a document.
class AcceptingMedia : public ChatThreadMediaHooks {
public:
    // The decision rests on the name alone: a name ending in lower-case ".exe" throws, whatever
    // the bytes or mime say. Because this is a coroutine, the exception travels through the task
    // and reaches whoever awaits it.
    QCoro::Task<PickedAttachment> prepareSharedFile(QByteArray bytes, QString name, QString mime) override {
        if (name.endsWith(QLatin1String(".exe"))) throw ChatAttachmentException(QStringLiteral("attachment_executable_refused"));
        PickedAttachment p{ChatMessageType::file, mime, bytes.size(), name, bytes, {}};
        co_return p;
    }
};

class ThreadScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    // The language is chosen first, so that the container and the screen are built with it already
    // in force.
    void SetUp() override {
        RuntimeLocalizations::use(QString::fromLatin1(GetParam()));
        AuthUser me;
        me.userId = QStringLiteral("me");
        // Returns the messages with a seq above since, or all of them when since is null: with
        // seqs 1 and 2, since 1 gives just m2. The lambda captures the fixture, so it sees server
        // and mayHaveOlder as they are at the time of the fetch.
        repo->onFetch = [this](std::optional<qint64> since) {
            std::vector<ChatMessage> out;
            for (const auto& m : server)
                if (!since || m.seq > *since) out.push_back(m);
            return pageOf(out, mayHaveOlder);
        };
        // The current user is "me", the sender of m2 in the default server data. That makes m2 the
        // own message and m1 the peer's, which the edit and side checks depend on.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            chatRepositoryProvider.overrideWithValue(repo),
            chatMessageToolsRepositoryProvider.overrideWithValue(std::shared_ptr<ChatMessageToolsRepository>(tools)),
            chatClockProvider.overrideWithValue(std::shared_ptr<ChatClock>(clock)),
            chatThreadMediaHooksProvider.overrideWithValue(std::shared_ptr<ChatThreadMediaHooks>(std::make_shared<AcceptingMedia>())),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)),
        });
    }
    // The screen holds on to the container it was built with, so it goes first; deleting a null
    // screen does nothing. The language setting outlives the fixture and is put back to Arabic, so
    // the last parameter does not leak into later tests.
    void TearDown() override {
        delete screen;
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Attaches the provider scope before the screen is shown and started, then returns once the
    // first page is loaded. The wait uses EXPECT because a fatal gtest assertion cannot stand in a
    // function that returns a value.
    ChatThreadScreen* open() {
        screen = new ChatThreadScreen(*container, QStringLiteral("c1"), std::nullopt);
        di::ProviderScope::attach(screen, container.get());
        screen->resize(420, 700);
        screen->show();
        screen->start();
        EXPECT_TRUE(spinUntil([&] { return screen->controller()->state().status == ChatThreadStatus::loaded; }));
        settle();
        return screen;
    }
    // Handling one event can post another, hence several passes. This does not wait for time to
    // pass, so results that arrive asynchronously need spinUntil first.
    void settle() {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    ChatMessageListModel& model() { return *screen->list()->chatModel(); }
    // A message without a body still adds an empty string, so the length of the list equals the
    // number of messages.
    QStringList bodies() {
        QStringList out;
        for (const auto& m : screen->controller()->state().messages) out << m.body.value_or(QString());
        return out;
    }

    // Tests address these by position: index 0 is the peer's message, index 1 the own one.
    std::vector<ChatMessage> server = {msg("m1", 1, "peer", "first"), msg("m2", 2, "me", "mine")};
    bool mayHaveOlder = false;
    std::shared_ptr<FakeChatClock> clock = std::make_shared<FakeChatClock>();
    std::shared_ptr<ScriptedThreadRepository> repo = std::make_shared<ScriptedThreadRepository>();
    std::shared_ptr<ScriptedTools> tools = std::make_shared<ScriptedTools>();
    std::unique_ptr<di::ProviderContainer> container;
    // Owned by the fixture and deleted in TearDown. open() overwrites the pointer without deleting
    // the old screen.
    ChatThreadScreen* screen = nullptr;
};

// Shift+Return stays in the field as a line break, while a plain Return submits, so the two typed
// parts arrive as one text, "hello\nthere".
TEST_P(ThreadScreenTest, EnterSendsTheTypedTextAndShiftEnterBreaksTheLine) {
    open();
    ChatComposer* composer = screen->composer();
    composer->field()->setFocus();
    QTest::keyClicks(composer->field(), QStringLiteral("hello"));
    QTest::keyClick(composer->field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(composer->text(), QStringLiteral("hello\n"));
    QTest::keyClicks(composer->field(), QStringLiteral("there"));
    QTest::keyClick(composer->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return repo->sentTexts.size() == 1; }));
    EXPECT_EQ(repo->sentTexts[0], QStringLiteral("hello\nthere"));
    EXPECT_TRUE(composer->text().isEmpty());
    // Two loaded messages plus the sent one make three. The count alone could be met by a copy
    // still on its way, so the wait also asks that the last message is no longer pending.
    ASSERT_TRUE(spinUntil([&] { return bodies().size() == 3 && !screen->controller()->state().messages.back().pending; }));
    settle();
    // One row per message after the day separator; the sent one is the last row.
    const int last = model().rowCount() - 1;
    // Must be fatal: the next line dereferences the pointer.
    ASSERT_NE(model().messageAt(last), nullptr);
    EXPECT_EQ(model().messageAt(last)->body.value_or(QString()), QStringLiteral("hello\nthere"));

    // A blank composer sends nothing and adds no line.
    QTest::keyClicks(composer->field(), QStringLiteral("   "));
    QTest::keyClick(composer->field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(repo->sentTexts.size(), 1u);
    EXPECT_EQ(composer->text(), QStringLiteral("   "));
}

TEST_P(ThreadScreenTest, EditReplacesTheTextAndGivesBackWhatWasTyped) {
    // Editing depends on the age of the message, so the own message is dated at the fake clock's
    // present. This has to come before open(), because the fetch copies the messages out of
    // server.
    server[1].sentAt = clock->now();
    open();
    // This draft must survive the edit: startEdit replaces it with the message's text, and it has
    // to come back once the edit is done.
    screen->composer()->setText(QStringLiteral("half typed"));
    ASSERT_TRUE(screen->controller()->canEditMessage(screen->controller()->state().messages[1]));
    screen->startEdit(screen->controller()->state().messages[1]);
    EXPECT_TRUE(screen->composer()->editing());
    EXPECT_EQ(screen->composer()->text(), QStringLiteral("mine"));
    screen->composer()->setText(QStringLiteral("mine, fixed"));
    screen->composer()->submit();
    ASSERT_TRUE(spinUntil([&] { return !screen->controller()->state().editTarget; }));
    settle();
    EXPECT_EQ(tools->calls, std::vector<QString>{"edit:mine, fixed"});
    EXPECT_EQ(bodies(), (QStringList{"first", "mine, fixed"}));
    EXPECT_EQ(screen->composer()->text(), QStringLiteral("half typed"));
    EXPECT_FALSE(screen->composer()->editing());
    EXPECT_TRUE(repo->sentTexts.empty());  // an edit is not a new message

    // A refused edit says why and keeps the edit open.
    tools->fail = true;
    screen->startEdit(screen->controller()->state().messages[1]);
    screen->composer()->setText(QStringLiteral("again"));
    // Awaits the screen's own submit instead of going through the composer, so the refusal has
    // been handled and the snack is set by the time the next line reads it.
    runTask(screen->submit(QStringLiteral("again")));
    EXPECT_EQ(screen->lastSnack(), chatMessageToolsError("message_tools_forbidden", QStringLiteral("edit_window_elapsed"), ChatToolAction::edit));
    EXPECT_TRUE(screen->controller()->state().editTarget.has_value());
}

TEST_P(ThreadScreenTest, TappingAReactionChipTogglesItOnTheOwnSide) {
    // One reaction by somebody else. The own tap must add to it, taking the count from 1 to 2 and
    // setting mine, rather than create a second chip.
    server[0].reactions = {{QStringLiteral("👍"), 1, false}};
    open();
    const int row = model().rowOfMessage(QStringLiteral("m1"));
    ASSERT_GE(row, 0);
    ChatMessageListView* list = screen->list();
    const QRect rect = list->visualRect(model().index(row));
    // The chip is reached through the delegate's geometry, not as a child widget. Width, direction
    // and font must be the list's own, or the computed place would differ from the one on screen.
    const ChatBubbleLayout layout =
        list->chatDelegate()->layoutFor(model(), row, rect.width(), list->layoutDirection(), list->font());
    ASSERT_EQ(layout.chips.size(), 1u);
    // The peer's bubble sits at the start side of the reading direction.
    const bool rtl = std::string(GetParam()) == "ar";
    EXPECT_EQ(layout.bubble.center().x() > rect.width() / 2, rtl);
    // Layout rectangles are relative to the row, so the row's top left is added to get a point in
    // the viewport.
    const QPoint at = rect.topLeft() + layout.chips[0].rect.center().toPoint();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(spinUntil([&] { return !tools->calls.empty(); }));
    EXPECT_EQ(tools->calls[0], QStringLiteral("set:m1:👍"));
    const auto& r = screen->controller()->state().messages[0].reactions;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].count, 2);
    EXPECT_TRUE(r[0].mine);

    // The own message is at the end side.
    const int own = model().rowOfMessage(QStringLiteral("m2"));
    const ChatBubbleLayout ownLayout =
        list->chatDelegate()->layoutFor(model(), own, rect.width(), list->layoutDirection(), list->font());
    EXPECT_EQ(ownLayout.bubble.center().x() > rect.width() / 2, !rtl);
}

TEST_P(ThreadScreenTest, LoadOlderRowLoadsTheEarlierPage) {
    // The loaded page starts at seq 5, and that number must be sent as the upper limit of the
    // request for older messages.
    server = {msg("m5", 5), msg("m6", 6)};
    mayHaveOlder = true;
    repo->onFetchOlder = [](qint64) { return pageOf({msg("m3", 3), msg("m4", 4)}, false, false); };
    open();
    ASSERT_TRUE(model().hasHeader());
    EXPECT_EQ(model().kindAt(0), ChatMessageListModel::RowKind::loadOlder);
    // The row must be inside the viewport for the click to reach it, so its rectangle is read only
    // after scrolling and settling.
    screen->list()->scrollToTop();
    settle();
    const QRect header = screen->list()->visualRect(model().index(0));
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, header.center());
    ASSERT_TRUE(spinUntil([&] { return repo->olderBefores.size() == 1; }));
    EXPECT_EQ(repo->olderBefores[0], 5);
    ASSERT_TRUE(spinUntil([&] { return screen->controller()->state().messages.size() == 4; }));
    settle();
    EXPECT_FALSE(model().hasHeader());  // no more older pages
    // With the load row gone, row 0 is the day separator and the oldest message follows at row 1.
    EXPECT_EQ(model().messageAt(1)->id, QStringLiteral("m3"));
}

TEST_P(ThreadScreenTest, DroppedFilesAreSentInOrderUntilTheFirstRefusal) {
    open();
    QList<DesktopDroppedFile> files = {{"aaaa", QStringLiteral("one.pdf"), QStringLiteral("application/pdf")},
                                       {"MZ", QStringLiteral("tool.exe"), QStringLiteral("application/x-msdownload")},
                                       {"cccc", QStringLiteral("three.pdf"), QStringLiteral("application/pdf")}};
    runTask(screen->sendDroppedFiles(files));
    // The first file goes up, the second throws while it is being prepared, and the third is not
    // tried.
    EXPECT_EQ(repo->uploadedNames, std::vector<QString>{"one.pdf"});
    EXPECT_EQ(screen->lastSnack(), chatAttachmentMessage(QStringLiteral("attachment_executable_refused"), true));
}

TEST_P(ThreadScreenTest, PeerMessageWhileReadingAboveKeepsThePlace) {
    // Adds m3 to m59, which makes 59 messages, enough to scroll well away from the end in a window
    // 700 pixels high.
    for (int i = 3; i < 60; ++i) server.push_back(msg(QStringLiteral("m%1").arg(i), i, "peer", QStringLiteral("line %1").arg(i)));
    open();
    ChatMessageListView* list = screen->list();
    settle();
    EXPECT_TRUE(list->isNearBottom());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 200);
    // Compares the absolute scroll value, since a new row at the end raises the maximum: holding
    // the distance to the end would move the text being read.
    const int kept = list->verticalScrollBar()->value();
    server.push_back(msg("m60", 60, "peer", "new one"));
    // Adding to server shows nothing by itself; moving the clock on makes the screen fetch again.
    clock->advance(2000);
    settle();
    EXPECT_EQ(bodies().back(), QStringLiteral("new one"));
    EXPECT_EQ(list->verticalScrollBar()->value(), kept);

    // The user's own message always brings the list to the end.
    runTask(screen->submit(QStringLiteral("mine at the end")));
    ASSERT_TRUE(spinUntil([&] { return !screen->controller()->state().messages.back().pending; }));
    settle();
    EXPECT_TRUE(list->isNearBottom());
}

// An open thread must let the event loop sleep: the hint card's animation runs only while shown.
TEST_P(ThreadScreenTest, AHiddenNotebookHintKeepsNoAnimationRunning) {
    open();
    ASSERT_FALSE(screen->ledgerHint()->isVisible());
    const auto animations = screen->ledgerHint()->findChildren<QVariantAnimation*>();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(animations.isEmpty());
    for (QVariantAnimation* a : animations) EXPECT_NE(a->state(), QAbstractAnimation::Running);
}

// Realtime stopped as unavailable: the thread says so in one quiet line until it is back.
TEST_P(ThreadScreenTest, TheRealtimeOffLineShowsOnlyWhileRealtimeIsUnavailable) {
    open();
    auto* note = screen->findChild<QLabel*>(QStringLiteral("chatRealtimeOffNote"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(screen));
    auto realtime = container->read(chatRealtimeServiceProvider);
    ASSERT_TRUE(realtime);
    // The container hands out the service that the screen listens to. The note is checked right
    // after the change without running the event loop, so it has to react within the call.
    realtime->connection.set(ChatRealtimeConnection::unavailable);
    EXPECT_TRUE(note->isVisibleTo(screen));
    EXPECT_EQ(note->text(), ChatRealtimeOffNote::text());
    realtime->connection.set(ChatRealtimeConnection::connected);
    EXPECT_FALSE(note->isVisibleTo(screen));
}

// The header follows the notebook badge through a callback the badge keeps: once the page and
// its header are gone, nothing keeps the badge (a callback that held it would keep it, and the
// controller's memory, for the rest of the run).
TEST_P(ThreadScreenTest, AGoneHeaderLeavesNothingHoldingItsNotebookBadge) {
    open();
    auto badge = std::make_shared<ChatThreadLedgerBadge>();
    const std::weak_ptr<ChatThreadLedgerBadge> watched = badge;
    // The context holds a second reference to the badge, which is why it is cleared below before
    // the weak pointer is checked.
    ChatThreadHeaderContext context{QStringLiteral("c1"), screen->controller(), [] {}, {}, badge};
    QWidget* header = buildWiredChatThreadHeader(*container, context, screen);
    ASSERT_TRUE(badge->changed);
    badge->waiting = 2;
    badge->changed();
    delete header;
    // The callback remains installed after the header is deleted, so it must cope with the header
    // being gone.
    badge->changed();  // a late change finds no header
    context = {};
    badge.reset();
    EXPECT_TRUE(watched.expired());
}

// What is typed starts on the reading side: an Arabic message on the right in the Arabic
// window, an English one on the left in the English window.
TEST_P(ThreadScreenTest, TheTypedMessageStartsOnTheReadingSide) {
    const bool arabic = QString::fromLatin1(GetParam()) == QStringLiteral("ar");
    open();
    // The window's direction is set explicitly, because the side where text starts is judged
    // against it.
    screen->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    settle();
    QPlainTextEdit* field = screen->composer()->field();
    field->setFocus();
    typed_text::type(field, arabic ? QString::fromUtf16(u"مساء الخير، وصل الطرد") : QStringLiteral("Good evening, the parcel came"));
    const typed_text::Side expected = arabic ? typed_text::Side::right : typed_text::Side::left;
    EXPECT_EQ(typed_text::startSide(field), expected) << typed_text::sideName(typed_text::startSide(field));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, ThreadScreenTest, ::testing::Values("ar", "en"));

}  // namespace
