// Paying a deal into escrow: the source, the wallet PIN and the bank card checkout.
#include "app/features/wallet/data/deposit_repository.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

namespace {

QString tdInvalidAmountText() { return tr2(QStringLiteral("مبلغ الصفقة غير صالح"), QStringLiteral("The deal amount is invalid")); }

TradeDetailDialog::Note tdUnverifiedSellerNote() {
    return {QStringLiteral("fundSellerUnverified"),
            tr2(QStringLiteral("البائع غير موثّق، ولن يستلم مالك قبل أن يوثّق هويّته."),
                QStringLiteral("The seller is not verified, and will not receive your money until they verify their identity.")),
            deal_page::Tone::warning};
}

// The card checkout was opened and left before the deal showed funded (or the page went with
// it): the payment may still go through.
struct CardCheckoutUnconfirmed : std::runtime_error {
    CardCheckoutUnconfirmed() : std::runtime_error("card checkout not confirmed") {}
};
// No checkout was opened: nobody can pay it.
struct CardCheckoutNotOpened : std::runtime_error {
    CardCheckoutNotOpened() : std::runtime_error("card checkout not opened") {}
};

// Clears the page's money-flow flag on every way out, while the page lives.
class MoneyFlowGuard {
public:
    MoneyFlowGuard(QPointer<TradeDetailScreenState> page, bool* flag) : page_(std::move(page)), flag_(flag) { *flag_ = true; }
    ~MoneyFlowGuard() {
        if (page_) *flag_ = false;
    }

private:
    QPointer<TradeDetailScreenState> page_;
    bool* flag_;
};

// The card payment's write: the checkout under `key`, opened and waited for; true once the deal
// is funded, a throw otherwise (a checkout left unconfirmed is an unknown end). `ui` is used only
// while the page lives.
QCoro::Task<bool> cardCheckout(QPointer<TradeDetailScreenState> self, TradeDetailUi* ui, std::shared_ptr<DepositRepository> deposits,
                               QString amountText, QString tradeId, QString key) {
    if (!self) throw CardCheckoutUnconfirmed();
    auto intentTask = deposits->createPaymentIntent(amountText, tradeId, key);
    const DepositIntent intent = co_await std::move(intentTask);
    // The page went with a checkout that may be paid: its end is unknown.
    if (!self) throw CardCheckoutUnconfirmed();
    // Only a secure checkout address is opened.
    const QUrl url(intent.iframeUrl);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty()) throw CardCheckoutNotOpened();
    auto open = ui->openCheckout(url);
    const bool opened = co_await std::move(open);
    if (!self) throw CardCheckoutUnconfirmed();
    if (!opened) throw CardCheckoutNotOpened();
    auto wait = ui->waitForCardCheckout(tradeId);
    const bool confirmed = co_await std::move(wait);
    if (!confirmed) throw CardCheckoutUnconfirmed();
    co_return true;
}

}  // namespace

QCoro::Task<void> TradeDetailScreenState::chooseFundingSource() {
    if (moneyFlow_ || busy_ || !trade_) co_return;
    QPointer<TradeDetailScreenState> self(this);
    MoneyFlowGuard guard(self, &moneyFlow_);
    const Trade t = *trade_;
    auto sheet = ui_->chooseFundingSource(deal_page::fundOptions(t.fundingSource, t.sellerReceiveMethods));
    const std::optional<deal_page::FundChoice> choice = co_await std::move(sheet);
    if (!self || !choice) co_return;
    if (*choice == deal_page::FundChoice::card) {
        auto card = fundByCardSteps();
        co_await std::move(card);
        co_return;
    }
    const TradeFundingSource source = *choice == deal_page::FundChoice::meeza  ? TradeFundingSource::meeza
                                      : *choice == deal_page::FundChoice::escrow ? TradeFundingSource::escrow
                                                                                 : TradeFundingSource::viban;
    std::optional<FundingBalance> balance;
    if (source == TradeFundingSource::meeza && deps_.walletBalance) {
        try {
            auto read = deps_.walletBalance();
            balance = co_await std::move(read);
        } catch (...) {
            balance.reset();
        }
        if (!self) co_return;
    }
    auto flow = fundFlow(source, balance);
    co_await std::move(flow);
}

QCoro::Task<void> TradeDetailScreenState::fundFromWallet(TradeFundingSource source) {
    if (moneyFlow_ || busy_) co_return;
    QPointer<TradeDetailScreenState> self(this);
    MoneyFlowGuard guard(self, &moneyFlow_);
    auto flow = fundFlow(source, std::nullopt);
    co_await std::move(flow);
}

