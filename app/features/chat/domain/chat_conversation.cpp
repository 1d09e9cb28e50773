/*
 * Turns chat API JSON into conversation records and writes them back out. A page unwraps its
 * envelope and reads entries one at a time; each conversation then reads its nested peer, last
 * message and participants through ordered lists of alias keys. The id is the one field a
 * conversation insists on: without it fromJson throws, and the page reader drops that entry and
 * carries on. Unrecognised type and state texts become unknown instead of failing. The records
 * hold no shared state, so copyWith and actionForMe work from the values alone.
 */
#include "app/features/chat/domain/chat_conversation.h"

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// Trims and upper-cases, so " deal_chat " is compared as "DEAL_CHAT". A value that is not a string
// gives empty text, which matches no name and so ends as unknown in both callers.
QString conversationWireText(const json::Value& v) { return v.isString() ? v.toString().trimmed().toUpper() : QString(); }

}  // namespace

ChatConversationType chatConversationTypeFromWire(const json::Value& v) {
    const QString w = conversationWireText(v);
    if (w == u"NORMAL_DIRECT") return ChatConversationType::normalDirect;
    if (w == u"NORMAL_GROUP") return ChatConversationType::normalGroup;
    if (w == u"DEAL_CHAT") return ChatConversationType::dealChat;
    return ChatConversationType::unknown;
}

// Compares the normalised text with each table row in turn. A state the table lacks is reported as
// unknown, so a new server state does not make the conversation unreadable. A new enum value needs
// a row here and a case in chatConversationStateName.
ChatConversationState chatConversationStateFromWire(const json::Value& v) {
    static const std::pair<const char*, ChatConversationState> table[] = {
        {"NORMAL", ChatConversationState::normal},
        {"HAS_DEAL_CHAT", ChatConversationState::hasDealChat},
        {"AWAITING_PAYMENT", ChatConversationState::awaitingPayment},
        {"FUNDS_HELD", ChatConversationState::fundsHeld},
        {"AWAITING_SHIPMENT", ChatConversationState::awaitingShipment},
        {"AWAITING_RECEIPT_CONFIRMATION", ChatConversationState::awaitingReceiptConfirmation},
        {"DISPUTE_OPEN", ChatConversationState::disputeOpen},
        {"DEAL_COMPLETED", ChatConversationState::dealCompleted},
    };
    const QString w = conversationWireText(v);
    for (const auto& [wire, s] : table)
        if (w == QLatin1String(wire)) return s;
    return ChatConversationState::unknown;
}

// Gives the camelCase name that toJson writes, which is a different spelling from the upper-case
// wire text matched above. The switch has no default, so a compiler that warns about unhandled
// enum values can point out a missing case; unknown leaves the switch and uses the last return.
QString chatConversationTypeName(ChatConversationType t) {
    switch (t) {
    case ChatConversationType::normalDirect: return QStringLiteral("normalDirect");
    case ChatConversationType::normalGroup: return QStringLiteral("normalGroup");
    case ChatConversationType::dealChat: return QStringLiteral("dealChat");
    case ChatConversationType::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString chatConversationStateName(ChatConversationState s) {
    switch (s) {
    case ChatConversationState::normal: return QStringLiteral("normal");
    case ChatConversationState::hasDealChat: return QStringLiteral("hasDealChat");
    case ChatConversationState::awaitingPayment: return QStringLiteral("awaitingPayment");
    case ChatConversationState::fundsHeld: return QStringLiteral("fundsHeld");
    case ChatConversationState::awaitingShipment: return QStringLiteral("awaitingShipment");
    case ChatConversationState::awaitingReceiptConfirmation: return QStringLiteral("awaitingReceiptConfirmation");
    case ChatConversationState::disputeOpen: return QStringLiteral("disputeOpen");
    case ChatConversationState::dealCompleted: return QStringLiteral("dealCompleted");
    case ChatConversationState::unknown: break;
    }
    return QStringLiteral("unknown");
}

// Yields nothing only when the value is not an object. Unlike a conversation, a last message
// without an id is still accepted, so messageId may be empty here.
std::optional<ChatLastMessage> ChatLastMessage::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    ChatLastMessage m;
    m.seq = ChatRead::whole(v, {"seq", "sequence"});
    m.messageId = ChatRead::text(v, {"message_id", "messageId", "id"});
    m.senderPublicAccountId = ChatRead::textOrNull(v, {"sender_public_account_id", "senderPublicAccountId"});
    m.senderDisplayName = ChatRead::textOrNull(v, {"sender_display_name", "senderDisplayName"});
    m.senderAvatarUrl = ChatRead::textOrNull(v, {"sender_avatar_url", "senderAvatarUrl"});
    m.senderIsMe = ChatRead::flag(v, {"sender_is_me", "senderIsMe"});
    m.previewText = ChatRead::textOrNull(v, {"preview_text", "previewText"});
    m.hasAttachments = ChatRead::flag(v, {"has_attachments", "hasAttachments"});
    m.attachmentCount = ChatRead::whole(v, {"attachment_count", "attachmentCount"});
    m.createdAt = ChatRead::instant(v, {"created_at", "createdAt"});
    return m;
}

// Optional fields that are absent are written as null rather than left out, so the set of keys is
// the same for each message. The camelCase keys are among the aliases fromJsonOrNull reads.
json::Object ChatLastMessage::toJson() const {
    return json::Object{{QStringLiteral("seq"), seq},
                        {QStringLiteral("messageId"), messageId},
                        {QStringLiteral("senderPublicAccountId"), chatWireText(senderPublicAccountId)},
                        {QStringLiteral("senderDisplayName"), chatWireText(senderDisplayName)},
                        {QStringLiteral("senderAvatarUrl"), chatWireText(senderAvatarUrl)},
                        {QStringLiteral("senderIsMe"), senderIsMe},
                        {QStringLiteral("previewText"), chatWireText(previewText)},
                        {QStringLiteral("hasAttachments"), hasAttachments},
                        {QStringLiteral("attachmentCount"), attachmentCount},
                        {QStringLiteral("createdAt"), chatWireInstant(createdAt)}};
}

// Skips bad entries instead of throwing, so a damaged participant list never costs the whole
// conversation its place for lack of a user id. Anything but an array gives an empty list.
std::vector<ChatConversationParticipant> ChatConversationParticipant::listFromJson(const json::Value& v) {
    std::vector<ChatConversationParticipant> out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray()) {
        if (!e.isObject()) continue;
        ChatConversationParticipant p;
        p.userId = ChatRead::text(e, {"user_id", "userId"});
        // A read position means nothing without its user, so the entry is dropped before its
        // number is looked at.
        if (p.userId.isEmpty()) continue;
        p.readThroughSeq = ChatRead::count(e, {"read_through_seq", "readThroughSeq"});
        out.push_back(std::move(p));
    }
    return out;
}

