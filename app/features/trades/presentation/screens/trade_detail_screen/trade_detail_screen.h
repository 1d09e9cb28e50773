#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class AppRouter;

// The deal page: one deal with the actions of the user's side at its stage. The
// content's cards come later; this frame shows the deal's facts, the primary action and
// the page's own actions.
class TradeDetailScreen : public QWidget, public TradeDetailUi {
    Q_OBJECT
public:
    TradeDetailScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                      QWidget* parent = nullptr);

    TradeDetailScreenState* state() const { return state_; }

    // TradeDetailUi
    void showSnack(const QString& text) override;
    QCoro::Task<bool> confirm(TradeDetailDialog dialog) override;
    QCoro::Task<std::optional<QString>> promptText(TradeDetailTextPrompt prompt) override;
    QCoro::Task<void> openDealSettings() override;
    void pushLocation(const QString& location) override;
    void replaceLocation(const QString& location) override;
    void openDealChat(const QString& dealChatId) override;
    QCoro::Task<void> share(QString text) override;
    QCoro::Task<bool> inviteCounterparty(QString tradeId) override;
    void showSellerCardNotice() override;

private:
    void rebuild();
    void rebuildContent(const Trade& trade);
    QPushButton* addAction(const QString& key, const QString& label, std::function<void()> run, bool enabled = true);
    AppRouter* router() const;

    di::ProviderContainer& container_;
    TradeDetailScreenState* state_;
    QStackedWidget* body_;
    QWidget* loadingPage_;
    QWidget* errorPage_;
    QWidget* contentPage_;
    QVBoxLayout* contentLayout_ = nullptr;
    QPushButton* primary_;
    bool dev_ = false;
};

// The deal page of a route: the path's "tradeId" and a Trade handed as the extra.
QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial);
