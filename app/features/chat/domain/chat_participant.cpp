/*
 * Reads server JSON about people in chat into value types, and sorts typed search text into an
 * account id, a phone number or neither. The page readers unwrap an envelope, find its list under
 * one of several accepted keys and pass each entry to a reader that throws when the account id is
 * empty. A shared list helper catches that throw, so one bad entry is left out while the page
 * survives. Names stay as separate optional fields until a caller asks for the best one, which
 * falls back to the account id.
 */
#include "app/features/chat/domain/chat_participant.h"

#include <QRegularExpression>

#include "app/core/contracts/public_account_id.h"
#include "app/features/chat/domain/chat_key_readers.h"


namespace {

// Empty text becomes none, so callers test one state instead of two. The result is upper-cased:
// "eg" is stored as "EG".
std::optional<QString> participantUpperOrNull(const json::Value& o, ChatRead::Keys keys) {
    const QString s = ChatRead::text(o, keys).toUpper();
    if (s.isEmpty()) return std::nullopt;
    return s;
}

// Blank names are passed over and the chosen one is trimmed: a safe name of "  " with a display
// name of " Mona " gives "Mona". The id is the last resort and is returned as it stands.
QString participantBestName(const std::optional<QString>& safe, const std::optional<QString>& display, const QString& id) {
    if (safe && !safe->trimmed().isEmpty()) return safe->trimmed();
    if (display && !display->trimmed().isEmpty()) return display->trimmed();
    return id;
}

QString showOptional(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

// Keeps the list's order but may return fewer entries than it was given: non-objects are skipped,
// and an entry whose reader throws a std::exception is dropped. Callers can't tell from the result
// that something was left out.
template <class T, class Reader>
std::vector<T> readParticipantEntries(const json::Array& list, Reader read) {
    std::vector<T> out;
    for (const json::Value& e : list) {
        if (!e.isObject()) continue;
        try {
            out.push_back(read(e));
        } catch (const std::exception&) {
        }
    }
    return out;
}

}  // namespace

QString ChatParticipant::bestName() const { return participantBestName(safeName, displayName, publicAccountId); }

QString ChatParticipant::toString() const {
    return QStringLiteral("ChatParticipant(publicAccountId: ") + publicAccountId + QStringLiteral(", safeName: ") + showOptional(safeName) +
           QStringLiteral(", displayName: ") + showOptional(displayName) + QStringLiteral(", avatarUrl: ") + showOptional(avatarUrl) +
           QStringLiteral(", country: ") + showOptional(country) + QStringLiteral(", accountType: ") + showOptional(accountType) +
           QStringLiteral(", phoneMasked: ") + showOptional(phoneMasked) + QLatin1Char(')');
}

// The account id is the one required field and is checked first; the others may be unset without
// failing the read.
ChatParticipant ChatParticipant::fromJson(const json::Value& o) {
    ChatParticipant p;
    p.publicAccountId = ChatRead::text(o, {"public_account_id", "publicAccountId"});
    if (p.publicAccountId.isEmpty())
        throw ChatFormatError(QStringLiteral("ChatParticipant.public_account_id must be a non-empty string"));
    p.displayName = ChatRead::textOrNull(o, {"display_name", "displayName"});
    p.safeName = ChatRead::textOrNull(o, {"safe_name", "safeName"});
    p.avatarUrl = ChatRead::textOrNull(o, {"avatar_url", "avatarUrl"});
    p.phoneMasked = ChatRead::textOrNull(o, {"phone_masked", "phoneMasked"});
    p.country = participantUpperOrNull(o, {"country"});
    p.accountType = participantUpperOrNull(o, {"account_type", "accountType"});
    return p;
}

// Accepts a bare array, an object holding the list under a known key, or a single participant.
// Anything else gives an empty page, not an error.
ChatParticipantSearchPage ChatParticipantSearchPage::fromJson(const json::Value& envelope) {
    const json::Value& body = ContractRead::innermostOf(envelope, {"data"});
    json::Array list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        bool found = false;
        // The order of the keys is their priority. An empty array under "participants" still ends
        // the search, so neither the later keys nor the single-participant fallback is tried.
        for (const char* k : {"participants", "results", "items", "matches", "data"}) {
            const json::Value& v = body[k];
            if (v.isArray()) {
                list = v.toArray();
                found = true;
                break;
            }
            // An object where a list was expected counts as a list of one. If it has no account
            // id, the list helper drops it and the page is empty.
            if (v.isObject()) {
                list = {v};
                found = true;
                break;
            }
        }
        if (!found) {
            // Reached when no list key held an array or an object. The body itself is taken as a
            // participant only if it carries an id key.
            if (body["participant"].isObject()) list = {body["participant"]};
            else if (!body["public_account_id"].isNull() || !body["publicAccountId"].isNull()) list = {body};
        }
    }
    return {readParticipantEntries<ChatParticipant>(list, [](const json::Value& e) { return ChatParticipant::fromJson(e); })};
}

QString BlockedUser::bestName() const { return participantBestName(safeName, displayName, publicAccountId); }

QString BlockedUser::toString() const {
    return QStringLiteral("BlockedUser(publicAccountId: ") + publicAccountId + QStringLiteral(", safeName: ") + showOptional(safeName) +
           QStringLiteral(", displayName: ") + showOptional(displayName) + QStringLiteral(", avatarUrl: ") + showOptional(avatarUrl) +
           QStringLiteral(", blockedAt: ") + (blockedAt ? blockedAt->toString(Qt::ISODateWithMs) : QStringLiteral("null")) +
           QLatin1Char(')');
}

