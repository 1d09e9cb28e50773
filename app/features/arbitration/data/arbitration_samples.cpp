/*
 * Plays the arbitrator service in memory, with lists, a hash and a set as its whole state. An
 * assignment and its dispute share a number, so swapping the prefix leads from "asg-202" to
 * "dsp-202" and back. respond takes an offer off one list and, if accepted, puts its dispute on
 * the other, which opens the file and the recommendation to the caller. A recommendation goes from
 * absent to DRAFT to SENT. Refusals are thrown as ArbitratorException with a code, the same type
 * the HTTP repository throws.
 */
#include "app/features/arbitration/data/arbitration_samples.h"

#include <QDate>
#include <QTime>

#include "app/core/l10n/runtime_localizations.h"

namespace arbitration {

namespace {

// QString::replace edits in place, hence the copy. "asg-201" becomes "dsp-201"; an id without the
// prefix comes back unchanged.
QString arbSampleDispute(const QString& assignmentId) {
    QString d = assignmentId;
    return d.replace(QStringLiteral("asg-"), QStringLiteral("dsp-"));
}

// No time zone is given, so the moment is local time. The month is fixed and has 30 days: day 31
// would give an invalid date.
QDateTime arbSampleAt(int day, int hour) { return QDateTime(QDate(2026, 6, day), QTime(hour, 0)); }

// Fills the fields the samples share, then picks the story by id. Ids without a branch, "dsp-101"
// among them, fall through to the phone at the end. openCase calls this only for accepted
// disputes.
DisputeFile arbSampleFile(const QString& disputeId) {
    DisputeFile f;
    f.id = disputeId;
    f.status = DisputeFileStatus::underReview;
    f.openedByRole = DisputePartyRole::buyer;
    f.disputeType = QStringLiteral("QUALITY");
    f.arbitrated = true;
    if (disputeId == u"dsp-201") {
        // The first offer is a case of its own, not the draft's phone again.
        f.disputeReason = tr2(QStringLiteral("وصلت الغسّالة بموديل أقدم من المعروض، وبابها لا يُغلق جيدًا."),
                              QStringLiteral("The washing machine arrived as an older model than listed, and its door does not close well."));
        // Minor units as text. The amount and the opening time are written again in caseOf and
        // must match there, or the list and the file would disagree about one case.
        f.amountMinor = QStringLiteral("1420000");
        f.openedAt = arbSampleAt(25, 16);
        // Messages run in time order, the first an hour after the opening: opened on day 25 at 16,
        // then day 25 at 17, day 26 at 9 and day 27 at 10.
        f.messages = {
            {DisputePartyRole::buyer,
             tr2(QStringLiteral("رقم الموديل على الملصق غير الذي في الإعلان."), QStringLiteral("The model number on the label is not the one in the listing.")),
             arbSampleAt(25, 17)},
            {DisputePartyRole::seller,
             tr2(QStringLiteral("الموديل نفسه بتصميم مختلف، والباب يحتاج ضبطًا بسيطًا."),
                 QStringLiteral("It is the same model in another design; the door needs a small adjustment.")),
             arbSampleAt(26, 9)},
            {DisputePartyRole::admin,
             tr2(QStringLiteral("أُحيل النزاع للتحكيم."), QStringLiteral("The dispute was referred to arbitration.")), arbSampleAt(27, 10)},
        };
        // The dispute id is part of the address, so sample cases do not share media.
        const QString media = QStringLiteral("https://media.corvelpay.com/samples/disputes/") + disputeId;
        f.evidence = {{DisputePartyRole::buyer, media + QStringLiteral("/evidence-1.jpg")}};
        f.inspectionMedia = {{QStringLiteral("IMAGE"), media + QStringLiteral("/label-1.jpg")}};
        return f;
    }
    if (disputeId == u"dsp-202") {
        // A design service: its own complaint and messages, referred after it was opened.
        f.disputeReason = tr2(QStringLiteral("سُلّمت الهوية البصرية بشعار واحد بدل ثلاثة مقترحات، وبلا ملفات الطباعة المتفق عليها."),
                              QStringLiteral("The visual identity came with one logo instead of three proposals, and without the print files agreed on."));
        f.amountMinor = QStringLiteral("1250000");
        f.openedAt = arbSampleAt(27, 15);
        f.messages = {
            {DisputePartyRole::buyer,
             tr2(QStringLiteral("الاتفاق كان ثلاثة مقترحات للشعار وملفات جاهزة للطباعة."),
                 QStringLiteral("We agreed on three logo proposals and files ready for print.")),
             arbSampleAt(27, 16)},
            {DisputePartyRole::seller,
             tr2(QStringLiteral("أرسلت المقترحين الآخرين في المحادثة، وملفات الطباعة تُسلَّم بعد الموافقة على الشعار."),
                 QStringLiteral("I sent the other two proposals in the chat; the print files come once the logo is approved.")),
             arbSampleAt(28, 10)},
            {DisputePartyRole::admin,
             tr2(QStringLiteral("أُحيل النزاع للتحكيم."), QStringLiteral("The dispute was referred to arbitration.")), arbSampleAt(29, 11)},
        };
        const QString media = QStringLiteral("https://media.corvelpay.com/samples/disputes/") + disputeId;
        // Both parties hand in evidence here, and inspectionMedia stays empty: the one sample case
        // without it.
        f.evidence = {{DisputePartyRole::buyer, media + QStringLiteral("/agreement-1.png")},
                      {DisputePartyRole::seller, media + QStringLiteral("/proposals-1.png")}};
        return f;
    }
    f.disputeReason = tr2(QStringLiteral("وصل الجهاز بشاشة مخدوشة وبطارية 71٪، والإعلان قال «كالجديد»."),
                          QStringLiteral("The phone arrived with a scratched screen and a 71% battery; the listing said \"like new\"."));
    f.amountMinor = QStringLiteral("875000");
    f.openedAt = arbSampleAt(24, 11);
    f.messages = {
        {DisputePartyRole::buyer,
         tr2(QStringLiteral("صوّرت الجهاز لحظة فتح العلبة، الخدش واضح."), QStringLiteral("I filmed the unboxing; the scratch is plain to see.")),
         arbSampleAt(24, 12)},
        {DisputePartyRole::seller,
         tr2(QStringLiteral("الجهاز خرج سليمًا، والخدش من الشحن على الأرجح."), QStringLiteral("The phone left in good shape; the scratch is most likely from shipping.")),
         arbSampleAt(25, 9)},
        {DisputePartyRole::admin,
         tr2(QStringLiteral("أُحيل النزاع للتحكيم."), QStringLiteral("The dispute was referred to arbitration.")), arbSampleAt(26, 10)},
    };
    const QString media = QStringLiteral("https://media.corvelpay.com/samples/disputes/") + disputeId;
    // The seller's second item has no address, so whatever shows the evidence must cope with an
    // entry that has no link.
    f.evidence = {{DisputePartyRole::buyer, media + QStringLiteral("/evidence-1.jpg")},
                  {DisputePartyRole::seller, media + QStringLiteral("/evidence-2.jpg")},
                  {DisputePartyRole::seller, std::nullopt}};
    // The one sample with both kinds of media; "dsp-201" has an image only.
    f.inspectionMedia = {{QStringLiteral("IMAGE"), media + QStringLiteral("/unboxing-1.jpg")},
                         {QStringLiteral("VIDEO"), media + QStringLiteral("/unboxing.mp4")}};
    return f;
}

}  // namespace

// Starts with two offers and one accepted dispute that already has a draft. tr2 picks the draft's
// language here, once, so this text stays as it is after a language switch, while the case texts
// are built anew on later calls.
SampleArbitratorRepository::SampleArbitratorRepository() {
    offered_ = {QString::fromLatin1(kSampleOfferAssignment), QStringLiteral("asg-202")};
    accepted_ = {QString::fromLatin1(kSampleDraftDispute)};
    ArbitratorRecommendation draft;
    draft.status = QStringLiteral("DRAFT");
    draft.summary = tr2(QStringLiteral("يُردّ جزء للمشتري لعيب لم يُذكر."), QStringLiteral("Part goes back to the buyer for an undisclosed fault."));
    draft.opinion = tr2(QStringLiteral("صور الاستلام تُظهر الخدش قبل أي استخدام."), QStringLiteral("The unboxing photos show the scratch before any use."));
    draft.agreedPoints = tr2(QStringLiteral("الجهاز يعمل."), QStringLiteral("The phone works."));
    draft.buyerPercent = 40;
    // Keyed by dispute id, as in accepted_, so the draft belongs to a case that recommendation()
    // lets through.
    recommendations_.insert(QString::fromLatin1(kSampleDraftDispute), draft);
}

// The content depends on disputeId alone; assignmentId is only copied into the record. Offers pass
// their assignment id, accepted cases a made-up "case-" id. A dispute without a branch gets the
// phone's data.
ArbitrationCase SampleArbitratorRepository::caseOf(const QString& assignmentId, const QString& disputeId) const {
    ArbitrationCase c;
    c.id = assignmentId;
    c.disputeId = disputeId;
    if (disputeId == u"dsp-202") {
        c.categoryLabel = tr2(QStringLiteral("خدمات رقمية"), QStringLiteral("Digital services"));
        c.categorySensitive = true;
        c.amountMinor = QStringLiteral("1250000");
        c.tradeDescription = tr2(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), QStringLiteral("A visual identity for an online store"));
        c.openedAt = arbSampleAt(27, 15);
    } else if (disputeId == u"dsp-201") {
        c.categoryLabel = tr2(QStringLiteral("أجهزة منزلية"), QStringLiteral("Home appliances"));
        c.amountMinor = QStringLiteral("1420000");
        c.tradeDescription = tr2(QStringLiteral("غسّالة أوتوماتيك 8 كيلو"), QStringLiteral("An 8 kg automatic washing machine"));
        c.openedAt = arbSampleAt(25, 16);
    } else {
        c.categoryLabel = tr2(QStringLiteral("أجهزة إلكترونية"), QStringLiteral("Electronics"));
        c.amountMinor = QStringLiteral("875000");
        c.tradeDescription = tr2(QStringLiteral("هاتف مستعمل «كالجديد» مع العلبة"), QStringLiteral("A used phone \"like new\" with its box"));
        c.openedAt = arbSampleAt(24, 11);
    }
    // Joined in on each call, so a case listed after sendRecommendation shows SENT where it showed
    // DRAFT before. With no recommendation the field keeps its default.
    if (auto it = recommendations_.constFind(disputeId); it != recommendations_.constEnd()) c.recommendationStatus = it->status;
    return c;
}