json::Object ChatConversationParticipant::toJson() const {
    return json::Object{{QStringLiteral("user_id"), userId}, {QStringLiteral("read_through_seq"), readThroughSeq}};
}

// Reads the id first, because it is the only required field and nothing else is worth reading
// without it. Fields not found keep the defaults from the struct or stay empty.
ChatConversation ChatConversation::fromJson(const json::Value& o) {
    ChatConversation c;
    c.id = ChatRead::text(o, {"id", "conversationId", "conversation_id"});
    if (c.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatConversation.id must be a non-empty string"));
    // The other person may arrive under either key; other_participant is looked at only when peer
    // is null. A peer that is present but not an object does not trigger the fallback.
    const json::Value& peerRaw = o["peer"].isNull() ? o["other_participant"] : o["peer"];
    // An empty object stands in for an unusable peer, so the four reads below find no keys and
    // leave their fields empty without a separate branch.
    const json::Value peer = peerRaw.isObject() ? peerRaw : json::Value(json::Object{});
    c.displayName = ChatRead::textOrNull(peer, {"display_name", "displayName"});
    c.avatarUrl = ChatRead::textOrNull(peer, {"avatar_url", "avatarUrl"});
    c.publicAccountId = ChatRead::textOrNull(peer, {"public_account_id", "publicAccountId"});
    c.phone = ChatRead::textOrNull(peer, {"phone", "phone_masked"});
    // The first alias that firstOf picks is passed on raw, and the FromWire functions do the type
    // check, so a number or a null here ends as unknown.
    c.type = chatConversationTypeFromWire(ContractRead::firstOf(o, {"type", "conversationType", "conversation_type"}));
    c.state = chatConversationStateFromWire(ContractRead::firstOf(o, {"state", "status"}));
    c.title = ChatRead::textOrNull(o, {"title", "name"});
    c.tradeId = ChatRead::textOrNull(o, {"trade_id", "tradeId"});
    c.parentConversationId = ChatRead::textOrNull(o, {"parent_conversation_id", "parentConversationId"});
    c.isArchived = ChatRead::flag(o, {"is_archived", "isArchived", "archived"});
    // The camelCase key is used only when last_message is null. fromJsonOrNull turns a value that
    // is not an object into no last message.
    c.lastMessage = ChatLastMessage::fromJsonOrNull(o["last_message"].isNull() ? o["lastMessage"] : o["last_message"]);
    c.unreadCount = ChatRead::count(o, {"unread_count", "unreadCount"});
    c.participants = ChatConversationParticipant::listFromJson(o["participants"]);
    c.createdAt = ChatRead::instant(o, {"created_at", "createdAt"});
    c.updatedAt = ChatRead::instant(o, {"updated_at", "updatedAt"});
    // The role is matched exactly: only these two spellings are the server's.
    const json::Value& role = ContractRead::firstOf(o, {"deal_role", "dealRole"});
    // Any other spelling, such as "Buyer", leaves dealRole unknown, and actionForMe then offers no
    // action.
    if (role.isString()) {
        const QString r = role.toString();
        if (r == u"BUYER" || r == u"buyer") c.dealRole = ChatDealRole::buyer;
        else if (r == u"SELLER" || r == u"seller") c.dealRole = ChatDealRole::seller;
    }
    c.isPinned = ChatRead::flag(o, {"pinned", "isPinned"});
    c.isMuted = ChatRead::flag(o, {"muted", "isMuted"});
    c.isMarkedUnread = ChatRead::flag(o, {"marked_unread", "isMarkedUnread"});
    c.isArchivedForMe = ChatRead::flag(o, {"archived_for_me", "isArchivedForMe"});
    return c;
}

// Nests the four peer fields under "peer" again, the place fromJson takes them from. The peer and
// participant keys are snake_case and the rest camelCase; fromJson lists both kinds.
json::Object ChatConversation::toJson() const {
    // Stays null when all four peer fields are absent. If just one is set, for example only the
    // phone, the object is written with the other three as null.
    json::Value peer = nullptr;
    if (displayName || avatarUrl || publicAccountId || phone)
        peer = json::Object{{QStringLiteral("display_name"), chatWireText(displayName)},
                            {QStringLiteral("avatar_url"), chatWireText(avatarUrl)},
                            {QStringLiteral("public_account_id"), chatWireText(publicAccountId)},
                            {QStringLiteral("phone"), chatWireText(phone)}};
    json::Array parts;
    for (const auto& p : participants) parts.push_back(p.toJson());
    // An unknown role is written as null. The two upper-case words are spellings that the exact
    // match in fromJson accepts.
    json::Value role = nullptr;
    if (dealRole == ChatDealRole::buyer) role = "BUYER";
    if (dealRole == ChatDealRole::seller) role = "SELLER";
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("type"), chatConversationTypeName(type)},
                        {QStringLiteral("state"), chatConversationStateName(state)},
                        {QStringLiteral("title"), chatWireText(title)},
                        {QStringLiteral("tradeId"), chatWireText(tradeId)},
                        {QStringLiteral("parentConversationId"), chatWireText(parentConversationId)},
                        {QStringLiteral("isArchived"), isArchived},
                        {QStringLiteral("lastMessage"), lastMessage ? json::Value(lastMessage->toJson()) : json::Value()},
                        {QStringLiteral("unreadCount"), unreadCount},
                        {QStringLiteral("peer"), peer},
                        {QStringLiteral("participants"), parts},
                        {QStringLiteral("createdAt"), chatWireInstant(createdAt)},
                        {QStringLiteral("updatedAt"), chatWireInstant(updatedAt)},
                        {QStringLiteral("dealRole"), role},
                        {QStringLiteral("isPinned"), isPinned},
                        {QStringLiteral("isMuted"), isMuted},
                        {QStringLiteral("isMarkedUnread"), isMarkedUnread},
                        {QStringLiteral("isArchivedForMe"), isArchivedForMe}};
}

