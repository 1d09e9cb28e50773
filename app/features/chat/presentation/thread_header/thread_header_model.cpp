/*
 * Turns a conversation, its peer's presence and a few switches into the texts, colours, menu
 * entries and button flags of a thread header. The functions keep no state and touch no widget, so
 * the caller must ask again whenever an input changes. An empty result, be it no subtitle or no
 * letter, is a normal answer meaning there is nothing of that kind to show. The wordings go to
 * `tr2` as Arabic and English pairs.
 */
#include "app/features/chat/presentation/thread_header/thread_header_model.h"

#include <QLocale>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/counted_words.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/l10n/shown_numbers.h"

// Tries elapsed minutes first and calendar days second, so the order of the checks decides the
// wording. Seen at 23:50 and read at 00:20, the gap is 30 minutes and the label says "30 min ago",
// although the date has changed. Seen at 23:00 and read at 00:30, the gap is 90 minutes and the
// label says "yesterday at 23:00".
QString chatPresenceLastSeenLabel(const QDateTime& seenAt, const QDateTime& nowAt) {
    const QDateTime seen = seenAt.toLocalTime();
    const QDateTime now = nowAt.toLocalTime();
    // A time slightly or far ahead of `now` gives zero or a negative count, which the next check
    // also words as "just now".
    const qint64 minutes = seen.secsTo(now) / 60;  // truncated toward zero
    if (minutes < 1) return tr2(QStringLiteral("آخر ظهور قبل قليل"), QStringLiteral("Last seen just now"));
    if (minutes < 60)
        return tr2(QStringLiteral("آخر ظهور منذ ") + countedWordsAfterPreposition(minutes, CountedNoun::minute, false),
                   QStringLiteral("Last seen ") + QString::number(minutes) + QStringLiteral(" min ago"));
    // Counts date changes, not spans of 24 hours: from 22:00 to 08:00 the next morning is one day
    // here.
    const qint64 days = seen.date().daysTo(now.date());
    const QString clock = seen.toString(QStringLiteral("HH:mm"));
    if (days < 1) return tr2(QStringLiteral("آخر ظهور اليوم ") + bidi::ltr(clock), QStringLiteral("Last seen today at ") + clock);
    if (days == 1) return tr2(QStringLiteral("آخر ظهور أمس ") + bidi::ltr(clock), QStringLiteral("Last seen yesterday at ") + clock);
    const shown::Locale locale(RuntimeLocalizations::isEnglish() ? QLocale::English : QLocale::Arabic);
    // The year appears only when it differs from the current one, however near the day is: 30
    // December read on 2 January is three days back and still carries its year.
    const QString date = locale.toString(seen.date(), seen.date().year() == now.date().year() ? QStringLiteral("d MMMM")
                                                                                              : QStringLiteral("d MMMM yyyy"));
    return tr2(QStringLiteral("آخر ظهور ") + date, QStringLiteral("Last seen ") + date);
}

// The first match wins, so typing hides the online line, and `now` matters only for the last-seen
// text.
std::optional<ThreadSubtitle> threadLiveSubtitle(const ThreadPresenceInput& in, const QDateTime& now) {
    if (!in.conversation || in.conversation->type != ChatConversationType::normalDirect) return std::nullopt;
    if (in.peerIsTyping) return ThreadSubtitle{tr2(QStringLiteral("يكتب الآن…"), QStringLiteral("Typing…")), ChatAppColors::accentSoft()};
    // An empty optional equals neither true nor false, so unknown presence passes both this check
    // and the next and ends with no subtitle.
    if (in.peerOnline == true) return ThreadSubtitle{tr2(QStringLiteral("متصل الآن"), QStringLiteral("Online")), ChatAppColors::textSecondary()};
    if (in.peerOnline == false && in.peerLastSeenAt)
        return ThreadSubtitle{chatPresenceLastSeenLabel(*in.peerLastSeenAt, now), ChatAppColors::textSecondary()};
    return std::nullopt;
}

