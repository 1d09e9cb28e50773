/*
 * Turns dispute data into the texts and decisions shown to the two sides of a deal: wizard steps,
 * deadline lines, verdict amounts and error messages. The free functions keep no state that
 * changes between calls, and those that measure a deadline take the current time as an argument.
 * Only DisputeWizardModel has a course to follow: next() checks a step before it moves on, and
 * result() hands over the answers once the last step is reached. Status, type and error codes that
 * match nothing known end in a general text, not in a failure.
 */
#include "app/features/trades/domain/dispute_rules.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/features/trades/domain/create_deal_rules.h"

bool DisputeAppealInfo::isAccepted() const { return status.toUpper() == QStringLiteral("ACCEPTED"); }
bool DisputeAppealInfo::isPending() const { return status.toUpper() == QStringLiteral("PENDING"); }

// A stated resolution wins, and without a pending ruling there is nothing to infer. Otherwise the
// split decides: seller "0" and buyer "5000" give FULL_REFUND, seller "3000" and buyer "2000" give
// PARTIAL, seller "5000" and buyer "0" give RELEASED.
std::optional<QString> DisputeFile::effectiveResolutionType() const {
    if (resolutionType) return resolutionType;
    if (!rulingPending()) return std::nullopt;
    // An amount that is absent or does not parse counts as zero, so the comparisons below need no
    // further checks.
    const auto whole = [](const std::optional<QString>& t) -> MinorUnits {
        return t ? parseDecimalInteger(*t).value_or(0) : MinorUnits(0);
    };
    // The seller's share is tested first. Past this line it is not zero, so the buyer's share
    // alone separates a split from a full release.
    if (whole(sellerAmount) == 0) return QStringLiteral("FULL_REFUND");
    if (whole(buyerAmount) != 0) return QStringLiteral("PARTIAL");
    return QStringLiteral("RELEASED");
}

namespace dispute_rules {

namespace {
QString disputeTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }
}  // namespace

const std::vector<DisputeReason>& allReasons() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<DisputeReason> all{DisputeReason::notMatching, DisputeReason::damaged,
                                                DisputeReason::notArrived,  DisputeReason::incomplete,
                                                DisputeReason::notPerformed, DisputeReason::other};
    return all;
}

QString reasonLabel(DisputeReason r) {
    switch (r) {
    case DisputeReason::notMatching: return disputeTr("غير مطابق للوصف", "Not as described");
    case DisputeReason::damaged: return disputeTr("تالف أو به عيب", "Damaged or defective");
    case DisputeReason::notArrived: return disputeTr("لم يصل رغم إعلان التسليم", "Not received despite delivery notice");
    case DisputeReason::incomplete: return disputeTr("ناقص", "Incomplete");
    case DisputeReason::notPerformed: return disputeTr("البائع لم ينفّذ ما اتُّفق عليه", "The seller did not perform as agreed");
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case DisputeReason::other: break;
    }
    return disputeTr("سبب آخر", "Another reason");
}

// Several reasons share one type: notMatching, damaged and other all become QUALITY. The chosen
// reason therefore can't be recovered from the type; reasonText() carries it in words by starting
// with its label.
QString reasonDisputeType(DisputeReason r) {
    switch (r) {
    case DisputeReason::notArrived: return QStringLiteral("NOT_DELIVERED");
    case DisputeReason::incomplete: return QStringLiteral("PARTIAL");
    case DisputeReason::notPerformed: return QStringLiteral("FRAUD");
    default: return QStringLiteral("QUALITY");
    }
}

QString reasonName(DisputeReason r) {
    // Indexed by the enum value without a range check, so each reason needs an entry here, in the
    // order of its declaration.
    static const char* names[] = {"notMatching", "damaged", "notArrived", "incomplete", "notPerformed", "other"};
    return QStringLiteral("DisputeReason.") + QLatin1String(names[int(r)]);
}

QString statusName(DisputeFileStatus s) {
    // Same rule as for the reasons: ten statuses, ten names, in the order of DisputeFileStatus.
    static const char* names[] = {"open",    "sellerResponded", "underReview",  "escalated", "resolvedBuyer",
                                  "resolvedSeller", "partial",   "autoRefunded", "closed",    "unknown"};
    return QStringLiteral("DisputeFileStatus.") + QLatin1String(names[int(s)]);
}

