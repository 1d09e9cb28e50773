#pragma once

// Topping the treasury up by card: the member types an amount, the hosted payment page opens
// in the browser (https only), and the sheet checks every 3 s whether the money arrived. The
// checks do not wait for each other, stop after a cap per wait and end when the sheet goes.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/money/money_write.h"

#include <memory>
#include <optional>

class AppText;
class ModalOverlay;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class CompanySetupRepository;
namespace di {
class ProviderContainer;
}
namespace platform {
class SystemOpener;
}

// The typed amount in minor units (none when it cannot be read): Arabic digits and separators read as their ASCII forms,
// "," dropped, then one to nine digits of pounds and at most two of piastres; none otherwise.
std::optional<qint64> topupAmountToMinor(const QString& typed);

class CompanyTopupSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCheckEveryMs = 3000;
    static constexpr int kChecksPerWait = 200;

    CompanyTopupSheet(di::ProviderContainer& c, QString companyId, QWidget* parent = nullptr);

    // "Pay by card".
    void start();
    // One tick of the check timer.
    void check();

    bool starting() const { return starting_; }
    bool waiting() const { return waiting_; }
    int checks() const { return checks_; }
    QTimer* checkTimer() const { return timer_; }

Q_SIGNALS:
    // The top-up was credited: the sheet is done (once).
    void closeRequested();

private:
    void render();
    static QCoro::Task<> runStart(QPointer<CompanyTopupSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                  QString companyId, qint64 amountMinor);
    static QCoro::Task<> runCheck(QPointer<CompanyTopupSheet> self, di::ProviderContainer* c, std::shared_ptr<CompanySetupRepository> repo,
                                  QString companyId, QString orderId);

    di::ProviderContainer* container_;
    QString companyId_;
    MoneyWrite topup_;
    QString orderId_;
    AppText* intro_;
    QWidget* form_;
    QWidget* spinner_;
    QLineEdit* amount_;
    QPushButton* start_;
    QTimer* timer_;
    bool starting_ = false;
    bool waiting_ = false;
    bool closing_ = false;
    int checks_ = 0;
};

// Opens the top-up sheet over `context` for the company; the sheet closes itself once the
// money is credited.
ModalOverlay* showCompanyTopupSheet(QWidget* context, di::ProviderContainer& c, const QString& companyId);
