/*
 * Turns codes, states and numbers from the agents feature into text for the user, each phrase
 * given to tr2 in Arabic and English. The functions keep no state of their own. Input they don't
 * know ends in a general sentence or is shown as it came, while a missing distance or rating gives
 * no text, so the caller can leave out that row. Numbers go through QString::number, which writes
 * the digits 0 to 9 and a decimal point whatever the locale.
 */
#include "app/features/agents/presentation/agents_l10n.h"

#include <algorithm>
#include <cmath>

#include "app/core/l10n/runtime_localizations.h"

// Codes are compared exactly, case included. Any other code, such as the generic one from
// failureCode(), falls through to the last sentence, so a new server code still gives a readable
// message until it has its own line here.
QString AgentsL10n::error(const QString& code) {
    if (code == QLatin1String("session_required")) return tr2(QStringLiteral("انتهت الجلسة. سجّل الدخول مرة أخرى."), QStringLiteral("Your session expired. Please sign in again."));
    if (code == QLatin1String("agents_not_authorized"))
        return tr2(QStringLiteral("خدمة الوكلاء غير متاحة لحسابك حالياً."), QStringLiteral("Agents aren't available for your account right now."));
    if (code == QLatin1String("agents_not_found")) return tr2(QStringLiteral("هذا الوكيل غير موجود."), QStringLiteral("This agent doesn't exist."));
    if (code == QLatin1String("agents_review_not_allowed"))
        return tr2(QStringLiteral("يمكنك التقييم بعد تعاملٍ موثّق مع هذا الوكيل."), QStringLiteral("You can review after a verified interaction with this agent."));
    if (code == QLatin1String("agents_review_duplicate")) return tr2(QStringLiteral("لقد قيّمت هذا التعامل من قبل."), QStringLiteral("You've already reviewed this interaction."));
    if (code == QLatin1String("agents_network_error"))
        return tr2(QStringLiteral("تعذّر الاتصال. تحقّق من الشبكة وحاول مجدداً."), QStringLiteral("Couldn't connect. Check your network and try again."));
    return tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Something went wrong. Try again."));
}

QString AgentsL10n::location(std::optional<AgentLocationStatus> status) {
    // A missing status is treated as unavailable. That one and granted have no case of their own
    // and leave through default to the general sentence at the end.
    switch (status.value_or(AgentLocationStatus::unavailable)) {
    case AgentLocationStatus::serviceDisabled:
        return tr2(QStringLiteral("خدمة الموقع مُعطّلة. فعّلها لإيجاد أقرب وكيل."), QStringLiteral("Location is off. Turn it on to find the nearest agent."));
    case AgentLocationStatus::permissionDenied:
        return tr2(QStringLiteral("نحتاج إذن الموقع لإيجاد أقرب وكيل إليك."), QStringLiteral("We need location permission to find the nearest agent."));
    case AgentLocationStatus::permissionDeniedForever:
        return tr2(QStringLiteral("إذن الموقع مرفوض دائماً. فعّله من إعدادات النظام."),
                   QStringLiteral("Location permission is permanently denied. Enable it in system settings."));
    default: break;
    }
    return tr2(QStringLiteral("تعذّر تحديد موقعك. حاول مرة أخرى."), QStringLiteral("Couldn't determine your location. Try again."));
}

std::optional<QString> AgentsL10n::distance(std::optional<double> km) {
    if (!km) return std::nullopt;
    // The test comes before the rounding: 9.96 is "10.0".
    const bool near = std::isnan(*km) || *km < 10;
    return QString::number(*km, 'f', near ? 1 : 0) + QLatin1Char(' ') + tr2(QStringLiteral("كم"), QStringLiteral("km"));
}

std::optional<QString> AgentsL10n::rating(const AgentPlace& place) {
    // An average without any reviews behind it is not shown. With an average of 4.27 and 12
    // reviews the text is "4.3 (12)".
    if (!place.ratingAvg || place.ratingCount <= 0) return std::nullopt;
    return QString::number(*place.ratingAvg, 'f', 1) + QStringLiteral(" (") + QString::number(place.ratingCount) + QLatin1Char(')');
}

QString AgentsL10n::nearbyTitle() { return tr2(QStringLiteral("أقرب وكيل"), QStringLiteral("Nearest agent")); }
QString AgentsL10n::noAgents() { return tr2(QStringLiteral("لا يوجد وكلاء قريبون منك حالياً."), QStringLiteral("No agents near you right now.")); }
QString AgentsL10n::placeWithoutName() { return tr2(QStringLiteral("وكيل"), QStringLiteral("Agent")); }
// The count is written as it is, before the phrase: 5 gives "5 lines available".
QString AgentsL10n::linesAvailable(qint64 count) {
    return QString::number(count) + QLatin1Char(' ') + tr2(QStringLiteral("خطوط متاحة"), QStringLiteral("lines available"));
}
QString AgentsL10n::detailTitle() { return tr2(QStringLiteral("تفاصيل الوكيل"), QStringLiteral("Agent details")); }
QString AgentsL10n::services() { return tr2(QStringLiteral("الخدمات"), QStringLiteral("Services")); }

QString AgentsL10n::service(const QString& code) {
    // Only the comparison uses the cleaned code, so " support " still finds "Support".
    const QString c = code.trimmed().toUpper();
    if (c == u"LINE_SALES") return tr2(QStringLiteral("بيع الخطوط"), QStringLiteral("Line sales"));
    if (c == u"PARCEL_PICKUP") return tr2(QStringLiteral("استلام الطرود"), QStringLiteral("Parcel pickup"));
    if (c == u"PRODUCT_SALES") return tr2(QStringLiteral("بيع المنتجات"), QStringLiteral("Product sales"));
    if (c == u"SUPPORT") return tr2(QStringLiteral("الدعم"), QStringLiteral("Support"));
    // An unknown service is shown as received, with its own case and spaces, so a new one appears
    // on the card before it has a translation.
    return code;
}
QString AgentsL10n::reviews() { return tr2(QStringLiteral("التقييمات"), QStringLiteral("Reviews")); }
QString AgentsL10n::writeReview() { return tr2(QStringLiteral("أضف تقييماً"), QStringLiteral("Write a review")); }
QString AgentsL10n::noReviews() { return tr2(QStringLiteral("لا توجد تقييمات بعد."), QStringLiteral("No reviews yet.")); }
QString AgentsL10n::reviewSent() { return tr2(QStringLiteral("شكراً لك، تم إرسال تقييمك."), QStringLiteral("Thanks — your review was submitted.")); }
QString AgentsL10n::yourRating() { return tr2(QStringLiteral("تقييمك"), QStringLiteral("Your rating")); }
QString AgentsL10n::commentHint() { return tr2(QStringLiteral("اكتب تعليقك (اختياري)"), QStringLiteral("Write a comment (optional)")); }
QString AgentsL10n::cancel() { return tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")); }
QString AgentsL10n::submit() { return tr2(QStringLiteral("إرسال"), QStringLiteral("Submit")); }
QString AgentsL10n::retry() { return tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Try again")); }

QString AgentsL10n::stars(int rating) {
    // The clamp keeps both lengths between 0 and 5, and the result is five characters long
    // whatever comes in: 4 gives four full stars and one empty, 7 gives five full, -2 gives five
    // empty.
    const int filled = std::clamp(rating, 0, 5);
    return QString(filled, QChar(0x2605)) + QString(5 - filled, QChar(0x2606));
}
