/*
 * Keeps sample contracts in memory and plays the server's part on them. records_ holds the
 * contracts: the constructor and addActiveSample seed it, createContract adds to it, and the other
 * methods look records up, some changing them in place. Records name the user by placeholders,
 * which shown, shownId and shownPhone swap for real values on the copies that go out. Nothing runs
 * in the background: a completed deal and the other party's signature are taken in when contracts
 * are fetched. The callbacks, such as openDeal_ and dealStage_, are optional and tested before
 * use.
 */
#include "app/features/contracts/data/mock_contract_repository.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/core/samples/sample_accounts.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// Stored in records in place of the user's real id. Tests such as partyBId == kMockUserId depend
// on this stored form, so they must run on the record and not on what shown returns.
const QString kMockUserId = QStringLiteral("mock-user");
const QString kMockOtherId = QStringLiteral("mock-other");
const QString kMockPartyAPhone = QStringLiteral("+201000000111");

ContractTemplate mockContractTemplate(const char* code, const QString& name, const QString& description, QStringList required,
                                      QStringList optional) {
    return ContractTemplate{QString::fromLatin1(code), name, description, std::move(required), std::move(optional)};
}

// An invitation link's token: random, so no two contracts share a link, even across runs.
QString mockContractShareToken() {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    // sizeof counts the closing NUL as well, so 63 - 1 = 62 characters, and bounded excludes its
    // upper limit, which keeps the index within 0 to 61.
    for (int i = 0; i < 12; ++i) token += QLatin1Char(digits[QRandomGenerator::system()->bounded(int(sizeof digits) - 1)]);
    return token;
}

// The two sample milestones of an active contract whose value is not yet held: both still to
// come, as nothing can be approved and paid out of an escrow that holds nothing.
std::vector<ContractMilestone> mockContractMilestones(SampleWords& words) {
    // The two amounts add up to 1250000, the value of the contract in addActiveSample; a change to
    // one side needs the same change on the other.
    return {ContractMilestone{QStringLiteral("ms-1"), 1, words(QStringLiteral("العيّنة المعتمدة"), QStringLiteral("Approved sample")),
                              QStringLiteral("250000"), QStringLiteral("PENDING")},
            ContractMilestone{QStringLiteral("ms-2"), 2, words(QStringLiteral("التوريد الكامل"), QStringLiteral("Full delivery")),
                              QStringLiteral("1000000"), QStringLiteral("PENDING")}};
}

// Refuses with words of its own, as a server's refusal body teaches them.
[[noreturn]] void mockContractRefuse(const QString& code, const QString& ar, const QString& en) {
    // The words have to be remembered before the throw, because the exception carries the code
    // alone.
    ServerRefusals::rememberFrom(json::Object{
        {QStringLiteral("error"),
         json::Object{{QStringLiteral("code"), code},
                      {QStringLiteral("display"), json::Object{{QStringLiteral("ar"), ar}, {QStringLiteral("en"), en}}}}}});
    throw ContractException(code);
}

}  // namespace

