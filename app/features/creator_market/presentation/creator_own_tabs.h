#pragma once

// The user's own side of the market: videos made and bought, earnings and sales.

#include <QWidget>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/domain/creator_records.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/creator_market/presentation/creator_rows.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace creator_own {

struct Stat {
    QString label;
    QString value;
    bool highlight = false;
    bool warning = false;
};
// The earnings rows; "You owe" only for a whole amount above 0.
std::vector<Stat> earningsStats(const CreatorEarnings& e);
CreatorRow purchaseRow(const ClipPurchase& p);
CreatorRow saleRow(const CreatorSale& s);
ClipTileItem myClipTile(const ClipCard& c);

}  // namespace creator_own

// One page that watches a list provider: a spinner for the first load, the last content while
// a refresh runs, the error with "Retry".
class CreatorVideosTab : public QWidget {
    Q_OBJECT
public:
    explicit CreatorVideosTab(di::ProviderContainer& c, QWidget* parent = nullptr);
};

class CreatorEarningsTab : public QWidget {
    Q_OBJECT
public:
    explicit CreatorEarningsTab(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* body_ = nullptr;
    di::Bindings bindings_{this};
};

class CreatorSalesTab : public QWidget {
    Q_OBJECT
public:
    explicit CreatorSalesTab(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* body_ = nullptr;
    CreatorRowList* list_ = nullptr;
    di::Bindings bindings_{this};
};

class CreatorMyClips : public QWidget {
    Q_OBJECT
public:
    explicit CreatorMyClips(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* body_ = nullptr;
    ClipGridView* grid_ = nullptr;
    di::Bindings bindings_{this};
};

class CreatorMyPurchases : public QWidget {
    Q_OBJECT
public:
    explicit CreatorMyPurchases(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* body_ = nullptr;
    CreatorRowList* list_ = nullptr;
    std::vector<ClipPurchase> shown_;
    di::Bindings bindings_{this};
};
