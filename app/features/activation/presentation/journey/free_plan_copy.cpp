/*
 * Turns decisions, error keys and raw amounts into sentences ready to show. Fixed sentences come
 * from the getters generated in the header; those holding a number are put together here and
 * passed to tr2, Arabic first and English second. The one piece of stored data is a constant
 * lookup table. An unlisted key or decision gets a general message, so callers need no empty-text
 * case.
 */
#include "app/features/activation/presentation/journey/free_plan_copy.h"

#include <utility>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"

// The switch has no default, so a compiler that checks enum switches can warn when a new decision
// is added without its message.
QString FreePlanCopy::forDecision(FreePlanDecision decision) {
    switch (decision) {
        case FreePlanDecision::chooseEsimNumber: return supportedEsimMessage();
        case FreePlanDecision::provideLocationOrAddress: return offlineLocationMessage();
        case FreePlanDecision::manualReview: return unknownSafeMessage();
    }
    // Reached when the value matches no enumerator, for example one cast from an integer; it gets
    // the same cautious text as manualReview.
    return unknownSafeMessage();
}

// The match is exact: no trimming and no case folding, so "Session_Expired" or an empty key ends
// in the temporary-error text. The first match in table order wins, which makes a repeated key
// further down unreachable.
QString FreePlanCopy::messageForLineError(const QString& key) {
    using Text = QString (*)();
    // The table is built once and holds function addresses, not strings. Stored strings would stay
    // in whichever language was active on the first call; calling the getter on a match picks the
    // current one.
    static const std::pair<const char*, Text> table[] = {
        {"free_plan_not_eligible", &notEligibleMessage},
        {"free_plan_reservation_unavailable", &reservationUnavailableMessage},
        {"free_plan_no_numbers", &noNumbersAvailable},
        {"free_plan_no_holders", &noHoldersAvailable},
        {"free_plan_location_required", &locationRequiredMessage},
        {"free_plan_gps_unavailable", &gpsUnavailableMessage},
        {"free_plan_gps_permission_denied", &gpsPermissionDeniedMessage},
        {"free_plan_gps_permission_denied_forever", &gpsPermissionDeniedForeverMessage},
        {"free_plan_gps_service_disabled", &gpsServiceDisabledMessage},
        {"free_plan_kyc_required", &kycRequiredBody},
        {"free_plan_not_delivered_yet", &notDeliveredYetMessage},
        {"free_plan_network_error", &networkErrorMessage},
        {"session_expired", &sessionExpiredMessage},
    };
    for (const auto& [code, text] : table)
        if (key == QLatin1String(code)) return text();
    return tempErrorMessage();
}

// The fee is printed as given, without scaling: 50 gives "Delivery fee: 50 EGP". An amount in
// minor units belongs in holderDeliveryFee, as 5000 would read as 5000 pounds here.
QString FreePlanCopy::representativeFee(qint64 fee) {
    const QString n = bidi::ltr(QString::number(fee));
    return tr2(QStringLiteral("رسوم التوصيل: ") + n + QStringLiteral(" ج.م"), QStringLiteral("Delivery fee: ") + n + QStringLiteral(" EGP"));
}

// QString::number ignores the locale, so the digits are Western in the Arabic sentence too.
QString FreePlanCopy::holderAvailableCount(qint64 count) {
    const QString n = QString::number(count);
    return tr2(QStringLiteral("الأرقام المتاحة: ") + n, QStringLiteral("Available numbers: ") + n);
}

QString FreePlanCopy::holderDeliveryFee(qint64 amountMinor, const std::optional<QString>& currency) {
    // Trimming and upper-casing come before the comparison below, so " egp " counts as EGP. A
    // missing currency and a blank one both become an empty code.
    const QString code = currency ? currency->trimmed().toUpper() : QString();
    // An empty code is taken as Egyptian pounds and gets the translated label. Another code is
    // shown as it is in both languages: "usd" becomes "USD".
    const QString label = code.isEmpty() || code == QStringLiteral("EGP") ? tr2(QStringLiteral("ج.م"), QStringLiteral("EGP")) : code;
    // Whole pounds bare, else two decimals, from the integer (no rounding through a double).
    const MinorUnits m(amountMinor);
    // 5000 leaves no remainder and shows as 50, and 0 shows as 0; 5050 leaves 50 and goes through
    // plainMoneyText to keep its piastres.
    const QString amount = m % 100 == 0 ? QString::fromStdString(MinorUnits(m / 100).str()) : plainMoneyText(m);
    // Just the amount goes through bidi::ltr; the label stays outside it and takes its place from
    // the surrounding sentence.
    const QString tail = bidi::ltr(amount) + QLatin1Char(' ') + label;
    return tr2(QStringLiteral("رسوم التوصيل: ") + tail, QStringLiteral("Delivery fee: ") + tail);
}
