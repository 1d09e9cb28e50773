#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/json/json_value.h"
#include "app/core/storage/protected_store.h"

// The wizard's unfinished answers, as typed.
struct ContractWizardDraft {
    QString templateCode;  // never empty
    int step = 0;          // 0 to 3
    bool myRoleIsB = false;
    QString title;
    QString amount;
    QMap<QString, QString> fieldValues;
    QString standaloneLocation;
    std::optional<QString> deliveryType;
    int witnessesRequired = 0;  // 0 to 2
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;

    json::Object toJson() const;
    // Nothing when the value is not an object or has no template code.
    static std::optional<ContractWizardDraft> fromJson(const json::Value& value);
    bool operator==(const ContractWizardDraft&) const = default;
};

// One draft per signed-in user, kept at most 30 days. Never reports a failure.
class ContractDraftStore {
public:
    virtual ~ContractDraftStore() = default;
    virtual QCoro::Task<std::optional<ContractWizardDraft>> read(QString userId) = 0;
    virtual QCoro::Task<void> write(QString userId, ContractWizardDraft draft) = 0;
    virtual QCoro::Task<void> clear(QString userId) = 0;
};

class SecureContractDraftStore : public ContractDraftStore {
public:
    static constexpr qint64 kMaxAgeMs = 2592000000LL;  // 30 days of 24 hours
    using Clock = std::function<qint64()>;

    explicit SecureContractDraftStore(std::shared_ptr<ProtectedStore> store, Clock now = {});

    static QString keyFor(const QString& userId) { return QStringLiteral("corvelpay.contract_draft.") + userId; }

    QCoro::Task<std::optional<ContractWizardDraft>> read(QString userId) override;
    QCoro::Task<void> write(QString userId, ContractWizardDraft draft) override;
    QCoro::Task<void> clear(QString userId) override;

private:
    std::shared_ptr<ProtectedStore> store_;
    Clock now_;
};

extern const di::Provider<std::shared_ptr<ContractDraftStore>> contractDraftStoreProvider;

// Starts a store operation nobody waits for; failures stay inside.
void startContractDraftStep(QCoro::Task<void> step);
