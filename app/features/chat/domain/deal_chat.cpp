#include "app/features/chat/domain/deal_chat.h"

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

QString dealWire(const json::Value& v) { return v.isString() ? v.toString().trimmed().toUpper() : QString(); }

template <class E, std::size_t N>
E dealLookup(const json::Value& v, const std::pair<const char*, E> (&table)[N], E fallback) {
    const QString w = dealWire(v);
    for (const auto& [k, e] : table)
        if (w == QLatin1String(k)) return e;
    return fallback;
}

// A number truncated, or text read like an integer, taken when above 0; 1 otherwise.
qint64 dealPositiveInt(const json::Value& o, chatread::Keys keys) {
    for (const char* k : keys) {
        const json::Value& v = o[k];
        if (!v.isNumber() && !v.isString()) continue;
        if (auto i = chatread::intOf(v); i && *i > 0) return *i;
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

DealLinkKind dealLinkKindFromWire(const json::Value& v) {
    static const std::pair<const char*, DealLinkKind> t[] = {
        {"PAYMENT", DealLinkKind::payment}, {"TRANSFER", DealLinkKind::payment}, {"PAY", DealLinkKind::payment},
        {"DISPUTE", DealLinkKind::dispute}, {"RATING", DealLinkKind::rating},    {"RATE", DealLinkKind::rating}};
    return dealLookup(v, t, DealLinkKind::unknown);
}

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
    static const char* names[] = {"candidate", "awaitingReview", "documented", "rejected", "cancelled", "unknown"};
    return QString::fromLatin1(names[int(s)]);
}

QString documentedItemApprovalName(DocumentedItemApproval a) {
    static const char* names[] = {"pending", "approved", "rejected", "unknown"};
    return QString::fromLatin1(names[int(a)]);
}

std::optional<DealChatLink> DealChatLink::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const DealLinkKind kind = dealLinkKindFromWire(chatread::raw(v, {"target", "kind", "type"}));
    if (kind == DealLinkKind::unknown) return std::nullopt;
    return DealChatLink{kind, chatread::stringOrNull(v, {"label", "title", "text"}),
                        chatread::stringOrNull(v, {"deeplink", "deep_link", "deepLink", "url", "href", "link"})};
}

std::vector<DealChatLink> DealChatLink::listFromJson(const json::Value& v) {
    std::vector<DealChatLink> out;
    if (v.isArray()) {
        for (const json::Value& e : v.toArray())
            if (auto l = fromJsonOrNull(e)) out.push_back(*l);
    } else if (v.isObject()) {
        if (!v["target"].isNull() || !v["kind"].isNull()) {
            if (auto l = fromJsonOrNull(v)) out.push_back(*l);
            return out;
        }
        // Keyed by kind: {"dispute": {"label": ..., "url": ...}}.
        for (const auto& [key, value] : v.toObject()) {
            if (!value.isObject()) continue;
            json::Object merged{{QStringLiteral("target"), key}};
            for (const auto& [k, val] : value.toObject()) merged.insert(k, val);
            if (auto l = fromJsonOrNull(merged)) out.push_back(*l);
        }
    }
    return out;
}

std::optional<DealChatLink> DealChat::linkFor(DealLinkKind kind) const {
    for (const auto& l : links)
        if (l.kind == kind) return l;
    return std::nullopt;
}

DealChat DealChat::fromJson(const json::Value& o) {
    DealChat d;
    d.id = chatread::string(o, {"id", "deal_chat_id", "dealChatId"});
    if (d.id.isEmpty()) throw ChatFormatError(QStringLiteral("DealChat.id must be a non-empty string"));
    d.links = DealChatLink::listFromJson(chatread::raw(o, {"corvelpay_actions", "corvelpayActions", "links", "deep_links", "actions"}));
    for (const auto& extra : DealChatLink::listFromJson(o["rating"]))
        if (!d.linkFor(extra.kind)) d.links.push_back(extra);
    d.conversationId = chatread::string(o, {"conversation_id", "conversationId"});
    d.originConversationId =
        chatread::stringOrNull(o, {"origin_conversation_id", "originConversationId", "parent_conversation_id", "parentConversationId"});
    d.tradeId = chatread::stringOrNull(o, {"trade_id", "tradeId"});
    d.title = chatread::stringOrNull(o, {"title"});
    d.status = dealChatStatusFromWire(chatread::raw(o, {"state", "status"}));
    d.sealedAt = chatread::dateTime(o, {"sealed_at", "sealedAt"});
    d.createdAt = chatread::dateTime(o, {"created_at", "createdAt"});
    d.updatedAt = chatread::dateTime(o, {"updated_at", "updatedAt"});
    return d;
}

