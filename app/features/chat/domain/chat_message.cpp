/*
 * Reads chat messages from server JSON, writes them back, and derives contact, phone and location
 * details from their loose meta data. A page unwraps its envelope, parses each entry, drops the
 * ones that throw and sorts the rest by seq. ChatMessage::fromJson settles once where meta comes
 * from, and the contact and location getters then search that stored object on each call. Reaction
 * changes are worked out on a copy of the list, so the caller's list stays as it was.
 */
#include "app/features/chat/domain/chat_message.h"

#include <QLocale>

#include <algorithm>

#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// A meta object on the message itself wins, even an empty one. Otherwise the attachments are
// searched, since a location, contact or phone number may arrive as an attachment that carries the
// details.
std::optional<json::Object> readMessageMeta(const json::Value& o) {
    const json::Value& given = ContractRead::firstOf(o, {"meta", "payload", "data"});
    if (given.isObject()) return given.toObject();
    const json::Value& atts = o["attachments"];
    if (!atts.isArray()) return std::nullopt;
    for (const json::Value& a : atts.toArray()) {
        if (!a.isObject()) continue;
        const ChatMessageType k = chatMessageTypeFromWire(ContractRead::firstOf(a, {"kind", "type", "messageType"}));
        // Other kinds may have a meta object too, but it would describe the attachment and not the
        // message, so they are passed over.
        if (k != ChatMessageType::location && k != ChatMessageType::contact && k != ChatMessageType::phoneNumber) continue;
        const json::Value& meta = a["meta"];
        // An empty meta does not end the search; a later attachment may still hold the details.
        if (meta.isObject() && !meta.toObject().isEmpty()) return meta.toObject();
    }
    return std::nullopt;
}

// Tries the keys in order and returns the first usable value. A key whose value is neither usable
// text nor a number is passed over, so a later alias can still answer.
std::optional<QString> messageMetaString(const std::optional<json::Object>& meta, std::initializer_list<const char*> keys) {
    if (!meta) return std::nullopt;
    for (const char* k : keys) {
        const json::Value& v = meta->value(QString::fromLatin1(k));
        if (auto t = ContractRead::trimmedOf(v)) return t;
        // A phone number may be sent as a JSON number. Whole values print as plain digits, so
        // 4912345 gives "4912345"; others use the shortest text that reads back as the same value,
        // so 2.5 gives "2.5".
        if (v.isNumber()) {
            if (auto i = v.toInt64()) return QString::number(*i);
            return QString::number(v.toDouble().value_or(0), 'g', QLocale::FloatingPointShortest);
        }
    }
    return std::nullopt;
}

