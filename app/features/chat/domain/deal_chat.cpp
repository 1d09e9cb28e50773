/*
 * Reads deal chats, their action links and documented items from server JSON, and writes an item
 * back out as JSON. Status words go through lookup tables that ignore case and fall back to
 * `unknown`, so a new server word never fails a read. The object readers throw on an empty id; the
 * envelope reader for deal chats turns that into none, while the one for documented items lets it
 * through. Links arrive in several shapes and are brought to one list, whose entries all have a
 * known kind. The copy methods replace only the fields that are set in the change set.
 */
#include "app/features/chat/domain/deal_chat.h"

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// A value that is not a string becomes empty text, which matches no table entry and so leads to
// the fallback.
QString dealWire(const json::Value& v) { return v.isString() ? v.toString().trimmed().toUpper() : QString(); }

// Compares upper-cased input with the table, so the table's words must be in upper case or they
// can never match. The first match wins.
template <class E, std::size_t N>
E dealLookup(const json::Value& v, const std::pair<const char*, E> (&table)[N], E fallback) {
    const QString w = dealWire(v);
    for (const auto& [k, e] : table)
        if (w == QLatin1String(k)) return e;
    return fallback;
}

// A number truncated, or text read like an integer, taken when above 0; 1 otherwise.
qint64 dealPositiveInt(const json::Value& o, ChatRead::Keys keys) {
    // A value of 0 or less does not end the search: with "version_no" at 0 and "versionNo" at 3
    // the result is 3.
    for (const char* k : keys) {
        const json::Value& v = o[k];
        if (!v.isNumber() && !v.isString()) continue;
        if (auto i = ChatRead::wholeOf(v); i && *i > 0) return *i;
    }
    return 1;
}

}  // namespace

DealChatStatus dealChatStatusFromWire(const json::Value& v) {
    static const std::pair<const char*, DealChatStatus> t[] = {{"OPEN", DealChatStatus::open},
                                                               {"AWAITING_DOCUMENTATION", DealChatStatus::awaitingDocumentation},
                                                               {"LINKED_TO_PAYMENT", DealChatStatus::paymentLinked},
                                                               {"COMPLETED", DealChatStatus::completed},
                                                               {"CLOSED", DealChatStatus::closed},
                                                               {"ARCHIVED", DealChatStatus::archived}};
    return dealLookup(v, t, DealChatStatus::unknown);
}

// Several wire words share one kind: "transfer" and "PAY" both read as payment.
DealLinkKind dealLinkKindFromWire(const json::Value& v) {
    static const std::pair<const char*, DealLinkKind> t[] = {
        {"PAYMENT", DealLinkKind::payment}, {"TRANSFER", DealLinkKind::payment}, {"PAY", DealLinkKind::payment},
        {"DISPUTE", DealLinkKind::dispute}, {"RATING", DealLinkKind::rating},    {"RATE", DealLinkKind::rating}};
    return dealLookup(v, t, DealLinkKind::unknown);
}

// Synonyms and both spellings of "cancelled" are folded together. "PENDING" here means awaiting
// review; in the approval table it is a state of its own.
DocumentedItemStatus documentedItemStatusFromWire(const json::Value& v) {
    using S = DocumentedItemStatus;
    static const std::pair<const char*, S> t[] = {{"CANDIDATE", S::candidate},
                                                  {"AWAITING_REVIEW", S::awaitingReview},
                                                  {"PENDING", S::awaitingReview},
                                                  {"DOCUMENTED_BY_MUTUAL_AGREEMENT", S::documented},
                                                  {"DOCUMENTED", S::documented},
                                                  {"APPROVED", S::documented},
                                                  {"REJECTED", S::rejected},
                                                  {"CANCELLED", S::cancelled},
                                                  {"CANCELED", S::cancelled}};
    return dealLookup(v, t, S::unknown);
}

DocumentedItemApproval documentedItemApprovalFromWire(const json::Value& v) {
    using A = DocumentedItemApproval;
    static const std::pair<const char*, A> t[] = {{"PENDING", A::pending}, {"APPROVED", A::approved}, {"REJECTED", A::rejected}};
    return dealLookup(v, t, A::unknown);
}

