#pragma once

// The dispute page's "Rate the arbitrator": the arbitration feature, above the deals, fills
// this slot from its module. Empty by default, and the button then says "Coming soon".

#include <QString>

#include <functional>

#include "app/core/di/provider.h"

class QWidget;
namespace di {
class ProviderContainer;
}

using DisputeArbitratorRating = std::function<void(QWidget* page, di::ProviderContainer& container, const QString& disputeId)>;

extern const di::Provider<DisputeArbitratorRating> disputeArbitratorRatingProvider;
