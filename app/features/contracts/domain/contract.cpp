/*
 * Turns contract JSON into domain values, answers questions about who is who in a contract, writes
 * creation drafts back to JSON and supplies display texts. The small readers in the first
 * anonymous namespace carry the parsing: each takes a list of key spellings and tries them in
 * order, and the fromJson functions are built from them. ContractDetail::fromJson reads its
 * Contract from the same flat object, then its nested lists through contractReadList, which calls
 * each element type's own fromJson. Missing or mistyped fields become empty text, an unset
 * optional or a default, so callers must check for those. Constant copy tables drive the labels,
 * and the status table also fixes how wire text maps to the enumeration.
 */
#include "app/features/contracts/domain/contract.h"
#include "app/core/contracts/contract_read.h"

#include <limits>
#include <initializer_list>

#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/domain/feature_copy_table.h"

namespace {

using ContractKeys = std::initializer_list<const char*>;

// JSON null gives nullptr, the same as no value, so the readers below move on to their next
// spelling instead of stopping at a null.
const json::Value* contractReadPresent(const json::Object& o, const char* key) {
    const json::Value& v = ContractRead::firstOf(o, {key});
    return v.isNull() ? nullptr : &v;
}

// A scalar's text form: a number as written, a boolean as true/false.
std::optional<QString> contractScalarText(const json::Value& v) {
    // Nested values are refused here so that an object sent where text is expected reads as absent
    // and never as serialized JSON.
    if (v.isArray() || v.isObject()) return std::nullopt;
    return ContractRead::strOrNullOf(v);
}

// A blank value does not end the search: {"trade_id": " ", "tradeId": "T1"} gives "T1". The result
// is trimmed, and when set it is never empty, so callers need only test the optional.
std::optional<QString> contractReadStringOrNull(const json::Object& o, ContractKeys keys) {
    for (const char* key : keys) {
        const json::Value* v = contractReadPresent(o, key);
        if (!v) continue;
        std::optional<QString> text = contractScalarText(*v);
        if (!text) continue;
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return std::nullopt;
}

// Folds "absent" into empty text, for fields whose type has no unset state. Use
// contractReadStringOrNull where the caller must tell the two apart.
QString contractReadString(const json::Object& o, ContractKeys keys) {
    return contractReadStringOrNull(o, keys).value_or(QString());
}

std::optional<qint64> contractParseIntText(const QString& raw) { return ContractRead::integerTextOf(raw); }

// A key whose value yields no integer does not end the search; booleans, arrays and objects are
// simply passed over.
std::optional<int> contractReadIntOrNull(const json::Object& o, ContractKeys keys) {
    for (const char* key : keys) {
        const json::Value* v = contractReadPresent(o, key);
        if (!v) continue;
        if (v->isNumber()) {
            // A number beyond an int's range is read as absent.
            if (auto n = ContractRead::wholeOf(*v); n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) return int(*n);
            // A number that gave no int goes straight to the next key; the text branch below is
            // for strings.
            continue;
        }
        if (v->isString()) {
            if (auto n = contractParseIntText(v->toString())) return int(*n);
        }
    }
    return std::nullopt;
}

// The fallback replaces only a missing or unreadable value. A count sent as 0 stays 0, even where
// the caller's fallback is 2.
int contractReadInt(const json::Object& o, ContractKeys keys, int fallback = 0) {
    return contractReadIntOrNull(o, keys).value_or(fallback);
}

// Only text is read as a date, so a numeric timestamp counts as absent. Text that does not parse
// lets the next spelling be tried.
std::optional<QDateTime> contractReadDateTime(const json::Object& o, ContractKeys keys) {
    for (const char* key : keys) {
        const json::Value* v = contractReadPresent(o, key);
        if (!v || !v->isString() || v->toString().isEmpty()) continue;
        if (auto dt = contractParseDateTime(v->toString())) return dt;
    }
    return std::nullopt;
}

// The amount stays text in minor units from the JSON to the domain type, so no rounding or integer
// limit applies to it here.
std::optional<QString> contractReadAmountMinor(const json::Object& o) {
    return contractReadStringOrNull(o, {"amount_minor", "amountMinor"});
}

// Accepts two shapes: a JSON array, or one string that looks like a bracketed list. Any other
// value, such as plain text without a leading bracket, is skipped in favour of the next key.
QStringList contractReadStringList(const json::Object& o, ContractKeys keys) {
    for (const char* key : keys) {
        const json::Value* v = contractReadPresent(o, key);
        if (!v) continue;
        if (v->isArray()) {
            QStringList out;
            for (const json::Value& e : v->toArray()) {
                // Nested arrays and objects have no scalar text, so they drop out of the list, as
                // do empty strings.
                std::optional<QString> text = contractScalarText(e);
                if (!text && e.isNull()) text = QStringLiteral("null");
                if (text && !text->isEmpty()) out.push_back(*text);
            }
            // The first array found is final even when it is empty, so an empty "required_fields"
            // is not overridden by a filled "requiredFields".
            return out;
        }
        if (v->isString() && v->toString().startsWith(QLatin1Char('['))) {
            // Strips brackets and quotes, then splits at each comma; this is not a JSON parse. For
            // example, ["quantity", "location"] held in a string becomes quantity, location, and
            // the trim below removes the space left after the comma.
            QString loose = v->toString();
            loose.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"'));
            QStringList out;
            for (const QString& piece : loose.split(QLatin1Char(','))) {
                const QString t = piece.trimmed();
                if (!t.isEmpty()) out.push_back(t);
            }
            return out;
        }
    }
    return {};
}

// R needs a static fromJson that takes an object and returns an R, so types whose fromJson returns
// an optional, such as ContractLink, do not fit. Elements that are not objects are skipped, the
// rest keep the array's order, and the first array found is final even when empty.
template <class R>
std::vector<R> contractReadList(const json::Object& o, ContractKeys keys) {
    for (const char* key : keys) {
        const json::Value* v = contractReadPresent(o, key);
        if (!v || !v->isArray()) continue;
        std::vector<R> out;
        for (const json::Value& e : v->toArray())
            if (e.isObject()) out.push_back(R::fromJson(e.toObject()));
        return out;
    }
    return {};
}

// Null, array and object values become empty text, which matches no wire name, so the enumeration
// readers below answer unknown for them.
QString contractUpperText(const json::Value& v) {
    return contractScalarText(v).value_or(QString()).toUpper();
}

// Here the first spelling that is present decides. Unlike in contractReadStringOrNull, a
// price_minor with no usable text gives an empty price without a look at priceMinor.
QString contractPriceText(const json::Object& o) {
    const json::Value* v = contractReadPresent(o, "price_minor");
    if (!v) v = contractReadPresent(o, "priceMinor");
    if (!v) return {};
    return contractScalarText(*v).value_or(QString());
}

}  // namespace

// contractReadDateTime above calls this before its definition, so it relies on the declaration in
// the header.
std::optional<QDateTime> contractParseDateTime(const QString& text) { return ContractRead::isoInstantOf(text); }

// Wire text and label of each status, in the enumeration's order.
const FeatureCopyRow kContractStatusRows[] = {
    {"DRAFT", "Draft", "مسودة"},
    {"PENDING", "To sign", "بانتظار التوقيع"},
    {"ACTIVE", "Active", "سارٍ"},
    {"COMPLETED", "Completed", "مكتمل"},
    {"CANCELLED", "Cancelled", "ملغى"},
    {"EXPIRED", "Expired", "منتهي الصلاحية"},
    {"DISPUTED", "Disputed", "نزاع"},
    {"FROZEN", "On hold for review", "موقوف للمراجعة"},
    {"TERMINATED", "Ended by agreement", "مفسوخ بالتراضي"},
};

// The row index is cast straight to the enumeration: "active" is upper-cased, matches row 2 and
// becomes ContractStatus(2). A row added, removed or moved without the same change in the
// enumeration would make wire texts read as the wrong status.
ContractStatus contractStatusFromWire(const QString& value) {
    const QString v = value.toUpper();
    for (std::size_t i = 0; i < std::size(kContractStatusRows); ++i)
        if (v == QLatin1String(kContractStatusRows[i].key)) return ContractStatus(i);
    return ContractStatus::unknown;
}

ContractStatus contractStatusFromWire(const json::Value& value) { return contractStatusFromWire(contractUpperText(value)); }

// Uses the same index in the other direction. The nine rows cover values 0 to 8, and unknown must
// lie beyond them to reach the fallback. Note that tr2 takes the Arabic text first, while a table
// row holds English before Arabic.
QString labelAr(ContractStatus status) {
    const std::size_t index = std::size_t(status);
    if (index < std::size(kContractStatusRows)) return kContractStatusRows[index].text();
    return tr2(QStringLiteral("غير معروف"), QStringLiteral("Unknown"));
}

ContractPartyRole contractPartyRoleFromWire(const json::Value& value) {
    const QString v = contractUpperText(value);
    if (v == QLatin1String("PARTY_A")) return ContractPartyRole::partyA;
    if (v == QLatin1String("PARTY_B")) return ContractPartyRole::partyB;
    if (v == QLatin1String("WITNESS")) return ContractPartyRole::witness;
    return ContractPartyRole::unknown;
}

// Only partyB is told apart. Every other value, witness and unknown included, is written as
// PARTY_A, so the text reads back to the same role only for the two parties.
QString contractPartyRoleToWire(ContractPartyRole role) {
    return role == ContractPartyRole::partyB ? QStringLiteral("PARTY_B") : QStringLiteral("PARTY_A");
}

// Reading does not reject an incomplete object: a missing id or title is left as empty text, and
// the caller has to decide whether the contract is usable.
Contract Contract::fromJson(const json::Object& o) {
    Contract c;
    c.id = contractReadString(o, {"id", "contract_id", "contractId"});
    c.contractNumber = contractReadString(o, {"contract_number", "contractNumber"});
    c.title = contractReadString(o, {"title"});
    c.status = contractStatusFromWire(o.value(u"status"));
    c.templateCode = contractReadString(o, {"template_code", "templateCode"});
    c.templateName = contractReadStringOrNull(o, {"template_name", "templateName"});
    c.tradeId = contractReadStringOrNull(o, {"trade_id", "tradeId"});
    c.amountMinor = contractReadAmountMinor(o);
    c.signaturesCount = contractReadInt(o, {"signatures_count", "signaturesCount"});
    // An absent count means the two parties must both sign. The witness count below has no such
    // minimum and falls back to 0.
    c.signaturesRequired = contractReadInt(o, {"signatures_required", "signaturesRequired"}, 2);
    c.witnessesCount = contractReadInt(o, {"witnesses_count", "witnessesCount"});
    c.witnessesRequired = contractReadInt(o, {"witnesses_required", "witnessesRequired"});
    c.partyAId = contractReadStringOrNull(o, {"party_a_id", "partyAId"});
    c.partyAPhone = contractReadStringOrNull(o, {"party_a_phone", "partyAPhone"});
    c.partyBId = contractReadStringOrNull(o, {"party_b_id", "partyBId"});
    c.partyBPhone = contractReadStringOrNull(o, {"party_b_phone", "partyBPhone"});
    c.partyAName = contractReadStringOrNull(o, {"party_a_name", "partyAName"});
    c.partyBName = contractReadStringOrNull(o, {"party_b_name", "partyBName"});
    c.startDate = contractReadDateTime(o, {"start_date", "startDate"});
    c.endDate = contractReadDateTime(o, {"end_date", "endDate"});
    c.createdAt = contractReadDateTime(o, {"created_at", "createdAt"});
    return c;
}

// Matches by user id alone and knows only the two parties, so a witness gets no role here. Party A
// is tested first and wins if both ids are the same.
std::optional<ContractPartyRole> Contract::myRole(const QString& userId) const {
    // A user with no id must not match anything, so the empty id is turned away before the
    // comparisons.
    if (userId.isEmpty()) return std::nullopt;
    if (partyAId && *partyAId == userId) return ContractPartyRole::partyA;
    if (partyBId && *partyBId == userId) return ContractPartyRole::partyB;
    return std::nullopt;
}

// A party gets the other side's name even when it is unset, and never their own name as a
// substitute. Only someone who is neither party gets party B's name, or party A's when B has none.
std::optional<QString> Contract::otherPartyLabel(const QString& userId) const {
    const std::optional<ContractPartyRole> role = myRole(userId);
    if (role == ContractPartyRole::partyA) return partyBName;
    if (role == ContractPartyRole::partyB) return partyAName;
    return partyBName ? partyBName : partyAName;
}

ContractParty ContractParty::fromJson(const json::Object& o) {
    ContractParty p;
    p.role = contractPartyRoleFromWire(o.value(u"role"));
    p.displayName = contractReadString(o, {"display_name", "displayName"});
    // Only a JSON boolean sets the flag; text such as "true" leaves the member at its default.
    if (const json::Value* v = o.find(u"verified"); v && v->isBool()) p.verified = v->toBool();
    p.userId = contractReadStringOrNull(o, {"user_id", "userId"});
    p.phone = contractReadStringOrNull(o, {"phone"});
    return p;
}

ContractSignature ContractSignature::fromJson(const json::Object& o) {
    ContractSignature s;
    s.role = contractPartyRoleFromWire(o.value(u"role"));
    s.signerUserId = contractReadStringOrNull(o, {"signer_user_id", "signerUserId"});
    s.signerPhone = contractReadStringOrNull(o, {"signer_phone", "signerPhone"});
    return s;
}

// The milestones are not sorted by seq here; a list of them keeps the order of the JSON array. A
// missing seq reads as 0.
ContractMilestone ContractMilestone::fromJson(const json::Object& o) {
    ContractMilestone m;
    m.id = contractReadStringOrNull(o, {"id"});
    m.seq = contractReadInt(o, {"seq"});
    m.title = contractReadString(o, {"title"});
    m.amountMinor = contractReadAmountMinor(o);
    m.status = contractReadStringOrNull(o, {"status"});
    return m;
}

// A link without an id is treated as no link at all, so code that finds one set in ContractDetail
// can count on a non-empty id.
std::optional<ContractLink> ContractLink::fromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    const QString id = contractReadString(o, {"id"});
    if (id.isEmpty()) return std::nullopt;
    ContractLink l;
    l.id = id;
    l.contractNumber = contractReadString(o, {"contract_number"});
    l.changeDescription = contractReadStringOrNull(o, {"change_description"});
    return l;
}

