#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// The contract records as replies carry them. Readers never throw: a missing or mistyped
// key falls back to the field's default.

enum class ContractStatus { draft, pending, active, completed, cancelled, expired, disputed, frozen, terminated, unknown };

// The value's text form upper-cased (not trimmed); anything unknown is `unknown`.
ContractStatus contractStatusFromWire(const json::Value& value);
ContractStatus contractStatusFromWire(const QString& value);
// The status text in the runtime language.
QString labelAr(ContractStatus status);

enum class ContractPartyRole { partyA, partyB, witness, unknown };

ContractPartyRole contractPartyRoleFromWire(const json::Value& value);
// "PARTY_B" for partyB, "PARTY_A" for every other role.
QString contractPartyRoleToWire(ContractPartyRole role);

struct Contract {
    QString id;
    QString contractNumber;
    QString title;
    ContractStatus status = ContractStatus::unknown;
    QString templateCode;
    std::optional<QString> templateName;
    std::optional<QString> tradeId;
    std::optional<QString> amountMinor;
    int signaturesCount = 0;
    int signaturesRequired = 2;
    int witnessesCount = 0;
    int witnessesRequired = 0;
    std::optional<QString> partyAId;
    std::optional<QString> partyAPhone;
    std::optional<QString> partyBId;
    std::optional<QString> partyBPhone;
    std::optional<QString> partyAName;
    std::optional<QString> partyBName;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> createdAt;

    static Contract fromJson(const json::Object& json);

    // Party A when the id is non-empty and is party A's, party B likewise, else none.
    std::optional<ContractPartyRole> myRole(const QString& userId) const;
    // The other party's name for this user; for a non-party party B's name, else party A's.
    std::optional<QString> otherPartyLabel(const QString& userId) const;

    bool operator==(const Contract&) const = default;
};

struct ContractParty {
    ContractPartyRole role = ContractPartyRole::unknown;
    QString displayName;
    std::optional<bool> verified;  // none: the server did not say
    std::optional<QString> userId;
    std::optional<QString> phone;
    static ContractParty fromJson(const json::Object& json);
    bool operator==(const ContractParty&) const = default;
};

struct ContractSignature {
    ContractPartyRole role = ContractPartyRole::unknown;
    std::optional<QString> signerUserId;
    std::optional<QString> signerPhone;
    static ContractSignature fromJson(const json::Object& json);
    bool operator==(const ContractSignature&) const = default;
};

struct ContractMilestone {
    std::optional<QString> id;
    int seq = 0;
    QString title;
    std::optional<QString> amountMinor;
    std::optional<QString> status;
    static ContractMilestone fromJson(const json::Object& json);
    bool operator==(const ContractMilestone&) const = default;
};

struct ContractLink {
    QString id;
    QString contractNumber;
    std::optional<QString> changeDescription;
    static std::optional<ContractLink> fromJson(const json::Value& value);
    bool operator==(const ContractLink&) const = default;
};

struct ContractTerminationRequest {
    bool requestedByMe = false;
    QString reason;
    static std::optional<ContractTerminationRequest> fromJson(const json::Value& value);
    bool operator==(const ContractTerminationRequest&) const = default;
};

struct ContractIdentityAnnex {
    QString body;
    QString bodyHash;
    static ContractIdentityAnnex fromJson(const json::Object& json);
    bool operator==(const ContractIdentityAnnex&) const = default;
};

struct ContractAuditEvent {
    QString eventType;
    std::optional<QDateTime> createdAt;
    static ContractAuditEvent fromJson(const json::Object& json);
    // Known event types as texts of the runtime language; others as received.
    QString labelAr() const;
    bool operator==(const ContractAuditEvent&) const = default;
};

