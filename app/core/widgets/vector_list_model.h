#pragma once

// A list model over a vector of plain records, for views whose delegate paints each record:
// the display text and a row key (Qt::UserRole, the row's name in tests) come from the
// record; everything else the delegate reads from `items`.

#include <QAbstractItemView>
#include <QAbstractListModel>

#include <functional>
#include <vector>

template <class T>
class VectorListModel : public QAbstractListModel {
public:
    using Text = std::function<QString(const T&)>;
    VectorListModel(Text title, Text key, QObject* parent) : QAbstractListModel(parent), title_(std::move(title)), key_(std::move(key)) {}

    std::vector<T> items;

    void reset(std::vector<T> next) {
        beginResetModel();
        items = std::move(next);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(items.size())) return {};
        const T& item = items[std::size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return title_(item);
        if (role == Qt::UserRole) return key_(item);
        return {};
    }

private:
    Text title_, key_;
};

// A delegate's row size in a one-column list: the view's width (the delegate's parent), so the
// list never scrolls sideways.
inline QSize fullWidthRowSize(const QObject* delegateParent, int height) {
    const auto* view = qobject_cast<const QAbstractItemView*>(delegateParent);
    return {view ? view->viewport()->width() : 320, height};
}
