/*
 * Builds and runs the controls that lead from a reel to a product, a seller chat or a member page.
 * `ReelCtaButton` takes one of two forms at construction: a plain button, or a `ReelDealCard` that
 * holds no logic of its own. State flows down through `refresh()`, which packs the flags into
 * `ReelDealCardInputs`, and clicks come back up as signals. Requests run in static coroutines that
 * own copies of what they need and test their `ReelAlive` handle after awaiting, before they touch
 * the widget. The card is seen once its product has loaded, it is not closed and its arrival value
 * is above 0.
 */
#include "app/features/reels/actions/reel_cta.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/data/zenvar_repository.h"

using namespace reel_style;

namespace {

const QColor kAmber(0xFF, 0xB3, 0x00);
const QColor kSky(0x4F, 0xC3, 0xF7);
const QColor kGreen(0x2E, 0x7D, 0x32);

// Absent and blank both come out as an empty string, so callers need just one `isEmpty()` test.
QString trimmed(const std::optional<QString>& s) { return s ? s->trimmed() : QString(); }

// Opens the chat with the reel's author; false (after its snack) when that failed.
QCoro::Task<bool> openAuthorChat(ReelAlive<QWidget> context, ReelOverlayServices services, QString reelId) {
    std::exception_ptr failure;
    QString conversation;
    try {
        auto t = services.zenvar->inquire(reelId);
        conversation = co_await std::move(t);
    } catch (...) {
        // The error is kept for later instead of being shown here, so the check that the widget
        // still exists comes first.
        failure = std::current_exception();
    }
    // When the widget went away during the request, neither a snack nor a page opens.
    if (!context) co_return false;
    // An empty conversation id counts as a failure too. `failure` is null in that case, and the
    // text function answers it with its general message.
    if (failure || conversation.isEmpty()) {
        showAppSnack(context, reelInquiryFailureText(failure));
        co_return false;
    }
    services.open(AppRoutes::chatThreadPath(conversation));
    co_return true;
}

}  // namespace

// Rethrows the error to sort it by type. A null pointer, a different exception type and the
// remaining refusals all fall through to the general text at the end.
QString reelInquiryFailureText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ZenvarException& e) {
        if (e.refusal == ZenvarRefusal::ownReel) return tr2(QStringLiteral("هذا منتجك"), QStringLiteral("This is your product"));
        if (e.refusal == ZenvarRefusal::blocked)
            return tr2(QStringLiteral("لا يمكن مراسلة هذا البائع"), QStringLiteral("You cannot message this seller"));
    } catch (...) {
    }
    return tr2(QStringLiteral("تعذّر فتح المحادثة الآن"), QStringLiteral("Could not open the chat right now"));
}

// ---- approximate price ---------------------------------------------------------------------

ReelApproxPrice::ReelApproxPrice(std::shared_ptr<FxDisplayRates> fx, QString country, qint64 priceMinor, QWidget* parent)
    : QWidget(parent), fx_(std::move(fx)), country_(std::move(country)), priceMinor_(priceMinor) {
    setObjectName(QStringLiteral("approx_price"));
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(overlayFont(11, QFont::Normal));
    // A viewer without a listed currency never asks for the rates.
    if (fx_ && viewerCurrency(country_)) {
        // `setInputs` replaces this widget on each call, so the rates can arrive after it was
        // deleted; the QPointer turns that late callback into a no-op.
        fx_->rates([self = QPointer<ReelApproxPrice>(this)] {
            if (!self) return;
            self->updateGeometry();
            self->update();
        });
    }
}

// Worked out anew on each call from the rates held at that moment. Without a value the size hint
// is 0 by 0 and nothing is painted.
std::optional<QString> ReelApproxPrice::label() const {
    if (!fx_ || !viewerCurrency(country_)) return std::nullopt;
    return approxPriceLabel(priceMinor_, fx_->rates(), country_);
}

QSize ReelApproxPrice::sizeHint() const {
    const auto l = label();
    if (!l) return {0, 0};
    return {fontMetrics().horizontalAdvance(*l) + 2, fontMetrics().height()};
}

