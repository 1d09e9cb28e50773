/*
 * Turns cash-point records into the text and display decisions that the point's pages show. The
 * caller passes the language as a flag, so results here depend on the arguments alone, except for
 * the shorter key function, which reads the clock. Poster data is meant to pass through
 * posterAsReady first, because the wording, file stem and share message use whatever fields the
 * poster still holds.
 */
#include "app/features/cashpoint/domain/ccash_point_rules.h"

#include <QDateTime>
#include <QStringList>

#include "app/core/widgets/domain_panels.h"

namespace ccash {

namespace {

// Arabic comes before English in the parameters; both are plain strings, so the compiler would not
// catch a swap.
QString pick(bool english, const QString& ar, const QString& en) { return english ? en : ar; }

}  // namespace

QString alertSentence(bool english, const CcashAlert& a) {
    const QString count = QString::number(a.count.value_or(0));
    // A label of spaces alone counts as missing, which selects the unnamed wording below. A label
    // with visible text is kept as it came, outer spaces included.
    const std::optional<QString> label = a.label && !a.label->trimmed().isEmpty() ? a.label : std::nullopt;
    const QString& k = a.kind;
    if (k == QLatin1String("overdue_debts")) {
        const QString total = moneyInTextFromMinor(a.totalMinor);
        return pick(english, QStringLiteral("عليك متابعة ") + count + QStringLiteral(" دَينًا تجاوز موعده، مجموعها ") + total + QStringLiteral("."),
                    count + QStringLiteral(" debts are past due, ") + total + QStringLiteral(" in all."));
    }
    if (k == QLatin1String("shift_needs_close"))
        return pick(english, QStringLiteral("لديك وردية ما زالت مفتوحة منذ وقتٍ طويل."), QStringLiteral("A shift has been open for a long time."));
    if (k == QLatin1String("wallet_near_cap")) {
        if (label)
            return pick(english, QStringLiteral("محفظة «") + *label + QStringLiteral("» قاربت سقفها اليومي."),
                        QStringLiteral("Wallet \"") + *label + QStringLiteral("\" is near its daily ceiling."));
        return pick(english, QStringLiteral("إحدى محافظك قاربت سقفها اليومي."), QStringLiteral("One of your wallets is near its daily ceiling."));
    }
    if (k == QLatin1String("wallet_terminating")) {
        if (label)
            return pick(english, QStringLiteral("وكالة محفظة «") + *label + QStringLiteral("» في طَور الإنهاء."),
                        QStringLiteral("The agency on wallet \"") + *label + QStringLiteral("\" is ending."));
        return pick(english, QStringLiteral("وكالة إحدى محافظك في طَور الإنهاء."), QStringLiteral("The agency on one of your wallets is ending."));
    }
    if (k == QLatin1String("agency_expiring_soon"))
        return pick(english, QStringLiteral("عقد وكالةٍ لديك ينتهي خلال ثلاثة أيّام."), QStringLiteral("An agency contract of yours ends within three days."));
    if (k == QLatin1String("unsettled_payment_attempts") || k == QLatin1String("failed_payments"))
        return pick(english, count + QStringLiteral(" محاولة دفعٍ لم تنجح مؤخّرًا."), count + QStringLiteral(" payment attempts failed recently."));
    // Any kind not matched above ends here, so an alert the app does not know still gets a
    // sentence instead of an empty line.
    return pick(english, QStringLiteral("تنبيهٌ من CorvelPay يخصّ نقطتك. حدّث التطبيق لتراه كاملًا."),
                QStringLiteral("An alert from Corvel about your point. Update the app to see it in full."));
}

bool alertIsDanger(const CcashAlert& a) { return a.kind == QLatin1String("overdue_debts"); }

QString mintIdempotencyKey(const QString& walletId, qint64 amountMinor, qint64 nowMs) {
    return QStringLiteral("ccash-viban-") + walletId.left(8) + QLatin1Char('-') + QString::number(amountMinor) + QLatin1Char('-') +
           QString::number(nowMs);
}

// Each call reads the clock again, so a caller that repeats one request under the same key has to
// keep the string rather than mint it twice.
QString mintIdempotencyKey(const QString& walletId, qint64 amountMinor) {
    return mintIdempotencyKey(walletId, amountMinor, QDateTime::currentMSecsSinceEpoch());
}

// Live also requires the profile, so a poster can be named but not live, never live but unnamed.
PosterReadiness posterReadiness(const CcashState& s) { return PosterReadiness{s.hasProfile, s.hasProfile && s.qrEffective}; }

// Works on its own copy and only takes things away: a poster that arrives paused or unverified
// stays so even when the point is live.
QrPoster posterAsReady(QrPoster poster, const CcashState& s) {
    const PosterReadiness r = posterReadiness(s);
    if (!r.named) {
        poster.pointName.reset();
        poster.pointCode.reset();
    }
    if (!r.live) {
        poster.paused = true;
        poster.verified = false;
        poster.qrUrl.reset();
    }
    return poster;
}

// Only the headline follows the language flag; instructions and safety phrase are passed on as the
// poster holds them.
PosterWords posterWordsFor(bool english, const QrPoster& poster) {
    return PosterWords{pick(english, QStringLiteral("ادفع هنا بمسح الرمز"), QStringLiteral("Pay here by scanning")), poster.instructions,
                       poster.safetyPhrase};
}

QString posterFileStem(const QrPoster& poster) {
    QString kept;
    // A missing code starts as "point" and passes the filter whole. "AB 12/7" gives
    // "corvel-code-AB127", while a code written only in Arabic letters leaves nothing and falls
    // back to "point".
    for (QChar ch : poster.pointCode.value_or(QStringLiteral("point"))) {
        const char16_t u = ch.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-') kept.append(ch);
    }
    return QStringLiteral("corvel-code-") + (kept.isEmpty() ? QStringLiteral("point") : kept);
}

QString posterShareMessage(bool english, const QrPoster& poster) {
    const QString name = poster.pointName.value_or(QString());
    const QString url = poster.qrUrl.value_or(QString());
    return pick(english, QStringLiteral("ادفع لـ ") + name + QStringLiteral(" عبر CorvelPay: ") + url,
                QStringLiteral("Pay ") + name + QStringLiteral(" with Corvel Pay: ") + url);
}

// The shop id stands in only when the name is absent.
QString nearbyTitle(const NearbyPoint& p) { return p.pointName.value_or(p.shopId); }

// Parts keep a fixed order of city, governorate, hours and closed mark. An open point adds no
// mark, so with no other part there is no subtitle at all.
std::optional<QString> nearbySubtitle(bool english, const NearbyPoint& p) {
    QStringList parts;
    for (const std::optional<QString>& part : {p.city, p.governorate, p.workingHours})
        if (part) parts << *part;
    if (!p.open) parts << pick(english, QStringLiteral("مغلقة الآن"), QStringLiteral("Closed now"));
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

}  // namespace ccash
