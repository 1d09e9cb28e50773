#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/trade_inspection_repository.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/domain/dispute_rules.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"

#include <QDate>
#include <QUrl>

class DealSettingsController;
class WalletAuthRepository;
class DepositRepository;
namespace platform {
class FilePicker;
class ImageEncoder;
}  // namespace platform
class TradeCenterController;

// A yes-or-no dialog of the deal page, with the optional warning box and preview rows.
struct TradeDetailDialog {
    enum class Tone { neutral, danger, success, accent };
    QString title;
    QString message;
    QString cancelLabel;
    QString confirmLabel;
    Tone tone = Tone::neutral;
    QString confirmKey;  // objectName of the confirm button
    QString warning;
    QString warningKey;
    std::vector<std::pair<QString, QString>> rows;
    QString note;
    struct Note {
        QString key;
        QString text;
        deal_page::Tone tone = deal_page::Tone::muted;
    };
    std::vector<Note> notes;  // after the rows
};

// A dialog with one text field; closes with the trimmed text once it is long enough.
struct TradeDetailTextPrompt {
    QString title;
    QString message;
    QString label;
    QString confirmLabel;
    int minLength = 0;
    int maxLength = 500;
    QString fieldKey;
    QString confirmKey;
    // When set, a text shorter than 5 characters closes the prompt with this instead.
    QString shortFallback;
    bool danger = false;
};

// The wallet as the funding confirmation shows it.
struct FundingBalance {
    bool provisioned = false;
    QString spendableText;
    std::optional<MinorUnits> spendableMinor;
};

// What the page's flows ask of the screen around them.
class TradeDetailUi {
public:
    virtual ~TradeDetailUi() = default;
    virtual void showSnack(const QString& text) = 0;
    virtual QCoro::Task<bool> confirm(TradeDetailDialog dialog) = 0;
    virtual QCoro::Task<std::optional<QString>> promptText(TradeDetailTextPrompt prompt) = 0;
    // Pushes the deal settings page and resolves when the user has left it.
    virtual QCoro::Task<void> openDealSettings() = 0;
    virtual void pushLocation(const QString& location) = 0;
    virtual void replaceLocation(const QString& location) = 0;
    virtual void openDealChat(const QString& dealChatId) = 0;
    virtual QCoro::Task<void> share(QString text) = 0;
    // True when an invitation was sent.
    virtual QCoro::Task<bool> inviteCounterparty(QString tradeId) = 0;
    // The seller's one-time card notice, not awaited.
    virtual void showSellerCardNotice() = 0;

    // The funding sheet; nothing when closed.
    virtual QCoro::Task<std::optional<deal_page::FundChoice>> chooseFundingSource(std::vector<deal_page::FundOption>) {
        co_return std::nullopt;
    }
    // The wallet PIN sheet (create mode for a user without a PIN); nothing when closed.
    virtual QCoro::Task<std::optional<QString>> enterWalletPin(bool) { co_return std::nullopt; }
    // Opens the hosted checkout page outside the application; false when it did not open.
    virtual QCoro::Task<bool> openCheckout(QUrl) { co_return false; }
    // The wait for the card payment; true once the deal is funded.
    virtual QCoro::Task<bool> waitForCardCheckout(QString) { co_return false; }
    virtual void refreshMoneyViews() {}
    // The amendment sheet; the changes to send, nothing when dismissed.
    virtual QCoro::Task<std::optional<json::Object>> amendSheet(Trade) { co_return std::nullopt; }
    // The shipment prompt; the delivery proof, nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> promptShipment() { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<QDate>> pickDeliveryDate(QDate, QDate, QDate) { co_return std::nullopt; }
};

// The signed-in user as the page reads it.
struct TradeDetailUser {
    QString userId = QStringLiteral("__none__");
    QString phoneNumber;
};

struct TradeDetailDeps {
    std::shared_ptr<TradeRepository> trades;
    std::shared_ptr<TradeCenterController> center;  // may be null: the page then writes directly
    std::shared_ptr<TradeInspectionRepository> inspection;
    std::shared_ptr<TradeInspectionMediaPicker> picker;
    std::shared_ptr<platform::FilePicker> files;      // the condition proof's image
    std::shared_ptr<platform::ImageEncoder> encoder;  // re-encodes it at quality 85
    std::shared_ptr<DealV2Repository> dealV2;
    std::shared_ptr<DealSettingsController> settings;
    std::function<TradeDetailUser()> user;
    std::shared_ptr<WalletAuthRepository> walletAuth;
    std::shared_ptr<DepositRepository> deposits;
    // A fresh wallet read for the in-app wallet's confirmation; nothing on failure or after 4 s.
    std::function<QCoro::Task<std::optional<FundingBalance>>()> walletBalance;
    // The local clock, for the delivery date picker.
    std::function<QDateTime()> now;
    // The session's money intents: a deal page opened again finds its kept keys.
    std::shared_ptr<MoneyIntents> intents;
};

