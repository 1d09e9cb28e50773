#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <vector>

#include "app/features/wallet/domain/wallet_records.h"

// The two text lines of a transaction row.
struct TransactionTileLines {
    QString first;
    std::optional<QString> second;
    bool operator==(const TransactionTileLines&) const = default;
};

// A text kept left to right inside text of either direction (U+2066 … U+2069).
QString walletLtr(const QString& text);
TransactionTileLines transactionTileLines(const TxItem& tx);
// "+" or "−" (U+2212), then the amount; the currency label comes separately.
QString transactionSign(const TxItem& tx);
// "+ EGP 350.00" written left to right, in the runtime language's currency word.
QString transactionSignedAmount(const TxItem& tx);
// The snapshot's transaction with this id, if any.
std::optional<TxItem> transactionById(const WalletSnapshot& snapshot, const QString& id);
// An amount text that holds no digit 1 to 9 ("0.00", "0", "").
bool isZeroAmountText(const QString& text);

// The rows of a transaction list; shows the first `limit` (all when negative).
class TransactionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setTransactions(std::vector<TxItem> rows);
    void setLimit(int limit);
    int limit() const { return limit_; }
    int totalCount() const { return int(rows_.size()); }
    const TxItem& at(int row) const { return rows_.at(std::size_t(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<TxItem> rows_;
    int limit_ = -1;
};

// Paints one transaction row: direction tile, lines, signed amount, date and rail, chips.
class TransactionTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A list of transaction rows as tall as its rows (it lives inside a scrolling page);
// a click opens the row.
class TransactionListView : public QListView {
    Q_OBJECT
public:
    explicit TransactionListView(QWidget* parent = nullptr);
    TransactionListModel* rows() const { return model_; }
    std::function<void(const TxItem&)> onOpen;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void refit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TransactionListModel* model_;
};
