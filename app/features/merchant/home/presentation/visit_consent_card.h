#pragma once

// On a deal's page: the expert visits that wait for the item holder's answer, one tile each,
// where the holder allows (with or without filming) or refuses the visit.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/home/data/home_counter_data.h"

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace merchant_home {

class VisitConsentTile : public QWidget {
    Q_OBJECT
public:
    VisitConsentTile(di::ProviderContainer& c, VisitConsentAsk request, QString tradeId, QWidget* parent = nullptr);
    QCoro::Task<void> answer(bool grant);
    bool busy() const { return busy_; }
    bool allowFilming() const { return allowFilming_; }
    void setAllowFilming(bool allow);

private:
    void render();
    di::ProviderContainer& container_;
    VisitConsentAsk request_;
    QString tradeId_;
    bool busy_ = false;
    bool allowFilming_ = true;
    QCheckBox* film_ = nullptr;
    QPushButton* grant_ = nullptr;
    QPushButton* refuse_ = nullptr;
};

// No room at all while loading, after a failure and with nothing waiting.
class VisitConsentCard : public QWidget {
    Q_OBJECT
public:
    VisitConsentCard(di::ProviderContainer& c, QString tradeId, QWidget* parent = nullptr);
    int tileCount() const;

private:
    di::ProviderContainer& container_;
    QString tradeId_;
    QVBoxLayout* column_ = nullptr;
    di::Bindings bindings_{this};
};

}  // namespace merchant_home