enum class TradePrimaryAction {
    conditionProof,
    accept,
    fund,
    commit,
    markDelivered,
    confirmProduct,
    startInspection,
};

struct TradePrimaryActionView {
    TradePrimaryAction action;
    QString label;
    enum class Icon { checklist, check, lock, assignmentDone, truck, handshake, checkCircle, verified, play } icon;
};

// The deal page's state: the shown deal, its flags, its loading and every flow the page
// runs itself. Destroying it (the page went away) ends every flow silently.
class TradeDetailScreenState : public QObject {
    Q_OBJECT
public:
    using TradeAction = std::function<QCoro::Task<Trade>()>;
    // A write that moves money: it sends the key its step holds for the intent when it runs, so
    // "Check again" sends the kept key and only a new payment the user agreed to gets a new one.
    using KeyedTradeAction = std::function<QCoro::Task<Trade>(QString key)>;
    struct MoneyAction {
        MoneyWrite* write = nullptr;  // the page's step for this action
        MoneyIntent intent;
        KeyedTradeAction send;
    };

    TradeDetailScreenState(QString tradeId, std::optional<Trade> initial, TradeDetailDeps deps, TradeDetailUi* ui,
                           QObject* parent = nullptr);

    const QString& tradeId() const { return tradeId_; }
    const std::optional<Trade>& trade() const { return trade_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    bool inspectionBusy() const { return inspectionBusy_; }
    bool inspectionStarted() const;
    const std::optional<QString>& loadError() const { return loadError_; }
    bool isCreator() const;
    bool amendmentProposedByMe() const;
    std::optional<TradePrimaryActionView> primaryAction() const;

    // Fills an empty role from the last ten digits of the signed-in user's phone.
    static Trade withEffectiveRole(Trade trade, const QString& userPhone);

    QCoro::Task<void> load();
    QCoro::Task<void> runAction(TradeAction action, QString successText, bool retriedAfterSettings = false);
    // A write that moves money: its key is the step's for the intent until a definite answer, and
    // a lost answer says so and reloads the deal before the action can be pressed again.
    QCoro::Task<void> runMoneyAction(MoneyAction money, QString successText, bool retriedAfterSettings = false);
    QCoro::Task<void> runPrimaryAction();

    // Actions of the content.
    QCoro::Task<void> accept();
    QCoro::Task<void> reject();
    QCoro::Task<void> fund();
    QCoro::Task<void> acknowledgeSellerCommitment();
    QCoro::Task<void> markDelivered();
    QCoro::Task<void> confirmProduct();
    QCoro::Task<void> inviteCounterparty();
    QCoro::Task<void> shareInviteLink();
    QCoro::Task<void> remindCounterparty();
    QCoro::Task<void> extendExpiry(int hours);
    QCoro::Task<void> renewTrade();
    QCoro::Task<void> reorderTrade();
    QCoro::Task<void> inspectionReturnReceived();
    QCoro::Task<void> returnRefuse();
    QCoro::Task<void> returnReceived();
    QCoro::Task<void> buyerReturn();
    QCoro::Task<void> cancelUnpaid();
    QCoro::Task<void> buyerCancel();
    QCoro::Task<void> startInspection();
    QCoro::Task<void> recordInspectionMedia(TradeInspectionMediaKind kind, TradeInspectionMediaType type);
    QCoro::Task<void> skipInspectionMedia();
    QCoro::Task<void> conditionProofFlow();
    QCoro::Task<void> amend();
    QCoro::Task<void> approveAmendment();
    QCoro::Task<void> rejectAmendment();
    QCoro::Task<void> refundOverdue();
    QCoro::Task<void> extendDelivery();
    QCoro::Task<void> chooseFundingSource();
    // The dispute wizard's answers: opens the dispute, then sends its photos to it.
    QCoro::Task<void> openDisputeWith(DisputeWizardResult answers);
    QCoro::Task<void> fundFromWallet(TradeFundingSource source);
    QCoro::Task<void> fundByCard();
    bool moneyFlowRunning() const { return moneyFlow_; }
    // The last money write whose answer was lost: the page says so and offers "Check again".
    LostAnswer& lostAnswer() { return lost_; }
    bool hasLostAnswer() const { return lost_.shows() != LostAnswer::Shows::nothing; }
    void openDealChat(const Trade& trade);
    // A dev-only aid: shows the deal as the other side sees it.
    void switchSideForDevelopment();

Q_SIGNALS:
    void changed();

private:
    void store(Trade trade);
    // Asks with the dialog, then runs the write when the user agrees.
    QCoro::Task<void> confirmThenRun(TradeDetailDialog dialog, TradeAction action, QString successText);
    QCoro::Task<void> confirmThenRunMoney(TradeDetailDialog dialog, MoneyAction money, QString successText);
    // The one runner of both: `money` names the step and intent of a write that moves money.
    // `keylessMove`: the write moves money under no key (the API names none): a lost answer says
    // so and shows the deal as read again, whose state tells whether it went.
    QCoro::Task<void> runWrite(TradeAction action, QString successText, bool retriedAfterSettings,
                               std::optional<MoneyAction> money, bool keylessMove = false);
    // The deal settings are needed first: says so, then opens them; true when they are complete
    // after.
    void sayDealSettingsFirst();
    QCoro::Task<bool> afterDealSettings();
    // A write on this deal: through the deal list when it lives, else on the repository.
    template <class... Args>
    TradeAction throughList(QCoro::Task<Trade> (TradeCenterController::*onList)(QString, Args...),
                            QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, Args...), Args... args);
    template <class... Args>
    TradeAction direct(QCoro::Task<Trade> (TradeRepository::*write)(QString, Args...), Args... args);
    // The same for a money write, whose key comes second and is given at each run.
    template <class... Args>
    KeyedTradeAction keyedThroughList(QCoro::Task<Trade> (TradeCenterController::*onList)(QString, QString, Args...),
                                      QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, QString, Args...),
                                      Args... args);
    KeyedTradeAction keyedDirect(QCoro::Task<Trade> (TradeRepository::*write)(QString, QString));
    // An inspection step: the busy flag, the error texts, the success text and a reload.
    // The step yields false when the user gave up (nothing to report).
    using InspectionStep = std::function<QCoro::Task<bool>()>;
    QCoro::Task<void> runInspectionStep(InspectionStep step, QString successText);
    static QCoro::Task<bool> markStartedAfter(QCoro::Task<bool> start, QPointer<TradeDetailScreenState> page);
    QString userPhone() const;
    TradeDetailUser user() const;
    QCoro::Task<Trade> buyerReturnThenFetch(QString id);
    QCoro::Task<void> newDealFlow(bool renew);
    void setBusy(bool busy);
    void setInspectionBusy(bool busy);
    void setMoneyFlow(bool running) { moneyFlow_ = running; }
    QCoro::Task<void> fundFlow(TradeFundingSource source, std::optional<FundingBalance> balance);
    QCoro::Task<void> fundByCardSteps();

    QString tradeId_;
    TradeDetailDeps deps_;
    TradeDetailUi* ui_;
    std::optional<Trade> trade_;
    bool loading_ = false;
    bool busy_ = false;
    bool inspectionBusy_ = false;
    bool inspectionStarted_ = false;
    std::optional<QString> loadError_;
    bool moneyFlow_ = false;              // a funding flow is open: a second one does not start
    // The deal's money writes, each keeping its key for its intent until a definite answer.
    MoneyWrite fundWrite_;
    // The card checkout's key: the same deal and amount open the same checkout until it is
    // confirmed or refused, so a second press never opens a second payment.
    MoneyWrite cardWrite_;
    MoneyWrite confirmWrite_{&TradeDetailScreenState::confirmKeyFor};
    MoneyWrite amendApproveWrite_;
    MoneyWrite refundWrite_;
    MoneyWrite disputeWrite_{&TradeDetailScreenState::disputeKeyFor};
    // The write whose answer was lost, and how "Check again" repeats it.
    LostAnswer lost_;
    MoneyWrite* lostWrite_ = nullptr;
    static QString confirmKeyFor(const MoneyIntent& intent);
    // The deal as read settles the kept keys of this deal's writes whose answer was lost.
    void settleLostAnswers();
    static QString disputeKeyFor(const MoneyIntent& intent);
    std::optional<QString> devRole_;      // dev only: the side the page is shown as
    std::optional<Trade> loaded_;         // dev only: the deal as read, before the side was switched
    // Every load and every stored action result takes the next number; a load applies
    // only when nothing newer started or was stored meanwhile.
    quint64 sequence_ = 0;
};
