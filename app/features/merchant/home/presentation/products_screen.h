#pragma once

// The merchant's ready deals as a grid of deal cards (one model, one painted delegate), with
// the questions, share and buyer's-view actions and the "Add a ready deal" button.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/domain/merchant_records.h"

class QVBoxLayout;

namespace merchant_home {

class ProductPictures;

struct DealCardItem {
    MerchantProduct product;
    std::optional<BizVisitByProductDto> visits;
};

class DealCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    DealCardModel(ProductPictures* pictures, QObject* parent = nullptr);
    void setItems(std::vector<MerchantProduct> products, const QHash<QString, BizVisitByProductDto>& visits, bool showVisits);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const DealCardItem& item(int row) const { return items_[std::size_t(row)]; }
    bool showVisits() const { return showVisits_; }
    ProductPictures* pictures() const { return pictures_; }
    int rowOf(const QString& productId) const;

private:
    std::vector<DealCardItem> items_;
    bool showVisits_ = false;
    ProductPictures* pictures_;
};

// What one card shows, apart from painting (tests read it).
struct DealCardLook {
    qreal opacity = 1.0;
    bool pinBadge = false;
    std::optional<QString> stockPill;
    bool soldOut = false;
    bool hiddenPill = false;
    QString title;
    QString price;
    std::optional<QString> visitsLine;
};
DealCardLook dealCardLook(const DealCardItem& item, bool showVisits);

class DealCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Two columns; a cell's width is `aspect` times its height. `grows`: as tall as its rows
// (inside a page that scrolls), else it scrolls itself.
class DealCardGrid : public QListView {
    Q_OBJECT
public:
    DealCardGrid(ProductPictures* pictures, qreal aspect, int gap, bool grows, std::function<void(const MerchantProduct&)> onTap,
                 QWidget* parent = nullptr);
    DealCardModel* cards() const { return model_; }
    QSize cellSize() const;
    void relayout();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int usableWidth() const;
    DealCardModel* model_;
    qreal aspect_;
    int gap_;
    bool grows_;
};

class MerchantProductsBody : public QWidget {
    Q_OBJECT
public:
    // `openClips`: reached from the "clip ready" notification, the clip sheet opens once after
    // the first frame.
    explicit MerchantProductsBody(di::ProviderContainer& c, bool openClips = false, QWidget* parent = nullptr);
    DealCardGrid* grid() const { return grid_; }
    void refresh();
    QCoro::Task<void> shareShowroom();
    QCoro::Task<void> addProduct();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void apply();
    di::ProviderContainer& container_;
    bool openClips_ = false;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> message_;
    DealCardGrid* grid_ = nullptr;
    di::Bindings bindings_{this};
};

QWidget* makeMerchantProductsScreen(di::ProviderContainer& c, bool openClips = false);

// Opens the detail sheet of one product over `context`.
void openProductDetail(QWidget* context, di::ProviderContainer& c, const MerchantProduct& product);

}  // namespace merchant_home