QString roleName(DisputePartyRole r) {
    static const char* names[] = {"buyer", "seller", "admin", "unknown"};
    return QStringLiteral("DisputePartyRole.") + QLatin1String(names[int(r)]);
}

QString evidenceFileName(const QString& pickedName) {
    return create_deal::safeUploadName(pickedName, QStringLiteral("evidence.jpg"));
}

// A picker may report no type or only spaces. JPEG is then assumed, which agrees with the
// "evidence.jpg" name used above.
QString evidenceContentType(const QString& mimeType) {
    const QString m = mimeType.trimmed();
    return m.isEmpty() ? QStringLiteral("image/jpeg") : m;
}

// Moves on by at most one step and only if the current one is complete. The old error is dropped
// first, so a message from an earlier try never outlives a successful one. On step 2 nothing is
// left to check and the step stays as it is.
void DisputeWizardModel::next() {
    error_.reset();
    if (step_ == 0) {
        if (!reason_) error_ = disputeTr("اختر سبب النزاع", "Choose the dispute reason");
        else step_ = 1;
    } else if (step_ == 1) {
        // Spaces at either end don't count: nine letters followed by a space are still too short.
        // The minimum is repeated in the error text below, so the two must change together.
        if (description.trimmed().size() >= 10) step_ = 2;
        else
            error_ = disputeTr("اكتب وصفًا واضحًا للمشكلة (١٠ أحرف على الأقل)",
                               "Write a clear description of the problem (at least 10 characters)");
    }
}

// Stops at the first step. The reason, description, tracking number and photos are kept, so going
// back loses no input.
void DisputeWizardModel::previous() {
    if (step_ > 0) --step_;
}

void DisputeWizardModel::addEvidence(const std::vector<EvidencePhoto>& picked) {
    for (const EvidencePhoto& p : picked) {
        // Asked again for each photo because every push uses up a place. With three photos held
        // and four picked, the first two are added and the others are dropped.
        if (!canAddEvidence()) break;
        evidence_.push_back(p);
    }
}

void DisputeWizardModel::removeEvidence(int index) {
    // An index outside the list is ignored; erasing at such a position would be undefined
    // behaviour.
    if (index >= 0 && index < int(evidence_.size())) evidence_.erase(evidence_.begin() + index);
}

QString DisputeWizardModel::title() const {
    // Steps are stored as 0 to 2 and shown as 1 to 3. The total is written into both texts, so
    // another step means changing them too.
    const QString n = QString::number(step_ + 1);
    return tr2(QStringLiteral("فتح نزاع · الخطوة ") + n + QStringLiteral(" من ٣"),
               QStringLiteral("Open a dispute · Step ") + n + QStringLiteral(" of 3"));
}

QString DisputeWizardModel::evidenceButtonLabel() const {
    if (evidence_.empty()) return disputeTr("إضافة صور كأدلة (اختياري)", "Add photos as evidence (optional)");
    const QString n = QString::number(evidence_.size());
    // The limit of five is spelled out in both languages and has to follow kMaxEvidence.
    return tr2(QStringLiteral("الأدلة المرفقة: ") + n + QStringLiteral(" من ٥ — أضف المزيد"),
               QStringLiteral("Attached evidence: ") + n + QStringLiteral(" of 5 — add more"));
}

// Step 2 can be reached only through next(), which has checked the reason and the length of the
// description on the way. The photos are copied, so the model keeps its own list afterwards.
std::optional<DisputeWizardResult> DisputeWizardModel::result() const {
    if (step_ != 2 || !reason_) return std::nullopt;
    return DisputeWizardResult{reasonDisputeType(*reason_), reasonText(*reason_, description, tracking), evidence_};
}

QString reasonText(DisputeReason reason, const QString& description, const QString& tracking) {
    QString text = reasonLabel(reason) + QStringLiteral(" — ") + description.trimmed();
    // A tracking number of only spaces counts as none, and the text then ends with the
    // description.
    if (!tracking.trimmed().isEmpty()) text += QStringLiteral("\nرقم تتبع الشحنة: ") + tracking.trimmed();
    return text;
}

