#pragma once

// The company's integration keys: the existing ones (revocable), and a new key with a name and
// scopes. A new key's raw text is shown once; it lives only in this sheet's memory, is wiped
// when the sheet goes, is never logged, and its clipboard copy is marked secret and cleared
// after a minute if it is still there.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/company/domain/treasury_records.h"
#include "app/features/company/domain/treasury_rules.h"

class AppText;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace platform {
class ClipboardService;
}

// Puts a secret on the clipboard marked for password managers and clears it after `clearAfterMs`
// when the clipboard still holds it. Only a hash of the secret is kept for that check.
void copySecretBriefly(const std::shared_ptr<platform::ClipboardService>& clipboard, const QString& secret, int clearAfterMs);

class ApiKeySheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClipboardClearMs = 60'000;

    explicit ApiKeySheet(di::ProviderContainer& c, QWidget* parent = nullptr);
    ~ApiKeySheet() override;

    void create();
    void setScope(const QString& scope, bool on);
    void copyKey();
    void revoke(const ApiKeyInfo& key);

    bool busy() const { return busy_; }
    bool hasCreatedKey() const { return created_.has_value(); }
    const treasury::ApiKeyScopes& scopes() const { return scopes_; }
    const std::optional<QString>& error() const { return error_; }

private:
    void render();
    void showKeys(const di::AsyncValue<std::vector<ApiKeyInfo>>& keys);
    static QCoro::Task<> runCreate(QPointer<ApiKeySheet> self, di::ProviderContainer* c, QString companyId, QString name, QStringList scopes);
    static QCoro::Task<> runRevoke(QPointer<ApiKeySheet> self, QPointer<QWidget> window, di::ProviderContainer* c, QString companyId, ApiKeyInfo key);

    di::ProviderContainer* container_;
    std::optional<QString> companyId_;
    treasury::ApiKeyScopes scopes_;
    std::optional<ApiKeyCreated> created_;
    std::optional<QString> error_;
    bool busy_ = false;

    QWidget* form_ = nullptr;
    QVBoxLayout* keysBox_ = nullptr;
    QWidget* keys_ = nullptr;
    QLineEdit* name_ = nullptr;
    std::map<QString, QPushButton*> scopeChips_;
    AppText* settleWarning_ = nullptr;
    AppText* errorText_ = nullptr;
    QPushButton* create_ = nullptr;
    QWidget* createdBody_ = nullptr;
    QLabel* raw_ = nullptr;
    AppText* expires_ = nullptr;
    di::Bindings bindings_{this};
};

ModalOverlay* showApiKeySheet(QWidget* context, di::ProviderContainer& c);