QString documentedItemStatusName(DocumentedItemStatus s) {
    // Indexed by the enumerator's value, so the names must follow the enum's order: rejected is 3
    // and picks the fourth name. A new enumerator needs its name here at the same place, or the
    // index misnames it or runs past the end.
    static const char* names[] = {"candidate", "awaitingReview", "documented", "rejected", "cancelled", "unknown"};
    return QString::fromLatin1(names[int(s)]);
}

QString documentedItemApprovalName(DocumentedItemApproval a) {
    // Bound to the order of DocumentedItemApproval in the same way.
    static const char* names[] = {"pending", "approved", "rejected", "unknown"};
    return QString::fromLatin1(names[int(a)]);
}

// Gives none for a non-object or an unrecognised kind, which is what keeps `unknown` out of every
// link built here.
std::optional<DealChatLink> DealChatLink::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const DealLinkKind kind = dealLinkKindFromWire(ContractRead::firstOf(v, {"target", "kind", "type"}));
    if (kind == DealLinkKind::unknown) return std::nullopt;
    // A link without an address is still returned; isOpenable() tells the two apart.
    return DealChatLink{kind, ChatRead::textOrNull(v, {"label", "title", "text"}),
                        ChatRead::textOrNull(v, {"deeplink", "deep_link", "deepLink", "url", "href", "link"})};
}

// Takes an array of links, one link object, or an object keyed by kind. Entries that can't be read
// are left out, and any other value gives an empty list.
std::vector<DealChatLink> DealChatLink::listFromJson(const json::Value& v) {
    std::vector<DealChatLink> out;
    if (v.isArray()) {
        for (const json::Value& e : v.toArray())
            if (auto l = fromJsonOrNull(e)) out.push_back(*l);
    } else if (v.isObject()) {
        // A non-null "target" or "kind" marks the object as one link; without them its keys are
        // taken as kinds.
        if (!v["target"].isNull() || !v["kind"].isNull()) {
            if (auto l = fromJsonOrNull(v)) out.push_back(*l);
            return out;
        }
        // Keyed by kind: {"dispute": {"label": ..., "url": ...}}.
        for (const auto& [key, value] : v.toObject()) {
            if (!value.isObject()) continue;
            // Puts the outer key in as the target so that fromJsonOrNull can find the kind: the
            // key "dispute" gives a dispute link. A key that names no known kind yields nothing.
            json::Object merged{{QStringLiteral("target"), key}};
            for (const auto& [k, val] : value.toObject()) merged.insert(k, val);
            if (auto l = fromJsonOrNull(merged)) out.push_back(*l);
        }
    }
    return out;
}

// The first link of a kind wins, so the order of `links` decides between duplicates.
std::optional<DealChatLink> DealChat::linkFor(DealLinkKind kind) const {
    for (const auto& l : links)
        if (l.kind == kind) return l;
    return std::nullopt;
}

DealChat DealChat::fromJson(const json::Value& o) {
    DealChat d;
    d.id = ChatRead::text(o, {"id", "deal_chat_id", "dealChatId"});
    if (d.id.isEmpty()) throw ChatFormatError(QStringLiteral("DealChat.id must be a non-empty string"));
    d.links = DealChatLink::listFromJson(
        ContractRead::firstOf(o, {"corvelpay_actions", "corvelpayActions", "links", "deep_links", "actions"}));
    // Runs after the main links are in, because it adds only the kinds they lack. A rating link
    // among the actions therefore beats the one under "rating", and of two links of the same kind
    // under "rating" only the first is added.
    for (const auto& extra : DealChatLink::listFromJson(o["rating"]))
        if (!d.linkFor(extra.kind)) d.links.push_back(extra);
    d.conversationId = ChatRead::text(o, {"conversation_id", "conversationId"});
    d.originConversationId =
        ChatRead::textOrNull(o, {"origin_conversation_id", "originConversationId", "parent_conversation_id", "parentConversationId"});
    d.tradeId = ChatRead::textOrNull(o, {"trade_id", "tradeId"});
    d.title = ChatRead::textOrNull(o, {"title"});
    d.status = dealChatStatusFromWire(ContractRead::firstOf(o, {"state", "status"}));
    d.sealedAt = ChatRead::instant(o, {"sealed_at", "sealedAt"});
    d.createdAt = ChatRead::instant(o, {"created_at", "createdAt"});
    d.updatedAt = ChatRead::instant(o, {"updated_at", "updatedAt"});
    return d;
}

