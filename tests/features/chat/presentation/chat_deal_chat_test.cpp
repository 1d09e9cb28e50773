/*
 * Runs the deal chat controllers, the review sheet and the review screen against an in-memory
 * repository that logs its requests and fails on demand. The controller tests fill the repository
 * and registry first, run a coroutine to its end with runTask, then compare the controller's state
 * with the logged requests. The registry links a conversation to its deal chat and a deal chat to
 * its item ids, so an id that should be listed must be registered before load. Tests of an
 * operation in flight give the review a delay and spin the event loop until it ends. Checks of
 * English wording switch the process-wide locale and put the earlier one back.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/deal_chat/documented_review_sheet.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/deal_chat/documented_item_review_screen.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::runTask;
using test_support::spinUntil;

namespace {

// Sets only the id and status. Title and conversation stay at their defaults, which the lifecycle
// test relies on when it expects the answer to carry no title.
DealChat sampleDealChat(const char* id, DealChatStatus status = DealChatStatus::open) {
    DealChat d;
    d.id = QString::fromLatin1(id);
    d.status = status;
    return d;
}

// Leaves dealChatId and createdByIsMe at their defaults. A test that needs the item tied to a deal
// chat must set that itself, and ownership has to be worked out from addedBy.
DocumentedItem sampleItem(const char* id, const char* addedBy, DocumentedItemStatus status = DocumentedItemStatus::awaitingReview) {
    DocumentedItem i;
    i.id = QString::fromLatin1(id);
    i.addedBy = QString::fromLatin1(addedBy);
    i.status = status;
    return i;
}

// A deal chat API the test scripts and counts.
class ScriptedDealRepository : public MockChatDealRepository {
public:
    // Answers to reviews and completions are not written back here or to items, so a later fetch
    // still returns what the test put in.
    QHash<QString, DealChat> deals;
    QHash<QString, DocumentedItem> items;
    // Each scripted request adds its entry before any failure check, so failed requests are logged
    // too. Creation logs no id; the others, except completion, log the ids they were given.
    QStringList calls;
    // A set code makes the matching request throw a ChatDealException with that code, and it keeps
    // doing so until the test resets it.
    std::optional<QString> failDocument, failFetch, failLifecycle, failReview;
    int reviewDelayMs = 0;
    int created = 0;

    // The counter goes up before it is appended, so the first deal chat is "new-deal1" and the
    // second "new-deal2". A test can therefore tell a reused deal chat from a newly created one.
    QCoro::Task<DealChat> createDealChat(QString conversationId) override {
        calls << QStringLiteral("create");
        DealChat d = sampleDealChat("new-deal");
        d.id += QString::number(++created);
        d.originConversationId = conversationId;
        deals.insert(d.id, d);
        co_return d;
    }
    QCoro::Task<DealChat> fetchDealChat(QString id) override {
        calls << QStringLiteral("fetch ") + id;
        // The scripted failure is tested before the lookup, so a test can get a network error for
        // an id that was never stored. Without it an unknown id gives deal_not_found.
        if (failFetch) throw ChatDealException(*failFetch);
        if (!deals.contains(id)) throw ChatDealException(QStringLiteral("deal_not_found"));
        co_return deals.value(id);
    }
    QCoro::Task<DocumentedItem> documentMessage(QString dealChatId, QString messageId) override {
        calls << QStringLiteral("document ") + dealChatId + QStringLiteral(" ") + messageId;
        if (failDocument) throw ChatDealException(*failDocument);
        // The item id is fixed, so documenting a second message replaces the first item in the
        // map. The message id appears only in the log.
        DocumentedItem i = sampleItem("doc-1", "me");
        i.dealChatId = dealChatId;
        items.insert(i.id, i);
        co_return i;
    }
    QCoro::Task<DocumentedItem> fetchDocumentedItem(QString id) override {
        calls << QStringLiteral("item ") + id;
        if (!items.contains(id)) throw ChatDealException(QStringLiteral("deal_not_found"));
        co_return items.value(id);
    }
    QCoro::Task<DocumentedItem> reviewDocumentedItem(QString id, DocumentedItemReviewDecision decision,
                                                     std::optional<QString>) override {
        calls << QStringLiteral("review ") + id;
        // The delay and failure are copied before the wait, so a test that changes the fields
        // while a review is in flight affects only later reviews.
        const int wait = reviewDelayMs;
        const auto failure = failReview;
        // A zero delay skips the suspension, so the review finishes without needing the event
        // loop.
        if (wait) co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        if (failure) throw ChatDealException(*failure);
        // An unknown id does not throw here: value() gives a default item, whose status is then
        // set from the decision.
        DocumentedItem i = items.value(id);
        i.status = decision == DocumentedItemReviewDecision::approve ? DocumentedItemStatus::documented : DocumentedItemStatus::rejected;
        co_return i;
    }
    // The only lifecycle request scripted by this class; closing and archiving use the base class.
    // The answer is deliberately sparse, so a controller that simply replaced its deal with it
    // would lose the shown title.
    QCoro::Task<DealChat> completeDealChat(QString id) override {
        calls << QStringLiteral("complete");
        if (failLifecycle) throw ChatDealException(*failLifecycle);
        DealChat d = sampleDealChat("", DealChatStatus::completed);
        d.id = id;  // no title, no conversation id in the answer
        co_return d;
    }
};

// Shared pointers let a test keep changing and reading the same repository and registry that its
// controllers hold. Each fixture starts with both empty.
struct DealFixture {
    std::shared_ptr<ScriptedDealRepository> repo = std::make_shared<ScriptedDealRepository>();
    std::shared_ptr<InMemoryChatDealRegistry> registry = std::make_shared<InMemoryChatDealRegistry>();
};

// Load asks the registry first, and without an entry for the conversation it ends as loaded with
// no deal. The empty log proves that the repository was not contacted.
TEST(ConversationDeal, NoRegistryEntryMeansNoDealAndNoRequest) {
    DealFixture f;
    ConversationDealController c(QStringLiteral("conv"), f.repo, f.registry);
    runTask(c.load());
    EXPECT_EQ(c.state().status, ConversationDealStatus::loaded);
    EXPECT_FALSE(c.state().deal);
    EXPECT_TRUE(f.repo->calls.isEmpty());
}

// Tells two fetch failures apart. deal_not_found means the link is dead, so the registry entry is
// dropped and the conversation counts as having no deal; a network error says nothing about the
// deal, so the state becomes unavailable.
TEST(ConversationDeal, AForgottenDealChatLeavesTheRegistry) {
    DealFixture f;
    runTask(f.registry->registerDeal(QStringLiteral("conv"), QStringLiteral("gone"), std::nullopt));
    ConversationDealController c(QStringLiteral("conv"), f.repo, f.registry);
    runTask(c.load());
    EXPECT_EQ(c.state().status, ConversationDealStatus::loaded);
    EXPECT_FALSE(runTask(f.registry->dealChatIdForConversation(QStringLiteral("conv"))));

    // The first load removed the entry, so a new one is needed here. Without it load would stop at
    // the registry and never reach the scripted failure.
    runTask(f.registry->registerDeal(QStringLiteral("conv"), QStringLiteral("x"), std::nullopt));
    f.repo->failFetch = QStringLiteral("deal_network_error");
    runTask(c.load());
    EXPECT_EQ(c.state().status, ConversationDealStatus::unavailable);
}

// One call has to create the deal chat, document the message in it and record both links in the
// registry, so that a later load can find them again.
TEST(ConversationDeal, DocumentingTheFirstMessageCreatesAndRegistersTheDealChat) {
    DealFixture f;
    ConversationDealController c(QStringLiteral("conv"), f.repo, f.registry);
    runTask(c.load());
    const auto [deal, doc] = runTask(c.documentMessage(QStringLiteral("m1")));
    // The joined log checks order as well as content: the document request needs the id that
    // creation returned. The earlier load adds nothing, since the registry was still empty.
    EXPECT_EQ(f.repo->calls.join('|'), QStringLiteral("create|document new-deal1 m1"));
    EXPECT_EQ(c.state().deal->id, deal.id);
    EXPECT_FALSE(c.state().busy);
    EXPECT_EQ(runTask(f.registry->dealChatIdForConversation(QStringLiteral("conv"))).value_or(QString()), deal.id);
    EXPECT_EQ(runTask(f.registry->documentedItemIdsFor(deal.id)), QStringList{doc.id});
}

// Creation succeeds and the document request then fails, which leaves a deal chat without an item.
// The controller must hold on to that deal chat, or each retry would create another one.
TEST(ConversationDeal, ARetryAfterAFailedDocumentReusesTheCreatedDealChat) {
    DealFixture f;
    ConversationDealController c(QStringLiteral("conv"), f.repo, f.registry);
    f.repo->failDocument = QStringLiteral("deal_network_error");
    EXPECT_THROW(runTask(c.documentMessage(QStringLiteral("m1"))), ChatDealException);
    // The busy flag has to be cleared on the throwing path too, not just after success.
    EXPECT_FALSE(c.state().busy);
    ASSERT_TRUE(c.state().deal) << "the created deal chat is kept";
    f.repo->failDocument.reset();
    runTask(c.documentMessage(QStringLiteral("m1")));
    EXPECT_EQ(f.repo->created, 1) << "no second deal chat";
    EXPECT_EQ(runTask(c.createDeal()).id, c.state().deal->id);
    EXPECT_EQ(f.repo->created, 1) << "createDeal returns the held one";
}

TEST(DealChat, LoadListsKnownItemsMarksOwnAndSkipsLostOnes) {
    DealFixture f;
    f.repo->deals.insert("d", sampleDealChat("d"));
    f.repo->items.insert("mine", sampleItem("mine", "me"));
    f.repo->items.insert("theirs", sampleItem("theirs", "peer"));
    runTask(f.registry->registerDocumentedItem("d", "mine"));
    // This id has no item behind it, so its fetch gives deal_not_found. Placing it between two
    // good ids shows that the skip does not end the loop and that the order of the rest is kept:
    // "mine" at 0, "theirs" at 1.
    runTask(f.registry->registerDocumentedItem("d", "lost"));
    runTask(f.registry->registerDocumentedItem("d", "theirs"));
    DealChatController c(QStringLiteral("d"), f.repo, f.registry, QStringLiteral("me"));
    runTask(c.load());
    ASSERT_EQ(c.state().status, DealChatLoadStatus::loaded);
    ASSERT_EQ(c.state().items.size(), 2u);
    EXPECT_TRUE(c.state().items[0].createdByIsMe);
    EXPECT_FALSE(c.state().items[1].createdByIsMe);
    EXPECT_FALSE(documentedItemReviewable(c.state().items[0])) << "never one's own";
    EXPECT_TRUE(documentedItemReviewable(c.state().items[1]));

    // With no user id, even the item added by "me" must not be marked as the user's own.
    DealChatController anonymous(QStringLiteral("d"), f.repo, f.registry, std::nullopt);
    runTask(anonymous.load());
    EXPECT_FALSE(anonymous.state().items[0].createdByIsMe) << "nobody signed in";

    // The same code during a first load gives the error status, as the next test shows. A refresh
    // already has content on screen, so it leaves both status and items as they were.
    f.repo->failFetch = QStringLiteral("deal_network_error");
    runTask(c.refresh());
    EXPECT_EQ(c.state().status, DealChatLoadStatus::loaded) << "a failed refresh keeps what is shown";
    EXPECT_EQ(c.state().items.size(), 2u);
}

// Three codes mean the deal chat cannot be had and map to unavailable, while a network error maps
// to error. The raw code is kept in errorCode in both cases.
TEST(DealChat, LoadFailuresMapToTheirStatus) {
    for (auto [code, status] : std::vector<std::pair<const char*, DealChatLoadStatus>>{
             {"deal_unavailable", DealChatLoadStatus::unavailable},
             {"deal_not_found", DealChatLoadStatus::unavailable},
             {"deal_conversation_not_found", DealChatLoadStatus::unavailable},
             {"deal_network_error", DealChatLoadStatus::error}}) {
        DealFixture f;
        f.repo->failFetch = QString::fromLatin1(code);
        DealChatController c(QStringLiteral("d"), f.repo, f.registry, QStringLiteral("me"));
        runTask(c.load());
        EXPECT_EQ(c.state().status, status) << code;
        EXPECT_EQ(c.state().errorCode.value_or(QString()), QString::fromLatin1(code));
    }
}

// The controller keeps the ids under review in reviewingItemIds and uses that set to turn a
// repeated call away before it reaches the repository.
TEST(DealChat, ARepeatedReviewOfTheSameItemSendsOneRequest) {
    DealFixture f;
    f.repo->deals.insert("d", sampleDealChat("d"));
    f.repo->items.insert("i", sampleItem("i", "peer"));
    runTask(f.registry->registerDocumentedItem("d", "i"));
    DealChatController c(QStringLiteral("d"), f.repo, f.registry, QStringLiteral("me"));
    runTask(c.load());
    // Set so that the first review suspends inside the repository; with no delay it would be over
    // before the second call began.
    f.repo->reviewDelayMs = 50;
    // The task runs up to its first suspension before startTask returns, so the id is already
    // marked on the next line.
    auto first = test_support::startTask(c.reviewItem("i", DocumentedItemReviewDecision::approve, std::nullopt));
    EXPECT_TRUE(c.state().reviewingItemIds.contains("i"));
    // Made while the first request is still waiting. It returns the item as currently listed
    // rather than throwing or joining the first request, so the status is still awaitingReview.
    const DocumentedItem again = runTask(c.reviewItem("i", DocumentedItemReviewDecision::approve, std::nullopt));
    EXPECT_EQ(again.status, DocumentedItemStatus::awaitingReview) << "the listed item, unchanged";
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_EQ(f.repo->calls.filter("review").size(), 1);
    // The repository does not store the review, so this status must come from the controller
    // putting the answer into its list.
    EXPECT_EQ(c.state().items[0].status, DocumentedItemStatus::documented);
    EXPECT_TRUE(c.state().reviewingItemIds.isEmpty());

    f.repo->reviewDelayMs = 0;
    f.repo->failReview = QStringLiteral("deal_item_not_pending");
    // The id must leave reviewingItemIds before the exception gets out, otherwise the item would
    // stay blocked and a retry would send nothing.
    EXPECT_THROW(runTask(c.reviewItem("i", DocumentedItemReviewDecision::reject, QStringLiteral("no"))), ChatDealException);
    EXPECT_TRUE(c.state().reviewingItemIds.isEmpty()) << "restored before the error reaches the screen";
}

// The item is reviewed by id without having been listed. Its id is recorded under the controller's
// deal chat "d", so the current list stays empty and a later load can pick it up.
TEST(DealChat, ReviewingAnUnlistedItemRegistersItForNextTime) {
    DealFixture f;
    f.repo->deals.insert("d", sampleDealChat("d"));
    f.repo->items.insert("other", sampleItem("other", "peer"));
    DealChatController c(QStringLiteral("d"), f.repo, f.registry, QStringLiteral("me"));
    runTask(c.load());
    runTask(c.reviewItem("other", DocumentedItemReviewDecision::approve, std::nullopt));
    EXPECT_TRUE(c.state().items.empty()) << "not added now";
    EXPECT_EQ(runTask(f.registry->documentedItemIdsFor("d")), QStringList{"other"});
}

// The controller merges the lifecycle answer into the deal it shows: the status is taken from the
// answer, while a title or conversation missing there is kept from before. The caller still
// receives the answer unmerged.
TEST(DealChat, LifecycleAnswerKeepsTheShownTitleAndConversation) {
    DealFixture f;
    DealChat d = sampleDealChat("d");
    d.title = QStringLiteral("Phone sale");
    d.conversationId = QStringLiteral("conv-d");
    f.repo->deals.insert("d", d);
    DealChatController c(QStringLiteral("d"), f.repo, f.registry, QStringLiteral("me"));
    runTask(c.load());
    const DealChat answered = runTask(c.runLifecycleAction(DealLifecycleAction::complete));
    EXPECT_FALSE(answered.title) << "the caller gets the server's record";
    EXPECT_EQ(c.state().deal->status, DealChatStatus::completed);
    EXPECT_EQ(c.state().deal->title.value_or(QString()), QStringLiteral("Phone sale"));
    EXPECT_EQ(c.state().deal->conversationId, QStringLiteral("conv-d"));
    EXPECT_FALSE(c.state().busy);

    f.repo->failLifecycle = QStringLiteral("deal_invalid_transition");
    try {
        runTask(c.runLifecycleAction(DealLifecycleAction::complete));
        // Reached only if the call did not throw. It marks the test as failed without throwing, so
        // the handler is skipped.
        ADD_FAILURE();
    } catch (...) {
        const QString before = RuntimeLocalizations::localeCode();
        RuntimeLocalizations::use(QStringLiteral("en"));
        // std::current_exception() gives the caught exception only while a handler is active, so
        // the text has to be worked out inside the catch block.
        EXPECT_EQ(dealActionFailureText(std::current_exception()),
                  QStringLiteral("This action is not available in the deal's current state"));
        RuntimeLocalizations::use(before);
    }
    EXPECT_FALSE(c.state().busy);
}

TEST(DealChat, EndingTheSampleDealShowsItsDocumentedItemsInTheirFinalState) {
    // The dev sample's deal chat and its "Agreement terms", still awaiting the user's review.
    for (DealLifecycleAction action : {DealLifecycleAction::complete, DealLifecycleAction::close, DealLifecycleAction::archive}) {
        // The base mock is used because it brings its own "deal-2" and "item-1". It is built anew
        // for each action, since ending the deal changes that data.
        auto repo = std::make_shared<MockChatDealRepository>();
        auto registry = std::make_shared<InMemoryChatDealRegistry>();
        // Load lists only ids found in the registry, so without this entry the item would not be
        // shown at all.
        runTask(registry->registerDocumentedItem(QStringLiteral("deal-2"), QStringLiteral("item-1")));
        DealChatController c(QStringLiteral("deal-2"), repo, registry, QStringLiteral("mock-user-1"));
        runTask(c.load());
        ASSERT_EQ(c.state().items.size(), 1u);
        EXPECT_EQ(c.state().items[0].status, DocumentedItemStatus::awaitingReview);
        EXPECT_TRUE(documentedItemReviewable(c.state().items[0]));

        // The items must change as part of the action itself; the checks that follow run before
        // any refresh.
        runTask(c.runLifecycleAction(action));
        ASSERT_EQ(c.state().items.size(), 1u);
        EXPECT_EQ(c.state().items[0].status, DocumentedItemStatus::cancelled) << "no longer awaiting review once the deal ended";
        EXPECT_FALSE(documentedItemReviewable(c.state().items[0]));
        EXPECT_FALSE(c.state().busy);
        // A read afterwards agrees with what the action showed.
        runTask(c.refresh());
        EXPECT_EQ(c.state().items[0].status, DocumentedItemStatus::cancelled);
    }
}

// The offered actions shrink as the deal advances: completed drops complete, closed leaves just
// archive, and archived or unknown offer nothing. Order matters, since the names are joined and
// compared as one string.
TEST(DealChat, ActionsOfferedByStatus) {
    const auto names = [](DealChatStatus s) {
        QStringList out;
        for (DealLifecycleAction a : dealActionsOffered(s)) out << dealLifecycleActionName(a);
        return out.join(',');
    };
    EXPECT_EQ(names(DealChatStatus::open), QStringLiteral("complete,close,archive"));
    EXPECT_EQ(names(DealChatStatus::awaitingDocumentation), QStringLiteral("complete,close,archive"));
    EXPECT_EQ(names(DealChatStatus::paymentLinked), QStringLiteral("complete,close,archive"));
    EXPECT_EQ(names(DealChatStatus::completed), QStringLiteral("close,archive"));
    EXPECT_EQ(names(DealChatStatus::closed), QStringLiteral("archive"));
    // Joining an empty list gives an empty string, which Qt compares as equal to a null QString.
    EXPECT_EQ(names(DealChatStatus::archived), QString());
    EXPECT_EQ(names(DealChatStatus::unknown), QString());
}

TEST(DealChat, LinksOpenOnlyInAppLocations) {
    const auto link = [](DealLinkKind k, std::optional<const char*> deeplink) {
        DealChatLink l;
        l.kind = k;
        if (deeplink) l.deeplink = QString::fromLatin1(*deeplink);
        return l;
    };
    const std::optional<QString> trade = QStringLiteral("t-1");
    struct Case {
        DealChatLink link;
        std::optional<QString> tradeId;
        std::optional<QString> target;
    };
    // A path starting with a slash is trimmed and used as it is, so " /wallet/send " becomes
    // "/wallet/send". A dispute without a deeplink falls back to the trade's dispute path, unless
    // the trade id is absent or blank. The app's own rating scheme needs an id: "rating/t-9" opens
    // the seller rating for t-9, while "rating" alone opens nothing. Web and script addresses give
    // no target, even when a trade id is at hand.
    const std::vector<Case> cases{
        {link(DealLinkKind::payment, " /wallet/send "), std::nullopt, QStringLiteral("/wallet/send")},
        {link(DealLinkKind::rating, "/trades/x/seal"), trade, QStringLiteral("/trades/x/seal")},
        {link(DealLinkKind::dispute, std::nullopt), trade, AppRoutes::tradeDisputePath("t-1")},
        {link(DealLinkKind::dispute, std::nullopt), QStringLiteral("  "), std::nullopt},
        {link(DealLinkKind::dispute, std::nullopt), std::nullopt, std::nullopt},
        {link(DealLinkKind::rating, "corvelpay://rating/t-9"), std::nullopt, AppRoutes::sellerRatingPath("t-9")},
        {link(DealLinkKind::rating, "corvelpay://rating"), std::nullopt, std::nullopt},
        {link(DealLinkKind::rating, "https://corvelpay.com/rating/t-9"), std::nullopt, std::nullopt},
        {link(DealLinkKind::payment, "javascript:alert(1)"), trade, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dealLinkTarget(c.link, c.tradeId), c.target) << c.link.deeplink.value_or("<none>").toStdString();

    DealChat d = sampleDealChat("d");
    // Two rating links and no others: the second rating link is dropped, and a kind without a link
    // gets a placeholder that cannot be opened, which makes three buttons in a fixed order.
    d.links = {link(DealLinkKind::rating, "corvelpay://rating/t"), link(DealLinkKind::rating, "/second")};
    const std::vector<DealChatLink> buttons = dealLinkButtons(d);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].kind, DealLinkKind::payment);
    EXPECT_FALSE(buttons[0].isOpenable()) << "a missing kind still shows, as coming soon";
    EXPECT_EQ(buttons[2].deeplink.value_or(QString()), QStringLiteral("corvelpay://rating/t")) << "the first of its kind";
}

// Codes are matched by exact case, so "DEAL_UNAVAILABLE" gets the general text instead of the
// specific one. The wording also depends on the action: deal_unavailable during a review gives the
// review text, not the loading text.
TEST(DealChat, ErrorMessagesAreExact) {
    // The locale is shared by the whole process, so the earlier code is saved and restored; tests
    // that run later would otherwise see English.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(dealErrorMessage(QStringLiteral("deal_unavailable")), QStringLiteral("Deal Chat isn't available right now."));
    EXPECT_EQ(dealErrorMessage(QStringLiteral("deal_failed")), QStringLiteral("Couldn't load the Deal Chat. Try again."));
    EXPECT_EQ(dealErrorMessage(QStringLiteral("DEAL_UNAVAILABLE")), QStringLiteral("Couldn't load the Deal Chat. Try again."));
    EXPECT_EQ(dealReviewFailureText(std::make_exception_ptr(ChatDealException(QStringLiteral("deal_unavailable")))),
              QStringLiteral("Couldn't complete the review. Try again."));
    RuntimeLocalizations::use(before);
}

TEST(DocumentedItemReview, LoadRegistersMarksAndMapsFailures) {
    DealFixture f;
    DocumentedItem own = sampleItem("own", "me");
    own.dealChatId = QStringLiteral("d");
    // Ownership is decided by comparing addedBy with the signed-in user, and that result overrides
    // the flag on the fetched item.
    own.createdByIsMe = false;  // the server says otherwise
    f.repo->items.insert("own", own);
    f.repo->items.insert("loose", sampleItem("loose", "peer"));
    DocumentedItemLoad load = runTask(loadDocumentedItemForReview(f.repo, f.registry, QStringLiteral("me"), "own"));
    EXPECT_EQ(load.status, DocumentedItemLoadStatus::loaded);
    EXPECT_TRUE(load.item->createdByIsMe);
    EXPECT_EQ(runTask(f.registry->documentedItemIdsFor("d")), QStringList{"own"});

    // This item names no deal chat, so there is no key to register it under, yet that must not
    // stop it from being shown.
    load = runTask(loadDocumentedItemForReview(f.repo, f.registry, QStringLiteral("me"), "loose"));
    EXPECT_EQ(load.status, DocumentedItemLoadStatus::loaded) << "shown, not registered";
    load = runTask(loadDocumentedItemForReview(f.repo, f.registry, QStringLiteral("me"), "missing"));
    EXPECT_EQ(load.status, DocumentedItemLoadStatus::unavailable) << "deal_not_found";
}

// The sheet's two-step Reject, its reason and its fingerprint row.
TEST(DocumentReviewSheet, RejectTakesTwoPressesAndApproveNeverCarriesAReason) {
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    DocumentedItem i = sampleItem("i", "peer");
    i.contentHash = QStringLiteral("  0123456789abcdef  ");
    std::vector<DocumentReviewResult> results;
    // Each sheet reports through a callback that appends to results, so the vector's size shows
    // how many decisions were sent, whichever sheet sent them.
    auto make = [&](const DocumentedItem& it) {
        return std::make_unique<DocumentReviewSheet>(it, [&results](DocumentReviewResult r) { results.push_back(r); });
    };

    auto sheet = make(i);
    auto* reject = sheet->findChild<QPushButton*>(QStringLiteral("documentReviewReject"));
    auto* reason = sheet->findChild<QPlainTextEdit*>(QStringLiteral("documentReviewReason"));
    ASSERT_TRUE(reject && reason);
    // The sheet is never shown, so isVisible() would be false for all its children. isHidden()
    // reads the field's own flag and works without a window.
    EXPECT_TRUE(reason->isHidden()) << "no reason field before Reject";
    reject->click();
    EXPECT_TRUE(results.empty()) << "the first press only asks for a reason";
    EXPECT_TRUE(sheet->rejectMode());
    EXPECT_FALSE(reason->isHidden());
    reason->setPlainText(QStringLiteral("  wrong amount  "));
    reject->click();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].decision, DocumentedItemReviewDecision::reject);
    EXPECT_EQ(results[0].reason, QStringLiteral("wrong amount"));

    // Only spaces: a rejection without a reason. Approve after Reject: an approval, no reason.
    results.clear();
    // The assignment destroys the earlier sheet, so reject and reason must not be used past this
    // point. That is why the widgets are looked up again.
    sheet = make(i);
    sheet->findChild<QPushButton*>(QStringLiteral("documentReviewReject"))->click();
    sheet->findChild<QPlainTextEdit*>(QStringLiteral("documentReviewReason"))->setPlainText(QStringLiteral("   "));
    sheet->findChild<QPushButton*>(QStringLiteral("documentReviewReject"))->click();
    auto again = make(i);
    again->findChild<QPushButton*>(QStringLiteral("documentReviewReject"))->click();
    // The typed reason must be dropped when Approve is pressed, although the sheet is already in
    // reject mode.
    again->findChild<QPlainTextEdit*>(QStringLiteral("documentReviewReason"))->setPlainText(QStringLiteral("x"));
    again->findChild<QAbstractButton*>(QStringLiteral("documentReviewApprove"))->click();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].decision, DocumentedItemReviewDecision::reject);
    EXPECT_FALSE(results[0].reason);
    EXPECT_EQ(results[1].decision, DocumentedItemReviewDecision::approve);
    EXPECT_FALSE(results[1].reason);

    // Fingerprint: collapsed to the last 8 characters, expanded to the whole trimmed hash.
    EXPECT_TRUE(sheet->fingerprintText().contains(QStringLiteral("Fingerprint …89abcdef")));
    sheet->toggleFingerprint();
    EXPECT_TRUE(sheet->fingerprintExpanded());
    EXPECT_TRUE(sheet->fingerprintText().contains(QStringLiteral("0123456789abcdef")));
    EXPECT_FALSE(sheet->fingerprintText().contains(QStringLiteral("Fingerprint")));
    // A hash shorter than 8 characters is shown whole, so "abc" stays "abc".
    i.contentHash = QStringLiteral("abc");
    EXPECT_TRUE(make(i)->fingerprintText().contains(QStringLiteral("Fingerprint …abc")));
    // A hash of spaces trims to nothing, and then no fingerprint label is created. The item has no
    // content set either, so the content label shows its general text.
    i.contentHash = QStringLiteral("   ");
    auto plain = make(i);
    EXPECT_EQ(plain->findChild<QLabel*>(QStringLiteral("documentReviewFingerprint")), nullptr);
    EXPECT_EQ(plain->findChild<QLabel*>(QStringLiteral("documentReviewContent"))->text(), QStringLiteral("Documented items"));
    RuntimeLocalizations::use(before);
}

// One review at a time: the button gives way to a progress indicator until the answer.
TEST(DocumentedItemReview, ScreenIsBusyDuringAReviewAndSendsOne) {
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    DealFixture f;
    DocumentedItem i = sampleItem("rev", "peer");
    i.dealChatId = QStringLiteral("d");
    i.versionNo = 3;
    i.contentHash = QStringLiteral("feedface00");
    f.repo->items.insert("rev", i);
    // Long enough for the test to look at the busy screen and try a second review before the
    // answer arrives.
    f.repo->reviewDelayMs = 400;
    AuthUser me;
    me.userId = QStringLiteral("me");
    // The screen takes its repository, registry and user from this container. The casts give each
    // override the interface type, and user "me" differs from the item's author "peer", so the
    // item can be reviewed.
    di::ProviderContainer c({chatDealRepositoryProvider.overrideWithValue(std::shared_ptr<ChatDealRepository>(f.repo)),
                             chatDealRegistryProvider.overrideWithValue(std::shared_ptr<ChatDealRegistry>(f.registry)),
                             currentUserProvider.overrideWithValue(std::optional<AuthUser>(me))});
    DocumentedItemReviewScreen screen(c, QStringLiteral("rev"));
    // Rows of an earlier render go once deferred deletions run.
    auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    // The constructor starts the first load by itself; the test just spins until it finishes.
    ASSERT_TRUE(spinUntil([&] { return screen.current().status == DocumentedItemLoadStatus::loaded; }));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("documentedItemVersion"))->text(), QStringLiteral("Version: 3"));
    EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("documentedItemFingerprint"))->text().contains(QStringLiteral("feedface00")));
    ASSERT_NE(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewButton")), nullptr);

    screen.submitReview(DocumentReviewResult{DocumentedItemReviewDecision::reject, QStringLiteral("no")});
    EXPECT_TRUE(screen.busy());
    settle();
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewButton")), nullptr);
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewBusy")), nullptr);
    // Sent while the rejection is still in flight, so it must be ignored. If it went through, the
    // log would hold two reviews.
    screen.submitReview(DocumentReviewResult{DocumentedItemReviewDecision::approve, std::nullopt});
    screen.review();  // no second sheet either
    ASSERT_TRUE(spinUntil([&] { return !screen.busy(); }));
    EXPECT_EQ(f.repo->calls.filter(QStringLiteral("review ")).size(), 1);
    // The repository's stored item still awaits review, so this status can only come from the
    // answer to the review.
    EXPECT_EQ(screen.current().item->status, DocumentedItemStatus::rejected);
    settle();
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewBusy")), nullptr);
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewButton")), nullptr) << "no longer awaiting review";

    // A refused review clears the flag and reloads what the server has now.
    f.repo->items["rev"].status = DocumentedItemStatus::awaitingReview;
    screen.load();
    ASSERT_TRUE(spinUntil([&] { return screen.current().status == DocumentedItemLoadStatus::loaded; }));
    settle();
    ASSERT_NE(screen.findChild<QWidget*>(QStringLiteral("documentedItemReviewButton")), nullptr);
    f.repo->failReview = QStringLiteral("deal_item_not_pending");
    // Changed after the screen has loaded, so the screen still offers the button while the stored
    // item is already documented. Only a reload can bring this status to the screen.
    f.repo->items["rev"].status = DocumentedItemStatus::documented;
    // Counted before submitting, because the status is already loaded and could not by itself show
    // that a new fetch took place.
    const int fetches = int(f.repo->calls.filter(QStringLiteral("item rev")).size());
    screen.submitReview(DocumentReviewResult{DocumentedItemReviewDecision::approve, std::nullopt});
    // The fetch is logged when it starts, not when it ends, so a higher count is not enough; the
    // wait also requires the screen to be loaded again.
    ASSERT_TRUE(spinUntil([&] { return f.repo->calls.filter(QStringLiteral("item rev")).size() > fetches &&
                                       screen.current().status == DocumentedItemLoadStatus::loaded; }));
    EXPECT_FALSE(screen.busy());
    EXPECT_EQ(screen.current().item->status, DocumentedItemStatus::documented);
    RuntimeLocalizations::use(before);
}

}  // namespace