std::optional<ContractTerminationRequest> ContractTerminationRequest::fromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    // The id only proves that a request exists. It is not kept, so the result carries just who
    // asked and why.
    if (contractReadString(o, {"id"}).isEmpty()) return std::nullopt;
    ContractTerminationRequest r;
    const json::Value& mine = o.value(u"requested_by_me");
    // Anything but a true boolean counts as the other side's request.
    r.requestedByMe = mine.isBool() && mine.toBool();
    r.reason = contractReadString(o, {"reason"});
    return r;
}

ContractIdentityAnnex ContractIdentityAnnex::fromJson(const json::Object& o) {
    // The members are filled by position, so the struct must keep the body declared before its
    // hash.
    return ContractIdentityAnnex{contractReadString(o, {"body"}), contractReadString(o, {"body_hash"})};
}

ContractAuditEvent ContractAuditEvent::fromJson(const json::Object& o) {
    ContractAuditEvent e;
    e.eventType = contractReadString(o, {"event_type", "eventType"});
    e.createdAt = contractReadDateTime(o, {"created_at", "createdAt"});
    return e;
}

const FeatureCopyRow kContractAuditRows[] = {
    {"CREATED", "Contract created", "أُنشئ العقد"},
    {"SENT", "Sent for signature", "أُرسل للتوقيع"},
    {"VIEWED", "Viewed", "اطُّلع عليه"},
    {"SIGNED", "New signature", "توقيع جديد"},
    {"WITNESS_ADDED", "Witness added", "أُضيف شاهد"},
    {"MILESTONE_UPDATED", "Milestone updated", "تحدّثت مرحلة"},
    {"CANCELLED", "Contract cancelled", "أُلغي العقد"},
    {"COMPLETED", "Contract completed", "اكتمل العقد"},
    {"DISPUTED", "Dispute opened", "فُتح نزاع"},
};

