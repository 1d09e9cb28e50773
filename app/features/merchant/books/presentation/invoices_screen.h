#pragma once

// The merchant's invoices: one painted card per invoice with its status and the actions it
// allows (send, copy link, cancel), a button for a new one, and the load states.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/domain/collect_records.h"

enum class InvoiceCardAction { send, copy, cancel };

class InvoiceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setInvoices(std::vector<MerchantInvoice> invoices);
    const MerchantInvoice& at(int row) const { return rows_.at(std::size_t(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<MerchantInvoice> rows_;
};

class InvoiceCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit InvoiceCardDelegate(QListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    // The action buttons of an invoice in a row's rectangle, in reading order.
    static std::vector<std::pair<InvoiceCardAction, QRect>> actionRects(const QRect& row, const MerchantInvoice& invoice,
                                                                         Qt::LayoutDirection direction);

Q_SIGNALS:
    void actionClicked(int row, InvoiceCardAction action);

private:
    QListView* view_;
};

class InvoiceCardList : public QListView {
    Q_OBJECT
public:
    explicit InvoiceCardList(QWidget* parent = nullptr);
    InvoiceListModel* invoices() const { return model_; }
    InvoiceCardDelegate* cardDelegate() const { return delegate_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    InvoiceListModel* model_;
    InvoiceCardDelegate* delegate_;
};

QWidget* makeMerchantInvoicesScreen(di::ProviderContainer& c);