QCoro::Task<void> TradeDetailScreenState::fundFlow(TradeFundingSource source, std::optional<FundingBalance> balance) {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    const Trade t = *trade_;
    const std::optional<MinorUnits> amount = deal_page::minorOrNull(t.amountMinor);
    const QString amountText = moneyRun(deal_page::amountLabel(t));
    const bool shortfall = balance && balance->spendableMinor && amount && *balance->spendableMinor < *amount;
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("تأكيد الدفع"), QStringLiteral("Confirm payment"));
    const QString sourceLabel = deal_page::fundingSourceLabel(source);
    d.message = tr2(QStringLiteral("سيُحجز ") + amountText + QStringLiteral(" في الضمان من «") + sourceLabel +
                        QStringLiteral("».\nلا يصل المبلغ للبائع إلا بعد استلامك وقبولك للمنتج."),
                    amountText + QStringLiteral(" will be held in escrow from «") + sourceLabel +
                        QStringLiteral("».\nThe seller receives nothing until you have received and accepted the product."));
    if (balance && balance->provisioned)
        d.notes.push_back({QStringLiteral("fundConfirmBalanceRow"),
                           tr2(QStringLiteral("رصيدك المتاح الآن: ") + bidi::ltr(balance->spendableText) + QStringLiteral(" جنيه"),
                               QStringLiteral("Your available balance now: ") + bidi::ltr(balance->spendableText) + QStringLiteral(" EGP")),
                           deal_page::Tone::secondary});
    if (t.sellerVerified == false) d.notes.push_back(tdUnverifiedSellerNote());
    if (shortfall)
        d.notes.push_back({QStringLiteral("fundConfirmInsufficientWarning"),
                           tr2(QStringLiteral("رصيدك الحالي أقل من مبلغ الصفقة — قد يتعذر الحجز حتى تشحن محفظتك."),
                               QStringLiteral("Your current balance is below the deal amount — the hold may fail until you top up your wallet.")),
                           deal_page::Tone::danger});
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("تأكيد الدفع"), QStringLiteral("Confirm payment"));
    d.tone = TradeDetailDialog::Tone::accent;
    d.confirmKey = QStringLiteral("fundConfirmButton");
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;

    if (!amount || *amount <= 0) {
        ui_->showSnack(tdInvalidAmountText());
        co_return;
    }
    std::shared_ptr<WalletAuthRepository> auth = deps_.walletAuth;
    if (!auth) co_return;
    std::optional<QString> pin;
    std::optional<QString> failureText;
    try {
        auto statusTask = auth->fetchStatus();
        const WalletAuthStatus status = co_await std::move(statusTask);
        if (!self) co_return;
        if (status.locked) {
            ui_->showSnack(tr2(QStringLiteral("رمز المحفظة موقوف مؤقتًا — حاول لاحقًا"), QStringLiteral("Your wallet PIN is temporarily locked — try again later")));
            co_return;
        }
        auto sheet = ui_->enterWalletPin(!status.hasPin);
        pin = co_await std::move(sheet);
        if (!self || !pin) co_return;
        if (!status.hasPin) {
            auto set = auth->setPin(*pin);
            co_await std::move(set);
        }
    } catch (const WalletAuthException& e) {
        failureText = deal_page::walletAuthMessage(e.code(), e.message());
    } catch (...) {
        failureText = tdf::refusalText(std::current_exception())
                          .value_or(tr2(QStringLiteral("تعذّر التحقق من رمز المحفظة"), QStringLiteral("Could not verify your wallet PIN")));
    }
    if (!self) co_return;
    if (failureText) {
        ui_->showSnack(*failureText);
        co_return;
    }
    QString token;
    try {
        auto issue = auth->issueTradePayAuthorization(*amount, *pin, tradeId_);
        token = co_await std::move(issue);
    } catch (const WalletAuthException& e) {
        failureText = deal_page::walletAuthMessage(e.code(), e.message());
    } catch (...) {
        failureText = tdf::refusalText(std::current_exception())
                          .value_or(tr2(QStringLiteral("تعذّر تأكيد رمز المحفظة"), QStringLiteral("Could not confirm your wallet PIN")));
    }
    if (!self) co_return;
    if (failureText) {
        ui_->showSnack(*failureText);
        co_return;
    }
    // One key per payment of this deal, amount and source, kept while its outcome is unknown: the
    // runner's one retry after the deal settings and a press after a lost answer reuse it.
    MoneyAction pay{&fundWrite_,
                    {QStringLiteral("trade_fund"), tradeId_, QString::fromStdString(amount->str()), QString::number(int(source))},
                    keyedThroughList(&TradeCenterController::fundTrade, &TradeRepository::fundTrade, token.trimmed(),
                                     TradeFundingSource(source))};
    auto run = runMoneyAction(std::move(pay), tr2(QStringLiteral("تم حجز المبلغ في الضمان"), QStringLiteral("The amount is now held in escrow")));
    co_await std::move(run);
    // The payment's authorization went with the lost write: "Check again" asks for a new one,
    // as a press does, and the intent keeps its key.
    if (self && lostWrite_ == &fundWrite_ && hasLostAnswer())
        lost_.setRepeat([self, source]() -> QCoro::Task<void> {
            if (!self) return []() -> QCoro::Task<void> { co_return; }();
            return self->fundFromWallet(source);
        });
}