// The text the server writes from the wizard's answers: the title, every typed term, the value,
// the delivery method and the dates, in the language the writer reads.
QString MockContractRepository::textOf(const ContractCreateDraft& d) const {
    // Stays null for a template code that is not in templates_, in which case the code itself is
    // printed as the heading. The pointer leads into templates_, which this method does not
    // change.
    const ContractTemplate* chosen = nullptr;
    for (const ContractTemplate& t : templates_)
        if (t.code == d.templateCode) chosen = &t;
    const ContractRoleLabels roles = ContractRoleLabels::forTemplate(d.templateCode);
    // inviteParty searches the stored text for exactly these words, in both languages, to put the
    // joining party's name there. Rewording them here alone would leave the blank unfilled.
    const QString joins = tr2(QStringLiteral("يُكتب اسمه ورقم حسابه عند انضمامه"), QStringLiteral("name and account number written in when they join"));
    const QString colon = QStringLiteral(": ");
    QStringList lines;
    lines << (chosen ? words_.shown(chosen->nameAr) : d.templateCode) << d.title.trimmed() << QString();
    // A typed name wins; otherwise the user's own side gets a dash and the other side the words
    // about joining. With the user as party A and no names typed, line A ends in a dash and line B
    // in the joining words.
    lines << roles.partyA + colon + d.fieldValues.value(QStringLiteral("party_a_name"), d.myRole == ContractPartyRole::partyA ? QStringLiteral("—") : joins);
    lines << roles.partyB + colon + d.fieldValues.value(QStringLiteral("party_b_name"), d.myRole == ContractPartyRole::partyB ? QStringLiteral("—") : joins);
    lines << QString();
    // A known template fixes the order, required fields before optional ones. Without one,
    // whatever was typed is listed in the order of the map's keys.
    QStringList keys = chosen ? chosen->requiredFields + chosen->optionalFields : d.fieldValues.keys();
    for (const QString& key : keys) {
        if (key == QLatin1String("party_a_name") || key == QLatin1String("party_b_name")) continue;
        const QString value = d.fieldValues.value(key).trimmed();
        if (!value.isEmpty()) lines << contractFieldLabelAr(key) + colon + value;
    }
    // Written separately only if the loop above has not already dealt with a location field, so
    // that it does not appear twice.
    if (d.location && !keys.contains(QStringLiteral("location")))
        lines << contractFieldLabelAr(QStringLiteral("location")) + colon + *d.location;
    // An amount that cannot be parsed leaves the line out instead of failing. createContract
    // parses in the same way, so such a contract also has no amountMinor.
    if (d.amountEgp)
        if (const std::optional<MinorUnits> minor = parseMajorToMinorUnits(*d.amountEgp))
            lines << tr2(QStringLiteral("قيمة العقد: "), QStringLiteral("Contract value: ")) + ContractCopy::amountEgp(formatMinorUnits(*minor)) +
                         tr2(QStringLiteral("، تُحجز في ضمان CorvelPay بعد توقيع الطرفين."),
                             QStringLiteral(", held in CorvelPay escrow once both parties sign."));
    if (d.deliveryType) lines << tr2(QStringLiteral("طريقة التسليم: "), QStringLiteral("Delivery method: ")) + contractDeliveryLabel(*d.deliveryType);
    if (d.startDate) lines << tr2(QStringLiteral("البداية: "), QStringLiteral("Start date: ")) + d.startDate->toString(Qt::ISODate);
    if (d.endDate) lines << tr2(QStringLiteral("النهاية: "), QStringLiteral("End date: ")) + d.endDate->toString(Qt::ISODate);
    if (d.witnessesRequired > 0)
        lines << tr2(QStringLiteral("الشهود المطلوبون: "), QStringLiteral("Required witnesses: ")) + QString::number(d.witnessesRequired);
    lines << QString()
          << tr2(QStringLiteral("يسري العقد باكتمال توقيع الطرفين بكود التحقق."),
                 QStringLiteral("The contract takes effect once both parties sign with their verification codes."));
    return lines.join(QLatin1Char('\n'));
}

