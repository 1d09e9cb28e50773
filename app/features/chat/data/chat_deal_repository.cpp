/*
 * Creates, reads and moves deal chats through their stages and handles the documented items
 * attached to them, over HTTP or on seeded samples. The HTTP methods build a request, send it
 * through sendDeal and parse the reply with one of two strict readers. Failures surface as
 * ChatDealException, with a code chosen by mapDealFailure or by the readers. The mock keeps deals
 * and items by id, seeds them on first use and enforces its own review and stage rules with the
 * same kind of codes.
 */
#include "app/features/chat/data/chat_deal_repository.h"

#include <QTimeZone>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/mapped_send.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_key_readers.h"

namespace {

ChatDealException dealError(const char* code) { return ChatDealException(QString::fromLatin1(code)); }

// Used for both deal chat ids and item ids, so an id the helper turns down carries
// "deal_not_found" in either case. createDealChat passes its own code because its id names a
// conversation.
QString dealSegment(const QString& id) { return chatnet::segment<ChatDealException>(id, "deal_not_found"); }

HttpRequest dealRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

QCoro::Task<HttpResponse> sendDeal(std::shared_ptr<HttpClient> client, HttpRequest req) {
    return sendMapped(std::move(client), std::move(req), [](const HttpFailure& f) { return mapDealFailure(f); });
}

// An empty body, a refusal and a reply that holds no readable deal all end as "deal_failed", so
// callers get either a complete DealChat or an exception.
DealChat readDealChat(const json::Value& body) {
    if (body.isNull() || chatnet::isRefusal(body)) throw dealError("deal_failed");
    auto d = DealChat::fromEnvelopeOrNull(body);
    if (!d) throw dealError("deal_failed");
    return *d;
}

DocumentedItem readDocumentedItem(const json::Value& body) {
    if (body.isNull() || chatnet::isRefusal(body)) throw dealError("deal_failed");
    // The parser reports bad data by throwing, and that exception is translated so that callers
    // have only ChatDealException to handle.
    try {
        return DocumentedItem::fromEnvelope(body);
    } catch (const std::exception&) {
        throw dealError("deal_failed");
    }
}

// Looks for the code in three places, most specific first: {"error":{"code":"X"}}, then
// {"error":"X"}, then {"code":"X"}. A body that is not an object has none.
std::optional<QString> dealBodyErrorCode(const json::Value& body) {
    if (!body.isObject()) return std::nullopt;
    const json::Value& error = body["error"];
    if (error.isObject())
        if (auto c = ContractRead::trimmedOf(error["code"])) return c;
    if (auto c = ContractRead::trimmedOf(error)) return c;
    return ContractRead::trimmedOf(body["code"]);
}

// The argument is a day in June 2026, so 11 means 2026-06-11 at midnight UTC. Fixed dates keep the
// samples the same on every run.
QDateTime mockDealDay(int d) { return QDateTime(QDate(2026, 6, d), QTime(0, 0), QTimeZone::utc()); }

std::vector<DealChatLink> allDealLinks() {
    return {DealChatLink{DealLinkKind::payment, {}, {}}, DealChatLink{DealLinkKind::dispute, {}, {}},
            DealChatLink{DealLinkKind::rating, {}, {}}};
}

}  // namespace

// The code in the body outranks the status because it says more: a 403 with CHAT_REVIEW_FORBIDDEN
// becomes "deal_review_forbidden", while a bare 403 becomes "deal_unavailable".
ChatDealException mapDealFailure(const HttpFailure& f) {
    // Pairs of server code and client code. Several server codes may share a client code, as a
    // missing deal and a missing documented item do.
    static const std::pair<const char*, const char*> codes[] = {
        {"CHAT_NOT_PARTICIPANT", "deal_not_participant"},
        {"CHAT_DEAL_NOT_FOUND", "deal_not_found"},
        {"CHAT_DOCUMENTED_ITEM_NOT_FOUND", "deal_not_found"},
        {"CHAT_CONVERSATION_NOT_FOUND", "deal_conversation_not_found"},
        {"CHAT_MESSAGE_NOT_FOUND", "deal_message_not_found"},
        {"CHAT_ACTIVE_DEAL_LIMIT_REACHED", "deal_active_limit"},
        {"CHAT_DOCUMENTED_ITEM_NOT_PENDING", "deal_item_not_pending"},
        {"CHAT_REVIEW_FORBIDDEN", "deal_review_forbidden"},
        {"CHAT_DEAL_INVALID_TRANSITION", "deal_invalid_transition"},
    };
    // A code that is not in the table is ignored, and the status below decides.
    if (auto code = dealBodyErrorCode(f.body()))
        for (const auto& [server, client] : codes)
            if (*code == QLatin1String(server)) return dealError(client);
    // 402, 403 and 404 have to come before the 4xx test, which would otherwise turn them all into
    // "deal_rejected".
    if (f.status() == 402) return dealError("deal_active_limit");
    if (f.status() == 403 || f.status() == 404) return dealError("deal_unavailable");
    if (chatnet::is4xx(f.status())) return dealError("deal_rejected");
    if (chatnet::isNetworkKind(f)) return dealError("deal_network_error");
    return dealError("deal_failed");
}

