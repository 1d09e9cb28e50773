#pragma once

// The carrier's workspace: the board of open shipment requests with the quote dialog and the
// attach-by-deal-number sheet, the shipments the carrier carries, and the carrier's quotes.

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/features/inspections/domain/shipping_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace insp {

class InspListPane;

class ShippingBoardScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShippingBoardScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void openAttachSheet();

    class ShipmentBoardList* list() const { return list_; }

private:
    di::ProviderContainer* container_;
    InspListPane* pane_;
    class ShipmentBoardList* list_;
    di::Bindings bindings_{this};
};

// The quote flow for one request, from the dialog to the reloads; `context` hosts the dialog and
// the messages.
QCoro::Task<void> shippingQuote(QPointer<QWidget> context, di::ProviderContainer* c, ShipmentRequest request);

class AttachSheet : public QWidget {
    Q_OBJECT
public:
    AttachSheet(di::ProviderContainer& c, std::function<void()> close, QWidget* parent = nullptr);
    QCoro::Task<void> submit();

private:
    void setBusy(bool busy);
    di::ProviderContainer* container_;
    std::function<void()> close_;
    QLineEdit* number_;
    QCheckBox* isReturn_;
    QLabel* error_;
    QPushButton* submitButton_;
    bool busy_ = false;
};

class ShippingMyShipmentsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShippingMyShipmentsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    class CarriedShipmentsList* list() const { return list_; }

private:
    InspListPane* pane_;
    class CarriedShipmentsList* list_;
    di::Bindings bindings_{this};
};

class ShippingMyOffersScreen : public QWidget {
    Q_OBJECT
public:
    explicit ShippingMyOffersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    class MyShipmentOffersList* list() const { return list_; }

private:
    InspListPane* pane_;
    class MyShipmentOffersList* list_;
    di::Bindings bindings_{this};
};


}  // namespace insp
