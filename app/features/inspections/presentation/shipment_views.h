#pragma once

// The small pieces every view of a tracked shipment shares: its code, status, custody stage,
// its state at an inspection expert and its proof photos, a chat with a party, and one shipment
// action behind a confirmation (with a camera photo where the action needs one).

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/inspections/data/shipping_repository.h"
#include "app/features/inspections/domain/shipping_records.h"

namespace insp {

QWidget* shipmentCodeChip(const QString& code, QWidget* parent = nullptr);
QWidget* shipmentStatusPill(const QString& status, QWidget* parent = nullptr);
// Nothing (null) where the Part shows nothing.
QWidget* shipmentStageLine(const TrackedShipment& s, QWidget* parent = nullptr);
QWidget* shipmentAtExpertBlock(const TrackedShipment& s, QWidget* parent = nullptr);
QWidget* shipmentPhotosButton(di::ProviderContainer& c, const TrackedShipment& s, QWidget* parent = nullptr);

// Asks yes or no with the shared dialog; its confirming button carries `confirmKey`.
QCoro::Task<bool> inspConfirm(QWidget* context, QString title, QString message, QString cancel, QString confirm, QString confirmKey);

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
};

class ShipmentActionButton : public QPushButton {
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