// Gives none where fromJson would throw, so a reply without a deal is an ordinary result for the
// caller.
std::optional<DealChat> DealChat::fromEnvelopeOrNull(const json::Value& envelope) {
    const json::Value& body = ContractRead::innermostOf(envelope, {"data"});
    if (!body.isObject()) return std::nullopt;
    const json::Value& nested = ContractRead::firstOf(body, {"deal_chat", "dealChat", "deal"});
    // The deal may sit under its own key or be the body itself.
    const json::Value& obj = nested.isNull() ? body : nested;
    if (!obj.isObject()) return std::nullopt;
    // Without this test a body that is no deal at all would reach fromJson and be refused there by
    // an exception.
    if (obj["id"].isNull() && obj["deal_chat_id"].isNull() && obj["dealChatId"].isNull()) return std::nullopt;
    DealChat d;
    try {
        d = fromJson(obj);
    } catch (const std::exception&) {
        // Reached when an id key is present but yields no text, such as a blank one.
        return std::nullopt;
    }
    const json::Value& conv = body["conversation"];
    if (conv.isObject()) {
        // The conversation's title replaces the deal's own when it has one, whereas its id only
        // fills a gap.
        if (auto t = ContractRead::trimmedOf(conv["title"])) d.title = t;
        if (d.conversationId.isEmpty() && conv["id"].isString()) d.conversationId = conv["id"].toString().trimmed();
    }
    return d;
}

// An unset change keeps the old value, so a title can be replaced but not cleared this way.
DealChat DealChat::copyWith(const Changes& c) const {
    DealChat d = *this;
    if (c.conversationId) d.conversationId = *c.conversationId;
    if (c.status) d.status = *c.status;
    if (c.title) d.title = c.title;
    if (c.updatedAt) d.updatedAt = c.updatedAt;
    return d;
}

// The last eight characters of the trimmed hash, or the whole of a shorter one:
// "sha256:9f2c4e7b1a3d5f8c" gives "1a3d5f8c".
std::optional<QString> DocumentedItem::shortFingerprint() const {
    if (!contentHash) return std::nullopt;
    const QString h = contentHash->trimmed();
    if (h.isEmpty()) return std::nullopt;
    return h.size() <= 8 ? h : h.right(8);
}

DocumentedItem DocumentedItem::fromJson(const json::Value& o) {
    DocumentedItem it;
    it.id = ChatRead::text(o, {"id", "documented_item_id", "documentedItemId"});
    if (it.id.isEmpty()) throw ChatFormatError(QStringLiteral("DocumentedItem.id must be a non-empty string"));
    const json::Value& frozenRaw = ContractRead::firstOf(o, {"frozen_payload", "frozenPayload"});
    // An empty object stands in when there is no frozen payload, so the reads below need no check
    // and simply find nothing.
    const json::Value frozen = frozenRaw.isObject() ? frozenRaw : json::Value(json::Object{});
    // Must be read before the status, which depends on it further down.
    it.approval = documentedItemApprovalFromWire(ContractRead::firstOf(o, {"counterparty_approval_state", "counterpartyApprovalState"}));
    it.dealChatId = ChatRead::textOrNull(o, {"deal_chat_id", "dealChatId"});
    it.sourceMessageId = ChatRead::textOrNull(o, {"source_message_id", "sourceMessageId"});
    it.originalConversationId = ChatRead::textOrNull(o, {"original_conversation_id", "originalConversationId"});
    it.originalMessageType = ChatRead::textOrNull(o, {"original_message_type", "originalMessageType", "message_type"});
    it.title = ChatRead::textOrNull(o, {"title", "label"});
    it.snapshotText = ChatRead::textOrNull(frozen, {"body"});
    // The frozen text has priority; the item's own fields are used only when it is missing.
    if (!it.snapshotText) it.snapshotText = ChatRead::textOrNull(o, {"snapshot_text", "snippet", "body"});
    it.snapshotSentAt = ChatRead::instant(frozen, {"sentAt", "sent_at"});
    it.contentHash = ChatRead::textOrNull(o, {"digital_fingerprint", "digitalFingerprint", "content_hash", "fingerprint"});
    it.addedBy = ChatRead::textOrNull(o, {"added_by", "addedBy"});
    it.reviewedBy = ChatRead::textOrNull(o, {"reviewed_by", "reviewedBy"});
    it.versionNo = dealPositiveInt(o, {"version_no", "versionNo"});
    const json::Value& itemState = ContractRead::firstOf(o, {"item_state", "itemState"});
    if (itemState.isString()) {
        it.status = documentedItemStatusFromWire(itemState);
        // A candidate whose approval is still pending is shown as awaiting review: "CANDIDATE"
        // with "PENDING" becomes awaitingReview, while "CANDIDATE" with "APPROVED" stays
        // candidate.
        if (it.status == DocumentedItemStatus::candidate && it.approval == DocumentedItemApproval::pending)
            it.status = DocumentedItemStatus::awaitingReview;
    } else {
        // Without a text item state the general status is taken as it is, and the approval does
        // not alter it.
        it.status = documentedItemStatusFromWire(ContractRead::firstOf(o, {"status", "state"}));
    }
    it.rejectionReason = ChatRead::textOrNull(o, {"rejection_reason", "rejectionReason"});
    it.addedAt = ChatRead::instant(o, {"added_at", "addedAt", "created_at"});
    return it;
}

