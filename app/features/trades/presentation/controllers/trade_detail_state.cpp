// The deal page's state: the shown deal and its flags, loading it, and the one runner of
// every write on it.
#include "app/features/trades/presentation/controllers/trade_detail_state.h"

#include <QDateTime>

#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"

namespace tdf = trade_detail_flow;
using namespace trade_detail_texts;

namespace {

QString lastTenDigits(const QString& phone) {
    QString digits;
    for (QChar c : phone)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits.size() >= 10 ? digits.right(10) : digits;
}

// Whether the deal as read shows the write an intent names: true made, nothing when it cannot tell.
std::optional<bool> dealShows(const MoneyIntent& intent, const Trade& t) {
    const QString& a = intent.action;
    const TradeStatus s = t.status;
    if (s == TradeStatus::unknown) return std::nullopt;
    if (a == u"trade_fund" || a == u"trade_card_fund") {
        // Held in escrow: the deal left the stages before funding, and not by ending.
        if (s == TradeStatus::pendingAcceptance || s == TradeStatus::awaitingFunding || s == TradeStatus::cancelled ||
            s == TradeStatus::expired)
            return std::nullopt;
        return true;
    }
    if (a == u"trade_confirm" && (s == TradeStatus::buyerConfirmed || s == TradeStatus::completed)) return true;
    // An approval names no amendment, and another one may follow the first: no state of the
    // deal tells this approval's end, so only its repeat under its key does.
    if ((a == u"trade_return_refund" || a == u"trade_inspection_return_refund") && s == TradeStatus::refunded) return true;
    return std::nullopt;
}

}  // namespace

TradeDetailScreenState::TradeDetailScreenState(QString tradeId, std::optional<Trade> initial, TradeDetailDeps deps,
                                               TradeDetailUi* ui, QObject* parent)
    : QObject(parent), tradeId_(std::move(tradeId)), deps_(std::move(deps)), ui_(ui) {
    for (MoneyWrite* w : {&fundWrite_, &cardWrite_, &confirmWrite_, &amendApproveWrite_, &refundWrite_, &disputeWrite_})
        w->useIntents(deps_.intents);
    const auto shown = [self = QPointer(this)]() -> std::optional<Trade> { return self ? self->trade() : std::nullopt; };
    for (MoneyWrite* w : {&fundWrite_, &cardWrite_, &confirmWrite_, &amendApproveWrite_, &refundWrite_, &disputeWrite_}) {
        w->setNewPaymentWords(tradeNewPaymentWords(shown));
        w->setSamePaymentWords(tradeSamePaymentWords(shown));
    }
    if (initial) store(withEffectiveRole(*initial, userPhone()));
    loading_ = !trade_;
}

TradeDetailUser TradeDetailScreenState::user() const { return deps_.user ? deps_.user() : TradeDetailUser{}; }
QString TradeDetailScreenState::userPhone() const { return user().phoneNumber; }

bool TradeDetailScreenState::inspectionStarted() const {
    return inspectionStarted_ || (trade_ && trade_->inspectionStartedAt.has_value());
}

bool TradeDetailScreenState::isCreator() const {
    return trade_ && trade_->creatorId.value_or(QString()) == user().userId;
}

bool TradeDetailScreenState::amendmentProposedByMe() const {
    return trade_ && trade_->amendmentRequestedBy.value_or(QString()) == user().userId;
}

Trade TradeDetailScreenState::withEffectiveRole(Trade trade, const QString& userPhone) {
    if (!trade.myRole.value_or(QString()).trimmed().isEmpty()) return trade;
    const QString mine = lastTenDigits(userPhone);
    if (mine.isEmpty()) return trade;
    if (lastTenDigits(trade.buyerPhone.value_or(QString())) == mine)
        return trade.copyWith({.myRole = QStringLiteral("buyer")});
    if (lastTenDigits(trade.sellerPhone.value_or(QString())) == mine)
        return trade.copyWith({.myRole = QStringLiteral("seller")});
    return trade;
}

void TradeDetailScreenState::store(Trade trade) {
    if (devRole_) {
        loaded_ = trade;
        // Played from the other side, the deal was made by the side the user does not play:
        // the other side of the user's own deal may accept it, as its real other party would.
        if (tdf::role(trade) != *devRole_) {
            const QString me = user().userId;
            if (!me.isEmpty() && trade.creatorId == me) trade.creatorId = QStringLiteral("dev-other-side");
            else if (!me.isEmpty() && trade.creatorId) trade.creatorId = me;
        }
        trade.myRole = *devRole_;
    }
    inspectionStarted_ = inspectionStarted_ || trade.inspectionStartedAt.has_value();
    trade_ = std::move(trade);
}

void TradeDetailScreenState::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    Q_EMIT changed();
}

void TradeDetailScreenState::setInspectionBusy(bool busy) {
    if (inspectionBusy_ == busy) return;
    inspectionBusy_ = busy;
    Q_EMIT changed();
}