MockContractRepository::MockContractRepository() {
    // Filled before the samples, which read it by position: the first entry must stay SERVICE for
    // the sample below, and the second SUPPLY for addActiveSample.
    templates_ = {
        mockContractTemplate("SERVICE", words_(QStringLiteral("عقد خدمات"), QStringLiteral("Service contract")),
                             words_(QStringLiteral("عقد تقديم خدمة مقابل مبلغ محدد مع تحديد المخرجات والمواعيد"),
                                 QStringLiteral("A service contract for an agreed amount with defined deliverables and deadlines")),
                             {QStringLiteral("service_description")}, {QStringLiteral("custom_terms"), QStringLiteral("location")}),
        mockContractTemplate("SUPPLY", words_(QStringLiteral("عقد توريد"), QStringLiteral("Supply contract")),
                             words_(QStringLiteral("عقد توريد بضاعة أو منتجات مع تحديد الكميات ومواصفات التسليم"),
                                 QStringLiteral("A contract to supply goods or products with defined quantities and delivery specifications")),
                             {QStringLiteral("goods_description"), QStringLiteral("quantity")},
                             {QStringLiteral("quality_terms"), QStringLiteral("location")}),
        mockContractTemplate("RENT", words_(QStringLiteral("عقد إيجار"), QStringLiteral("Lease contract")),
                             words_(QStringLiteral("عقد إيجار عقار أو منقول مع تحديد مدة الإيجار والقيمة"),
                                 QStringLiteral("A contract to lease real estate or movable property with a defined term and value")),
                             {QStringLiteral("property_description"), QStringLiteral("location")}, {QStringLiteral("custom_terms")}),
        mockContractTemplate("CUSTOM", words_(QStringLiteral("عقد مخصَّص"), QStringLiteral("Custom contract")),
                             words_(QStringLiteral("عقد بنص حر — اكتب شروطك بالكامل"), QStringLiteral("A free-form contract — write all your terms")),
                             {QStringLiteral("custom_body")}, {}),
    };

    // A contract halfway through signing: the user, as party A, has signed and party B has not.
    // signaturesCount has to agree with the list of signatures in the record, because addSignature
    // counts on from it.
    Contract sample;
    sample.id = QStringLiteral("contract-demo-1");
    sample.contractNumber = QStringLiteral("KC-2026-000101");
    sample.title = words_(QStringLiteral("تصميم هوية بصرية لمتجر إلكتروني"), QStringLiteral("Visual identity design for an online store"));
    sample.status = ContractStatus::pending;
    sample.templateCode = QStringLiteral("SERVICE");
    sample.templateName = templates_.front().nameAr;
    sample.amountMinor = QStringLiteral("450000");
    sample.signaturesCount = 1;
    sample.signaturesRequired = 2;
    sample.partyAId = kMockUserId;
    sample.partyAPhone = kMockPartyAPhone;
    sample.partyAName = words_(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
    sample.partyBId = kMockOtherId;
    sample.partyBPhone = QStringLiteral("+201000000222");
    sample.partyBName = QStringLiteral("KX-4D8W9T");
    sample.createdAt = QDateTime(QDate(2026, 7, 10), QTime(0, 0), Qt::LocalTime);
    Record r{sample,
             words_(QStringLiteral("عقد تقديم خدمات\n\nنص تجريبي للمعاينة في بيئة التطوير."),
                 QStringLiteral("Service contract\n\nSample text for preview in the development environment.")),
             {ContractSignature{ContractPartyRole::partyA, std::nullopt, kMockPartyAPhone}}};
    // Derived from the id, so the sample's link stays the same on each run, unlike the random
    // token that createContract gives.
    r.shareToken = shareTokenOf(sample.id);
    r.log = {ContractAuditEvent{QStringLiteral("CREATED"), sample.createdAt}, ContractAuditEvent{QStringLiteral("SIGNED"), sample.createdAt}};
    records_.push_back(std::move(r));
}

// Needs templates_ to be filled already, as it takes the second entry's name. The contract has
// both signatures, an amount and no tradeId, which is the state in which ensureEscrow opens a
// deal.
void MockContractRepository::addActiveSample() {
    // An active contract whose value still waits to be paid into escrow by the user.
    Contract active;
    active.id = QStringLiteral("contract-demo-3");
    active.contractNumber = QStringLiteral("KC-2026-000103");
    active.title = words_(QStringLiteral("توريد 200 علبة تغليف مطبوعة"), QStringLiteral("Supply of 200 printed packaging boxes"));
    active.status = ContractStatus::active;
    active.templateCode = QStringLiteral("SUPPLY");
    active.templateName = templates_[1].nameAr;
    active.amountMinor = QStringLiteral("1250000");
    active.signaturesCount = 2;
    active.signaturesRequired = 2;
    active.partyAId = kMockUserId;
    active.partyAPhone = kMockPartyAPhone;
    active.partyAName = words_(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
    active.partyBId = kMockOtherId;
    active.partyBPhone = QStringLiteral("+201000000222");
    active.partyBName = QStringLiteral("KX-5T7R2H");
    active.createdAt = QDateTime(QDate(2026, 8, 2), QTime(0, 0), Qt::LocalTime);
    records_.push_back(Record{active,
                           words_(QStringLiteral("عقد توريد\n\nيورّد الطرف الثاني 200 علبة تغليف مطبوعة وفق العينة المعتمدة خلال 14 يومًا."),
                               QStringLiteral("Supply contract\n\nThe second party supplies 200 printed packaging boxes to the approved sample within 14 days.")),
                           {ContractSignature{ContractPartyRole::partyA, std::nullopt, kMockPartyAPhone},
                            ContractSignature{ContractPartyRole::partyB, std::nullopt, QStringLiteral("+201000000222")}}});
    // The token, log, delivery type and milestones are set on the stored record through back(), so
    // nothing else may be added to records_ between the push and these lines.
    records_.back().shareToken = shareTokenOf(active.id);
    records_.back().log = {ContractAuditEvent{QStringLiteral("CREATED"), active.createdAt},
                           ContractAuditEvent{QStringLiteral("SIGNED"), active.createdAt},
                           ContractAuditEvent{QStringLiteral("SIGNED"), active.createdAt->addDays(1)}};
    records_.back().deliveryType = QStringLiteral("PHYSICAL");
    records_.back().milestones = mockContractMilestones(words_);
}

// Swaps the placeholder for the user's real id. Without the callback, or while it gives an empty
// id, the placeholder itself goes out; other ids pass through unchanged.
QString MockContractRepository::shownId(const QString& id) const {
    if (id == kMockUserId && me_) {
        const QString mine = me_().first;
        if (!mine.isEmpty()) return mine;
    }
    return id;
}

// Works as shownId does, on the phone. The placeholder can sit on either side of a contract, since
// inviteParty writes it for a user who is party B.
QString MockContractRepository::shownPhone(const QString& phone) const {
    if (phone == kMockPartyAPhone && me_) {
        const QString mine = me_().second;
        if (!mine.isEmpty()) return mine;
    }
    return phone;
}

// Takes the contract by value, so the record keeps its placeholders and its stored wording while
// the copy is changed for display.
Contract MockContractRepository::shown(Contract c) const {
    words_.follow(c.title);
    words_.follow(c.templateName);
    words_.follow(c.partyAName);
    words_.follow(c.partyBName);
    // The names have to be set before the ids are swapped below: once shownId has put in the real
    // id, the comparison with kMockUserId would no longer match.
    if (myName_ && c.partyAId == kMockUserId) c.partyAName = myName_();
    if (myName_ && c.partyBId == kMockUserId) c.partyBName = myName_();
    if (c.partyAId) c.partyAId = shownId(*c.partyAId);
    if (c.partyBId) c.partyBId = shownId(*c.partyBId);
    if (c.partyAPhone) c.partyAPhone = shownPhone(*c.partyAPhone);
    if (c.partyBPhone) c.partyBPhone = shownPhone(*c.partyBPhone);
    return c;
}

// Returns a reference into records_, which createContract can invalidate by inserting, so it must
// not be held across an await that lets other calls run. Several methods call this for its throw
// alone, to refuse an unknown id.
MockContractRepository::Record& MockContractRepository::record(const QString& id) {
    for (Record& r : records_)
        if (r.contract.id == id) return r;
    throw ContractException(QStringLiteral("CONTRACT_NOT_FOUND"));
}

// Understands three forms: a token stored on a record, an id behind the link prefix, and an id in
// hex. Stored tokens are tried first, because the random ones cannot be turned back into an id.
MockContractRepository::Record& MockContractRepository::recordOfToken(const QString& token) {
    for (Record& r : records_)
        if (r.shareToken == token) return r;
    return record(stripPrefix(token));
}

QString MockContractRepository::stripPrefix(QString token) {
    const int at = token.indexOf(QLatin1String(kShareTokenPrefix));
    if (at >= 0) {
        token.remove(at, int(qstrlen(kShareTokenPrefix)));
        return token;
    }
    // Tokens minted here are the id in hex, so a link reads like a real one.
    const QByteArray raw = QByteArray::fromHex(token.toLatin1());
    const QString id = QString::fromUtf8(raw);
    // fromHex skips characters that are not hex digits, so a successful decode proves nothing;
    // only a token that encodes back to itself is taken as hex. The plain id "contract-demo-1"
    // fails this test and is returned as it came.
    if (!raw.isEmpty() && id.toLatin1().toHex() == token.toLatin1()) return id;
    return token;
}

// The reverse of the hex branch in stripPrefix, and in lower case as its comparison expects: the
// id "ab" becomes "6162".
QString MockContractRepository::shareTokenOf(const QString& contractId) { return QString::fromLatin1(contractId.toUtf8().toHex()); }

QCoro::Task<std::vector<ContractTemplate>> MockContractRepository::fetchTemplates() {
    // The wording is adjusted on a copy, so templates_ keeps the words the repository was built
    // with.
    std::vector<ContractTemplate> out = templates_;
    for (ContractTemplate& t : out) {
        words_.follow(t.nameAr);
        words_.follow(t.descriptionAr);
    }
    co_return out;
}

// Brings a contract up to date with its deal. Leaving early unless the contract is active also
// makes it run once: after the change to completed, a later fetch adds no second COMPLETED event
// to the log.
void MockContractRepository::settle(Record& r) const {
    if (r.contract.status != ContractStatus::active || !r.contract.tradeId || !dealStage_) return;
    if (dealStage_(*r.contract.tradeId) != QStringLiteral("Completed")) return;
    r.contract.status = ContractStatus::completed;
    // the whole escrow went to the performing party: no milestone is left to come
    for (ContractMilestone& m : r.milestones) m.status = QStringLiteral("APPROVED");
    r.log.push_back(ContractAuditEvent{QStringLiteral("COMPLETED"), QDateTime::currentDateTime()});
}

QCoro::Task<std::vector<Contract>> MockContractRepository::fetchContracts() {
    std::vector<Contract> out;
    for (Record& r : records_) {
        // Settled before the copy is made, so the list already shows the new status.
        settle(r);
        out.push_back(shown(r.contract));
    }
    co_return out;
}

QCoro::Task<ContractDetail> MockContractRepository::fetchContract(QString id) {
    Record& r = record(id);
    // Called before settle, so that if it moves the deal to its last stage, this same fetch
    // already returns the contract as completed.
    if (r.contract.tradeId && otherSide_) otherSide_(*r.contract.tradeId);
    settle(r);
    // The party invited into a contract made in this run signs once the user has signed.
    if (r.otherSignsAfterMe && r.contract.status == ContractStatus::pending && r.contract.partyAId && r.contract.partyBId) {
        // Read from the record, where the user still has the placeholder id. The test above wants
        // both ids set, so nobody signs for a side that has not been invited yet.
        const bool iAmB = r.contract.partyBId == kMockUserId;
        const ContractPartyRole mine = iAmB ? ContractPartyRole::partyB : ContractPartyRole::partyA;
        bool iSigned = false, otherSigned = false;
        // The conditional picks which of the two flags is set: a signature in the user's role sets
        // iSigned, one in the other role sets otherSigned.
        for (const ContractSignature& s : r.signatures) (s.role == mine ? iSigned : otherSigned) = true;
        // For a contract with one of two signatures this adds the second and makes it active,
        // before the detail below is filled in. On the next fetch the status is no longer pending,
        // so no third signature follows.
        if (iSigned && !otherSigned) addSignature(r, iAmB ? ContractPartyRole::partyA : ContractPartyRole::partyB);
    }
    ContractDetail d;
    d.contract = shown(r.contract);
    d.creatorId = shownId(kMockUserId);
    d.body = words_.shown(r.body);
    d.shareToken = r.shareToken;
    d.location = r.location;
    d.deliveryType = r.deliveryType;
    d.milestones = r.milestones;
    for (ContractMilestone& m : d.milestones) words_.follow(m.title);
    // Iterates over copies, so the placeholder phone stays in the stored signature.
    for (ContractSignature s : r.signatures) {
        if (s.signerPhone) s.signerPhone = shownPhone(*s.signerPhone);
        d.signatures.push_back(s);
    }
    ContractParty a;
    a.role = ContractPartyRole::partyA;
    // The parties read by their names, as a server gives them; "(You)" is the page's to add.
    // when the user is party B, a party A with no name yet is the other party still to join
    a.displayName = d.contract.partyAName.value_or(r.contract.partyBId == kMockUserId ? ContractCopy::mockOtherParty() : ContractCopy::mockMe());
    a.phone = d.contract.partyAPhone;
    a.userId = d.contract.partyAId;
    ContractParty b;
    b.role = ContractPartyRole::partyB;
    b.displayName = d.contract.partyBName.value_or(ContractCopy::mockOtherParty());
    b.phone = d.contract.partyBPhone;
    b.userId = d.contract.partyBId;
    // The other party, once joined, has been checked; the user's own row says what their own
    // check says, and a party still missing carries no badge.
    for (ContractParty* p : {&a, &b}) {
        // Uses the ids of the record instead of those in d.contract, where the placeholder may
        // already have been replaced and the user would be taken for the other party.
        const std::optional<QString>& id = p == &a ? r.contract.partyAId : r.contract.partyBId;
        if (!id) continue;
        if (*id != kMockUserId) p->verified = true;
        else if (myVerified_) p->verified = myVerified_();
    }
    // The parties are copied into the detail here, so a flag set on a or b after this line would
    // be lost.
    d.parties = {a, b};
    d.auditLog = r.log;
    co_return d;
}

// The pre element keeps the line breaks of the body, which textOf joins with newlines.
QCoro::Task<QString> MockContractRepository::fetchPrintDocument(QString id) {
    const Record& r = record(id);
    // Unlike a plain sample, every value is escaped: the page may be shown.
    co_return QStringLiteral("<html dir=\"rtl\"><body><h1>") + r.contract.contractNumber.toHtmlEscaped() + QStringLiteral("</h1><pre>") +
        r.body.toHtmlEscaped() + QStringLiteral("</pre></body></html>");
}

// Uses the same textOf as createContract, so the preview and the stored text come from one place.
QCoro::Task<QString> MockContractRepository::previewContractText(ContractCreateDraft draft) { co_return textOf(draft); }

QCoro::Task<ContractCreateResult> MockContractRepository::createContract(ContractCreateDraft draft) {
    // Numbers taken by a sample are skipped, so a new contract never shadows one.
    int n = ++counter_;
    // Compares whole ids, so with contract-demo-1 stored, the number 1 is passed over and the loop
    // below counts on to the next free one.
    auto taken = [this](int k) {
        const QString id = QStringLiteral("contract-demo-") + QString::number(k);
        for (const Record& r : records_)
            if (r.contract.id == id) return true;
        return false;
    };
    while (taken(n)) n = ++counter_;
    Contract c;
    c.id = QStringLiteral("contract-demo-") + QString::number(n);
    // Padded to six digits after adding 100, to match the samples: contract-demo-2 gets
    // KC-2026-000102, as contract-demo-1 has KC-2026-000101.
    c.contractNumber = QStringLiteral("KC-2026-") + QStringLiteral("%1").arg(n + 100, 6, 10, QLatin1Char('0'));
    c.title = draft.title;
    if (draft.amountEgp)
        if (const std::optional<MinorUnits> minor = parseMajorToMinorUnits(*draft.amountEgp)) c.amountMinor = QString::fromStdString(minor->str());
    c.status = ContractStatus::draft;
    c.templateCode = draft.templateCode;
    for (const ContractTemplate& t : templates_)
        if (t.code == draft.templateCode) c.templateName = t.nameAr;
    c.signaturesCount = 0;
    c.signaturesRequired = 2;
    // Only the user's side gets an id. The side left empty is how inviteParty finds where the
    // invited party joins, and it holds back the automatic signature in fetchContract.
    if (draft.myRole == ContractPartyRole::partyB) c.partyBId = kMockUserId;
    else c.partyAId = kMockUserId;
    c.partyAPhone = kMockPartyAPhone;
    c.createdAt = QDateTime::currentDateTime();
    Record r{c, textOf(draft), {}};
    r.log = {ContractAuditEvent{QStringLiteral("CREATED"), c.createdAt}};
    r.shareToken = mockContractShareToken();
    // Lets fetchContract sign for the other party once the user has signed, as no real second
    // person will.
    r.otherSignsAfterMe = true;
    r.location = draft.location;
    r.deliveryType = draft.deliveryType;
    // Inserted at the front, so fetchContracts lists the newest first. This shifts the stored
    // records, and references obtained from record before it are no longer valid.
    records_.insert(records_.begin(), r);
    co_return ContractCreateResult{c.id, c.contractNumber, r.shareToken};
}

QCoro::Task<void> MockContractRepository::sendContract(QString id) {
    Record& r = record(id);
    // Pending is the status fetchContract asks for before it adds the other party's signature.
    r.contract.status = ContractStatus::pending;
    r.log.push_back(ContractAuditEvent{QStringLiteral("SENT"), QDateTime::currentDateTime()});
    co_return;
}

QCoro::Task<void> MockContractRepository::cancelContract(QString id) {
    Record& r = record(id);
    r.contract.status = ContractStatus::cancelled;
    r.log.push_back(ContractAuditEvent{QStringLiteral("CANCELLED"), QDateTime::currentDateTime()});
    co_return;
}

QCoro::Task<void> MockContractRepository::inviteParty(QString id, std::optional<QString> accountNumber, std::optional<QString> phone) {
    Record& r = record(id);
    // A reference to the stored contract, not a copy, so r.contract may be replaced only at the
    // end, once all the old values have been read. Fields not carried over to c start unset.
    const Contract& old = r.contract;
    Contract c;
    c.id = old.id;
    c.contractNumber = old.contractNumber;
    c.title = old.title;
    c.templateCode = old.templateCode;
    c.templateName = old.templateName;
    c.amountMinor = old.amountMinor;
    c.partyAName = old.partyAName;
    c.partyAPhone = old.partyAPhone;
    c.createdAt = old.createdAt;
    c.status = ContractStatus::pending;
    c.signaturesCount = old.signaturesCount;
    c.signaturesRequired = old.signaturesRequired;
    // The invited party joins on the side still open, under the name their account shows.
    const bool joinsAsA = !old.partyAId;
    // Falls back in steps: the name of a known sample account, then the account number, then the
    // phone. With neither number nor phone given, the name stays empty and the text is left as it
    // is.
    std::optional<QString> name = accountNumber ? accountNumber : phone;
    if (accountNumber)
        if (const std::optional<SampleAccount> known = sampleAccount(*accountNumber); known && !known->nameAr.isEmpty())
            name = words_(known->nameAr, known->nameEn);
    // A side that already has an id keeps it, so inviting again does not displace anyone; only an
    // empty side gets the other party's placeholder.
    c.partyAId = old.partyAId ? old.partyAId : kMockOtherId;
    c.partyBId = old.partyBId ? old.partyBId : kMockOtherId;
    c.partyAName = joinsAsA ? name : old.partyAName;
    c.partyBName = joinsAsA ? old.partyBName : (old.partyBName ? old.partyBName : name);
    c.partyAPhone = joinsAsA ? phone : old.partyAPhone;
    // When the invited party becomes A, side B is the user, so a missing phone there is filled
    // with the user's placeholder, which shownPhone later replaces. Otherwise B is the invited
    // party and a newly given phone wins over the old one.
    c.partyBPhone = joinsAsA ? (old.partyBPhone ? old.partyBPhone : std::optional<QString>(kMockPartyAPhone)) : (phone ? phone : old.partyBPhone);
    // The text names them now: the blank left for them is filled in.
    QString who = name.value_or(QString());
    // With account 1234, a known holder reads as "Name · 1234"; an unknown one is already called
    // 1234, and the comparison keeps the number from being written twice.
    if (accountNumber && who != *accountNumber) who += QStringLiteral(" · ") + *accountNumber;
    // Both languages are tried, because the text was written in the language in use at creation
    // and that may have changed since. After the first invitation the blank is gone, so a second
    // one leaves the text alone.
    if (!who.isEmpty())
        for (const QString& blank : {QStringLiteral("يُكتب اسمه ورقم حسابه عند انضمامه"), QStringLiteral("name and account number written in when they join")})
            r.body.replace(blank, who);
    r.contract = c;
    co_return;
}

QCoro::Task<ContractInvite> MockContractRepository::fetchInvite(QString shareToken) {
    const Record& r = recordOfToken(shareToken);
    ContractInvite i;
    // The state is the same for every token that finds a record; an unknown token throws from
    // record.
    i.state = QStringLiteral("MINE");
    i.contractId = r.contract.id;
    i.contractNumber = r.contract.contractNumber;
    i.title = words_.shown(r.contract.title);
    i.templateCode = r.contract.templateCode;
    i.templateName = r.contract.templateName;
    words_.follow(i.templateName);
    co_return i;
}

// Looks the contract up and returns its id; no party is added and no status changes.
QCoro::Task<QString> MockContractRepository::joinByShareToken(QString shareToken) { co_return QString(recordOfToken(shareToken).contract.id); }

QCoro::Task<std::optional<QString>> MockContractRepository::requestSignOtp(QString id) {
    // Called only to refuse an unknown id. The code returned below is the one that signContract
    // compares against.
    record(id);
    co_return QString::fromLatin1(kSignCode);
}

// Shared by signContract for the user and fetchContract for the other party. With two required,
// the first signature gives 1 of 2 and returns false; the second gives 2 of 2, activates the
// contract and returns true.
bool MockContractRepository::addSignature(Record& r, ContractPartyRole role) {
    const int n = r.contract.signaturesCount + 1;
    const bool complete = n >= r.contract.signaturesRequired;
    const bool b = role == ContractPartyRole::partyB;
    r.signatures.push_back(ContractSignature{role, std::nullopt, b ? r.contract.partyBPhone : r.contract.partyAPhone});
    r.contract.signaturesCount = n;
    r.log.push_back(ContractAuditEvent{QStringLiteral("SIGNED"), QDateTime::currentDateTime()});
    if (complete) r.contract.status = ContractStatus::active;
    return complete;
}

QCoro::Task<ContractSignOutcome> MockContractRepository::signContract(QString id, QString code) {
    // Checked before the id, so a wrong code gives this error for an unknown contract too, and
    // nothing has been changed.
    if (code != QLatin1String(kSignCode)) throw ContractException(QStringLiteral("OTP_INVALID_OR_EXPIRED"));
    Record& r = record(id);
    // The user signs as party A unless the record places them on side B.
    const bool iAmB = r.contract.partyBId == kMockUserId;
    co_return ContractSignOutcome{addSignature(r, iAmB ? ContractPartyRole::partyB : ContractPartyRole::partyA)};
}

QCoro::Task<void> MockContractRepository::addWitness(QString id, QString) {
    record(id);
    co_return;
}

QCoro::Task<WitnessServiceInfo> MockContractRepository::fetchWitnessService() {
    // The fee has to equal the one in requestCertifiedWitness, or the user would be quoted one
    // amount and asked for another.
    co_return WitnessServiceInfo{true, QStringLiteral("9900"), ContractCopy::mockAccreditedWitness()};
}

QCoro::Task<CertifiedWitnessRequest> MockContractRepository::requestCertifiedWitness(QString id) {
    record(id);
    // The deal opens under the same id and amount as the result returned below, so a caller can
    // find it by feeTradeId. Without the callback the result is the same, but no deal is opened.
    if (openDeal_)
        openDeal_({QStringLiteral("trade-demo-witness-fee"), QStringLiteral("9900"), QStringLiteral("رسوم الشاهد المعتمد"),
                   QStringLiteral("Certified witness fee"), QStringLiteral("شاهد CorvelPay المعتمد"), QStringLiteral("Corvel accredited witness"),
                   true});
    co_return CertifiedWitnessRequest{QStringLiteral("trade-demo-witness-fee"), QStringLiteral("9900"), ContractCopy::mockAccreditedWitness()};
}

// Nothing of the proposal is stored; the contract's own id is returned as the amendment's id.
QCoro::Task<QString> MockContractRepository::proposeAmendment(QString id, QString, QString) {
    co_return QString(record(id).contract.id);
}

// As the server decides: the performing side (party B) starts and delivers a milestone, the
// paying side (party A) approves or objects once it is delivered.
QCoro::Task<void> MockContractRepository::updateMilestone(QString id, QString milestoneId, QString status) {
    // The checks run in a fixed order, which decides the error when several apply: contract
    // status, then milestone, then the user's role, then the step itself. The milestone changes
    // only after all have passed.
    Record& r = record(id);
    if (r.contract.status != ContractStatus::active) throw ContractException(QStringLiteral("CONTRACT_WRONG_STATE"));
    ContractMilestone* m = nullptr;
    for (ContractMilestone& x : r.milestones)
        if (x.id == milestoneId) m = &x;
    if (!m) throw ContractException(QStringLiteral("CONTRACT_NOT_FOUND"));
    const bool iPerform = r.contract.partyBId == kMockUserId;
    // A milestone without a status counts as PENDING.
    const QString from = m->status.value_or(QStringLiteral("PENDING"));
    // Any other status falls on the paying side, even an unknown one; that passes the role check
    // for party A and is then refused by the test of allowed steps.
    const bool performerMove = status == QLatin1String("IN_PROGRESS") || status == QLatin1String("DELIVERED");
    if (performerMove && !iPerform)
        mockContractRefuse(QStringLiteral("MILESTONE_PERFORMER_ONLY"),
                           QStringLiteral("يبدأ المرحلة ويسلّمها الطرف المنفِّذ، وتعتمدها أنت بعد أن يسلّمها."),
                           QStringLiteral("The performing party starts and delivers a milestone; you approve it once they deliver it."));
    if (!performerMove && iPerform) throw ContractException(QStringLiteral("MILESTONE_SELF_APPROVAL"));
    // The allowed steps: PENDING to IN_PROGRESS, PENDING or IN_PROGRESS to DELIVERED, and
    // DELIVERED to APPROVED or DISPUTED. Approving a PENDING milestone is therefore refused, and
    // so is starting one twice.
    const bool fits = (status == QLatin1String("IN_PROGRESS") && from == QLatin1String("PENDING")) ||
                      (status == QLatin1String("DELIVERED") && (from == QLatin1String("PENDING") || from == QLatin1String("IN_PROGRESS"))) ||
                      ((status == QLatin1String("APPROVED") || status == QLatin1String("DISPUTED")) && from == QLatin1String("DELIVERED"));
    if (!fits) throw ContractException(QStringLiteral("CONTRACT_WRONG_STATE"));
    m->status = status;
    co_return;
}

// Like withdrawing and declining below, this only confirms that the contract exists; its status
// changes in acceptTermination alone.
QCoro::Task<void> MockContractRepository::requestTermination(QString id, QString) {
    record(id);
    co_return;
}

QCoro::Task<void> MockContractRepository::withdrawTermination(QString id) {
    record(id);
    co_return;
}

QCoro::Task<void> MockContractRepository::declineTermination(QString id) {
    record(id);
    co_return;
}

QCoro::Task<void> MockContractRepository::acceptTermination(QString id, QString) {
    // Refuses an unknown id before the user is asked to authorize anything.
    record(id);
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("CONTRACT_TERMINATE"), id);
    // A prompt that was not confirmed leaves the contract as it was, and the outcome says refused
    // so that the caller does not take the money step as done.
    if (!co_await std::move(asked)) throw ContractException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    // Looked up again instead of keeping the first reference, because a contract created during
    // the wait would have shifted the records.
    record(id).contract.status = ContractStatus::terminated;
    co_return;
}

QCoro::Task<std::optional<QString>> MockContractRepository::ensureEscrow(QString id) {
    Record& r = record(id);
    // A second call returns the stored id without opening another deal, so the method can be
    // repeated freely.
    if (r.contract.tradeId) co_return std::optional<QString>(r.contract.tradeId);
    if (r.contract.status == ContractStatus::active && r.contract.amountMinor && !r.contract.amountMinor->isEmpty()) {
        // Built from the contract's id, so each contract has its own deal: contract-demo-3 gets
        // trade-demo-escrow-contract-demo-3. settle later asks for the deal's stage under this id.
        r.contract.tradeId = QStringLiteral("trade-demo-escrow-") + r.contract.id;
        const auto [titleAr, titleEn] = words_.forms(r.contract.title);
        // party A pays, party B performs; the other side goes by the name the contract gives it
        const bool personPays = r.contract.partyBId != kMockUserId;
        // Takes the name of whichever side the user is not on, and the contract number when that
        // side has no name yet.
        const QString other = (personPays ? r.contract.partyBName : r.contract.partyAName).value_or(r.contract.contractNumber);
        if (openDeal_)
            openDeal_({*r.contract.tradeId, *r.contract.amountMinor, titleAr, titleEn, other, other,
                       r.contract.templateCode == QLatin1String("SERVICE"), personPays});
        co_return std::optional<QString>(r.contract.tradeId);
    }
    // A contract that is not active or has no amount has nothing to hold, which is an empty result
    // and not an error.
    co_return std::nullopt;
}
