/*
 * Turns call codes, durations and log entries into the text the user reads, handing tr2 an Arabic
 * and an English version of each phrase. Every lookup has a fallback, so a caller needs no check
 * of its own: an unlisted code, a call state without its own label and a peer without a name each
 * get a general text. The one piece of shared data is a constant table, so the functions can run
 * from painting as well as from error handling.
 */
#include "app/features/chat/calls/presentation/chat_call_labels.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {
// Two is a minimum width, not a limit: 7 gives "07", while 100 stays "100".
QString callLabelPad(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
}  // namespace

QString chatCallTryAgainText() {
    return tr2(QStringLiteral("تعذّر إجراء المكالمة، حاول مجددًا"), QStringLiteral("Couldn't place the call, please try again"));
}

QString chatCallErrorLabel(const QString& code) {
    struct Row {
        const char* code;
        const char* ar;
        const char* en;
    };
    // Codes match exactly, case included. The texts hold Arabic as UTF-8 bytes, so they must go
    // through QString::fromUtf8; the codes are plain ASCII, for which QLatin1String is enough.
    static const Row rows[] = {
        {"call_busy", "الطرف الآخر في مكالمة أخرى حاليًّا", "The other party is on another call right now"},
        {"call_unsupported", "المكالمات غير متاحة لهذه المحادثة", "Calls aren't available for this conversation"},
        {"call_blocked", "لا يمكن الاتصال بهذا الحساب", "You can't call this account"},
        {"call_unavailable", "المكالمات غير متاحة حاليًّا", "Calls aren't available right now"},
        {"call_not_configured", "خدمة المكالمات غير متاحة حاليًّا، حاول لاحقًا",
         "The calling service isn't available right now, try again later"},
        {"call_media_failed", "خدمة المكالمات غير متاحة حاليًّا، حاول لاحقًا",
         "The calling service isn't available right now, try again later"},
        {"call_network_error", "تعذّر الاتصال بالشبكة، حاول مجددًا", "Network problem — please try again"},
        {"call_mic_permission_denied", "لم يُعثر على ميكروفون. صِل ميكروفونًا لإجراء المكالمات",
         "No microphone was found. Connect one to make calls"},
        {"call_camera_permission_denied", "لم يُعثر على كاميرا. صِل كاميرا لمكالمات الفيديو",
         "No camera was found. Connect one for video calls"},
        {"call_no_answer", "لا يوجد ردّ", "No answer"},
        {"call_missed", "مكالمة فائتة", "Missed call"},
        {"call_declined", "رُفضت المكالمة", "Call declined"},
        {"call_cancelled", "أُلغيت المكالمة", "Call cancelled"},
        {"call_ended", "انتهت المكالمة", "Call ended"},
    };
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    return chatCallTryAgainText();
}

QString formatCallDuration(qint64 seconds) {
    const qint64 s = std::max<qint64>(0, seconds);
    // 3725 s splits into h = 1, m = 125 / 60 = 2 and rest = 5, giving "01:02:05".
    const qint64 h = s / 3600, m = (s % 3600) / 60, rest = s % 60;
    if (h == 0) return callLabelPad(m) + QLatin1Char(':') + callLabelPad(rest);
    return callLabelPad(h) + QLatin1Char(':') + callLabelPad(m) + QLatin1Char(':') + callLabelPad(rest);
}

QString chatCallLogDurationLabel(qint64 seconds) {
    // Empty rather than "0:00", because the log row's subtitle leaves out an empty part together
    // with its separator.
    if (seconds <= 0) return QString();
    const qint64 h = seconds / 3600, m = (seconds % 3600) / 60, rest = seconds % 60;
    // The leading unit is not padded here, unlike in formatCallDuration: 59 s reads "0:59", not
    // "00:59".
    if (h == 0) return QString::number(m) + QLatin1Char(':') + callLabelPad(rest);
    return QString::number(h) + QLatin1Char(':') + callLabelPad(m) + QLatin1Char(':') + callLabelPad(rest);
}

ChatCallLogDirectionLook chatCallLogDirection(ChatCallState state, ChatCallLogDirection direction) {
    const bool outgoing = direction == ChatCallLogDirection::outgoing;
    const ChatCallLogArrow arrow = outgoing ? ChatCallLogArrow::outgoing : ChatCallLogArrow::incoming;
    const ChatCallLogTone tone = outgoing ? ChatCallLogTone::softAccent : ChatCallLogTone::positive;
    switch (state) {
        case ChatCallState::missed:
            // The same state reads differently by side: the caller sees an unanswered call as "No
            // answer" in the ordinary outgoing look, the called user sees "Missed" in the negative
            // one.
            if (outgoing) return {ChatCallLogArrow::outgoing, tone, tr2(QStringLiteral("لا يوجد ردّ"), QStringLiteral("No answer")), false};
            return {ChatCallLogArrow::missed, ChatCallLogTone::negative, tr2(QStringLiteral("فائتة"), QStringLiteral("Missed")), true};
        case ChatCallState::rejected: return {arrow, tone, tr2(QStringLiteral("مرفوضة"), QStringLiteral("Declined")), false};
        case ChatCallState::cancelled: return {arrow, tone, tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled")), false};
        // Any state without a label above is described by its direction alone.
        default:
            return {arrow, tone,
                    outgoing ? tr2(QStringLiteral("صادرة"), QStringLiteral("Outgoing")) : tr2(QStringLiteral("واردة"), QStringLiteral("Incoming")),
                    false};
    }
}

QString chatCallLogTitle(const ChatCallLogEntry& entry) {
    if (!entry.peer.displayName.isEmpty()) return entry.peer.displayName;
    return entry.media == ChatCallMedia::video ? tr2(QStringLiteral("مكالمة فيديو"), QStringLiteral("Video call"))
                                               : tr2(QStringLiteral("مكالمة صوتية"), QStringLiteral("Voice call"));
}
