#pragma once

// The sheet in which the merchant records a credit sale as an instalment plan. It sends the
// plan's parameters only; the server splits the total and fixes the dates.

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;

class CollectNewPlanSheet : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    CollectNewPlanSheet(di::ProviderContainer& c, ModalOverlay* overlay, Clock clock = {}, QWidget* parent = nullptr);
    QCoro::Task<void> submit();
    QCoro::Task<void> pickFirstDue();
    QDate firstDue() const { return firstDue_; }
    bool busy() const { return busy_; }

private:
    void refresh();
    di::ProviderContainer& container_;
    QPointer<ModalOverlay> overlay_;
    Clock clock_;
    QLineEdit* description_ = nullptr;
    QLineEdit* total_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QComboBox* count_ = nullptr;
    QComboBox* frequency_ = nullptr;
    QPushButton* due_ = nullptr;
    QLabel* error_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    QDate firstDue_;
    bool busy_ = false;
};

ModalOverlay* showNewPlanSheet(QWidget* context, di::ProviderContainer& c);