QCoro::Task<void> TradeDetailScreenState::load() {
    QPointer<TradeDetailScreenState> self(this);
    const quint64 seq = ++sequence_;
    loading_ = !trade_;
    loadError_.reset();
    Q_EMIT changed();
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<QString> failure;
    bool otherFailure = false;
    try {
        auto task = trades->fetchTrade(tradeId_);
        Trade fetched = co_await std::move(task);
        if (!self || seq != sequence_) co_return;
        store(withEffectiveRole(std::move(fetched), userPhone()));
        settleLostAnswers();
        const Trade& t = *trade_;
        const bool visa = std::find(t.sellerReceiveMethods.begin(), t.sellerReceiveMethods.end(),
                                    TradePaymentMethod::visa) != t.sellerReceiveMethods.end();
        if (t.myRole.value_or(QString()).toLower() == u"seller" && visa) ui_->showSellerCardNotice();
    } catch (const TradeException& e) {
        failure = e.code();
    } catch (...) {
        otherFailure = true;
    }
    if (!self || seq != sequence_) co_return;
    if (failure) {
        if (!trade_) loadError_ = *failure;
        else ui_->showSnack(tradeErrorMessage(*failure));
    } else if (otherFailure) {
        if (!trade_) loadError_ = QStringLiteral("trade_failed");
        else ui_->showSnack(tr2(QStringLiteral("تعذر تحديث الصفقة"), QStringLiteral("Could not refresh the deal")));
    }
    loading_ = false;
    Q_EMIT changed();
}

QCoro::Task<void> TradeDetailScreenState::runAction(TradeAction action, QString successText, bool retriedAfterSettings) {
    return runWrite(std::move(action), std::move(successText), retriedAfterSettings, std::nullopt);
}

QCoro::Task<void> TradeDetailScreenState::runMoneyAction(MoneyAction money, QString successText, bool retriedAfterSettings) {
    QPointer<TradeDetailScreenState> self(this);
    MoneyWrite* write = money.write;
    // The same steps again for the same intent; they take their key from the step then.
    const LostAnswer::Repeat repeat = [self, money, successText]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->runMoneyAction(money, successText);
    };
    setBusy(true);
    tdf::FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    // The step takes the kept key at this press (never a new one for "Check again"), reads the
    // intent again after the page's own dialogs, and tells the intents its end, also when the
    // page has gone meanwhile.
    const MoneyWrite::Classify classify = [](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const TradeRefetchFailed&) {
            return MoneyOutcome::done;  // the write took effect; only reading it back failed
        } catch (const TradeException& t) {
            return t.moneyOutcome().value_or(MoneyOutcome::refused);
        } catch (...) {
        }
        return moneyOutcomeOf(e);
    };
    auto run = write->run<Trade>(money.intent, money.send, classify);
    const MoneyWriteResult<Trade> r = co_await std::move(run);
    if (!self || r.silent) co_return;
    lost_.after(*write, r, repeat);
    if (r.unknown() && !r.sentNothing) lostWrite_ = write;
    QString code;
    if (r.error) {
        try {
            std::rethrow_exception(r.error);
        } catch (const TradeException& e) {
            code = e.code();
        } catch (...) {
        }
    }
    if (r.sentNothing) {
        // Nothing left: the intent is as it was, a lost answer's key still kept.
        if (!r.unverifiable && !hasLostAnswer()) ui_->showSnack(code.isEmpty() ? tdf::failedText() : tradeErrorMessage(code));
        co_return;
    }
    if (r.done()) {
        if (r.value) {
            ++sequence_;  // an older load still in flight must not replace this
            store(withEffectiveRole(*r.value, userPhone()));
            Q_EMIT changed();
        }
        ui_->showSnack(successText);
        if (!r.value) {
            setBusy(false);
            auto l = load();
            co_await std::move(l);
        }
        co_return;
    }
    if (r.unknown()) {
        // The money may have moved: the page says so and shows the deal as it is now (its state
        // may be the server's word on the write); the action stays blocked until then.
        auto l = load();
        co_await std::move(l);
        co_return;
    }
    // Refused. The retry after the deal settings is the same intent under a new key: the
    // refusal ended the first one.
    if (code != QStringLiteral("DEAL_SETTINGS_REQUIRED") || retriedAfterSettings || r.waited) {
        ui_->showSnack(code.isEmpty() ? tdf::failedText() : tradeErrorMessage(code));
        co_return;
    }
    sayDealSettingsFirst();
    setBusy(false);
    auto settings = afterDealSettings();
    const bool ready = co_await std::move(settings);
    if (!self || !ready) co_return;
    auto again = runMoneyAction(std::move(money), std::move(successText), true);
    co_await std::move(again);
}

