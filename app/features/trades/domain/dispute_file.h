/*
 * Describes one dispute in two shapes. The Dto structs keep statuses and roles as the text that
 * came over the wire, while DisputeFile and its item structs hold the roles and the file status as
 * enums. DisputeFile::fromDto leads from the first shape to the second, and the nested records get
 * smaller on the way: an evidence item keeps only its role and link. Rules and labels then work on
 * DisputeFile, whose methods answer the questions about rulings, appeals and ratings.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// roleName() uses these values as indexes into a name table, so the order here and the order there
// must stay the same.
enum class DisputePartyRole { buyer, seller, admin, unknown };
// statusName() also indexes a table by value, from open at 0 to unknown at 9. A status inserted in
// the middle needs its name at the same place in that table, or every later name shifts by one.
enum class DisputeFileStatus {
    open,
    sellerResponded,
    underReview,
    escalated,
    resolvedBuyer,
    resolvedSeller,
    partial,
    autoRefunded,
    closed,
    unknown,
};

DisputePartyRole disputePartyRoleFromWire(const QString& text);
DisputeFileStatus disputeFileStatusFromWire(const QString& text);
// timelineReached() asks this before it looks at any single status, so a status that counts as
// decided goes straight to the last stage.
bool disputeFileStatusIsDecided(DisputeFileStatus status);

// The wire record of GET /api/v1/disputes/{id} (camelCase keys).
struct DisputeAppealDto {
    QString status;
    QString byRole;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> expiresAt;
    static DisputeAppealDto fromJson(const json::Object& json);
};
struct DisputePendingRulingDto {
    QString buyerAmount;
    QString sellerAmount;
    std::optional<QDateTime> executesAt;
    static DisputePendingRulingDto fromJson(const json::Object& json);
};
struct DisputeArbHoldDto {
    QString status;
    QString amountMinor;
    static DisputeArbHoldDto fromJson(const json::Object& json);
};
struct DisputeEvidenceDto {
    QString id;
    QString uploadedByRole;
    QString fileType;
    std::optional<QString> viewUrl;
    std::optional<QDateTime> createdAt;
    static DisputeEvidenceDto fromJson(const json::Object& json);
};
struct DisputeMessageDto {
    QString id;
    QString senderRole;
    QString message;
    std::optional<QDateTime> createdAt;
    static DisputeMessageDto fromJson(const json::Object& json);
};
struct DisputeInspectionMediaDto {
    QString id;
    QString mediaKind;
    std::optional<QString> mediaType;
    std::optional<QString> viewUrl;
    std::optional<QString> note;
    bool skipped = false;
    std::optional<QDateTime> createdAt;
    static DisputeInspectionMediaDto fromJson(const json::Object& json);
};
struct DisputeFileDto {
    QString id;
    QString tradeId;
    QString status;
    QString openedByRole;
    std::optional<QString> disputeType;
    std::optional<QString> disputeReason;
    std::optional<QString> resolutionType;
    QString amountMinor;
    std::optional<QString> buyerAmount;
    std::optional<QString> sellerAmount;
    std::optional<QDateTime> openedAt;
    std::optional<QDateTime> sellerDeadline;
    std::optional<QDateTime> resolvedAt;
    std::optional<DisputeAppealDto> appeal;
    std::optional<QDateTime> appealWindowExpiresAt;
    std::optional<DisputePendingRulingDto> pendingRuling;
    std::optional<DisputeArbHoldDto> arbHold;
    std::vector<DisputeEvidenceDto> evidence;
    std::vector<DisputeMessageDto> messages;
    std::vector<DisputeInspectionMediaDto> inspectionMedia;
    bool arbitrated = false;
    static DisputeFileDto fromJson(const json::Object& json);
};

// The status stays as text and both tests ignore its case. appealLine() words any status that is
// neither pending nor accepted as a rejected appeal.
struct DisputeAppealInfo {
    QString status;
    DisputePartyRole byRole = DisputePartyRole::unknown;
    bool isAccepted() const;
    bool isPending() const;
};
struct DisputeEvidenceItem {
    DisputePartyRole uploadedByRole = DisputePartyRole::unknown;
    std::optional<QString> viewUrl;
};
struct DisputeMessageItem {
    DisputePartyRole senderRole = DisputePartyRole::unknown;
    QString message;
    std::optional<QDateTime> createdAt;
};
struct DisputeInspectionItem {
    std::optional<QString> mediaType;
    std::optional<QString> viewUrl;
};

// What the parties and arbitrators see of one dispute. Times are local.
struct DisputeFile {
    QString id;
    DisputeFileStatus status = DisputeFileStatus::unknown;
    DisputePartyRole openedByRole = DisputePartyRole::unknown;
    std::optional<QString> disputeType;
    std::optional<QString> disputeReason;
    std::optional<QString> resolutionType;
    // An amount in minor units, kept as text until it is shown. verdictMoney() turns such text
    // into money, for example "1205" into 12.05.
    std::optional<QString> amountMinor;
    // While a ruling is pending and no resolution is stated, effectiveResolutionType() compares
    // this and sellerAmount with zero to name the outcome.
    std::optional<QString> buyerAmount;
    std::optional<QString> sellerAmount;
    std::optional<QDateTime> openedAt;
    std::optional<QDateTime> sellerDeadline;
    std::optional<DisputeAppealInfo> appeal;
    std::optional<QDateTime> appealWindowExpiresAt;
    std::optional<QDateTime> rulingExecutesAt;
    std::optional<QString> arbHoldAmountMinor;
    std::vector<DisputeEvidenceItem> evidence;
    std::vector<DisputeMessageItem> messages;
    std::vector<DisputeInspectionItem> inspectionMedia;
    bool arbitrated = false;

    static DisputeFile fromJson(const json::Object& json);
    static DisputeFile fromDto(const DisputeFileDto& dto);

    bool rulingPending() const;
    // Reads the clock and leaves the decision to canRequestAppealAt(). A caller that already holds
    // a time can pass it there, so that all its checks use the same moment.
    bool canRequestAppeal() const { return canRequestAppealAt(QDateTime::currentDateTime()); }
    bool canRequestAppealAt(const QDateTime& now) const;
    bool canRateArbitrator() const;
    // The stated resolution, else the one a pending ruling's amounts imply.
    std::optional<QString> effectiveResolutionType() const;
};