// The type is upper-cased for the lookup only. An event with no row shows its own wire text
// unchanged, so a new event type still gets a visible label.
QString ContractAuditEvent::labelAr() const { return featureCopyText(kContractAuditRows, eventType.toUpper(), eventType); }

ContractDetail ContractDetail::fromJson(const json::Object& o) {
    ContractDetail d;
    // The contract's fields lie flat beside the detail's own, so the whole object is passed on and
    // not a nested one.
    d.contract = Contract::fromJson(o);
    d.identityAnnexes = contractReadList<ContractIdentityAnnex>(o, {"identity_annexes"});
    d.shareToken = contractReadStringOrNull(o, {"share_token", "shareToken"});
    d.amendmentOf = ContractLink::fromJson(o.value(u"amendment_of"));
    d.supersededBy = ContractLink::fromJson(o.value(u"superseded_by"));
    d.pendingAmendment = ContractLink::fromJson(o.value(u"pending_amendment"));
    d.terminationRequest = ContractTerminationRequest::fromJson(o.value(u"termination_request"));
    d.creatorId = contractReadStringOrNull(o, {"creator_id", "creatorId"});
    d.body = contractReadStringOrNull(o, {"body"});
    d.location = contractReadStringOrNull(o, {"location"});
    d.deliveryType = contractReadStringOrNull(o, {"delivery_type", "deliveryType"});
    d.governingLaw = contractReadStringOrNull(o, {"governing_law", "governingLaw"});
    d.arbitrationVenue = contractReadStringOrNull(o, {"arbitration_venue", "arbitrationVenue"});
    // Stays optional so that a window of 0 days differs from one that was not given.
    d.disputeWindowDays = contractReadIntOrNull(o, {"dispute_window_days", "disputeWindowDays"});
    d.parties = contractReadList<ContractParty>(o, {"parties"});
    d.signatures = contractReadList<ContractSignature>(o, {"signatures"});
    d.milestones = contractReadList<ContractMilestone>(o, {"milestones"});
    d.auditLog = contractReadList<ContractAuditEvent>(o, {"audit_log", "auditLog"});
    return d;
}

