// The thread page's side of the conversation's notebook: the summary it keeps, the chip
// that flashes when the current page changed, the one-time hint, lifting a message over
// the pockets, and the automatic recording of debt phrases.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/storage/protected_store.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/presentation/thread/thread_header_slot.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/thread/chat_contact_sheets.h"

namespace {

const QString kThreadLedgerHintSeen = QStringLiteral("ledger_pockets_hint_seen");
const QString kThreadLedgerHintChats = QStringLiteral("ledger_pockets_hint_chats");
constexpr int kThreadLedgerFlashMs = 3000;

// Boils the current page down to one string, so that two loads can be compared for a visible
// change. Page "p1" with 2 approved, 1 draft, 0 waiting for me and 1 waiting for them gives
// "p1|2|1|0|1". Without a current page the result is a null string.
QString threadLedgerSignature(const ChatLedgerSummary& s) {
    const ChatLedgerPageSummary* p = s.currentPage();
    if (!p) return QString();
    return QStringList{p->id, QString::number(p->approvedCount), QString::number(p->draftCount),
                       QString::number(p->waitingMyApproval), QString::number(p->waitingTheirApproval)}
        .join(QLatin1Char('|'));
}

// Wraps work that nobody awaits, so an exception ends the step quietly instead of travelling on.
// The task is taken by value and therefore lives in this coroutine until it has finished.
QCoro::Task<> threadLedgerRun(QCoro::Task<> step) {
    try {
        co_await std::move(step);
    } catch (...) {
    }
}

}  // namespace

