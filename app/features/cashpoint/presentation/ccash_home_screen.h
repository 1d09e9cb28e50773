#pragma once

// The cash point's home: whether the point is live, the payment code once the point exists,
// what is left before it can go live (each with its fix) and the day's shift.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/cashpoint/domain/ccash_records.h"

class QScrollArea;
class QVBoxLayout;

class CcashHomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashHomeScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // The desktop's pull to refresh.
    void refresh();
    bool isOpeningShift() const { return opening_; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* shiftPanel(const std::optional<ccash::CcashShift>& shift);
    QCoro::Task<> openShift();
    QCoro::Task<> openPoint();
    QCoro::Task<> closeShift(QString shiftId);

    di::ProviderContainer* container_;
    QVBoxLayout* slot_ = nullptr;
    QWidget* body_ = nullptr;
    // The loaded page, kept through reloads and failures: its quick actions are made once, and
    // only the content above them is replaced.
    QScrollArea* page_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> content_;
    bool pending_ = false;
    bool opening_ = false;
    di::Bindings bindings_{this};
};