// For one of the two parties the role settles the answer; for anyone else, typically a witness,
// the signer's user id is tried first and then the phone.
bool ContractDetail::hasSigned(const QString& userId, const QString& phone) const {
    if (const std::optional<ContractPartyRole> role = contract.myRole(userId)) {
        for (const ContractSignature& s : signatures)
            if (s.role == *role) return true;
        // Ends the search for a party even if a phone would match. When party B asks and only
        // PARTY_A has signed, the answer is no, although both signatures might carry the same
        // number.
        return false;
    }
    if (!userId.isEmpty())
        for (const ContractSignature& s : signatures)
            if (s.signerUserId && *s.signerUserId == userId) return true;
    if (phone.isEmpty()) return false;
    // Phones are compared as exact text, so both sides must use the same format: "+20..." does not
    // equal "0020...".
    for (const ContractSignature& s : signatures)
        if (s.signerPhone && *s.signerPhone == phone) return true;
    return false;
}

// Tries the contract's two ids, then the party rows by user id, then the rows by phone. Witness
// rows count here, unlike in myParty, so true does not mean the user is party A or B.
bool ContractDetail::isParty(const QString& userId, const QString& phone) const {
    if (contract.myRole(userId)) return true;
    if (!userId.isEmpty())
        for (const ContractParty& p : parties)
            if (p.userId && *p.userId == userId) return true;
    if (phone.isEmpty()) return false;
    for (const ContractParty& p : parties)
        if (p.phone && *p.phone == phone) return true;
    return false;
}

