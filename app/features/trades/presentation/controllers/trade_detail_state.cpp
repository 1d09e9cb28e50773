#include "app/features/trades/presentation/controllers/trade_detail_state.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include <QDateTime>

#include "app/core/money/idempotency_key.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_routes.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_auth_repository.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"

using namespace trade_detail_texts;

namespace {

QString lastTenDigits(const QString& phone) {
    QString digits;
    for (QChar c : phone)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits.size() >= 10 ? digits.right(10) : digits;
}

QString role(const Trade& t) { return t.myRole.value_or(QString()).trimmed().toLower(); }

QString failedText() { return tr2(QStringLiteral("تعذر تنفيذ الإجراء"), QStringLiteral("The action could not be completed")); }
QString cancelText() { return tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")); }

std::optional<QString> refusalText(std::exception_ptr e) {
    return ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
}

qint64 feeOf(const QString& minor) {
    bool ok = false;
    const qint64 v = minor.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QCoro::Task<void> nothingToDo() { co_return; }

struct ConditionProofImage {
    QByteArray bytes;
    QString name;
    QString contentType;
};

// The picked image at quality 85 as JPEG when the encoder reads it, else as picked. The
// name is the base name on both separators, so a Windows path cannot leak its folders.
ConditionProofImage conditionProofImage(const platform::PickedFile& file, const platform::ImageEncoder* encoder) {
    QByteArray bytes;
    if (file.bytes) bytes = *file.bytes;
    else {
        QFile f(file.path);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("the picked image cannot be read");
        bytes = f.readAll();
    }
    QString name = file.path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    QString type = file.mimeType.isEmpty() ? QStringLiteral("image/jpeg") : file.mimeType;
    if (encoder) {
        QByteArray jpeg = encoder->encodeJpeg(bytes, QSize(), 85);
        if (!jpeg.isEmpty()) {
            bytes = std::move(jpeg);
            type = QStringLiteral("image/jpeg");
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            name = (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
        }
    }
    return ConditionProofImage{std::move(bytes), std::move(name), std::move(type)};
}

// Clears a page flag on every way out of a flow, while the page lives.
class FlagGuard {
public:
    FlagGuard(QPointer<TradeDetailScreenState> page, void (TradeDetailScreenState::*clear)(bool))
        : page_(std::move(page)), clear_(clear) {}
    ~FlagGuard() {
        if (page_) (page_.data()->*clear_)(false);
    }

private:
    QPointer<TradeDetailScreenState> page_;
    void (TradeDetailScreenState::*clear_)(bool);
};

}  // namespace

TradeDetailScreenState::TradeDetailScreenState(QString tradeId, std::optional<Trade> initial, TradeDetailDeps deps,
                                               TradeDetailUi* ui, QObject* parent)
    : QObject(parent), tradeId_(std::move(tradeId)), deps_(std::move(deps)), ui_(ui) {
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
    if (devRole_) trade.myRole = *devRole_;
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

std::optional<TradePrimaryActionView> TradeDetailScreenState::primaryAction() const {
    using Icon = TradePrimaryActionView::Icon;
    if (!trade_) return std::nullopt;
    const Trade& t = *trade_;
    if (t.amendmentPending || busy_) return std::nullopt;
    const QString r = role(t);
    if (r == u"seller" && t.tradeType == TradeType::conditional && t.conditionProofRef.value_or(QString()).isEmpty() &&
        (t.status == TradeStatus::inDelivery || t.rawStatus.value_or(QString()).trimmed() == u"DeliveryOverdue"))
        return TradePrimaryActionView{TradePrimaryAction::conditionProof,
                                      tr2(QStringLiteral("رفع إثبات الشرط"), QStringLiteral("Upload condition proof")),
                                      Icon::checklist};
    switch (t.status) {
    case TradeStatus::pendingAcceptance:
        if (isCreator()) return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::accept, tr2(QStringLiteral("قبول الصفقة"), QStringLiteral("Accept deal")),
                                      Icon::check};
    case TradeStatus::awaitingFunding:
        if (r != u"buyer") return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::fund,
                                      tr2(QStringLiteral("دفع وحجز المبلغ في الضمان"), QStringLiteral("Pay and hold the amount in escrow")),
                                      Icon::lock};
    case TradeStatus::fundedAwaitingCommitment:
        if (r != u"seller") return std::nullopt;
        return TradePrimaryActionView{TradePrimaryAction::commit,
                                      tr2(QStringLiteral("أؤكد الالتزام بتنفيذ الصفقة"),
                                          QStringLiteral("Confirm my commitment to fulfil the deal")),
                                      Icon::assignmentDone};
    case TradeStatus::active: {
        if (r != u"seller") return std::nullopt;
        const bool service = t.tradeType == TradeType::service;
        if (t.deliveryMethod == TradeDeliveryMethod::shipping)
            return TradePrimaryActionView{TradePrimaryAction::markDelivered, tr2(QStringLiteral("تم الشحن"), QStringLiteral("Shipped")),
                                          Icon::truck};
        if (t.deliveryMethod == TradeDeliveryMethod::inPerson)
            return TradePrimaryActionView{TradePrimaryAction::markDelivered,
                                          service ? tr2(QStringLiteral("تم التنفيذ حضوريًّا"), QStringLiteral("Completed in person"))
                                                  : tr2(QStringLiteral("تم التسليم باليد"), QStringLiteral("Delivered by hand")),
                                          Icon::handshake};
        return TradePrimaryActionView{TradePrimaryAction::markDelivered,
                                      service ? tr2(QStringLiteral("تم تنفيذ الخدمة"), QStringLiteral("Service completed"))
                                              : tr2(QStringLiteral("تم التسليم"), QStringLiteral("Delivered")),
                                      Icon::checkCircle};
    }
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted:
        if (r != u"buyer") return std::nullopt;
        if (inspectionStarted())
            return TradePrimaryActionView{TradePrimaryAction::confirmProduct,
                                          tr2(QStringLiteral("قبول المنتج وتحويل المستحق للبائع"),
                                              QStringLiteral("Accept product and release the seller’s payment")),
                                          Icon::verified};
        return TradePrimaryActionView{TradePrimaryAction::startInspection,
                                      tr2(QStringLiteral("ابدأ الفحص"), QStringLiteral("Start inspection")), Icon::play};
    default: return std::nullopt;
    }
}

QCoro::Task<void> TradeDetailScreenState::runPrimaryAction() {
    const std::optional<TradePrimaryActionView> a = primaryAction();
    if (!a) return nothingToDo();
    switch (a->action) {
    case TradePrimaryAction::conditionProof: return conditionProofFlow();
    case TradePrimaryAction::accept: return accept();
    case TradePrimaryAction::fund: return fund();
    case TradePrimaryAction::commit: return acknowledgeSellerCommitment();
    case TradePrimaryAction::markDelivered: return markDelivered();
    case TradePrimaryAction::confirmProduct: return confirmProduct();
    case TradePrimaryAction::startInspection: return startInspection();
    }
    return nothingToDo();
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

QCoro::Task<void> TradeDetailScreenState::runAction(TradeAction action, QString successText, bool retriedAfterSettings,
                                                    MoneyWrite* money) {
    QPointer<TradeDetailScreenState> self(this);
    setBusy(true);
    FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    bool reload = false;
    bool needSettings = false;
    bool unknown = false;
    try {
        auto task = action();
        Trade updated = co_await std::move(task);
        if (!self) co_return;
        if (money) money->settle(MoneyOutcome::done);
        ++sequence_;  // an older load still in flight must not replace this
        store(withEffectiveRole(std::move(updated), userPhone()));
        Q_EMIT changed();
        ui_->showSnack(successText);
    } catch (const TradeRefetchFailed&) {
        // The write took effect; only reading it back failed.
        if (!self) co_return;
        if (money) money->settle(MoneyOutcome::done);
        ui_->showSnack(successText);
        reload = true;
    } catch (const TradeException& e) {
        if (!self) co_return;
        const MoneyOutcome outcome = e.moneyOutcome().value_or(MoneyOutcome::refused);
        if (money && outcome == MoneyOutcome::unknown) unknown = true;
        else if (e.code() == QStringLiteral("DEAL_SETTINGS_REQUIRED") && !retriedAfterSettings) needSettings = true;
        else ui_->showSnack(tradeErrorMessage(e.code()));
        // The retry after the deal settings is the same intent: its key stays until it answers.
        if (money && !needSettings) money->settle(outcome);
    } catch (...) {
        if (!self) co_return;
        if (money) unknown = true;
        else ui_->showSnack(failedText());
    }
    if (unknown) {
        // The money may have moved: say so and show the deal as it is now; the action stays
        // blocked until then, and pressing it again repeats the same key.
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
    setBusy(false);
    ui_->showSnack(tr2(QStringLiteral("اضبط «إعدادات صفقاتي» أولًا — ثم نُكمل القبول"),
                       QStringLiteral("Set up “My deal settings” first — then we’ll complete acceptance")));
    auto open = ui_->openDealSettings();
    co_await std::move(open);
    if (!self) co_return;
    std::shared_ptr<DealSettingsController> settings = deps_.settings;
    if (!settings) co_return;
    auto reloadSettings = settings->load();
    co_await std::move(reloadSettings);
    if (!self) co_return;
    if (!settings->state().bundle.settings.completed) co_return;
    auto again = runAction(std::move(action), std::move(successText), true, money);
    co_await std::move(again);
}

// Deal steps. With the deal list alive they go through it, so the list marks them busy.

template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::throughList(
    QCoro::Task<Trade> (TradeCenterController::*onList)(QString, Args...),
    QCoro::Task<Trade> (TradeRepository::*onRepository)(QString, Args...), Args... args) {
    std::shared_ptr<TradeCenterController> c = deps_.center;
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [c, r, id, onList, onRepository, args...] {
        return c ? (c.get()->*onList)(id, args...) : (r.get()->*onRepository)(id, args...);
    };
}

template <class... Args>
TradeDetailScreenState::TradeAction TradeDetailScreenState::direct(
    QCoro::Task<Trade> (TradeRepository::*write)(QString, Args...), Args... args) {
    std::shared_ptr<TradeRepository> r = deps_.trades;
    const QString id = tradeId_;
    return [r, id, write, args...] { return (r.get()->*write)(id, args...); };
}


QCoro::Task<void> TradeDetailScreenState::accept() {
    TradeAction a = throughList(&TradeCenterController::acceptTrade, &TradeRepository::acceptTrade);
    return runAction(std::move(a), tr2(QStringLiteral("تم قبول الصفقة"), QStringLiteral("Deal accepted")));
}

QCoro::Task<void> TradeDetailScreenState::reject() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("رفض الصفقة؟"), QStringLiteral("Reject the deal?"));
    d.message = tr2(QStringLiteral("سيؤدي الرفض إلى إغلاق هذه الصفقة نهائيًّا قبل الدفع، وسيصل ذلك للطرف الآخر. لا يمكن التراجع."),
                    QStringLiteral("Rejecting closes this deal for good before any payment, and the other party is notified. "
                                   "This cannot be undone."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("رفض الصفقة"), QStringLiteral("Reject the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    TradeAction a = throughList(&TradeCenterController::rejectTrade, &TradeRepository::rejectTrade);
    auto run = runAction(std::move(a), tr2(QStringLiteral("تم رفض الصفقة وإغلاقها"), QStringLiteral("The deal was rejected and closed")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::fund() { return chooseFundingSource(); }

QCoro::Task<void> TradeDetailScreenState::acknowledgeSellerCommitment() {
    TradeAction a = throughList(&TradeCenterController::acknowledgeSellerCommitment, &TradeRepository::acknowledgeSellerCommitment);
    return runAction(std::move(a),
                     tr2(QStringLiteral("تم تأكيد التزام البائع"), QStringLiteral("The seller's commitment is confirmed")));
}

QCoro::Task<void> TradeDetailScreenState::markDelivered() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    const Trade t = *trade_;
    if (t.deliveryMethod == TradeDeliveryMethod::shipping) {
        auto ask = ui_->promptShipment();
        const std::optional<QString> proof = co_await std::move(ask);
        if (!self || !proof) co_return;
        TradeAction a = throughList(&TradeCenterController::markDelivered, &TradeRepository::markDelivered,
                                    std::optional<QString>(*proof));
        auto run = runAction(std::move(a), tr2(QStringLiteral("تم تسجيل الشحن وبدأت مرحلة الفحص"),
                                               QStringLiteral("Shipment recorded — the inspection stage has begun")));
        co_await std::move(run);
        co_return;
    }
    const bool inPerson = t.deliveryMethod == TradeDeliveryMethod::inPerson;
    const bool service = t.tradeType == TradeType::service;
    TradeDetailDialog d;
    if (inPerson) {
        d.title = tr2(QStringLiteral("تأكيد التسليم باليد"), QStringLiteral("Confirm hand-to-hand delivery"));
        d.message = service ? tr2(QStringLiteral("هل سلّمت الخدمة للطرف الآخر يدًا بيد؟ بعد التأكيد تبدأ مهلة فحصه، وينتهي دورك في التسليم."),
                                  QStringLiteral("Did you deliver the service to the other party in person? Once you confirm, their "
                                                 "inspection window starts and your delivery duty is done."))
                            : tr2(QStringLiteral("هل سلّمت المنتج للطرف الآخر يدًا بيد؟ بعد التأكيد تبدأ مهلة فحصه، وينتهي دورك في التسليم."),
                                  QStringLiteral("Did you hand the product to the other party in person? Once you confirm, their "
                                                 "inspection window starts and your delivery duty is done."));
        d.confirmLabel = tr2(QStringLiteral("نعم، سلّمتُه باليد"), QStringLiteral("Yes, I handed it over in person"));
    } else {
        d.title = service ? tr2(QStringLiteral("تأكيد تنفيذ الخدمة"), QStringLiteral("Confirm the service was performed"))
                          : tr2(QStringLiteral("تأكيد التسليم"), QStringLiteral("Confirm delivery"));
        d.message = service ? tr2(QStringLiteral("هل أنجزت الخدمة وسلّمتها للطرف الآخر؟ بعد التأكيد تبدأ مهلة فحصه."),
                                  QStringLiteral("Have you completed the service and delivered it to the other party? Once you "
                                                 "confirm, their inspection window starts."))
                            : tr2(QStringLiteral("هل سلّمت المنتج للطرف الآخر؟ بعد التأكيد تبدأ مهلة فحصه."),
                                  QStringLiteral("Have you delivered the product to the other party? Once you confirm, their "
                                                 "inspection window starts."));
        d.confirmLabel = tr2(QStringLiteral("نعم، سلّمتُه"), QStringLiteral("Yes, I delivered it"));
    }
    d.cancelLabel = cancelText();
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    TradeAction a = throughList(&TradeCenterController::markDelivered, &TradeRepository::markDelivered,
                                std::optional<QString>());
    auto run = runAction(std::move(a), tr2(QStringLiteral("تم تسجيل التسليم وبدأت مرحلة الفحص"),
                                           QStringLiteral("Delivery recorded — the inspection stage has begun")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::confirmProduct() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("تأكيد قبول المنتج؟"), QStringLiteral("Accept the product?"));
    d.message = tr2(QStringLiteral("بتأكيدك قبول المنتج يُحوَّل المبلغ للبائع فورًا وتُغلق الصفقة. لا يمكن التراجع بعدها."),
                    QStringLiteral("Accepting the product transfers the amount to the seller immediately and closes the deal. "
                                   "This cannot be undone."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("قبول وتحويل المستحق"), QStringLiteral("Accept and release the funds"));
    d.tone = TradeDetailDialog::Tone::success;
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    const QString key = confirmWrite_.keyFor({QStringLiteral("trade_confirm"), tradeId_, trade_ ? trade_->amountMinor.value_or(QString()) : QString()});
    TradeAction a = throughList(&TradeCenterController::confirmProduct, &TradeRepository::confirmProduct, key);
    auto run = runAction(std::move(a), tr2(QStringLiteral("تم قبول المنتج وتحويل المستحق للبائع"),
                                           QStringLiteral("Product accepted and the funds transferred to the seller")),
                         false, &confirmWrite_);
    co_await std::move(run);
}

// Follow-up, return and cancel.

QCoro::Task<void> TradeDetailScreenState::inviteCounterparty() {
    QPointer<TradeDetailScreenState> self(this);
    auto sheet = ui_->inviteCounterparty(tradeId_);
    const bool sent = co_await std::move(sheet);
    if (!self || !sent) co_return;
    ui_->showSnack(tr2(QStringLiteral("أُرسلت الدعوة — سيصل إشعار للطرف الآخر"),
                       QStringLiteral("Invitation sent — the other party will be notified")));
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<void> TradeDetailScreenState::shareInviteLink() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<QString> link;
    std::optional<QString> tradeCode;
    std::exception_ptr other;
    try {
        auto task = trades->fetchShareLink(trade_->tradeId);
        link = co_await std::move(task);
    } catch (const TradeException& e) {
        tradeCode = e.code();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) co_return;
    if (tradeCode) {
        ui_->showSnack(tradeErrorMessage(*tradeCode));
        co_return;
    }
    if (other) {
        ui_->showSnack(refusalText(other).value_or(
            tr2(QStringLiteral("تعذر جلب رابط الدعوة"), QStringLiteral("Could not fetch the invitation link"))));
        co_return;
    }
    const QString text = tr2(QStringLiteral("دعوة لصفقة على CorvelPay — راجعها واقبلها من هنا:"),
                             QStringLiteral("An invitation to a deal on Corvel Pay — review and accept it here:")) +
                         QLatin1Char('\n') + *link;
    auto share = ui_->share(text);
    co_await std::move(share);
}

QCoro::Task<void> TradeDetailScreenState::remindCounterparty() {
    TradeAction a = direct(&TradeRepository::remindCounterparty);
    return runAction(std::move(a), tr2(QStringLiteral("وصله تذكيرك"), QStringLiteral("Your reminder was sent")));
}

QCoro::Task<void> TradeDetailScreenState::extendExpiry(int hours) {
    TradeAction a = direct(&TradeRepository::extendExpiry, hours);
    return runAction(std::move(a), tr2(QStringLiteral("مُدّدت مهلة الصفقة"), QStringLiteral("The deal was extended")));
}

QCoro::Task<void> TradeDetailScreenState::renewTrade() { return newDealFlow(true); }
QCoro::Task<void> TradeDetailScreenState::reorderTrade() { return newDealFlow(false); }

QCoro::Task<void> TradeDetailScreenState::newDealFlow(bool renew) {
    QPointer<TradeDetailScreenState> self(this);
    setBusy(true);
    FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<QString> newId;
    std::exception_ptr failure;
    try {
        auto task = renew ? trades->renewTrade(tradeId_) : trades->reorderTrade(tradeId_);
        newId = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    setBusy(false);
    if (failure) {
        const QString fallback =
            renew ? tr2(QStringLiteral("تعذّر إرسال الصفقة من جديد، حاول مرّة أخرى"), QStringLiteral("Could not send the deal again, try again"))
                  : tr2(QStringLiteral("تعذّر طلب الصفقة مرّة أخرى، حاول بعد قليل"),
                        QStringLiteral("Could not order the deal again, try again shortly"));
        ui_->showSnack(refusalText(failure).value_or(fallback));
        co_return;
    }
    if (renew) {
        ui_->showSnack(tr2(QStringLiteral("أُرسلت الصفقة من جديد"), QStringLiteral("The deal was sent again")));
        ui_->replaceLocation(AppRoutes::tradeDetailPath(*newId));
    } else {
        ui_->showSnack(tr2(QStringLiteral("أُرسلت الصفقة الجديدة إلى الطرف الآخر"), QStringLiteral("The new deal was sent to the other side")));
        ui_->pushLocation(AppRoutes::tradeDetailPath(*newId));
    }
}

QCoro::Task<void> TradeDetailScreenState::inspectionReturnReceived() {
    const QString key = refundWrite_.keyFor({QStringLiteral("trade_inspection_return_refund"), tradeId_, {}});
    TradeAction a = direct(&TradeRepository::inspectionReturnReceived, key);
    return runAction(std::move(a), tr2(QStringLiteral("رُدّ للمشتري ثمن الصفقة وأُغلقت الصفقة."),
                                       QStringLiteral("The buyer was refunded and the deal closed.")),
                     false, &refundWrite_);
}

QCoro::Task<void> TradeDetailScreenState::returnRefuse() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("رفض الإرجاع"), QStringLiteral("Refuse the return"));
    p.message = tr2(QStringLiteral("إن لم يصلك الطرد، أو وصل ناقصًا أو تالفًا، اكتب ما حدث. يُفتح نزاع يفصل فيه فريق CorvelPay، ولا يتحرّك أيّ مال الآن."),
                    QStringLiteral("If the parcel never came, or came short or broken, write what happened. A dispute opens "
                                   "for the Corvel team to decide; no money moves now."));
    p.label = tr2(QStringLiteral("ما الذي حدث؟"), QStringLiteral("What happened?"));
    p.confirmLabel = tr2(QStringLiteral("رفض الإرجاع"), QStringLiteral("Refuse the return"));
    p.minLength = 3;
    p.maxLength = 500;
    p.fieldKey = QStringLiteral("returnRefuseReason");
    p.confirmKey = QStringLiteral("confirmReturnRefuse");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> reason = co_await std::move(ask);
    if (!self || !reason) co_return;
    TradeAction a = direct(&TradeRepository::returnRefuse, *reason);
    auto run = runAction(std::move(a), tr2(QStringLiteral("فُتح نزاع على الإرجاع."), QStringLiteral("A dispute was opened on the return.")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::returnReceived() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("تأكيد استلام الإرجاع"), QStringLiteral("Confirm the return arrived"));
    d.message = tr2(QStringLiteral("بتأكيدك يُردّ للمشتري مبلغ الصفقة بعد خصم مصاريف الشحن، ولا يمكن التراجع. إن لم تصلك الشحنة فافتح نزاعًا بدل التأكيد."),
                    QStringLiteral("Confirming refunds the buyer the deal amount minus the shipping, and cannot be undone. If "
                                   "the shipment did not reach you, open a dispute instead."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("استلمت الإرجاع"), QStringLiteral("The return arrived"));
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    const QString key = refundWrite_.keyFor({QStringLiteral("trade_return_refund"), tradeId_, {}});
    TradeAction a = direct(&TradeRepository::returnReceived, key);
    auto run = runAction(std::move(a), tr2(QStringLiteral("رُدّ للمشتري ما له، وأُغلقت الصفقة."),
                                           QStringLiteral("The buyer has been refunded and the deal is closed.")),
                         false, &refundWrite_);
    co_await std::move(run);
}

QCoro::Task<Trade> TradeDetailScreenState::buyerReturnThenFetch(QString id) {
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    auto declare = trades->buyerReturn(id);
    co_await std::move(declare);
    try {
        auto fetch = trades->fetchTrade(id);
        co_return co_await std::move(fetch);
    } catch (const TradeException& e) {
        throw TradeRefetchFailed(e.code());
    }
}

QCoro::Task<void> TradeDetailScreenState::buyerReturn() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<BuyerReturnPreview> preview;
    std::optional<QString> tradeCode;
    std::exception_ptr other;
    try {
        auto task = trades->buyerReturnPreview(tradeId_);
        preview = co_await std::move(task);
    } catch (const TradeException& e) {
        tradeCode = e.code();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) co_return;
    // A failed preview names the return, not the cancellation.
    const QString previewFailed =
        tr2(QStringLiteral("تعذر جلب تفاصيل الإرجاع"), QStringLiteral("Could not load the return details"));
    if (tradeCode) {
        ui_->showSnack(tradeErrorMessage(*tradeCode));
        co_return;
    }
    if (other) {
        ui_->showSnack(refusalText(other).value_or(previewFailed));
        co_return;
    }
    if (!preview->returnable) {
        QString text;
        if (preview->alreadyRequested)
            text = tr2(QStringLiteral("أبلغتَ بالإرجاع على هذه الصفقة سلفًا."), QStringLiteral("You already declared a return on this deal."));
        else if (preview->windowOpen)
            text = preview->hasOpenDispute
                       ? tr2(QStringLiteral("هناك نزاع مفتوح — القرار للتحكيم."), QStringLiteral("A dispute is open — arbitration decides."))
                       : tr2(QStringLiteral("الإرجاع غير متاح في حالة الصفقة الآن."),
                             QStringLiteral("A return is not available in this deal state."));
        else
            text = tr2(QStringLiteral("انقضت مهلة الإرجاع لهذه الصفقة."), QStringLiteral("The return window for this deal has closed."));
        ui_->showSnack(text);
        co_return;
    }
    const QString currency = trade_ ? trade_->currency : QStringLiteral("EGP");
    const qint64 fee = feeOf(preview->shippingMinor);
    const QString feeText = previewAmount(preview->shippingMinor, currency);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إرجاع الشحنة"), QStringLiteral("Return the shipment"));
    if (fee > 0) {
        d.warning = tr2(QStringLiteral("ستتحمّل مصاريف الشحن ") + feeText + QStringLiteral(" وتُصرف للبائع، ويُردّ إليك الباقي."),
                        QStringLiteral("You will pay the ") + feeText +
                            QStringLiteral(" shipping, which goes to the seller; the rest is refunded to you."));
        d.warningKey = QStringLiteral("buyerReturnShippingWarning");
    }
    d.rows = {{tr2(QStringLiteral("مبلغ الصفقة"), QStringLiteral("Deal amount")), previewAmount(preview->amountMinor, currency)},
              {tr2(QStringLiteral("مصاريف الشحن عليك"), QStringLiteral("Shipping you pay")),
               fee > 0 ? feeText : tr2(QStringLiteral("لا يوجد"), QStringLiteral("None"))},
              {tr2(QStringLiteral("يُردّ إليك"), QStringLiteral("Refunded to you")), previewAmount(preview->refundMinor, currency)}};
    d.note = tr2(QStringLiteral("الضغط الآن يُبلغ البائع أنّ الشحنة عائدة، ولا يُحوَّل المال بعد. يُردّ إليك مالك حين يؤكّد البائع استلام الشحنة، أو تلقائيًّا إن لم يردّ خلال المهلة."),
                 QStringLiteral("This tells the seller the shipment is on its way back — no money moves yet. You are refunded "
                                "when the seller confirms it arrived, or automatically if they do not reply in time."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("أبلغ البائع"), QStringLiteral("Notify the seller"));
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    QPointer<TradeDetailScreenState> page = self;
    const QString id = tradeId_;
    TradeAction a = [page, id]() -> QCoro::Task<Trade> {
        if (!page) throw TradeException(QStringLiteral("trade_failed"));
        return page->buyerReturnThenFetch(id);
    };
    auto run = runAction(std::move(a), tr2(QStringLiteral("أُبلغ البائع بأنّ الشحنة عائدة."),
                                           QStringLiteral("The seller has been told the shipment is coming back.")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::cancelUnpaid() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إلغاء الصفقة قبل الدفع"), QStringLiteral("Cancel before payment"));
    d.message = tr2(QStringLiteral("لم يُدفع في هذه الصفقة شيء بعد، فلا مال يُردّ. تُغلق الصفقة ويُبلَّغ الطرف الآخر."),
                    QStringLiteral("Nothing has been paid into this deal yet, so no money comes back. The deal closes and the "
                                   "other party is told."));
    d.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));  // the toolkit's own cancel label
    d.confirmLabel = tr2(QStringLiteral("ألغِ الصفقة"), QStringLiteral("Cancel the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    d.confirmKey = QStringLiteral("confirmCancelUnpaid");
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    TradeAction a = direct(&TradeRepository::cancelUnpaid);
    auto run = runAction(std::move(a), tr2(QStringLiteral("أُلغيت الصفقة."), QStringLiteral("The deal was cancelled.")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::buyerCancel() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeRepository> trades = deps_.trades;
    std::optional<BuyerCancelPreview> preview;
    std::optional<QString> tradeCode;
    std::exception_ptr other;
    try {
        auto task = trades->buyerCancelPreview(tradeId_);
        preview = co_await std::move(task);
    } catch (const TradeException& e) {
        tradeCode = e.code();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) co_return;
    if (tradeCode) {
        ui_->showSnack(tradeErrorMessage(*tradeCode));
        co_return;
    }
    if (other) {
        ui_->showSnack(refusalText(other).value_or(
            tr2(QStringLiteral("تعذر جلب تفاصيل الإلغاء"), QStringLiteral("Could not load the cancellation details"))));
        co_return;
    }
    if (!preview->cancellable) {
        ui_->showSnack(tr2(QStringLiteral("الإلغاء غير متاح في حالة الصفقة الحالية"),
                           QStringLiteral("Cancellation is not available at the deal's current stage")));
        co_return;
    }
    const QString currency = trade_ ? trade_->currency : QStringLiteral("EGP");
    const qint64 fee = feeOf(preview->penaltyMinor);
    const bool toCard = preview->refundsToCard();
    const QString feeText = previewAmount(preview->penaltyMinor, currency);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("إلغاء الصفقة قبل التسليم؟"), QStringLiteral("Cancel the deal before delivery?"));
    if (fee > 0) {
        d.warning = tr2(QStringLiteral("ستتحمّل ") + feeText + QStringLiteral(" رسومَ إلغاء ومصاريفَ شحن حدّدها البائع في شروط الصفقة، وتُصرف له."),
                        QStringLiteral("You will bear ") + feeText +
                            QStringLiteral(" in cancellation and shipping fees that the seller set in the deal terms, and it is paid to them."));
        d.warningKey = QStringLiteral("buyerCancelShippingWarning");
    }
    d.rows = {{tr2(QStringLiteral("مبلغ الصفقة"), QStringLiteral("Deal amount")), previewAmount(preview->amountMinor, currency)},
              fee < 1 ? std::pair{tr2(QStringLiteral("رسوم الإلغاء والشحن"), QStringLiteral("Cancellation and shipping fees")),
                                  tr2(QStringLiteral("لا يوجد"), QStringLiteral("None"))}
                      : std::pair{tr2(QStringLiteral("رسوم الإلغاء والشحن (تذهب للبائع)"),
                                      QStringLiteral("Cancellation and shipping fees (paid to the seller)")),
                                  feeText},
              {toCard ? tr2(QStringLiteral("يُردّ إلى بطاقتك"), QStringLiteral("Refunded to your card"))
                      : tr2(QStringLiteral("يُردّ إلى محفظتك"), QStringLiteral("Refunded to your wallet")),
               previewAmount(preview->refundMinor, currency)}};
    d.note = toCard ? tr2(QStringLiteral("الإلغاء نهائي ولا يمكن التراجع عنه. الردّ يعود إلى البطاقة التي دفعتَ بها، وقد يستغرق وصوله عدة أيام حسب بنكك."),
                          QStringLiteral("Cancelling is final and cannot be undone. The refund goes back to the card you paid "
                                         "with and may take several days to arrive, depending on your bank."))
                    : tr2(QStringLiteral("الإلغاء نهائي ولا يمكن التراجع عنه."), QStringLiteral("Cancelling is final and cannot be undone."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("إلغاء الصفقة"), QStringLiteral("Cancel the deal"));
    d.tone = TradeDetailDialog::Tone::danger;
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    TradeAction a = direct(&TradeRepository::buyerCancel);
    auto run = runAction(std::move(a), toCard ? tr2(QStringLiteral("أُلغيت الصفقة ورُدّ المبلغ إلى بطاقتك"),
                                                    QStringLiteral("The deal was cancelled and the amount refunded to your card"))
                                              : tr2(QStringLiteral("أُلغيت الصفقة ورُدّ المبلغ إلى محفظتك"),
                                                    QStringLiteral("The deal was cancelled and the amount refunded to your wallet")));
    co_await std::move(run);
}

// Inspection and condition proof.

QCoro::Task<void> TradeDetailScreenState::runInspectionStep(InspectionStep step, QString successText) {
    if (inspectionBusy_) co_return;
    QPointer<TradeDetailScreenState> self(this);
    setInspectionBusy(true);
    FlagGuard guard(self, &TradeDetailScreenState::setInspectionBusy);
    std::optional<QString> code;
    bool other = false;
    bool done = false;
    try {
        auto task = step();
        done = co_await std::move(task);
    } catch (const TradeInspectionException& e) {
        code = e.code();
    } catch (...) {
        other = true;
    }
    if (!self) co_return;
    if (code) {
        ui_->showSnack(inspectionErrorMessage(*code));
        co_return;
    }
    if (other) {
        ui_->showSnack(failedText());
        co_return;
    }
    if (!done) co_return;
    ui_->showSnack(successText);
    auto l = load();
    co_await std::move(l);
}

namespace {

QCoro::Task<bool> inspectionStart(std::shared_ptr<TradeInspectionRepository> inspection, QString id) {
    auto task = inspection->startInspection(id);
    co_await std::move(task);
    co_return true;
}

QCoro::Task<bool> inspectionRecord(std::shared_ptr<TradeInspectionRepository> inspection,
                                   std::shared_ptr<TradeInspectionMediaPicker> picker, QString id,
                                   TradeInspectionMediaKind kind, TradeInspectionMediaType type) {
    auto capture = picker->capture(type);
    std::optional<PickedTradeInspectionMedia> media = co_await std::move(capture);
    if (!media) co_return false;
    auto intentTask = inspection->createUploadIntent(id, media->sizeBytes, media->filename, kind, media->contentType, type);
    const TradeInspectionUploadIntent intent = co_await std::move(intentTask);
    auto put = inspection->uploadInspectionMediaBytes(intent.uploadUrl, media->bytes, media->contentType);
    co_await std::move(put);
    auto attach = inspection->addInspectionMedia(id, kind, intent.objectKey, type);
    co_await std::move(attach);
    co_return true;
}

QCoro::Task<bool> inspectionSkip(std::shared_ptr<TradeInspectionRepository> inspection, QString id) {
    auto task = inspection->skipInspectionMedia(id, TradeInspectionMediaKind::productInspection);
    co_await std::move(task);
    co_return true;
}

}  // namespace

QCoro::Task<void> TradeDetailScreenState::startInspection() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    const QString id = tradeId_;
    // The flag is sticky: set before the reload so the reloaded page keeps it.
    InspectionStep step = [inspection, id, self]() -> QCoro::Task<bool> {
        auto start = inspectionStart(inspection, id);
        return markStartedAfter(std::move(start), self);
    };
    auto run = runInspectionStep(std::move(step), tr2(QStringLiteral("بدأ الفحص"), QStringLiteral("Inspection started")));
    co_await std::move(run);
}

QCoro::Task<bool> TradeDetailScreenState::markStartedAfter(QCoro::Task<bool> start, QPointer<TradeDetailScreenState> page) {
    const bool done = co_await std::move(start);
    if (done && page) {
        page->inspectionStarted_ = true;
        Q_EMIT page->changed();
    }
    co_return done;
}

QCoro::Task<void> TradeDetailScreenState::recordInspectionMedia(TradeInspectionMediaKind kind, TradeInspectionMediaType type) {
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    std::shared_ptr<TradeInspectionMediaPicker> picker = deps_.picker;
    const QString id = tradeId_;
    InspectionStep step = [inspection, picker, id, kind, type] { return inspectionRecord(inspection, picker, id, kind, type); };
    return runInspectionStep(std::move(step), type == TradeInspectionMediaType::video
                                                  ? tr2(QStringLiteral("تم تسجيل فيديو الفحص"), QStringLiteral("Inspection video recorded"))
                                                  : tr2(QStringLiteral("تم تسجيل صورة الفحص"), QStringLiteral("Inspection photo recorded")));
}

QCoro::Task<void> TradeDetailScreenState::skipInspectionMedia() {
    std::shared_ptr<TradeInspectionRepository> inspection = deps_.inspection;
    const QString id = tradeId_;
    InspectionStep step = [inspection, id] { return inspectionSkip(inspection, id); };
    return runInspectionStep(std::move(step), tr2(QStringLiteral("تم تخطي التصوير"), QStringLiteral("Recording skipped")));
}

QCoro::Task<void> TradeDetailScreenState::conditionProofFlow() {
    QPointer<TradeDetailScreenState> self(this);
    std::shared_ptr<platform::FilePicker> files = deps_.files;
    if (!files) co_return;
    std::optional<platform::PickedFile> file;
    try {
        platform::PickRequest request;
        request.kind = platform::PickKind::images;
        request.maxCount = 1;
        auto pick = files->pickFiles(nullptr, request);
        const QList<platform::PickedFile> picked = co_await std::move(pick);
        if (!picked.isEmpty()) file = picked.front();
    } catch (...) {
        file.reset();
    }
    if (!self || !file) co_return;
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("وصف إثبات الشرط"), QStringLiteral("Describe the proof of the condition"));
    p.label = tr2(QStringLiteral("كيف تحقق الشرط؟ (١٠ أحرف على الأقل)"), QStringLiteral("How was the condition met? (at least 10 characters)"));
    p.confirmLabel = tr2(QStringLiteral("رفع الإثبات"), QStringLiteral("Upload the proof"));
    p.minLength = 10;
    p.maxLength = 500;
    p.fieldKey = QStringLiteral("conditionProofDescriptionField");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> description = co_await std::move(ask);
    if (!self || !description) co_return;
    setBusy(true);
    FlagGuard guard(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    const QString id = tradeId_;
    std::exception_ptr failure;
    try {
        ConditionProofImage image = conditionProofImage(*file, deps_.encoder.get());
        QByteArray bytes = std::move(image.bytes);
        const QString name = image.name;
        const QString type = image.contentType;
        auto upload = dealV2->uploadConditionProofImage(id, std::move(bytes), name, type);
        const QString key = co_await std::move(upload);
        auto submit = dealV2->submitConditionProof(id, *description, key);
        co_await std::move(submit);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        ui_->showSnack(refusalText(failure).value_or(
            tr2(QStringLiteral("تعذر رفع إثبات الشرط — أعد المحاولة"), QStringLiteral("Could not upload the proof — please try again"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("تم رفع إثبات الشرط — بانتظار فحص المشتري"),
                       QStringLiteral("Proof uploaded — waiting for the buyer's inspection")));
    auto l = load();
    co_await std::move(l);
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
    devRole_ = role(*trade_) == u"buyer" ? QStringLiteral("seller") : QStringLiteral("buyer");
    store(*trade_);
    Q_EMIT changed();
}

// Amendments.

QCoro::Task<void> TradeDetailScreenState::amend() {
    QPointer<TradeDetailScreenState> self(this);
    if (!trade_) co_return;
    auto sheet = ui_->amendSheet(*trade_);
    const std::optional<json::Object> changes = co_await std::move(sheet);
    if (!self || !changes || changes->isEmpty()) co_return;
    TradeAction a = throughList(&TradeCenterController::amendTrade, &TradeRepository::amendTrade, json::Object(*changes));
    auto run = runAction(std::move(a), tr2(QStringLiteral("أُرسل التعديل — بانتظار موافقة الطرف الآخر"),
                                           QStringLiteral("Amendment sent — waiting for the other party to approve")));
    co_await std::move(run);
}

QCoro::Task<void> TradeDetailScreenState::approveAmendment() {
    const QString key = amendApproveWrite_.keyFor({QStringLiteral("trade_amend_approve"), tradeId_, {}});
    TradeAction a = throughList(&TradeCenterController::approveAmendment, &TradeRepository::approveAmendment, key);
    return runAction(std::move(a), tr2(QStringLiteral("تم اعتماد التعديل"), QStringLiteral("The amendment was approved")),
                     false, &amendApproveWrite_);
}

QCoro::Task<void> TradeDetailScreenState::rejectAmendment() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailTextPrompt p;
    p.title = tr2(QStringLiteral("رفض التعديل"), QStringLiteral("Reject the amendment"));
    p.confirmLabel = p.title;
    p.label = tr2(QStringLiteral("سبب الرفض (اختياري توضيحه للطرف الآخر)"),
                  QStringLiteral("Reason for rejecting (optional, shown to the other party)"));
    p.shortFallback = p.title;
    p.danger = true;
    p.fieldKey = QStringLiteral("rejectAmendmentReason");
    p.confirmKey = QStringLiteral("confirmRejectAmendment");
    auto ask = ui_->promptText(std::move(p));
    const std::optional<QString> reason = co_await std::move(ask);
    if (!self || !reason) co_return;
    TradeAction a = throughList(&TradeCenterController::rejectAmendment, &TradeRepository::rejectAmendment, QString(*reason));
    auto run = runAction(std::move(a), tr2(QStringLiteral("رُفض التعديل — الشروط الأصلية سارية"),
                                           QStringLiteral("Amendment rejected — the original terms still apply")));
    co_await std::move(run);
}

// Overdue delivery: these two leave the busy flag alone and reload on success.

QCoro::Task<void> TradeDetailScreenState::refundOverdue() {
    QPointer<TradeDetailScreenState> self(this);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("استرداد مبلغك؟"), QStringLiteral("Refund your money?"));
    d.message = tr2(QStringLiteral("انقضى موعد التسليم ومهلة السماح ولم يسلّم البائع. سيُردّ مبلغ الصفقة كاملًا إلى محفظتك وتُغلق الصفقة. لا يمكن التراجع."),
                    QStringLiteral("The delivery deadline and grace period have passed, and the seller has not delivered. The full "
                                   "deal amount will be returned to your wallet and the deal will close. This cannot be undone."));
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("استرد فلوسي"), QStringLiteral("Refund my money"));
    d.tone = TradeDetailDialog::Tone::danger;
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    std::optional<QString> code;
    std::exception_ptr other;
    try {
        auto task = dealV2->cancelOverdue(tradeId_);
        co_await std::move(task);
    } catch (const DealV2Exception& e) {
        code = e.code();
        other = std::current_exception();
    } catch (...) {
        other = std::current_exception();
    }
    if (!self) co_return;
    if (other) {
        if (code == QStringLiteral("DELIVERY_NOT_OVERDUE"))
            ui_->showSnack(tr2(QStringLiteral("مهلة السماح لم تنتهِ بعد — أمهل البائع أو انتظر قليلًا"),
                               QStringLiteral("The grace period has not ended yet — give the seller more time or wait a little")));
        else
            ui_->showSnack(refusalText(other).value_or(tr2(QStringLiteral("تعذر الاسترداد الآن"), QStringLiteral("The refund cannot be completed now"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("رُدّ المبلغ إلى محفظتك"), QStringLiteral("The amount was returned to your wallet")));
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<void> TradeDetailScreenState::extendDelivery() {
    QPointer<TradeDetailScreenState> self(this);
    const QDate today = (deps_.now ? deps_.now() : QDateTime::currentDateTime()).toLocalTime().date();
    auto pick = ui_->pickDeliveryDate(today, today.addDays(2), today.addDays(365));
    const std::optional<QDate> day = co_await std::move(pick);
    if (!self || !day) co_return;
    const QDateTime deadline(*day, QTime(23, 59, 0), Qt::LocalTime);
    std::shared_ptr<DealV2Repository> dealV2 = deps_.dealV2;
    std::exception_ptr failure;
    try {
        auto task = dealV2->extendDelivery(tradeId_, deadline);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        ui_->showSnack(refusalText(failure).value_or(tr2(QStringLiteral("تعذر تمديد الموعد"), QStringLiteral("The deadline could not be extended"))));
        co_return;
    }
    ui_->showSnack(tr2(QStringLiteral("أُمهل البائع حتى الموعد الجديد"), QStringLiteral("The seller has been given until the new deadline")));
    auto l = load();
    co_await std::move(l);
}

// Funding.

namespace {

QString tdInvalidAmountText() { return tr2(QStringLiteral("مبلغ الصفقة غير صالح"), QStringLiteral("The deal amount is invalid")); }

TradeDetailDialog::Note tdUnverifiedSellerNote() {
    return {QStringLiteral("fundSellerUnverified"),
            tr2(QStringLiteral("البائع غير موثّق، ولن يستلم مالك قبل أن يوثّق هويّته."),
                QStringLiteral("The seller is not verified, and will not receive your money until they verify their identity.")),
            deal_page::Tone::warning};
}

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
    const QString amountText = deal_page::amountLabel(t);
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
                           tr2(QStringLiteral("رصيدك المتاح الآن: ") + balance->spendableText + QStringLiteral(" جنيه"),
                               QStringLiteral("Your available balance now: ") + balance->spendableText + QStringLiteral(" EGP")),
                           deal_page::Tone::secondary});
    if (t.sellerVerified == false) d.notes.push_back(tdUnverifiedSellerNote());
    if (shortfall)
        d.notes.push_back({QStringLiteral("fundConfirmInsufficientWarning"),
                           tr2(QStringLiteral("رصيدك الحالي أقل من مبلغ الصفقة — قد يتعذر الحجز حتى تشحن محفظتك."),
                               QStringLiteral("Your current balance is below the deal amount — the hold may fail until you top up your wallet.")),
                           deal_page::Tone::danger});
    d.cancelLabel = cancelText();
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
        failureText = refusalText(std::current_exception())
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
        failureText = refusalText(std::current_exception())
                          .value_or(tr2(QStringLiteral("تعذّر تأكيد رمز المحفظة"), QStringLiteral("Could not confirm your wallet PIN")));
    }
    if (!self) co_return;
    if (failureText) {
        ui_->showSnack(*failureText);
        co_return;
    }
    // One key per payment of this deal, amount and source, kept while its outcome is unknown: the
    // runner's one retry after the deal settings and a press after a lost answer reuse it.
    const QString key = fundWrite_.keyFor({QStringLiteral("trade_fund"), tradeId_, QString::fromStdString(amount->str()),
                                           QString::number(int(source))});
    TradeAction a = throughList(&TradeCenterController::fundTrade, &TradeRepository::fundTrade, key, token.trimmed(),
                                TradeFundingSource(source));
    auto run = runAction(std::move(a), tr2(QStringLiteral("تم حجز المبلغ في الضمان"), QStringLiteral("The amount is now held in escrow")),
                         false, &fundWrite_);
    co_await std::move(run);
}

QString TradeDetailScreenState::confirmKeyFor(const MoneyIntent& intent) {
    return HttpTradeRepository::confirmKey(intent.target, QDateTime::currentMSecsSinceEpoch());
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
    const QString amountText = deal_page::amountLabel(t);
    TradeDetailDialog d;
    d.title = tr2(QStringLiteral("الدفع ببطاقة بنكية"), QStringLiteral("Pay by bank card"));
    d.message = tr2(QStringLiteral("ستدفع ") + amountText +
                        QStringLiteral(" باستخدام بطاقتك البنكية عبر صفحة دفع آمنة، ويُحجز المبلغ كاملًا في ضمان CorvelPay لصالح الصفقة. لا يصل المبلغ إلى البائع إلا بعد استلامك وقبولك للمنتج. عُد إلى التطبيق بعد إتمام الدفع."),
                    QStringLiteral("You will pay ") + amountText +
                        QStringLiteral(" with your bank card through a secure payment page, and the full amount is held in Corvel Pay "
                                       "escrow for this deal. The seller receives nothing until you have received and accepted the "
                                       "product. Return to the app after completing payment."));
    if (t.sellerVerified == false) d.notes.push_back(tdUnverifiedSellerNote());
    d.cancelLabel = cancelText();
    d.confirmLabel = tr2(QStringLiteral("متابعة الدفع"), QStringLiteral("Continue to payment"));
    d.tone = TradeDetailDialog::Tone::accent;
    d.confirmKey = QStringLiteral("fundCardContinue");
    auto ask = ui_->confirm(std::move(d));
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;

    setBusy(true);
    FlagGuard busy(self, &TradeDetailScreenState::setBusy);
    std::shared_ptr<DepositRepository> deposits = deps_.deposits;
    std::optional<QString> failureText;
    bool confirmed = false;
    try {
        if (!deposits) throw DepositException(QStringLiteral("card_unavailable"));
        auto intentTask = deposits->createPaymentIntent(deal_page::cardAmountText(*amount), tradeId_);
        const DepositIntent intent = co_await std::move(intentTask);
        if (!self) co_return;
        // Only a secure checkout address is opened.
        const QUrl url(intent.iframeUrl);
        bool opened = false;
        if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()) {
            auto open = ui_->openCheckout(url);
            opened = co_await std::move(open);
            if (!self) co_return;
        }
        if (!opened) {
            failureText = tr2(QStringLiteral("تعذّر فتح صفحة الدفع"), QStringLiteral("Could not open the payment page"));
        } else {
            auto wait = ui_->waitForCardCheckout(tradeId_);
            confirmed = co_await std::move(wait);
            if (!self) co_return;
            if (confirmed) {
                ui_->refreshMoneyViews();
                auto l = load();
                co_await std::move(l);
                if (!self) co_return;
                ui_->showSnack(tr2(QStringLiteral("تم حجز المبلغ في الضمان"), QStringLiteral("The amount is now held in escrow")));
            }
        }
    } catch (const DepositException& e) {
        failureText = deal_page::depositErrorMessage(e.code(), e.message());
    } catch (...) {
        failureText = refusalText(std::current_exception())
                          .value_or(tr2(QStringLiteral("تعذر بدء الدفع بالبطاقة البنكية"), QStringLiteral("Could not start the bank card payment")));
    }
    if (!self) co_return;
    if (failureText) ui_->showSnack(*failureText);
}

QCoro::Task<void> TradeDetailScreenState::openDisputeWith(DisputeWizardResult answers) {
    QPointer<TradeDetailScreenState> self(this);
    DisputeOpeningDeps deps{deps_.center, deps_.trades, deps_.dealV2, &disputeWrite_};
    TradeDetailUi* ui = ui_;
    DisputePageHooks hooks;
    hooks.snack = [self, ui](const QString& text) {
        if (self) ui->showSnack(text);
    };
    hooks.setBusy = [self](bool busy) {
        if (self) self->setBusy(busy);
    };
    hooks.store = [self](const Trade& opened) {
        if (!self) return;
        ++self->sequence_;  // an older load still in flight must not replace this
        self->store(self->withEffectiveRole(opened, self->userPhone()));
        Q_EMIT self->changed();
    };
    auto open = openDisputeWithEvidence(std::move(deps), tradeId_, std::move(answers), QPointer<QObject>(this), std::move(hooks));
    co_await std::move(open);
    // A lost answer: show the deal as it is now.
    if (self && !disputeWrite_.pendingKey().isEmpty()) {
        auto l = load();
        co_await std::move(l);
    }
}

QString TradeDetailScreenState::disputeKeyFor(const MoneyIntent& intent) {
    return HttpTradeRepository::disputeKey(intent.target, QDateTime::currentMSecsSinceEpoch());
}
