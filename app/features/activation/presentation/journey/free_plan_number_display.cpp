/*
 * Adds the missing "+" to a phone number for display, judging by its characters alone and not by
 * length or country code.
 */
#include "app/features/activation/presentation/journey/free_plan_number_display.h"

QString freePlanNumberDisplay(const QString& msisdn) {
    const QString t = msisdn.trimmed();
    // The empty case must leave here: the loop below would find nothing to reject and the result
    // would be a lone "+".
    if (t.isEmpty() || t.startsWith(QLatin1Char('+'))) return t;
    // Just the ASCII digits pass. "20100" becomes "+20100", while "20 100", "20-100" or
    // Arabic-Indic digits come back trimmed but otherwise unchanged.
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return t;
    return QLatin1Char('+') + t;
}