QCoro::Task<DealChat> HttpChatDealRepository::createDealChat(QString conversationId) {
    auto self = shared_from_this();
    const QString path = QStringLiteral("/api/v1/chat/conversations/") +
                         chatnet::segment<ChatDealException>(conversationId, "deal_conversation_not_found") +
                         QStringLiteral("/deal-chats");
    // Sends an empty object as the body; the conversation is identified by the path alone.
    HttpRequest req = dealRequest("POST", path, json::Object{});
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDealChat(r.body);
}

QCoro::Task<DealChat> HttpChatDealRepository::fetchDealChat(QString dealChatId) {
    auto self = shared_from_this();
    HttpRequest req = dealRequest("GET", QStringLiteral("/api/v1/chat/deal-chats/") + dealSegment(dealChatId));
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDealChat(r.body);
}

QCoro::Task<DocumentedItem> HttpChatDealRepository::documentMessage(QString dealChatId, QString sourceMessageId) {
    auto self = shared_from_this();
    // Only the message id is sent. The snapshot text and hash come back in the returned item and
    // are not supplied by the client.
    HttpRequest req = dealRequest("POST", QStringLiteral("/api/v1/chat/deal-chats/") + dealSegment(dealChatId) + QStringLiteral("/documented-items"),
                         json::Object{{QStringLiteral("source_message_id"), sourceMessageId}});
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDocumentedItem(r.body);
}

QCoro::Task<DocumentedItem> HttpChatDealRepository::fetchDocumentedItem(QString itemId) {
    auto self = shared_from_this();
    HttpRequest req = dealRequest("GET", QStringLiteral("/api/v1/chat/documented-items/") + dealSegment(itemId));
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDocumentedItem(r.body);
}

QCoro::Task<DocumentedItem> HttpChatDealRepository::reviewDocumentedItem(QString itemId, DocumentedItemReviewDecision decision,
                                                                         std::optional<QString> reason) {
    auto self = shared_from_this();
    // Any decision other than approve goes out as REJECT, so a new enum value would need its own
    // case here.
    const bool approve = decision == DocumentedItemReviewDecision::approve;
    json::Object body{{QStringLiteral("decision"), approve ? QStringLiteral("APPROVE") : QStringLiteral("REJECT")}};
    // A reason accompanies a rejection only. Approving with "fine" sends no reason, rejecting with
    // " late " sends "late", and a blank reason is left out.
    if (!approve && reason && !reason->trimmed().isEmpty()) body.insert(QStringLiteral("reason"), reason->trimmed());
    HttpRequest req = dealRequest("POST", QStringLiteral("/api/v1/chat/documented-items/") + dealSegment(itemId) + QStringLiteral("/review"), body);
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDocumentedItem(r.body);
}

// Shared by the three stage changes, which differ only in the last path part. The action is
// appended as it is, without going through dealSegment, so it should stay a fixed word from the
// callers below.
QCoro::Task<DealChat> HttpChatDealRepository::lifecycle(QString dealChatId, QString action) {
    auto self = shared_from_this();
    HttpRequest req = dealRequest("POST", QStringLiteral("/api/v1/chat/deal-chats/") + dealSegment(dealChatId) + QLatin1Char('/') + action);
    const HttpResponse r = co_await sendDeal(client_, std::move(req));
    co_return readDealChat(r.body);
}

// These three are plain functions that pass on the task of lifecycle, which keeps the repository
// alive while the request runs.
QCoro::Task<DealChat> HttpChatDealRepository::completeDealChat(QString id) { return lifecycle(id, QStringLiteral("complete")); }
QCoro::Task<DealChat> HttpChatDealRepository::closeDealChat(QString id) { return lifecycle(id, QStringLiteral("close")); }
QCoro::Task<DealChat> HttpChatDealRepository::archiveDealChat(QString id) { return lifecycle(id, QStringLiteral("archive")); }

