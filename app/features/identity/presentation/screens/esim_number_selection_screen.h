#pragma once

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/identity/presentation/controllers/esim_number_selection_controller.h"

class QVBoxLayout;

// "Extra eSIM number": the numbers in stock with the line's price; one is picked, reserved
// and confirmed, then held for a while (payment is not offered yet).
class EsimNumberSelectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit EsimNumberSelectionScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild();

    di::ProviderContainer* container_;
    QVBoxLayout* body_ = nullptr;
    std::optional<QString> pickedId_;
    EsimNumberSelectionState state_;
    di::Bindings bindings_{this};
};