void ReelApproxPrice::paintEvent(QPaintEvent*) {
    const auto l = label();
    if (!l) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(QColor(255, 255, 255, 179));
    QTextOption ltr(Qt::AlignLeft | Qt::AlignVCenter);
    ltr.setTextDirection(Qt::LeftToRight);
    p.drawText(QRectF(rect()), *l, ltr);
}

// ---- deal card -----------------------------------------------------------------------------

namespace {
constexpr int kCardTop = 12;  // room for the close badge above the card
constexpr int kCardEnd = 8;
constexpr int kInset = 10;

class ReelDealCloseBadge : public QAbstractButton {
public:
    explicit ReelDealCloseBadge(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("reelDealClose"));
        setAccessibleName(tr2(QStringLiteral("إخفاء"), QStringLiteral("Hide")));
        setToolTip(accessibleName());
        setCursor(Qt::PointingHandCursor);
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.setBrush(QColor(0x20, 0x1E, 0x26));
        // Half a pixel in on each side keeps the 1 px outline inside the 24 by 24 widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        symbols::paint(p, u"close", QRectF(5, 5, 14, 14), Qt::white);
    }
};
}  // namespace

ReelDealCard::ReelDealCard(std::shared_ptr<FxDisplayRates> fx, QString country, QWidget* parent)
    : QWidget(parent), fx_(std::move(fx)), country_(std::move(country)) {
    setObjectName(QStringLiteral("reelDealCard"));
    // Symbol and text stay empty until `setInputs` chooses them for the product's state.
    main_ = new ReelOverlayButton(ReelOverlayButton::Kind::filled, QString(), QString(), this);
    connect(main_, &QAbstractButton::clicked, this, [this] {
        // One button serves three states. Just a sold-out product of someone else asks for the
        // restock wish; the author's own card emits `start` even when sold out.
        if (in_.deal.soldOut && !in_.isOwn) Q_EMIT notify();
        else Q_EMIT start();
    });
    inquire_ = new ReelOverlayButton(ReelOverlayButton::Kind::outlined, QStringLiteral("chat_bubble_outline"),
                                     tr2(QStringLiteral("استفسر عن هذا المنتج"), QStringLiteral("Ask about this product")), this);
    inquire_->setObjectName(QStringLiteral("reelInquireButton"));
    connect(inquire_, &QAbstractButton::clicked, this, &ReelDealCard::inquire);
    close_ = new ReelDealCloseBadge(this);
    connect(close_, &QAbstractButton::clicked, this, &ReelDealCard::hideRequested);
}

QString ReelDealCard::priceText() const { return reelDealPriceText(in_.deal.priceMinor); }

void ReelDealCard::setInputs(const ReelDealCardInputs& inputs) {
    in_ = inputs;
    // The rough price takes its amount at construction, so new inputs need a new widget. On the
    // first call the pointer is null and the delete does nothing.
    delete approx_;
    approx_ = new ReelApproxPrice(fx_, country_, reelDealPriceMinor(in_.deal.priceMinor), this);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    approx_->show();
    // Ownership is tested before stock, so the author sees "Your product" on a sold-out item as
    // well, never the wish button.
    if (in_.isOwn) {
        main_->setObjectName(QStringLiteral("reelCtaButton"));
        main_->setLook(QStringLiteral("storefront"), tr2(QStringLiteral("منتجك"), QStringLiteral("Your product")));
        main_->setFill(QColor(0, 0, 0, 90), Qt::white);
        main_->setEnabled(!in_.busy);
        main_->setBusy(false);
    } else if (in_.deal.soldOut) {
        main_->setObjectName(QStringLiteral("reelNotifyMeButton"));
        main_->setLook(in_.notifyOn ? QStringLiteral("notifications_active") : QStringLiteral("notifications_none"),
                       in_.notifyOn ? tr2(QStringLiteral("سنبلغك حين يتوفّر · إلغاء"), QStringLiteral("We will tell you · Cancel"))
                                    : tr2(QStringLiteral("أبلغني حين يتوفّر"), QStringLiteral("Tell me when it is back")));
        main_->setFill(kGold, QColor(0x15, 0x13, 0x1A));
        main_->setEnabled(in_.canNotify);
        main_->setBusy(false);
    } else {
        main_->setObjectName(QStringLiteral("reelCtaButton"));
        main_->setLook(QStringLiteral("handshake"), tr2(QStringLiteral("ابدأ صفقة"), QStringLiteral("Start a deal")));
        main_->setFill(kGold, QColor(0x15, 0x13, 0x1A));
        main_->setEnabled(!in_.busy);
        main_->setBusy(in_.busy);
    }
    inquire_->setVisible(in_.canInquire);
    // New inputs can change texts and rows while the card keeps its size, and then no resize event
    // would come to place the children.
    place();
    updateGeometry();
    update();
}

