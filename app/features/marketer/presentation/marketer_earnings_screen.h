#pragma once

// "Earnings": every commission row with its state, date, amount and the marketer's net, as
// one model and one painted card per row.

#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/widgets/vector_list_model.h"
#include "app/features/marketer/data/marketer_records.h"
#include "app/features/marketer/domain/marketer_texts.h"

namespace marketer {

class MarketerPage;

// The texts one earning card shows.
struct EarningCardTexts {
    QString pill;
    std::optional<QString> date;
    QString amount;
    QString net;  // "—" when the row has no net
    QColor tone;
    bool hasNet = false;
};
EarningCardTexts earningCardTexts(const MarketerCommissionRow& row);
QColor earningToneColor(EarningTone tone);

class EarningDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class EarningList : public QListView {
    Q_OBJECT
public:
    explicit EarningList(QWidget* parent = nullptr);
    void setRows(std::vector<MarketerCommissionRow> rows);
    const std::vector<MarketerCommissionRow>& rows() const { return model_->items; }

private:
    VectorListModel<MarketerCommissionRow>* model_;
};

class MarketerEarningsScreen : public QWidget {
    Q_OBJECT
public:
    explicit MarketerEarningsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    EarningList* list() const { return list_; }

private:
    MarketerPage* page_;
    QPointer<EarningList> list_;
    di::Bindings bindings_{this};
};

}  // namespace marketer
