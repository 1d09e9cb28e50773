#pragma once

// One inspection request in a sheet: its costs, times, who asked, the other side's consent,
// chat shortcuts and, when the item travels to the expert by carrier, the shipment block with
// the carriers' quotes, the shipment's code and state, and its cancellation.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/inspections/domain/expert_records.h"

class QVBoxLayout;

namespace insp {

// Opens the sheet for a request over `context`'s window.
void openInspectionDetail(QWidget* context, di::ProviderContainer& c, const QString& requestId);

class InspectionDetailSheet : public QWidget {
    Q_OBJECT
public:
    InspectionDetailSheet(di::ProviderContainer& c, QString requestId, QWidget* parent = nullptr);

private:
    void show(const InspectionDetail& d);
    void showContent(const InspectionDetail& d);
    di::ProviderContainer* container_;
    QString requestId_;
    QVBoxLayout* column_;
    di::Bindings bindings_{this};
};

class ShipmentBlock : public QWidget {
    Q_OBJECT
public:
    ShipmentBlock(di::ProviderContainer& c, InspectionDetail detail, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    QCoro::Task<void> choose(QString offerId);
    QCoro::Task<void> cancel();

private:
    void render();
    void renderContent();
    di::ProviderContainer* container_;
    InspectionDetail detail_;
    bool busy_ = false;
    std::optional<QString> error_;
    std::optional<std::vector<struct ShipmentOffer>> offers_;
    MoneyWrite choose_;
    MoneyWrite cancel_;
    QVBoxLayout* column_;
    di::Bindings bindings_{this};
};

// The outcome line of one quote ("offerPaths_<id>"); nothing without both path amounts.
std::optional<QString> shipmentOfferPathsLine(const struct ShipmentOffer& o);

}  // namespace insp
