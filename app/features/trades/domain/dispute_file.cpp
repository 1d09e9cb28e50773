/*
 * Parses a dispute reply in two stages and answers what the user may still do about it.
 * DisputeFileDto::fromJson copies the wire fields as they come; DisputeFile::fromDto then maps
 * roles and statuses to enums, turns blank texts into unset values, moves times to the local zone
 * and drops unusable list entries. The three queries at the end read only the finished DisputeFile
 * and rest on whether the status is decided.
 */
#include "app/features/trades/domain/dispute_file.h"

#include "app/core/contracts/contract_read.h"

using R = ContractRead;

namespace {

std::optional<QString> clean(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}
// The explicit optional selects the overload above; passing v directly would call this function
// again without end.
std::optional<QString> clean(const QString& v) { return clean(std::optional<QString>(v)); }

// Missing and invalid times both become unset, so later code needs a single test before comparing.
std::optional<QDateTime> local(const std::optional<QDateTime>& t) {
    if (!t || !t->isValid()) return std::nullopt;
    return t->toLocalTime();
}

}  // namespace

DisputePartyRole disputePartyRoleFromWire(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (t == u"BUYER") return DisputePartyRole::buyer;
    if (t == u"SELLER") return DisputePartyRole::seller;
    // Both administrator roles merge into one, so the distinction is lost after parsing.
    if (t == u"ADMIN" || t == u"SUPER_ADMIN") return DisputePartyRole::admin;
    return DisputePartyRole::unknown;
}

DisputeFileStatus disputeFileStatusFromWire(const QString& text) {
    static const std::pair<const char*, DisputeFileStatus> table[] = {
        {"OPEN", DisputeFileStatus::open},
        {"SELLER_RESPONDED", DisputeFileStatus::sellerResponded},
        {"UNDER_REVIEW", DisputeFileStatus::underReview},
        {"ESCALATED", DisputeFileStatus::escalated},
        {"RESOLVED_BUYER", DisputeFileStatus::resolvedBuyer},
        {"RESOLVED_SELLER", DisputeFileStatus::resolvedSeller},
        {"PARTIAL", DisputeFileStatus::partial},
        {"AUTO_REFUNDED", DisputeFileStatus::autoRefunded},
        {"DISPUTE_CLOSED", DisputeFileStatus::closed},
    };
    // Trimmed and upper-cased to match the table, so " open " is read as open. Text not in the
    // table becomes unknown.
    const QString t = text.trimmed().toUpper();
    for (const auto& [wire, status] : table)
        if (t == QLatin1String(wire)) return status;
    return DisputeFileStatus::unknown;
}

bool disputeFileStatusIsDecided(DisputeFileStatus s) {
    switch (s) {
    case DisputeFileStatus::resolvedBuyer:
    case DisputeFileStatus::resolvedSeller:
    case DisputeFileStatus::partial:
    case DisputeFileStatus::autoRefunded:
    case DisputeFileStatus::closed: return true;
    // Unknown and escalated land here, as would a status added later: a dispute counts as
    // undecided until it is listed above.
    default: return false;
    }
}

DisputeAppealDto DisputeAppealDto::fromJson(const json::Object& j) {
    return {R::str(j, u"status"), R::str(j, u"byRole"), R::dateTime(j, u"createdAt"), R::dateTime(j, u"expiresAt")};
}
DisputePendingRulingDto DisputePendingRulingDto::fromJson(const json::Object& j) {
    return {R::str(j, u"buyerAmount"), R::str(j, u"sellerAmount"), R::dateTime(j, u"executesAt")};
}
DisputeArbHoldDto DisputeArbHoldDto::fromJson(const json::Object& j) {
    return {R::str(j, u"status"), R::str(j, u"amountMinor")};
}
DisputeEvidenceDto DisputeEvidenceDto::fromJson(const json::Object& j) {
    return {R::str(j, u"id"), R::str(j, u"uploadedByRole"), R::str(j, u"fileType"), R::strOrNull(j, u"viewUrl"),
            R::dateTime(j, u"createdAt")};
}
DisputeMessageDto DisputeMessageDto::fromJson(const json::Object& j) {
    return {R::str(j, u"id"), R::str(j, u"senderRole"), R::str(j, u"message"), R::dateTime(j, u"createdAt")};
}
DisputeInspectionMediaDto DisputeInspectionMediaDto::fromJson(const json::Object& j) {
    return {R::str(j, u"id"),           R::str(j, u"mediaKind"), R::strOrNull(j, u"mediaType"),
            R::strOrNull(j, u"viewUrl"), R::strOrNull(j, u"note"), R::boolean(j, u"skipped"),
            R::dateTime(j, u"createdAt")};
}

