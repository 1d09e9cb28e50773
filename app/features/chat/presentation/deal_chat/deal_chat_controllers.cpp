/*
 * Handles deal chats from two sides: one controller finds or creates the deal chat of a
 * conversation and documents messages in it, the other loads a single deal chat with its items and
 * runs reviews and lifecycle actions. Both talk to the server through the repository and record in
 * the registry which deal chats and items belong together. Later loads start from those records,
 * so registration follows creation. After a wait, state is written only while the alive token
 * holds. The free functions turn statuses, codes and exceptions into texts, colours, offered
 * actions and routes.
 */
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"

#include <QColor>
#include <QUrl>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"

// --- the conversation's deal chat ---

QCoro::Task<> ConversationDealController::registerDeal(DealChat deal) {
    auto registry = registry_;
    // Gaps are filled with this controller's conversation. For conversation c1, a deal without
    // conversation or origin is registered with c1 as both; a deal with conversation d7 and no
    // origin is registered with d7 and origin c1.
    const std::optional<QString> own = deal.conversationId.isEmpty() ? conversationId_ : deal.conversationId;
    const std::optional<QString> origin = deal.originConversationId ? deal.originConversationId : conversationId_;
    auto t = registry->registerDeal(own, deal.id, origin);
    co_await std::move(t);
}