QCoro::Task<std::vector<ArbitrationCase>> SampleArbitratorRepository::offers() {
    std::vector<ArbitrationCase> out;
    for (const QString& a : offered_) out.push_back(caseOf(a, arbSampleDispute(a)));
    co_return out;
}

QCoro::Task<std::vector<ArbitrationCase>> SampleArbitratorRepository::cases() {
    std::vector<ArbitrationCase> out;
    // Gives ids such as "case-dsp-101". They are never in offered_, so respond refuses them.
    for (const QString& d : accepted_) out.push_back(caseOf(QStringLiteral("case-") + d, d));
    co_return out;
}

QCoro::Task<void> SampleArbitratorRepository::respond(QString assignmentId, bool accept) {
    // removeOne both tests and removes, so an unknown id or a second answer throws with nothing
    // changed. A declined offer is then on neither list, and openCase refuses its dispute.
    if (!offered_.removeOne(assignmentId)) throw ArbitratorException(QStringLiteral("ARBITRATOR_ASSIGNMENT_INVALID_STATE"));
    // Goes to the front to keep the newest first: accepting "asg-202" at the start gives
    // "dsp-202", "dsp-101".
    if (accept) accepted_.prepend(arbSampleDispute(assignmentId));
    co_return;
}

// Three outcomes: an accepted dispute gives summary and file, one still on offer gives the summary
// alone, and the rest are refused.
QCoro::Task<ArbitrationCaseFile> SampleArbitratorRepository::openCase(QString disputeId) {
    ArbitrationCaseFile f;
    if (accepted_.contains(disputeId)) {
        f.summary = caseOf(QStringLiteral("case-") + disputeId, disputeId);
        f.file = arbSampleFile(disputeId);
    } else {
        // The reverse of arbSampleDispute, made on a copy: "dsp-202" is looked up as "asg-202".
        const QString assignment = QString(disputeId).replace(QStringLiteral("dsp-"), QStringLiteral("asg-"));
        if (!offered_.contains(assignment)) throw ArbitratorException(QStringLiteral("ARBITRATOR_FORBIDDEN"));
        // file is left unset; that is how a caller tells an offer from an accepted case.
        f.summary = caseOf(assignment, disputeId);
    }
    co_return f;
}