// Accepts numbers and numeric text, so both 52.5 and " 52.5 " give 52.5.
std::optional<double> messageMetaDouble(const std::optional<json::Object>& meta, std::initializer_list<const char*> keys) {
    if (!meta) return std::nullopt;
    for (const char* k : keys) {
        const json::Value& v = meta->value(QString::fromLatin1(k));
        if (v.isNumber()) return v.toDouble();
        if (v.isString()) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            // Text that does not parse, such as "52,5", moves on to the next key instead of ending
            // the search.
            if (ok) return d;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<MessageReplyPreview> MessageReplyPreview::fromJsonOrNull(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    MessageReplyPreview p;
    p.id = ChatRead::text(v, {"id", "messageId", "message_id"});
    // A preview without an id cannot be tied to a message, so it counts as absent. The message
    // around it is still read.
    if (p.id.isEmpty()) return std::nullopt;
    p.senderId = ChatRead::text(v, {"senderId", "sender_id", "userId", "user_id"});
    p.bodyPreview = ChatRead::textOrNull(v, {"bodyPreview", "body_preview", "preview", "body"});
    p.messageType = chatMessageTypeFromWire(ContractRead::firstOf(v, {"messageType", "message_type", "type"}));
    return p;
}

json::Object MessageReplyPreview::toJson() const {
    return json::Object{{QStringLiteral("id"), id},
                        {QStringLiteral("senderId"), senderId},
                        {QStringLiteral("bodyPreview"), chatWireText(bodyPreview)},
                        {QStringLiteral("messageType"), chatMessageTypeWire(messageType)}};
}

// Entries without an emoji are dropped, because the emoji is the key by which applyReactionChange
// finds a reaction.
std::vector<ChatMessageReaction> ChatMessageReaction::listFromJson(const json::Value& v) {
    std::vector<ChatMessageReaction> out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray()) {
        if (!e.isObject()) continue;
        ChatMessageReaction r;
        r.emoji = ChatRead::text(e, {"emoji", "reaction"});
        if (r.emoji.isEmpty()) continue;
        r.count = ChatRead::whole(e, {"count", "total"});
        r.mine = ChatRead::flag(e, {"mine", "is_mine", "isMine"});
        out.push_back(std::move(r));
    }
    return out;
}

json::Object ChatMessageReaction::toJson() const {
    return json::Object{{QStringLiteral("emoji"), emoji}, {QStringLiteral("count"), count}, {QStringLiteral("mine"), mine}};
}

// Only the id is required. The local marks pending and failed are not read, so a message from the
// server has both false.
ChatMessage ChatMessage::fromJson(const json::Value& o) {
    ChatMessage m;
    m.id = ChatRead::text(o, {"id", "messageId", "message_id", "_id"});
    if (m.id.isEmpty()) throw ChatFormatError(QStringLiteral("ChatMessage.id must be a non-empty string"));
    m.conversationId = ChatRead::text(o, {"conversationId", "conversation_id"});
    m.senderId = ChatRead::text(o, {"senderId", "sender_id", "userId", "user_id"});
    m.type = chatMessageTypeFromWire(ContractRead::firstOf(o, {"type", "messageType", "message_type"}));
    m.body = ChatRead::textOrNull(o, {"body", "text", "content", "message"});
    m.replyToMessageId = ChatRead::textOrNull(o, {"reply_to_message_id", "replyToMessageId"});
    m.replyTo = MessageReplyPreview::fromJsonOrNull(ContractRead::firstOf(o, {"replyTo", "reply_to", "reply"}));
    m.seq = ChatRead::whole(o, {"seq", "sequence"});
    m.sentAt = ChatRead::instant(o, {"sent_at", "sentAt", "created_at", "createdAt", "timestamp"});
    m.editedAt = ChatRead::instant(o, {"edited_at", "editedAt", "updated_at", "updatedAt"});
    m.attachments = ChatAttachment::listFromJson(o["attachments"]);
    // Looks at the raw object again rather than at m.attachments, because it needs each
    // attachment's own meta value.
    m.meta = readMessageMeta(o);
    m.forwarded = ChatRead::flag(o, {"forwarded", "is_forwarded"});
    m.reactions = ChatMessageReaction::listFromJson(o["reactions"]);
    if (o["excerpt"].isObject()) m.excerpt = o["excerpt"].toObject();
    return m;
}

json::Object ChatMessage::toJson() const {
    json::Array atts, reacts;
    for (const auto& a : attachments) atts.push_back(a.toJson());
    for (const auto& r : reactions) reacts.push_back(r.toJson());
    json::Object o{{QStringLiteral("id"), id},
                   {QStringLiteral("conversationId"), conversationId},
                   {QStringLiteral("senderId"), senderId},
                   {QStringLiteral("type"), chatMessageTypeWire(type)},
                   {QStringLiteral("body"), chatWireText(body)},
                   {QStringLiteral("replyToMessageId"), chatWireText(replyToMessageId)},
                   {QStringLiteral("replyTo"), replyTo ? json::Value(replyTo->toJson()) : json::Value()},
                   {QStringLiteral("seq"), seq},
                   {QStringLiteral("sentAt"), chatWireInstant(sentAt)},
                   {QStringLiteral("editedAt"), chatWireInstant(editedAt)},
                   {QStringLiteral("attachments"), atts},
                   {QStringLiteral("forwarded"), forwarded},
                   {QStringLiteral("reactions"), reacts}};
    // Unlike the other optional fields, which are written as null, the excerpt key is left out
    // when there is none.
    if (excerpt) o.insert(QStringLiteral("excerpt"), *excerpt);
    return o;
}

// Only fields set in the changes are replaced. An empty optional means "keep", so a body cannot be
// cleared to absent this way, but an empty list does clear attachments or reactions because the
// optional itself is set.
ChatMessage ChatMessage::copyWith(const Changes& c) const {
    ChatMessage m = *this;
    if (c.attachments) m.attachments = *c.attachments;
    if (c.body) m.body = c.body;
    if (c.editedAt) m.editedAt = c.editedAt;
    if (c.failed) m.failed = *c.failed;
    if (c.pending) m.pending = *c.pending;
    if (c.reactions) m.reactions = *c.reactions;
    if (c.replyTo) m.replyTo = c.replyTo;
    if (c.replyToMessageId) m.replyToMessageId = c.replyToMessageId;
    if (c.sentAt) m.sentAt = c.sentAt;
    if (c.seq) m.seq = *c.seq;
    return m;
}

namespace {
// Treats a body of only spaces as absent, so the getters below never return blank text from it.
std::optional<QString> trimmedMessageBody(const std::optional<QString>& body) {
    if (!body) return std::nullopt;
    const QString t = body->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}
}  // namespace

std::optional<QString> ChatMessage::contactName() const {
    return messageMetaString(meta, {"name", "display_name", "contact_name", "full_name"});
}
std::optional<QString> ChatMessage::contactPhone() const {
    return messageMetaString(meta, {"phone", "phone_number", "number", "msisdn"});
}
// Prefers the number in meta and falls back to the message body, for messages that carry the
// number as their text.
std::optional<QString> ChatMessage::phoneNumber() const {
    if (auto p = contactPhone()) return p;
    return trimmedMessageBody(body);
}
std::optional<double> ChatMessage::locationLat() const { return messageMetaDouble(meta, {"lat", "latitude"}); }
std::optional<double> ChatMessage::locationLng() const { return messageMetaDouble(meta, {"lng", "lon", "longitude"}); }
// The body is used only when none of the label keys gives a value.
std::optional<QString> ChatMessage::locationLabel() const {
    if (auto l = messageMetaString(meta, {"label", "name", "address", "place", "title"})) return l;
    return trimmedMessageBody(body);
}

// The list may be the unwrapped body itself or sit under one of several keys; the first key that
// holds an array is used, even when that array is empty.
ChatMessagesPage ChatMessagesPage::fromJson(const json::Value& envelope) {
    ChatMessagesPage page;
    const json::Value& body = ContractRead::innermostOf(envelope, {"data"});
    json::Array list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        for (const char* k : {"messages", "items", "results", "data"})
            if (body[k].isArray()) {
                list = body[k].toArray();
                break;
            }
    }
    for (const json::Value& e : list) {
        if (!e.isObject()) continue;
        // Caught per entry, so one unreadable message does not lose the page.
        try {
            page.messages.push_back(ChatMessage::fromJson(e));
        } catch (const std::exception&) {
        }
    }
    // The server's order is not relied on. A stable sort keeps messages with equal seq in the
    // order they arrived.
    std::stable_sort(page.messages.begin(), page.messages.end(),
                     [](const ChatMessage& a, const ChatMessage& b) { return a.seq < b.seq; });
    // Counted after unreadable entries were dropped: 200 kept messages give true, 199 give false.
    page.mayHaveOlder = page.messages.size() >= 200;
    // Points into the envelope, so nothing is copied. The page object inside the body is preferred
    // to the one beside it, and with neither the flag below is false.
    const json::Value* pageObj = nullptr;
    if (body.isObject() && body["page"].isObject()) pageObj = &body["page"];
    else if (envelope["page"].isObject()) pageObj = &envelope["page"];
    page.hasMoreOlder = pageObj && ChatRead::flag(*pageObj, {"has_more_older", "hasMoreOlder"});
    return page;
}

