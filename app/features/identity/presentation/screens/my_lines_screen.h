#pragma once

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"

class QVBoxLayout;

// "My numbers and lines": the line count and, when the backend allows, the number choice
// and the purchase of one more eSIM line from the wallet after a confirmation.
class MyLinesScreen : public QWidget {
    Q_OBJECT
public:
    explicit MyLinesScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild(const SimLinePurchaseState& state);
    QCoro::Task<void> confirmAndBuy(AdditionalLineQuote quote);

    di::ProviderContainer* container_;
    QVBoxLayout* body_ = nullptr;
    di::Bindings bindings_{this};
};