DocumentedItem DocumentedItem::fromEnvelope(const json::Value& envelope) {
    // A pointer, because it may be moved to the nested item below and a reference can't be
    // rebound.
    const json::Value* body = &ContractRead::innermostOf(envelope, {"data"});
    if (body->isObject()) {
        const json::Value& nested = ContractRead::firstOf(*body, {"item", "documented_item", "documentedItem"});
        if (!nested.isNull()) body = &nested;
    }
    // Also catches a nested item that is present but not an object. An object without an id still
    // throws, from fromJson.
    if (!body->isObject()) throw ChatFormatError(QStringLiteral("documented item object required"));
    return fromJson(*body);
}

// Writes camel-case keys and enumerator names, not the server's words. It is not a round trip:
// "awaitingReview" is not in the table that fromJson reads through, and would come back as
// unknown.
json::Object DocumentedItem::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("dealChatId"), chatWireText(dealChatId)},
                        {QStringLiteral("sourceMessageId"), chatWireText(sourceMessageId)},
                        {QStringLiteral("originalConversationId"), chatWireText(originalConversationId)},
                        {QStringLiteral("originalMessageType"), chatWireText(originalMessageType)},
                        {QStringLiteral("title"), chatWireText(title)},
                        {QStringLiteral("snapshotText"), chatWireText(snapshotText)},
                        {QStringLiteral("snapshotSentAt"), chatWireInstant(snapshotSentAt)},
                        {QStringLiteral("contentHash"), chatWireText(contentHash)},
                        {QStringLiteral("addedBy"), chatWireText(addedBy)},
                        {QStringLiteral("reviewedBy"), chatWireText(reviewedBy)},
                        {QStringLiteral("versionNo"), versionNo},
                        {QStringLiteral("status"), documentedItemStatusName(status)},
                        {QStringLiteral("approval"), documentedItemApprovalName(approval)},
                        {QStringLiteral("createdByIsMe"), createdByIsMe},
                        {QStringLiteral("rejectionReason"), chatWireText(rejectionReason)},
                        {QStringLiteral("addedAt"), chatWireInstant(addedAt)}};
}

// An unset change keeps the old value, so the rejection reason and the reviewer can be replaced
// but not cleared.
DocumentedItem DocumentedItem::copyWith(const Changes& c) const {
    DocumentedItem d = *this;
    if (c.approval) d.approval = *c.approval;
    if (c.createdByIsMe) d.createdByIsMe = *c.createdByIsMe;
    if (c.rejectionReason) d.rejectionReason = c.rejectionReason;
    if (c.reviewedBy) d.reviewedBy = c.reviewedBy;
    if (c.status) d.status = *c.status;
    if (c.versionNo) d.versionNo = *c.versionNo;
    return d;
}
