#pragma once

// The arbitrator workspace's lists: the cases the platform offers (accept or decline, one tap
// each) and the accepted cases with the state of their recommendation.

#include <QWidget>

#include "app/core/di/provider_scope.h"

namespace arbitration {

class ArbPageBody;

class ArbitratorOffersScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArbitratorOffersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    ArbPageBody* body_;
    di::Bindings bindings_{this};
};

class ArbitratorCasesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArbitratorCasesScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    ArbPageBody* body_;
    di::Bindings bindings_{this};
};

}  // namespace arbitration