struct ContractDetail {
    Contract contract;
    std::vector<ContractIdentityAnnex> identityAnnexes;
    std::optional<QString> shareToken;
    std::optional<ContractLink> amendmentOf;
    std::optional<ContractLink> supersededBy;
    std::optional<ContractLink> pendingAmendment;
    std::optional<ContractTerminationRequest> terminationRequest;
    std::optional<QString> creatorId;
    std::optional<QString> body;
    std::optional<QString> location;
    std::optional<QString> deliveryType;
    std::optional<QString> governingLaw;
    std::optional<QString> arbitrationVenue;
    std::optional<int> disputeWindowDays;
    std::vector<ContractParty> parties;
    std::vector<ContractSignature> signatures;
    std::vector<ContractMilestone> milestones;
    std::vector<ContractAuditEvent> auditLog;

    static ContractDetail fromJson(const json::Object& json);

    // Comparisons are exact: no trimming, no case folding, no phone normalisation.
    bool hasSigned(const QString& userId, const QString& phone) const;
    bool isParty(const QString& userId, const QString& phone) const;
    bool isCreator(const QString& userId) const;
    std::optional<ContractParty> myParty(const QString& userId) const;
    bool partySigned(const ContractParty& party) const;

    bool operator==(const ContractDetail&) const = default;
};

struct ContractTemplate {
    QString code;
    QString nameAr;
    QString descriptionAr;
    QStringList requiredFields;
    QStringList optionalFields;
    static ContractTemplate fromJson(const json::Object& json);
    bool operator==(const ContractTemplate&) const = default;
};

struct ContractCreateResult {
    QString contractId;
    QString contractNumber;
    std::optional<QString> shareToken;
    static ContractCreateResult fromJson(const json::Object& json);
    bool operator==(const ContractCreateResult&) const = default;
};

struct ContractSignOutcome {
    bool contractNowActive = false;
    static ContractSignOutcome fromJson(const json::Object& json);
    bool operator==(const ContractSignOutcome&) const = default;
};

struct WitnessServiceInfo {
    bool enabled = false;
    QString priceMinor;
    QString witnessDisplayName;
    static WitnessServiceInfo fromJson(const json::Object& json);
    static WitnessServiceInfo disabled() { return {}; }
    bool operator==(const WitnessServiceInfo&) const = default;
};

struct CertifiedWitnessRequest {
    QString feeTradeId;
    QString priceMinor;
    QString witnessDisplayName;
    static CertifiedWitnessRequest fromJson(const json::Object& json);
    bool operator==(const CertifiedWitnessRequest&) const = default;
};

// What the wizard asks the server to create or preview.
struct ContractCreateDraft {
    QString templateCode;
    QString title;
    ContractPartyRole myRole = ContractPartyRole::partyA;
    QMap<QString, QString> fieldValues;
    std::optional<QString> amountEgp;  // pounds as typed, after the shared normalisation
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<QString> location;
    std::optional<QString> deliveryType;
    int witnessesRequired = 0;

    json::Object toJson() const;
    json::Object toPreviewJson() const;
    bool operator==(const ContractCreateDraft&) const = default;
};

// The invitation behind a share token.
struct ContractInvite {
    QString state;  // "OPEN", "TAKEN", "MINE" or another value
    std::optional<QString> contractId;
    QString contractNumber;
    QString title;
    QString templateCode;
    std::optional<QString> templateName;
    std::optional<QString> amountMinor;
    std::optional<QString> inviterName;
    std::optional<ContractPartyRole> yourRole;

    static ContractInvite fromJson(const json::Object& json);
    bool isMine() const { return state == QStringLiteral("MINE"); }
    bool operator==(const ContractInvite&) const = default;
};

// The two role labels of a template (party A pays into escrow).
struct ContractRoleLabels {
    QString partyA;
    QString partyB;
    static ContractRoleLabels forTemplate(const QString& code);
};

// "2027-07-01": the date's own calendar day, no time-zone conversion.
QString contractWireDate(const QDate& date);
QString contractFieldLabelAr(const QString& key);
bool contractFieldIsMultiline(const QString& key);
// A delivery method's name ("PHYSICAL" -> "Physical delivery"); an unknown one as it came.
QString contractDeliveryLabel(const QString& deliveryType);
// The icon (its name in the icon set) of a contract type; a plain document for others.
QString contractTemplateIcon(const QString& code);

// Exposed for the reader table tests.
std::optional<QDateTime> contractParseDateTime(const QString& text);
