/*
 * Declares the contract page as a widget that also serves as the UI side of ContractDetailState,
 * overriding the ContractDetailUi calls for messages, questions and navigation. Questions come
 * back as coroutine tasks, so a flow can await an answer without blocking the event loop. QWidget
 * has to stay the first base class, because Qt's meta-object compiler requires the QObject branch
 * to come first.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ContractProofFileCard;

// One contract with every step of its life; the flows live in ContractDetailState.
class ContractDetailScreen : public QWidget, public ContractDetailUi {
    Q_OBJECT
public:
    ContractDetailScreen(di::ProviderContainer& container, QString contractId, std::optional<Contract> initial, QWidget* parent = nullptr);

    ContractDetailState* state() const { return state_; }
    void rebuild();

    void showSnack(const QString& text) override;
    // The awaited calls take their strings and structs by value so that the coroutine frame holds
    // its own copy across a suspension; a const reference could dangle by then.
    QCoro::Task<bool> confirm(ContractPageDialog dialog) override;
    QCoro::Task<std::optional<QString>> askWitnessPhone() override;
    QCoro::Task<std::optional<ContractAmendmentInput>> askAmendment(QString body) override;
    QCoro::Task<std::optional<QString>> askTerminationReason() override;
    QCoro::Task<std::optional<QString>> enterWalletPin(bool create) override;
    QCoro::Task<std::optional<ContractSignOutcome>> signSheet(QString contractId, QString contractNumber) override;
    QCoro::Task<bool> inviteSheet(QString contractId, QString title, QString roleLabel, std::optional<QString> shareToken) override;
    QCoro::Task<void> verifyIdentity(QString message) override;
    QCoro::Task<void> share(QString text) override;
    QCoro::Task<void> presentPrintCopy(QString contractNumber, QString html) override;
    void openContract(const QString& contractId) override;
    void openTrade(const Trade& trade) override;
    void changed() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addSection(contract_page::Section section, const contract_page::Flags& flags);
    void addEscrow(const contract_page::Flags& flags);
    void addSignatures(const contract_page::Flags& flags);
    void addTermination();
    QWidget* sectionCard(const QString& title, QWidget* content, const QString& key = {});

    // Held by reference, so the container must outlive the screen.
    di::ProviderContainer& container_;
    ContractDetailState* state_;
    QLabel* title_;
    QPushButton* print_;
    QPushButton* share_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* sections_;
    // Becomes null by itself when the card is deleted, so test it before each use.
    QPointer<ContractProofFileCard> proofCard_;
    bool fullText_ = false;
    bool rebuildQueued_ = false;
};

QWidget* buildContractDetailScreen(di::ProviderContainer& container, QString contractId, std::optional<Contract> initial);
