/*
 * Draws the deal cards at the top of a chat thread and turns clicks and key presses on them into
 * navigation. The strip keeps one content struct, and the painter's static functions take height,
 * card rectangles, hit tests and drawing from it, so what is seen and what reacts agree.
 * setConversation subscribes to the pinned trade and to the conversation's deal controller; their
 * callbacks end in refreshContent, which works out the entry card again, places the keyboard
 * buttons and repaints. Mouse and keyboard both leave through activate. The subscriptions sit in
 * Watches and are dropped before those of another conversation are taken.
 */
#include "app/features/chat/presentation/deal_chat/thread_deal_cards.h"
#include "app/core/money/display_formats.h"
#include "app/core/l10n/bidi_text.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/thread_header/chat_thread_header.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/painted_action_buttons.h"

namespace {
constexpr QRgb kDealCardsGold = 0xFFAF8B3A;

// Both arguments are taken by value so that the coroutine frame owns them while the request is
// suspended; the provider's lambda only has a reference to the id.
QCoro::Task<Trade> dealCardsFetchTrade(std::shared_ptr<TradeRepository> repository, QString id) {
    auto t = repository->fetchTrade(id);
    co_return co_await std::move(t);
}

// Flips a rectangle laid out left to right inside its row, keeping its size. In a row spanning 0
// to 399, a text box spanning 52 to 359 moves to left edge 0 + (399 - 359) = 40 and spans 40 to
// 347, so the 52 px gap now lies on the right.
QRect dealCardsMirror(const QRect& inner, const QRect& row, bool rtl) {
    if (!rtl) return inner;
    QRect r = inner;
    r.moveLeft(row.left() + (row.right() - inner.right()));
    return r;
}

// Draws one elided line and leaves the painter's font and pen changed; paint restores them at its
// end. AlignAbsolute stops Qt from swapping left and right a second time when the painter itself
// runs right to left.
void dealCardsText(QPainter& p, const QRect& r, const QRect& row, bool rtl, const QString& text, int px, bool bold,
                   const QColor& color) {
    QFont f = p.font();
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    const QRect m = dealCardsMirror(r, row, rtl);
    p.drawText(m, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
               QFontMetrics(f).elidedText(text, Qt::ElideRight, m.width()));
}
// One icon of the set, vertically centred in `r` (laid out from the reading start).
void dealCardsIcon(QPainter& p, const QRect& r, const QRect& row, bool rtl, QStringView name, int px, const QColor& color) {
    const QRect m = dealCardsMirror(r, row, rtl);
    // The icon sits at the reading start of its box, so the spare width of a 28 px box round a 22
    // px icon falls on the side of the text.
    const QRectF box(rtl ? m.right() - px : m.left(), m.center().y() - px / 2.0, px, px);
    symbols::paint(p, name, box, color);
}
}  // namespace

// One trade per id. With autoDispose the result goes once nobody listens, which is what makes a
// card shown anew fetch again instead of reusing an old status.
const di::FutureProviderFamily<Trade, QString> pinnedTradeProvider{
    "pinnedTradeProvider",
    [](di::Ref& ref, const QString& id) { return dealCardsFetchTrade(ref.watch(tradeRepositoryProvider), id); },
    /*autoDispose=*/true};

