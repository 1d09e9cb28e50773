/*
 * Builds the texts and controls of the deal page in one place, so its content files word and style
 * them alike. dpControl passes both languages through dpT, which picks by the runtime language
 * when called; a Control therefore holds finished text and must be rebuilt after a language
 * change.
 */
#pragma once

// The small makers the deal page's content files share (texts, status sets, controls, amounts).

#include <QRegularExpression>

#include <initializer_list>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/presentation/controllers/deal_page_controls.h"

namespace deal_page {

inline QString dpT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

inline bool dpIn(TradeStatus s, std::initializer_list<TradeStatus> set) {
    for (TradeStatus x : set)
        if (x == s) return true;
    return false;
}

inline Control dpControl(const char* key, const char* ar, const char* en, Control::Style style, Tone tone, Handler handler,
                  bool enabled) {
    Control c;
    c.key = QString::fromLatin1(key);
    c.label = dpT(ar, en);
    c.style = style;
    c.tone = tone;
    c.handler = handler;
    c.enabled = enabled;
    return c;
}

inline Control dpChatButton() {
    return dpControl("tradeDetailOpenChatButton", "فتح شات الصفقة", "Open deal chat", Control::Style::outlined, Tone::neutral,
                     Handler::openDealChat, true);
}

inline const QRegularExpression& dpMoneyPattern() {
    // Compiled once, on first use. Accepts "12", "12.5" and "12.50" but not "1,200", "-5", ".5" or
    // "12.345", so grouping commas have to go through dpNoComma first.
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    return re;
}

inline QString dpNoComma(const QString& s) {
    QString out = s;
    out.remove(QLatin1Char(','));
    return out;
}

}  // namespace deal_page
