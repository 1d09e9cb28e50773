#pragma once

// The company's KYB file: details, legal form and photographed papers, sent for review. It
// edits while the file is editable (not sent, or returned) and shows it read-only otherwise.
// The inputs are filled once from the first loaded profile; later reloads keep what was typed.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/company/domain/company_records.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

class CompanySetupScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanySetupScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

    enum Field { name, tradeName, commercialReg, taxId, signatoryTitle, industry, phone, email, address, fieldCount };
    QLineEdit* field(Field f) const { return fields_[f]; }
    QComboBox* legalForm() const { return legalForm_; }
    bool busy() const { return busy_; }

    // The actions, also for the paper rows' buttons.
    void save();
    void submit();
    void addPaper(const QString& type);
    void removePaper(const QString& paperId);

private:
    void render(const di::AsyncValue<CompanySetup>& v);
    void renderLoaded(const CompanySetup& setup);
    void fill(const CompanyProfile& profile);
    void say(const QString& text);
    CompanyProfile profileFromInputs() const;
    void refreshButtons();

    static QCoro::Task<bool> runSave(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, CompanyProfile profile, bool quiet);
    static QCoro::Task<> runSubmit(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, CompanyProfile profile);
    static QCoro::Task<> runAddPaper(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, QString type);
    static QCoro::Task<> runRemove(QPointer<CompanySetupScreen> self, di::ProviderContainer* c, QString paperId);

    di::ProviderContainer* container_;
    QStackedLayout* states_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* failedHolder_ = nullptr;
    QVBoxLayout* failedLayout_ = nullptr;
    QVBoxLayout* bannerLayout_ = nullptr;
    QVBoxLayout* papersLayout_ = nullptr;
    std::array<QLineEdit*, fieldCount> fields_{};
    QComboBox* legalForm_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* submitButton_ = nullptr;
    std::optional<CompanySetup> shown_;
    bool filled_ = false;
    bool busy_ = false;
    bool editable_ = true;
    std::optional<QString> uploadingType_;
    di::Bindings bindings_{this};
};