QString stageLabel(const std::optional<QString>& disputeStatus) {
    // A missing status becomes an empty string, matches no comparison and gets the general text at
    // the end.
    const QString s = disputeStatus.value_or(QString()).toUpper();
    if (s == QStringLiteral("OPEN")) return disputeTr("مفتوح — بانتظار رد البائع", "Open — waiting for the seller's reply");
    if (s == QStringLiteral("SELLER_RESPONDED")) return disputeTr("ردّ البائع — قيد المراجعة", "Seller replied — under review");
    if (s == QStringLiteral("UNDER_REVIEW")) return disputeTr("قيد مراجعة المحكّم", "Under the arbitrator's review");
    if (s == QStringLiteral("ESCALATED")) return disputeTr("مُصعَّد للمراجعة العليا", "Escalated to higher review");
    return disputeTr("قيد المتابعة", "Being followed up");
}

// Compares the code exactly as given, so lower-case text falls through to "Another reason".
// infoTypeLabel() knows the same codes but ignores case and uses its own wording.
QString followUpTypeLabel(const QString& t) {
    if (t == QStringLiteral("NOT_DELIVERED")) return disputeTr("لم يصل رغم إعلان التسليم", "Not received despite the delivery notice");
    if (t == QStringLiteral("PARTIAL")) return disputeTr("ناقص", "Incomplete");
    if (t == QStringLiteral("FRAUD")) return disputeTr("البائع لم ينفّذ ما اتُّفق عليه", "The seller didn't carry out what was agreed");
    if (t == QStringLiteral("QUALITY")) return disputeTr("غير مطابق للوصف أو به عيب", "Not as described or defective");
    return disputeTr("سبب آخر", "Another reason");
}

// Shows one unit, rounded down: 7199 seconds read as 1 h, 3599 as 59 min and 0 as 0 min. Only a
// negative value means that the deadline has passed.
QString followUpTimePart(qint64 secs) {
    if (secs < 0) return disputeTr("انقضت المهلة", "The deadline has passed");
    const qint64 h = secs / 3600;
    if (h == 0) {
        const QString m = QString::number(secs / 60);
        return tr2(QStringLiteral("باقٍ ") + m + QStringLiteral(" دقيقة"), m + QStringLiteral(" min left"));
    }
    return tr2(QStringLiteral("باقٍ ") + QString::number(h) + QStringLiteral(" ساعة"), QString::number(h) + QStringLiteral(" h left"));
}

namespace {
// A deal without a role counts as not being the seller's, so the viewer gets the waiting text and
// not the demand for a reply.
bool disputeIsSeller(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower() == QStringLiteral("seller"); }
bool disputeIsOpen(const Trade& t) { return t.disputeStatus.value_or(QString()).toUpper() == QStringLiteral("OPEN"); }
}  // namespace

// The deadline matters only while the dispute is OPEN. Once the status changes, for instance after
// the seller's reply, there is no line to show even if a deadline is still stored.
std::optional<FollowUpDeadline> followUpDeadline(const Trade& t, const QDateTime& now) {
    if (!t.disputeSellerDeadline || !disputeIsOpen(t)) return std::nullopt;
    const qint64 ms = now.msecsTo(*t.disputeSellerDeadline);
    // Integer division rounds towards zero, so half a second past the deadline would be -500 /
    // 1000 = 0 and read as time left. Passing -1 for any negative value keeps it expired.
    const QString part = followUpTimePart(ms < 0 ? -1 : ms / 1000);
    if (disputeIsSeller(t))
        return FollowUpDeadline{tr2(QStringLiteral("مطلوب ردّك قبل انتهاء المهلة — ") + part + QStringLiteral("، وإلّا يُحسم النزاع دون سماعك"),
                                    QStringLiteral("Your reply is required before the deadline — ") + part +
                                        QStringLiteral(", or the dispute is decided without you")),
                                true};
    return FollowUpDeadline{tr2(QStringLiteral("بانتظار رد البائع — ") + part, QStringLiteral("Waiting for the seller's reply — ") + part), false};
}

bool followUpReplyRequired(const Trade& t) { return disputeIsSeller(t) && disputeIsOpen(t); }

