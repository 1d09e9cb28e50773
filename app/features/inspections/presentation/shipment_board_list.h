#pragma once

// The carriers' board as one model and one painted delegate: a card per open request with its
// distance, the courier's waiting time, the declared value and the quote button, hit-tested.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

#include "app/features/inspections/domain/shipping_records.h"

namespace insp {

// The key of a request's quote button: "shippingOffer_<id>", or "shippingRequote_<id>" once quoted.
QString shipmentQuoteKey(const ShipmentRequest& r);
// What that button says.
QString shipmentQuoteLabel(const ShipmentRequest& r);

class ShipmentBoardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<ShipmentRequest> rows);
    const std::vector<ShipmentRequest>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ShipmentRequest> rows_;
};

class ShipmentBoardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The quote button of a row drawn in `rect`.
    static QRect buttonRect(const QRect& rect);
};

class ShipmentBoardList : public QListView {
    Q_OBJECT
public:
    explicit ShipmentBoardList(std::function<void(const ShipmentRequest&)> onQuote, QWidget* parent = nullptr);
    void setRows(std::vector<ShipmentRequest> rows);
    ShipmentBoardModel* board() const { return model_; }
    // Presses the quote button named `key` as a click would; false when there is none.
    bool tap(const QString& key);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ShipmentBoardModel* model_;
    std::function<void(const ShipmentRequest&)> onQuote_;
};

}  // namespace insp