// Status and roles stay plain text at this stage, so a word the enums do not know is still visible
// in the DTO.
DisputeFileDto DisputeFileDto::fromJson(const json::Object& j) {
    DisputeFileDto d;
    d.id = R::str(j, u"id");
    d.tradeId = R::str(j, u"tradeId");
    d.status = R::str(j, u"status");
    d.openedByRole = R::str(j, u"openedByRole");
    d.disputeType = R::strOrNull(j, u"disputeType");
    d.disputeReason = R::strOrNull(j, u"disputeReason");
    d.resolutionType = R::strOrNull(j, u"resolutionType");
    d.amountMinor = R::str(j, u"amountMinor");
    d.buyerAmount = R::strOrNull(j, u"buyerAmount");
    d.sellerAmount = R::strOrNull(j, u"sellerAmount");
    d.openedAt = R::dateTime(j, u"openedAt");
    d.sellerDeadline = R::dateTime(j, u"sellerDeadline");
    d.resolvedAt = R::dateTime(j, u"resolvedAt");
    d.appeal = R::object(j, u"appeal", &DisputeAppealDto::fromJson);
    d.appealWindowExpiresAt = R::dateTime(j, u"appealWindowExpiresAt");
    d.pendingRuling = R::object(j, u"pendingRuling", &DisputePendingRulingDto::fromJson);
    d.arbHold = R::object(j, u"arbHold", &DisputeArbHoldDto::fromJson);
    d.evidence = R::list(j, u"evidence", &DisputeEvidenceDto::fromJson);
    d.messages = R::list(j, u"messages", &DisputeMessageDto::fromJson);
    d.inspectionMedia = R::list(j, u"inspectionMedia", &DisputeInspectionMediaDto::fromJson);
    d.arbitrated = R::boolean(j, u"arbitrated");
    return d;
}

DisputeFile DisputeFile::fromJson(const json::Object& json) { return fromDto(DisputeFileDto::fromJson(json)); }

DisputeFile DisputeFile::fromDto(const DisputeFileDto& d) {
    DisputeFile f;
    f.id = d.id;
    f.status = disputeFileStatusFromWire(d.status);
    f.openedByRole = disputePartyRoleFromWire(d.openedByRole);
    f.disputeType = clean(d.disputeType);
    f.disputeReason = clean(d.disputeReason);
    f.resolutionType = clean(d.resolutionType);
    f.amountMinor = clean(d.amountMinor);
    f.buyerAmount = clean(d.buyerAmount);
    // Each side falls back to the pending ruling separately, and only after cleaning. A
    // buyerAmount of spaces with a ruling of "5000" therefore gives "5000", while a readable
    // sellerAmount keeps its own value.
    if (!f.buyerAmount && d.pendingRuling) f.buyerAmount = clean(d.pendingRuling->buyerAmount);
    f.sellerAmount = clean(d.sellerAmount);
    if (!f.sellerAmount && d.pendingRuling) f.sellerAmount = clean(d.pendingRuling->sellerAmount);
    f.openedAt = local(d.openedAt);
    f.sellerDeadline = local(d.sellerDeadline);
    // An appeal object is kept whatever its status says, and its presence alone stops
    // canRequestAppealAt from allowing another.
    if (d.appeal) f.appeal = DisputeAppealInfo{d.appeal->status, disputePartyRoleFromWire(d.appeal->byRole)};
    f.appealWindowExpiresAt = local(d.appealWindowExpiresAt);
    // Stays unset without a pending ruling or with an unreadable time; rulingPending and
    // canRequestAppealAt are then both false.
    if (d.pendingRuling) f.rulingExecutesAt = local(d.pendingRuling->executesAt);
    if (d.arbHold) f.arbHoldAmountMinor = clean(d.arbHold->amountMinor);
    // Evidence needs an id to be kept, but its link may be unset, so check the link before opening
    // it.
    for (const auto& e : d.evidence)
        if (!e.id.isEmpty()) f.evidence.push_back({disputePartyRoleFromWire(e.uploadedByRole), clean(e.viewUrl)});
    // Only a truly empty message is dropped; one made of spaces passes, since the text is not
    // trimmed here.
    for (const auto& m : d.messages)
        if (!m.message.isEmpty()) f.messages.push_back({disputePartyRoleFromWire(m.senderRole), m.message, local(m.createdAt)});
    for (const auto& i : d.inspectionMedia)
        if (!i.skipped) f.inspectionMedia.push_back({clean(i.mediaType), clean(i.viewUrl)});
    f.arbitrated = d.arbitrated;
    return f;
}

// The execution time may remain in the reply after the decision, so the status is checked too.
bool DisputeFile::rulingPending() const { return rulingExecutesAt && !disputeFileStatusIsDecided(status); }

// The caller supplies the time, which keeps the answer repeatable. The comparison is strict: with
// a window ending at 12:00:00, 11:59:59 is accepted and 12:00:00 is not. QDateTime compares
// instants, so now may be in another time zone. With no known window end the answer is no.
bool DisputeFile::canRequestAppealAt(const QDateTime& now) const {
    return rulingExecutesAt && !disputeFileStatusIsDecided(status) && !appeal && appealWindowExpiresAt &&
           now < *appealWindowExpiresAt;
}

// Rating needs both an arbitrated dispute and a final status; a ruling still waiting to execute
// under an undecided status is not enough.
bool DisputeFile::canRateArbitrator() const { return arbitrated && disputeFileStatusIsDecided(status); }