bool ContractDetail::isCreator(const QString& userId) const {
    return !userId.isEmpty() && creatorId && *creatorId == userId;
}

// Returns a copy of the user's own row as a contracting party. A user listed only as a witness
// gets nothing, and so does one whose row carries a phone but no user id.
std::optional<ContractParty> ContractDetail::myParty(const QString& userId) const {
    if (userId.isEmpty()) return std::nullopt;
    for (const ContractParty& p : parties)
        if (p.userId && *p.userId == userId && p.role != ContractPartyRole::witness) return p;
    return std::nullopt;
}

// Party A and party B each have a role of their own, so a signature in that role is enough.
// Witnesses share one role and must be told apart by person.
bool ContractDetail::partySigned(const ContractParty& party) const {
    for (const ContractSignature& s : signatures) {
        if (party.role == ContractPartyRole::witness) {
            // With ids on both sides, the ids alone decide: if W1 signed and W2 is asked about,
            // this signature is no match and phones are not consulted. The phone is compared only
            // when at least one id is missing.
            if (party.userId && s.signerUserId) {
                if (*party.userId == *s.signerUserId) return true;
            } else if (s.signerPhone) {
                if (party.phone && *party.phone == *s.signerPhone) return true;
            }
        } else if (s.role == party.role) {
            return true;
        }
    }
    return false;
}

