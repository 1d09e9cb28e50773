#pragma once

// "My performance": the marketer's rating, visits, completed deals and conversion, the
// commissions by state, the platform's share and the visitors the links brought. The rating,
// the share and the visitors each follow their own read and fail alone.

#include <QWidget>

#include "app/core/di/provider_scope.h"

namespace marketer {

class MarketerPage;

class MarketerPerformanceScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketerPerformanceScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    MarketerPage* page_;
    di::Bindings bindings_{this};
};

}  // namespace marketer