// unknown is not in this list, so a status the app can't read does not count as active.
bool isActive(DisputeFileStatus s) {
    return s == DisputeFileStatus::open || s == DisputeFileStatus::sellerResponded || s == DisputeFileStatus::underReview ||
           s == DisputeFileStatus::escalated;
}

// Gives the stage from 1 to 3. The decided test comes first because the last return takes whatever
// remains, and a decided status would otherwise stop at 2. An unknown status stays at the first
// stage.
int timelineReached(DisputeFileStatus s) {
    if (disputeFileStatusIsDecided(s)) return 3;
    if (s == DisputeFileStatus::open || s == DisputeFileStatus::unknown) return 1;
    return 2;
}

// Finer than followUpTimePart(), as it shows hours and minutes together: 5430 seconds give h = 1
// and m = 30, so "1h 30m left". Without a deadline the text is empty.
QString respondBannerRemaining(const std::optional<QDateTime>& deadline, const QDateTime& now) {
    if (!deadline) return QString();
    const qint64 secs = now.secsTo(*deadline);
    if (secs < 0) return disputeTr("انقضت المهلة", "The deadline has passed");
    const qint64 h = secs / 3600, m = (secs % 3600) / 60;
    if (h == 0)
        return tr2(QStringLiteral("باقٍ ") + QString::number(m) + QStringLiteral(" دقيقة"), QString::number(m) + QStringLiteral("m left"));
    return tr2(QStringLiteral("باقٍ ") + QString::number(h) + QStringLiteral(" ساعة و") + QString::number(m) + QStringLiteral(" دقيقة"),
               QString::number(h) + QStringLiteral("h ") + QString::number(m) + QStringLiteral("m left"));
}

QString fileErrorMessage(const QString& code) {
    struct Row {
        const char* code;
        const char* ar;
        const char* en;
    };
    static const Row rows[] = {
        {"APPEAL_WINDOW_EXPIRED", "انقضت مهلة الاستئناف — القرار أصبح نهائيًّا", "The appeal window has closed — the verdict is now final"},
        {"APPEAL_ALREADY_SUBMITTED", "سبق تقديم استئناف على هذا النزاع", "An appeal has already been submitted for this dispute"},
        {"APPEAL_REASON_MEANINGLESS", "اكتب سببًا واضحًا للطعن بكلماتك: ما الذي تراه خطأ في الحكم؟",
         "Write a clear reason for the appeal in your own words: what do you think is wrong with the ruling?"},
        {"DISPUTE_NOT_RESOLVED_YET", "لا قرار بعد — الاستئناف يكون بعد صدور القرار",
         "No verdict yet — you can appeal once the verdict is issued"},
        {"DISPUTE_CLOSED", "أُغلق النزاع — لا تُقبل رسائل أو أدلة جديدة", "This dispute is closed — no new messages or evidence are accepted"},
        {"DISPUTE_NOT_FOUND", "لا يوجد نزاع على هذه الصفقة", "There is no dispute on this deal"},
        {"no_dispute", "لا يوجد نزاع على هذه الصفقة", "There is no dispute on this deal"},
    };
    // Codes must match exactly, including case. Two of them, DISPUTE_NOT_FOUND and no_dispute,
    // lead to the same message, and a code not in the table gets the general request to try again.
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return disputeTr(r.ar, r.en);
    return disputeTr("تعذر تنفيذ الطلب — أعد المحاولة", "The request could not be completed — please try again");
}

QString shortDate(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("dd/MM HH:mm")); }

// Missing or unreadable amounts show a dash instead of a zero that could pass for a real verdict.
QString verdictMoney(const std::optional<QString>& minor, const QString& currency) {
    const std::optional<MinorUnits> v = minor ? parseDecimalInteger(*minor) : std::nullopt;
    if (!v) return QStringLiteral("—");
    // Formatting works on the absolute value and puts the sign back at the end. For -5 the whole
    // part is 0, which can't carry a minus, yet the result is "-0.05".
    const MinorUnits a = abs(*v);
    QString text = QString::fromStdString(MinorUnits(a / 100).str()) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(int(a % 100), 2, 10, QLatin1Char('0'));
    if (*v < 0) text.prepend(QLatin1Char('-'));
    return text + QLatin1Char(' ') + displayCurrency(currency);
}

