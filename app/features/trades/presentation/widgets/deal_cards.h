#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/trades/data/expert_dispatch_repository.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace deal_cards {

// A rounded card whose border is the tone at half opacity.
QFrame* card(const QString& key, deal_page::Tone tone, QWidget* parent = nullptr);
QLabel* text(const QString& value, QWidget* parent, bool bold = false, std::optional<deal_page::Tone> tone = std::nullopt);
// A full-width button for a control: its key, label, tone and enabling.
QPushButton* button(const deal_page::Control& control, QWidget* parent);

}  // namespace deal_cards

// Re-evaluates the time left every second while shown; a moved deadline takes effect at once.
class DealCountdown : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<void(qint64 remainingSeconds)>;
    using Now = std::function<QDateTime()>;
    DealCountdown(deal_page::DealDeadline deadline, Builder builder, Now now = nullptr, QWidget* parent = nullptr);
    void setDeadline(deal_page::DealDeadline deadline);
    qint64 remainingSeconds() const { return remaining_; }
    void tick();
    bool ticking() const { return timer_.isActive(); }

private:
    deal_page::DealDeadline deadline_;
    Builder builder_;
    Now now_;
    qint64 remaining_ = 0;
    QTimer timer_;
};

// The deal page's deadline card: the label, the time left and what the deadline means.
class DealCountdownCard : public QFrame {
    Q_OBJECT
public:
    DealCountdownCard(deal_page::DealDeadline deadline, DealCountdown::Now now = nullptr, QWidget* parent = nullptr);
    DealCountdown* countdown() const { return countdown_; }

private:
    DealCountdown* countdown_;
};

// The small deadline pill of a deal in the deals list; nothing without a deadline.
QWidget* buildDealCountdownChip(const Trade& trade, QWidget* parent = nullptr);

// The follow-up block of a deal: reminders, extensions, resending and reordering.
class DealFollowUpCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> remind;
        std::function<void(int hours)> extend;
        std::function<void()> renew;
        std::function<void(const QString& tradeId)> openDeal;
        std::function<void()> reorder;
        std::function<void(const QString& location)> openPath;
    };
    DealFollowUpCard(const deal_page::FollowUpView& view, Actions actions, QWidget* parent = nullptr);

private:
    QCoro::Task<void> chooseHours();
    QCoro::Task<void> askRenew();
    QCoro::Task<void> askReorder();
    Actions actions_;
};

// The seller's card for sending the item to the expert, and the waiting notices.
class ExpertDispatchCard : public QWidget {
    Q_OBJECT
public:
    ExpertDispatchCard(di::ProviderContainer& container, QString tradeId, std::function<void()> reload, QWidget* parent = nullptr);
    bool sending() const { return sending_; }
    QCoro::Task<void> send(QString inspectionRequestId);

private:
    void render();
    di::ProviderContainer& container_;
    QString tradeId_;
    std::function<void()> reload_;
    bool sending_ = false;
    QString note_;
    std::optional<QString> error_;
    std::optional<DispatchState> state_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

// The card both sides see while an item the expert refused travels back to the seller.
class TradeInspectionReturnCard : public QFrame {
    Q_OBJECT
public:
    TradeInspectionReturnCard(const TradeInspectionReturn& record, bool busy, std::function<void()> confirmArrival,
                              QWidget* parent = nullptr);
    static std::optional<QString> legLine(const std::optional<QString>& status);

private:
    QCoro::Task<void> ask();
    std::function<void()> confirmArrival_;
};

// Where the seller's money of a completed deal stands.
class TradePayoutCard : public QFrame {
    Q_OBJECT
public:
    TradePayoutCard(const TradePayout& payout, std::function<void()> openPayoutAccount, QWidget* parent = nullptr);
};

// The user's payout account in compact form with its change button.
class PayoutAccountSummary : public QFrame {
    Q_OBJECT
public:
    PayoutAccountSummary(const PayoutAccount& account, const std::vector<PayoutWalletProvider>& providers,
                         const std::vector<PayoutBank>& banks, std::function<void()> change, QWidget* parent = nullptr);
};

// Cards of other parts of the product that have their own data; until their owners fill
// them they show nothing, as they do while loading or after a failed load.
QWidget* buildNeighbourCard(const QString& key, QWidget* parent = nullptr);
// The same card from the features that fill dealNeighbourCardsProvider, else the stand-in.
QWidget* buildNeighbourCard(di::ProviderContainer& container, const QString& key, const Trade& trade);
// The same for the cards that reload the deal (dealInspectionCardsProvider); an empty stand-in without a filler.
QWidget* buildReloadingCard(di::ProviderContainer& container, const QString& key, const Trade& trade, std::function<void()> reloadDeal);