QCoro::Task<void> TradeDetailScreenState::fundByCard() {
    if (moneyFlow_ || busy_) co_return;
    QPointer<TradeDetailScreenState> self(this);
    MoneyFlowGuard guard(self, &moneyFlow_);
    auto steps = fundByCardSteps();
    co_await std::move(steps);
}

QCoro::Task<void> TradeDetailScreenState::fundByCardSteps() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    const Trade t = *trade_;
    const std::optional<MinorUnits> amount = deal_page::minorOrNull(t.amountMinor);
    if (!amount || *amount < 1) {
        ui_->showSnack(tdInvalidAmountText());
        co_return;
    }
    const QString amountText = moneyRun(deal_page::amountLabel(t));
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("الدفع ببطاقة بنكية"), QStringLiteral("Pay by bank card"));
    d.message = tr2(QStringLiteral("ستدفع ") + amountText +
                        QStringLiteral(" باستخدام بطاقتك البنكية عبر صفحة دفع آمنة، ويُحجز المبلغ كاملًا في ضمان CorvelPay لصالح الصفقة. لا يصل المبلغ إلى البائع إلا بعد استلامك وقبولك للمنتج. عُد إلى التطبيق بعد إتمام الدفع."),
                    QStringLiteral("You will pay ") + amountText +
                        QStringLiteral(" with your bank card through a secure payment page, and the full amount is held in Corvel Pay "
                                       "escrow for this deal. The seller receives nothing until you have received and accepted the "
                                       "product. Return to the app after completing payment."));
    if (t.sellerVerified == false) d.notes.push_back(tdUnverifiedSellerNote());
    d.cancelLabel = tdf::cancelText();
    d.confirmLabel = tr2(QStringLiteral("متابعة الدفع"), QStringLiteral("Continue to payment"));
    d.tone = TradeDetailDialog::Tone::accent;
    d.confirmKey = QStringLiteral("fundCardContinue");
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;

    setBusy(true);
    tdf::FlagGuard busy(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<DepositRepository> deposits = deps_.deposits;
    if (!deposits) {
        ui_->showSnack(deal_page::depositErrorMessage(QStringLiteral("card_unavailable"), std::nullopt));
        co_return;
    }
    // The checkout is the write: its key goes with the payment intent, and a checkout opened
    // and closed before the deal shows funded is a lost answer like any other, kept (stored
    // too) for its window, asked about at the next press, and checked again under its key.
    const MoneyIntent intent{QStringLiteral("trade_card_fund"), tradeId_, QString::fromStdString(amount->str()), {}};
    const QString cardAmount = deal_page::cardAmountText(*amount);
    auto run = cardWrite_.run<bool>(
        intent, [self, ui = ui_, deposits, cardAmount, id = tradeId_](QString key) { return cardCheckout(self, ui, deposits, cardAmount, id, key); },
        [](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const CardCheckoutUnconfirmed&) {
                return MoneyOutcome::unknown;
            } catch (const CardCheckoutNotOpened&) {
                return MoneyOutcome::refused;
            } catch (...) {
            }
            // Refused outright: no checkout was opened, so the next press starts afresh.
            return depositMoneyOutcome(e);
        });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (!self || r.silent) co_return;
    // Asking for the checkout got no answer: no checkout opened, so nothing can have been paid
    // yet; the key stays for the same checkout and the retry text says what failed.
    std::optional<QString> askFailed;
    try {
        if (r.unknown() && r.error) std::rethrow_exception(r.error);
    } catch (const DepositException& e) {
        askFailed = deal_page::depositErrorMessage(e.code(), e.message());
    } catch (...) {
    }
    if (askFailed) {
        ui_->showSnack(*askFailed);
        co_return;
    }
    lost_.after(cardWrite_, r, [self]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->fundByCard();
    });
    if (r.unknown() && !r.sentNothing) lostWrite_ = &cardWrite_;
    if (r.done()) {
        ui_->refreshMoneyViews();
        auto l = load();
        co_await std::move(l);
        if (!self) co_return;
        ui_->showSnack(tr2(QStringLiteral("تم حجز المبلغ في الضمان"), QStringLiteral("The amount is now held in escrow")));
        co_return;
    }
    if (r.unknown()) {
        // The payment may have gone through: the deal as read now may show it funded.
        if (r.sentNothing) co_return;
        auto l = load();
        co_await std::move(l);
        co_return;
    }
    if (r.sentNothing && moneyExitPromptCancelled(r.error)) co_return;
    std::optional<QString> failureText;
    try {
        if (r.error) std::rethrow_exception(r.error);
    } catch (const CardCheckoutNotOpened&) {
        failureText = tr2(QStringLiteral("تعذّر فتح صفحة الدفع"), QStringLiteral("Could not open the payment page"));
    } catch (const DepositException& e) {
        failureText = deal_page::depositErrorMessage(e.code(), e.message());
    } catch (...) {
        failureText = tdf::refusalText(std::current_exception());
    }
    ui_->showSnack(failureText.value_or(tr2(QStringLiteral("تعذر بدء الدفع بالبطاقة البنكية"), QStringLiteral("Could not start the bank card payment"))));
}