std::optional<DealChat> DealChat::fromEnvelopeOrNull(const json::Value& envelope) {
    const json::Value& body = chatread::bodyOf(envelope);
    if (!body.isObject()) return std::nullopt;
    const json::Value& nested = chatread::raw(body, {"deal_chat", "dealChat", "deal"});
    const json::Value& obj = nested.isNull() ? body : nested;
    if (!obj.isObject()) return std::nullopt;
    if (obj["id"].isNull() && obj["deal_chat_id"].isNull() && obj["dealChatId"].isNull()) return std::nullopt;
    DealChat d;
    try {
        d = fromJson(obj);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const json::Value& conv = body["conversation"];
    if (conv.isObject()) {
        if (auto t = chatread::textOf(conv["title"])) d.title = t;
        if (d.conversationId.isEmpty() && conv["id"].isString()) d.conversationId = conv["id"].toString().trimmed();
    }
    return d;
}

DealChat DealChat::copyWith(const Changes& c) const {
    DealChat d = *this;
    if (c.conversationId) d.conversationId = *c.conversationId;
    if (c.status) d.status = *c.status;
    if (c.title) d.title = c.title;
    if (c.updatedAt) d.updatedAt = c.updatedAt;
    return d;
}

std::optional<QString> DocumentedItem::shortFingerprint() const {
    if (!contentHash) return std::nullopt;
    const QString h = contentHash->trimmed();
    if (h.isEmpty()) return std::nullopt;
    return h.size() <= 8 ? h : h.right(8);
}

DocumentedItem DocumentedItem::fromJson(const json::Value& o) {
    DocumentedItem it;
    it.id = chatread::string(o, {"id", "documented_item_id", "documentedItemId"});
    if (it.id.isEmpty()) throw ChatFormatError(QStringLiteral("DocumentedItem.id must be a non-empty string"));
    const json::Value& frozenRaw = chatread::raw(o, {"frozen_payload", "frozenPayload"});
    const json::Value frozen = frozenRaw.isObject() ? frozenRaw : json::Value(json::Object{});
    it.approval = documentedItemApprovalFromWire(chatread::raw(o, {"counterparty_approval_state", "counterpartyApprovalState"}));
    it.dealChatId = chatread::stringOrNull(o, {"deal_chat_id", "dealChatId"});
    it.sourceMessageId = chatread::stringOrNull(o, {"source_message_id", "sourceMessageId"});
    it.originalConversationId = chatread::stringOrNull(o, {"original_conversation_id", "originalConversationId"});
    it.originalMessageType = chatread::stringOrNull(o, {"original_message_type", "originalMessageType", "message_type"});
    it.title = chatread::stringOrNull(o, {"title", "label"});
    it.snapshotText = chatread::stringOrNull(frozen, {"body"});
    if (!it.snapshotText) it.snapshotText = chatread::stringOrNull(o, {"snapshot_text", "snippet", "body"});
    it.snapshotSentAt = chatread::dateTime(frozen, {"sentAt", "sent_at"});
    it.contentHash = chatread::stringOrNull(o, {"digital_fingerprint", "digitalFingerprint", "content_hash", "fingerprint"});
    it.addedBy = chatread::stringOrNull(o, {"added_by", "addedBy"});
    it.reviewedBy = chatread::stringOrNull(o, {"reviewed_by", "reviewedBy"});
    it.versionNo = dealPositiveInt(o, {"version_no", "versionNo"});
    const json::Value& itemState = chatread::raw(o, {"item_state", "itemState"});
    if (itemState.isString()) {
        it.status = documentedItemStatusFromWire(itemState);
        if (it.status == DocumentedItemStatus::candidate && it.approval == DocumentedItemApproval::pending)
            it.status = DocumentedItemStatus::awaitingReview;
    } else {
        it.status = documentedItemStatusFromWire(chatread::raw(o, {"status", "state"}));
    }
    it.rejectionReason = chatread::stringOrNull(o, {"rejection_reason", "rejectionReason"});
    it.addedAt = chatread::dateTime(o, {"added_at", "addedAt", "created_at"});
    return it;
}

DocumentedItem DocumentedItem::fromEnvelope(const json::Value& envelope) {
    const json::Value* body = &chatread::bodyOf(envelope);
    if (body->isObject()) {
        const json::Value& nested = chatread::raw(*body, {"item", "documented_item", "documentedItem"});
        if (!nested.isNull()) body = &nested;
    }
    if (!body->isObject()) throw ChatFormatError(QStringLiteral("documented item object required"));
    return fromJson(*body);
}

json::Object DocumentedItem::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("dealChatId"), chatread::textOrNull(dealChatId)},
                        {QStringLiteral("sourceMessageId"), chatread::textOrNull(sourceMessageId)},
                        {QStringLiteral("originalConversationId"), chatread::textOrNull(originalConversationId)},
                        {QStringLiteral("originalMessageType"), chatread::textOrNull(originalMessageType)},
                        {QStringLiteral("title"), chatread::textOrNull(title)},
                        {QStringLiteral("snapshotText"), chatread::textOrNull(snapshotText)},
                        {QStringLiteral("snapshotSentAt"), chatread::isoOrNull(snapshotSentAt)},
                        {QStringLiteral("contentHash"), chatread::textOrNull(contentHash)},
                        {QStringLiteral("addedBy"), chatread::textOrNull(addedBy)},
                        {QStringLiteral("reviewedBy"), chatread::textOrNull(reviewedBy)},
                        {QStringLiteral("versionNo"), versionNo},
                        {QStringLiteral("status"), documentedItemStatusName(status)},
                        {QStringLiteral("approval"), documentedItemApprovalName(approval)},
                        {QStringLiteral("createdByIsMe"), createdByIsMe},
                        {QStringLiteral("rejectionReason"), chatread::textOrNull(rejectionReason)},
                        {QStringLiteral("addedAt"), chatread::isoOrNull(addedAt)}};
}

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
