/*
 * Runs buying, offering and accepting a counter price as coroutines over one shared core. Each run
 * reads the repository, wires its write's callbacks, sends the write under an intent, and hands
 * the result to the core's lost-answer record. A finished write then invalidates the providers it
 * changed and tells the page, while a failed one goes to the page's payFailed. The running
 * coroutine owns a share of the core but keeps the page weakly, so a write started on a page that
 * closes still finishes its bookkeeping.
 */
#include "app/features/creator_market/presentation/clip_money_actions.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"
#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/presentation/creator_ui.h"

struct ClipMoneyActions::Core {
    // Read at the start of a run, before its first wait; whatever follows a wait goes through
    // `live` instead.
    di::ProviderContainer* container = nullptr;
    // The core outlives its page while a write is under way, and may outlive the container.
    di::LiveContainer live{static_cast<di::ProviderContainer*>(nullptr)};
    // Weak, so a write under way does not keep its page alive.
    std::weak_ptr<ClipFlowUi> ui;
    MoneyWrite buy;
    MoneyWrite offer;
    MoneyWrite counter;
    // The last write whose answer was lost, with how "Check again" repeats it.
    LostAnswer lost;
};

namespace {

using ClipCore = std::shared_ptr<ClipMoneyActions::Core>;

void clipMoneyTell(const ClipCore& core, const QString& text) {
    if (auto ui = core->ui.lock()) ui->say(text);
}

// Speaks an outcome that is not done; nothing more once the page has gone.
QCoro::Task<void> clipMoneyFailed(ClipCore core, MoneyOutcome outcome, std::exception_ptr error, QString required) {
    // The locked pointer sits in the coroutine's frame, so the page's interface stays alive until
    // payFailed has finished.
    auto ui = core->ui.lock();
    if (!ui) co_return;
    if (outcome == MoneyOutcome::unknown) co_return;  // the page says so, with "Check again"
    auto t = ui->payFailed(error, required);
    co_await std::move(t);
}

// Sets the callbacks afresh for each run, since the reload needs that run's listing. The busy
// callback holds the core weakly: the write is a member of the core, and a strong capture would
// make the core own itself and never be freed.
void clipMoneyWire(const ClipCore& core, MoneyWrite& write, QString listingId) {
    std::weak_ptr<ClipMoneyActions::Core> weak = core;
    write.setOnBusyChanged([weak] {
        if (auto c = weak.lock())
            if (auto ui = c->ui.lock()) ui->busyChanged();
    });
    // A lost answer reloads the listing before the action can be pressed again.
    write.setReconcile([live = core->live, listingId]() -> QCoro::Task<void> {
        live.invalidate(creatorDetailProvider(listingId));
        // The outer lambda is a plain function that returns a finished task, so its captures are
        // not needed once it has returned.
        return QCoro::Task<void>([]() -> QCoro::Task<void> { co_return; }());
    });
}

// A lost buy: the listing is read, and a purchase of that kind found on it was made. Only this
// buy can have made it: the page offers a kind only to a buyer who holds no purchase of it, so
// it is the server's word on this listing, never an equal payment taken for this one.
QCoro::Task<void> clipBuyReconcile(di::LiveContainer live, std::shared_ptr<CreatorRepository> repo, std::shared_ptr<MoneyIntents> intents,
                                   QString listingId) {
    // Comes before the read, so the page's data is reloaded even when the read below throws.
    live.invalidate(creatorDetailProvider(listingId), creatorPurchasesProvider);
    ClipDetail detail;
    try {
        auto read = repo->detail(listingId);
        detail = co_await std::move(read);
    } catch (...) {
        co_return;  // nothing read, nothing settled: the key stays for the same buy
    }
    // No purchase on the listing proves nothing about the lost write, so its intent stays
    // unresolved.
    if (!detail.myPurchase) co_return;
    // Matches on listing and kind, not on price. With a COPY purchase found on listing A, a kept
    // intent for A and COPY is resolved as made, while one for A and EXCLUSIVE stays.
    for (const auto& [intent, keptAt] : intents->lostAnswers(QStringLiteral("clip-buy")))
        if (intent.target == listingId && intent.detail == detail.myPurchase->kind) intents->resolve(intent, true);
}

// The price is not sent to the repository: it goes into the intent, and to the page as the
// required amount if the payment fails.
QCoro::Task<void> clipBuyRun(ClipCore core, QString listingId, QString kind, QString price) {
    auto repo = core->container->read(creatorRepositoryProvider);
    std::weak_ptr<ClipMoneyActions::Core> weak = core;
    // Held by the core's own lost-answer record, so it keeps the core weakly to avoid a cycle.
    // Once the core has gone, a repeat is a task that does nothing.
    LostAnswer::Repeat again = [weak, listingId, kind, price]() -> QCoro::Task<void> {
        if (auto c = weak.lock()) return clipBuyRun(c, listingId, kind, price);
        return []() -> QCoro::Task<void> { co_return; }();
    };
    clipMoneyWire(core, core->buy, listingId);
    // Must follow clipMoneyWire, which puts the plain reload on this same write; in the other
    // order the lost purchase would never be looked up.
    core->buy.setReconcile([live = core->live, repo, intents = core->buy.intents(), listingId] {
        return clipBuyReconcile(live, repo, intents, listingId);
    });
    core->buy.setNewPaymentWords(&creatorNewPaymentWords);
    // The last field is the kind, so buying a copy and buying exclusively are different intents
    // for one listing. clipBuyReconcile compares this field with the purchase it finds.
    auto run = core->buy.run<ClipBuyResult>({QStringLiteral("clip-buy"), listingId, price, kind},
                                            [repo, listingId, kind](QString key) { return repo->buy(listingId, kind, key); });
    const MoneyWriteResult<ClipBuyResult> r = co_await std::move(run);
    // Called ahead of the early returns, so silent and cancelled results reach the record too.
    core->lost.after(core->buy, r, again);
    // A silent result, or a prompt the user cancelled before anything was sent, ends without a
    // message.
    if (r.silent || (r.sentNothing && moneyExitPromptCancelled(r.error))) co_return;
    if (r.done()) {
        core->live.invalidate(creatorDetailProvider(listingId), creatorPurchasesProvider);
        clipMoneyTell(core, creator_ui::boughtText());
        co_return;
    }
    auto f = clipMoneyFailed(core, r.outcome, r.error, price);
    co_await std::move(f);
}

QCoro::Task<void> clipOfferRun(ClipCore core, QString listingId, QString kind, qint64 amount, QString note) {
    auto repo = core->container->read(creatorRepositoryProvider);
    std::weak_ptr<ClipMoneyActions::Core> weak = core;
    LostAnswer::Repeat again = [weak, listingId, kind, amount, note]() -> QCoro::Task<void> {
        if (auto c = weak.lock()) return clipOfferRun(c, listingId, kind, amount, note);
        return []() -> QCoro::Task<void> { co_return; }();
    };
    clipMoneyWire(core, core->offer, listingId);
    const QString amountText = QString::number(amount);
    core->offer.setNewPaymentWords(&creatorNewPaymentWords);
    // Kind and trimmed note together form the detail, so another note makes another intent: COPY
    // with " hi " gives "COPY|hi".
    auto run = core->offer.run<ClipBuyResult>({QStringLiteral("clip-offer"), listingId, amountText, kind + QLatin1Char('|') + note.trimmed()},
                                              [repo, listingId, kind, amount, note](QString key) {
                                                  return repo->offer(listingId, kind, amount, note, key);
                                              });
    const MoneyWriteResult<ClipBuyResult> r = co_await std::move(run);
    core->lost.after(core->offer, r, again);
    if (r.silent || (r.sentNothing && moneyExitPromptCancelled(r.error))) co_return;
    if (r.done()) {
        core->live.invalidate(creatorDetailProvider(listingId));
        // An offer can come back as a purchase already made; the buyer is then told of the
        // purchase rather than to wait for an answer.
        const bool bought = r.value && r.value->purchased;
        clipMoneyTell(core, bought ? creator_ui::boughtText()
                                   : tr2(QStringLiteral(u"أُرسل عرضك. سنخبرك بالردّ."),
                                         QStringLiteral("Your offer was sent. We will tell you the answer.")));
        co_return;
    }
    auto f = clipMoneyFailed(core, r.outcome, r.error, amountText);
    co_await std::move(f);
}

QCoro::Task<void> clipCounterRun(ClipCore core, QString listingId, QString offerId, QString counter) {
    auto repo = core->container->read(creatorRepositoryProvider);
    std::weak_ptr<ClipMoneyActions::Core> weak = core;
    LostAnswer::Repeat again = [weak, listingId, offerId, counter]() -> QCoro::Task<void> {
        if (auto c = weak.lock()) return clipCounterRun(c, listingId, offerId, counter);
        return []() -> QCoro::Task<void> { co_return; }();
    };
    clipMoneyWire(core, core->counter, listingId);
    core->counter.setNewPaymentWords(&creatorNewPaymentWords);
    // The intent's target is the offer, not the listing, which serves here just for the reloads.
    // The counter price stays in the intent and the failure report; the repository gets the offer
    // and the key.
    auto run = core->counter.run<bool>({QStringLiteral("clip-accept-counter"), offerId, counter, {}}, [repo, offerId](QString key) {
        return moneyWriteCompleted(repo->acceptCounter(offerId, key));
    });
    const MoneyWriteResult<bool> r = co_await std::move(run);
    core->lost.after(core->counter, r, again);
    if (r.silent || (r.sentNothing && moneyExitPromptCancelled(r.error))) co_return;
    if (r.done()) {
        core->live.invalidate(creatorDetailProvider(listingId), creatorPurchasesProvider);
        clipMoneyTell(core, creator_ui::boughtText());
        co_return;
    }
    auto f = clipMoneyFailed(core, r.outcome, r.error, counter);
    co_await std::move(f);
}

}  // namespace

