/*
 * Reads trust replies into records and turns their codes and numbers into texts, a colour and bar
 * fractions. CounterpartyTrustSummary reads its inner summary through TrustScoreSummary, which
 * reads the badges and components in turn, so a ReplyTypeError from a nested value ends the whole
 * read. TrustScoreCopy fixes its language when made and answers from that flag. Its code lookups
 * give the weakest wording for an unknown code, except component, which returns the code itself.
 */
#include "app/features/profile/reputation/domain/trust_score.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/contracts/contract_read.h"

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/profile/reputation/domain/reputation_read.h"

TrustScoreComponent TrustScoreComponent::fromJson(const json::Object& o) {
    return {ContractRead::anyTextOf(o.value(u"code")), ReplyStrict::fittingWhole(o, u"score").value_or(0), ReplyStrict::fittingWhole(o, u"maximum").value_or(0)};
}

TrustBadge TrustBadge::fromJson(const json::Object& o) {
    // Filled by position: code, Arabic, English. Swapping the two labels would still compile,
    // since all three are QString.
    return {ContractRead::anyTextOf(o.value(u"code")), ContractRead::anyTextOf(o.value(u"labelAr")), ContractRead::anyTextOf(o.value(u"labelEn"))};
}

TrustScoreSummary TrustScoreSummary::fromJson(const json::Object& o) {
    TrustScoreSummary s;
    s.publicAccountId = ContractRead::anyTextOf(o.value(u"publicAccountId"));
    s.score = ReplyStrict::fittingWhole(o, u"score").value_or(0);
    s.scoreBand = ContractRead::anyTextOf(o.value(u"scoreBand"), QStringLiteral("LOW"));
    s.recordStrength = ContractRead::anyTextOf(o.value(u"recordStrength"), QStringLiteral("NEW"));
    s.verificationLevel = ContractRead::anyTextOf(o.value(u"verificationLevel"), QStringLiteral("UNVERIFIED"));
    s.completedTrades = ReplyStrict::fittingWhole(o, u"completedTrades").value_or(0);
    s.fundedTrades = ReplyStrict::fittingWhole(o, u"fundedTrades").value_or(0);
    s.disputedTrades = ReplyStrict::fittingWhole(o, u"disputedTrades").value_or(0);
    // No default here: a missing rate stays absent instead of reading as 0 %.
    s.disputeRatePct = ReplyStrict::real(o, u"disputeRatePct");
    s.disputeRateHasEnoughData = ContractRead::isTrueOf(o.value(u"disputeRateHasEnoughData"));
    // The key must hold a list when present, but an element that is not an object is skipped.
    for (const json::Value& e : ReplyStrict::list(o, u"badges"))
        if (e.isObject()) s.badges.push_back(TrustBadge::fromJson(e.toObject()));
    for (const json::Value& e : ReplyStrict::list(o, u"components"))
        if (e.isObject()) s.components.push_back(TrustScoreComponent::fromJson(e.toObject()));
    if (!o.value(u"updatedAt").isNull()) {
        // A text that is not an ISO date leaves updatedAt absent and does not fail the read.
        const QDateTime t = QDateTime::fromString(ContractRead::anyTextOf(o.value(u"updatedAt")), Qt::ISODateWithMs);
        if (t.isValid()) s.updatedAt = t;
    }
    return s;
}

CounterpartyTrustSummary CounterpartyTrustSummary::fromJson(const json::Object& o) {
    CounterpartyTrustSummary c;
    c.publicAccountId = ContractRead::anyTextOf(o.value(u"publicAccountId"));
    c.displayName = ContractRead::trimmedTextOf(o.value(u"displayName"));
    c.avatarUrl = ContractRead::trimmedTextOf(o.value(u"avatarUrl"));
    const json::Value& trust = o.value(u"trust");
    // Checked by hand because a missing trust is allowed and any other non-object is not.
    if (!trust.isNull() && !trust.isObject()) throw ReplyTypeError(QStringLiteral("trust"));
    // An empty object runs the same reader, so a missing trust gives score 0, LOW, NEW and
    // UNVERIFIED.
    c.trust = TrustScoreSummary::fromJson(trust.isObject() ? trust.toObject() : json::Object());
    return c;
}

TrustScoreException::TrustScoreException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}

// Takes the language once; an instance held across a language switch keeps the old one, so callers
// need a new one after it.
TrustScoreCopy TrustScoreCopy::current() { return TrustScoreCopy(!RuntimeLocalizations::isEnglish()); }

