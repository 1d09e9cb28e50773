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

// The deal page: one deal with the actions of the user's side at its stage. Every change of
// the state lays out again only the cards whose inputs changed (the deal as shown, the parts
// of the page's state each card reads); the primary action sits in the bottom bar.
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
    QWidget* makeStatusHeader(const Trade& trade);
    QWidget* makeActionSection(const Trade& trade, const deal_page::ActionInputs& in);
    QWidget* makeInspectionSection(const Trade& trade);
    QWidget* makeClosingCard(const Trade& trade, const deal_page::ClosingOutcome& outcome);
    QWidget* makeFacts(const Trade& trade);
    QWidget* makeLostAnswer();
    QWidget* makeDevTools();
    // What a card shows is made from: its kind, the deal as shown, the language and direction,
    // and `parts` (the page's state it reads).
    QString cardKey(QStringView kind, const QString& parts = {}) const;
    // The widgets in their new order, shown; the keyboard stays where it was.
    void layOutCards(const QList<std::pair<QString, QPointer<QWidget>>>& dropped, QWidget* focus);
    void runHandler(deal_page::Handler handler);
    QCoro::Task<void> openDispute();
    QCoro::Task<void> addDisputeEvidence();
    // Back from the dispute file, the deal is read again.
    QCoro::Task<void> openDisputeFile();
    // The card made for `signature`: the one shown already when it is the same, else a new one.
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
    // The cards of this rebuild in their order, and where the development tools begin.
    QList<QWidget*> order_;
    QList<QString> orderKinds_;
    QWidget* devTools_ = nullptr;
    QPointer<QWidget> lostBox_;
    // The deal as last shown, and a number that changes with it.
    std::optional<Trade> shownTrade_;
    quint64 tradeRevision_ = 0;
    quint64 everyRebuild_ = 0;
    // The control that had the keyboard in a card made again while it could not take it
    // (disabled while a step runs): it takes it back once it can, while the page holds it.
    struct HeldFocus {
        QString kind;
        QString name;
    };
    std::optional<HeldFocus> heldFocus_;
};

// The deal page of a route: the path's "tradeId" and a Trade handed as the extra.
QWidget* buildTradeDetailScreen(di::ProviderContainer& container, const QString& tradeId, std::optional<Trade> initial,
                                bool loadOnShow = true);

// The content of "where will you pay from": one row per source, calling choose with the one pressed.
QWidget* fundingSourceSheet(const std::vector<deal_page::FundOption>& options, std::function<void(deal_page::FundChoice)> choose);