// Starts from a full copy, so id, state, flags and participants carry over unchanged. An empty
// optional means "keep", which is why this method can replace a title but cannot remove one.
ChatConversation ChatConversation::copyWith(const PeerChanges& ch) const {
    ChatConversation c = *this;
    if (ch.title) c.title = ch.title;
    if (ch.displayName) c.displayName = ch.displayName;
    if (ch.avatarUrl) c.avatarUrl = ch.avatarUrl;
    if (ch.publicAccountId) c.publicAccountId = ch.publicAccountId;
    if (ch.phone) c.phone = ch.phone;
    return c;
}

// Picks the next step from the state and the user's own role, and only in a deal chat. For
// example, awaitingPayment gives pay to the buyer and nothing to the seller. Disputes, completed
// deals and unknown roles give no action.
std::optional<ChatDealAction> ChatConversation::actionForMe() const {
    if (type != ChatConversationType::dealChat) return std::nullopt;
    using S = ChatConversationState;
    if (state == S::awaitingPayment && dealRole == ChatDealRole::buyer) return ChatDealAction::pay;
    // Both states lead to the same step: the seller can ship as soon as the funds are held, and
    // still can while shipment is awaited.
    if ((state == S::fundsHeld || state == S::awaitingShipment) && dealRole == ChatDealRole::seller)
        return ChatDealAction::ship;
    if (state == S::awaitingReceiptConfirmation && dealRole == ChatDealRole::buyer) return ChatDealAction::confirmReceipt;
    return std::nullopt;
}

// Unwraps the envelope, finds the list under one of several keys and keeps the readable entries in
// the order they came.
ChatConversationsPage ChatConversationsPage::fromJson(const json::Value& envelope) {
    ChatConversationsPage page;
    const json::Value& body = ContractRead::innermostOf(envelope, {"data"});
    for (const json::Value& e : ContractRead::listIn(body, {"conversations", "items", "results", "data"})) {
        if (!e.isObject()) continue;
        // The try sits inside the loop so that one failing entry loses only itself. With three
        // entries of which the second has no id, the page holds the first and the third.
        try {
            page.conversations.push_back(ChatConversation::fromJson(e));
        } catch (const std::exception&) {
        }
    }
    return page;
}
