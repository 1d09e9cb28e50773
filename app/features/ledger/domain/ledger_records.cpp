/*
 * Reads the JSON objects of the chat ledger and of chat excerpts into their typed records. Small
 * helpers pass each key to ContractRead, and the object and list helpers call the nested type's
 * own fromJson, so reading a page also reads its lines and the messages they quote. Values are
 * carried over as they arrive: nothing is computed, compared or checked across fields here. No
 * state is shared, so each result depends on its JSON object alone.
 */
#include "app/features/ledger/domain/ledger_records.h"

#include "app/core/contracts/contract_read.h"

namespace {
using R = ContractRead;

// Keys are turned from Latin-1, so they must be plain ASCII literals spelled exactly as in the
// JSON.
QString ledgerRecText(const json::Object& j, const char* key) { return R::str(j, QString::fromLatin1(key)); }
std::optional<QString> ledgerRecTextOrNone(const json::Object& j, const char* key) {
    return R::strOrNull(j, QString::fromLatin1(key));
}
qint64 ledgerRecInt(const json::Object& j, const char* key) { return R::integer(j, QString::fromLatin1(key)); }
bool ledgerRecBool(const json::Object& j, const char* key) { return R::boolean(j, QString::fromLatin1(key)); }
std::optional<QDateTime> ledgerRecTime(const json::Object& j, const char* key) {
    return R::dateTime(j, QString::fromLatin1(key));
}
// Works for a type with a static fromJson taking a JSON object. The result is optional, so callers
// must handle a nested record that is not there.
template <class T>
std::optional<T> ledgerRecObject(const json::Object& j, const char* key) {
    return R::object(j, QString::fromLatin1(key), [](const json::Object& o) { return T::fromJson(o); });
}
template <class T>
std::vector<T> ledgerRecList(const json::Object& j, const char* key) {
    return R::list(j, QString::fromLatin1(key), [](const json::Object& o) { return T::fromJson(o); });
}

// Fills a line in place so that ChatLedgerLineDto and ChatLedgerChangeDto share one list of keys.
// A key added here reaches both.
void ledgerReadLineKeys(const json::Object& j, ChatLedgerLineDto& l) {
    l.id = ledgerRecText(j, "id");
    // Kind, source and status stay plain text: a value this app does not know passes through
    // unchanged, and the code that uses it has to cope.
    l.kind = ledgerRecText(j, "kind");
    l.direction = ledgerRecTextOrNone(j, "direction");
    // Amounts are kept as text of minor units, so large values lose no digits on the way. A line
    // may have none, so check before parsing.
    l.amountMinor = ledgerRecTextOrNone(j, "amount_minor");
    l.note = ledgerRecTextOrNone(j, "note");
    l.source = ledgerRecText(j, "source");
    l.sourceMessageId = ledgerRecTextOrNone(j, "source_message_id");
    l.status = ledgerRecText(j, "status");
    l.authorIsMe = ledgerRecBool(j, "author_is_me");
    l.struck = ledgerRecBool(j, "struck");
    l.strikesLineId = ledgerRecTextOrNone(j, "strikes_line_id");
    l.rejectReason = ledgerRecTextOrNone(j, "reject_reason");
    l.createdAt = ledgerRecTime(j, "created_at");
    l.approvedAt = ledgerRecTime(j, "approved_at");
    // A due day stays text, unlike the times around it. It names a calendar day in the form
    // ledgerDayWire writes, and turning it into a moment could shift it by a day between time
    // zones.
    l.dueOn = ledgerRecTextOrNone(j, "due_on");
    l.inRequest = ledgerRecBool(j, "in_request");
    l.needsMyApproval = ledgerRecBool(j, "needs_my_approval");
    l.sourceMessage = ledgerRecObject<ChatLedgerMessageDto>(j, "source_message");
    l.confirmMessage = ledgerRecObject<ChatLedgerMessageDto>(j, "confirm_message");
}
}  // namespace

ChatLedgerPersonDto ChatLedgerPersonDto::fromJson(const json::Object& j) {
    // The name can be none even when the person is present, so a reader has two absences to
    // handle: no person, and a person without a name.
    return {ledgerRecTextOrNone(j, "display_name")};
}

ChatLedgerPendingRequestDto ChatLedgerPendingRequestDto::fromJson(const json::Object& j) {
    return {ledgerRecText(j, "id"), ledgerRecBool(j, "requested_by_me")};
}

ChatLedgerIncomingRequestDto ChatLedgerIncomingRequestDto::fromJson(const json::Object& j) {
    // The values are matched to fields by position, so their order must follow the declaration.
    // Swapping the two texts would still compile and show the id as the title.
    return {ledgerRecText(j, "id"), ledgerRecText(j, "page_title"), ledgerRecInt(j, "line_count")};
}

