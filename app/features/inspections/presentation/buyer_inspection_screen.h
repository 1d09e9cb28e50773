#pragma once

// The buyer's way into expert inspections: find an expert for a deal (search and ask one, or
// publish an open request), and "My inspections" with one card per request and its due step.

#include <QFrame>
#include <QHash>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/inspections/domain/expert_records.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace insp {

class InspListPane;

class BuyerInspectionScreen : public QWidget {
    Q_OBJECT
public:
    BuyerInspectionScreen(di::ProviderContainer& c, std::optional<QString> tradeId, bool openOnMine, QWidget* parent = nullptr);
    int tab() const { return tab_; }
    void setTab(int tab);

private:
    di::ProviderContainer* container_;
    std::optional<QString> tradeId_;
    int tab_ = 0;
    QPushButton* findTab_;
    QPushButton* mineTab_;
    QVBoxLayout* body_;
    QWidget* current_ = nullptr;
};

class FindExpertPane : public QWidget {
    Q_OBJECT
public:
    FindExpertPane(di::ProviderContainer& c, std::optional<QString> tradeId, QWidget* parent = nullptr);
    void chooseType(const QString& type);
    QCoro::Task<void> search();
    QCoro::Task<void> publishOpen();
    QCoro::Task<void> request(ExpertSearchResult result);

private:
    void render();
    void renderContent();
    di::ProviderContainer* container_;
    std::optional<QString> tradeId_;
    QString type_ = QStringLiteral("ITEM_SHIPPED");
    std::optional<std::vector<ExpertSearchResult>> results_;
    bool searching_ = false;
    bool publishing_ = false;
    std::optional<QString> error_;
    // Requests created whose submit failed, by expert and type: a retry sends only the submit.
    QHash<QString, QString> unsent_;
    QVBoxLayout* column_;
};

class MyInspectionsPane : public QWidget {
    Q_OBJECT
public:
    explicit MyInspectionsPane(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    InspListPane* pane_;
    di::Bindings bindings_{this};
};

class BuyerRequestCard : public QFrame {
    Q_OBJECT
public:
    BuyerRequestCard(di::ProviderContainer& c, InspectionRequest request, QWidget* parent = nullptr);
    bool busy() const { return busy_; }

    QCoro::Task<void> withdraw();
    QCoro::Task<void> pay();
    QCoro::Task<void> chooseMinutes();
    QCoro::Task<void> setPublish(bool allow);
    QCoro::Task<void> openReport();
    QCoro::Task<void> decideOn(QString decision);
    void openOffers();

private:
    void render();
    void renderContent();
    void setBusy(bool busy);
    // One write of the card: busy while it runs, the list reloaded after it, one failure text.
    QCoro::Task<void> write(QCoro::Task<void> task, QString doneText);
    di::ProviderContainer* container_;
    InspectionRequest request_;
    bool busy_ = false;
    MoneyWrite pay_;
};

// The experts' offers on one open request, in a sheet.
class ExpertOffersSheet : public QWidget {
    Q_OBJECT
public:
    ExpertOffersSheet(di::ProviderContainer& c, QString requestId, std::function<void()> close, QWidget* parent = nullptr);

private:
    QVBoxLayout* list_;
    di::Bindings bindings_{this};
};

// The report as the buyer reads it, with the three decisions and the way to the expert's chat.
QWidget* buildReportSheet(const InspectionReport& report, std::function<void(QString decision)> decide, std::function<void()> openChat);

}  // namespace insp
