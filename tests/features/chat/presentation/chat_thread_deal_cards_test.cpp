/*
 * Covers the cards above a chat thread: the texts and colours of a linked trade, and the strip
 * that holds that trade's card and the deal chat entry card. The text tests call plain functions
 * on trades built by hand. The strip tests put a conversation into the message list model, build a
 * strip over a container with replaced repositories and wait for its content, because the loads
 * are asynchronous. Heights and hits come from the painter's static functions and that same
 * content, so nothing has to be painted.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/deal_chat/thread_deal_cards.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/domain/trade_exception.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

#include <qcoro/qcorotimer.h>

using namespace chat_presentation_test;
using test_support::spinUntil;

namespace {

// Switches the process-wide language for one scope. The member initialiser reads the old code
// before the constructor body changes it, so the destructor can put it back even when an assertion
// ends the test early.
struct DealCardsLanguage {
    QString before = RuntimeLocalizations::localeCode();
    explicit DealCardsLanguage(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~DealCardsLanguage() { RuntimeLocalizations::use(before); }
};

// The status is parsed from the raw text, so the two agree unless a test changes them afterwards.
// The amount is text in minor units: 150000 is shown as 1,500.00. Passing nullopt leaves the trade
// without an amount.
Trade dealCardsTrade(const char* raw, std::optional<QString> amount = QStringLiteral("150000")) {
    Trade t;
    t.tradeId = QStringLiteral("t-1");
    t.rawStatus = QString::fromLatin1(raw);
    t.status = trade_wire::statusFromWire(t.rawStatus.value());
    t.amountMinor = std::move(amount);
    return t;
}

// A title wins over a description, a blank description gives way to the trade number, and with
// none of them the word "Deal" is left. Title and description come back trimmed.
TEST(PinnedTradeCardTexts, HeadlineFallsBackToTheNumberWhichAlsoLeadsTheDetailLine) {
    DealCardsLanguage en("en");
    Trade t = dealCardsTrade("Active");
    t.description = QStringLiteral("   ");
    t.publicTradeNumber = QStringLiteral("CP-1042");
    EXPECT_EQ(pinned_trade::headline(t), QStringLiteral("CP-1042"));
    EXPECT_EQ(bidi::plain(pinned_trade::detailLine(t)), QStringLiteral("CP-1042 · 1,500.00 Egyptian pound · Active"));
    t.publicTradeNumber.reset();
    EXPECT_EQ(pinned_trade::headline(t), QStringLiteral("Deal"));
    t.description = QStringLiteral("  A used phone ");
    EXPECT_EQ(pinned_trade::headline(t), QStringLiteral("A used phone"));
    t.title = QStringLiteral(" Phone ");
    EXPECT_EQ(pinned_trade::headline(t), QStringLiteral("Phone"));
}

TEST(PinnedTradeCardTexts, AmountsByLanguageAndCurrency) {
    {
        // The block ends the Arabic guard before the English one starts, so the English guard
        // saves the language the test began with.
        DealCardsLanguage ar("ar");
        EXPECT_EQ(pinned_trade::amountLabel(dealCardsTrade("Active")), QStringLiteral("1,500.00 جنيه مصري"));
    }
    DealCardsLanguage en("en");
    // 250 minor units are 2.50. USD is shown by its code, while the trades that leave the currency
    // alone get a currency name in the language in force.
    Trade usd = dealCardsTrade("Active", QStringLiteral("250"));
    usd.currency = QStringLiteral("USD");
    EXPECT_EQ(pinned_trade::amountLabel(usd), QStringLiteral("2.50 USD"));
    // An amount that does not parse, or none, leaves the amount out.
    EXPECT_EQ(pinned_trade::amountLabel(dealCardsTrade("Active", QStringLiteral("12.5"))), std::nullopt);
    // Without a trade number and a readable amount only the status remains, with no separator left
    // from the missing parts.
    EXPECT_EQ(pinned_trade::detailLine(dealCardsTrade("Active", QStringLiteral("abc"))), QStringLiteral("Active"));
    EXPECT_EQ(pinned_trade::detailLine(dealCardsTrade("Active", std::nullopt)), QStringLiteral("Active"));
}

TEST(PinnedTradeCardTexts, StatusLabelsAndTones) {
    DealCardsLanguage en("en");
    struct Row {
        const char* raw;
        const char* label;
        QColor tone;
    };
    // The last row is a status the app does not know: its raw text is the label and it takes the
    // accent tone, so a new server value still reads as something.
    const Row rows[] = {
        {"UnderReview", "In dispute", ChatAppColors::negative()},
        {"Resolved", "Dispute decided", ChatAppColors::negative()},
        {"Completed", "Completed", ChatAppColors::positive()},
        {"Cancelled", "Cancelled", ChatAppColors::textMuted()},
        {"PendingAcceptance", "Awaiting acceptance", ChatAppColors::accentSoft()},
        {"SomethingNew", "SomethingNew", ChatAppColors::accentSoft()},
    };
    for (const Row& r : rows) {
        const Trade t = dealCardsTrade(r.raw);
        EXPECT_EQ(pinned_trade::statusLabel(t), QString::fromLatin1(r.label)) << r.raw;
        EXPECT_EQ(pinned_trade::statusTone(t.status), r.tone) << r.raw;
    }
    Trade none = dealCardsTrade("x");
    // The helper sets both fields, so both are cleared by hand. With no raw text to fall back on,
    // an unknown status has an empty label.
    none.rawStatus.reset();
    none.status = TradeStatus::unknown;
    EXPECT_EQ(pinned_trade::statusLabel(none), QString());
}

// A trade API that knows one deal and fails for every other id.
class DealCardsTrades : public MockTradeRepository {
public:
    int fetches = 0;
    QCoro::Task<Trade> fetchTrade(QString id) override {
        // Counted before the id is checked, so a failing request counts too. The test with the
        // missing deal waits on that.
        ++fetches;
        // Thrown inside a coroutine, so the exception is kept in the task and reaches whoever
        // awaits it, not the code that merely calls fetchTrade.
        if (id != QStringLiteral("t-1")) throw TradeException(QStringLiteral("trade_not_found"));
        co_return dealCardsTrade("Active");
    }
};

// Answers with an id made from the conversation's, so "c-1" gives "dc-c-1", and counts the calls
// to show whether a second tap got through.
class DealCardsDeals : public MockChatDealRepository {
public:
    bool slowCreate = false;
    int creates = 0;
    QCoro::Task<DealChat> createDealChat(QString conversationId) override {
        ++creates;
        // Keeps the request open for 200 ms, long enough for a test to look at the busy state.
        if (slowCreate) co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        DealChat d;
        d.id = QStringLiteral("dc-") + conversationId;
        d.originConversationId = conversationId;
        co_return d;
    }
};

// The container is declared before the window and the model, so it is destroyed after them. The
// tests declare their strip after the fixture, so the strip goes before them all.
struct DealCardsFixture {
    std::shared_ptr<DealCardsTrades> trades = std::make_shared<DealCardsTrades>();
    std::shared_ptr<DealCardsDeals> deals = std::make_shared<DealCardsDeals>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    ChatMessageListModel model;
    DealCardsFixture() {
        auto overrides = devOverrides();
        overrides.push_back(tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(trades)));
        overrides.push_back(chatDealRepositoryProvider.overrideWithValue(std::shared_ptr<ChatDealRepository>(deals)));
        container = std::make_unique<di::ProviderContainer>(overrides);
        di::ProviderScope::attach(&window, container.get());
    }
    // A null tradeId gives a conversation with no linked deal. The whole model state is replaced,
    // so a second call acts as a switch to another thread. The default id "c-1" is the key one
    // test uses to read the deal controller.
    void show(const char* tradeId, ChatConversationType type = ChatConversationType::normalDirect, const char* id = "c-1") {
        ChatThreadState s;
        ChatConversation c = conversation(id, type);
        if (tradeId) c.tradeId = QString::fromLatin1(tradeId);
        s.conversation = c;
        model.setState(s);
    }
};

TEST(ThreadDealCards, PinnedDealShowsOnceLoadedAndAFailedOneLeavesNoGap) {
    DealCardsFixture f;
    f.show("t-1");
    ThreadDealCardsStrip strip(*f.container, f.model, &f.window);
    ASSERT_TRUE(spinUntil([&] { return strip.content().pinned.has_value() && strip.content().showEntry; }));
    EXPECT_EQ(strip.wantedHeight(), ThreadDealCardsPainter::kPinnedHeight + ThreadDealCardsPainter::kEntryHeight);
    // The pinned card lies above the entry card, so a point near the top corner belongs to it.
    EXPECT_EQ(ThreadDealCardsPainter::hitAt(strip.rect(), strip.content(), QPoint(10, 10)), ThreadDealCardsPainter::Hit::pinned);

    // Another conversation whose deal cannot be loaded: only the entry card, nothing above it.
    f.show("t-missing");
    ASSERT_TRUE(spinUntil([&] { return f.trades->fetches >= 2; }));
    // The condition is never true, so this only runs the event loop for 50 ms. The count above
    // shows that the second request started, not that its failure was handled, and the checks
    // below need the latter.
    spinUntil([] { return false; }, 50);
    EXPECT_FALSE(strip.content().pinned.has_value());
    EXPECT_EQ(strip.wantedHeight(), ThreadDealCardsPainter::kEntryHeight);
}

TEST(ThreadDealCards, EntryCardFollowsTheDealStateAndIgnoresTapsWhileBusy) {
    DealCardsFixture f;
    f.deals->slowCreate = true;
    DealCardsLanguage en("en");
    f.show(nullptr);
    ThreadDealCardsStrip strip(*f.container, f.model, &f.window);
    ASSERT_TRUE(spinUntil([&] { return strip.content().showEntry; }));
    EXPECT_EQ(ThreadDealCardsPainter::entryTitle(strip.content()), QStringLiteral("Create Deal Chat"));
    // The hit areas are computed from the strip's rectangle, so it needs its wanted height before
    // a point is taken from the entry card.
    strip.resize(400, strip.wantedHeight());
    const QPoint onEntry = ThreadDealCardsPainter::entryRect(strip.rect(), strip.content()).center();

    strip.activate(ThreadDealCardsPainter::hitAt(strip.rect(), strip.content(), onEntry));
    // Checked without waiting: the card must be busy by the time activate returns, or a quick
    // second tap could start another creation.
    ASSERT_TRUE(strip.content().entryBusy);
    // A second tap while the deal chat is being created does nothing.
    EXPECT_EQ(ThreadDealCardsPainter::hitAt(strip.rect(), strip.content(), onEntry), ThreadDealCardsPainter::Hit::none);
    // Passes the entry hit directly, going round hitAt, so that activate itself has to refuse
    // while busy. The count of 1 below confirms it.
    strip.activate(ThreadDealCardsPainter::Hit::entry);
    ASSERT_TRUE(spinUntil([&] { return !strip.content().entryBusy; }));
    EXPECT_EQ(f.deals->creates, 1);
    EXPECT_EQ(ThreadDealCardsPainter::entryTitle(strip.content()), QStringLiteral("This conversation has a Deal Chat"));
}

TEST(ThreadDealCards, ADealChatWithoutALinkedDealChatShowsNoEntryCard) {
    DealCardsFixture f;
    f.show(nullptr, ChatConversationType::dealChat);
    ThreadDealCardsStrip strip(*f.container, f.model, &f.window);
    auto deal = f.container->read(conversationDealControllerProvider(QStringLiteral("c-1")));
    // Waits for the load to finish, because a missing entry card proves nothing while the deal is
    // still being fetched.
    ASSERT_TRUE(spinUntil([&] { return deal->state().status == ConversationDealStatus::loaded; }));
    EXPECT_FALSE(strip.content().showEntry);
    EXPECT_EQ(strip.wantedHeight(), 0);
}

TEST(ThreadDealCards, TheDealChatsOwnThreadOffersNoWayIntoItself) {
    // The sample deal chat "deal-2" lives in "conv-2": inside it only the pinned deal shows.
    DealCardsFixture f;
    f.show("t-1", ChatConversationType::dealChat, "conv-2");
    ThreadDealCardsStrip strip(*f.container, f.model, &f.window);
    auto deal = f.container->read(conversationDealControllerProvider(QStringLiteral("conv-2")));
    // Both loads have to finish, the deal chat and the pinned trade, since the two checks on the
    // strip depend on one each.
    ASSERT_TRUE(spinUntil([&] { return deal->state().status == ConversationDealStatus::loaded && strip.content().pinned; }));
    ASSERT_TRUE(deal->state().deal.has_value());
    // The linked deal chat's own conversation is the thread being shown. An entry card here would
    // lead back to the same place.
    EXPECT_EQ(deal->state().deal->conversationId, QStringLiteral("conv-2"));
    EXPECT_FALSE(strip.content().showEntry);
    EXPECT_EQ(strip.wantedHeight(), ThreadDealCardsPainter::kPinnedHeight);
}

}  // namespace