void ReelDealCard::setGlow(double glow) {
    glow_ = std::clamp(glow, 0.0, 1.0);
    update();
}

// The width plays no part because the texts are elided on single lines. The fixed parts add up to
// 12 + 10 + 46 + 8 + 10 = 86. If both buttons were 40 high, the card would take 126, or 172 with
// the question row.
int ReelDealCard::heightForWidth(int) const {
    int h = kCardTop + kInset + 46 + 8 + main_->sizeHint().height() + kInset;
    if (in_.canInquire) h += 6 + inquire_->sizeHint().height();
    return h;
}

void ReelDealCard::resizeEvent(QResizeEvent*) { place(); }

// Places the child widgets around what `paintEvent` draws. Both work out the 46 px tile, the
// insets and the price line by themselves, so a changed number here must be changed there too.
void ReelDealCard::place() {
    const QRect card(0, kCardTop, width() - kCardEnd, height() - kCardTop);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int inner = card.width() - 2 * kInset;
    int y = card.top() + kInset + 46 + 8;
    main_->setGeometry(card.left() + kInset, y, inner, main_->sizeHint().height());
    y += main_->sizeHint().height();
    if (in_.canInquire) inquire_->setGeometry(card.left() + kInset, y + 6, inner, inquire_->sizeHint().height());
    // The close badge overhangs the card's top end corner.
    close_->move(rtl ? 0 : width() - close_->width(), 0);
    // The rough price is created after the badge and would otherwise stack above it.
    close_->raise();
    if (approx_) {
        const QSize a = approx_->sizeHint();
        const int textStart = kInset + 46 + 10;
        const int priceTop = card.top() + kInset + 19;
        const int priceWidth = QFontMetrics(overlayFont(15, QFont::Black)).horizontalAdvance(priceText());
        // The rough price follows the main price with an 8 px gap. In a 320 wide card with a price
        // of 80 and a rough price of 50, x is 66 + 80 + 8 = 154 left to right, and 311 - 66 - 80 -
        // 8 - 50 = 107 right to left.
        const int x = rtl ? card.right() - textStart - priceWidth - 8 - a.width() : card.left() + textStart + priceWidth + 8;
        approx_->setGeometry(x, priceTop + 3, a.width(), a.height());
    }
}

void ReelDealCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0.5, kCardTop + 0.5, width() - kCardEnd - 1, height() - kCardTop - 1);
    if (glow_ > 0.01) {
        // A soft gold halo, wider as the glint peaks.
        const int rings = 6;
        // Strokes lie on the same outline, widest and faintest first, so the gold grows denser
        // towards the border. At full glow ring 6 is 18 px wide with alpha 0.025, and ring 1 is 3
        // px wide with alpha 0.15.
        for (int i = rings; i >= 1; --i) {
            QColor c = kGold;
            c.setAlphaF(0.35 * glow_ * (1.0 - double(i) / (rings + 1)) / 2.0);
            p.setPen(QPen(c, 18 * glow_ * i / rings));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(card, 14, 14);
        }
    }
    QColor border = kGold;
    border.setAlphaF(0.55 + 0.45 * glow_);
    p.setPen(QPen(border, 1 + 1.2 * glow_));
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawRoundedRect(card, 14, 14);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF tile(rtl ? card.right() - kInset - 46 : card.left() + kInset, card.top() + kInset, 46, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x27, 0x31));
    p.drawRoundedRect(tile, 8, 8);
    symbols::paint(p, u"inventory_2", tile.adjusted(12, 12, -12, -12), QColor(255, 255, 255, 170));

    const qreal textLeft = rtl ? card.left() + kInset : tile.right() + 10;
    const qreal textWidth = card.width() - 2 * kInset - 46 - 10;
    // The side is already picked from `rtl`; `AlignAbsolute` keeps Qt from mirroring it a second
    // time in a right-to-left widget.
    const int align = int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    QFont title = overlayFont(13.5, QFont::ExtraBold);
    p.setFont(title);
    p.setPen(Qt::white);
    // The box stands 3px past the line both ways, its centre unchanged: Arabic in its fallback
    // font stands lower than the line's metrics, and the box clips it.
    p.drawText(QRectF(textLeft, tile.top() - 3, textWidth, 23), align, QFontMetrics(title).elidedText(in_.deal.title, Qt::ElideRight, int(textWidth)));
    // The price reads left to right in both languages.
    QFont price = overlayFont(15, QFont::Black);
    p.setFont(price);
    p.setPen(kGold);
    const int priceWidth = QFontMetrics(price).horizontalAdvance(priceText());
    // The price text is always left aligned, so in right-to-left its box is moved to the far end
    // by hand.
    const qreal priceX = rtl ? textLeft + textWidth - priceWidth : textLeft;
    p.drawText(QRectF(priceX, tile.top() + 19, priceWidth + 1, 19), Qt::AlignLeft | Qt::AlignVCenter, priceText());
    const QString seller = trimmed(in_.deal.sellerName);
    if (!seller.isEmpty()) {
        QFont s = overlayFont(11, QFont::Normal);
        p.setFont(s);
        p.setPen(QColor(255, 255, 255, 179));
        p.drawText(QRectF(textLeft, tile.top() + 38, textWidth, 14), align, QFontMetrics(s).elidedText(seller, Qt::ElideRight, int(textWidth)));
    }
}

// ---- call to action ------------------------------------------------------------------------

ReelCtaButton::ReelCtaButton(ReelOverlayServices services, FeedReel reel, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reel_cta"));
    // Exactly one of `plain_` and `card_` is set, for the widget's whole life, and the other
    // methods tell the two forms apart by these pointers. The plain form returns before the timer
    // and animations are made, so code that uses them must test `card_` first.
    if (!isDealCard()) {
        const QString label = trimmed(reel_.ctaLabel);
        plain_ = new ReelOverlayButton(ReelOverlayButton::Kind::filled, QStringLiteral("storefront"),
                                       label.isEmpty() ? tr2(QStringLiteral("اعرف المزيد"), QStringLiteral("Learn more")) : label, this);
        plain_->setObjectName(QStringLiteral("reelCtaButton"));
        connect(plain_, &QAbstractButton::clicked, this, &ReelCtaButton::open);
        return;
    }
    card_ = new ReelDealCard(services_.fx, services_.country, this);
    card_->hide();
    connect(card_, &ReelDealCard::start, this, &ReelCtaButton::open);
    connect(card_, &ReelDealCard::inquire, this, &ReelCtaButton::inquire);
    connect(card_, &ReelDealCard::notify, this, &ReelCtaButton::notify);
    connect(card_, &ReelDealCard::hideRequested, this, &ReelCtaButton::hideCard);
    arrivalTimer_ = new QTimer(this);
    arrivalTimer_->setSingleShot(true);
    arrivalTimer_->setInterval(kArrivalDelayMs);
    arrivalAnim_ = new QVariantAnimation(this);
    arrivalAnim_->setDuration(kArrivalMs);
    arrivalAnim_->setStartValue(0.0);
    arrivalAnim_->setEndValue(1.0);
    arrivalAnim_->setEasingCurve(QEasingCurve::OutCubic);
    glintAnim_ = new QVariantAnimation(this);
    glintAnim_->setDuration(kGlintMs);
    glintAnim_->setStartValue(0.0);
    glintAnim_->setEndValue(1.0);
    connect(arrivalAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setArrival(v.toDouble()); });
    connect(glintAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Half a sine wave: the glow is 0 at the start, 1 at the middle (450 ms) and back at about
        // 0 at the end, so it needs no separate fade out.
        card_->setGlow(std::sin(v.toDouble() * M_PI));
    });
    connect(arrivalTimer_, &QTimer::timeout, this, [this] {
        // An earlier `hideCard` may have left the animation running backward.
        arrivalAnim_->setDirection(QAbstractAnimation::Forward);
        arrivalAnim_->start();
    });
    // Serves both directions. The end of a slide out marks the card as closed; the end of a slide
    // in starts the glint.
    connect(arrivalAnim_, &QVariantAnimation::finished, this, [this] {
        if (arrivalAnim_->direction() == QAbstractAnimation::Backward) {
            // The close action's slide out ends hidden until the page is active again.
            hidden_ = true;
            refresh();
            return;
        }
        if (!hidden_) glintAnim_->start();
    });
    // The load starts during construction and goes on although its task is dropped. Reading the
    // target id is valid here because `isDealCard()` found it non-blank.
    loadDeal(ReelAlive<ReelCtaButton>{alive_, this}, services_.deals, *reel_.ctaTargetId);
}

