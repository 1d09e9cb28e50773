#pragma once

// One payroll batch with each employee's line (amount, where it stands, why it failed), and
// the receipt of a received salary. The lines are one model and one painted delegate.

#include <QColor>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/vector_list_model.h"
#include "app/features/company/domain/payroll_records.h"

class QVBoxLayout;

// Paints a line card: the name with "Receipt" at its end for a received line with a hold,
// the state and the amount in the state's colour, then the failure reason in small grey text.
class PayrollLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    // Where a line's "Receipt" sits; empty when the line has none.
    static QRect receiptRect(const QRect& row, const PayrollLine& line, Qt::LayoutDirection direction, const QFont& font);
    static bool hasReceipt(const PayrollLine& line);

Q_SIGNALS:
    void receiptClicked(int row);
};

class PayrollLineList : public QListView {
    Q_OBJECT
public:
    explicit PayrollLineList(QWidget* parent = nullptr);
    VectorListModel<PayrollLine>* lines() const { return model_; }
    PayrollLineDelegate* lineDelegate() const { return delegate_; }

private:
    VectorListModel<PayrollLine>* model_;
    PayrollLineDelegate* delegate_;
};

class PayrollBatchScreen : public QWidget {
    Q_OBJECT
public:
    PayrollBatchScreen(di::ProviderContainer& c, QString batchId, QString reference, QWidget* parent = nullptr);
    PayrollLineList* list() const { return list_; }
    // What "Receipt" of a line does.
    void openReceipt(int row);

private:
    void rebuild();
    di::ProviderContainer* container_;
    QString batchId_;
    QString reference_;
    QVBoxLayout* headLayout_ = nullptr;
    QWidget* head_ = nullptr;
    PayrollLineList* list_ = nullptr;
    di::Bindings bindings_{this};
};

// Reads the receipt of a received salary and shows it in a sheet; a failed read says so and
// opens nothing; nothing opens once `context` is gone. Completes when the sheet closes.
QCoro::Task<> showPayrollReceipt(QPointer<QWidget> context, di::ProviderContainer* c, QString holdId);

// The receipt's sheet is dark in either look.
QColor payrollReceiptBackground();
// The receipt itself: amount, company, payroll, local time, method and the selectable hold id.
QWidget* payrollReceiptView(const PayrollReceipt& receipt);
