/*
 * Reads rating replies into the rating types, writes a draft rating as JSON, and maps the
 * enumerations to their wire texts and labels. Each enumeration is tied to a table by position:
 * the enumerator's number is the row's index, and the lists of all values count through the
 * table's length. Reading is strict about lists and whole numbers, which throw ReplyTypeError on a
 * wrong type, and lenient elsewhere, where a default or an absent value is used. The larger
 * readers call the smaller ones, so an error inside a nested rating ends the whole read.
 */
#include "app/features/profile/reputation/domain/seller_rating.h"

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/profile/reputation/domain/reputation_read.h"

namespace {

// One enumerator's wire text and labels; the Arabic label does not fit Latin-1, so labels are
// decoded as UTF-8.
struct RatingWordRow {
    const char* wire;
    const char* en;
    const char* ar;
};

// Row order must follow WouldDealAgain: no is 2 and picks the third row. A swapped row would
// compile and send the wrong answer.
const RatingWordRow kDealAgainRows[] = {{"YES", "Yes", "نعم"}, {"MAYBE", "Maybe", "ربما"}, {"NO", "No", "لا"}};

// Same order as SellerRatingTag, one row for each enumerator: late is 9 and finds "LATE" in the
// tenth row. A tag added without its row would make int(t) index past the end.
const RatingWordRow kTagRows[] = {
    {"AGREEMENT_MATCHED", "Matched the agreement", "مطابق للاتفاق"},
    {"ON_TIME", "On time", "ملتزم بالموعد"},
    {"RESPONSIVE", "Responsive", "سريع الاستجابة"},
    {"CLEAR", "Clear to deal with", "واضح في التعامل"},
    {"COOPERATIVE", "Cooperative", "متعاون"},
    {"HANDLED_PROBLEM_WELL", "Handled the problem well", "أحسن التعامل مع المشكلة"},
    {"QUALITY_EXECUTION", "High-quality execution", "تنفيذ متقن"},
    {"ORGANIZED_DELIVERY", "Organized delivery", "تسليم منظم"},
    {"AGREEMENT_MISMATCH", "Did not match the agreement", "غير مطابق للاتفاق"},
    {"LATE", "Late", "تأخر عن الموعد"},
    {"POOR_COMMUNICATION", "Poor communication", "ضعيف التواصل"},
    {"CHANGED_TERMS", "Changed the terms", "غيّر الشروط"},
    {"REQUESTED_OFF_AGREEMENT_ACTION", "Requested an action outside the agreement", "طلب إجراء خارج الاتفاق"},
    {"UNCOOPERATIVE_ON_PROBLEM", "Was not cooperative when a problem arose", "لم يتعاون عند المشكلة"},
    {"QUALITY_BELOW_EXPECTED", "Quality was below expectations", "التنفيذ أقل من المتوقع"},
    {"DISORGANIZED_DELIVERY", "Disorganized delivery", "التسليم غير منظم"},
};

const RatingWordRow kAppealRows[] = {
    {"NOT_ABOUT_TRADE", "Not about the deal", "لا يتعلق بالصفقة"},
    {"PERSONAL_DATA", "Contains personal data", "يتضمن بيانات شخصية"},
    {"ABUSE_OR_THREAT", "Abuse or threat", "إساءة أو تهديد"},
    {"ADVERTISING_OR_SUSPICIOUS_LINK", "Advertising or a suspicious link", "إعلان أو رابط مشبوه"},
    {"EXTORTION", "Extortion", "ابتزاز"},
    {"LINKED_ACCOUNT", "Linked or manipulated account", "حساب مرتبط أو متلاعب"},
    {"UNSUBSTANTIATED_ACCUSATION", "Unsubstantiated accusation", "اتهام بلا دليل"},
    {"CONFIDENTIAL_INFORMATION", "Confidential information", "معلومات سرية"},
    {"FABRICATED_TRADE", "Fabricated deal", "صفقة غير حقيقية"},
};

// Asks for the language on each call, so a label fetched after a language switch is in the new
// language.
QString ratingWordLabel(const RatingWordRow& r) {
    return RuntimeLocalizations::isEnglish() ? QString::fromUtf8(r.en) : QString::fromUtf8(r.ar);
}

// Casts 0 to N - 1 to E, which holds only while the enumerators are numbered from 0 without gaps.
// N is the table's row count, so a table of three rows gives three values.
template <class E, std::size_t N>
std::vector<E> ratingEnumAll() {
    std::vector<E> out;
    for (std::size_t i = 0; i < N; ++i) out.push_back(static_cast<E>(i));
    return out;
}

// Null and text that is not an ISO date both give nullopt; a bad date does not fail the read.
std::optional<QDateTime> ratingDateOf(const json::Object& o, QStringView key) {
    if (o.value(key).isNull()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(ContractRead::anyTextOf(o.value(key)), Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    return t;
}

}  // namespace

QString wouldDealAgainWire(WouldDealAgain v) { return QString::fromLatin1(kDealAgainRows[int(v)].wire); }
QString wouldDealAgainLabel(WouldDealAgain v) { return ratingWordLabel(kDealAgainRows[int(v)]); }
const std::vector<WouldDealAgain>& allWouldDealAgain() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const auto all = ratingEnumAll<WouldDealAgain, std::size(kDealAgainRows)>();
    return all;
}

QString sellerRatingTagWire(SellerRatingTag t) { return QString::fromLatin1(kTagRows[int(t)].wire); }
QString sellerRatingTagLabel(SellerRatingTag t) { return ratingWordLabel(kTagRows[int(t)]); }
const std::vector<SellerRatingTag>& allSellerRatingTags() {
    static const auto all = ratingEnumAll<SellerRatingTag, std::size(kTagRows)>();
    return all;
}

QString appealReasonCode(SellerRatingAppealReason r) { return QString::fromLatin1(kAppealRows[int(r)].wire); }
QString appealReasonLabel(SellerRatingAppealReason r) { return ratingWordLabel(kAppealRows[int(r)]); }
const std::vector<SellerRatingAppealReason>& allAppealReasons() {
    static const auto all = ratingEnumAll<SellerRatingAppealReason, std::size(kAppealRows)>();
    return all;
}

// Walks the enumeration, not the input, which gives the fixed order and removes repeats: {"LATE",
// "ON_TIME", "LATE"} becomes onTime, late.
std::vector<SellerRatingTag> sellerRatingTagsFrom(const QStringList& wires) {
    std::vector<SellerRatingTag> out;
    for (SellerRatingTag t : allSellerRatingTags())
        if (wires.contains(sellerRatingTagWire(t))) out.push_back(t);
    return out;
}

json::Object SellerRatingDraft::toJson() const {
    json::Array tagList;
    for (SellerRatingTag t : tags) tagList.push_back(sellerRatingTagWire(t));
    return json::Object{{QStringLiteral("score"), score},
                        {QStringLiteral("agreementScore"), agreementScore},
                        {QStringLiteral("timelinessScore"), timelinessScore},
                        {QStringLiteral("communicationScore"), communicationScore},
                        {QStringLiteral("problemHandlingScore"), problemHandlingScore},
                        {QStringLiteral("wouldDealAgain"), wouldDealAgainWire(wouldDealAgain)},
                        {QStringLiteral("tags"), std::move(tagList)}};
}

CurrentSellerRating CurrentSellerRating::fromJson(const json::Object& o) {
    CurrentSellerRating r;
    r.id = ContractRead::anyTextOf(o.value(u"id"));
    // A missing or null score becomes 0, while a text such as "5" throws ReplyTypeError.
    r.score = ReplyStrict::fittingWhole(o, u"score").value_or(0);
    r.agreementScore = ReplyStrict::fittingWhole(o, u"agreementScore").value_or(0);
    r.timelinessScore = ReplyStrict::fittingWhole(o, u"timelinessScore").value_or(0);
    r.communicationScore = ReplyStrict::fittingWhole(o, u"communicationScore").value_or(0);
    r.problemHandlingScore = ReplyStrict::fittingWhole(o, u"problemHandlingScore").value_or(0);
    const QString answer = ContractRead::anyTextOf(o.value(u"wouldDealAgain"));
    // Stays maybe for a missing or unknown answer; the match is exact, so "yes" in lower case also
    // ends as maybe.
    r.wouldDealAgain = WouldDealAgain::maybe;
    for (WouldDealAgain v : allWouldDealAgain())
        if (wouldDealAgainWire(v) == answer) {
            r.wouldDealAgain = v;
            break;
        }
    QStringList wires;
    for (const json::Value& e : ReplyStrict::list(o, u"tags")) wires.append(ContractRead::anyTextOf(e));
    r.tags = sellerRatingTagsFrom(wires);
    ReplyStrict::list(o, u"riskFlags");  // must be a list when present
    r.riskStatus = ContractRead::anyTextOf(o.value(u"riskStatus"), QStringLiteral("CLEAR"));
    r.lastEditedAt = ratingDateOf(o, u"lastEditedAt");
    return r;
}

TradeRatingEligibility TradeRatingEligibility::fromJson(const json::Object& o) {
    TradeRatingEligibility e;
    e.canRate = ContractRead::isTrueOf(o.value(u"canRate"));
    e.alreadyRated = ContractRead::isTrueOf(o.value(u"alreadyRated"));
    // Null must be skipped here, or an absent reason would turn into a present text.
    if (!o.value(u"reasonCode").isNull()) e.reasonCode = ContractRead::anyTextOf(o.value(u"reasonCode"));
    e.canEdit = ContractRead::isTrueOf(o.value(u"canEdit"));
    const json::Value& current = o.value(u"currentRating");
    // Anything but an object counts as no rating, yet a wrong type inside the object still throws
    // out of this read.
    if (current.isObject()) e.currentRating = CurrentSellerRating::fromJson(current.toObject());
    return e;
}

SellerRatingAppeal SellerRatingAppeal::fromJson(const json::Object& o) {
    SellerRatingAppeal a;
    a.status = ContractRead::anyTextOf(o.value(u"status"), QStringLiteral("PENDING"));
    if (!o.value(u"reviewerNote").isNull()) a.reviewerNote = ContractRead::anyTextOf(o.value(u"reviewerNote"));
    return a;
}

SellerReceivedRating SellerReceivedRating::fromJson(const json::Object& o) {
    SellerReceivedRating r;
    // The rating's keys lie in the same object as isPublished and appeal, so o itself is passed
    // on.
    r.rating = CurrentSellerRating::fromJson(o);
    r.isPublished = ContractRead::isTrueOf(o.value(u"isPublished"));
    const json::Value& appeal = o.value(u"appeal");
    if (appeal.isObject()) r.appeal = SellerRatingAppeal::fromJson(appeal.toObject());
    return r;
}

SellerReceivedRatingsPage SellerReceivedRatingsPage::fromJson(const json::Object& o) {
    SellerReceivedRatingsPage p;
    // Elements that are not objects are left out, so ratings can be shorter than the list
    // received; total is the reply's own number and is not adjusted.
    for (const json::Value& e : ReplyStrict::list(o, u"ratings"))
        if (e.isObject()) p.ratings.push_back(SellerReceivedRating::fromJson(e.toObject()));
    p.total = ReplyStrict::fittingWhole(o, u"total").value_or(0);
    // The page and limit are read only so that a wrong type fails the read; their values are
    // dropped.
    ReplyStrict::fittingWhole(o, u"page").value_or(0);
    ReplyStrict::fittingWhole(o, u"limit").value_or(0);
    return p;
}

SellerRatingSummary SellerRatingSummary::fromJson(const json::Object& o) {
    SellerRatingSummary s;
    const json::Value& avg = o.value(u"displayAverageScore");
    // A value that is not a number leaves the average absent, where a wrong type under
    // totalRatings would throw.
    if (avg.isNumber()) s.displayAverageScore = avg.toDouble();
    s.totalRatings = ReplyStrict::fittingWhole(o, u"totalRatings").value_or(0);
    s.hasEnoughData = ContractRead::isTrueOf(o.value(u"hasEnoughData"));
    return s;
}

SellerRatingException::SellerRatingException(QString code) : code_(std::move(code)), what_(toString().toStdString()) {}