ContractTemplate ContractTemplate::fromJson(const json::Object& o) {
    ContractTemplate t;
    t.code = contractReadString(o, {"code"});
    t.nameAr = contractReadString(o, {"name_ar", "nameAr"});
    t.descriptionAr = contractReadString(o, {"description_ar", "descriptionAr"});
    // Both field lists may come as arrays or as bracketed text; contractReadStringList handles
    // either.
    t.requiredFields = contractReadStringList(o, {"required_fields", "requiredFields"});
    t.optionalFields = contractReadStringList(o, {"optional_fields", "optionalFields"});
    return t;
}

ContractCreateResult ContractCreateResult::fromJson(const json::Object& o) {
    ContractCreateResult r;
    // The more specific spellings come first, so a bare "id" is used only when neither of them
    // holds text.
    r.contractId = contractReadString(o, {"contractId", "contract_id", "id"});
    r.contractNumber = contractReadString(o, {"contractNumber", "contract_number"});
    r.shareToken = contractReadStringOrNull(o, {"share_token", "shareToken"});
    return r;
}

ContractSignOutcome ContractSignOutcome::fromJson(const json::Object& o) {
    const json::Value& snake = o.value(u"contract_now_active");
    const json::Value& camel = o.value(u"contractNowActive");
    // Either spelling being true is enough, so a false under one name does not hide a true under
    // the other. With neither present, the contract is taken as not yet active.
    return ContractSignOutcome{(snake.isBool() && snake.toBool()) || (camel.isBool() && camel.toBool())};
}

WitnessServiceInfo WitnessServiceInfo::fromJson(const json::Object& o) {
    WitnessServiceInfo w;
    const json::Value& enabled = o.value(u"enabled");
    // The service counts as off unless the answer holds a true boolean.
    w.enabled = enabled.isBool() && enabled.toBool();
    w.priceMinor = contractPriceText(o);
    w.witnessDisplayName = contractReadString(o, {"witness_display_name", "witnessDisplayName"});
    return w;
}

CertifiedWitnessRequest CertifiedWitnessRequest::fromJson(const json::Object& o) {
    CertifiedWitnessRequest r;
    r.feeTradeId = contractReadString(o, {"fee_trade_id", "feeTradeId"});
    r.priceMinor = contractPriceText(o);
    r.witnessDisplayName = contractReadString(o, {"witness_display_name", "witnessDisplayName"});
    return r;
}

// Writes year-month-day with month and day padded to two digits: 7 March 2026 becomes 2026-03-07.
// The date must be valid, because an invalid QDate has zero for each part and would come out as
// 0-00-00.
QString contractWireDate(const QDate& date) {
    return QString::number(date.year()) + QLatin1Char('-') + QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
           QLatin1Char('-') + QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
}

