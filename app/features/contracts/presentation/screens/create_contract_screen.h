/*
 * Declares a widget that presents a multi-step form and also implements ContractWizardUi, the
 * interface for repainting, messages, sheets, sharing and navigation. The screen owns a
 * ContractWizardState and exposes it through wizard(), so form data lives there while this class
 * holds the widgets. Page content is split into build and rebuild functions per step, with a
 * rebuild for the done page as well.
 */
#pragma once

#include <QDate>
#include <QMap>
#include <QWidget>

#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/contracts/presentation/controllers/contract_wizard_state.h"

class QLabel;
class GoldCtaButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;
class AppRouter;

// The contract wizard: four steps, then the done page once the contract exists.
class CreateContractScreen : public QWidget, public ContractWizardUi {
    Q_OBJECT
public:
    explicit CreateContractScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~CreateContractScreen() override;

    // Lends the state without giving up ownership: the pointer is valid no longer than the screen
    // itself.
    ContractWizardState* wizard() const { return state_.get(); }
    QLineEdit* titleField() const { return title_; }
    QLineEdit* amountField() const { return amount_; }
    QWidget* fieldEditor(const QString& key) const;

    void wizardChanged() override;
    void showSnack(const QString& message) override;
    void leave() override;
    // The strings are taken by value so that they live in the coroutine frame; references could
    // dangle once the task suspends and the caller's arguments are gone.
    QCoro::Task<bool> openInviteSheet(QString contractId, QString title, QString otherRoleLabel,
                                      std::optional<QString> shareToken) override;
    QCoro::Task<std::optional<ContractSignOutcome>> openSignSheet(QString contractId, QString contractNumber) override;
    void shareText(const QString& text) override;
    void openDetail(const QString& contractId) override;


private:
    void buildTypePage(QWidget* page);
    void buildRolePage(QWidget* page);
    void buildTermsPage(QWidget* page);
    void buildReviewPage(QWidget* page);
    void rebuildTypePage(const di::AsyncValue<std::vector<ContractTemplate>>& templates);
    void rebuildRolePage();
    void rebuildTermsPage();
    void rebuildReviewPage();
    void rebuildDonePage();
    void rebuildFrame();
    void syncTexts();
    QWidget* ensureFieldEditor(const QString& key);
    QCoro::Task<void> pickDate(bool isStart);
    AppRouter* router() const;

    // Held by reference, so the container must outlive the screen.
    di::ProviderContainer& container_;
    std::unique_ptr<ContractWizardState> state_;
    bool syncing_ = false;
    QLabel* appBarTitle_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* appBarBack_ = nullptr;
    QWidget* stepsBar_ = nullptr;
    QHBoxLayout* stepsRow_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QPushButton* backButton_ = nullptr;
    GoldCtaButton* primary_ = nullptr;
    // Type step.
    QVBoxLayout* typeBox_ = nullptr;
    QLineEdit* search_ = nullptr;
    // Role step.
    QVBoxLayout* roleBox_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* amountNote_ = nullptr;
    // Terms step.
    QVBoxLayout* termsBox_ = nullptr;
    QLineEdit* location_ = nullptr;
    QMap<QString, QWidget*> fieldRows_;
    QMap<QString, QWidget*> fieldEditors_;
    QMap<QString, QLabel*> fieldLabels_;
    // Review step and done page.
    QVBoxLayout* reviewBox_ = nullptr;
    QVBoxLayout* doneBox_ = nullptr;
    QWidget* donePage_ = nullptr;
    // Empty until a value is stored, which is distinct from the states that the AsyncValue itself
    // can hold.
    std::optional<di::AsyncValue<std::vector<ContractTemplate>>> templates_;
    // Declared last and therefore destroyed first, while state_ and the maps above still exist.
    // Moving it higher would reverse that order.
    di::Bindings bindings_{this};
};

QWidget* buildCreateContractScreen(di::ProviderContainer& container);
