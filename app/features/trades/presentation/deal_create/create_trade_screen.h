/*
 * Declares a form widget that holds the choices for a new deal as members and is also the user
 * interface its creation flow calls back into. Input leaves through form(), and validate() decides
 * whether it may be sent. The CreateTradeUi overrides cover what follows: messages, the
 * invitation, settings and the deal page. Steps that wait are QCoro tasks, so the widget can be
 * destroyed while one is suspended.
 */
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/trades/presentation/deal_create/create_trade_flow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// The three values are independent optionals, so a default-constructed CreateTradeArgs is valid
// and supplies nothing in advance.
struct CreateTradeArgs {
    std::optional<QString> fromConversation;
    std::optional<QString> with;
    std::optional<QString> withAccount;
};

// "Create a deal": one scrolling form, then the creation, the photos, the invitation and
// the deal page.
class CreateTradeScreen : public QWidget, public CreateTradeUi {
    Q_OBJECT
public:
    CreateTradeScreen(di::ProviderContainer& container, CreateTradeArgs args, QWidget* parent = nullptr);

    CreateTradeFlow* flow() const { return flow_; }
    CreateTradeFees* fees() const { return fees_; }
    create_deal::CreateDealForm form() const;
    // Runs every check; true when the form may be sent.
    bool validate();
    QCoro::Task<void> submit();
    void setDeadline(QDateTime deadline);
    QCoro::Task<void> pickProductImages();
    QCoro::Task<void> openDealSettings();

    // CreateTradeUi
    void showSnack(const QString& text) override;
    // The link is taken by value because a coroutine keeps its own copy of value parameters; a
    // reference to a caller's temporary would dangle after the first suspension.
    QCoro::Task<std::optional<InviteAction>> chooseInvite(QString shareLink) override;
    QCoro::Task<void> showInviteLink(QString shareLink) override;
    QCoro::Task<bool> invitePhone(QString tradeId) override;
    void openDeal(QString tradeId, Trade provisional) override;
    void openSettingsForCreate() override;
    QCoro::Task<void> openSettings() override;

private:
    QString currencyCode() const;
    QString currencyUnit() const;
    void buildForm(QVBoxLayout* layout);
    void render();
    void clearFixedErrors();
    void rebuildRows();
    void rebuildPhotos();
    QCoro::Task<void> pickDeliveryDeadline();

    // Held by reference, so the container must outlive this screen.
    di::ProviderContainer& container_;
    CreateTradeArgs args_;
    CreateTradeFlow* flow_;
    CreateTradeFees* fees_;
    QScrollArea* scroll_ = nullptr;

    TradePartyRole role_ = TradePartyRole::seller;
    TradeType type_ = TradeType::directSale;
    // An empty optional here and in the next three fields means "not set", which stays distinct
    // from any real value.
    std::optional<QString> chosenCurrency_;
    std::optional<TradeDeliveryMethod> method_;
    std::optional<QDateTime> deadline_;
    std::optional<QString> deadlineError_;
    int quantity_ = 1;
    bool instalments_ = false;
    std::vector<create_deal::InstallmentRowText> rows_;

    // The widget pointers from here to create_ have no default initialiser, so they must be
    // assigned before anything reads them, render() included.
    QPushButton* settingsButton_;
    QPushButton* sellerButton_;
    QPushButton* buyerButton_;
    QLabel* blurb_;
    QPushButton* productButton_;
    QPushButton* serviceButton_;
    QLabel* nameTitle_;
    QLineEdit* name_;
    QLabel* nameExample_;
    QLabel* nameError_;
    QLabel* priceTitle_;
    QLineEdit* price_;
    QLabel* quantityValue_;
    QPushButton* minus_;
    QPushButton* plus_;
    QComboBox* currency_;
    QLabel* total_;
    QLabel* feeHint_;
    QLabel* priceError_;
    QLabel* descriptionTitle_;
    QPlainTextEdit* description_;
    QLabel* descriptionExample_;
    QLabel* descriptionError_;
    QLabel* photosTitle_;
    QLabel* photosSubtitle_;
    QWidget* photoStrip_;
    QPushButton* addPhoto_;
    QWidget* scheduleStep_;
    QPushButton* singleButton_;
    QPushButton* splitButton_;
    QWidget* rowsBox_;
    QLabel* sumHint_;
    QLabel* methodSubtitle_;
    QWidget* methodBox_;
    QLabel* dateSubtitle_;
    QPushButton* date_;
    QLabel* dateError_;
    QLabel* duration_;
    QLabel* termsSubtitle_;
    QPlainTextEdit* terms_;
    QWidget* feeStep_;
    QLineEdit* fee_;
    QLabel* feeError_;
    QPushButton* create_;
    // Declared last and therefore destroyed first, so the subscription goes while the other
    // members still exist.
    di::Subscription settingsSub_;
};

QWidget* buildCreateTradeScreen(di::ProviderContainer& container, CreateTradeArgs args);
