#pragma once

// The two sheets of domain billing: paying a domain that waits for its monthly payment, and
// creating a merchant's store.

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/money/money_write.h"
#include "app/features/workspaces/data/domain_billing_repository.h"

class AppText;
class GoldCtaButton;
class QLabel;
class QLineEdit;

// True only when the sheet closed after a completed payment.
QCoro::Task<bool> showDomainPaymentSheet(QWidget* context, di::ProviderContainer& c, QString domainType);
// True only when the store was created.
QCoro::Task<bool> showStoreSetupSheet(QWidget* context, di::ProviderContainer& c);

// The payment sheet's content. `onDone` closes the sheet with a completed payment.
class DomainPaymentSheet : public QWidget {
    Q_OBJECT
public:
    DomainPaymentSheet(di::ProviderContainer& c, QString domainType, std::function<void()> onDone, QWidget* parent = nullptr);
    QCoro::Task<> loadQuote();
    QCoro::Task<> pay();
    bool isLoading() const { return loading_; }
    bool isPaying() const { return paying_; }
    const std::optional<DomainQuote>& quote() const { return quote_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    QString domainType_;
    std::function<void()> onDone_;
    bool loading_ = true;
    bool paying_ = false;
    std::optional<DomainQuote> quote_;
    QWidget* body_ = nullptr;
    class QVBoxLayout* column_;
    MoneyWrite pay_;  // the fee's step; its key lives with the session's intents
};

// The price sentence of a quote, in the runtime language.
QString domainPaymentPriceText(const DomainQuote& quote);

class StoreSetupSheet : public QWidget {
    Q_OBJECT
public:
    StoreSetupSheet(di::ProviderContainer& c, std::function<void()> onDone, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    bool canSubmit() const;
    QCoro::Task<> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    std::function<void()> onDone_;
    QLineEdit* name_;
    QLabel* counter_;
    GoldCtaButton* submit_;
    bool submitting_ = false;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString domainFeeNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