// Asks the registry for the deal chat id first and fetches only if there is one. Having no entry
// is a normal outcome and ends as loaded without a deal. A deal chat that can't be found ends the
// same way after its entry is removed, while other failures end as unavailable.
QCoro::Task<> ConversationDealController::load() {
    {
        // Changing a copy of the state keeps a deal that is already there while the new load runs.
        ConversationDealState s = state();
        s.status = ConversationDealStatus::loading;
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    auto registry = registry_;
    const QString conversationId = conversationId_;
    // C++ forbids co_await inside a catch handler. The handlers therefore only note the failure,
    // and the cleanup that has to wait runs after them.
    std::optional<QString> code;
    bool otherFailure = false;
    try {
        auto lookup = registry->dealChatIdForConversation(conversationId);
        const std::optional<QString> dealChatId = co_await std::move(lookup);
        if (alive.expired()) co_return;
        if (!dealChatId) {
            setState(ConversationDealState::loaded());
            co_return;
        }
        auto fetch = repository->fetchDealChat(*dealChatId);
        DealChat deal = co_await std::move(fetch);
        // registerDeal reads members of this controller, so the token is tested before the call
        // and not just before setState.
        if (alive.expired()) co_return;
        auto reg = registerDeal(deal);
        co_await std::move(reg);
        if (alive.expired()) co_return;
        setState(ConversationDealState::loaded(deal));
        co_return;
    } catch (const ChatDealException& e) {
        code = e.code();
    } catch (...) {
        otherFailure = true;
    }
    if (alive.expired()) co_return;
    // These two codes are treated as a stale registry entry. With the entry gone, the next load
    // finds no id and ends without a request.
    if (!otherFailure && code &&
        (*code == QStringLiteral("deal_not_found") || *code == QStringLiteral("deal_conversation_not_found"))) {
        try {
            // A failure to remove the entry is swallowed: the state still becomes loaded without a
            // deal, and a later load can try the removal again.
            auto forget = registry->unregisterConversation(conversationId);
            co_await std::move(forget);
        } catch (...) {
        }
        if (alive.expired()) co_return;
        setState(ConversationDealState::loaded());
        co_return;
    }
    // Only the status changes, so a deal from an earlier load stays in the state.
    ConversationDealState s = state();
    s.status = ConversationDealStatus::unavailable;
    setState(std::move(s));
}

// Returns the deal chat together with the new item, and creates the deal chat first if the state
// has none. On failure busy is cleared and the exception goes on to the caller, which has to
// handle it.
QCoro::Task<std::pair<DealChat, DocumentedItem>> ConversationDealController::documentMessage(QString messageId) {
    {
        ConversationDealState s = state();
        s.busy = true;
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    auto registry = registry_;
    const QString conversationId = conversationId_;
    try {
        // Only the state is consulted here, not the registry, so an existing deal chat is found
        // only after load has put it there.
        std::optional<DealChat> deal = state().deal;
        if (!deal) {
            auto create = repository->createDealChat(conversationId);
            deal = co_await std::move(create);
            auto reg = registerDeal(*deal);
            co_await std::move(reg);
            // A retry must find this deal chat instead of creating a second one, even when
            // documenting below fails.
            if (!alive.expired()) {
                // Starting from the current state leaves busy set, because the documenting itself
                // is still to come.
                ConversationDealState s = state();
                s.status = ConversationDealStatus::loaded;
                s.deal = deal;
                setState(std::move(s));
            }
        }
        auto doc = repository->documentMessage(deal->id, messageId);
        DocumentedItem item = co_await std::move(doc);
        // readDealChatWithItems gets its item ids from the registry, so an item that isn't
        // recorded here would be absent from the deal chat's list.
        auto regItem = registry->registerDocumentedItem(deal->id, item.id);
        co_await std::move(regItem);
        if (!alive.expired()) setState(ConversationDealState::loaded(deal));
        co_return std::make_pair(*deal, item);
    } catch (...) {
        if (!alive.expired()) {
            ConversationDealState s = state();
            s.busy = false;
            setState(std::move(s));
        }
        throw;
    }
}

// Creates the deal chat without documenting a message. If the state already holds one, a copy of
// it is returned and no request is sent. Failures clear busy and reach the caller.
QCoro::Task<DealChat> ConversationDealController::createDeal() {
    if (state().deal) co_return DealChat(*state().deal);
    {
        ConversationDealState s = state();
        s.busy = true;
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    const QString conversationId = conversationId_;
    try {
        auto create = repository->createDealChat(conversationId);
        DealChat deal = co_await std::move(create);
        auto reg = registerDeal(deal);
        co_await std::move(reg);
        if (!alive.expired()) setState(ConversationDealState::loaded(deal));
        co_return deal;
    } catch (...) {
        if (!alive.expired()) {
            ConversationDealState s = state();
            s.busy = false;
            setState(std::move(s));
        }
        throw;
    }
}

// --- one deal chat ---

QString dealLifecycleActionName(DealLifecycleAction a) {
    // Without a default label, a compiler with switch warnings can point out a new action that has
    // no name. The return after the switch covers values outside the enum.
    switch (a) {
    case DealLifecycleAction::close: return QStringLiteral("close");
    case DealLifecycleAction::archive: return QStringLiteral("archive");
    case DealLifecycleAction::complete: return QStringLiteral("complete");
    }
    return QString();
}

namespace {
// Works out createdByIsMe from the user id on this device. documentedItemReviewable depends on
// that flag, so fetched and reviewed items pass through here before they enter the state.
DocumentedItem dealChatWithOwnership(const DocumentedItem& item, const std::optional<QString>& userId) {
    DocumentedItem::Changes c;
    c.createdByIsMe = item.isAddedBy(userId);
    return item.copyWith(c);
}

struct DealChatRead {
    DealChat deal;
    std::vector<DocumentedItem> items;
};

// The one read behind load and refresh: the deal chat, recorded in the registry, and the
// items this device knows for it (an item the server no longer has is left out).
QCoro::Task<DealChatRead> readDealChatWithItems(std::shared_ptr<ChatDealRepository> repository,
                                                std::shared_ptr<ChatDealRegistry> registry, QString dealChatId,
                                                std::optional<QString> userId) {
    DealChatRead out;
    auto fetchDeal = repository->fetchDealChat(dealChatId);
    out.deal = co_await std::move(fetchDeal);
    // An empty conversation id is handed over as nullopt, so the registry isn't given "" as if it
    // were a conversation.
    auto reg = registry->registerDeal(
        out.deal.conversationId.isEmpty() ? std::nullopt : std::optional<QString>(out.deal.conversationId), out.deal.id,
        out.deal.originConversationId);
    co_await std::move(reg);
    // The result follows the order of these ids. Items are fetched one after another, so the read
    // takes one wait for each id.
    auto ids = registry->documentedItemIdsFor(dealChatId);
    const QStringList itemIds = co_await std::move(ids);
    for (const QString& id : itemIds) {
        // Only a ChatDealException skips an item: for ids a, b and c with b refused, the result
        // holds a and c. Any other exception ends the whole read, and fetch reports it as
        // deal_failed.
        try {
            auto fetchItem = repository->fetchDocumentedItem(id);
            const DocumentedItem item = co_await std::move(fetchItem);
            out.items.push_back(dealChatWithOwnership(item, userId));
        } catch (const ChatDealException&) {
        }
    }
    co_return out;
}
}  // namespace

// Decides how fetch shows a failed load: these codes lead to the unavailable status, any other
// code to error.
bool isDealUnavailableCode(const QString& code) {
    return code == QStringLiteral("deal_unavailable") || code == QStringLiteral("deal_not_found") ||
           code == QStringLiteral("deal_conversation_not_found");
}

DocumentedItem DealChatController::markOwnership(const DocumentedItem& item) const {
    return dealChatWithOwnership(item, userId_);
}

QCoro::Task<> DealChatController::load() {
    auto t = fetch(true);
    co_await std::move(t);
}

QCoro::Task<> DealChatController::refresh() {
    auto t = fetch(false);
    co_await std::move(t);
}

// Shared by load, which passes true, and refresh, which passes false. With true the status turns
// to loading first and a failure is shown. With false nothing changes until the answer is there,
// and a failure is reported only if no loaded content is on display.
QCoro::Task<> DealChatController::fetch(bool showLoading) {
    if (showLoading) {
        DealChatState s = state();
        s.status = DealChatLoadStatus::loading;
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    std::optional<QString> code;
    try {
        auto read = readDealChatWithItems(repository_, registry_, dealChatId_, userId_);
        DealChatRead got = co_await std::move(read);
        if (alive.expired()) co_return;
        // A new state replaces the old one as a whole, so the error code of an earlier attempt
        // doesn't linger.
        DealChatState next;
        next.status = DealChatLoadStatus::loaded;
        next.deal = std::move(got.deal);
        next.items = std::move(got.items);
        setState(std::move(next));
        co_return;
    } catch (const ChatDealException& e) {
        code = e.code();
    } catch (...) {
        code = QStringLiteral("deal_failed");
    }
    if (alive.expired()) co_return;
    // A failed refresh keeps what is shown.
    if (!showLoading && state().status == DealChatLoadStatus::loaded) co_return;
    DealChatState s = state();
    // Both handlers set code, so it has a value here. For example, deal_not_found gives
    // unavailable and deal_failed gives error.
    s.status = isDealUnavailableCode(*code) ? DealChatLoadStatus::unavailable : DealChatLoadStatus::error;
    s.errorCode = code;
    setState(std::move(s));
}

// Sends the decision and puts the answered item in place of the old one. The item's id stays in
// reviewingItemIds while the request runs and is taken out on success as well as on failure; a
// failure is then rethrown to the caller.
QCoro::Task<DocumentedItem> DealChatController::reviewItem(QString itemId, DocumentedItemReviewDecision decision,
                                                           std::optional<QString> reason) {
    // For a listed item already under review, the caller gets the item as it stands now, and no
    // second request goes out.
    if (state().reviewingItemIds.contains(itemId)) {
        for (const auto& item : state().items)
            if (item.id == itemId) co_return DocumentedItem(item);
    }
    {
        DealChatState s = state();
        s.reviewingItemIds.insert(itemId);
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    // Copies, because the registry has to learn of the review even if this controller is gone by
    // the time the answer arrives.
    auto repository = repository_;
    auto registry = registry_;
    const QString dealChatId = dealChatId_;
    const std::optional<QString> userId = userId_;
    try {
        auto review = repository->reviewDocumentedItem(itemId, decision, reason);
        DocumentedItem reviewed = dealChatWithOwnership(co_await std::move(review), userId);
        auto reg = registry->registerDocumentedItem(dealChatId, reviewed.id);
        co_await std::move(reg);
        if (!alive.expired()) {
            // The state is read again after the waits. Reviews of other items may have changed the
            // list or the set meanwhile, and writing back an older copy would undo that.
            DealChatState s = state();
            for (auto& item : s.items)
                if (item.id == reviewed.id) item = reviewed;
            s.reviewingItemIds.remove(itemId);
            setState(std::move(s));
        }
        co_return reviewed;
    } catch (...) {
        if (!alive.expired()) {
            DealChatState s = state();
            s.reviewingItemIds.remove(itemId);
            setState(std::move(s));
        }
        throw;
    }
}

// Performs the action, fetches the known items again and then publishes deal and items in a single
// state change, so the two never show different stages. The last branch below is close by
// elimination, so a new action needs a branch of its own.
QCoro::Task<DealChat> DealChatController::runLifecycleAction(DealLifecycleAction action) {
    {
        DealChatState s = state();
        s.busy = true;
        setState(std::move(s));
    }
    std::weak_ptr<void> alive = aliveToken();
    auto repository = repository_;
    const QString id = dealChatId_;
    try {
        DealChat answered;
        if (action == DealLifecycleAction::complete) {
            auto t = repository->completeDealChat(id);
            answered = co_await std::move(t);
        } else if (action == DealLifecycleAction::archive) {
            auto t = repository->archiveDealChat(id);
            answered = co_await std::move(t);
        } else {
            auto t = repository->closeDealChat(id);
            answered = co_await std::move(t);
        }
        // The action has already succeeded, so the caller still gets the answer; only the state
        // update is skipped.
        if (alive.expired()) co_return answered;
        // Ending the deal settles its documented items on the server: show what it left them as.
        const std::vector<DocumentedItem> known = state().items;
        const std::optional<QString> userId = userId_;
        std::vector<DocumentedItem> settled;
        for (const DocumentedItem& item : known) {
            try {
                auto fetchItem = repository->fetchDocumentedItem(item.id);
                const DocumentedItem now = co_await std::move(fetchItem);
                settled.push_back(dealChatWithOwnership(now, userId));
            } catch (const ChatDealException&) {
                // An item that can't be fetched keeps its last known form and its place: items a
                // and b with b refused give the new a and the old b. The list read by load leaves
                // such an item out instead.
                settled.push_back(item);
            }
            if (alive.expired()) co_return answered;
        }
        {
            DealChatState s = state();
            s.items = std::move(settled);
            DealChat shown = answered;
            if (s.deal) {
                // The answer may lack a title or conversation id, and the deal already in the
                // state fills those gaps: an empty title over a shown "Laptop" stays "Laptop". The
                // caller receives the answer without these additions.
                if (!shown.title || shown.title->isEmpty()) shown.title = s.deal->title;
                if (shown.conversationId.isEmpty()) shown.conversationId = s.deal->conversationId;
            }
            s.deal = shown;
            s.busy = false;
            setState(std::move(s));
        }
        co_return answered;
    } catch (...) {
        if (!alive.expired()) {
            DealChatState s = state();
            s.busy = false;
            setState(std::move(s));
        }
        throw;
    }
}

std::shared_ptr<ConversationDealController> buildConversationDealController(di::Ref& ref, const QString& conversationId) {
    return std::make_shared<ConversationDealController>(conversationId, ref.read(chatDealRepositoryProvider),
                                                        ref.read(chatDealRegistryProvider));
}

std::shared_ptr<DealChatController> buildDealChatController(di::Ref& ref, const QString& dealChatId) {
    // The user is read once, when the controller is built. With nobody signed in, userId stays
    // nullopt and ownership is worked out from that.
    const std::optional<AuthUser>& user = ref.read(currentUserProvider);
    std::optional<QString> userId;
    if (user) userId = user->userId;
    return std::make_shared<DealChatController>(dealChatId, ref.read(chatDealRepositoryProvider),
                                                ref.read(chatDealRegistryProvider), userId);
}

// --- texts and tables ---

QString dealErrorMessage(const QString& code) {
    // Codes without a branch, deal_not_found among them, end in the last text. It speaks of
    // loading, so callers that report another kind of step must choose which codes they pass in.
    if (code == QStringLiteral("deal_active_limit"))
        return tr2(QStringLiteral("بلغت الحد الأقصى للصفقات النشطة. أكمل صفقة قبل بدء أخرى."),
                   QStringLiteral("You've reached the active deals limit. Complete a deal before starting another."));
    if (code == QStringLiteral("deal_not_participant"))
        return tr2(QStringLiteral("لست طرفاً في هذه المحادثة."), QStringLiteral("You aren't a participant in this conversation."));
    if (code == QStringLiteral("deal_conversation_not_found"))
        return tr2(QStringLiteral("المحادثة غير موجودة."), QStringLiteral("Conversation not found."));
    if (code == QStringLiteral("deal_item_not_pending"))
        return tr2(QStringLiteral("لم يعد هذا العنصر قابلاً للمراجعة."), QStringLiteral("This item can no longer be reviewed."));
    if (code == QStringLiteral("deal_review_forbidden"))
        return tr2(QStringLiteral("لا يمكنك مراجعة هذا العنصر."), QStringLiteral("You can't review this item."));
    if (code == QStringLiteral("deal_unavailable"))
        return tr2(QStringLiteral("شات الصفقة غير متاح حالياً."), QStringLiteral("Deal Chat isn't available right now."));
    return tr2(QStringLiteral("تعذّر تحميل شات الصفقة. حاول مرة أخرى."), QStringLiteral("Couldn't load the Deal Chat. Try again."));
}

QString dealStatusLabel(DealChatStatus s) {
    switch (s) {
    case DealChatStatus::open: return tr2(QStringLiteral("مفتوحة"), QStringLiteral("Open"));
    case DealChatStatus::awaitingDocumentation: return tr2(QStringLiteral("بانتظار التوثيق"), QStringLiteral("Awaiting documentation"));
    case DealChatStatus::paymentLinked: return tr2(QStringLiteral("تم ربط الدفع"), QStringLiteral("Payment linked"));
    case DealChatStatus::completed: return tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed"));
    case DealChatStatus::closed: return tr2(QStringLiteral("مغلقة"), QStringLiteral("Closed"));
    case DealChatStatus::archived: return tr2(QStringLiteral("مؤرشفة"), QStringLiteral("Archived"));
    case DealChatStatus::unknown: break;
    }
    return tr2(QStringLiteral("غير معروفة"), QStringLiteral("Unknown"));
}

// Closed, archived and unknown share the muted tone through the default label. A status added
// later gets it too, without a compiler warning.
QColor dealStatusTone(DealChatStatus s) {
    switch (s) {
    case DealChatStatus::open: return ChatAppColors::info();
    case DealChatStatus::awaitingDocumentation: return ChatAppColors::warning();
    case DealChatStatus::paymentLinked: return ChatAppColors::accentSoft();
    case DealChatStatus::completed: return ChatAppColors::positive();
    default: return ChatAppColors::textMuted();
    }
}

QString dealLinkLabel(DealLinkKind k) {
    switch (k) {
    case DealLinkKind::payment: return tr2(QStringLiteral("الدفع في CorvelPay"), QStringLiteral("Payment in CorvelPay"));
    case DealLinkKind::dispute: return tr2(QStringLiteral("النزاع في CorvelPay"), QStringLiteral("Dispute in CorvelPay"));
    case DealLinkKind::rating: return tr2(QStringLiteral("التقييم في CorvelPay"), QStringLiteral("Rating in CorvelPay"));
    case DealLinkKind::unknown: break;
    }
    return tr2(QStringLiteral("إجراءات CorvelPay"), QStringLiteral("CorvelPay actions"));
}

QString documentedStatusLabel(DocumentedItemStatus s) {
    switch (s) {
    case DocumentedItemStatus::candidate: return tr2(QStringLiteral("مرشح للتوثيق"), QStringLiteral("Candidate for documentation"));
    case DocumentedItemStatus::awaitingReview:
        return tr2(QStringLiteral("بانتظار مراجعة الطرف الآخر"), QStringLiteral("Awaiting the other party's review"));
    case DocumentedItemStatus::documented: return tr2(QStringLiteral("موثق باتفاق الطرفين"), QStringLiteral("Documented by mutual agreement"));
    case DocumentedItemStatus::rejected: return tr2(QStringLiteral("مرفوض"), QStringLiteral("Rejected"));
    case DocumentedItemStatus::cancelled: return tr2(QStringLiteral("ملغي قبل التوثيق"), QStringLiteral("Cancelled before documentation"));
    case DocumentedItemStatus::unknown: break;
    }
    return tr2(QStringLiteral("غير معروفة"), QStringLiteral("Unknown"));
}

// Candidate, cancelled and unknown fall to the muted tone; rejected has its own neutral text
// colour.
QColor documentedStatusTone(DocumentedItemStatus s) {
    switch (s) {
    case DocumentedItemStatus::awaitingReview: return ChatAppColors::warning();
    case DocumentedItemStatus::documented: return ChatAppColors::positive();
    case DocumentedItemStatus::rejected: return ChatAppColors::textSecondary();
    default: return ChatAppColors::textMuted();
    }
}

// Open, awaitingDocumentation and paymentLinked offer complete, close and archive, in that order.
// Completed offers close and archive, closed only archive, and archived and unknown nothing. An
// action offered here can still fail with deal_invalid_transition, which dealActionFailureText
// puts into words.
std::vector<DealLifecycleAction> dealActionsOffered(DealChatStatus s) {
    using S = DealChatStatus;
    std::vector<DealLifecycleAction> out;
    if (s == S::open || s == S::awaitingDocumentation || s == S::paymentLinked) out.push_back(DealLifecycleAction::complete);
    if (s == S::open || s == S::awaitingDocumentation || s == S::paymentLinked || s == S::completed)
        out.push_back(DealLifecycleAction::close);
    if (s != S::archived && s != S::unknown) out.push_back(DealLifecycleAction::archive);
    return out;
}

QString dealActionLabel(DealLifecycleAction a) {
    switch (a) {
    case DealLifecycleAction::complete: return tr2(QStringLiteral("إكمال الصفقة"), QStringLiteral("Mark as completed"));
    case DealLifecycleAction::close: return tr2(QStringLiteral("إغلاق شات الصفقة"), QStringLiteral("Close the deal chat"));
    case DealLifecycleAction::archive: return tr2(QStringLiteral("أرشفة شات الصفقة"), QStringLiteral("Archive the deal chat"));
    }
    return QString();
}

QString dealActionSuccessText(DealLifecycleAction a) {
    switch (a) {
    case DealLifecycleAction::complete: return tr2(QStringLiteral("تم إكمال الصفقة"), QStringLiteral("The deal was marked completed"));
    case DealLifecycleAction::archive: return tr2(QStringLiteral("تمت أرشفة شات الصفقة"), QStringLiteral("The deal chat was archived"));
    case DealLifecycleAction::close: return tr2(QStringLiteral("تم إغلاق شات الصفقة"), QStringLiteral("The deal chat was closed"));
    }
    return QString();
}

namespace {
// An exception_ptr can be inspected only by rethrowing it. The final handler swallows other types,
// which then give nullopt. The pointer must not be null, as std::rethrow_exception requires a
// stored exception.
std::optional<QString> dealChatFailureCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ChatDealException& e) {
        return e.code();
    } catch (...) {
    }
    return std::nullopt;
}
}  // namespace

bool isChatDealException(const std::exception_ptr& error) { return dealChatFailureCode(error).has_value(); }

// Tries the deal code first, then a ServerRefusals text in the current language, then a general
// sentence. A deal exception never gets as far as ServerRefusals. deal_invalid_transition is
// handled here because dealErrorMessage has no text for it.
QString dealActionFailureText(const std::exception_ptr& error) {
    if (const std::optional<QString> code = dealChatFailureCode(error)) {
        if (*code == QStringLiteral("deal_invalid_transition"))
            return tr2(QStringLiteral("هذا الإجراء غير متاح في حالة الصفقة الحالية"),
                       QStringLiteral("This action is not available in the deal's current state"));
        return dealErrorMessage(*code);
    }
    if (auto refusal = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *refusal;
    return tr2(QStringLiteral("تعذر إتمام الإجراء"), QStringLiteral("The action could not be completed"));
}

// Only the two codes about the review itself are passed to dealErrorMessage. Another deal code,
// such as deal_unavailable, gives the general review text, and ServerRefusals is asked only about
// exceptions of other types.
QString dealReviewFailureText(const std::exception_ptr& error) {
    const QString fallback = tr2(QStringLiteral("تعذّرت المراجعة. حاول مرة أخرى."), QStringLiteral("Couldn't complete the review. Try again."));
    if (const std::optional<QString> code = dealChatFailureCode(error)) {
        if (*code == QStringLiteral("deal_item_not_pending") || *code == QStringLiteral("deal_review_forbidden"))
            return dealErrorMessage(*code);
        return fallback;
    }
    if (auto refusal = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *refusal;
    return fallback;
}

// Tries three sources in order: a deeplink that is already an in-app path, the trade's dispute
// page for a dispute link, and a deeplink of the app's own scheme that points to a rating. nullopt
// means the link leads nowhere.
std::optional<QString> dealLinkTarget(const DealChatLink& link, const std::optional<QString>& tradeId) {
    const QString deeplink = link.deeplink ? link.deeplink->trimmed() : QString();
    if (deeplink.startsWith(QLatin1Char('/'))) return deeplink;
    // For a dispute the trade id wins over a deeplink that isn't a path. A missing or blank id
    // falls through to the check below.
    if (link.kind == DealLinkKind::dispute) {
        const QString id = tradeId ? tradeId->trimmed() : QString();
        if (!id.isEmpty()) return AppRoutes::tradeDisputePath(id);
    }
    if (!deeplink.isEmpty()) {
        const QUrl url(deeplink, QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QStringLiteral("corvelpay") && url.host() == QStringLiteral("rating")) {
            // The first path segment becomes the argument of the rating route: "/s42/extra" gives
            // s42. An empty path has no segments and so no target. Scheme and host decide here,
            // not the kind of the link.
            const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (!segments.isEmpty() && !segments.first().isEmpty()) return AppRoutes::sellerRatingPath(segments.first());
        }
    }
    return std::nullopt;
}

// Gives one entry for each of the three kinds in a fixed order, with a bare entry where the deal
// has no link. A deal with only a dispute link yields a bare payment, that dispute link and a bare
// rating. A bare dispute entry can still find its target through the trade id in dealLinkTarget.
std::vector<DealChatLink> dealLinkButtons(const DealChat& deal) {
    std::vector<DealChatLink> out;
    for (DealLinkKind k : {DealLinkKind::payment, DealLinkKind::dispute, DealLinkKind::rating}) {
        if (std::optional<DealChatLink> l = deal.linkFor(k)) out.push_back(*l);
        else {
            DealChatLink empty;
            empty.kind = k;
            out.push_back(empty);
        }
    }
    return out;
}

// Nobody reviews an item of their own, and only a waiting item can be reviewed. The answer is
// right only for items whose ownership was marked for the current user beforehand.
bool documentedItemReviewable(const DocumentedItem& item) {
    return item.status == DocumentedItemStatus::awaitingReview && !item.createdByIsMe;
}

// The key is a conversation id, passed on to buildConversationDealController. The family below is
// keyed by deal chat id; both are plain QStrings, so the compiler won't notice a mix-up.
const di::ProviderFamily<std::shared_ptr<ConversationDealController>, QString> conversationDealControllerProvider{
    "conversationDealControllerProvider", buildConversationDealController, /*autoDispose=*/true};

const di::ProviderFamily<std::shared_ptr<DealChatController>, QString> dealChatControllerProvider{
    "dealChatControllerProvider", buildDealChatController, /*autoDispose=*/true};
