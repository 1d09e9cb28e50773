#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/contracts/data/contract_draft_store.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"

class QTimer;

// What the wizard needs of its screen.
class ContractWizardUi {
public:
    virtual ~ContractWizardUi() = default;
    virtual void wizardChanged() = 0;
    virtual void showSnack(const QString& message) = 0;
    virtual void leave() = 0;
    virtual QCoro::Task<bool> openInviteSheet(QString contractId, QString title, QString otherRoleLabel,
                                              std::optional<QString> shareToken) = 0;
    virtual QCoro::Task<std::optional<ContractSignOutcome>> openSignSheet(QString contractId, QString contractNumber) = 0;
    virtual void shareText(const QString& text) = 0;
    virtual void openDetail(const QString& contractId) = 0;
};

struct ContractWizardUser {
    QString userId;
    QString displayName;
    QString phone;
};

struct ContractWizardDeps {
    std::shared_ptr<ContractRepository> repository;
    std::shared_ptr<ContractCenterController> center;
    std::shared_ptr<ContractDraftStore> drafts;
    // The template list, once it has loaded (or its failure).
    std::function<QCoro::Task<std::vector<ContractTemplate>>()> templates;
    ContractWizardUser user;
    int saveDelayMs = 600;
};

// The contract wizard's state and flows, apart from its widgets: steps and their checks,
// the create request, the full-text preview, drafts, submitting and the done page.
class ContractWizardState : public QObject {
    Q_OBJECT
public:
    static constexpr int kLastStep = 3;

    ContractWizardState(ContractWizardDeps deps, ContractWizardUi* ui, QObject* parent = nullptr);
    ~ContractWizardState() override;

    // Reads the saved draft; call once the screen is open.
    void open();
    // The screen is closing: a pending save is cancelled, and the answers are saved at
    // once unless the contract exists.
    void close();
    bool isClosed() const { return closed_; }

    // Steps.
    int step() const { return step_; }
    std::optional<QString> validateStep(int step) const;
    void next();
    void back();
    void changeTemplate();  // to step 0
    void editDetails();     // to step 1

    // Answers.
    const std::optional<ContractTemplate>& chosenTemplate() const { return template_; }
    void pickTemplate(const ContractTemplate& t);
    ContractPartyRole myRole() const { return role_; }
    void setRole(ContractPartyRole role);
    const QString& title() const { return title_; }
    void setTitle(const QString& text);
    const QString& amount() const { return amount_; }
    void setAmount(const QString& text);
    const QString& standaloneLocation() const { return location_; }
    void setStandaloneLocation(const QString& text);
    QString fieldText(const QString& key) const { return fields_.value(key); }
    bool hasField(const QString& key) const { return fields_.contains(key); }
    void setFieldText(const QString& key, const QString& text);
    const std::optional<QString>& deliveryType() const { return delivery_; }
    void toggleDeliveryType(const QString& code);
    int witnessesRequired() const { return witnesses_; }
    void setWitnessesRequired(int count);
    const std::optional<QDate>& startDate() const { return start_; }
    const std::optional<QDate>& endDate() const { return end_; }
    // A picked date (nothing when the picker was dismissed); a save is scheduled either way.
    void datePicked(bool isStart, std::optional<QDate> date);
    const QString& searchText() const { return search_; }
    void setSearchText(const QString& text);
    // The templates the search leaves.
    std::vector<ContractTemplate> filterTemplates(const std::vector<ContractTemplate>& all) const;
    QStringList templateFieldKeys() const;
    bool templateHasLocationField() const;
    ContractRoleLabels roleLabels() const;
    QString myRoleLabel() const;
    QString otherRoleLabel() const;
    // The trimmed, normalised amount text.
    QString amountText() const;
    const ContractWizardUser& user() const { return deps_.user; }

    ContractCreateDraft buildDraft() const;
    ContractWizardDraft snapshot() const;

    // Preview.
    void loadPreview();
    const std::optional<QString>& previewText() const { return previewText_; }
    bool previewLoading() const { return previewLoading_; }
    bool previewFailed() const { return previewFailed_; }
    bool previewExpanded() const { return previewExpanded_; }
    void togglePreviewExpanded();

    // Drafts.
    const std::optional<ContractWizardDraft>& offeredDraft() const { return offered_; }
    // "<title>", else the template's name, else the code.
    QString offeredDraftName(const std::vector<ContractTemplate>& templates) const;
    QCoro::Task<void> resumeDraft();
    QCoro::Task<void> discardDraft();
    bool hasPendingSave() const;

    // Submitting and the done page.
    bool submitting() const { return submitting_; }
    QCoro::Task<void> submit();
    const std::optional<ContractCreateFlowOutcome>& outcome() const { return outcome_; }
    bool signedByMe() const { return signedByMe_; }
    bool active() const { return active_; }
    bool otherSigned() const { return otherSigned_; }
    bool otherPartyAdded() const { return otherAdded_; }
    bool awaitingOtherParty() const;
    QString doneHeadline() const;
    bool showsSendFailedHint() const;
    enum class DoneAction { invite, sign, none };
    DoneAction doneMainAction() const;
    // The line under the escrow step, from the user's own side: only the payer pays it.
    QString escrowStepLine() const;
    // The line under the last step, from the user's own side of the contract.
    QString executionStepLine() const;
    QString shareMessage() const;
    QCoro::Task<void> invite();
    QCoro::Task<void> signNow();
    // Reads the contract again and takes what it says of both parties: joined, signed, active.
    QCoro::Task<void> followContract();
    void shareContract();
    void openDetails();

private:
    void scheduleSave();
    void saveNow();
    QCoro::Task<void> loadSavedDraft();
    QCoro::Task<void> runPreview(int generation, ContractCreateDraft draft);
    void ensureField(const QString& key);
    void changed();
    // Static, so nothing of a destroyed wizard is read before its token says it is gone.
    static bool gone(const std::weak_ptr<void>& alive, const ContractWizardState* self) {
        if (alive.expired()) return true;
        return self->closed_;
    }

    ContractWizardDeps deps_;
    ContractWizardUi* ui_;
    int step_ = 0;
    std::optional<ContractTemplate> template_;
    ContractPartyRole role_ = ContractPartyRole::partyA;
    QString search_;
    QString title_;
    QString amount_;
    QString location_;
    QMap<QString, QString> fields_;
    std::optional<QString> delivery_;
    int witnesses_ = 0;
    std::optional<QDate> start_;
    std::optional<QDate> end_;
    bool submitting_ = false;
    std::optional<ContractCreateFlowOutcome> outcome_;
    std::optional<QString> previewText_;
    bool previewLoading_ = false;
    bool previewFailed_ = false;
    bool previewExpanded_ = false;
    int previewGeneration_ = 0;
    std::optional<ContractWizardDraft> offered_;
    bool restoring_ = false;
    bool closed_ = false;
    bool signedByMe_ = false;
    bool active_ = false;
    bool otherSigned_ = false;
    bool otherAdded_ = false;
    QTimer* saveTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
