#pragma once

// The inspections feature's cards on the deal page: the deal's shipments with the receipt
// answers the server grants, and the permission tiles for publishing the inspection video.

#include <QFrame>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/di/provider_scope.h"
#include "app/features/inspections/domain/expert_records.h"
#include "app/features/inspections/domain/shipping_records.h"

class QVBoxLayout;

namespace insp {

class TradeShipmentsCard : public QWidget {
    Q_OBJECT
public:
    TradeShipmentsCard(di::ProviderContainer& c, QString tradeId, std::function<void()> reloadDeal, QWidget* parent = nullptr);

private:
    void show(const std::vector<TrackedShipment>& list);
    void showContent(const std::vector<TrackedShipment>& list);
    di::ProviderContainer* container_;
    QString tradeId_;
    std::function<void()> reloadDeal_;
    QVBoxLayout* column_;
    di::Bindings bindings_{this};
};

class InspectionPublishCard : public QWidget {
    Q_OBJECT
public:
    InspectionPublishCard(di::ProviderContainer& c, QString tradeId, QWidget* parent = nullptr);

private:
    QVBoxLayout* column_;
    di::Bindings bindings_{this};
};

class PublishTile : public QFrame {
    Q_OBJECT
public:
    PublishTile(di::ProviderContainer& c, ExpertPublishState state, QString tradeId, QWidget* parent = nullptr);
    QCoro::Task<void> set(bool allow);

private:
    void render();
    void renderContent();
    di::ProviderContainer* container_;
    ExpertPublishState state_;
    QString tradeId_;
    bool busy_ = false;
};

// The shipment's receipt answers, in the card's order: receipt, redirect, refusal.
std::vector<QString> tradeShipmentAnswerKeys(const TrackedShipment& s);

}  // namespace insp