QCoro::Task<void> TradeDetailScreenState::runWrite(TradeAction action, QString successText, bool retriedAfterSettings,
                                                   std::optional<MoneyAction> moneyAction, bool keylessMove) {
    if (moneyAction) {
        auto run = runMoneyAction(std::move(*moneyAction), std::move(successText), retriedAfterSettings);
        co_await std::move(run);
        co_return;
    }
    QPointer<TradeDetailScreenState> self(this);
    setBusy(true);
    tdf::FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    bool reload = false;
    bool needSettings = false;
    bool unknown = false;
    try {
        auto task = action();
        Trade updated = co_await std::move(task);
        if (!self) co_return;
        ++sequence_;  // an older load still in flight must not replace this
        store(withEffectiveRole(std::move(updated), userPhone()));
        Q_EMIT changed();
        ui_->showSnack(successText);
    } catch (const TradeRefetchFailed&) {
        // The write took effect; only reading it back failed.
        if (!self) co_return;
        ui_->showSnack(successText);
        reload = true;
    } catch (const TradeException& e) {
        const MoneyOutcome outcome = e.moneyOutcome().value_or(MoneyOutcome::refused);
        const bool settingsFirst = e.code() == QStringLiteral("DEAL_SETTINGS_REQUIRED") && !retriedAfterSettings;
        if (!self) co_return;
        if (keylessMove && outcome == MoneyOutcome::unknown) unknown = true;
        else if (settingsFirst) needSettings = true;
        else ui_->showSnack(tradeErrorMessage(e.code()));
    } catch (...) {
        if (!self) co_return;
        if (keylessMove) unknown = true;
        else ui_->showSnack(tdf::failedText());
    }
    if (unknown) {
        // A move the API gives no key: the deal as read now tells whether it went.
        ui_->showSnack(moneyOutcomeUnknownText());
        auto l = load();
        co_await std::move(l);
        co_return;
    }
    if (reload) {
        setBusy(false);
        auto l = load();
        co_await std::move(l);
        co_return;
    }
    if (!needSettings) co_return;
    sayDealSettingsFirst();
    setBusy(false);
    auto settings = afterDealSettings();
    const bool ready = co_await std::move(settings);
    if (!self || !ready) co_return;
    auto again = runWrite(std::move(action), std::move(successText), true, std::nullopt, keylessMove);
    co_await std::move(again);
}

void TradeDetailScreenState::sayDealSettingsFirst() {
    ui_->showSnack(tr2(QStringLiteral("اضبط «إعدادات صفقاتي» أولًا — ثم نُكمل القبول"),
                       QStringLiteral("Set up “My deal settings” first — then we’ll complete acceptance")));
}

QCoro::Task<bool> TradeDetailScreenState::afterDealSettings() {
    QPointer<TradeDetailScreenState> self(this);
    auto open = ui_->openDealSettings();
    co_await std::move(open);
    if (!self) co_return false;
    std::shared_ptr<DealSettingsController> settings = deps_.settings;
    if (!settings) co_return false;
    auto reloadSettings = settings->load();
    co_await std::move(reloadSettings);
    if (!self) co_return false;
    co_return settings->state().bundle.settings.completed;
}

QCoro::Task<void> TradeDetailScreenState::confirmThenRun(TradeDetailDialog dialog, TradeAction action, QString successText) {
    QPointer<TradeDetailScreenState> self(this);
    auto ask = ui_->confirm(std::move(dialog));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    auto run = runAction(std::move(action), std::move(successText));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::confirmThenRunMoney(TradeDetailDialog dialog, MoneyAction money, QString successText) {
    QPointer<TradeDetailScreenState> self(this);
    auto ask = ui_->confirm(std::move(dialog));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    auto run = runMoneyAction(std::move(money), std::move(successText));
    co_await std::move(run);
}

void TradeDetailScreenState::settleLostAnswers() {
    if (!deps_.intents || !trade_) return;
    // Read as the server has it, before a side played in "dev" is put on it.
    const Trade& read = loaded_ && devRole_ ? *loaded_ : *trade_;
    // A deal is funded, released and refunded once: its state past that step is the server's
    // word on the write that moves it there.
    for (const char* action : {"trade_fund", "trade_card_fund", "trade_confirm", "trade_return_refund", "trade_inspection_return_refund"})
        for (const auto& [intent, keptAt] : deps_.intents->lostAnswers(QString::fromLatin1(action)))
            if (intent.target == tradeId_ && dealShows(intent, read).value_or(false)) deps_.intents->resolve(intent, true);
}

QString TradeDetailScreenState::confirmKeyFor(const MoneyIntent& intent) {
    return HttpTradeRepository::confirmKey(intent.target, QDateTime::currentMSecsSinceEpoch());
}

QString TradeDetailScreenState::disputeKeyFor(const MoneyIntent& intent) {
    return HttpTradeRepository::disputeKey(intent.target, QDateTime::currentMSecsSinceEpoch());
}

void TradeDetailScreenState::openDealChat(const Trade& trade) {
    const QString id = trade.dealChatId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        ui_->showSnack(tr2(QStringLiteral("شات الصفقة غير متاح لهذه الصفقة بعد"), QStringLiteral("Deal chat isn’t available for this deal yet")));
        return;
    }
    ui_->openDealChat(id);
}

void TradeDetailScreenState::switchSideForDevelopment() {
    if (!trade_) return;
    // Kept for every later load and action result, so one person can play both sides.
    devRole_ = tdf::role(*trade_) == u"buyer" ? QStringLiteral("seller") : QStringLiteral("buyer");
    store(loaded_.value_or(*trade_));
    Q_EMIT changed();
}
