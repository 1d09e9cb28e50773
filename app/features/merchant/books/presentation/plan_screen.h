#pragma once

// One instalment plan: what it is for, who owes it, what is paid, the tracking link and one
// row per instalment, from which the merchant records a collection or reminds the customer.
// Nothing here moves money; the page says so.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/domain/collect_records.h"

class CollectChannelPicker;
class ModalOverlay;
class QVBoxLayout;

class InstalmentPlanBody : public QWidget {
    Q_OBJECT
public:
    InstalmentPlanBody(di::ProviderContainer& c, QString planId, QWidget* parent = nullptr);
    QCoro::Task<void> confirmCollect(InstalmentRow row, QString currency);
    void openRemind(const InstalmentRow& row);

private:
    void apply(const di::AsyncValue<InstalmentPlanDetail>& v);
    QWidget* content(const InstalmentPlanDetail& plan);
    QWidget* tile(const InstalmentRow& row, const QString& currency);

    di::ProviderContainer* container_;
    QString planId_;
    QVBoxLayout* col_ = nullptr;
    QWidget* shown_ = nullptr;
    bool hasPlan_ = false;
    bool collecting_ = false;
    di::Bindings bindings_{this};
};

// The reminder sheet of one instalment: the credits and the four channels.
class InstalmentRemindSheet : public QWidget {
    Q_OBJECT
public:
    InstalmentRemindSheet(di::ProviderContainer& c, QString planId, InstalmentRow row, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> remind(SendChannel channel);

private:
    di::ProviderContainer* container_;
    QString planId_;
    InstalmentRow row_;
    QPointer<ModalOverlay> overlay_;
    CollectChannelPicker* picker_ = nullptr;
};

QWidget* makeInstalmentPlanScreen(di::ProviderContainer& c, const QString& planId);
// Opens the plan's page over the book.
void openInstalmentPlan(di::ProviderContainer& c, const QString& planId);