QString resolutionLabel(const std::optional<QString>& type) {
    const QString t = type.value_or(QString()).toUpper();
    if (t == QStringLiteral("FULL_REFUND")) return disputeTr("رُدّ مبلغ الصفقة كاملًا للمشتري", "The full deal amount was refunded to the buyer");
    if (t == QStringLiteral("RELEASED")) return disputeTr("حُرِّر مبلغ الصفقة كاملًا للبائع", "The full deal amount was released to the seller");
    if (t == QStringLiteral("PARTIAL")) return disputeTr("قُسِّم مبلغ الصفقة بين الطرفين", "The deal amount was split between the two parties");
    if (t == QStringLiteral("AUTO_REFUND_NO_SELLER_RESPONSE"))
        return disputeTr("رُدّ المبلغ للمشتري تلقائيًّا لانقضاء مهلة ردّ البائع",
                         "The amount was refunded to the buyer automatically because the seller's reply deadline passed");
    // Reached for a missing type as well as for one that is not listed, so the text names no
    // winner.
    return disputeTr("صدر قرار النزاع ونُفِّذ ماليًّا", "The dispute verdict was issued and settled");
}

// Pending is checked first, then accepted; what is left is worded as rejected and final. Only a
// pending appeal names the side that filed it.
QString appealLine(const DisputeAppealInfo& a) {
    if (a.isPending()) {
        if (a.byRole == DisputePartyRole::seller)
            return disputeTr("يوجد استئناف قيد المراجعة (قدّمه البائع) — قد يُعاد النظر في القسمة.",
                             "An appeal submitted by the seller is under review — the split may be reconsidered.");
        return disputeTr("يوجد استئناف قيد المراجعة (قدّمه المشتري) — قد يُعاد النظر في القسمة.",
                         "An appeal submitted by the buyer is under review — the split may be reconsidered.");
    }
    if (a.isAccepted())
        return disputeTr("قُبل الاستئناف — أُعيد النزاع للمراجعة العليا.", "The appeal was accepted — the dispute has gone back for senior review.");
    return disputeTr("رُفض الاستئناف — القرار نهائي.", "The appeal was rejected — the verdict is final.");
}

QString infoTypeLabel(const std::optional<QString>& type) {
    const QString t = type.value_or(QString()).toUpper();
    if (t == QStringLiteral("NOT_DELIVERED")) return disputeTr("لم يصل رغم إعلان التسليم", "Not received although delivery was declared");
    if (t == QStringLiteral("PARTIAL")) return disputeTr("وصل ناقصًا", "Arrived incomplete");
    if (t == QStringLiteral("FRAUD")) return disputeTr("البائع لم ينفّذ ما اتُّفق عليه", "The seller did not do what was agreed");
    if (t == QStringLiteral("QUALITY")) return disputeTr("غير مطابق للوصف أو به عيب", "Does not match the description, or is faulty");
    return disputeTr("سبب آخر", "Another reason");
}

QString senderLabel(DisputePartyRole sender, std::optional<DisputePartyRole> viewer) {
    // Tested before the viewer, so an arbitrator's message is labelled "Arbitrator" even when the
    // viewer is an admin too. Without a viewer, nobody is "You".
    if (sender == DisputePartyRole::admin) return disputeTr("المحكّم", "Arbitrator");
    if (viewer && sender == *viewer) return disputeTr("أنت", "You");
    if (sender == DisputePartyRole::seller) return disputeTr("البائع", "Seller");
    return disputeTr("المشتري", "Buyer");
}

std::optional<DisputePartyRole> sideOf(const Trade& trade) {
    const QString r = trade.myRole.value_or(QString()).trimmed().toLower();
    if (r == QStringLiteral("seller")) return DisputePartyRole::seller;
    if (r == QStringLiteral("buyer")) return DisputePartyRole::buyer;
    return std::nullopt;
}

QString appealReasonError(const QString& reason) {
    // Counts the text without outer spaces, so blank padding can't reach the minimum. The number
    // also appears in both error texts.
    if (reason.trimmed().size() >= 20) return QString();
    return disputeTr("اشرح سبب الاستئناف بوضوح (٢٠ حرفًا على الأقل)", "Explain the reason for your appeal clearly (at least 20 characters)");
}

}  // namespace dispute_rules