// Scans all messages instead of taking the last, so the answer holds even if the public list was
// changed after sorting. It starts from the first seq and not from 0; an empty page has no
// maximum.
std::optional<qint64> ChatMessagesPage::maxSeq() const {
    if (messages.empty()) return std::nullopt;
    qint64 m = messages.front().seq;
    for (const auto& msg : messages) m = std::max(m, msg.seq);
    return m;
}

// Applies the removal first and the addition second. byMe says whether the change is the user's
// own, and only then does the mine mark change; a change by someone else keeps it.
std::vector<ChatMessageReaction> applyReactionChange(const std::vector<ChatMessageReaction>& reactions,
                                                     const std::optional<QString>& added, bool byMe,
                                                     const std::optional<QString>& removed) {
    // Covers moving to the same emoji and also both being absent; neither changes a count.
    if (removed == added) return reactions;
    std::vector<ChatMessageReaction> out = reactions;
    if (removed) {
        auto it = std::find_if(out.begin(), out.end(), [&](const ChatMessageReaction& r) { return r.emoji == *removed; });
        if (it != out.end()) {
            // With a count of 2 the entry stays with 1; with 1 it is erased, so no reaction is
            // left showing zero. An emoji that is not in the list is ignored.
            if (it->count >= 2) *it = it->copyWith(it->count - 1, byMe ? false : it->mine);
            else out.erase(it);
        }
    }
    if (!added) return out;
    // Searched afresh, because the erase above may have invalidated earlier iterators.
    auto it = std::find_if(out.begin(), out.end(), [&](const ChatMessageReaction& r) { return r.emoji == *added; });
    // An existing emoji keeps its place and goes from, say, 3 to 4. A new one is appended with a
    // count of 1.
    if (it != out.end()) *it = it->copyWith(it->count + 1, byMe ? true : it->mine);
    else out.push_back({*added, 1, byMe});
    return out;
}