// Creates the chip and the hint card, both hidden, and wires the list to the ledger. The list must
// already exist, and so must the composer, because the prefill listener at the end can fire during
// this call. The hooks are read first: pocketable() and the callbacks below use them without a
// null check.
void ChatThreadScreen::buildLedgerParts(QWidget* page) {
    ledgerHooks_ = container_.read(chatThreadLedgerHooksProvider);
    ledgerFlashTimer_ = new QTimer(this);
    ledgerFlashTimer_->setSingleShot(true);
    // The end of a flash only drops the flag; refreshLedgerParts() then hides the chip, so
    // visibility is decided in one place.
    connect(ledgerFlashTimer_, &QTimer::timeout, this, [this] {
        ledgerFlash_ = false;
        refreshLedgerParts();
    });

    ledgerChip_ = new QPushButton(page);
    ledgerChip_->setObjectName(QStringLiteral("chatLedgerChip"));
    ledgerChip_->setCursor(Qt::PointingHandCursor);
    ledgerChip_->setMinimumHeight(34);
    ledgerChip_->hide();
    connect(ledgerChip_, &QPushButton::clicked, this, [this] { chatDetach(threadLedgerRun(openNotebook())); });

    ledgerHint_ = new QWidget(page);
    ledgerHint_->setObjectName(QStringLiteral("chatLedgerHint"));
    ledgerHint_->setAttribute(Qt::WA_StyledBackground);
    ledgerHint_->setStyleSheet(QStringLiteral("#chatLedgerHint { background: rgba(175,139,58,30); border: 1px solid rgba(175,139,58,120);"
                                              " border-radius: 14px; }"));
    auto* row = new QHBoxLayout(ledgerHint_);
    row->setContentsMargins(12, 10, 12, 10);
    auto* hand = new QLabel(ledgerHint_);
    symbols::setGlyph(hand, u"touch_app", 24);
    hand->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0xAF, 0x8B, 0x3A).name()));
    hand->setFixedWidth(28);
    hand->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The hand bobs up by up to 8 pixels, back and forth, for as long as the card lives.
    auto* wiggle = new QVariantAnimation(hand);
    // The value runs 0, 1, 0 over 1.8 seconds. Equal start and end values let the endless loop
    // join without a jump.
    wiggle->setStartValue(0.0);
    wiggle->setKeyValueAt(0.5, 1.0);
    wiggle->setEndValue(0.0);
    wiggle->setDuration(1800);
    wiggle->setEasingCurve(QEasingCurve::InOutQuad);
    wiggle->setLoopCount(-1);
    // Top and bottom margins add up to 8 at every step: 8 and 0 at rest, 4 and 4 halfway, 0 and 8
    // at the top. The glyph moves while the space taken by the margins stays the same.
    connect(wiggle, &QVariantAnimation::valueChanged, hand,
            [hand](const QVariant& v) { hand->setContentsMargins(0, 8 - int(8 * v.toReal()), 0, int(8 * v.toReal())); });
    // Started only while the card shows: a hidden card must not wake the event loop 60 times a second.
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(tr2(QStringLiteral("جديد: الدفتر"), QStringLiteral("New: the notebook")), ledgerHint_);
    title->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(ChatAppColors::textPrimary().name()));
    ledgerHintBody_ = new QLabel(ledgerHint_);
    ledgerHintBody_->setWordWrap(true);
    ledgerHintBody_->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textSecondary().name()));
    auto* ok = new QPushButton(tr2(QStringLiteral("فهمت"), QStringLiteral("Got it")), ledgerHint_);
    ok->setObjectName(QStringLiteral("chatLedgerHintOk"));
    ok->setFlat(true);
    connect(ok, &QPushButton::clicked, this, [this] { dismissLedgerHint(); });
    texts->addWidget(title);
    texts->addWidget(ledgerHintBody_);
    texts->addWidget(ok, 0, Qt::AlignTrailing);
    row->addWidget(hand);
    row->addLayout(texts, 1);
    ledgerHint_->hide();

    // The list asks these callbacks when it needs an answer, and they test ledgerOn() at that
    // moment. Switching the ledger on or off thus needs no new wiring, but the delegate's caches
    // have to be cleared, which refreshLedgerParts() does.
    list_->chatModel()->setLedgerWords([this](const QString& text) {
        return ledgerOn() ? ledgerHooks_->findLedgerWords(text) : std::vector<LedgerWord>{};
    });
    // ledgerOn() comes first because it also proves that ledger_ holds a value before it is
    // dereferenced.
    list_->chatModel()->setRecordedTest([this](const QString& id) { return ledgerOn() && ledger_->isRecorded(id); });
    list_->chatModel()->setExcerptPicture([this](const ChatMessage& m) {
        return m.excerpt ? ledgerHooks_->excerptPicture(*m.excerpt, QStringLiteral("chatExcerptBox-") + m.id, layoutDirection())
                         : QPixmap();
    });
    list_->setLiftTest([this](int row) {
        const ChatMessage* m = messageAtRow(row);
        return m && pocketable(*m);
    });
    // The signals carry a row number, so the message is looked up on arrival and the signal is
    // dropped when that row yields none. An empty rectangle becomes "no anchor" for the lift.
    connect(list_, &ChatMessageListView::liftStarted, this, [this](int row, const QRectF& anchor) {
        const ChatMessage* m = messageAtRow(row);
        if (!m) return;
        liftMessage(*m, anchor.isEmpty() ? std::nullopt : std::optional<QRectF>(anchor));
    });
    // Moves and releases can arrive when no lift is open, for instance after liftMessage() got
    // none from the hooks, so both handlers test pockets_.
    connect(list_, &ChatMessageListView::liftMoved, this, [this](const QPointF& global) {
        if (pockets_) pockets_->move(global);
    });
    connect(list_, &ChatMessageListView::liftReleased, this, [this](const QPointF& global) {
        if (pockets_) pockets_->release(global);
    });
    connect(list_, &ChatMessageListView::ledgerWordActivated, this, [this](int row, const LedgerWord& word) {
        if (const ChatMessage* m = messageAtRow(row)) onLedgerWord(*m, word);
    });

    // Firing at once delivers a prefill that was put into the provider before this page existed.
    // The handle is kept in prefillSub_.
    prefillSub_ = container_.listen<std::optional<LedgerComposerPrefill>>(
        ledgerComposerPrefillProvider,
        [this](const std::optional<LedgerComposerPrefill>*, const std::optional<LedgerComposerPrefill>& next) { onPrefill(next); },
        /*fireImmediately=*/true);
}

// True when a summary has been loaded, the ledger is enabled in it, and the known conversation is
// a normal direct one. Until the conversation is known the answer is false, even with a summary at
// hand.
bool ChatThreadScreen::ledgerOn() const {
    const auto& c = controller_->state().conversation;
    return ledger_ && ledger_->ledgerEnabled && c && c->type == ChatConversationType::normalDirect;
}

