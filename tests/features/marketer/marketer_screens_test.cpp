/*
 * Drives the marketer's board, links and earnings screens by pressing their painted buttons and
 * child widgets, then checks cards, snack messages and the clipboard. The screens run on a sample
 * repository behind the provider container, with switches that make single calls fail. Work
 * finishes later than a press returns, so results are awaited, and list() is checked for null
 * because a screen has no list until its data is in. Tests of the card functions need no window.
 * The fixture clears the language and the remembered server refusals, which outlive a single test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_board_screen.h"
#include "app/features/marketer/presentation/marketer_earnings_screen.h"
#include "app/features/marketer/presentation/marketer_links_screen.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/core/network/image_cache.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using namespace marketer;
using test_support::spinUntil;

namespace {

// The samples; stopping and loading fail as told.
class ScreenMarketers : public SampleMarketerRepository {
public:
    // A fixed start gives the sample earnings fixed dates, which the earnings test compares as
    // texts.
    ScreenMarketers() : SampleMarketerRepository(QDateTime(QDate(2027, 3, 8), QTime(2, 30), Qt::UTC)) {}
    std::optional<QString> stopRefusal;
    bool takeFails = false;
    int takes = 0;
    QCoro::Task<std::optional<QString>> takeLink(QString id) override {
        // Counted before the possible failure, so takes is the number of attempts, not of links
        // gained.
        ++takes;
        if (takeFails) throw MarketerException(QStringLiteral("unavailable"));
        auto t = SampleMarketerRepository::takeLink(id);
        co_return co_await std::move(t);
    }
    bool linksFail = false, earningsFail = false, addFails = false;
    std::optional<std::vector<Opportunity>> board;  // in place of the samples
    QCoro::Task<std::vector<Opportunity>> fetchOpportunities() override {
        // The const view makes this a copy, so the list stays whole for the next reload.
        if (board) co_return std::as_const(*board);
        auto t = SampleMarketerRepository::fetchOpportunities();
        co_return co_await std::move(t);
    }
    QCoro::Task<void> stopLink(QString id) override {
        // The refusal holds only a code; the text shown to the user has to come from elsewhere.
        if (stopRefusal) throw MarketerException(*stopRefusal);
        auto t = SampleMarketerRepository::stopLink(id);
        co_await std::move(t);
    }
    QCoro::Task<std::vector<MarketerLink>> fetchLinks() override {
        if (linksFail) throw MarketerException(QStringLiteral("unavailable"));
        auto t = SampleMarketerRepository::fetchLinks();
        co_return co_await std::move(t);
    }
    QCoro::Task<std::vector<MarketerCommissionRow>> fetchCommissions() override {
        // Throws the reader's error, not a repository failure, so the screen is tested with data
        // it cannot read.
        if (earningsFail) throw MarketerReadError("status");
        auto t = SampleMarketerRepository::fetchCommissions();
        co_return co_await std::move(t);
    }
    QCoro::Task<LinkChannel> addChannel(QString id, PromoChannel ch) override {
        if (addFails) throw MarketerException(QStringLiteral("unavailable"));
        auto t = SampleMarketerRepository::addChannel(id, ch);
        co_return co_await std::move(t);
    }
};

class MarketerScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(repo)),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
        });
        window.setLayout(new QVBoxLayout());
        window.resize(420, 1000);
        window.show();
    }
    void TearDown() override {
        // The screen uses the container, so it is deleted before the container is reset. If it
        // were left to its parent window, it would go last.
        delete screen;
        container.reset();
        // Refusal texts are remembered outside the fixture, so they are cleared to keep one test's
        // texts out of the next.
        ServerRefusals::resetForTests();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    template <class S>
    S* open() {
        // The window is the parent and is already shown, which the visibility checks rely on. The
        // pointer kept in screen lets TearDown delete whichever screen was opened last.
        auto* s = new S(*container, &window);
        window.layout()->addWidget(s);
        screen = s;
        return s;
    }
    bool says(const QString& text) {
        // The current bar is asked for again on each poll, since there may be none yet or an
        // earlier message may still be up.
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    template <class W>
    W* shown(QWidget* in, const QString& name) {
        W* found = nullptr;
        // The lookup is repeated because the child may be built only after a load, and it also has
        // to be visible before a test clicks it.
        spinUntil([&] { return (found = in->findChild<W*>(name)) != nullptr && found->isVisible(); });
        return found;
    }

    std::shared_ptr<ScreenMarketers> repo = std::make_shared<ScreenMarketers>();
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    QWidget* screen = nullptr;
};

}  // namespace

TEST(MarketerLinkCards, StateDecidesTheButtonsAndTheTitle) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MarketerLink stopped;
    stopped.id = QStringLiteral("l2");
    stopped.token = QStringLiteral("tk");
    stopped.status = QStringLiteral("STOPPED");
    stopped.openCount = 37;
    stopped.itemTitle = QStringLiteral("Case");
    const PaintedCard s = linkCardOf(stopped);
    ASSERT_EQ(s.buttons.size(), 2u);  // copy and channels, no stop
    EXPECT_EQ(s.buttons[0].key, QStringLiteral("marketerLinkCopy_l2"));
    EXPECT_EQ(s.buttons[1].key, QStringLiteral("marketerLinkChannels_l2"));
    EXPECT_EQ(s.lines.back().text, QStringLiteral("37 opens · Stopped"));

    // Without an item title the token takes its place, set in monospace, and a status with no
    // known label is shown as it came.
    MarketerLink odd = stopped;
    odd.status = QStringLiteral("PAUSED_BY_OPS");
    odd.itemTitle.reset();
    const PaintedCard o = linkCardOf(odd);
    EXPECT_EQ(o.lines.back().text, QStringLiteral("37 opens · PAUSED_BY_OPS"));
    EXPECT_EQ(o.title.text, QStringLiteral("tk"));
    EXPECT_TRUE(o.title.monospace);

    // Only the active card has a stop button, placed between copy and channels. Its last line
    // leaves the status out, so "37 opens" stands alone.
    MarketerLink active = stopped;
    active.status = QStringLiteral("ACTIVE");
    const PaintedCard a = linkCardOf(active);
    ASSERT_EQ(a.buttons.size(), 3u);
    EXPECT_EQ(a.buttons[1].key, QStringLiteral("marketerLinkStop_l2"));
    EXPECT_EQ(a.lines.back().text, QStringLiteral("37 opens"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST_F(MarketerScreensTest, CopyStopAndARefusal) {
    auto* links = open<MarketerLinksScreen>();
    // Waits for the three sample links; a press before the list exists would have nothing to act
    // on.
    ASSERT_TRUE(spinUntil([&] { return links->list() && links->list()->cards().size() == 3; }));
    ASSERT_TRUE(links->list()->press(QStringLiteral("marketerLinkCopy_ln-1")));
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://corvelpay.com/m/mk7Qa2"));
    EXPECT_TRUE(says(QStringLiteral("Link copied.")));

    // A refusal: the server's text, and the list as it was.
    ServerRefusals::rememberFrom(json::parse(R"({"error":{"code":"LINK_LOCKED","display":{"en":"This link is locked.","ar":"الرابط مقفل."}}})").value);
    repo->stopRefusal = QStringLiteral("LINK_LOCKED");
    ASSERT_TRUE(links->list()->press(QStringLiteral("marketerLinkStop_ln-1")));
    EXPECT_TRUE(says(QStringLiteral("This link is locked.")));
    // Three buttons mean that the stop button is still there, so the refused link is still active.
    EXPECT_EQ(links->list()->cards()[0].buttons.size(), 3u);

    repo->stopRefusal.reset();
    ASSERT_TRUE(links->list()->press(QStringLiteral("marketerLinkStop_ln-1")));
    // The reload may take the list away for a while, hence the null check on each poll. Two
    // buttons are left once the link is stopped, and the card keeps its place at row 0.
    ASSERT_TRUE(spinUntil([&] { return links->list() && links->list()->rowOf(QStringLiteral("marketerLink_ln-1")) == 0 && links->list()->cards()[0].buttons.size() == 2; }));
}

TEST_F(MarketerScreensTest, ALoadFailureOffersRetry) {
    repo->linksFail = true;
    auto* links = open<MarketerLinksScreen>();
    auto* retry = shown<QAbstractButton>(links, QStringLiteral("domainMessageRetry"));
    ASSERT_TRUE(retry);
    // The switch is turned off before the click, because the click starts the new read.
    repo->linksFail = false;
    retry->click();
    EXPECT_TRUE(spinUntil([&] { return links->list() && links->list()->cards().size() == 3; }));
}

TEST_F(MarketerScreensTest, ChannelsCopyTheirOwnTokenAndAChipAddsOne) {
    auto* links = open<MarketerLinksScreen>();
    ASSERT_TRUE(spinUntil([&] { return links->list() != nullptr; }));
    ASSERT_TRUE(links->list()->press(QStringLiteral("marketerLinkChannels_ln-1")));
    ModalOverlay* overlay = nullptr;
    // The channels open in an overlay above the window, so it is searched for there and not among
    // the screen's own children.
    ASSERT_TRUE(spinUntil([&] { return (overlay = ModalOverlay::topmostOver(&window)) != nullptr; }));
    auto* copy = shown<QAbstractButton>(overlay, QStringLiteral("copySub_ch-1"));
    ASSERT_TRUE(copy);
    copy->click();
    // The address carries the channel's own token, mk7Qa2-yt, not the link's mk7Qa2.
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://corvelpay.com/m/mk7Qa2-yt"));
    auto* row = shown<AppText>(overlay, QStringLiteral("channelRow_ch-1"));
    ASSERT_TRUE(row);

    auto* tiktok = shown<QAbstractButton>(overlay, QStringLiteral("addChannel_TIKTOK"));
    ASSERT_TRUE(tiktok);
    tiktok->click();
    // The new row is found by the start of its name plus its text, so the rest of its id does not
    // matter.
    EXPECT_TRUE(spinUntil([&] {
        for (AppText* t : overlay->findChildren<AppText*>())
            if (t->objectName().startsWith(QStringLiteral("channelRow_ch-new")) && t->text() == QStringLiteral("TikTok")) return true;
        return false;
    }));
    // The same chip is used again, this time with a failing repository, and the failure is told in
    // a snack message.
    repo->addFails = true;
    tiktok->click();
    EXPECT_TRUE(says(QStringLiteral("Could not load marketing data.")));
}

TEST_F(MarketerScreensTest, EarningsRowsAndTheirFailure) {
    auto* earnings = open<MarketerEarningsScreen>();
    ASSERT_TRUE(spinUntil([&] { return earnings->list() && earnings->list()->rows().size() == 5; }));
    const EarningCardTexts paid = earningCardTexts(earnings->list()->rows()[0]);
    EXPECT_EQ(paid.pill, QStringLiteral("Paid"));
    EXPECT_EQ(paid.date, QStringLiteral("2027-03-07"));
    EXPECT_EQ(paid.amount, QStringLiteral("15.00"));
    // The net is the amount less the cut: 15.00 less 1.50 leaves 13.50.
    EXPECT_EQ(paid.net, QStringLiteral("13.50"));
    EXPECT_EQ(paid.tone, earningToneColor(EarningTone::teal));
    // A pending row has no net yet. It shows a dash, and hasNet tells the dash apart from a real
    // amount.
    const EarningCardTexts pending = earningCardTexts(earnings->list()->rows()[2]);
    EXPECT_EQ(pending.net, QStringLiteral("—"));
    EXPECT_FALSE(pending.hasNet);
    // A status outside the known ones keeps its raw name on the pill and gets the neutral grey.
    MarketerCommissionRow odd;
    odd.status = QStringLiteral("REVERSED");
    EXPECT_EQ(earningCardTexts(odd).pill, QStringLiteral("REVERSED"));
    EXPECT_EQ(earningCardTexts(odd).tone, earningToneColor(EarningTone::grey));

    delete screen;
    // Keeps TearDown from deleting the same screen twice until open() stores the new one.
    screen = nullptr;
    repo->earningsFail = true;
    // Drops the rows already read, so that the second screen fetches again and meets the failure.
    container->invalidate(marketerCommissionsProvider);
    auto* failed = open<MarketerEarningsScreen>();
    EXPECT_TRUE(shown<QAbstractButton>(failed, QStringLiteral("domainMessageRetry")));
}

TEST(MarketerBoardCards, PillAndActionFollowTheState) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Being exhausted outranks the rest: no button is offered even with an active link. A stopped
    // link is named on the pill but can still be copied. Under approval, a link gives the copy
    // button, while a pending request gives the waiting line and no button. A link with an empty
    // token counts as none, so taking one is offered.
    struct Case {
        const char* json;
        const char* pill;    // "" for none
        const char* action;  // the button key's start, "" for none
        bool awaiting;
    } cases[] = {
        {R"({"promotableId":"a","isExhausted":true,"myLink":{"token":"t","status":"ACTIVE"}})", "Exhausted", "", false},
        {R"({"promotableId":"a","myLink":{"token":"t","status":"STOPPED"}})", "Stopped", "marketerCopyLinkButton_", false},
        {R"({"promotableId":"a","promotionMode":"NEEDS_APPROVAL","myLink":{"token":"t"}})", "Needs approval", "marketerCopyLinkButton_", false},
        {R"({"promotableId":"a","promotionMode":"NEEDS_APPROVAL","myRequestStatus":"PENDING"})", "Needs approval", "", true},
        {R"({"promotableId":"a","myLink":{"token":""}})", "", "marketerTakeLinkButton_", false},
    };
    for (const Case& c : cases) {
        const Opportunity o = Opportunity::fromJson(json::parse(QByteArray(c.json)).value.toObject());
        const std::optional<BoardPill> pill = boardPillOf(o);
        EXPECT_EQ(pill ? pill->text : QString(), QString::fromLatin1(c.pill)) << c.json;
        const PaintedCard card = opportunityCardOf(o);
        // The key is the button's prefix plus the promotable id, here "a". A card without buttons
        // is compared as an empty string, which also keeps buttons[0] from being read.
        EXPECT_EQ(card.buttons.empty() ? QString() : card.buttons[0].key, *c.action ? QString::fromLatin1(c.action) + QStringLiteral("a") : QString()) << c.json;
        bool awaiting = false;
        for (const CardLine& l : card.lines) awaiting = awaiting || l.text == QStringLiteral("Awaiting approval");
        EXPECT_EQ(awaiting, c.awaiting) << c.json;
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST_F(MarketerScreensTest, TakingALinkCopiesItOnceAndARequestWaits) {
    auto* board = open<MarketerBoardScreen>();
    ASSERT_TRUE(spinUntil([&] { return board->list() && board->list()->cards().size() == 5; }));
    // Two quick presses send one request.
    ASSERT_TRUE(board->list()->press(QStringLiteral("marketerTakeLinkButton_pr-1")));
    // The first press leaves the button busy, so the second is refused on the spot and returns
    // false.
    EXPECT_FALSE(board->list()->press(QStringLiteral("marketerTakeLinkButton_pr-1")));
    EXPECT_TRUE(says(QStringLiteral("Link copied.")));
    EXPECT_EQ(repo->takes, 1);
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://corvelpay.com/m/mkNew1"));
    // The board reloads: the card now offers its link.
    ASSERT_TRUE(spinUntil([&] { return board->list() && board->list()->cards()[0].buttons[0].key == QStringLiteral("marketerCopyLinkButton_pr-1"); }));

    // This item needs the merchant's approval, so no token comes back: the message changes,
    // nothing is copied, and after the reload the card has no button.
    ASSERT_TRUE(board->list()->press(QStringLiteral("marketerTakeLinkButton_pr-3")));
    EXPECT_TRUE(says(QStringLiteral("Request sent — waiting for the merchant.")));
    ASSERT_TRUE(spinUntil([&] { return board->list() && board->list()->cards()[2].buttons.empty(); }));

}

// A failed take must release the button as well as keep it: if it stayed busy, the user could not
// try again. The clipboard is written only after a token has arrived, so it is still empty.
TEST_F(MarketerScreensTest, AFailedTakeLeavesTheCardAsItWas) {
    repo->takeFails = true;
    auto* board = open<MarketerBoardScreen>();
    ASSERT_TRUE(spinUntil([&] { return board->list() && board->list()->cards().size() == 5; }));
    ASSERT_TRUE(board->list()->press(QStringLiteral("marketerTakeLinkButton_pr-1")));
    EXPECT_TRUE(says(QStringLiteral("Could not take the link.")));
    EXPECT_FALSE(board->list()->isBusy(QStringLiteral("marketerTakeLinkButton_pr-1")));
    EXPECT_EQ(board->list()->cards()[0].buttons[0].key, QStringLiteral("marketerTakeLinkButton_pr-1"));
    EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST_F(MarketerScreensTest, BoardPicturesLoadOverThePlainClientAndFailToThePlaceholder) {
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    ASSERT_TRUE(backend);
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        // The inner block ends the buffer's life before the bytes are handed to the backend.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    backend->on("GET", "/p1.png", FakeReply::text(200, png, "image/png"));
    backend->on("GET", "/gone.png", FakeReply::text(404, "no"));
    const auto item = [](const char* id, QString url, bool exhausted) {
        Opportunity o;
        o.promotableId = QString::fromLatin1(id);
        // An empty address leaves imageUrl unset, so the last card has no picture to ask for.
        if (!url.isEmpty()) o.imageUrl = url;
        o.isExhausted = exhausted;
        return o;
    };
    const QString base = backend->baseUrl();
    repo->board = std::vector<Opportunity>{item("a", base + QStringLiteral("/p1.png"), false), item("b", base + QStringLiteral("/gone.png"), true),
                                           item("c", QStringLiteral("http://localhost:%1/p1.png").arg(backend->port()), false), item("d", QString(), false)};
    // Replaces the container from SetUp, which can be done here because no screen has been opened
    // on it yet. The new one adds an image cache that may reach the test's own server.
    container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
        marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(repo)),
        imageCacheProvider.overrideWithValue(std::make_shared<ImageCache>(ImageCache::kDefaultMaxBytes, test_support::loopbackTransfers())),
    });
    auto* board = open<MarketerBoardScreen>();
    ASSERT_TRUE(spinUntil([&] { return board->list() && board->list()->cards().size() == 4; }));
    PaintedCardList* list = board->list();
    // The second card is the exhausted one, and its picture is drawn faded.
    EXPECT_EQ(list->cards()[1].picture->opacity, 0.45);
    ASSERT_TRUE(spinUntil([&] { return list->pictureOf(0).has_value(); }));
    // PNG is lossless, so the pixel must come back as exactly the same red.
    EXPECT_EQ(list->pictureOf(0)->pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", QStringLiteral("/gone.png")) == 1; }));
    // The condition is never met, so this just lets events run until the limit. Together with the
    // repaint it gives a second request for the failed picture the chance to show up.
    spinUntil([] { return false; }, 100);
    list->viewport()->repaint();
    // A failed picture stays on the placeholder and is not asked again; only https leaves (or the test's loopback).
    EXPECT_FALSE(list->pictureOf(1).has_value());
    EXPECT_FALSE(list->pictureOf(2).has_value());
    EXPECT_FALSE(list->pictureOf(3).has_value());
    EXPECT_EQ(backend->count("GET", QStringLiteral("/gone.png")), 1);
    // Two cards point at this path, but one request arrives: the card that names localhost did not
    // reach the server.
    EXPECT_EQ(backend->count("GET", QStringLiteral("/p1.png")), 1);
    // Picture requests must not carry the user's credentials, so the whole log is searched for the
    // header.
    for (const FakeRequest& r : backend->log()) EXPECT_FALSE(r.header("Authorization").has_value()) << r.path.toStdString();
}