// The short form of a page. Each key read here is also read by ChatLedgerPageDto::fromJson in a
// list of its own, so a change to a shared key has to be made in both.
ChatLedgerPageSummaryDto ChatLedgerPageSummaryDto::fromJson(const json::Object& j) {
    ChatLedgerPageSummaryDto p;
    p.id = ledgerRecText(j, "id");
    p.title = ledgerRecText(j, "title");
    p.currency = ledgerRecText(j, "currency");
    p.status = ledgerRecText(j, "status");
    p.isDefault = ledgerRecBool(j, "is_default");
    p.draftCount = ledgerRecInt(j, "draft_count");
    p.approvedCount = ledgerRecInt(j, "approved_count");
    p.pendingRequest = ledgerRecObject<ChatLedgerPendingRequestDto>(j, "pending_request");
    // Balances are text of minor units, while the counts around them are integers. Parse the text
    // before doing sums with it.
    p.openBalanceMinor = ledgerRecText(j, "open_balance_minor");
    p.waitingMyApproval = ledgerRecInt(j, "waiting_my_approval");
    p.waitingTheirApproval = ledgerRecInt(j, "waiting_their_approval");
    p.settledAt = ledgerRecTime(j, "settled_at");
    return p;
}

ChatLedgerDto ChatLedgerDto::fromJson(const json::Object& j) {
    ChatLedgerDto d;
    d.ledgerEnabled = ledgerRecBool(j, "ledger_enabled");
    d.meVerified = ledgerRecBool(j, "me_verified");
    d.peerVerified = ledgerRecBool(j, "peer_verified");
    d.peer = ledgerRecObject<ChatLedgerPersonDto>(j, "peer");
    d.pages = ledgerRecList<ChatLedgerPageSummaryDto>(j, "pages");
    d.defaultPageId = ledgerRecTextOrNone(j, "default_page_id");
    // These are bare strings, not objects, so they do not go through ledgerRecList, which needs a
    // fromJson for each element.
    d.recordedMessageIds = R::strings(j, QStringLiteral("recorded_message_ids"));
    d.incomingRequests = ledgerRecList<ChatLedgerIncomingRequestDto>(j, "incoming_requests");
    return d;
}

ChatLedgerMessageDto ChatLedgerMessageDto::fromJson(const json::Object& j) {
    ChatLedgerMessageDto m;
    m.body = ledgerRecTextOrNone(j, "body");
    m.sentAt = ledgerRecTime(j, "sent_at");
    // The reader gets the whole message object, not a key, and the attachments are kept in the
    // form it returns. Excerpt items differ: they read each attachment into a typed record.
    m.attachments = R::raws(j);
    return m;
}

ChatLedgerLineDto ChatLedgerLineDto::fromJson(const json::Object& j) {
    ChatLedgerLineDto l;
    ledgerReadLineKeys(j, l);
    return l;
}

// The full page: besides the summary's keys it has the conversation, the settled and draft
// balances' own fields, the settle flags and the lines. The counts and balances are taken as sent,
// not worked out from the lines, so code that alters the lines must update them too.
ChatLedgerPageDto ChatLedgerPageDto::fromJson(const json::Object& j) {
    ChatLedgerPageDto p;
    p.id = ledgerRecText(j, "id");
    p.conversationId = ledgerRecText(j, "conversation_id");
    p.title = ledgerRecText(j, "title");
    p.currency = ledgerRecText(j, "currency");
    p.status = ledgerRecText(j, "status");
    p.isMine = ledgerRecBool(j, "is_mine");
    p.isDefault = ledgerRecBool(j, "is_default");
    p.balanceMinor = ledgerRecText(j, "balance_minor");
    p.draftBalanceMinor = ledgerRecText(j, "draft_balance_minor");
    p.draftCount = ledgerRecInt(j, "draft_count");
    p.approvedCount = ledgerRecInt(j, "approved_count");
    p.pendingRequest = ledgerRecObject<ChatLedgerPendingRequestDto>(j, "pending_request");
    p.openBalanceMinor = ledgerRecText(j, "open_balance_minor");
    p.waitingMyApproval = ledgerRecInt(j, "waiting_my_approval");
    p.waitingTheirApproval = ledgerRecInt(j, "waiting_their_approval");
    p.settleRequestedByMe = ledgerRecBool(j, "settle_requested_by_me");
    p.settleRequestedByPeer = ledgerRecBool(j, "settle_requested_by_peer");
    p.canSettle = ledgerRecBool(j, "can_settle");
    p.settledAt = ledgerRecTime(j, "settled_at");
    p.peer = ledgerRecObject<ChatLedgerPersonDto>(j, "peer");
    p.lines = ledgerRecList<ChatLedgerLineDto>(j, "lines");
    return p;
}