QString TrustScoreCopy::band(const QString& code) const {
    if (code == u"EXCELLENT") return pick(QStringLiteral("ثقة ممتازة"), QStringLiteral("Excellent trust"));
    if (code == u"STRONG") return pick(QStringLiteral("ثقة قوية"), QStringLiteral("Strong trust"));
    if (code == u"FAIR") return pick(QStringLiteral("ثقة متوسطة"), QStringLiteral("Fair trust"));
    // Catches "LOW", the default band, as well as unknown codes.
    return pick(QStringLiteral("ثقة محدودة"), QStringLiteral("Limited trust"));
}

QString TrustScoreCopy::record(const QString& code) const {
    if (code == u"ESTABLISHED") return pick(QStringLiteral("سجل مستقر"), QStringLiteral("Established record"));
    if (code == u"GROWING") return pick(QStringLiteral("سجل متنامٍ"), QStringLiteral("Growing record"));
    if (code == u"LIMITED") return pick(QStringLiteral("سجل محدود"), QStringLiteral("Limited record"));
    return pick(QStringLiteral("سجل جديد"), QStringLiteral("New record"));
}

QString TrustScoreCopy::verificationLevel(const QString& code) const {
    if (code == u"ENHANCED") return pick(QStringLiteral("توثيق معزّز"), QStringLiteral("Enhanced verification"));
    if (code == u"VERIFIED") return pick(QStringLiteral("الهوية موثقة"), QStringLiteral("Identity verified"));
    if (code == u"BASIC") return pick(QStringLiteral("توثيق أساسي"), QStringLiteral("Basic verification"));
    return pick(QStringLiteral("غير موثّق"), QStringLiteral("Unverified"));
}

QString TrustScoreCopy::component(const QString& code) const {
    if (code == u"COMPLETION") return pick(QStringLiteral("إتمام الصفقات"), QStringLiteral("Deal completion"));
    if (code == u"DISPUTES") return pick(QStringLiteral("سجل النزاعات"), QStringLiteral("Dispute record"));
    if (code == u"VERIFICATION") return pick(QStringLiteral("التوثيق"), QStringLiteral("Verification"));
    if (code == u"STABILITY") return pick(QStringLiteral("استقرار الحساب"), QStringLiteral("Account stability"));
    if (code == u"CONDUCT") return pick(QStringLiteral("السجل النظامي"), QStringLiteral("Account conduct"));
    return code;
}

QString TrustScoreCopy::componentPoints(qint64 score, qint64 maximum) const {
    // Number, word, number: 18 and 25 stand around "of" in English. The direction passed follows
    // the same flag as the word.
    return bidi::figuresAround(QString::number(score), pick(QStringLiteral("من"), QStringLiteral("of")), QString::number(maximum),
                               arabic_ ? Qt::RightToLeft : Qt::LeftToRight);
}

QString TrustScoreCopy::deals(qint64 count) const {
    return QString::number(count) + pick(QStringLiteral(" صفقة"), QStringLiteral(" deals"));
}

QString TrustScoreCopy::dispute(double rate) const {
    // One decimal in each case: 12.34 gives 12.3% and 3 gives 3.0%. The rate is already a
    // percentage and is not multiplied.
    return QString::number(rate, 'f', 1) + pick(QStringLiteral("٪"), QStringLiteral("%"));
}

QColor trustScoreTone(qint64 score) {
    // The checks run from the top, so 70 is green, 69 amber and 49 red.
    if (score >= 70) return QColor(0xFF4DD2B5);
    if (score >= 50) return QColor(0xFFE59B47);
    return QColor(0xFFE26B6B);
}

double trustRingFraction(qint64 score) { return std::clamp<double>(double(score), 0.0, 100.0) / 100.0; }

double trustComponentFraction(const TrustScoreComponent& c) {
    // Guards the division; past it, 18 of 25 gives 0.72 and 30 of 25 is cut to 1.0.
    if (c.maximum <= 0) return 0;
    return std::clamp(double(c.score) / double(c.maximum), 0.0, 1.0);
}

bool shouldShowSellerTrustCard(const std::optional<QString>& myRole) {
    // An absent role becomes empty text and hides the card, while " Buyer " shows it.
    return myRole.value_or(QString()).trimmed().toLower() == u"buyer";
}