ReelCtaButton::~ReelCtaButton() = default;

// A deal reel with a missing or blank target id gets the plain button instead of a card that could
// not load.
bool ReelCtaButton::isDealCard() const { return reel_.ctaType == ReelCta::dealTemplate && !trimmed(reel_.ctaTargetId).isEmpty(); }

// An unknown viewer or author counts as someone else's reel.
bool ReelCtaButton::isOwn() const {
    const auto me = services_.currentUserId ? services_.currentUserId() : std::nullopt;
    return reel_.authorUserId && me && *reel_.authorUserId == *me;
}

// `isVisibleTo` asks whether the card would show if this widget did, so the answer does not depend
// on the page being on screen.
bool ReelCtaButton::cardShown() const { return card_ && card_->isVisibleTo(this) && arrival_ > 0; }

void ReelCtaButton::setActive(bool active) {
    if (!card_) {
        active_ = active;
        return;
    }
    // A repeated value must not restart the arrival of a card that is already in place.
    if (active == active_) return;
    active_ = active;
    if (active) {
        // Closing the card lasts until the next activation, which brings it back with the full
        // wait and slide.
        hidden_ = false;
        arm();
    } else {
        arrivalTimer_->stop();
        resetAnimations();
    }
    refresh();
}

// Starts the whole chain: a 1000 ms wait, a 420 ms slide and a 900 ms glint, about 2320 ms
// together. It runs whether or not the product has loaded; a late product appears at the point the
// arrival has reached by then.
void ReelCtaButton::arm() {
    arrivalTimer_->stop();
    resetAnimations();
    arrivalTimer_->start();
}

void ReelCtaButton::resetAnimations() {
    arrivalAnim_->stop();
    glintAnim_->stop();
    // Stopping an animation leaves its last value in place, so arrival and glow are set back to 0
    // by hand.
    setArrival(0);
    card_->setGlow(0);
}

void ReelCtaButton::setArrival(double value) {
    arrival_ = value;
    // Unseen until it starts to arrive; then it slides up into place.
    if (card_) card_->setVisible(deal_ && !hidden_ && value > 0);
    // Called directly to move the card for the new value. The handler never reads its event, so
    // null is fine.
    resizeEvent(nullptr);
}

void ReelCtaButton::resizeEvent(QResizeEvent*) {
    if (plain_) plain_->setGeometry(rect());
    if (card_) {
        // Slides up from 60 % of its height below its place while it fades in.
        const int h = card_->heightForWidth(width());
        // With a card 172 high the top is at 103 for arrival 0, at 52 for 0.5 and at 0 for 1.
        card_->setGeometry(0, int(std::round((1.0 - arrival_) * 0.6 * h)), width(), h);
    }
}