bool ChatThreadScreen::pocketable(const ChatMessage& message) const { return ledgerHooks_->pocketable(message, ledgerOn()); }

// Brings the chip, the hint card, the badge and the message rows in line with the current fields.
// Code that changes ledger_, ledgerFlash_ or showLedgerHint_ has to call this afterwards, since
// the setters themselves repaint nothing. It can be called repeatedly.
void ChatThreadScreen::refreshLedgerParts() {
    const bool on = ledgerOn();
    const ChatLedgerPageSummary* page = on ? ledger_->currentPage() : nullptr;
    if (page) {
        // The page may carry no valid balance colour; the primary text colour then serves for both
        // the text and the tint.
        const QColor c = page->balanceColor.isValid() ? page->balanceColor : ChatAppColors::textPrimary();
        QColor tint = c;
        tint.setAlpha(30);
        ledgerChip_->setText(page->balanceText);
        // HexArgb keeps the alpha of 30 in the colour name. For #af8b3a the background becomes
        // #1eaf8b3a, while plain name() would drop the alpha and give a solid fill.
        ledgerChip_->setStyleSheet(QStringLiteral("QPushButton#chatLedgerChip { color: %1; background: %2; border: none; font-weight: 700; }")
                                       .arg(c.name(), tint.name(QColor::HexArgb)));
        symbols::setButtonIcon(ledgerChip_, u"menu_book");
    }
    // The chip needs a running flash as well as a page, so an ordinary refresh with an unchanged
    // notebook does not bring it up.
    ledgerChip_->setVisible(on && ledgerFlash_ && page);
    if (on && ledgerHintBody_) {
        // The notebook may not know the peer yet (no page opened); the conversation does.
        QString name = ledger_->peerDisplayName.trimmed();
        if (const auto& c = controller_->state().conversation; name.isEmpty() && c) name = chatThreadConversationTitle(*c);
        ledgerHintBody_->setText(tr2(QStringLiteral("اضغط مطوّلًا على أيّ رسالة فيها مبلغ واسحبها إلى «لي» أو «له». تُكتب في دفترك ودفتر ") + name +
                                         QStringLiteral(" معًا بنفس الكلام."),
                                     QStringLiteral("Long-press any message with an amount and drag it into «Mine» or «Theirs». It is written in "
                                                    "your notebook and ") +
                                         name + QStringLiteral("'s, word for word.")));
    }
    const bool hintOn = on && showLedgerHint_;
    ledgerHint_->setVisible(hintOn);
    if (auto* wiggle = ledgerHint_->findChild<QVariantAnimation*>()) {
        if (hintOn && wiggle->state() != QAbstractAnimation::Running) wiggle->start();
        else if (!hintOn) wiggle->stop();
    }
    // The count is taken from the summary even when ledgerOn() is false, and is 0 without a
    // summary. Listeners are told only when the number differs from the one on the badge.
    const int waiting = ledger_ ? ledger_->waitingMyApproval() : 0;
    if (ledgerBadge_ && ledgerBadge_->waiting != waiting) {
        ledgerBadge_->waiting = waiting;
        if (ledgerBadge_->changed) ledgerBadge_->changed();
    }
    // Marks and recorded states may have changed with the ledger, so the caches go before the
    // repaint is asked for; otherwise rows could be drawn from old results.
    list_->chatDelegate()->clearCaches();
    list_->viewport()->update();
}