BlockedUser BlockedUser::fromJson(const json::Value& o) {
    BlockedUser u;
    u.publicAccountId = ChatRead::text(o, {"public_account_id", "publicAccountId", "blocked_public_account_id", "blockedPublicAccountId"});
    if (u.publicAccountId.isEmpty())
        throw ChatFormatError(QStringLiteral("BlockedUser.public_account_id must be a non-empty string"));
    u.displayName = ChatRead::textOrNull(o, {"display_name", "displayName"});
    u.safeName = ChatRead::textOrNull(o, {"safe_name", "safeName"});
    u.avatarUrl = ChatRead::textOrNull(o, {"avatar_url", "avatarUrl"});
    // The creation keys are accepted too as the time of the block.
    u.blockedAt = ChatRead::instant(o, {"blocked_at", "blockedAt", "created_at", "createdAt"});
    return u;
}

BlockedUsersPage BlockedUsersPage::fromJson(const json::Value& envelope) {
    const json::Value& body = ContractRead::innermostOf(envelope, {"data"});
    json::Array list;
    if (body.isArray()) {
        list = body.toArray();
    } else if (body.isObject()) {
        // Only arrays count here: an object under one of these keys is passed over, unlike in the
        // participant search. The first array wins, even when empty.
        for (const char* k : {"blocked", "blocked_users", "blockedUsers", "users", "results", "items", "data"})
            if (body[k].isArray()) {
                list = body[k].toArray();
                break;
            }
    }
    return {readParticipantEntries<BlockedUser>(list, [](const json::Value& e) { return BlockedUser::fromJson(e); })};
}

// A missing or non-string mode means the account avatar, while a string that matches neither name
// gives unknown. Case and outer spaces don't matter: " custom_avatar " is customAvatar.
ChatAvatarMode chatAvatarModeFromWire(const json::Value& v) {
    if (!v.isString()) return ChatAvatarMode::accountAvatar;
    const QString w = v.toString().trimmed().toUpper();
    if (w == u"ACCOUNT_AVATAR") return ChatAvatarMode::accountAvatar;
    if (w == u"CUSTOM_AVATAR") return ChatAvatarMode::customAvatar;
    return ChatAvatarMode::unknown;
}

ChatProfileAvatar ChatProfileAvatar::fromEnvelope(const json::Value& envelope) {
    const json::Value& body = ContractRead::objectDataOf(envelope);
    ChatProfileAvatar a;
    // The camel-case key is read only when the snake-case one is null, so a present value of the
    // wrong type is not replaced by it.
    a.mode = chatAvatarModeFromWire(body["avatar_mode"].isNull() ? body["avatarMode"] : body["avatar_mode"]);
    a.avatarUrl = ChatRead::textOrNull(body, {"avatar_url", "avatarUrl"});
    a.accountAvatarUrl = ChatRead::textOrNull(body, {"account_avatar_url", "accountAvatarUrl"});
    a.customAvatarUrl = ChatRead::textOrNull(body, {"custom_avatar_url", "customAvatarUrl"});
    return a;
}

std::optional<QString> normalizeValidPublicAccountId(const QString& text) { return PublicAccountId::normalizeValid(text); }

namespace chat_participant_query {

// Separators go first, so "+20 (100) 123-4567" becomes "+201001234567". The patterns are static
// and are built once for all calls.
std::optional<QString> normalizeFullPhone(const QString& text) {
    static const QRegularExpression strip(QStringLiteral("[\\s\\-().]"));
    static const QRegularExpression full(QStringLiteral("^\\+[0-9]{8,15}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString t = text;
    t.remove(strip);
    // Treats the "00" dialling prefix as a plus: "00201001234567" becomes "+201001234567". It must
    // run before the plus test below to be checked as an international number.
    if (t.startsWith(QLatin1String("00"))) t = QLatin1Char('+') + t.mid(2);
    // A number with a plus is settled here, by length alone; the national forms below are not
    // tried on it.
    if (t.startsWith(QLatin1Char('+'))) {
        if (full.match(t).hasMatch()) return t;
        return std::nullopt;
    }
    if (!digits.match(t).hasMatch()) return std::nullopt;
    static const QRegularExpression eg(QStringLiteral("^01[0-9]{9}$")), sa(QStringLiteral("^05[0-9]{8}$")),
        eg20(QStringLiteral("^20[0-9]{10}$")), sa966(QStringLiteral("^966[0-9]{9}$"));
    // The national forms lose their leading 0 to the country code: "01001234567" gives
    // "+201001234567" and "0501234567" gives "+966501234567". The second digit tells the two
    // apart, so the order of these tests doesn't matter.
    if (eg.match(t).hasMatch()) return QStringLiteral("+20") + t.mid(1);
    if (sa.match(t).hasMatch()) return QStringLiteral("+966") + t.mid(1);
    // The country code is already there and lacks only its plus. Other digit strings have no known
    // country and are refused.
    if (eg20.match(t).hasMatch() || sa966.match(t).hasMatch()) return QLatin1Char('+') + t;
    return std::nullopt;
}

ChatParticipantQuery resolve(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return ChatInvalidQuery{};
    // The id is tried before the phone, and each query carries the normalized form, not the typed
    // text.
    if (auto id = normalizeValidPublicAccountId(t)) return ChatKxIdQuery{*id};
    if (auto phone = normalizeFullPhone(t)) return ChatPhoneQuery{*phone};
    return ChatInvalidQuery{};
}

}  // namespace chat_participant_query

QString conversationReportCategoryWire(ConversationReportCategory c) {
    // There is no default case, so compilers that check enum switches can point out a new category
    // left unhandled. The return after the switch covers `other`.
    switch (c) {
    case ConversationReportCategory::fraud: return QStringLiteral("FRAUD");
    case ConversationReportCategory::abuse: return QStringLiteral("ABUSE");
    case ConversationReportCategory::other: break;
    }
    return QStringLiteral("OTHER");
}
