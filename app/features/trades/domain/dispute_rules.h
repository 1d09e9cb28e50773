#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/trades/domain/dispute_file.h"
#include "app/features/trades/domain/trade.h"

// The reasons a buyer gives for a dispute, in the order they are offered.
enum class DisputeReason { notMatching, damaged, notArrived, incomplete, notPerformed, other };

namespace dispute_rules {

const std::vector<DisputeReason>& allReasons();
// In the runtime language.
QString reasonLabel(DisputeReason reason);
QString reasonDisputeType(DisputeReason reason);
QString reasonName(DisputeReason reason);  // "DisputeReason.notMatching"
QString statusName(DisputeFileStatus status);
QString roleName(DisputePartyRole role);

// A photo picked for a dispute, held in memory until it is sent.
struct EvidencePhoto {
    QString name;      // as picked: may still carry a folder
    QString mimeType;  // as the picker reports it; may be empty
    QByteArray bytes;
};

// The file name that leaves the machine: the base name on "/" and "\", then the photo name
// rule (no "..", a dot required, long names cut).
QString evidenceFileName(const QString& pickedName);
QString evidenceContentType(const QString& mimeType);

// What the wizard gives back on confirmation.
struct DisputeWizardResult {
    QString disputeType;
    QString reason;
    std::vector<EvidencePhoto> evidence;
};

// The three-step dispute wizard without its widgets.
class DisputeWizardModel {
public:
    static constexpr int kMaxEvidence = 5;
    int step() const { return step_; }
    const std::optional<DisputeReason>& reason() const { return reason_; }
    const std::optional<QString>& error() const { return error_; }
    const std::vector<EvidencePhoto>& evidence() const { return evidence_; }
    QString description;
    QString tracking;

    void choose(DisputeReason r) { reason_ = r; }
    void next();
    void previous();
    // Keeps the first ones that fit under five.
    void addEvidence(const std::vector<EvidencePhoto>& picked);
    void removeEvidence(int index);
    bool canAddEvidence() const { return int(evidence_.size()) < kMaxEvidence; }
    QString title() const;
    QString evidenceButtonLabel() const;
    // Only on the review step, where a reason is always chosen.
    std::optional<DisputeWizardResult> result() const;

private:
    int step_ = 0;
    std::optional<DisputeReason> reason_;
    std::optional<QString> error_;
    std::vector<EvidencePhoto> evidence_;
};

// The reason text sent: label, " — ", description and, with a tracking number, an Arabic
// tracking line whatever the language.
QString reasonText(DisputeReason reason, const QString& description, const QString& tracking);

// The deal page's follow-up card.
QString stageLabel(const std::optional<QString>& disputeStatus);
QString followUpTypeLabel(const QString& disputeType);
QString followUpTimePart(qint64 remainingSecs);
struct FollowUpDeadline {
    QString text;
    bool urgent = false;  // the seller's reply is required
};
std::optional<FollowUpDeadline> followUpDeadline(const Trade& trade, const QDateTime& now);
bool followUpReplyRequired(const Trade& trade);

// The dispute file screen.
bool isActive(DisputeFileStatus status);
int timelineReached(DisputeFileStatus status);
QString respondBannerRemaining(const std::optional<QDateTime>& deadline, const QDateTime& now);
QString fileErrorMessage(const QString& code);
QString shortDate(const QDateTime& time);
QString verdictMoney(const std::optional<QString>& minor, const QString& currency);
QString resolutionLabel(const std::optional<QString>& type);
QString appealLine(const DisputeAppealInfo& appeal);
QString infoTypeLabel(const std::optional<QString>& type);
QString senderLabel(DisputePartyRole sender, std::optional<DisputePartyRole> viewer);
// The viewer's side from a deal whose role is already filled: nothing unless it is
// "buyer" or "seller" (trimmed, any case).
std::optional<DisputePartyRole> sideOf(const Trade& trade);
QString appealReasonError(const QString& reason);  // empty when acceptable

}  // namespace dispute_rules

using dispute_rules::DisputeWizardResult;