// Fetches the summary and swaps it in. A failed fetch returns early and leaves the old summary,
// signature and chip as they were. The screen can be destroyed while the fetch is pending, so self
// is tested before a member is touched again, and the local copy of the hooks keeps that object
// alive meanwhile.
QCoro::Task<> ChatThreadScreen::loadLedger() {
    QPointer<ChatThreadScreen> self(this);
    std::shared_ptr<ChatThreadLedgerHooks> hooks = ledgerHooks_;
    std::optional<ChatLedgerSummary> loaded;
    try {
        auto t = hooks->overview(conversationId_);
        loaded = co_await std::move(t);
    } catch (...) {
        loaded.reset();
    }
    if (!self || !loaded) co_return;
    const QString signature = threadLedgerSignature(*loaded);
    // The first load does not flash, because ledgerSignature_ has no value yet. That differs from
    // an empty signature, which means a load without a current page: going from there to
    // "p1|0|1|0|0" does flash. Losing the page does not, as there is nothing to show.
    const bool flash = ledgerSignature_ && *ledgerSignature_ != signature && loaded->currentPage();
    ledger_ = std::move(loaded);
    ledgerSignature_ = signature;
    // The flag has to be set before the refresh, which reads it to decide whether the chip is
    // visible.
    if (flash) flashLedger();
    refreshLedgerParts();
    if (ledgerOn() && !ledgerHintChecked_) chatDetach(threadLedgerRun(checkLedgerHint()));
}

// Sets the flag and restarts the timer, so a second change after 2 seconds keeps the chip for
// another full 3 seconds. The caller has to refresh.
void ChatThreadScreen::flashLedger() {
    ledgerFlashTimer_->stop();
    ledgerFlash_ = true;
    ledgerFlashTimer_->start(kThreadLedgerFlashMs);
}

// Offers the hint in up to three different conversations, once in each, with the ids stored as a
// comma-separated list. With "a,b" stored, opening c writes "a,b,c", sets the seen flag and still
// shows the card in c; opening d then stops at the flag.
QCoro::Task<> ChatThreadScreen::checkLedgerHint() {
    // Set before the first suspension, so a ledger load that finishes while the store is being
    // read does not start a second check.
    ledgerHintChecked_ = true;
    QPointer<ChatThreadScreen> self(this);
    std::shared_ptr<ProtectedStore> store = container_.read(protectedStoreProvider);
    const QString id = conversationId_;
    try {
        auto seenRead = store->read(kThreadLedgerHintSeen);
        const std::optional<QString> seen = co_await std::move(seenRead);
        if (seen) co_return;
        auto chatsRead = store->read(kThreadLedgerHintChats);
        const std::optional<QString> chats = co_await std::move(chatsRead);
        QStringList list = chats.value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (list.contains(id)) co_return;
        // Reached when three ids are stored but the seen flag is not, for example because writing
        // the flag failed after the list was saved. The flag is written again and no card is
        // shown.
        if (list.size() >= 3) {
            auto w = store->write(kThreadLedgerHintSeen, QStringLiteral("1"));
            co_await std::move(w);
            co_return;
        }
        list << id;
        // The conversation is stored before the card appears. If a write throws, the handler below
        // returns and the card stays hidden, so the card is not shown without having been counted.
        auto w = store->write(kThreadLedgerHintChats, list.join(QLatin1Char(',')));
        co_await std::move(w);
        if (list.size() >= 3) {
            auto s = store->write(kThreadLedgerHintSeen, QStringLiteral("1"));
            co_await std::move(s);
        }
    } catch (...) {
        co_return;
    }
    if (!self) co_return;
    showLedgerHint_ = true;
    refreshLedgerParts();
}

// Hides the card at once and stores the seen flag in the background. That flag ends the hint for
// other conversations too, even if fewer than three have shown it.
void ChatThreadScreen::dismissLedgerHint() {
    showLedgerHint_ = false;
    refreshLedgerParts();
    std::shared_ptr<ProtectedStore> store = container_.read(protectedStoreProvider);
    chatDetach(threadLedgerRun(store->write(kThreadLedgerHintSeen, QStringLiteral("1"))));
}

// Opens the pockets for one message and leaves the answer to answerLift(). The message is taken by
// value because the answer comes later, when the list may have changed and a pointer to its row
// may no longer hold. Without a loaded summary any open lift is closed and nothing new opens.
void ChatThreadScreen::liftMessage(ChatMessage message, std::optional<QRectF> anchor, bool force,
                                   std::optional<ChatLedgerPocket> suggested, std::optional<LedgerWord> word) {
    // The previous lift is dismissed before its pointer is released, so at most one lift is held
    // in pockets_.
    if (pockets_) pockets_->dismiss();
    pockets_.reset();
    if (!ledger_) return;
    container_.read(platform::hapticsProvider)->mediumImpact();
    ChatLedgerLiftRequest r;
    r.anchor = anchor;
    r.message = message;
    r.own = controller_->isOwn(message);
    r.force = force;
    r.suggested = suggested;
    r.word = word;
    r.messageTools = messageToolsOn();
    std::shared_ptr<ChatLedgerLift> lift = ledgerHooks_->lift(this, *ledger_, std::move(r));
    if (!lift) return;
    // Stored before answerLift() starts, since the task runs at once up to its first suspension
    // and compares its lift with pockets_. Storing it later could put back a lift that had already
    // completed.
    pockets_ = lift;
    chatDetach(threadLedgerRun(answerLift(lift, std::move(message), std::move(word))));
}

