/*
 * Drives the chat screens' logic with scripted repositories: finding an account and starting a
 * conversation with it, the conversation options, the settings screen and the pickers. The fakes
 * derive from mock repositories, record the calls they get, and take answers and failures from
 * public fields that a test sets before it runs a coroutine. Controllers are run to their end with
 * runTask, or begun with startTask when a test has to look at the state while a call is still
 * waiting. Tests that compare English text switch the global locale and put the former one back at
 * their end.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/presentation/conversation/chat_picker_sheets.h"
#include "app/features/chat/presentation/conversation/conversation_settings_controller.h"
#include "app/features/chat/presentation/conversation/conversation_settings_screen.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/presentation/conversation/start_conversation_controller.h"
#include "app/features/chat/presentation/home/chat_conversation_options.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// A search API the test scripts.
class SearchingRepository : public MockChatRepository {
public:
    // Queries that reached the repository, in order. An empty list shows that the controller
    // turned bad input away by itself.
    QStringList queries;
    std::vector<ChatParticipant> answer;
    // Code thrown by searchParticipants. It stays set until a test resets it, unlike
    // RecordingAdmin::failNext, which works once.
    std::optional<QString> searchFailure;
    std::optional<QString> createFailure;
    // Above zero, a search suspends for this long, so a test can act while it is in flight. Zero
    // skips the sleep.
    int delayMs = 0;
    int creates = 0;

    QCoro::Task<std::vector<ChatParticipant>> searchParticipants(QString query, int limit) override {
        queries << query;
        // EXPECT and not ASSERT: a fatal assertion expands to a plain return, which a coroutine
        // does not allow.
        EXPECT_EQ(limit, 10);
        // The script is copied before the wait, so a test that changes the fields while this
        // search sleeps does not change its outcome.
        const int wait = delayMs;
        const auto failure = searchFailure;
        const auto result = answer;
        if (wait) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        if (failure) throw ChatParticipantSearchException(*failure);
        co_return result;
    }
    QCoro::Task<ChatConversation> createConversationWithPublicAccountIds(QStringList ids) override {
        // Counted before the failure is thrown, so failed attempts count as well.
        ++creates;
        const auto failure = createFailure;
        if (failure) throw ChatStartConversationException(*failure);
        ChatConversation c = conversation("new-1");
        // value(0) gives an empty string for an empty list, where at(0) would assert.
        c.publicAccountId = ids.value(0);
        co_return c;
    }
};

// Sets the account id alone. Tests that need a name add it, and without one the shown name falls
// back to this id.
ChatParticipant participant(const char* id) {
    ChatParticipant p;
    p.publicAccountId = QString::fromLatin1(id);
    return p;
}

// Account codes are trimmed and put in upper case; phone numbers take their international form. A
// local 01001234567 loses its leading 0 and gains +20, 0551234567 gains +966 in the same way, and
// a leading 00 becomes +. Blank, too short or incomplete input has no search value.
TEST(StartConversation, QueriesResolveToOneSearchValue) {
    struct Case {
        const char* typed;
        std::optional<const char*> value;
    };
    for (const Case& c : std::vector<Case>{{"kx-7q4m2b", "KX-7Q4M2B"},
                                           {" KX-7Q4M2B ", "KX-7Q4M2B"},
                                           {"010 0123 4567", "+201001234567"},
                                           {"01001234567", "+201001234567"},
                                           {"0551234567", "+966551234567"},
                                           {"00201001234567", "+201001234567"},
                                           {"", std::nullopt},
                                           {"   ", std::nullopt},
                                           {"12345", std::nullopt},
                                           {"KX-1234", std::nullopt}}) {
        const std::optional<QString> v = startConversationSearchValue(QString::fromLatin1(c.typed));
        // The placeholder lets a missing value fail as a readable mismatch instead of
        // dereferencing an empty optional.
        if (c.value) EXPECT_EQ(v.value_or(QStringLiteral("<none>")), QString::fromLatin1(*c.value)) << c.typed;
        else EXPECT_FALSE(v) << c.typed;
    }
}

// How a search ends for the user. A code of search_invalid counts as finding nobody,
// search_unavailable has a status of its own, and the two other failures end in searchError with a
// translated code, such as search_network_error becoming chat_search_error.
TEST(StartConversation, SearchOutcomes) {
    struct Case {
        std::optional<const char*> failure;
        bool empty;
        StartConversationStatus status;
        std::optional<const char*> code;
    };
    for (const Case& c : std::vector<Case>{
             {std::nullopt, false, StartConversationStatus::resultFound, std::nullopt},
             {std::nullopt, true, StartConversationStatus::noResult, std::nullopt},
             {"search_invalid", false, StartConversationStatus::noResult, std::nullopt},
             {"search_unavailable", false, StartConversationStatus::searchUnavailable, std::nullopt},
             {"search_rate_limited", false, StartConversationStatus::searchError, "chat_search_rate_limited"},
             {"search_network_error", false, StartConversationStatus::searchError, "chat_search_error"},
         }) {
        auto repo = std::make_shared<SearchingRepository>();
        // Two people are returned so that the check below can tell the first from the rest. Rows
        // with a failure fill the list too, but the throw comes before it is returned.
        if (!c.empty) repo->answer = {participant("KX-7Q4M2B"), participant("KX-22222B")};
        if (c.failure) repo->searchFailure = QString::fromLatin1(*c.failure);
        StartConversationController controller(repo);
        runTask(controller.search(QStringLiteral("kx-7q4m2b")));
        EXPECT_EQ(controller.state().status, c.status) << c.failure.value_or("ok");
        // Both sides turn "no code" into an empty string, so the rows without a code compare
        // equal.
        EXPECT_EQ(controller.state().errorCode.value_or(QString()), QString::fromLatin1(c.code.value_or("")));
        if (c.status == StartConversationStatus::resultFound) {
            EXPECT_EQ(controller.state().participant->publicAccountId, QStringLiteral("KX-7Q4M2B")) << "the first one";
        }
    }
}

// One controller goes through the whole flow, and each step starts from the state the step before
// it left, so the order of the blocks matters.
TEST(StartConversation, StateMachine) {
    auto repo = std::make_shared<SearchingRepository>();
    repo->answer = {participant("KX-7Q4M2B")};
    StartConversationController controller(repo);

    // 12345 has no search value, so the controller reports invalid input without asking the
    // repository.
    runTask(controller.search(QStringLiteral("12345")));
    EXPECT_EQ(controller.state().status, StartConversationStatus::invalidInput);
    EXPECT_TRUE(repo->queries.isEmpty());

    // Long enough to keep the first search waiting while the second press and the edit below
    // happen.
    repo->delayMs = 50;
    auto first = test_support::startTask(controller.search(QStringLiteral("KX-7Q4M2B")));
    runTask(controller.search(QStringLiteral("KX-7Q4M2B")));  // pressed twice quickly
    controller.onQueryChanged();                               // typing while searching changes nothing
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    // One query for two presses: the second search was dropped, not queued behind the first.
    EXPECT_EQ(repo->queries.size(), 1);
    EXPECT_EQ(controller.state().status, StartConversationStatus::resultFound);

    controller.onQueryChanged();
    EXPECT_EQ(controller.state().status, StartConversationStatus::idle);
    EXPECT_FALSE(controller.state().participant) << "editing drops the result card";
    // The edit above removed the participant, so this call ends without reaching the repository.
    runTask(controller.createConversation());
    EXPECT_EQ(repo->creates, 0) << "nothing to start without a result";

    repo->delayMs = 0;
    runTask(controller.search(QStringLiteral("KX-7Q4M2B")));
    // Stays set until the reset below, so the first try to create fails and the second one
    // succeeds.
    repo->createFailure = QStringLiteral("create_unavailable");
    runTask(controller.createConversation());
    EXPECT_EQ(controller.state().status, StartConversationStatus::createError);
    EXPECT_EQ(controller.state().errorCode.value_or(QString()), QStringLiteral("chat_create_unavailable"));
    ASSERT_TRUE(controller.state().participant) << "the card stays for another try";

    repo->createFailure.reset();
    // Works without a new search because the failed try kept the participant in the state.
    runTask(controller.createConversation());
    EXPECT_EQ(controller.state().status, StartConversationStatus::created);
    EXPECT_EQ(controller.state().conversation->publicAccountId.value_or(QString()), QStringLiteral("KX-7Q4M2B"));
    runTask(controller.createConversation());
    // Four calls to createConversation, two of which reached the repository: the failed one and
    // the one that succeeded. The first had no participant and the last came after the created
    // status.
    EXPECT_EQ(repo->creates, 2) << "created is final";
}

// A found account opens as a conversation under that person's name, never "Conversation":
// from a reply that names nobody, and in the dev chat's own list.
TEST(StartConversation, TheNewConversationIsTitledWithTheFoundPerson) {
    auto repo = std::make_shared<SearchingRepository>();
    ChatParticipant mona = participant("KX-7Q4M2B");
    mona.displayName = QStringLiteral("Mona Adel");
    repo->answer = {mona};
    StartConversationController controller(repo);
    runTask(controller.search(QStringLiteral("KX-7Q4M2B")));
    runTask(controller.createConversation());
    ASSERT_TRUE(controller.state().conversation);
    EXPECT_EQ(chatConversationTitle(&*controller.state().conversation), QStringLiteral("Mona Adel"));

    // The same path over the plain mock, searched by phone number, so the name must also hold in a
    // list the repository builds itself.
    auto dev = std::make_shared<MockChatRepository>();
    StartConversationController devController(dev);
    runTask(devController.search(QStringLiteral("01000000678")));
    ASSERT_EQ(devController.state().status, StartConversationStatus::resultFound);
    runTask(devController.createConversation());
    ASSERT_TRUE(devController.state().conversation);
    // The expected name is taken from the participant that was found, so the test does not repeat
    // the sample person's name.
    const QString name = startConversationShownName(*devController.state().participant);
    EXPECT_EQ(chatConversationTitle(&*devController.state().conversation), name);
    const QString id = devController.state().conversation->id;
    for (const ChatConversation& c : runTask(dev->fetchConversations()))
        if (c.id == id) { EXPECT_EQ(chatConversationTitle(&c), name) << "the list row"; }
}

// In dev the deal conversation follows the deals sample: once its deal is in dispute the
// Deals tab no longer offers "Awaiting payment · Pay".
TEST(DevDealConversations, ADisputedDealLeavesPay) {
    di::ProviderContainer container{devOverrides()};
    auto chat = container.read(chatRepositoryProvider);
    // Fetches the list anew on each call, so a later call sees changes made in between. With no
    // matching row it returns a default conversation, whose missing trade id fails the assertion
    // below.
    const auto dealRow = [&] {
        for (const ChatConversation& c : runTask(chat->fetchConversations()))
            if (c.tradeId == QStringLiteral("trade-demo-1")) return c;
        return ChatConversation();
    };
    ASSERT_TRUE(dealRow().tradeId.has_value()) << "the sample deal's conversation";
    // The dispute is opened through the trades repository alone. The chat repository comes from
    // the same container and has to pick the change up from there.
    runTask(container.read(tradeRepositoryProvider)->openDispute(QStringLiteral("trade-demo-1"), QStringLiteral("QUALITY"),
                                                                 QStringLiteral("Scratched")));
    const ChatConversation row = dealRow();
    EXPECT_EQ(row.state, ChatConversationState::disputeOpen);
    EXPECT_FALSE(chat_home::actionLabel(row));
    // Reading the single conversation must give the same state as its row in the list.
    EXPECT_EQ(runTask(chat->fetchConversation(row.id)).state, ChatConversationState::disputeOpen);
}

// The safe name wins over the display name, and the account id is the last resort. The fields are
// filled from the weakest to the strongest, so each step shows the new one taking over. The
// display name is trimmed.
TEST(StartConversation, ShownName) {
    ChatParticipant p = participant("KX-7Q4M2B");
    EXPECT_EQ(startConversationShownName(p), QStringLiteral("KX-7Q4M2B"));
    p.displayName = QStringLiteral(" Mona ");
    EXPECT_EQ(startConversationShownName(p), QStringLiteral("Mona"));
    p.safeName = QStringLiteral("M. A.");
    EXPECT_EQ(startConversationShownName(p), QStringLiteral("M. A."));
}

// An administration API that records calls and can fail or disagree.
class RecordingAdmin : public MockChatConversationAdminRepository {
public:
    // Log of calls in the order they came. ReadMarkingRepository writes into the same list, so the
    // order across both repositories can be checked.
    QStringList calls;
    // The muted state the server reports back. When empty, the requested value is echoed.
    std::optional<bool> mutedAnswer;
    // Makes one call fail. The call that reads it also clears it, so the next one succeeds again;
    // blockUser does not look at it.
    bool failNext = false;
    int delayMs = 0;
    std::vector<ChatParticipant> participants;

    QCoro::Task<std::vector<ChatParticipant>> fetchParticipants(QString) override {
        calls << QStringLiteral("participants");
        const auto list = participants;
        // exchange reads and clears the flag in one step, before the throw could skip the
        // clearing.
        const bool fail = std::exchange(failNext, false);
        if (fail) throw ChatAdminException(QStringLiteral("admin_network_error"));
        co_return list;
    }
    QCoro::Task<bool> setConversationMuted(QString, bool muted) override {
        calls << (muted ? QStringLiteral("mute") : QStringLiteral("unmute"));
        // The delay and the failure are both taken before the wait, so they belong to this call
        // even if the test sets new ones meanwhile.
        const int wait = delayMs;
        const bool fail = std::exchange(failNext, false);
        if (wait) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        if (fail) throw ChatAdminException(QStringLiteral("admin_network_error"));
        // May differ from what was asked, which lets a test show whether the caller believes its
        // own request or the answer.
        co_return mutedAnswer.value_or(muted);
    }
    QCoro::Task<> setConversationMarkedUnread(QString, bool unread) override {
        calls << (unread ? QStringLiteral("markUnread") : QStringLiteral("markNotUnread"));
        const bool fail = std::exchange(failNext, false);
        if (fail) throw ChatAdminException(QStringLiteral("admin_network_error"));
        co_return;
    }
    QCoro::Task<> blockUser(QString id) override {
        calls << QStringLiteral("block ") + id;
        co_return;
    }
};

// Logs into another fake's list, so that calls to the chat and the administration repositories
// form one sequence.
class ReadMarkingRepository : public MockChatRepository {
public:
    // Borrowed, not owned. It must be set before markConversationRead runs, and the list must
    // outlive that call.
    QStringList* calls = nullptr;
    QCoro::Task<ChatMarkReadResult> markConversationRead(QString id, std::optional<qint64> through) override {
        EXPECT_FALSE(through) << "the whole conversation";
        *calls << QStringLiteral("markRead");
        co_return ChatMarkReadResult{id, 0, 0};
    }
};

TEST(ConversationOptions, RowsFollowTheFlags) {
    // Joins the action names into one string, so a single comparison covers which rows are there
    // and their order.
    const auto actions = [](const ChatConversation& c) {
        QStringList out;
        for (const auto& o : chatConversationOptions(c)) out << o.action;
        return out.join(',');
    };
    ChatConversation c = conversation("c");
    EXPECT_EQ(actions(c), QStringLiteral("pin,mute,unread,archive,delete"));
    c.isPinned = c.isMuted = c.isArchivedForMe = true;
    // A count above zero and the manual unread mark each lead to the "read" action. The two checks
    // below test them, first with both the count and no mark, then with the mark and a count of
    // zero.
    c.unreadCount = 3;
    EXPECT_EQ(actions(c), QStringLiteral("unpin,unmute,read,unarchive,delete"));
    c.unreadCount = 0;
    c.isMarkedUnread = true;
    EXPECT_EQ(actions(c), QStringLiteral("unpin,unmute,read,unarchive,delete"));

    // Either the dealChat type or the hasDealChat state makes a conversation deal-bound, so an
    // ordinary direct chat can be bound as well.
    EXPECT_TRUE(chatConversationIsDealBound(conversation("d", ChatConversationType::dealChat)));
    ChatConversation withDeal = conversation("w");
    withDeal.state = ChatConversationState::hasDealChat;
    EXPECT_TRUE(chatConversationIsDealBound(withDeal));
    EXPECT_FALSE(chatConversationIsDealBound(conversation("n")));
}

// The manual mark and the unread count are cleared by different repositories. The mark goes first,
// through markNotUnread, and the count follows through markRead. With 2 unread and the mark set,
// both calls are made in that order; with only one of them set, just its own call is made.
TEST(ConversationOptions, MarkReadMakesOnlyTheCallsItNeeds) {
    struct Case {
        qint64 unread;
        bool marked;
        const char* calls;
    };
    for (const Case& c : std::vector<Case>{{3, false, "markRead"}, {0, true, "markNotUnread"}, {2, true, "markNotUnread,markRead"}}) {
        // New fakes for each row, so the log starts empty.
        auto admin = std::make_shared<RecordingAdmin>();
        auto chat = std::make_shared<ReadMarkingRepository>();
        chat->calls = &admin->calls;
        ChatConversation conv = conversation("c");
        conv.unreadCount = c.unread;
        conv.isMarkedUnread = c.marked;
        const std::optional<QString> done = runTask(runChatConversationAction(admin, chat, conv, QStringLiteral("read")));
        EXPECT_TRUE(done);
        EXPECT_EQ(admin->calls.join(','), QString::fromLatin1(c.calls));
    }
    // A failure in the first call skips the second.
    auto admin = std::make_shared<RecordingAdmin>();
    auto chat = std::make_shared<ReadMarkingRepository>();
    chat->calls = &admin->calls;
    admin->failNext = true;
    ChatConversation conv = conversation("c");
    conv.unreadCount = 2;
    conv.isMarkedUnread = true;
    // The exception reaches the caller, and the log below holds only the first call, so the
    // messages are not marked read.
    EXPECT_THROW(runTask(runChatConversationAction(admin, chat, conv, QStringLiteral("read"))), ChatAdminException);
    EXPECT_EQ(admin->calls.join(','), QStringLiteral("markNotUnread"));
    // failNext was used up by the call above, so the empty result here comes from the unknown
    // action name.
    EXPECT_FALSE(runTask(runChatConversationAction(admin, chat, conv, QStringLiteral("bogus"))));
}

TEST(ConversationOptions, FailureTextFallsBackToTheFixedText) {
    // The locale is global. Without putting it back, tests that run later in this process would
    // get English texts.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The function takes an exception_ptr, so the test can build one without throwing. This code
    // has no text of its own and gets the general one.
    EXPECT_EQ(chatConversationActionFailureText(std::make_exception_ptr(ChatAdminException(QStringLiteral("admin_pin_failed_xyz")))),
              QStringLiteral("Couldn't complete the action. Try again."));
    RuntimeLocalizations::use(before);
}

// The known flags are published before the participants are fetched, so the switches do not start
// off and then jump. A failed fetch ends in a state and not in an exception, and leaves the
// controller idle.
TEST(ConversationSettings, LoadSeedsTheSwitchesAndSurvivesAFailedFetch) {
    auto admin = std::make_shared<RecordingAdmin>();
    admin->participants = {participant("KX-7Q4M2B"), participant("KX-22222B")};
    ConversationSettingsController controller(QStringLiteral("c"), admin);
    int published = 0;
    std::optional<ConversationSettingsState> firstPublished;
    const int id = controller.addListener([&](auto&, const ConversationSettingsState& next) {
        // The old value of the counter is tested, so only the first published state is copied.
        if (!published++) firstPublished = next;
    });
    runTask(controller.load(true, true));
    ASSERT_TRUE(firstPublished);
    EXPECT_TRUE(firstPublished->isMuted && firstPublished->isArchived) << "on before the participants arrive";
    EXPECT_EQ(firstPublished->participantsLoad, ConversationSettingsLoad::loading);
    EXPECT_EQ(controller.state().participantsLoad, ConversationSettingsLoad::loaded);
    // The callback refers to locals that are destroyed before the controller, so it is removed
    // while they still exist.
    controller.removeListener(id);

    ConversationSettingsController bare(QStringLiteral("c"), admin);
    admin->failNext = true;
    // No flags are known here, so both switches stay off.
    runTask(bare.load(std::nullopt, std::nullopt));
    EXPECT_EQ(bare.state().participantsLoad, ConversationSettingsLoad::unavailable);
    EXPECT_FALSE(bare.state().isMuted || bare.state().isArchived);
    EXPECT_FALSE(bare.state().busy);
}

TEST(ConversationSettings, BusyCoversEachActionAndTheSwitchShowsTheServersAnswer) {
    auto admin = std::make_shared<RecordingAdmin>();
    ConversationSettingsController controller(QStringLiteral("c"), admin);
    // Keeps the call suspended long enough for the busy flag to be seen while it is on.
    admin->delayMs = 40;
    // The opposite of what is asked below, so a switch that merely kept the request would fail the
    // test.
    admin->mutedAnswer = false;  // the server says the conversation is still audible
    auto pending = test_support::startTask(controller.setMuted(true));
    EXPECT_TRUE(controller.state().busy);
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    EXPECT_FALSE(controller.state().busy);
    EXPECT_FALSE(controller.state().isMuted);
    // The answer is also the coroutine's result, so a caller can word its message by it.
    EXPECT_EQ(pending->value, std::optional<bool>(false));

    admin->failNext = true;
    // With this reset, a successful call would have echoed true. The switch staying off below is
    // therefore due to the failure.
    admin->mutedAnswer.reset();
    EXPECT_THROW(runTask(controller.setMuted(true)), ChatAdminException);
    EXPECT_FALSE(controller.state().busy) << "cleared on failure too";
    EXPECT_FALSE(controller.state().isMuted) << "the switch keeps its value";
}

// The message follows the server's answer, as the switch does.
TEST(ConversationSettings, TheMuteMessageSaysWhatTheServerAnswered) {
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto admin = std::make_shared<RecordingAdmin>();
    auto overrides = devOverrides();
    // Cast to the base type, because the provider holds the interface and not this fake.
    overrides.push_back(chatConversationAdminRepositoryProvider.overrideWithValue(
        std::shared_ptr<ChatConversationAdminRepository>(admin)));
    di::ProviderContainer container(overrides);
    {
        // The inner block destroys the window before the container goes and before the language is
        // put back.
        QWidget window;
        window.resize(420, 760);
        di::ProviderScope::attach(&window, &container);
        auto* screen = new ConversationSettingsScreen(container, QStringLiteral("c"), std::nullopt, &window);
        screen->resize(420, 760);
        window.show();
        struct Case {
            bool asked;
            // Empty means that the server agrees: in the last row, asking for false gives
            // "Conversation unmuted."
            std::optional<bool> answer;
            const char* message;
        };
        // Each message differs from the one before, so a stale bar cannot pass.
        const Case cases[] = {{true, false, "Conversation unmuted."},
                              {false, true, "Conversation muted."},
                              {false, std::nullopt, "Conversation unmuted."}};
        for (const Case& c : cases) {
            admin->mutedAnswer = c.answer;
            // Taken before the switch is used, so the wait below can require a new call as well as
            // the right text.
            const int calls = int(admin->calls.size());
            screen->toggleMute(c.asked);
            ASSERT_TRUE(spinUntil([&] {
                // There may be no bar yet while the call is under way, so the pointer is tested
                // before its message is read.
                AppSnackBar* bar = AppSnackHost::of(screen)->current();
                return int(admin->calls.size()) > calls && bar && bar->message() == QString::fromLatin1(c.message);
            })) << c.message;
        }
    }
    RuntimeLocalizations::use(before);
}

TEST(ConversationSettings, BlockTargetIsTheFirstParticipantOfADirectChat) {
    ConversationSettingsState loaded;
    loaded.participantsLoad = ConversationSettingsLoad::loaded;
    loaded.participants = {participant("KX-FIRST2"), participant("KX-OTHER2")};
    // An empty string stands for "nobody to block", which keeps the checks on one line.
    const auto target = [&](std::optional<ChatConversation> c, const ConversationSettingsState& s) {
        const auto t = conversation_settings::blockTarget(c, s);
        return t ? t->publicAccountId : QString();
    };
    EXPECT_EQ(target(conversation("d"), loaded), QStringLiteral("KX-FIRST2"));
    EXPECT_EQ(target(std::nullopt, loaded), QStringLiteral("KX-FIRST2")) << "no record: a direct chat";
    ChatConversation withDeal = conversation("w");
    // A direct chat that also has a deal still offers its first participant for blocking, although
    // isDealChat is true for it. What rules blocking out is the conversation's type, as the loop
    // below shows.
    withDeal.state = ChatConversationState::hasDealChat;
    EXPECT_EQ(target(withDeal, loaded), QStringLiteral("KX-FIRST2"));
    EXPECT_TRUE(conversation_settings::isDealChat(withDeal));
    for (ChatConversationType t : {ChatConversationType::normalGroup, ChatConversationType::dealChat, ChatConversationType::unknown})
        EXPECT_TRUE(target(conversation("x", t), loaded).isEmpty());
    // A default state has not loaded its participants, so even a direct chat has no target.
    EXPECT_TRUE(target(conversation("d"), ConversationSettingsState{}).isEmpty()) << "participants not loaded";

    // A note is trimmed and cut to 500 characters, so 501 letters lose one. A blank note counts as
    // no note at all.
    EXPECT_FALSE(conversation_settings::reportNote(QStringLiteral("   ")));
    EXPECT_EQ(conversation_settings::reportNote(QStringLiteral("  late  ")).value_or(QString()), QStringLiteral("late"));
    EXPECT_EQ(conversation_settings::reportNote(QString(501, QLatin1Char('a')))->size(), 500);
}

TEST(ChatPickers, ForwardTargetsLeaveOutDealChatsOnly) {
    // When deal chats are all there is, the result is an empty list.
    EXPECT_TRUE(chatForwardTargets({conversation("d1", ChatConversationType::dealChat)}).empty());
    const auto targets = chatForwardTargets({conversation("a"), conversation("d", ChatConversationType::dealChat),
                                             conversation("g", ChatConversationType::normalGroup)});
    // Fatal on a wrong size, because the lines below index into the list. The order of the input
    // is kept.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].id, QStringLiteral("a"));
    EXPECT_EQ(targets[1].id, QStringLiteral("g"));
}

TEST(ChatPickers, ContactSearchMatchesNameOrEitherNumber) {
    const QList<platform::ContactPhoneEntry> entries{{QStringLiteral("Ahmed"), QStringLiteral("+201001112222"), QStringLiteral("0100 111 2222")},
                                                     {QStringLiteral("Office 01"), QStringLiteral("+20223456789"), QStringLiteral("02 2345 6789")},
                                                     {QStringLiteral("Sara"), QStringLiteral("+966551234567"), QStringLiteral("+966 55 123 4567")}};
    const auto labels = [&](const char* q) {
        QStringList out;
        for (const auto& e : filterChatContactEntries(entries, QString::fromLatin1(q))) out << e.label;
        return out.join(',');
    };
    // Ahmed matches by number and Office 01 by name alone, since neither of its numbers contains
    // 01.
    EXPECT_EQ(labels("01"), QStringLiteral("Ahmed,Office 01"));
    // A blank query filters nothing out.
    EXPECT_EQ(labels("   "), QStringLiteral("Ahmed,Office 01,Sara"));
    EXPECT_EQ(labels("SAR"), QStringLiteral("Sara"));
    // The space occurs only in the number as stored, +966 55 123 4567; the compact form would not
    // match.
    EXPECT_EQ(labels("966 55"), QStringLiteral("Sara")) << "the raw number as stored";
    EXPECT_EQ(labels("nobody"), QString());
    // A contact without a name gets a number sign; otherwise the first letter is shown in upper
    // case.
    EXPECT_EQ(chatContactAvatarText(QString()), QStringLiteral("#"));
    EXPECT_EQ(chatContactAvatarText(QStringLiteral("sara")), QStringLiteral("S"));
}

}  // namespace
