#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class AppRouter;

// The deal page: one deal with the actions of the user's side at its stage. The content is
// laid out again from the state on every change; the primary action sits in the bottom bar.
class TradeDetailScreen : public QWidget, public TradeDetailUi {
    Q_OBJECT
public:
    // `loadOnShow` false shows the given deal as it is (screenshots), as users see it: without
    // the development build's side switch.
    TradeDetailScreen(di::ProviderContainer& container, QString tradeId, std::optional<Trade> initial,
                      QWidget* parent = nullptr, bool loadOnShow = true);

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
    QCoro::Task<std::optional<deal_page::FundChoice>> chooseFundingSource(std::vector<deal_page::FundOption> options) override;
    QCoro::Task<std::optional<QString>> enterWalletPin(bool create) override;
    QCoro::Task<bool> openCheckout(QUrl url) override;
    QCoro::Task<bool> waitForCardCheckout(QString tradeId) override;
    void refreshMoneyViews() override;
    QCoro::Task<std::optional<json::Object>> amendSheet(Trade trade) override;
    QCoro::Task<std::optional<QString>> promptShipment() override;
    QCoro::Task<std::optional<QDate>> pickDeliveryDate(QDate first, QDate initial, QDate last) override;

private:
    void rebuild();
    void rebuildContent(const Trade& trade);
    void addCard(deal_page::Card card, const Trade& trade);
    void addStatusHeader(const Trade& trade);
    void addActionSection(const Trade& trade);
    void addInspectionSection(const Trade& trade);
    void addClosingCard(const Trade& trade);
    void addFacts(const Trade& trade);
    void addLostAnswer();
    void runHandler(deal_page::Handler handler);
    QCoro::Task<void> openDispute();
    QCoro::Task<void> addDisputeEvidence();
    // Back from the dispute file, the deal is read again.
    QCoro::Task<void> openDisputeFile();
    void addKept(const QString& signature, const std::function<QWidget*()>& make);
    AppRouter* router() const;

    di::ProviderContainer& container_;
    TradeDetailScreenState* state_;
    QStackedWidget* body_;
    QWidget* loadingPage_;
    QWidget* errorPage_;
    QWidget* contentPage_;
    QVBoxLayout* contentLayout_ = nullptr;
    QPushButton* primary_;
    QPushButton* back_ = nullptr;
    bool dev_ = false;
    QHash<QString, QPointer<QWidget>> kept_;
    QSet<QString> seen_;
};

// The deal page of a route: the path's "tradeId" and a Trade handed as the extra.
QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial,
                                bool loadOnShow = true);

// The content of "where will you pay from": one row per source, calling choose with the one pressed.
QWidget* fundingSourceSheet(const std::vector<deal_page::FundOption>& options, std::function<void(deal_page::FundChoice)> choose);
