#pragma once

// Collecting for one product on the spot: a per-sale code the customer scans now, or an
// invoice that waits. The sheet only asks for one; no money moves in it.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/home/data/home_counter_data.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace merchant_home {

// The error line of a refused collection.
QString collectErrorText(std::exception_ptr error);

class CollectSheet : public QWidget {
    Q_OBJECT
public:
    CollectSheet(di::ProviderContainer& c, QString productId, QString title, QString priceMinor, QWidget* parent = nullptr);
    QCoro::Task<void> collect(CollectWay way);
    bool busy() const { return busy_; }
    const std::optional<CollectOutcome>& result() const { return result_; }
    const std::optional<QString>& error() const { return error_; }

private:
    void render();
    di::ProviderContainer& container_;
    QString productId_, title_, priceMinor_;
    bool busy_ = false;
    std::optional<CollectOutcome> result_;
    std::optional<QString> error_;
    QVBoxLayout* body_ = nullptr;
};

QCoro::Task<void> showCollectSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

}  // namespace merchant_home