// A case the arbitrator does not hold throws, while a held case with nothing written gives an
// empty optional.
QCoro::Task<std::optional<ArbitratorRecommendation>> SampleArbitratorRepository::recommendation(QString disputeId) {
    if (!accepted_.contains(disputeId)) throw ArbitratorException(QStringLiteral("ARBITRATOR_FORBIDDEN"));
    auto it = recommendations_.constFind(disputeId);
    if (it == recommendations_.constEnd()) co_return std::nullopt;
    co_return *it;
}

// Checks run in order of access, state, then text, and the first that fails decides the code. They
// all come before the insert, so a refused write leaves the stored recommendation as it was.
QCoro::Task<void> SampleArbitratorRepository::writeRecommendation(QString disputeId, RecommendationInput in) {
    if (!accepted_.contains(disputeId)) throw ArbitratorException(QStringLiteral("ARBITRATOR_FORBIDDEN"));
    if (auto it = recommendations_.constFind(disputeId); it != recommendations_.constEnd() && !it->editable())
        throw ArbitratorException(QStringLiteral("ARBITRATOR_RECOMMENDATION_INVALID_STATE"));
    // Text of spaces alone counts as missing.
    if (in.summary.trimmed().isEmpty() || in.opinion.trimmed().isEmpty())
        throw ArbitratorException(QStringLiteral("ARBITRATOR_RECOMMENDATION_INVALID"));
    // "  " becomes an empty optional and " ok " becomes "ok", so readers never meet a blank
    // optional text.
    const auto optionalText = [](const QString& t) { return t.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(t.trimmed()); };
    // Built from nothing and not merged with the stored one: an optional field left blank now
    // erases what an earlier draft had there.
    ArbitratorRecommendation r;
    r.status = QStringLiteral("DRAFT");
    r.summary = in.summary.trimmed();
    r.opinion = in.opinion.trimmed();
    r.agreedPoints = optionalText(in.agreedPoints);
    r.disputedPoints = optionalText(in.disputedPoints);
    r.shippingReturnRuling = optionalText(in.shippingReturnRuling);
    r.buyerPercent = in.buyerPercent;
    recommendations_.insert(disputeId, r);
    co_return;
}