namespace pinned_trade {

// A title or description made only of spaces counts as missing, and the one chosen comes back
// trimmed. The last fallback means the card's first line is not blank.
QString headline(const Trade& t) {
    if (t.title && !t.title->trimmed().isEmpty()) return t.title->trimmed();
    if (!t.description.trimmed().isEmpty()) return t.description.trimmed();
    if (t.publicTradeNumber && !t.publicTradeNumber->isEmpty()) return *t.publicTradeNumber;
    return tr2(QStringLiteral("صفقة"), QStringLiteral("Deal"));
}

// A trade without an amount and one whose amount does not parse both give nothing, so a caller can
// leave the figure out instead of showing a zero.
std::optional<QString> amountLabel(const Trade& t) {
    if (!t.amountMinor) return std::nullopt;
    const std::optional<MinorUnits> minor = tryParseMinorUnits(json::Value(*t.amountMinor));
    if (!minor) return std::nullopt;
    return formatMinorUnits(*minor) + QLatin1Char(' ') + currencyFullName(t.currency);
}

QString statusLabel(const Trade& t) {
    // Tested on the raw text ahead of the switch, so this wording wins whatever enum value the
    // trade carries.
    if (t.rawStatus == QStringLiteral("Resolved")) return tr2(QStringLiteral("صدر قرار النزاع"), QStringLiteral("Dispute decided"));
    switch (t.status) {
    case TradeStatus::pendingAcceptance: return tr2(QStringLiteral("بانتظار القبول"), QStringLiteral("Awaiting acceptance"));
    case TradeStatus::awaitingFunding: return tr2(QStringLiteral("بانتظار الدفع"), QStringLiteral("Awaiting payment"));
    case TradeStatus::fundedAwaitingCommitment: return tr2(QStringLiteral("المبلغ محجوز"), QStringLiteral("Amount held"));
    case TradeStatus::active: return tr2(QStringLiteral("نشطة"), QStringLiteral("Active"));
    case TradeStatus::inDelivery: return tr2(QStringLiteral("جاري الفحص"), QStringLiteral("Under inspection"));
    case TradeStatus::conditionProofSubmitted: return tr2(QStringLiteral("إثبات الشرط"), QStringLiteral("Condition proof"));
    case TradeStatus::buyerConfirmed: return tr2(QStringLiteral("تم تأكيد المشتري"), QStringLiteral("Buyer confirmed"));
    case TradeStatus::disputed: return tr2(QStringLiteral("في نزاع"), QStringLiteral("In dispute"));
    case TradeStatus::completed: return tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed"));
    case TradeStatus::cancelled: return tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    case TradeStatus::refunded: return tr2(QStringLiteral("مستردة"), QStringLiteral("Refunded"));
    case TradeStatus::expired: return tr2(QStringLiteral("منتهية"), QStringLiteral("Expired"));
    // Listed by name instead of a default label, so a compiler with switch warnings on points out
    // an enumerator added later.
    case TradeStatus::unknown: break;
    }
    // A status the enum does not know is shown as its raw text; with no raw text the result is
    // empty and detailLine leaves the part out.
    return t.rawStatus.value_or(QString());
}

// Goes by the enum alone, so a trade with the raw status "Resolved" takes the colour of its enum
// value. Unknown and running states share the soft accent.
QColor statusTone(TradeStatus s) {
    switch (s) {
    case TradeStatus::disputed: return ChatAppColors::negative();
    case TradeStatus::completed: return ChatAppColors::positive();
    case TradeStatus::cancelled:
    case TradeStatus::refunded:
    case TradeStatus::expired: return ChatAppColors::textMuted();
    default: return ChatAppColors::accentSoft();
    }
}

QString detailLine(const Trade& t) {
    QStringList parts;
    // The reference and the figure each read left to right, so in Arabic they do not run together
    // across the " · " into one left-to-right stretch.
    if (t.publicTradeNumber && !t.publicTradeNumber->isEmpty()) parts << bidi::ltr(*t.publicTradeNumber);
    // A missing amount and an unreadable one take the same path and skip the part: a number, a bad
    // amount and an active deal give "number · Active".
    if (const std::optional<MinorUnits> minor = t.amountMinor ? tryParseMinorUnits(json::Value(*t.amountMinor)) : std::nullopt)
        parts << bidi::ltr(formatMinorUnits(*minor)) + QLatin1Char(' ') + currencyFullName(t.currency);
    const QString status = statusLabel(t);
    // An empty entry in the list would leave a separator dangling at the end of the line.
    if (!status.isEmpty()) parts << status;
    return parts.join(QStringLiteral(" · "));
}

}  // namespace pinned_trade

// --- painter ---

int ThreadDealCardsPainter::height(const ThreadDealCardsContent& c) {
    // Both cards give 60 + 76 = 136, and no card gives 0, which refreshContent takes as the sign
    // to hide the strip. The sum has to match the offsets used by pinnedRect and entryRect.
    return (c.pinned ? kPinnedHeight : 0) + (c.showEntry ? kEntryHeight : 0);
}

