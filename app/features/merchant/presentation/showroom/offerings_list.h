/*
 * Keeps a list of merchant products in a model, paints rows as cards through a delegate, and lets
 * a view report the product that was chosen. New data enters through setProducts(), and a chosen
 * card leaves as offeringChosen(). The model also hands out the PictureSource it was given, and
 * the delegate is built around that same model, so products and thumbnails reach the painting code
 * from one place.
 */
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

#include "app/features/merchant/domain/merchant_records.h"

namespace showroom {

class PictureSource;

// The showroom's offerings, one painted card each: thumbnail, title, price, availability.
class OfferingsModel : public QAbstractListModel {
    Q_OBJECT
public:
    OfferingsModel(PictureSource* pictures, QObject* parent = nullptr);
    void setProducts(std::vector<MerchantProduct> products);
    const std::vector<MerchantProduct>& products() const { return products_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The row is not checked: it must lie between 0 and the product count minus one, since -1
    // would become a huge index.
    const MerchantProduct& product(int row) const { return products_[std::size_t(row)]; }
    PictureSource* pictures() const { return pictures_; }

private:
    std::vector<MerchantProduct> products_;
    PictureSource* pictures_;
};

class OfferingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 96;
    explicit OfferingDelegate(OfferingsModel* model, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OfferingsModel* model_;
};

// A list view of offering cards; a click or Enter on a card reports its product.
class OfferingsView : public QListView {
    Q_OBJECT
public:
    OfferingsView(PictureSource* pictures, QWidget* parent = nullptr);
    OfferingsModel* offerings() const { return model_; }

Q_SIGNALS:
    void offeringChosen(const MerchantProduct& product);

private:
    OfferingsModel* model_;
};

}  // namespace showroom