// Leaves `arrival_` out on purpose of a steady layout: the full height is claimed as soon as the
// product is loaded, before the card slides in. Without a product, or once closed, the height is
// 0.
int ReelCtaButton::heightForWidth(int width) const {
    if (plain_) return plain_->sizeHint().height();
    if (!card_ || !deal_ || hidden_) return 0;
    return card_->heightForWidth(width);
}

// Brings the view in line with the flags. Call it after a change to `busy_`, `notifyBusy_`,
// `hidden_`, `deal_` or `wish_`, since none of them updates the view by itself.
void ReelCtaButton::refresh() {
    if (plain_) {
        plain_->setEnabled(!busy_);
        return;
    }
    const bool show = deal_ && !hidden_;
    if (show) {
        ReelDealCardInputs in;
        in.deal = *deal_;
        in.busy = busy_;
        in.isOwn = isOwn();
        // The question row disappears while an opening or inquiry runs, which makes the card
        // shorter until it ends.
        in.canInquire = !busy_ && !in.isOwn;
        in.canNotify = deal_->soldOut && !in.isOwn && !notifyBusy_;
        // A wish that is not known yet shows as not set.
        in.notifyOn = deal_->soldOut && !in.isOwn && wish_.value_or(false);
        card_->setInputs(in);
    }
    card_->setVisible(show && arrival_ > 0);
    updateGeometry();
    resizeEvent(nullptr);
    // `updateGeometry` speaks to a parent layout; this signal tells other listeners that the
    // height may have changed.
    Q_EMIT relayout();
}

QCoro::Task<> ReelCtaButton::loadDeal(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId) {
    std::optional<ReelDeal> deal;
    try {
        auto t = deals->fetchReelDeal(dealId);
        deal = co_await std::move(t);
    } catch (...) {
        co_return;  // nothing shows when the product cannot be loaded
    }
    // An empty answer is treated like a failed load: no card appears.
    if (!self || !deal) co_return;
    self->deal_ = std::move(deal);
    self->refresh();
    // The wish matters just for someone else's sold-out product. The card is already up by now and
    // is refreshed again when the answer comes.
    if (self->deal_->soldOut && !self->isOwn()) loadWish(self, deals, dealId);
}

QCoro::Task<> ReelCtaButton::loadWish(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId) {
    // A failed query leaves this false, so the button offers to set the wish.
    bool waiting = false;
    try {
        auto t = deals->isWaitingForRestock(dealId);
        waiting = co_await std::move(t);
    } catch (...) {
    }
    if (!self) co_return;
    self->wish_ = waiting;
    self->refresh();
}

void ReelCtaButton::open() {
    // `busy_` is shared with `inquire()`, so an opening and an inquiry cannot overlap.
    if (busy_) return;
    // Set before the coroutine starts: if that finishes without suspending, it has already cleared
    // the flag, and setting it afterwards would leave the button stuck.
    busy_ = true;
    refresh();
    runOpen(ReelAlive<ReelCtaButton>{alive_, this}, services_, reel_);
}

QCoro::Task<> ReelCtaButton::runOpen(ReelAlive<ReelCtaButton> self, ReelOverlayServices services, FeedReel reel) {
    std::optional<ReelCtaTarget> answer;
    try {
        auto t = services.userReels->recordCtaClick(reel.id);
        answer = co_await std::move(t);
    } catch (...) {
        // A failed record still opens the button from the reel's own data.
    }
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
    // Goes on when recording failed or the click was accepted. An answer with `clicked` false
    // skips the targets and ends at the snack.
    if (!answer || answer->clicked) {
        std::optional<QString> target;
        // The first usable target wins: the product's offer, then the showroom named in the
        // answer, then the author's page. For a reel without a product whose recording failed,
        // `answer` is empty and the author's page opens.
        if (reel.ctaType == ReelCta::dealTemplate && !trimmed(reel.ctaTargetId).isEmpty()) target = AppRoutes::offerLinkPath(*reel.ctaTargetId);
        else if (answer && !trimmed(answer->targetSlug).isEmpty()) target = AppRoutes::publicShowroomPath(*answer->targetSlug);
        else if (!trimmed(reel.authorUserId).isEmpty()) target = AppRoutes::knightPagePath(*reel.authorUserId);
        if (target) {
            services.open(*target);
            co_return;
        }
    }
    // Reached when the click was turned down or no target could be built.
    showAppSnack(self, tr2(QStringLiteral("لم يعد هذا الزر متاحًا."), QStringLiteral("This button is no longer available.")));
}