QRect ThreadDealCardsPainter::pinnedRect(const QRect& r, const ThreadDealCardsContent& c) {
    // The empty rectangle contains no point, so hitAt needs no check of its own for a missing
    // card.
    return c.pinned ? QRect(r.left(), r.top(), r.width(), kPinnedHeight) : QRect();
}

QRect ThreadDealCardsPainter::entryRect(const QRect& r, const ThreadDealCardsContent& c) {
    if (!c.showEntry) return QRect();
    const int top = r.top() + (c.pinned ? kPinnedHeight : 0);
    // The entry band is 76 px high, and the card keeps 8 px free above and below and 12 px at each
    // side. In a 400 px wide strip at the origin with a pinned card, the card starts at (12, 68)
    // and measures 376 by 60.
    return QRect(r.left() + 12, top + 8, r.width() - 24, kEntryHeight - 16);
}

// The rectangles are the ones paint draws into, so r and c must be those of the picture on screen,
// with pos in the same coordinates. The margins round the entry card belong to neither card.
ThreadDealCardsPainter::Hit ThreadDealCardsPainter::hitAt(const QRect& r, const ThreadDealCardsContent& c, const QPoint& pos) {
    if (pinnedRect(r, c).contains(pos)) return Hit::pinned;
    if (!c.entryBusy && entryRect(r, c).contains(pos)) return Hit::entry;
    return Hit::none;
}

// Title, subtitle and icon all turn on whether entryDeal is set, so they change together.
// placeKeys uses the same two texts as the button's accessible name.
QString ThreadDealCardsPainter::entryTitle(const ThreadDealCardsContent& c) {
    return c.entryDeal ? tr2(QStringLiteral("يوجد شات صفقة لهذه المحادثة"), QStringLiteral("This conversation has a Deal Chat"))
                       : tr2(QStringLiteral("إنشاء شات الصفقة"), QStringLiteral("Create Deal Chat"));
}

QString ThreadDealCardsPainter::entrySubtitle(const ThreadDealCardsContent& c) {
    return c.entryDeal ? tr2(QStringLiteral("افتح شات الصفقة لمتابعة التوثيق والاتفاق."),
                             QStringLiteral("Open the Deal Chat to continue documenting and agreeing."))
                       : tr2(QStringLiteral("للتوثيق والاتفاق فقط"), QStringLiteral("For documentation and agreement only"));
}

