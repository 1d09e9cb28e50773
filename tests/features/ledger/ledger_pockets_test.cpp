/*
 * Checks the ledger's drop pockets from geometry up to the chat thread. The first tests call the
 * pure hit-test and layout functions; the fixture then opens a real overlay in a window and drives
 * its session through moves, releases and taps until it holds a result. Later tests cover the
 * rules that decide whether a message can be lifted, what a drop carries and when an amount is
 * recorded unasked. The last one composes the ledger module into a container and uses it through
 * the thread's hooks, where a recording must show up in the next overview.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "app/features/ledger/presentation/controllers/ledger_pockets_state.h"
#include "app/features/ledger/presentation/widgets/ledger_pockets_overlay.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "tests/support/run_task.h"

namespace {

// Each box is grown by 8 on every side before the test, and the grown box includes its left and
// top edges but not its right and bottom ones.
TEST(LedgerPocketsHitTest, GrownBoxesEdgesAndMineFirst) {
    // The boxes span x 12 to 205 and 215 to 408. The gap of 10 is narrower than two growths of 8,
    // so the grown boxes overlap from 207 to 213 and the order of testing matters there.
    const QRectF theirs(12, 100, 193, 48);
    const QRectF mine(215, 100, 193, 48);
    struct Case {
        QPointF at;
        std::optional<LedgerPocket> hit;
    };
    const Case cases[] = {
        {{300, 92}, LedgerPocket::mine},     // 8 above the top edge: inside the grown box
        {{300, 91}, std::nullopt},           // 9 above: outside
        {{207, 120}, LedgerPocket::mine},    // within 8 of both boxes across the gap: mine wins
        {{4, 120}, LedgerPocket::theirs},    // the left edge of the grown box belongs to it
        {{213, 156}, std::nullopt},          // the grown bottom edge (148 + 8) does not
        {{416, 120}, std::nullopt},          // nor does the grown right edge
        {{100, 120}, LedgerPocket::theirs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(ledgerPocketAt(mine, theirs, c.at), c.hit);
    }
    // A pocket that is not laid out is never hit.
    EXPECT_EQ(ledgerPocketAt(QRectF(), theirs, {300, 120}), std::nullopt);
}

TEST(LedgerPocketsLayout, PocketsLeftToRightAndTheShortWindowFallback) {
    // A width of 420 less margins of 12 on both sides and a gap of 10 leaves 193 for each pocket,
    // the sizes used in the hit test above.
    const LedgerPocketsMetrics m{QSizeF(420, 800), 24, 10};
    const LedgerPocketsLayout l = ledgerPocketsLayout(m, std::nullopt, LedgerPocketsMode::pockets, 4, true);
    EXPECT_LT(l.theirs.left(), l.mine.left());
    EXPECT_DOUBLE_EQ(l.theirs.width(), l.mine.width());
    EXPECT_DOUBLE_EQ(l.mine.left() - l.theirs.right(), 10);
    EXPECT_DOUBLE_EQ(l.theirs.left(), 12);
    EXPECT_DOUBLE_EQ(l.mine.right(), 408);
    // No anchor: centred in the usable height above the actions.
    const qreal lowest = 800 - (50 * 4 + 20 + 10);
    // The lowest usable line is 800 - 230 = 570, so the band starts at (570 - 90 - 56) / 2 = 212.
    // The bubble follows 56 further down, at 268.
    EXPECT_DOUBLE_EQ(l.bandTop, (lowest - 90 - 56) / 2);
    EXPECT_DOUBLE_EQ(l.bubble.top(), l.bandTop + 56);
    EXPECT_DOUBLE_EQ(l.bubble.width(), 320);

    // An anchor near the bottom is pushed up to fit above the actions.
    const LedgerPocketsLayout low = ledgerPocketsLayout(m, QRectF(40, 700, 200, 60), LedgerPocketsMode::pockets, 4, false);
    // 570 - 8 - 60 - 56 = 446: the 60-high bubble then ends at 562, 8 above the actions. Only the
    // vertical position gives way; the left edge stays with the anchor.
    EXPECT_DOUBLE_EQ(low.bandTop, lowest - 8 - 60 - 56);
    EXPECT_DOUBLE_EQ(low.bubble.left(), 40);

    // A window too short for everything puts the band 8 below the top inset.
    const LedgerPocketsLayout tiny =
        ledgerPocketsLayout({QSizeF(420, 300), 24, 10}, QRectF(40, 100, 200, 220), LedgerPocketsMode::pockets, 4, false);
    // The actions leave just 70 units of height, less than the 220-high bubble needs, so the
    // upward push would end above the window. The top limit wins: 24 + 8 = 32.
    EXPECT_DOUBLE_EQ(tiny.bandTop, 32);
    // No pockets in the mode none: the band has no height and the boxes are empty.
    const LedgerPocketsLayout none = ledgerPocketsLayout(m, std::nullopt, LedgerPocketsMode::none, 3, false);
    EXPECT_TRUE(none.mine.isEmpty() && none.theirs.isEmpty());
    EXPECT_DOUBLE_EQ(none.bubble.top(), none.bandTop);
}

// Reply and more are offered in either case, and the order of the rows is fixed. Taps are resolved
// by row position, so a changed order changes what a tap means.
TEST(LedgerPocketsLayout, ActionRows) {
    EXPECT_EQ(ledgerPocketActions(true, true),
              (QStringList{QStringLiteral("reply"), QStringLiteral("copy"), QStringLiteral("forward"), QStringLiteral("more")}));
    EXPECT_EQ(ledgerPocketActions(false, false), (QStringList{QStringLiteral("reply"), QStringLiteral("more")}));
}

// Opens a session over a shown window of known size. Every test gets its own window and session,
// because a session accepts one outcome and then ignores further input.
class LedgerPocketsSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        // Right-to-left on purpose: the pockets must keep their physical sides and not be mirrored
        // with the rest of the window.
        window->setLayoutDirection(Qt::RightToLeft);
        window->show();
        LedgerPocketsRequest r;
        r.mode = LedgerPocketsMode::pockets;
        // Blank but not empty, so that the overlay has to treat whitespace as no text and show the
        // screenshot label instead.
        r.text = QStringLiteral("   ");
        r.isImage = true;
        // Leaves the rows reply and more; the tap on the second row in a later test depends on
        // this.
        r.copyOffered = false;
        session = LedgerPocketsSession::show(window.get(), r);
        // Lets pending show and layout events run before a test reads positions from the overlay.
        QApplication::processEvents();
    }
    // Session moves and releases take global positions, while layout boxes and tapAt are local to
    // the overlay. Needs a living overlay, and rounds to whole pixels.
    QPointF global(const QPointF& local) const { return QPointF(session->overlay()->mapToGlobal(local.toPoint())); }
    std::unique_ptr<QWidget> window;
    // Declared after the window, so it is released first.
    std::shared_ptr<LedgerPocketsSession> session;
};

// Follows one session through a drag that ends nowhere and a tap that files. Releasing outside the
// pockets is no cancel: it clears the hover and leaves the overlay open.
TEST_F(LedgerPocketsSessionTest, ReleaseBetweenPocketsStaysOpenThenATapFiles) {
    LedgerPocketsOverlay* o = session->overlay();
    ASSERT_NE(o, nullptr);
    // Right to left, "Theirs" still sits on the left.
    EXPECT_LT(o->layoutNow().theirs.left(), o->layoutNow().mine.left());
    EXPECT_EQ(o->liftedText(), tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer screenshot")));
    EXPECT_EQ(o->actions(), (QStringList{QStringLiteral("reply"), QStringLiteral("more")}));

    const QRectF mine = o->layoutNow().mine;
    session->move(global(mine.center()));
    EXPECT_EQ(session->state()->hovered(), LedgerPocket::mine);
    // Far below both pockets (between them and the actions): nothing hovered, still open.
    session->release(global(QPointF(210, mine.bottom() + 40)));
    EXPECT_TRUE(session->isOpen());
    EXPECT_EQ(session->state()->hovered(), std::nullopt);

    o->tapAt(o->layoutNow().theirs.center());
    EXPECT_FALSE(session->isOpen());
    ASSERT_TRUE(session->result().has_value());
    EXPECT_EQ(session->result()->pocket, LedgerPocket::theirs);

    // After completion nothing changes.
    session->move(global(mine.center()));
    session->release(global(mine.center()));
    session->dismiss();
    EXPECT_EQ(session->result()->pocket, LedgerPocket::theirs);
}

// The look values run from 0 to 1 with the animation, so the test has to spin the event loop in
// real time.
TEST_F(LedgerPocketsSessionTest, PocketLookTurnsOverAboutATenthOfASecond) {
    LedgerPocketsOverlay* o = session->overlay();
    o->showAtOnce();
    const QRectF mine = o->layoutNow().mine;
    session->move(global(mine.center()));
    QElapsedTimer t;
    // Started after the move, so the measured time can fall slightly short of the animation; the
    // lower bound below allows 30 ms for that. The 1000 ms cap turns a stuck animation into a
    // failed expectation, not an endless loop.
    t.start();
    while (o->mineLook() < 1.0 && t.elapsed() < 1000) QApplication::processEvents();
    EXPECT_EQ(o->mineLook(), 1.0);
    EXPECT_GE(t.elapsed(), LedgerPocketsOverlay::kLookMs - 30);
    EXPECT_EQ(o->theirsLook(), 0.0);
    // Moving to the other pocket turns both, each toward its own end.
    session->move(global(o->layoutNow().theirs.center()));
    // Gives the second turn its own full time limit.
    t.restart();
    while ((o->theirsLook() < 1.0 || o->mineLook() > 0.0) && t.elapsed() < 1000) QApplication::processEvents();
    EXPECT_EQ(o->theirsLook(), 1.0);
    EXPECT_EQ(o->mineLook(), 0.0);
}

TEST_F(LedgerPocketsSessionTest, ReleaseOverAPocketAndDismiss) {
    LedgerPocketsOverlay* o = session->overlay();
    const QRectF mine = o->layoutNow().mine;
    // No move comes first: a release does its own hit test. The point lies 8 above the box, on the
    // included edge of the grown one.
    session->release(global(QPointF(mine.center().x(), mine.top() - 8)));
    ASSERT_FALSE(session->isOpen());
    EXPECT_EQ(session->result()->pocket, LedgerPocket::mine);
    EXPECT_FALSE(session->result()->action.has_value());
    // The overlay is removed through a deferred delete, which has to be flushed by hand here. The
    // session outlives it and then reports a null overlay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(session->overlay(), nullptr);
}

TEST_F(LedgerPocketsSessionTest, ActionsAndBackgroundTaps) {
    LedgerPocketsOverlay* o = session->overlay();
    const QRectF actions = o->layoutNow().actions;
    // 10 of padding, one full row of 50 and half of the next make 85 below the top, the middle of
    // the second row.
    o->tapAt(QPointF(100, actions.top() + 10 + 50 + 25));  // the second row: "more"
    ASSERT_FALSE(session->isOpen());
    EXPECT_EQ(session->result()->action, QStringLiteral("more"));

    LedgerPocketsRequest r;
    r.mode = LedgerPocketsMode::none;
    auto other = LedgerPocketsSession::show(window.get(), r);
    // Outside every row, and this mode has no pockets: the tap closes the session without a
    // result, just as dismiss() does below.
    other->overlay()->tapAt(QPointF(5, 5));  // the dimmed background
    EXPECT_FALSE(other->isOpen());
    EXPECT_FALSE(other->result().has_value());

    auto third = LedgerPocketsSession::show(window.get(), r);
    third->dismiss();
    EXPECT_FALSE(third->isOpen());
    EXPECT_FALSE(third->result().has_value());
}

}  // namespace

namespace {

// The fixed id is what the recorded lists below match against, and the fixed UTC time is the start
// of the auto-record window.
ChatMessage threadMessage(ChatMessageType type, const QString& body) {
    ChatMessage m;
    m.id = QStringLiteral("m1");
    m.type = type;
    m.body = body;
    m.sentAt = QDateTime(QDate(2025, 1, 29), QTime(12, 0), Qt::UTC);
    return m;
}

// Two separate questions: whether a row can be lifted at all, and which mode the overlay opens in
// once it is.
TEST(LedgerThreadSide, WhichRowsLiftAndInWhichMode) {
    ChatMessage text = threadMessage(ChatMessageType::text, QStringLiteral("hello"));
    EXPECT_FALSE(ledgerPocketable(text, false));
    EXPECT_TRUE(ledgerPocketable(text, true));
    for (ChatMessageType t : {ChatMessageType::phoneNumber, ChatMessageType::contact, ChatMessageType::location})
        EXPECT_FALSE(ledgerPocketable(threadMessage(t, QString()), true));
    ChatMessage pending = text;
    pending.pending = true;
    EXPECT_FALSE(ledgerPocketable(pending, true));
    ChatMessage excerpt = threadMessage(ChatMessageType::excerpt, QString());
    EXPECT_TRUE(ledgerPocketable(excerpt, true));
    // An excerpt can be lifted only while this payload is unset; even an empty object rules it
    // out.
    excerpt.excerpt = json::Object{};
    EXPECT_FALSE(ledgerPocketable(excerpt, true));

    const QStringList recorded{QStringLiteral("m1")};
    ChatMessage amount = threadMessage(ChatMessageType::text, QStringLiteral("500 for the cable"));
    // Being recorded comes before the content: the same message with an amount gives pockets once
    // its id is not in the list.
    EXPECT_EQ(ledgerPocketsModeFor(amount, recorded, false, false), LedgerPocketsMode::recorded);
    EXPECT_EQ(ledgerPocketsModeFor(amount, {}, false, false), LedgerPocketsMode::pockets);
    EXPECT_EQ(ledgerPocketsModeFor(text, {}, false, false), LedgerPocketsMode::none);
    // With the third argument set, even text without an amount gets pockets.
    EXPECT_EQ(ledgerPocketsModeFor(text, {}, true, false), LedgerPocketsMode::pockets);
    ChatMessage withImage = text;
    ChatAttachment a;
    a.id = QStringLiteral("a");
    // The attachment is declared a file and the message a text, so the image/jpeg type alone makes
    // this an image message.
    a.kind = ChatMessageType::file;
    a.mime = QStringLiteral("image/jpeg");
    withImage.attachments = {a};
    EXPECT_TRUE(ledgerIsImageMessage(withImage));
    EXPECT_EQ(ledgerPocketsModeFor(withImage, {}, false, false), LedgerPocketsMode::pockets);
}

TEST(LedgerThreadSide, WordsDropsAutoRecordingAndTheNotebook) {
    // Indexing relies on the phrase being matched; a finder that returned nothing would make this
    // an invalid access.
    const ledger::LedgerWord owes = findLedgerWords(QStringLiteral(u"ليك 500"))[0];  // senderOwes
    EXPECT_EQ(ledgerPocketForWord(owes, false), LedgerPocket::mine);
    EXPECT_EQ(ledgerPocketForWord(owes, true), LedgerPocket::theirs);

    ChatMessage m = threadMessage(ChatMessageType::text, QStringLiteral(u"عليك 5 دولار لحساب الرحلة"));
    const ledger::LedgerWord w = findLedgerWords(*m.body)[0];
    // The pocket sets the direction, while amount, currency and page come from the word: 5 dollars
    // become 500 minor units.
    const LedgerDrop d = ledgerDropFor(m, LedgerPocket::mine, w);
    EXPECT_EQ(d.direction, QStringLiteral("OWES_ME"));
    EXPECT_EQ(d.amountMinor, MinorUnits(500));
    EXPECT_EQ(d.currency, QStringLiteral("USD"));
    EXPECT_EQ(d.pageName, QStringLiteral(u"الرحلة"));
    // Without a word the amount stays empty although the body contains one; the text is not parsed
    // again.
    EXPECT_FALSE(ledgerDropFor(m, LedgerPocket::theirs, std::nullopt).amountMinor.has_value());

    const QDateTime sent = *m.sentAt;
    // The window is inclusive: 60 seconds after sending still records, 61 does not. The true flag,
    // an id already recorded or a failed message each block it on their own.
    EXPECT_TRUE(ledgerShouldAutoRecord(m, false, sent.addSecs(60), {}));
    EXPECT_FALSE(ledgerShouldAutoRecord(m, false, sent.addSecs(61), {}));
    EXPECT_FALSE(ledgerShouldAutoRecord(m, true, sent, {}));
    EXPECT_FALSE(ledgerShouldAutoRecord(m, false, sent, {QStringLiteral("m1")}));
    m.failed = true;
    EXPECT_FALSE(ledgerShouldAutoRecord(m, false, sent, {}));

    EXPECT_EQ(ledgerNotebookLocation(QStringLiteral("c1"), std::nullopt), QStringLiteral("/chat/c1/ledger"));
    ChatLedgerDto ledger;
    ChatLedgerPageSummaryDto p;
    p.id = QStringLiteral("p/1");
    ledger.pages = {p};
    // The slash in the id is escaped as %2F, so the id stays a single path segment.
    EXPECT_EQ(ledgerNotebookLocation(QStringLiteral("c1"), ledger), QStringLiteral("/chat/ledger/pages/p%2F1"));
    // A settled page is no longer opened directly; with no open page left the link falls back to
    // the conversation's ledger.
    ledger.pages[0].settledAt = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(ledgerNotebookLocation(QStringLiteral("c1"), ledger), QStringLiteral("/chat/c1/ledger"));
}

}  // namespace

#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/ledger_module.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"

namespace {

// Reads the hooks from a container built with the ledger module alone. The leading :: picks the
// global word type, whose amount compares with a plain integer, not the one in the ledger
// namespace.
TEST(LedgerThreadHooks, TheModuleFillsTheThreadsHooks) {
    std::vector<const FeatureModule*> modules{&ledgerModule()};
    di::ProviderContainer c(composeModules(AppConfig::developmentDefault(), modules).overrides);
    const std::shared_ptr<ChatThreadLedgerHooks> hooks = c.read(chatThreadLedgerHooksProvider);
    const std::vector<::LedgerWord> words = hooks->findLedgerWords(QStringLiteral(u"ليك 2 الف جنيه"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].side, ::LedgerWordSide::senderOwes);
    EXPECT_EQ(words[0].amountMinor, 200000);
    EXPECT_EQ(words[0].end, 14);

    // The recorded m-0 and the balance of 500.00 come from the data behind the development
    // configuration; changing that data breaks these checks.
    const std::optional<ChatLedgerSummary> s = test_support::runTask(hooks->overview(QStringLiteral("conv-1")));
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->ledgerEnabled);
    EXPECT_TRUE(s->isRecorded(QStringLiteral("m-0")));
    ASSERT_FALSE(s->pages.empty());
    EXPECT_EQ(s->pages[0].openBalanceMinor, 50000);

    // A word recorded by itself lands in the conversation's default page.
    const ::LedgerWord w = hooks->findLedgerWords(QStringLiteral(u"عليك 75"))[0];
    EXPECT_TRUE(test_support::runTask(hooks->recordLedgerWord(nullptr, QStringLiteral("conv-1"), *s, QStringLiteral("m-new"),
                                                              QStringLiteral(u"عليك 75"), true, w, {})));
    // Asked again because s was taken before the recording and does not contain m-new.
    const std::optional<ChatLedgerSummary> after = test_support::runTask(hooks->overview(QStringLiteral("conv-1")));
    EXPECT_TRUE(after->isRecorded(QStringLiteral("m-new")));
}

}  // namespace
