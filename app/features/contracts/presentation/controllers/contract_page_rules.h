/*
 * Declares the values and pure functions that decide the contract page's content. A caller fills
 * PageInputs, gets Flags from flagsOf, and passes both to sectionsOf and the shows... checks; the
 * escrow box is described separately by an EscrowView. The enums name choices only, leaving
 * drawing and running an action to the caller.
 */
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "app/features/contracts/domain/contract.h"
#include "app/features/trades/domain/trade.h"

// What the contract page shows for a contract, its detail and the signed-in user, apart
// from widgets, so the rules are tested as tables.
namespace contract_page {

// Parties are matched by id first and by phone only when the party has no id, so both fields must
// describe the same signed-in person.
struct User {
    QString id;
    QString phone;
};

// A snapshot, not a live view: compute it again after the contract, detail or user changes. The
// defaults grant nothing.
struct Flags {
    bool hasAmount = false;
    std::optional<QString> amountLabel;
    bool isCreator = false;
    bool hasSigned = false;
    bool isParty = false;
    bool awaitsParty = false;
    QString missingRoleLabel;
    bool canSign = false;
    bool canSend = false;
    bool canCancelOrDecline = false;
    bool incomingTermination = false;
    std::optional<ContractPartyRole> myRole;
};

Flags flagsOf(const Contract& contract, const std::optional<ContractDetail>& detail, const User& user, const ContractRoleLabels& labels,
              const std::optional<QString>& amountLabel);

// Listed in display order, but the order on the page comes from sectionsOf, so a new section must
// be added there too.
enum class Section {
    header,
    awaitsParty,
    pendingAmendment,
    terminationTop,
    escrow,
    signatures,
    identityPrompt,
    identityAnnexes,
    proofFiles,
    signingButtons,
    signedNotice,
    certifiedWitness,
    witnessRow,
    amendmentOf,
    supersededBy,
    proposeAmendment,
    terminationNormal,
    officialText,
    information,
    milestones,
    auditLog,
};

// The detail may be empty while the contract is already known; most sections then stay out.
struct PageInputs {
    Contract contract;
    std::optional<ContractDetail> detail;
    User user;
    std::optional<WitnessServiceInfo> witnessService;
    bool escrowDealHeld = false;
};

// The sections in display order.
std::vector<Section> sectionsOf(const PageInputs& in, const Flags& flags);

enum class SigningButton { none, signAndSend, send, sign };
SigningButton signingButtonOf(const Flags& flags);
QString signingButtonLabel(SigningButton button);

// The user's own non-witness party says `verified` is exactly false.
bool ownPartyUnverified(const ContractDetail& detail, const User& user);
bool isMe(const ContractParty& party, const User& user);
bool showsCertifiedWitness(const PageInputs& in, const Flags& flags);
bool showsProposeAmendment(const PageInputs& in, const Flags& flags);
bool showsTerminationCard(const PageInputs& in, const Flags& flags);

// Escrow section.
enum class Tone { neutral, warning, success, danger, muted };
enum class EscrowAction { none, retry, fund, commit, deliver, confirm };
// A default view is neutral with no action. openDeal is independent of action, so a view can link
// to the deal while offering no step.
struct EscrowView {
    QString hint;
    Tone tone = Tone::neutral;
    EscrowAction action = EscrowAction::none;
    QString actionLabel;
    bool openDeal = false;
};
bool showsEscrow(const Contract& contract, bool hasAmountLabel, bool dealHeld);
EscrowView escrowViewOf(bool frozen, const std::optional<Trade>& deal, bool loadFailed, bool isPayer);

QString moneyPlan(std::optional<ContractPartyRole> role, const ContractRoleLabels& labels, const QString& amount);
QString escrowErrorMessage(const QString& code);
QString walletAuthMessage(const QString& code, const std::optional<QString>& serverMessage);
QString milestoneStatusLabel(const std::optional<QString>& status);
// newStatus is the status to request when the button is pressed, not the current one.
struct MilestoneButton {
    QString label;
    QString newStatus;
    bool danger = false;
};
std::vector<MilestoneButton> milestoneButtons(const std::optional<QString>& status);
QString deliveryLabel(const QString& deliveryType);
QString annexFingerprint(const QString& bodyHash);
QString shareText(const Contract& contract);
// "at least 10 characters" of trimmed text.
bool longEnough(const QString& text);

}  // namespace contract_page