ChatLedgerRequestPageDto ChatLedgerRequestPageDto::fromJson(const json::Object& j) {
    return {ledgerRecText(j, "title"), ledgerRecText(j, "currency")};
}

ChatLedgerChangeDto ChatLedgerChangeDto::fromJson(const json::Object& j) {
    ChatLedgerChangeDto c;
    // The line's keys lie in the same object as the change's own, not under a nested key, so both
    // reads take j.
    ledgerReadLineKeys(j, c.line);
    c.struckAt = ledgerRecTime(j, "struck_at");
    // The id and the strike time are read for changes only. A plain line has the struck flag and
    // the confirming message itself, without these two.
    c.confirmMessageId = ledgerRecTextOrNone(j, "confirm_message_id");
    c.change = ledgerRecText(j, "change");
    c.match = ledgerRecTextOrNone(j, "match");
    return c;
}

ChatLedgerComparisonDto ChatLedgerComparisonDto::fromJson(const json::Object& j) {
    return {ledgerRecText(j, "my_page_title"), ledgerRecList<ChatLedgerLineDto>(j, "only_mine"),
            ledgerRecText(j, "my_balance_minor")};
}

// No request id is read, so the caller must keep the one it asked with. The page inside has only a
// title and currency, and the balances before and after come ready made.
ChatLedgerRequestDto ChatLedgerRequestDto::fromJson(const json::Object& j) {
    ChatLedgerRequestDto r;
    r.status = ledgerRecText(j, "status");
    r.requestedByMe = ledgerRecBool(j, "requested_by_me");
    r.requester = ledgerRecObject<ChatLedgerPersonDto>(j, "requester");
    r.page = ledgerRecObject<ChatLedgerRequestPageDto>(j, "page");
    r.rejectReason = ledgerRecTextOrNone(j, "reject_reason");
    r.balanceBeforeMinor = ledgerRecText(j, "balance_before_minor");
    r.balanceAfterMinor = ledgerRecText(j, "balance_after_minor");
    r.currentLines = ledgerRecList<ChatLedgerLineDto>(j, "current_lines");
    r.changes = ledgerRecList<ChatLedgerChangeDto>(j, "changes");
    // Optional as a whole: without a comparison there is no own page to set beside the request,
    // and its title, lines and balance are absent together.
    r.comparison = ledgerRecObject<ChatLedgerComparisonDto>(j, "comparison");
    return r;
}

ChatLedgerProofFileDto ChatLedgerProofFileDto::fromJson(const json::Object& j) {
    return {ledgerRecText(j, "id"), ledgerRecText(j, "proof_number"), ledgerRecInt(j, "line_count"),
            ledgerRecTime(j, "created_at")};
}

ChatLedgerProofFilesDto ChatLedgerProofFilesDto::fromJson(const json::Object& j) {
    return {ledgerRecList<ChatLedgerProofFileDto>(j, "files")};
}

ChatExcerptAttachmentDto ChatExcerptAttachmentDto::fromJson(const json::Object& j) { return {ledgerRecText(j, "kind")}; }

ChatExcerptItemDto ChatExcerptItemDto::fromJson(const json::Object& j) {
    ChatExcerptItemDto i;
    i.senderName = ledgerRecText(j, "sender_name");
    i.sentAt = ledgerRecTime(j, "sent_at");
    i.body = ledgerRecTextOrNone(j, "body");
    // The deleted flag does not clear the body here. Both are passed on as received, so the
    // display must look at the flag first.
    i.edited = ledgerRecBool(j, "edited");
    i.deleted = ledgerRecBool(j, "deleted");
    i.attachments = ledgerRecList<ChatExcerptAttachmentDto>(j, "attachments");
    return i;
}

ChatExcerptPreviewDealChatDto ChatExcerptPreviewDealChatDto::fromJson(const json::Object& j) {
    return {ledgerRecText(j, "id"), ledgerRecTextOrNone(j, "title"), ledgerRecTime(j, "created_at")};
}

ChatExcerptPreviewDto ChatExcerptPreviewDto::fromJson(const json::Object& j) {
    // The count is read from its own key and not taken from the items, so do not use it as an
    // index limit for the list.
    return {ledgerRecInt(j, "count"), ledgerRecList<ChatExcerptItemDto>(j, "items"),
            ledgerRecList<ChatExcerptPreviewDealChatDto>(j, "deal_chats")};
}

// Uses the same item type as the preview, so a change to how items are read affects both. The name
// of who added it may be none.
ChatExcerptDto ChatExcerptDto::fromJson(const json::Object& j) {
    return {ledgerRecTextOrNone(j, "added_by_name"), ledgerRecTime(j, "created_at"),
            ledgerRecList<ChatExcerptItemDto>(j, "items")};
}
