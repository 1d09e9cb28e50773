#pragma once

// The Pro plan sheet (status, price, benefits, buying a period, the member's numbers) and the
// small "Pro" pill shown beside a Pro member's name.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/reels/live/data/zenvar_pro_repository.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class ZenvarProBadge : public QWidget {
    Q_OBJECT
public:
    explicit ZenvarProBadge(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

namespace pro_rules {
QString statusLine(const ZenvarProStatus& s);
// Empty when the plan is not for sale now.
QString buyLabel(const ZenvarProStatus& s);
QString confirmText(const ZenvarProStatus& s);
// Each day's bar height in points: views × 66 ÷ max + 2, max at least 1.
std::vector<double> barHeights(const std::vector<ZenvarProDay>& days);
QString bestHourText(std::optional<qint64> hour);
QString failureText();
}  // namespace pro_rules

class ZenvarProSheet : public QWidget {
    Q_OBJECT
public:
    explicit ZenvarProSheet(di::ProviderContainer& container, QWidget* parent = nullptr);
    QCoro::Task<> buy();
    bool busy() const { return pay_.busy(); }

private:
    void showStatus(const di::AsyncValue<ZenvarProStatus>& value);
    void showInsights(const di::AsyncValue<ZenvarProInsights>& value);
    void bindInsights();
    static QCoro::Task<> runBuy(QPointer<ZenvarProSheet> self, di::ProviderContainer* container);

    di::ProviderContainer& container_;
    std::optional<ZenvarProStatus> status_;
    MoneyWrite pay_;
    QVBoxLayout* body_ = nullptr;
    QVBoxLayout* insights_ = nullptr;
    QPushButton* buy_ = nullptr;
    bool insightsBound_ = false;
    di::Bindings bindings_{this};
};

QCoro::Task<> showZenvarProSheet(QPointer<QWidget> context, di::ProviderContainer* container);

// The views chart: one bottom-aligned bar a day.
class ZenvarProChart : public QWidget {
    Q_OBJECT
public:
    explicit ZenvarProChart(std::vector<ZenvarProDay> days, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {280, 70}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<double> heights_;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString zenvarProNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
