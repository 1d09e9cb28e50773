#pragma once

// "My stores": the counter-code stores as painted tiles, the new-store sheet and the store as
// a customer sees it.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/ops/domain/ops_records.h"

namespace store_tile {
// The description (when present, even empty), the product count, and "Not listed" for a
// store that is off, joined by " · ".
QString subtitle(const MerchantStore& store);
// A name for a new store is 2 to 120 characters once trimmed.
bool nameFits(const QString& trimmedName);
// The new-store sheet's text for a failed creation.
QString createFailure(const std::exception_ptr& error);
// The customer's view failed: switched off or suspended, or any other failure.
QString publicFailure(const std::exception_ptr& error);
}  // namespace store_tile

class StoresModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setStores(std::vector<MerchantStore> stores);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const MerchantStore& store(int row) const { return stores_[std::size_t(row)]; }

private:
    std::vector<MerchantStore> stores_;
};

class StoreTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 72;
    static constexpr int kGap = 8;
    explicit StoreTileDelegate(StoresModel* model, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    StoresModel* model_;
};

class StoresView : public QListView {
    Q_OBJECT
public:
    explicit StoresView(QWidget* parent = nullptr);
    StoresModel* stores() const { return model_; }

Q_SIGNALS:
    void storeChosen(const MerchantStore& store);

private:
    StoresModel* model_;
};

QWidget* makeMerchantStoresScreen(di::ProviderContainer& c);
QWidget* makeNewStoreSheet(di::ProviderContainer& c, std::function<void()> close);
QWidget* makePublicStoreSheet(di::ProviderContainer& c, const QString& storeId);