namespace {

// Each value goes out under its own key exactly as entered, blanks and outer spaces included;
// nothing is trimmed or dropped here.
json::Object contractFieldValuesJson(const QMap<QString, QString>& values) {
    json::Object o;
    for (auto it = values.begin(); it != values.end(); ++it) o.insert(it.key(), json::Value(it.value()));
    return o;
}

// Shared by the create and preview requests so that both carry the same amount and dates. A blank
// amount is left out instead of being sent as empty text, and either date may go without the
// other.
void contractPutAmountAndDates(json::Object& o, const ContractCreateDraft& d) {
    if (d.amountEgp && !d.amountEgp->trimmed().isEmpty()) o.insert(QStringLiteral("amount_egp"), d.amountEgp->trimmed());
    if (d.startDate) o.insert(QStringLiteral("start_date"), contractWireDate(*d.startDate));
    if (d.endDate) o.insert(QStringLiteral("end_date"), contractWireDate(*d.endDate));
}

}  // namespace

json::Object ContractCreateDraft::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("template_code"), templateCode);
    o.insert(QStringLiteral("title"), title.trimmed());
    o.insert(QStringLiteral("my_role"), contractPartyRoleToWire(myRole));
    o.insert(QStringLiteral("field_values"), contractFieldValuesJson(fieldValues));
    contractPutAmountAndDates(o, *this);
    if (location && !location->trimmed().isEmpty()) o.insert(QStringLiteral("location"), location->trimmed());
    if (deliveryType && !deliveryType->isEmpty()) o.insert(QStringLiteral("delivery_type"), *deliveryType);
    // Zero is left out of the request, so the key appears only when witnesses are asked for.
    if (witnessesRequired > 0) o.insert(QStringLiteral("witnesses_required"), witnessesRequired);
    return o;
}

// Carries only part of the draft: title, location, delivery type and witness count are not sent. A
// new input that should change the previewed text has to be added here as well as in toJson.
json::Object ContractCreateDraft::toPreviewJson() const {
    json::Object o;
    o.insert(QStringLiteral("template_code"), templateCode);
    o.insert(QStringLiteral("my_role"), contractPartyRoleToWire(myRole));
    o.insert(QStringLiteral("field_values"), contractFieldValuesJson(fieldValues));
    contractPutAmountAndDates(o, *this);
    return o;
}

ContractInvite ContractInvite::fromJson(const json::Object& o) {
    ContractInvite i;
    i.state = contractReadString(o, {"state"});
    i.contractId = contractReadStringOrNull(o, {"contract_id"});
    i.contractNumber = contractReadString(o, {"contract_number"});
    i.title = contractReadString(o, {"title"});
    i.templateCode = contractReadString(o, {"template_code"});
    i.templateName = contractReadStringOrNull(o, {"template_name"});
    i.amountMinor = contractReadStringOrNull(o, {"amount_minor"});
    i.inviterName = contractReadStringOrNull(o, {"inviter_name"});
    // The test keeps "no role given" apart from "role not recognised": a null or blank your_role
    // leaves the member unset, while unfamiliar text sets it to unknown.
    if (contractReadStringOrNull(o, {"your_role"})) i.yourRole = contractPartyRoleFromWire(o.value(u"your_role"));
    return i;
}

// The two parties' names by template; any other template has the generic names.
const FeatureCopyRow kContractPartyARows[] = {
    {"SERVICE", "Service requester", "طالب الخدمة"},
    {"SUPPLY", "Buyer", "المشتري"},
    {"FREELANCE", "Client", "العميل"},
    {"RENT", "Tenant", "المستأجر"},
    {"CONTRACTING", "Project owner", "صاحب العمل"},
};
// Keyed by the same codes as the party A rows. A code added to one table alone would pair a
// specific name on one side with a generic one on the other.
const FeatureCopyRow kContractPartyBRows[] = {
    {"SERVICE", "Service provider", "مزوّد الخدمة"},
    {"SUPPLY", "Supplier", "المورّد"},
    {"FREELANCE", "Freelancer", "المستقل"},
    {"RENT", "Lessor", "المؤجِّر"},
    {"CONTRACTING", "Contractor", "المقاول"},
};

