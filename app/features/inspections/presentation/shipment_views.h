#pragma once

// What every view of a tracked shipment shares: its code, status, custody stage,
// its state at an inspection expert and its proof photos, a chat with a party, and one shipment
// action behind a confirmation (with a camera photo where the action needs one).

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/money/money_write.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/inspections/data/shipping_repository.h"
#include "app/features/inspections/domain/shipping_records.h"

namespace insp {

QWidget* shipmentCodeChip(const QString& code, QWidget* parent = nullptr);
// "Shipment code: " and the code, kept left to right in Arabic.
QString shipmentCodeText(const QString& code);
void copyShipmentCode(QWidget* context, const QString& code);
QColor shipmentStatusColor(const QString& status);
QWidget* shipmentStatusPill(const QString& status, QWidget* parent = nullptr);
// Null when the shipment has no stage to show.
QWidget* shipmentStageLine(const TrackedShipment& s, QWidget* parent = nullptr);
QWidget* shipmentAtExpertBlock(const TrackedShipment& s, QWidget* parent = nullptr);
QWidget* shipmentPhotosButton(di::ProviderContainer& c, const TrackedShipment& s, QWidget* parent = nullptr);
// The sheet of a shipment's proof photos, over the window of `anchor`.
void openShipmentPhotos(QWidget* anchor, di::ProviderContainer* c, const QString& id);

// Asks yes or no with the shared dialog; its confirming button carries `confirmKey`.
QCoro::Task<bool> inspConfirm(QWidget* context, QString title, QString message, QString cancel, QString confirm, QString confirmKey);

// Opens (or creates) the chat with a public account and goes to it; `busy` is set and cleared
// on every path, and a failure is said over `context`.
QCoro::Task<void> openChatWithAccount(di::ProviderContainer* c, QString account, QPointer<QWidget> context, std::function<void(bool)> busy);

class ChatWithButton : public QPushButton {
    Q_OBJECT
public:
    ChatWithButton(di::ProviderContainer& c, QString account, QString label, QWidget* parent = nullptr);
    bool busy() const { return busy_; }

private:
    QCoro::Task<void> open();
    di::ProviderContainer* container_;
    QString account_;
    QString label_;
    bool busy_ = false;
};

struct ShipmentAction {
    QString key;
    QString label;
    QString warning;
    std::function<QCoro::Task<void>(std::shared_ptr<ShippingRepository>)> run;
    std::optional<QString> photoFor;
    std::function<QCoro::Task<void>(std::shared_ptr<ShippingRepository>, std::optional<QString> photoKey)> runWithPhoto;
    std::function<void()> onDone;
    bool secondary = false;
    QString icon;
    // A step that moves money (a custody release) runs `runKeyed` through the session's money
    // step instead of `run`: every press of the same intent carries its key until a definite answer.
    std::optional<MoneyIntent> moneyIntent{};
    std::function<QCoro::Task<void>(std::shared_ptr<ShippingRepository>, QString key)> runKeyed{};
};

// One action as its button runs it: the confirmation, the camera photo and its upload where the
// action needs one, the step and its messages over `context`; `busy` is cleared on every path.
QCoro::Task<void> runShipmentAction(di::ProviderContainer* c, ShipmentAction action, QPointer<QWidget> context, std::function<void(bool)> busy);

class ShipmentActionButton : public IconLabelButton {
    Q_OBJECT
public:
    ShipmentActionButton(di::ProviderContainer& c, ShipmentAction action, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    QCoro::Task<void> press();

private:
    void setBusy(bool busy);
    di::ProviderContainer* container_;
    ShipmentAction action_;
    bool busy_ = false;
};

}  // namespace insp

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString inspectionNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
