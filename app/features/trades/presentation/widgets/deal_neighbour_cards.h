#pragma once

#include <QString>

#include <functional>

#include "app/core/di/provider.h"

class QWidget;
struct Trade;
namespace di {
class ProviderContainer;
}

// Cards of features above the deal page that it shows for a deal ("counterpartyTrustPreviewCard",
// "sellerRatingPromptCard"): the feature that owns them fills this slot from its module.
// Without a filler, or when the filler gives nothing, the page keeps an empty stand-in.
struct DealNeighbourCards {
    std::function<QWidget*(di::ProviderContainer& container, const QString& key, const Trade& trade)> build;
};

extern const di::Provider<DealNeighbourCards> dealNeighbourCardsProvider;

// The merchant feature's cards on the deal page ("visitConsentCard"), asked when the slot
// above gives nothing for a key.
extern const di::Provider<DealNeighbourCards> dealMerchantCardsProvider;

// The inspections feature's cards on the deal page ("tradeShipmentsCard", "inspectionPublishCard"):
// they are handed the page's reload, since a receipt answer changes the deal's own state.
struct DealReloadingCards {
    std::function<QWidget*(di::ProviderContainer& container, const QString& key, const Trade& trade,
                           std::function<void()> reloadDeal)>
        build;
};

extern const di::Provider<DealReloadingCards> dealInspectionCardsProvider;
