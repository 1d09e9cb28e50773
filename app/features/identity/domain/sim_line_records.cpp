/*
 * Turns JSON replies into quote and purchase records, and finds the error code in a refused body.
 * A text, flag or count of the wrong type becomes absent, false or zero, so one odd field does not
 * lose the rest of the reply. Amounts stay in minor units until a formatting method is called.
 */
#include "app/features/identity/domain/sim_line_records.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {

std::optional<QString> simOptionalText(const json::Value& v) {
    if (v.isString()) return v.toString();
    return std::nullopt;
}

// Unlike simOptionalText, which keeps a blank text as it is, this treats blank as absent so that
// the next place can be tried.
std::optional<QString> simTrimmedCode(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// Accepts the count as a number or as text: 3 and "3" both give 3. Text that is not a whole number
// or overflows 64 bits gives 0, as does any other type.
qint64 simLineCount(const json::Value& v) {
    if (v.isInteger()) return v.toInt64().value_or(0);
    if (!v.isString()) return 0;
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace

std::optional<QString> AdditionalLineQuote::priceFormatted() const {
    if (!priceMinor) return std::nullopt;
    return formatMinorUnits(*priceMinor);
}

AdditionalLineQuote AdditionalLineQuote::fromJson(const json::Value& data) {
    AdditionalLineQuote q;
    q.priceMinor = tryParseMinorUnits(data["priceMinor"]);
    // Only a real JSON true counts. The text "true" or the number 1 reads as false, so an unclear
    // reply does not open buying.
    q.canBuy = data["canBuy"].isBool() && data["canBuy"].toBool();
    q.firstLineFreeUsed = data["firstLineFreeUsed"].isBool() && data["firstLineFreeUsed"].toBool();
    q.lineCount = simLineCount(data["lineCount"]);
    if (!RuntimeLocalizations::isEnglish()) {
        const json::Value& m = data["messageAr"];
        // Trimming only decides whether the message is blank; the stored text keeps its original
        // spacing.
        if (m.isString() && !m.toString().trimmed().isEmpty()) q.messageAr = m.toString();
    }
    q.kind = simOptionalText(data["kind"]);
    q.lineType = simOptionalText(data["lineType"]);
    q.currency = simOptionalText(data["currency"]);
    return q;
}

std::optional<QString> SimLinePurchaseResult::chargedFormatted() const {
    if (!chargedMinor) return std::nullopt;
    return formatMinorUnits(*chargedMinor);
}

SimLinePurchaseResult SimLinePurchaseResult::fromJson(const json::Value& data) {
    SimLinePurchaseResult r;
    r.chargedMinor = tryParseMinorUnits(data["chargedMinor"]);
    r.lineType = simOptionalText(data["lineType"]);
    r.currency = simOptionalText(data["currency"]);
    return r;
}

std::optional<QString> simBodyErrorCode(const json::Value& body) {
    if (!body.isObject()) return std::nullopt;
    // A blank code inside the error object does not end the search: {"error": {"code": " "},
    // "code": "x"} gives "x".
    const json::Value& error = body["error"];
    if (error.isObject())
        if (auto c = simTrimmedCode(error["code"])) return c;
    if (auto c = simTrimmedCode(error)) return c;
    return simTrimmedCode(body["code"]);
}