ClipMoneyActions::ClipMoneyActions(di::ProviderContainer& container, std::weak_ptr<ClipFlowUi> ui) : core_(std::make_shared<Core>()) {
    core_->container = &container;
    // The three writes share one intent store, given to them before any run can start.
    for (MoneyWrite* w : {&core_->buy, &core_->offer, &core_->counter}) w->useIntents(container.read(moneyIntentsProvider));
    // Replaces the null placeholder. It has to be in place before a run, because clipMoneyWire
    // copies it into the reconcile callback.
    core_->live = di::LiveContainer(container);
    core_->ui = std::move(ui);
}

// Drops this object's share of the core; a run in progress holds its own and goes on.
ClipMoneyActions::~ClipMoneyActions() = default;

bool ClipMoneyActions::busy() const { return core_->buy.busy() || core_->offer.busy() || core_->counter.busy(); }

// The coroutine gets a copy of the core pointer and never touches this object, which may be
// destroyed during the wait.
QCoro::Task<void> ClipMoneyActions::buy(QString listingId, QString kind, QString priceMinor) {
    return clipBuyRun(core_, std::move(listingId), std::move(kind), std::move(priceMinor));
}

QCoro::Task<void> ClipMoneyActions::offer(QString listingId, QString kind, qint64 amountMinor, QString note) {
    return clipOfferRun(core_, std::move(listingId), std::move(kind), amountMinor, std::move(note));
}

QCoro::Task<void> ClipMoneyActions::acceptCounter(QString listingId, QString offerId, QString counterMinor) {
    return clipCounterRun(core_, std::move(listingId), std::move(offerId), std::move(counterMinor));
}

QString ClipMoneyActions::pendingBuyKey() const { return core_->buy.pendingKey(); }

bool ClipMoneyActions::hasLostAnswer() const { return core_->lost.shows() != LostAnswer::Shows::nothing; }

// Refers into the core, so it must not be kept after the last share of the core is gone.
LostAnswer& ClipMoneyActions::lostAnswer() { return core_->lost; }