void ReelCtaButton::inquire() {
    if (busy_) return;
    busy_ = true;
    refresh();
    runInquire(ReelAlive<ReelCtaButton>{alive_, this}, services_, reel_.id);
}

QCoro::Task<> ReelCtaButton::runInquire(ReelAlive<ReelCtaButton> self, ReelOverlayServices services, QString reelId) {
    auto t = openAuthorChat(self.template as<QWidget>(), services, reelId);
    // `openAuthorChat` shows its own failure snack, so its result is not needed here and `busy_`
    // is released either way.
    co_await std::move(t);
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
}

void ReelCtaButton::notify() {
    // The method is public and can be called without the button, so the conditions that enable the
    // button are tested again.
    if (!deal_ || !deal_->soldOut || isOwn() || notifyBusy_) return;
    // Separate from `busy_`, so starting a deal or asking the seller stays possible while the wish
    // is being saved.
    notifyBusy_ = true;
    refresh();
    // The call toggles: an unset or false wish sends true, a true one sends false. If the loaded
    // product has an empty id, the reel's target id is used.
    runNotify(ReelAlive<ReelCtaButton>{alive_, this}, services_.deals, deal_->id.isEmpty() ? *reel_.ctaTargetId : deal_->id, !wish_.value_or(false));
}

QCoro::Task<> ReelCtaButton::runNotify(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId, bool wish) {
    std::exception_ptr failure;
    try {
        auto t = deals->setRestockWaiting(dealId, wish);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    self->notifyBusy_ = false;
    // The wish changes after the request succeeded; a failure leaves the button as it was before
    // the click.
    if (!failure) self->wish_ = wish;
    self->refresh();
    if (!failure) {
        showAppSnack(self, wish ? tr2(QStringLiteral("سنبلغك حين يتوفّر"), QStringLiteral("We will tell you when it is back"))
                                : tr2(QStringLiteral("لن نبلغك عن هذا المنتج"), QStringLiteral("We will not tell you about this product")));
        co_return;
    }
    // A text found for this particular refusal takes precedence over the general one below.
    const auto refusal = ServerRefusals::forError(failure, RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"));
    showAppSnack(self, refusal.value_or(tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."))));
}

// Sets the end position without running the animation. A closed card or one whose product is not
// loaded stays unseen, because `setArrival` still tests both.
void ReelCtaButton::finishArrival() {
    if (!card_) return;
    arrivalTimer_->stop();
    arrivalAnim_->stop();
    glintAnim_->stop();
    setArrival(1);
}

// `hidden_` is not set here but at the end of the slide out, so the card stays visible while it
// leaves. A slide in that is still running turns round where it is.
void ReelCtaButton::hideCard() {
    if (!card_ || hidden_) return;
    arrivalTimer_->stop();
    glintAnim_->stop();
    card_->setGlow(0);
    arrivalAnim_->setDirection(QAbstractAnimation::Backward);
    if (arrivalAnim_->state() != QAbstractAnimation::Running) {
        arrivalAnim_->setCurrentTime(int(arrival_ * kArrivalMs));
        arrivalAnim_->start();
    }
}

// ---- request answer ------------------------------------------------------------------------

namespace {
class ReelKindPill : public QWidget {
public:
    ReelKindPill(QString label, QColor color, QWidget* parent) : QWidget(parent), label_(std::move(label)), color_(color) {
        setObjectName(QStringLiteral("reelPostKindBadge"));
        setFont(overlayFont(12, QFont::Black));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(label_) + 24, 28}; }
    const QString& label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        // The widget is 28 high but the pill is 20, with 4 px left free above and below.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), 10, 10);
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, label_);
    }

private:
    QString label_;
    QColor color_;
};
}  // namespace

ReelRequestAnswer::ReelRequestAnswer(ReelOverlayServices services, FeedReel reel, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), reel_(std::move(reel)) {
    setObjectName(QStringLiteral("reel_request_answer"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Any kind other than a buy request gets the colour and texts of an opportunity, so the caller
    // has to choose which reels receive this row.
    const bool buy = reel_.postKind == ReelPostKind::buyRequest;
    row->addWidget(new ReelKindPill(kindLabel(), buy ? kAmber : kSky, this), 0, Qt::AlignVCenter);
    const auto me = services_.currentUserId ? services_.currentUserId() : std::nullopt;
    const bool own = reel_.authorUserId && me && *reel_.authorUserId == *me;
    // For the author `answer_` stays null, which is why `answer()` tests it.
    if (!own) {
        answer_ = new ReelOverlayButton(ReelOverlayButton::Kind::filled, buy ? QStringLiteral("local_offer") : QStringLiteral("handshake"),
                                        buy ? tr2(QStringLiteral("قدّم عرضًا"), QStringLiteral("Make an offer"))
                                            : tr2(QStringLiteral("تواصل بشأن الفرصة"), QStringLiteral("Get in touch")),
                                        this);
        answer_->setObjectName(QStringLiteral("reelRequestAnswer"));
        connect(answer_, &QAbstractButton::clicked, this, &ReelRequestAnswer::answer);
        row->addWidget(answer_, 1);
    } else {
        // Takes up the room of the missing button and keeps the pill at the start of the row.
        row->addStretch(1);
    }
}

QString ReelRequestAnswer::kindLabel() const {
    return reel_.postKind == ReelPostKind::buyRequest ? tr2(QStringLiteral("طلب شراء"), QStringLiteral("Buy request"))
                                                       : tr2(QStringLiteral("فرصة عمل"), QStringLiteral("Opportunity"));
}

void ReelRequestAnswer::answer() {
    if (busy_ || !answer_) return;
    busy_ = true;
    answer_->setEnabled(false);
    run(ReelAlive<ReelRequestAnswer>{alive_, this}, services_, reel_.id);
}

QCoro::Task<> ReelRequestAnswer::run(ReelAlive<ReelRequestAnswer> self, ReelOverlayServices services, QString reelId) {
    auto t = openAuthorChat(self.template as<QWidget>(), services, reelId);
    co_await std::move(t);
    if (!self) co_return;
    self->busy_ = false;
    // `answer_` cannot be null here: this coroutine is started from `answer()`, which returns
    // early without a button.
    self->answer_->setEnabled(true);
}

// ---- verified-deal badge -------------------------------------------------------------------

ReelVerifiedDealBadge::ReelVerifiedDealBadge(std::function<void(const QString&)> open, QString sellerId, QWidget* parent)
    : QAbstractButton(parent), sellerId_(std::move(sellerId)) {
    setObjectName(QStringLiteral("reelVerifiedDeal"));
    setText(tr2(QStringLiteral("صفقة حقيقية عبر Corvel"), QStringLiteral("A real deal through Corvel")));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFont(overlayFont(12, QFont::Black));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The id comes from the member because the parameter was already moved from. With an empty
    // callback a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open), id = sellerId_] {
        if (open) open(AppRoutes::knightPagePath(id));
    });
}

// The 16 matches the symbol size passed to `paintWithText`, and 22 is left for spacing: a text 120
// wide gives a badge of 158.
QSize ReelVerifiedDealBadge::sizeHint() const { return {fontMetrics().horizontalAdvance(text()) + 16 + 22, 30}; }

void ReelVerifiedDealBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? kGreen.darker(120) : kGreen);
    p.drawRoundedRect(QRectF(rect()), 15, 15);
    p.setPen(Qt::white);
    p.setFont(font());
    symbols::paintWithText(p, u"verified", text(), QRectF(rect()), 16, layoutDirection());
}