// The code's letter case does not matter: "rent" gives Tenant and Lessor. The result is filled by
// position, party A first.
ContractRoleLabels ContractRoleLabels::forTemplate(const QString& code) {
    const QString c = code.toUpper();
    return {featureCopyText(kContractPartyARows, c, tr2(QStringLiteral("الطرف الأول"), QStringLiteral("First party"))),
            featureCopyText(kContractPartyBRows, c, tr2(QStringLiteral("الطرف الثاني"), QStringLiteral("Second party")))};
}

const FeatureCopyRow kContractFieldRows[] = {
    {"service_description", "Description of the required service", "وصف الخدمة المطلوبة"},
    {"goods_description", "Description of the supplied goods", "وصف البضاعة المورَّدة"},
    {"quantity", "Quantity", "الكمية"},
    {"project_description", "Project description", "وصف المشروع"},
    {"deliverables", "Required deliverables", "المخرجات المطلوبة"},
    {"property_description", "Description of the rented property", "وصف العين المؤجَّرة"},
    {"works_description", "Description of the works", "وصف الأعمال"},
    {"custom_body", "Full contract text", "نص العقد الكامل"},
    {"custom_terms", "Additional special terms", "شروط خاصة إضافية"},
    {"quality_terms", "Quality requirements", "شروط الجودة"},
    {"payment_terms", "Payment terms", "شروط الدفع"},
    {"warranty_period", "Warranty period", "مدة الضمان"},
    {"location", "Location / place of execution", "الموقع / مكان التنفيذ"},
    {"party_a_name", "First party name", "اسم الطرف الأول"},
    {"party_b_name", "Second party name", "اسم الطرف الثاني"},
};

// Keys are matched as they stand, without upper-casing, and a key with no row is shown as its own
// label.
QString contractFieldLabelAr(const QString& key) { return featureCopyText(kContractFieldRows, key, key); }

const FeatureCopyRow kContractDeliveryRows[] = {
    {"PHYSICAL", "Physical delivery", "تسليم مادي"},
    {"DIGITAL", "Digital", "رقمي"},
    {"SERVICE", "Service", "خدمة"},
    {"MIXED", "Mixed", "مختلط"},
};

// A type with no row comes back in the caller's own spelling, not in the upper-cased form used for
// the lookup.
QString contractDeliveryLabel(const QString& deliveryType) {
    return featureCopyText(kContractDeliveryRows, deliveryType.toUpper(), deliveryType);
}

// Unlisted keys, such as quantity or an unfamiliar one, get a single line. A new long field
// therefore needs an entry here as well as a label row above. The list is built once, on the first
// call.
bool contractFieldIsMultiline(const QString& key) {
    static const QStringList multi{QStringLiteral("service_description"), QStringLiteral("goods_description"),
                                   QStringLiteral("project_description"), QStringLiteral("deliverables"),
                                   QStringLiteral("property_description"), QStringLiteral("works_description"),
                                   QStringLiteral("custom_body"),          QStringLiteral("custom_terms"),
                                   QStringLiteral("quality_terms"),        QStringLiteral("payment_terms")};
    return multi.contains(key);
}

// The codes are the ones in the party name tables; a template missing here falls back to the
// general document icon.
QString contractTemplateIcon(const QString& code) {
    const QString c = code.toUpper();
    if (c == QLatin1String("SERVICE")) return QStringLiteral("business_center");
    if (c == QLatin1String("SUPPLY")) return QStringLiteral("inventory_2");
    if (c == QLatin1String("FREELANCE")) return QStringLiteral("laptop");
    if (c == QLatin1String("RENT")) return QStringLiteral("home");
    if (c == QLatin1String("CONTRACTING")) return QStringLiteral("construction");
    return QStringLiteral("description");
}