QCoro::Task<> ChatThreadScreen::answerLift(std::shared_ptr<ChatLedgerLift> lift, ChatMessage message, std::optional<LedgerWord> word) {
    QPointer<ChatThreadScreen> self(this);
    auto t = lift->completion();
    const std::optional<ChatLedgerLiftAnswer> answer = co_await std::move(t);
    if (!self) co_return;
    // A newer lift may have replaced this one during the wait; clearing without the comparison
    // would cut the new one off from its move and release signals.
    if (pockets_ == lift) pockets_.reset();
    if (!answer) co_return;
    // A pocket takes precedence over an action. Without a pocket the action name is matched below,
    // and a missing or unknown name does nothing.
    if (answer->pocket) {
        auto d = dropInPocket(message, *answer->pocket, word);
        co_await std::move(d);
        co_return;
    }
    const QString action = answer->action.value_or(QString());
    if (action == QLatin1String("reply")) {
        startReply(message);
    } else if (action == QLatin1String("copy")) {
        container_.read(platform::clipboardServiceProvider)->setText(message.body.value_or(QString()));
        snack(tr2(QStringLiteral("تم نسخ النص."), QStringLiteral("Text copied.")));
    } else if (action == QLatin1String("forward")) {
        auto f = actOnSheetResult(message, ChatMessageSheetResult{ChatMessageMenuAction::forward, std::nullopt});
        co_await std::move(f);
    } else if (action == QLatin1String("notebook")) {
        auto n = openNotebook();
        co_await std::move(n);
    } else if (action == QLatin1String("more")) {
        auto m = showMessageActions(message);
        co_await std::move(m);
    }
}

// Opens the pockets from a marked word instead of a long press. The hooks suggest a pocket from
// the word and from whether the message is the user's own, and there is no anchor rectangle to
// pass on.
void ChatThreadScreen::onLedgerWord(ChatMessage message, LedgerWord word) {
    if (!ledgerOn()) return;
    const ChatLedgerPocket pocket = ledgerHooks_->pocketForWord(word, controller_->isOwn(message));
    liftMessage(std::move(message), std::nullopt, false, pocket, word);
}

// Records a message dropped into a pocket and reloads the summary on success, which is what can
// make the chip flash.
QCoro::Task<> ChatThreadScreen::dropInPocket(ChatMessage message, ChatLedgerPocket pocket, std::optional<LedgerWord> word) {
    if (!ledger_) co_return;
    QPointer<ChatThreadScreen> self(this);
    const bool hintShown = showLedgerHint_;
    // The hooks may call this later, when the screen is gone, so it holds a guarded pointer
    // instead of this.
    std::function<void()> changed = [self] {
        if (self) chatDetach(threadLedgerRun(self->loadLedger()));
    };
    std::shared_ptr<ChatThreadLedgerHooks> hooks = ledgerHooks_;
    auto t = hooks->recordDrop(this, conversationId_, *ledger_, std::move(message), pocket, std::move(word), std::move(changed));
    const bool ok = co_await std::move(t);
    if (!self) co_return;
    if (ok) {
        auto l = loadLedger();
        co_await std::move(l);
    }
    // The hint is retired after a drop whether or not recording succeeded, and also when the card
    // came up during the wait. self is tested again because loadLedger() suspended in between.
    if (self && (hintShown || showLedgerHint_)) dismissLedgerHint();
}