// Everything is laid out left to right and mirrored piece by piece for rtl. spinnerAngle is in
// degrees and matters only while the entry is busy.
void ThreadDealCardsPainter::paint(QPainter& p, const QRect& r, const ThreadDealCardsContent& c, bool rtl, int spinnerAngle) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QString forward = rtl ? QStringLiteral("‹") : QStringLiteral("›");
    if (c.pinned) {
        const QRect card = pinnedRect(r, c);
        p.fillRect(card, ChatAppColors::surfaceElevated());
        p.setPen(QPen(ChatAppColors::border(), 1));
        p.drawLine(card.left(), card.bottom(), card.right(), card.bottom());
        dealCardsIcon(p, QRect(card.left() + 16, card.top(), 28, card.height()), card, rtl, u"handshake", 22, QColor::fromRgba(kDealCardsGold));
        // The text starts after the 16 px margin, the 28 px icon box and an 8 px gap, and leaves
        // 40 px for the arrow. A 400 px card gives 308 px of text, spanning 52 to 359, with the
        // arrow's box starting at 367.
        const int textLeft = card.left() + 52, textW = card.width() - 52 - 40;
        dealCardsText(p, QRect(textLeft, card.top() + 8, textW, 22), card, rtl, pinned_trade::headline(*c.pinned), 14, true,
                      ChatAppColors::textPrimary());
        dealCardsText(p, QRect(textLeft, card.top() + 30, textW, 20), card, rtl, pinned_trade::detailLine(*c.pinned), 12, false,
                      pinned_trade::statusTone(c.pinned->status));
        dealCardsText(p, QRect(card.right() - 32, card.top(), 20, card.height()), card, rtl, forward, 20, false,
                      ChatAppColors::textMuted());
    }
    if (c.showEntry) {
        const QRect card = entryRect(r, c);
        QColor gold = QColor::fromRgba(kDealCardsGold);
        gold.setAlphaF(0.35);
        p.setPen(QPen(gold, 1));
        p.setBrush(ChatAppColors::surfaceElevated());
        // A 1 px pen is centred on its path, so moving the path half a pixel inwards keeps the
        // antialiased border on whole pixels and inside the card.
        p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        dealCardsIcon(p, QRect(card.left() + 14, card.top(), 28, card.height()), card, rtl, c.entryDeal ? u"check_circle" : u"handshake", 22,
                      QColor::fromRgba(kDealCardsGold));
        // 14 px margin, 28 px icon box and 8 px gap make the 50; the 44 at the end hold the
        // trailing mark, whose box begins 36 px before the card's right edge.
        const int textLeft = card.left() + 50, textW = card.width() - 50 - 44;
        dealCardsText(p, QRect(textLeft, card.top() + 8, textW, 22), card, rtl, entryTitle(c), 14, true,
                      ChatAppColors::textPrimary());
        dealCardsText(p, QRect(textLeft, card.top() + 30, textW, 20), card, rtl, entrySubtitle(c), 12, false,
                      ChatAppColors::textSecondary());
        // Mirrored once here, since the spinner and the plus sign are drawn straight into this
        // box.
        const QRect trail = dealCardsMirror(QRect(card.right() - 36, card.center().y() - 11, 22, 22), card, rtl);
        if (c.entryBusy) {
            p.setPen(QPen(QColor::fromRgba(kDealCardsGold), 2));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise. The minus sign makes
            // a growing angle turn clockwise, and the 270 degree span leaves a quarter open so
            // that the turning shows.
            p.drawArc(trail.adjusted(3, 3, -3, -3), -spinnerAngle * 16, 270 * 16);
        } else if (c.entryDeal) {
            // The box is already mirrored, so rtl is passed as false; passing the real direction
            // would carry the arrow back to the other end of the card.
            dealCardsText(p, trail, card, false, forward, 20, false, ChatAppColors::textMuted());
        } else {
            p.setPen(QPen(QColor::fromRgba(kDealCardsGold), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(trail.adjusted(2, 2, -2, -2));
            const QPoint m = trail.center();
            p.drawLine(m.x() - 5, m.y(), m.x() + 5, m.y());
            p.drawLine(m.x(), m.y() - 5, m.x(), m.y() + 5);
        }
    }
    p.restore();
}

// --- strip ---

struct ThreadDealCardsStrip::Watches {
    // Assigning an empty subscription lets go of the trade listened to before.
    di::Subscription trade;
    // Its callback does nothing: it is held so that the controller's provider has a listener for
    // as long as the strip uses the controller.
    di::Subscription dealMember;
    std::shared_ptr<ConversationDealController> deal;
    // -1 stands for no listener, so dropDeal knows whether there is one to remove.
    int dealListener = -1;
    // The listener is removed while the controller is still held, because the controller is shared
    // and may live on after the strip lets go of it. A second call finds nothing left to do.
    void dropDeal() {
        if (deal && dealListener >= 0) deal->removeListener(dealListener);
        deal.reset();
        dealListener = -1;
        dealMember = {};
    }
    ~Watches() { dropDeal(); }
};

ThreadDealCardsStrip::ThreadDealCardsStrip(di::ProviderContainer& container, const ChatMessageListModel& model, QWidget* parent)
    : ChatThreadTopStrip(parent), container_(container), watches_(std::make_unique<Watches>()), spinner_(new QTimer(this)) {
    setObjectName(QStringLiteral("threadDealCards"));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    spinner_->setInterval(40);
    connect(spinner_, &QTimer::timeout, this, [this] {
        // 18 degrees every 40 ms makes 20 steps, or 800 ms, for a full turn.
        spinnerAngle_ = (spinnerAngle_ + 18) % 360;
        update();
    });
    // The plain model pointer is used only inside the model's own signal, when the model exists.
    // The strip as context object ends the connection when it is destroyed.
    connect(&model, &ChatMessageListModel::stateChanged, this,
            [this, m = &model] { setConversation(m->state().conversation); });
    // Makes a hidden button that carries focus and an accessible name for a painted card. Its
    // click goes to the same activate as the mouse, so the two ways in cannot drift apart.
    const auto key = [this](const char* name, ThreadDealCardsPainter::Hit hit) {
        auto* b = new PaintedActionButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setFocusPolicy(Qt::StrongFocus);
        // The mouse still reaches the strip, which hit-tests what it painted.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, hit] { activate(hit); });
        return b;
    };
    pinnedKey_ = key("threadDealPinnedKey", ThreadDealCardsPainter::Hit::pinned);
    entryKey_ = key("threadDealEntryKey", ThreadDealCardsPainter::Hit::entry);
    // Last, because it runs through to placeKeys, which uses both buttons, and it picks up a
    // conversation that was set before the signal was connected.
    setConversation(model.state().conversation);
}

// Defaulted here and not in the header, since unique_ptr needs the complete Watches to destroy it.
ThreadDealCardsStrip::~ThreadDealCardsStrip() = default;

void ThreadDealCardsStrip::resizeEvent(QResizeEvent* e) {
    ChatThreadTopStrip::resizeEvent(e);
    placeKeys();
}

// No layout manages the buttons, so this has to run after a change of content_ or of the strip's
// width; otherwise focus and the spoken name would stay with an old card.
void ThreadDealCardsStrip::placeKeys() {
    const QString pause = tr2(QStringLiteral("، "), QStringLiteral(", "));
    pinnedKey_->setVisible(content_.pinned.has_value());
    if (content_.pinned) {
        pinnedKey_->setGeometry(ThreadDealCardsPainter::pinnedRect(rect(), content_));
        pinnedKey_->setAccessibleName(a11y::spoken(pinned_trade::headline(*content_.pinned) + pause +
                                                   pinned_trade::detailLine(*content_.pinned)));
    }
    entryKey_->setVisible(content_.showEntry);
    if (content_.showEntry) {
        entryKey_->setGeometry(ThreadDealCardsPainter::entryRect(rect(), content_));
        entryKey_->setAccessibleName(ThreadDealCardsPainter::entryTitle(content_) + pause + ThreadDealCardsPainter::entrySubtitle(content_));
        // Matches hitAt, which gives no entry hit while busy, so the keyboard is held back just as
        // the mouse is.
        entryKey_->setEnabled(!content_.entryBusy);
    }
}

// Runs on each state change of the model, so it first sorts out what really changed. The same id,
// trade and type only store the new copy; a new trade or type under the same id renews the pinned
// card and keeps the deal controller; a new id renews both. No conversation clears both cards.
void ThreadDealCardsStrip::setConversation(const std::optional<ChatConversation>& c) {
    // Compared before conversation_ is overwritten, as afterwards the two would match.
    const bool sameId = conversation_ && c && conversation_->id == c->id;
    const bool sameTrade = sameId && conversation_->tradeId == c->tradeId && conversation_->type == c->type;
    conversation_ = c;
    if (sameTrade) return;
    // The callbacks hold this guarded pointer, which turns null with the strip, and check it
    // before touching any member.
    QPointer<ThreadDealCardsStrip> self(this);
    // The pinned deal: asked again whenever the card is shown anew.
    watches_->trade = {};
    // Cleared at once so that the old conversation's deal does not stand over the new one while
    // its own trade loads.
    content_.pinned.reset();
    const QString tradeId = c && c->tradeId ? c->tradeId->trimmed() : QString();
    if (!tradeId.isEmpty()) {
        watches_->trade = container_.listen<di::AsyncValue<Trade>>(
            pinnedTradeProvider(tradeId),
            [self](const di::AsyncValue<Trade>*, const di::AsyncValue<Trade>& v) {
                if (!self) return;
                // A value still loading leaves the card as it is, even if it carries earlier data.
                // Only settled data fills the card, and an error takes it away.
                if (v.hasData() && !v.isLoading()) self->content_.pinned = *v.data();
                else if (v.hasError()) self->content_.pinned.reset();
                self->refreshContent();
            },
            true);
    }
    if (!sameId) {
        watches_->dropDeal();
        content_.showEntry = false;
        // Read once for each new conversation id; the strip does not listen for later changes of
        // the flag.
        const auto flags = container_.read(featureFlagsProvider);
        if (c && !c->id.isEmpty() && flags->canShowChatDeal()) {
            watches_->dealMember = container_.listen<std::shared_ptr<ConversationDealController>>(
                conversationDealControllerProvider(c->id),
                [](const std::shared_ptr<ConversationDealController>*, const std::shared_ptr<ConversationDealController>&) {},
                false);
            // Read after the subscription above is in place, so the provider already has a
            // listener when its controller is picked up.
            watches_->deal = container_.read(conversationDealControllerProvider(c->id));
            watches_->dealListener = watches_->deal->addListener([self](const ConversationDealState&, const ConversationDealState&) {
                if (self) self->refreshContent();
            });
            // A controller someone else has already started is not loaded again. The load is not
            // awaited here; its outcome arrives through the listener.
            if (watches_->deal->state().status == ConversationDealStatus::initial) chatDetach(watches_->deal->load());
        }
    }
    refreshContent();
}

void ThreadDealCardsStrip::refreshContent() {
    const int before = wantedHeight();
    // The entry starts out absent, so a condition that fails further down leaves no trace of an
    // earlier state.
    content_.showEntry = false;
    content_.entryDeal.reset();
    content_.entryBusy = false;
    if (watches_->deal && conversation_) {
        const ConversationDealState& s = watches_->deal->state();
        // Inside the deal chat's own thread there is nothing to open.
        const bool ownThread = s.deal && s.deal->conversationId == conversation_->id;
        // Nothing shows until the controller has loaded. An ordinary conversation then gets the
        // card with or without a deal, to open or to create one; a deal chat gets it only if a
        // deal is known and lives in another conversation.
        if (s.status == ConversationDealStatus::loaded && !ownThread &&
            (conversation_->type != ChatConversationType::dealChat || s.deal.has_value())) {
            content_.showEntry = true;
            content_.entryDeal = s.deal;
            content_.entryBusy = s.busy;
        }
    }
    // Calling start on a running QTimer begins its interval again, so frequent refreshes would
    // hold up the animation without the check.
    if (content_.entryBusy && !spinner_->isActive()) spinner_->start();
    if (!content_.entryBusy) spinner_->stop();
    setVisible(wantedHeight() > 0);
    placeKeys();
    update();
    if (wantedHeight() != before) Q_EMIT wantedHeightChanged();
}

// Checks the content again, as a key's click arrives without passing through hitAt. An action
// whose card has gone in the meantime does nothing.
void ThreadDealCardsStrip::activate(ThreadDealCardsPainter::Hit hit) {
    if (!conversation_) return;
    if (hit == ThreadDealCardsPainter::Hit::pinned && content_.pinned) {
        if (auto router = container_.read(goRouterProvider))
            router->pushNamed(QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), content_.pinned->tradeId}});
    } else if (hit == ThreadDealCardsPainter::Hit::entry && content_.showEntry && !content_.entryBusy) {
        // The guarded pointer turns null if the strip is destroyed while the detached task is
        // still running.
        chatDetach(openOrCreateConversationDeal(QPointer<QWidget>(this), &container_, conversation_->id));
    }
}

void ThreadDealCardsStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The entry card does not cover its margins, so the strip lays its own background first.
    p.fillRect(rect(), ChatAppColors::background());
    ThreadDealCardsPainter::paint(p, rect(), content_, layoutDirection() == Qt::RightToLeft, spinnerAngle_);
}

// Uses the click's own hit test, so the hand shows just where a click would act, and a busy entry
// keeps the arrow.
void ThreadDealCardsStrip::mouseMoveEvent(QMouseEvent* e) {
    const auto hit = ThreadDealCardsPainter::hitAt(rect(), content_, e->pos());
    setCursor(hit == ThreadDealCardsPainter::Hit::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void ThreadDealCardsStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A release outside the cards gives Hit::none, which activate ignores.
    activate(ThreadDealCardsPainter::hitAt(rect(), content_, e->pos()));
}

// Returned as the base type, so the caller deals only with the top strip's interface; the Qt
// parent owns the widget.
ChatThreadTopStrip* buildThreadDealCards(di::ProviderContainer& container, const ChatMessageListModel& model, QWidget* parent) {
    return new ThreadDealCardsStrip(container, model, parent);
}
