#pragma once

// The company's supplier deals: the treasury figures that matter for them, the deals with
// their state, paying from the treasury and confirming receipt (each a money write with its
// own kept key and busy flag), the supplier link, the deal page, the card top-up and a new deal.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/company/data/company_setup_repository.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class ShowMoreList;

enum class CompanyDealAction { pay, confirm };

class CompanyDealsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstCards = 6;
    static constexpr int kMoreCards = 10;

    explicit CompanyDealsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    static QString statusLabel(const CompanyDeal& deal);
    // The link a supplier opens to accept a deal that names none.
    static QString supplierLink(const QString& shareToken);

    // Pays the deal from the treasury or confirms its receipt, and says how it went.
    void act(const CompanyDeal& deal, CompanyDealAction action);
    bool busy(const QString& dealId, CompanyDealAction action) const;
    void openNewDealSheet();
    void openTopupSheet();
    ShowMoreList* cards() const { return cards_; }

private:
    void rebuild();
    MoneyWrite& writeFor(const QString& dealId, CompanyDealAction action);
    QWidget* dealCard(const CompanyDeal& deal);
    void syncBusy(const QString& dealId, CompanyDealAction action);
    template <class T>
    static QCoro::Task<> finishAct(QPointer<CompanyDealsScreen> self, di::ProviderContainer* c, QCoro::Task<MoneyWriteResult<T>> run,
                                   std::function<QString(const T&)> said);

    di::ProviderContainer* container_;
    std::optional<QString> companyId_;
    std::vector<CompanyDeal> deals_;
    std::map<std::pair<QString, int>, std::unique_ptr<MoneyWrite>> writes_;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* topLayout_ = nullptr;
    QWidget* top_ = nullptr;
    ShowMoreList* cards_ = nullptr;
    QPushButton* newDeal_ = nullptr;
    di::Bindings bindings_{this};
};

// The new-deal form: supplier (phone or account, or none for a link), what is bought, the
// amount, the delivery type and details.
class CompanyNewDealSheet : public QWidget {
    Q_OBJECT
public:
    CompanyNewDealSheet(di::ProviderContainer& c, QString companyId, QWidget* parent = nullptr);
    void create();
    void chooseDelivery(const QString& type);
    QString delivery() const { return delivery_; }
    bool busy() const { return busy_; }

Q_SIGNALS:
    void created();

private:
    void render();
    static QCoro::Task<> runCreate(QPointer<CompanyNewDealSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                   QString companyId, CompanyDealDraft draft);

    di::ProviderContainer* container_;
    QString companyId_;
    QLineEdit* supplier_;
    QLineEdit* title_;
    QLineEdit* amount_;
    QPlainTextEdit* details_;
    std::map<QString, QPushButton*> deliveries_;
    QPushButton* create_;
    QString delivery_ = QStringLiteral("PHYSICAL");
    bool busy_ = false;
};