// Entries come out in display order. A null conversation loses the first two but still gets the
// tools entries. An unarchived direct conversation without a trade, with tools on, gives deal,
// details, mute, archive.
std::vector<ThreadMenuEntry> threadMenuEntries(const ChatConversation* c, bool toolsOn, bool archived, bool mutedFlag) {
    std::vector<ThreadMenuEntry> out;
    if (c && c->type == ChatConversationType::normalDirect && !archived)
        out.push_back({QStringLiteral("deal"), tr2(QStringLiteral("ابدأ صفقة"), QStringLiteral("Start a deal")),
                       QStringLiteral("chatThreadStartDealButton")});
    // Depends on the trade id alone, so an archived or non-direct conversation keeps this entry.
    if (c && c->tradeId && !c->tradeId->isEmpty())
        out.push_back({QStringLiteral("documented"), tr2(QStringLiteral("الاتفاق الموثّق"), QStringLiteral("Documented agreement")),
                       QStringLiteral("chatThreadDocumentedButton")});
    if (toolsOn) {
        out.push_back({QStringLiteral("details"), tr2(QStringLiteral("التفاصيل والإعدادات"), QStringLiteral("Details & settings")),
                       QStringLiteral("chatThreadSettingsButton")});
        // The text names what a click will do, the opposite of the current state: a muted
        // conversation offers "Unmute".
        out.push_back({QStringLiteral("mute"),
                       mutedFlag ? tr2(QStringLiteral("إلغاء الكتم"), QStringLiteral("Unmute"))
                                 : tr2(QStringLiteral("كتم المحادثة"), QStringLiteral("Mute conversation")),
                       QString()});
        if (!archived)
            out.push_back({QStringLiteral("archive"), tr2(QStringLiteral("أرشفة المحادثة"), QStringLiteral("Archive conversation")),
                           QString()});
    }
    return out;
}

// A null conversation turns both flags off. The call switches don't affect `accounts`, which
// follows the conversation's type alone.
ThreadHeaderActions threadHeaderActions(const ChatConversation* c, bool callsEnabled, bool callsSwitchOn) {
    const bool direct = c && c->type == ChatConversationType::normalDirect;
    // Filled by position, calls first and accounts second; both are bool, so a swap would still
    // compile.
    return {direct && callsEnabled && callsSwitchOn, direct};
}

// The letter comes from the computed title, but only if the conversation has a display name or
// title of its own. With both blank the result is empty even when the computed title has text.
QString threadHeaderAvatarLetter(const ChatConversation& c, const QString& computedTitle) {
    if (c.type == ChatConversationType::normalGroup || c.type == ChatConversationType::dealChat) return QString();
    const bool nameBlank = !c.displayName || c.displayName->trimmed().isEmpty();
    const bool titleBlank = !c.title || c.title->trimmed().isEmpty();
    if (nameBlank && titleBlank) return QString();
    const QString t = computedTitle.trimmed();
    if (t.isEmpty()) return QString();
    // Works on whole code points, because the first QChar of a character outside the basic plane
    // is only half of a surrogate pair. The empty check above guarantees there is one to read.
    const QList<uint> codePoints = t.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 1).toUpper();
}

namespace thread_texts {
// These are functions, not constants, so `tr2` runs on each call and not once at start-up.
QString archiveDialogTitle() { return tr2(QStringLiteral("أرشفة المحادثة؟"), QStringLiteral("Archive the conversation?")); }
// Settings offer unarchiving, so the dialog no longer claims archiving is final.
QString archiveDialogBody() {
    return tr2(QStringLiteral("تظل المحادثة المؤرشفة تستقبل الرسائل، ويمكنك إخراجها من الأرشيف من إعدادات المحادثة."),
               QStringLiteral("An archived chat still receives messages; you can unarchive it from the conversation's settings."));
}
QString archiveConfirm() { return tr2(QStringLiteral("أرشفة المحادثة"), QStringLiteral("Archive conversation")); }
QString archived() { return tr2(QStringLiteral("تمت أرشفة المحادثة."), QStringLiteral("Conversation archived.")); }
// `muted` is the state being reported, unlike the menu text, which names the next action.
QString muteResult(bool muted) {
    return muted ? tr2(QStringLiteral("تم كتم المحادثة."), QStringLiteral("Conversation muted."))
                 : tr2(QStringLiteral("تم إلغاء الكتم."), QStringLiteral("Conversation unmuted."));
}
QString actionFailed() { return tr2(QStringLiteral("تعذّر تنفيذ الإجراء. حاول مرة أخرى."), QStringLiteral("Couldn't complete the action. Try again.")); }
QString documentedMissing() { return tr2(QStringLiteral("تعذّرت إضافة العنصر. حاول مرة أخرى."), QStringLiteral("Couldn't add the item. Try again.")); }
QString createDealFailed() {
    return tr2(QStringLiteral("تعذّر إنشاء شات الصفقة. حاول مرة أخرى."), QStringLiteral("Couldn't create the Deal Chat. Try again."));
}
QString callFailed() { return tr2(QStringLiteral("تعذّر إجراء المكالمة، حاول مجددًا"), QStringLiteral("Couldn't place the call, please try again")); }
QString callsUnavailable() {
    return tr2(QStringLiteral("خدمة المكالمات غير متاحة حاليًّا، حاول لاحقًا"),
               QStringLiteral("The calling service isn't available right now, try again later"));
}
}  // namespace thread_texts