// Runs at the start of each mock operation, and the flag makes repeated calls harmless. Setting up
// again would put deal-2 and item-1 back to their first state and undo changes made since.
void MockChatDealRepository::seed() {
    if (seeded_) return;
    seeded_ = true;
    DealChat d;
    d.id = QStringLiteral("deal-2");
    d.conversationId = QStringLiteral("conv-2");
    d.tradeId = QStringLiteral("trade-demo-1");
    // The reference is wrapped as left-to-right text so that it keeps its order inside the Arabic
    // title.
    d.title = tr2(QStringLiteral("صفقة ") + bidi::ltr(QStringLiteral("KX-20260702-5203")), QStringLiteral("Deal KX-20260702-5203"));
    d.status = DealChatStatus::awaitingDocumentation;
    d.links = allDealLinks();
    d.createdAt = d.updatedAt = mockDealDay(2);
    deals_.insert(d.id, d);
    DocumentedItem it;
    it.id = QStringLiteral("item-1");
    it.dealChatId = d.id;
    it.sourceMessageId = QStringLiteral("m-4");
    it.title = tr2(QStringLiteral("بنود الاتفاق"), QStringLiteral("Agreement terms"));
    it.snapshotText = tr2(QStringLiteral("تم الاتفاق على تسليم المنتج خلال 3 أيام عمل."),
                          QStringLiteral("The item will be delivered within 3 business days."));
    it.contentHash = QStringLiteral("sha256:9f2c4e7b1a3d5f8c");
    // The item comes from the other person, which is what allows the current user to review it;
    // one's own items are refused in reviewDocumentedItem.
    it.addedBy = QString::fromLatin1(MockChatRepository::kPeerOneId);
    it.versionNo = 1;
    it.status = DocumentedItemStatus::awaitingReview;
    it.approval = DocumentedItemApproval::pending;
    it.addedAt = mockDealDay(2);
    items_.insert(it.id, it);
}

// One counter serves all prefixes, so numbers are not consecutive within a kind. Starting from 0,
// creating a deal gives deal_mock_1 and conv_deal_mock_2, and documenting a message next gives
// item_mock_3 and hash_mock_4.
QString MockChatDealRepository::nextId(const char* prefix) {
    return QString::fromLatin1(prefix) + QStringLiteral("_mock_") + QString::number(++counter_);
}

QCoro::Task<DealChat> MockChatDealRepository::createDealChat(QString conversationId) {
    seed();
    DealChat d;
    d.id = nextId("deal");
    // The deal gets a conversation of its own, and the one it was opened from is kept as the
    // origin. Each call makes a new deal, even for the same origin.
    d.conversationId = nextId("conv_deal");
    d.originConversationId = conversationId;
    d.status = DealChatStatus::open;
    d.links = allDealLinks();
    d.createdAt = d.updatedAt = mockDealDay(11);
    deals_.insert(d.id, d);
    co_return d;
}

QCoro::Task<DealChat> MockChatDealRepository::fetchDealChat(QString dealChatId) {
    seed();
    auto it = deals_.constFind(dealChatId);
    // Thrown inside a coroutine, so the caller sees it when awaiting the task.
    if (it == deals_.cend()) throw dealError("deal_not_found");
    co_return DealChat(*it);
}

QCoro::Task<DocumentedItem> MockChatDealRepository::documentMessage(QString dealChatId, QString sourceMessageId) {
    seed();
    // An item must belong to a known deal, and the check comes before nextId so that a refused
    // call uses up no number.
    if (!deals_.contains(dealChatId)) throw dealError("deal_not_found");
    DocumentedItem it;
    it.id = nextId("item");
    it.dealChatId = dealChatId;
    it.sourceMessageId = sourceMessageId;
    // The snapshot is a fixed sample text and does not quote the message, whose id is not looked
    // up here.
    it.snapshotText = tr2(QStringLiteral("لقطة موثّقة من الرسالة."), QStringLiteral("A documented snapshot from the message."));
    it.contentHash = QStringLiteral("sha256:") + nextId("hash") + QStringLiteral("cafe");
    // Marks the item as the current user's own, so a later review of it in the mock fails with
    // "deal_review_forbidden".
    it.addedBy = QString::fromLatin1(MockChatRepository::kMyUserId);
    it.versionNo = 1;
    it.status = DocumentedItemStatus::awaitingReview;
    it.approval = DocumentedItemApproval::pending;
    it.addedAt = mockDealDay(11);
    items_.insert(it.id, it);
    co_return it;
}