// Records one found phrase without a pocket chosen by the user. The summary is reloaded before
// this task ends, so a caller that awaits it continues with the newest summary that could be
// fetched.
QCoro::Task<> ChatThreadScreen::recordFoundWord(ChatMessage message, LedgerWord word, bool own) {
    if (!ledger_) co_return;
    QPointer<ChatThreadScreen> self(this);
    std::function<void()> changed = [self] {
        if (self) chatDetach(threadLedgerRun(self->loadLedger()));
    };
    std::shared_ptr<ChatThreadLedgerHooks> hooks = ledgerHooks_;
    auto t = hooks->recordLedgerWord(this, conversationId_, *ledger_, message.id, message.body.value_or(QString()), own, word,
                                     std::move(changed));
    const bool ok = co_await std::move(t);
    if (!self || !ok) co_return;
    auto l = loadLedger();
    co_await std::move(l);
}

// Goes through the messages one after another and records the phrases the hooks accept. Waiting
// for each record before the next lets later checks see the reloaded summary.
QCoro::Task<> ChatThreadScreen::ledgerAutoRecord() {
    if (!ledgerOn() || !ledgerHooks_->autoRecordOn()) co_return;
    QPointer<ChatThreadScreen> self(this);
    std::shared_ptr<ChatThreadLedgerHooks> hooks = ledgerHooks_;
    const QDateTime now = controller_->now();
    // A copy, because the controller's list can change while a record is awaited and would
    // invalidate the loop.
    const std::vector<ChatMessage> messages = controller_->state().messages;
    for (const ChatMessage& m : messages) {
        // Skipped before the id is noted, so a pending message is still new to this check once it
        // is confirmed.
        if (m.pending || m.failed) continue;
        const bool seenBefore = autoRecordedIds_.contains(m.id);
        // Noted before any wait, so an overlapping run already finds the id and passes seenBefore
        // as true.
        autoRecordedIds_.insert(m.id);
        if (!ledger_ || !hooks->shouldAutoRecord(m, seenBefore, now, *ledger_)) continue;
        const bool own = controller_->isOwn(m);
        for (const LedgerWord& w : hooks->findLedgerWords(m.body.value_or(QString()))) {
            if (!self) co_return;
            auto t = recordFoundWord(m, w, own);
            co_await std::move(t);
        }
        // Covers the wait for the last word of a message; the next turn uses members again.
        if (!self) co_return;
    }
}

// Opens the notebook and finishes without waiting for the user to come back. The reload is left to
// a connection on the router.
QCoro::Task<> ChatThreadScreen::openNotebook() {
    auto router = container_.read(goRouterProvider);
    if (!router) co_return;
    const QString location = ledgerHooks_->notebookLocation(conversationId_, ledger_);
    // Taken before the push, so it is the depth with this page on top. With depth 2 the notebook
    // makes it 3; changes at 3 or more are ignored, and the return to 2 triggers the reload.
    const std::size_t depth = router->stack().size();
    router->push(location);
    // Back on this page: the notebook may have changed.
    QPointer<ChatThreadScreen> self(this);
    // Shared because the handler must disconnect itself, yet the handle exists only after
    // connect() returns.
    auto connection = std::make_shared<QMetaObject::Connection>();
    AppRouter* r = router.get();
    *connection = connect(r, &AppRouter::changed, this, [self, r, depth, connection] {
        if (r->stack().size() > depth) return;
        // Makes the handler fire once per visit; otherwise each opening of the notebook would
        // leave one more reload behind.
        QObject::disconnect(*connection);
        if (self) chatDetach(threadLedgerRun(self->loadLedger()));
    });
}

// Takes over text meant for this conversation and ignores prefills for others, which stay in the
// provider. The composer's text is replaced and focused.
void ChatThreadScreen::onPrefill(const std::optional<LedgerComposerPrefill>& prefill) {
    if (!prefill || prefill->conversationId != conversationId_) return;
    composer_->setText(prefill->text);
    composer_->field()->setFocus();
    QPointer<ChatThreadScreen> self(this);
    // The provider is emptied on the next turn of the event loop, not from inside its own
    // notification. Emptying it can call onPrefill() again with no value, which returns at the
    // first check. The reload also picks up ledger changes made elsewhere.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->container_.read(ledgerComposerPrefillProvider.notifier)->put(std::nullopt);
        chatDetach(threadLedgerRun(self->loadLedger()));
    });
}
