/*
 * Holds fixed pixel measures and small inline helpers that turn a chat message or an attachment
 * kind into display text, an icon name, a duration or a font. Nothing here keeps state: each text
 * goes through tr2 again on every call. listSpecialTextOf belongs to messages that listIsSpecial
 * accepts, because its last branch treats whatever is neither a phone number nor a contact as a
 * location.
 */
#pragma once

// The message list's measures and the texts and fonts its layout and painting share.

#include <QFont>
#include <QString>

#include <optional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/domain/chat_attachment.h"
#include "app/features/chat/domain/chat_message.h"

constexpr int kListPadX = 10;
constexpr int kBubblePadX = 10;
constexpr int kBubblePadY = 7;
constexpr int kBubbleRadius = 14;
constexpr int kGroupGap = 2;
constexpr int kRowGap = 8;
constexpr int kChipH = 22;
constexpr int kAttachRowH = 46;
constexpr int kThumbMax = 220;
constexpr int kSeparatorH = 34;
constexpr int kHeaderH = 44;

inline QString listMediaMessage() { return tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message")); }

inline QString listKindLabel(ChatMessageType k) {
    switch (k) {
    case ChatMessageType::image:
        return tr2(QStringLiteral("صورة"), QStringLiteral("Photo"));
    case ChatMessageType::file:
        return tr2(QStringLiteral("مستند"), QStringLiteral("Document"));
    case ChatMessageType::audio:
        return tr2(QStringLiteral("رسالة صوتية"), QStringLiteral("Voice message"));
    case ChatMessageType::video:
        return tr2(QStringLiteral("مقطع فيديو"), QStringLiteral("Video"));
    default:
        return listMediaMessage();
    }
}

// The icon (a name of the icon set) of an attachment's kind.
inline QStringView listKindIcon(ChatMessageType k) {
    switch (k) {
    case ChatMessageType::image:
        return u"image";
    case ChatMessageType::file:
        return u"description";
    case ChatMessageType::audio:
        return u"audiotrack";
    case ChatMessageType::video:
        return u"play_arrow";
    default:
        return u"attach_file";
    }
}

// Cuts to whole seconds and pads both parts to two digits: 125900 ms becomes 125 s and reads
// 02:05. There is no hour part, so 3725000 ms reads 62:05. A missing, zero or negative duration
// gives an empty string, which the painter takes as a sign to leave the duration out.
inline QString listVideoDuration(std::optional<qint64> ms) {
    if (!ms || *ms <= 0) return QString();
    const qint64 secs = *ms / 1000;
    return QStringLiteral("%1:%2").arg(secs / 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

// The size is cut, not rounded, to a whole pixel: 11.9 gives 11. Family and other traits come from
// base.
inline QFont listFont(const QFont& base, qreal px, int weight = QFont::Normal, bool italic = false) {
    QFont f = base;
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    return f;
}

// The special bubble's label and value, and whether the value reads left to right.
struct ListSpecialText {
    QString glyph, label, value;  // glyph: a name of the program's icon set
    bool ltr = false;
};

inline ListSpecialText listSpecialTextOf(const ChatMessage& m) {
    ListSpecialText t;
    if (m.type == ChatMessageType::phoneNumber) {
        t.glyph = QStringLiteral("call");
        t.label = tr2(QStringLiteral("رقم هاتف"), QStringLiteral("Phone number"));
        // The label stands in only for a missing number; one that is present but empty stays
        // empty.
        t.value = m.phoneNumber().value_or(t.label);
        t.ltr = true;
    } else if (m.type == ChatMessageType::contact) {
        t.glyph = QStringLiteral("contact_phone");
        t.label = tr2(QStringLiteral("جهة اتصال"), QStringLiteral("Contact"));
        // The name wins over the phone, and an empty string counts as missing. Only the phone sets
        // ltr, since a name may be in either direction.
        if (auto name = m.contactName(); name && !name->isEmpty()) {
            t.value = *name;
        } else if (auto phone = m.contactPhone(); phone && !phone->isEmpty()) {
            t.value = *phone;
            t.ltr = true;
        } else {
            t.value = t.label;
        }
    } else {
        t.glyph = QStringLiteral("location_on");
        t.label = tr2(QStringLiteral("موقع"), QStringLiteral("Location"));
        t.value = m.locationLabel().value_or(tr2(QStringLiteral("موقع تمت مشاركته"), QStringLiteral("Shared location")));
    }
    return t;
}

inline bool listIsSpecial(const ChatMessage& m) {
    return m.type == ChatMessageType::phoneNumber || m.type == ChatMessageType::contact || m.type == ChatMessageType::location;
}