QCoro::Task<DocumentedItem> MockChatDealRepository::fetchDocumentedItem(QString itemId) {
    seed();
    auto it = items_.constFind(itemId);
    if (it == items_.cend()) throw dealError("deal_not_found");
    co_return DocumentedItem(*it);
}

QCoro::Task<DocumentedItem> MockChatDealRepository::reviewDocumentedItem(QString itemId, DocumentedItemReviewDecision decision,
                                                                         std::optional<QString> reason) {
    seed();
    auto found = items_.find(itemId);
    if (found == items_.end()) throw dealError("deal_not_found");
    // Works on a copy that is stored only at the end, so a refused review leaves the item
    // unchanged.
    DocumentedItem it = *found;
    // Ownership is tested before the status, so one's own item is reported as forbidden even if it
    // was cancelled in the meantime.
    if (it.addedBy == QString::fromLatin1(MockChatRepository::kMyUserId)) throw dealError("deal_review_forbidden");
    if (it.status != DocumentedItemStatus::awaitingReview) throw dealError("deal_item_not_pending");
    if (decision == DocumentedItemReviewDecision::approve) {
        it.status = DocumentedItemStatus::documented;
        it.approval = DocumentedItemApproval::approved;
        // Status and approval change together, and an approved item carries no rejection reason. A
        // rejection keeps a trimmed reason, or none if it is blank.
        it.rejectionReason.reset();
    } else {
        it.status = DocumentedItemStatus::rejected;
        it.approval = DocumentedItemApproval::rejected;
        if (reason && !reason->trimmed().isEmpty()) it.rejectionReason = reason->trimmed();
        else it.rejectionReason.reset();
    }
    it.reviewedBy = QString::fromLatin1(MockChatRepository::kMyUserId);
    // Each review raises the version, so the seeded item goes from 1 to 2. A second review is then
    // stopped by the status check.
    it.versionNo += 1;
    *found = it;
    co_return it;
}

// Moves a deal to a new stage if its present one is in the allowed list, then cancels its items
// still waiting; documented and rejected items keep their status. It is an ordinary function, so
// the initializer_list stays valid throughout, which a suspended coroutine could not rely on.
DealChat MockChatDealRepository::transition(const QString& id, std::initializer_list<DealChatStatus> allowed, DealChatStatus to) {
    seed();
    auto found = deals_.find(id);
    if (found == deals_.end()) throw dealError("deal_not_found");
    // Tested before anything is changed. Repeating a step fails here: a completed deal is not in
    // the list for completing.
    if (std::find(allowed.begin(), allowed.end(), found->status) == allowed.end()) throw dealError("deal_invalid_transition");
    DealChat::Changes change;
    change.status = to;
    change.updatedAt = mockDealDay(12);
    *found = found->copyWith(change);
    // An ended deal takes nothing more into its record: what still waited for review is cancelled.
    for (DocumentedItem& it : items_)
        if (it.dealChatId == id && (it.status == DocumentedItemStatus::awaitingReview || it.status == DocumentedItemStatus::candidate))
            it.status = DocumentedItemStatus::cancelled;
    // Only completion is passed on to the dev chat, and only if there is one; closing and
    // archiving leave the conversation's state alone. The iterator is still valid because the loop
    // above touches items_, not deals_.
    if (chat_ && to == DealChatStatus::completed) chat_->setConversationState(found->conversationId, ChatConversationState::dealCompleted);
    return *found;
}

QCoro::Task<DealChat> MockChatDealRepository::completeDealChat(QString id) {
    using S = DealChatStatus;
    // A deal can be completed only from one of its running stages.
    co_return transition(id, {S::open, S::awaitingDocumentation, S::paymentLinked}, S::completed);
}

QCoro::Task<DealChat> MockChatDealRepository::closeDealChat(QString id) {
    using S = DealChatStatus;
    // Closing also accepts a completed deal, so completing first is possible but not required.
    co_return transition(id, {S::open, S::awaitingDocumentation, S::paymentLinked, S::completed}, S::closed);
}

QCoro::Task<DealChat> MockChatDealRepository::archiveDealChat(QString id) {
    using S = DealChatStatus;
    // The widest list, adding closed. Archived appears in none of the three lists, so it is final:
    // any further step, including archiving again, throws "deal_invalid_transition".
    co_return transition(id, {S::open, S::awaitingDocumentation, S::paymentLinked, S::completed, S::closed}, S::archived);
}
