#pragma once

// The store visits of the last seven days on the merchant's home.

#include <QFrame>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/data/merchant_store_providers.h"

extern const di::FutureProvider<BizVisitsDto> merchantVisitsProvider;

namespace merchant_visits {

// (views − previous) × 100 ÷ previous, rounded halves away from zero; none without a previous week.
std::optional<qint64> changePercent(qint64 views, qint64 previous);
// A day's bar: views × 39 ÷ busiest + 3 (a 3 px stub for an empty day or week).
double barHeight(qint64 dayViews, qint64 busiest);
qint64 busiestDay(const std::vector<qint64>& daily);
// The caption beside the big number.
QString caption(const std::optional<qint64>& change);

}  // namespace merchant_visits

// The bars of the daily visits, 42 px high, in the report's order.
class MerchantVisitsChart : public QWidget {
    Q_OBJECT
public:
    explicit MerchantVisitsChart(std::vector<qint64> daily, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(280, 42); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<qint64> daily_;
};

// Takes no room until the report is here, and none when it fails.
class MerchantVisitsCard : public QFrame {
    Q_OBJECT
public:
    explicit MerchantVisitsCard(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void present(const BizVisitsDto& v);
    di::Bindings bindings_{this};
};