// Needs no look at accepted_: recommendations are stored only for accepted disputes, and nothing
// leaves that list. A dispute without one therefore fails with the state code, not with
// ARBITRATOR_FORBIDDEN.
QCoro::Task<void> SampleArbitratorRepository::sendRecommendation(QString disputeId) {
    auto it = recommendations_.find(disputeId);
    if (it == recommendations_.end() || !it->editable()) throw ArbitratorException(QStringLiteral("ARBITRATOR_RECOMMENDATION_INVALID_STATE"));
    // find on the non-const hash gives an iterator into it, so this changes the stored entry
    // itself.
    it->status = QStringLiteral("SENT");
    co_return;
}

// Both consents are needed. A refused application leaves lastApplication at the previous accepted
// one.
QCoro::Task<void> SampleArbitratorRepository::apply(ArbitratorApplicationInput input) {
    if (!input.neutralityConsent || !input.confidentialityConsent) throw ArbitratorException(QStringLiteral("ARBITRATOR_CONSENT_REQUIRED"));
    lastApplication = std::move(input);
    co_return;
}

// The codes are fixed, while the labels are picked by tr2 on each call.
QCoro::Task<std::vector<ArbitrationCategory>> SampleArbitratorRepository::categories() {
    co_return std::vector<ArbitrationCategory>{{QStringLiteral("ELECTRONICS"), tr2(QStringLiteral("أجهزة إلكترونية"), QStringLiteral("Electronics"))},
                                               {QStringLiteral("CARS"), tr2(QStringLiteral("سيارات"), QStringLiteral("Cars"))},
                                               {QStringLiteral("DIGITAL_SERVICES"), tr2(QStringLiteral("خدمات رقمية"), QStringLiteral("Digital services"))},
                                               {QStringLiteral("REAL_ESTATE"), tr2(QStringLiteral("عقارات"), QStringLiteral("Real estate"))}};
}

// The rating and the comment are not kept, only the dispute id, so ratingsSent counts rated
// disputes. accepted_ plays no part, as it is a deal party who rates.
QCoro::Task<void> SampleArbitratorRepository::rateArbitrator(QString disputeId, int, QString) {
    if (rated_.contains(disputeId)) throw ArbitratorException(QStringLiteral("RATING_ALREADY_SUBMITTED"));
    rated_.insert(disputeId);
    co_return;
}

}  // namespace arbitration
