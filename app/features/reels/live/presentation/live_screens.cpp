/*
 * Builds the screens of a live: the panel where a host picks a title and products, and the host
 * and viewer screens over one shared base. The panel gets a pass from the backend and hands it on
 * to the host screen, while the viewer screen gets its own pass by joining. Both screens put the
 * pass into a shared LiveRoomState before opening the room, and that state calls render() on every
 * change and every second. render() redraws from the state and the loaded deals, so handlers
 * change the state and do not patch widgets. Work that waits runs in static coroutines holding a
 * QPointer to the widget, which must be checked after each await because the widget may be gone.
 */
#include "app/features/reels/live/presentation/live_screens.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/calls/data/chat_call_permissions.h"
#include "app/features/reels/actions/reel_deals.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/platform/platform_providers.h"

namespace {

QString liveStartFailedText() {
    return tr2(QStringLiteral("تعذّر بدء البثّ. تأكّد من السماح بالكاميرا والميكروفون وحاول مرّة أخرى."),
               QStringLiteral("Couldn't start the live. Allow the camera and microphone and try again."));
}
QString livePausedText() { return tr2(QStringLiteral("البثّ متوقّف هذا الشهر"), QStringLiteral("Live is paused this month")); }

QLabel* liveWhite(const QString& text, int px, bool bold, QWidget* parent = nullptr) {
    auto* l = live_ui::label(text, px, bold, parent);
    l->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    return l;
}

// The button has no parent here; the layout it is added to gives it one. `key` becomes the object
// name.
QToolButton* liveRoundIcon(QStringView icon, const QString& tooltip, const QString& key) {
    auto* b = new QToolButton;
    b->setObjectName(key);
    b->setToolTip(tooltip);
    b->setFixedSize(40, 40);
    b->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,0.45);border-radius:20px;color:white;}"));
    symbols::setButtonIcon(b, icon);
    return b;
}

// The glyph scales with the square at 1/2.5 of its side: a 44 px square asks for 17.6.
QLabel* liveThumb(int size) {
    auto* t = new QLabel;
    t->setFixedSize(size, size);
    t->setAlignment(Qt::AlignCenter);
    t->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.12);border-radius:8px;color:white;"));
    symbols::setGlyph(t, u"shopping_bag", size / 2.5);
    return t;
}

}  // namespace

// ---- setup panel -------------------------------------------------------------------------

LiveSetupPanel::LiveSetupPanel(di::ProviderContainer& container, std::function<void(const LivePass&)> onStarted, QWidget* parent)
    : QWidget(parent), container_(container), onStarted_(std::move(onStarted)) {
    setObjectName(QStringLiteral("liveSetupPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("عنوان البثّ"), QStringLiteral("Live title")), 12, this));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("liveTitleField"));
    title_->setMaxLength(80);
    title_->setPlaceholderText(tr2(QStringLiteral("مثال: عرض اليوم على الساعات"), QStringLiteral("e.g. Today's watch offers")));
    column->addWidget(title_);
    column->addWidget(live_ui::label(tr2(QStringLiteral("منتجات تعرضها في البثّ"), QStringLiteral("Products to show live")), 15, true, this));
    column->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("حتى ٥ منتجات من معرضك. يشتري المشاهد منها بصفقة مضمونة دون أن يغادر البثّ."),
                                              QStringLiteral("Up to 5 products from your showroom. Viewers buy with a guaranteed deal without leaving the live.")),
                                          12, this));
    // An inner layout of its own, so showProducts() can empty and refill the rows without touching
    // the rest of the column.
    productRows_ = new QVBoxLayout;
    column->addLayout(productRows_);
    error_ = live_ui::label(QString(), 13, false, this);
    error_->setObjectName(QStringLiteral("liveSetupError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setStyleSheet(QStringLiteral("color:#E5484D;"));
    error_->hide();
    column->addWidget(error_);
    start_ = live_ui::filledButton(this, "#E5484D", "#FFFFFF");
    start_->setObjectName(QStringLiteral("liveStartButton"));
    connect(start_, &QAbstractButton::clicked, this, [this] { start(); });
    column->addWidget(start_);
    auto* footer = live_ui::mutedLabel(tr2(QStringLiteral("البثّ ٦٠ دقيقة كحدّ أقصى."), QStringLiteral("A live lasts 60 minutes at most.")), 11, this);
    footer->setAlignment(Qt::AlignCenter);
    column->addWidget(footer);
    column->addStretch();
    // The panel is drawn once in its loading state before the two loads start. All widgets must
    // exist by then, since a load that finishes without waiting would call refresh() or
    // showProducts() at once.
    refresh();
    showProducts();
    loadAvailability(QPointer<LiveSetupPanel>(this), container.read(reelLiveRepositoryProvider));
    loadProducts(QPointer<LiveSetupPanel>(this), container.read(merchantStoreRepositoryProvider));
}

// The repository comes in as a shared pointer and the panel as a QPointer: the request can finish
// after the panel is deleted, and the answer is then dropped.
QCoro::Task<> LiveSetupPanel::loadAvailability(QPointer<LiveSetupPanel> self, std::shared_ptr<ReelLiveRepository> repository) {
    try {
        const bool available = co_await repository->available();
        if (!self) co_return;
        self->available_ = available;
        self->refresh();
    } catch (...) {
        // A check that could not be made does not close the way: the button stays as while loading.
    }
}

QCoro::Task<> LiveSetupPanel::loadProducts(QPointer<LiveSetupPanel> self, std::shared_ptr<MerchantStoreRepository> store) {
    std::vector<MerchantProduct> active;
    try {
        auto task = store->fetchProducts();
        for (MerchantProduct& p : co_await std::move(task))
            if (p.isActive) active.push_back(std::move(p));
    } catch (...) {
    }
    // A failed fetch arrives here with an empty list, so the spinner gives way to the text saying
    // that a live can go on without products.
    if (!self) co_return;
    self->products_ = active;
    self->showProducts();
}

// Three states are told apart: no value means still loading, an empty list shows the text, and a
// filled one gets a row per product. Rows are rebuilt from scratch, so ticks are restored from
// `selected_`, not from the old boxes.
void LiveSetupPanel::showProducts() {
    live_ui::clearLayout(productRows_);
    if (!products_) {
        productRows_->addWidget(live_ui::spinner(), 0, Qt::AlignHCenter);
        return;
    }
    if (products_->empty()) {
        auto* none = live_ui::mutedLabel(tr2(QStringLiteral("لا منتجات في معرضك. يمكنك البثّ بلا منتجات."),
                                             QStringLiteral("No products in your showroom. You can go live without products.")),
                                         13);
        none->setObjectName(QStringLiteral("liveNoProducts"));
        productRows_->addWidget(none);
        return;
    }
    for (const MerchantProduct& p : *products_) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("liveProduct_") + p.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        auto* tick = new QCheckBox(row);
        tick->setObjectName(QStringLiteral("liveProductTick_") + p.id);
        tick->setChecked(selected_.contains(p.id));
        tick->setAccessibleName(p.title);
        const QString id = p.id;
        // toggle() has the last word on the tick. Qt has already flipped the box when `clicked`
        // arrives, so a refused sixth product is unticked again here. setChecked() does not emit
        // `clicked`, so this does not call itself. The id is copied because the handler outlives
        // the loop.
        connect(tick, &QCheckBox::clicked, this, [this, id, tick] { tick->setChecked(toggle(id)); });
        h->addWidget(tick);
        auto* text = new QVBoxLayout;
        auto* t = live_ui::label(p.title, 14, true, row);
        t->setWordWrap(false);
        text->addWidget(t);
        text->addWidget(live_ui::mutedLabel(reelDealPriceText(QString::number(p.priceMinor)), 12, row));
        h->addLayout(text, 1);
        h->addWidget(liveThumb(44));
        productRows_->addWidget(row);
    }
}

// Returns whether the product is selected afterwards, which is what the box must show. With five
// selected, a sixth is not added and the result is false; pressing one of the five removes it and
// also gives false. The list keeps the order of ticking, and start() sends it in that order.
bool LiveSetupPanel::toggle(const QString& productId) {
    if (selected_.contains(productId)) selected_.removeAll(productId);
    else if (selected_.size() < 5) selected_ << productId;
    return selected_.contains(productId);
}

void LiveSetupPanel::setTitle(const QString& title) { title_->setText(title); }

void LiveSetupPanel::refresh() {
    // True only for a known "no": while the check is running or after it failed there is no value,
    // the comparison is false and the button stays usable.
    const bool paused = available_ == false;
    start_->setText(paused ? livePausedText() : tr2(QStringLiteral("ابدأ البثّ"), QStringLiteral("Go live")));
    start_->setEnabled(!busy_ && !paused);
    symbols::setButtonIcon(start_, busy_ ? u"hourglass_top" : u"sensors");
}

QCoro::Task<> LiveSetupPanel::start() { return runStart(QPointer<LiveSetupPanel>(this)); }

// Checks the title, asks the backend for a pass and hands it on. `busy_` covers the whole request,
// so a second press returns at once and cannot start a second live.
QCoro::Task<> LiveSetupPanel::runStart(QPointer<LiveSetupPanel> self) {
    if (!self || self->busy_) co_return;
    const QString title = self->title_->text().trimmed();
    // Counted after trimming, so blanks around a single letter do not help: " a " has size 1 and
    // is turned down before any request.
    if (title.size() < 2) {
        self->error_->setText(tr2(QStringLiteral("اكتب عنوانًا للبثّ (حرفان على الأقلّ)."), QStringLiteral("Give the live a title (at least 2 characters).")));
        self->error_->show();
        co_return;
    }
    self->busy_ = true;
    self->error_->hide();
    self->refresh();
    auto repository = self->container_.read(reelLiveRepositoryProvider);
    // A copy: ticks changed while the request is under way do not alter what was sent.
    const QStringList products = self->selected_;
    std::optional<QString> error;
    std::optional<LivePass> pass;
    try {
        pass = co_await repository->start(products, title);
    } catch (const LiveException& e) {
        error = e.refusal == LiveRefusal::quota     ? livePausedText()
                : e.refusal == LiveRefusal::already ? tr2(QStringLiteral("لديك بثّ مباشر قائم الآن."), QStringLiteral("You already have a live running."))
                                                    : liveStartFailedText();
    } catch (...) {
        error = liveStartFailedText();
    }
    // The panel may have been closed during the request; nothing of it may be read before this
    // check.
    if (!self) co_return;
    // Cleared on both ways out, before refresh(), which reads it to enable the button again.
    self->busy_ = false;
    if (error) {
        self->error_->setText(*error);
        self->error_->show();
        self->refresh();
        co_return;
    }
    self->container_.read(platform::hapticsProvider)->mediumImpact();
    self->refresh();
    if (self->onStarted_) {
        // No error means start() returned, so the pass is set. A given callback replaces the
        // navigation below.
        self->onStarted_(*pass);
    } else if (auto router = self->container_.read(goRouterProvider)) {
        // The setup page is popped first, so leaving the host screen does not lead back to it. The
        // pop may take this panel with it, so from here on only the locals `router` and `pass` are
        // used.
        router->pop();
        router->push(QStringLiteral("/zenvar-live/host"), *pass);
    }
}

// ---- shared screen body --------------------------------------------------------------------

LiveScreenBase::LiveScreenBase(di::ProviderContainer& container, bool publishing, QWidget* parent) : QWidget(parent), container_(container) {
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LiveHostScreen,LiveViewerScreen{background:black;}"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    QPointer<LiveScreenBase> self(this);
    // The room calls back through a QPointer and not `this`, because a coroutine can keep the room
    // state alive after the screen. render() is virtual, so the host's or viewer's own version
    // runs.
    room_ = std::make_shared<LiveRoomState>(container, publishing, [self] {
        if (self) self->render();
    });
    // The default way out pops the route, and only when there is one beneath it. Being a
    // replaceable function, it lets whoever embeds the screen decide what closing means.
    onClose = [this] {
        if (auto router = container_.read(goRouterProvider); router && router->canPop()) router->pop();
    };
}

// The callback must go before the rest of the screen is torn down: the QPointer inside it clears
// only later, in the Qt base destructors, and until then would still let a redraw through.
LiveScreenBase::~LiveScreenBase() { room_->screenGone(); }

// Creates the widgets both screens share, so each subclass calls it before adding to `topRow_` or
// `bottom_` and before its first render(). All layers sit in the same grid cell and cover one
// another in order of creation: video, spinner, overlay, then the notice on top.
void LiveScreenBase::build(bool withProducts) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    videoHost_ = new QWidget(this);
    new QVBoxLayout(videoHost_);
    videoHost_->layout()->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(videoHost_, 0, 0);
    spinner_ = live_ui::spinner(this);
    grid->addWidget(spinner_, 0, 0, Qt::AlignCenter);
    noVideoHere_ = liveWhite(tr2(QStringLiteral("لا يعرض هذا الجهاز فيديو البثّ المباشر."), QStringLiteral("Live video isn't shown on this computer.")), 12, false, this);
    noVideoHere_->setObjectName(QStringLiteral("liveNoVideoHere"));
    noVideoHere_->setAlignment(Qt::AlignCenter);
    noVideoHere_->hide();
    grid->addWidget(noVideoHere_, 0, 0, Qt::AlignCenter);

    auto* overlay = new QWidget(this);
    auto* column = new QVBoxLayout(overlay);
    column->setContentsMargins(12, 12, 12, 12);
    topRow_ = new QHBoxLayout;
    auto* live = new QLabel(tr2(QStringLiteral("مباشر"), QStringLiteral("LIVE")), overlay);
    live->setObjectName(QStringLiteral("liveBadge"));
    live->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:800;border-radius:8px;padding:2px 8px;")
                            .arg(fillUnder(QColor(0xE5, 0x48, 0x4D), Qt::white).name()));
    topRow_->addWidget(live);
    auto* eye = new QLabel(overlay);
    symbols::setGlyph(eye, u"visibility", 14);
    eye->setStyleSheet(QStringLiteral("color:white;background:rgba(0,0,0,0.55);border-radius:8px;padding:2px 4px;"));
    topRow_->addWidget(eye);
    badgeCount_ = new QLabel(overlay);
    badgeCount_->setObjectName(QStringLiteral("liveBadgeCount"));
    // The text mixes a count and a clock; a fixed direction keeps the count on the left in an
    // Arabic layout too.
    badgeCount_->setLayoutDirection(Qt::LeftToRight);
    badgeCount_->setStyleSheet(QStringLiteral("background:rgba(0,0,0,0.55);color:white;border-radius:8px;padding:2px 8px;"));
    topRow_->addWidget(badgeCount_);
    column->addLayout(topRow_);
    column->addStretch();
    chatLines_ = new QVBoxLayout;
    chatLines_->setSpacing(4);
    column->addLayout(chatLines_);
    bottom_ = new QVBoxLayout;
    column->addLayout(bottom_);
    chatInput_ = new QWidget(overlay);
    auto* input = new QHBoxLayout(chatInput_);
    input->setContentsMargins(0, 0, 0, 0);
    chatField_ = new QLineEdit(chatInput_);
    chatField_->setObjectName(QStringLiteral("liveChatField"));
    // The same limit chatText() cuts to, so the field does not take text that would be shortened
    // on sending.
    chatField_->setMaxLength(LiveRoomState::kChatMax);
    chatField_->setPlaceholderText(tr2(QStringLiteral("اكتب تعليقًا…"), QStringLiteral("Add a comment…")));
    chatField_->setStyleSheet(QStringLiteral("QLineEdit{background:rgba(0,0,0,0.45);color:white;border-radius:16px;padding:6px 12px;}"));
    connect(chatField_, &QLineEdit::returnPressed, this, [this] { sendChat(); });
    input->addWidget(chatField_, 1);
    auto* send = liveRoundIcon(u"send", tr2(QStringLiteral("أرسل"), QStringLiteral("Send")), QStringLiteral("liveChatSend"));
    connect(send, &QAbstractButton::clicked, this, [this] { sendChat(); });
    input->addWidget(send);
    column->addWidget(chatInput_);
    grid->addWidget(overlay, 0, 0);
    (void)withProducts;

    notice_ = new QWidget(this);
    notice_->setObjectName(QStringLiteral("liveNotice"));
    // Shown, it hides the room under it from the keyboard and a screen reader.
    notice_->setProperty("coversBelow", true);
    notice_->setAttribute(Qt::WA_StyledBackground);
    notice_->setStyleSheet(QStringLiteral("#liveNotice{background:rgba(0,0,0,0.7);}"));
    auto* nv = new QVBoxLayout(notice_);
    nv->addStretch();
    auto* camera = new QLabel(notice_);
    symbols::setGlyph(camera, u"videocam_off", 48);
    camera->setStyleSheet(QStringLiteral("color:white;"));
    nv->addWidget(camera, 0, Qt::AlignHCenter);
    noticeText_ = liveWhite(QString(), 18, true, notice_);
    noticeText_->setObjectName(QStringLiteral("liveNoticeText"));
    noticeText_->setAlignment(Qt::AlignCenter);
    nv->addWidget(noticeText_);
    auto* close = live_ui::filledButton(notice_);
    close->setObjectName(QStringLiteral("liveNoticeClose"));
    close->setText(tr2(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    connect(close, &QAbstractButton::clicked, this, [this] { requestClose(); });
    nv->addWidget(close, 0, Qt::AlignHCenter);
    nv->addStretch();
    notice_->hide();
    grid->addWidget(notice_, 0, 0);
}

void LiveScreenBase::requestClose() {
    if (onClose) onClose();
}

// Brings the video widget in line with the room; render() calls it each time. When the room is
// closed the view is deleted, and when a room is open without a view one is asked for. A null
// answer is accepted, and the next render asks again.
void LiveScreenBase::placeVideo() {
    const auto& media = room_->media;
    if (!media && video_) {
        delete video_;
        video_ = nullptr;
    }
    if (media && !video_)
        if ((video_ = media->videoView())) videoHost_->layout()->addWidget(video_);
    // Having no view is not enough to show this text, as the video may still be on its way; the
    // media must say that it cannot be shown here.
    noVideoHere_->setVisible(media && !video_ && media->videoUnavailableHere());
}

void LiveScreenBase::setNotice(const QString& text) {
    notice_->setVisible(!text.isEmpty());
    noticeText_->setText(text);
    // Widgets added to the screen after build() would otherwise lie above the notice.
    if (!text.isEmpty()) notice_->raise();
}

// Redraws the shared parts from the room state. It runs at least once a second while the room's
// clock ticks, so it must stay cheap and keep nothing in the chat widgets, which are thrown away
// each time.
void LiveScreenBase::render() {
    placeVideo();
    badgeCount_->setText(QStringLiteral("%1  %2").arg(room_->viewerCount).arg(room_->elapsed()));
    live_ui::clearLayout(chatLines_);
    const auto& chat = room_->chat;
    const int shown = std::min<int>(LiveRoomState::kChatShown, int(chat.size()));
    for (int i = 0; i < shown; ++i) {
        // Picks the newest lines, oldest of them first: with 40 kept and 6 shown, the indexes run
        // from 34 to 39.
        const LiveChatLine& line = chat[chat.size() - shown + i];
        // Older lines fade. With six shown the first gets 0.45 + 0.55 / 6, about 0.54, and the
        // last gets 1. A single line gets 1 at once, and with no lines the loop does not run, so
        // there is no division by zero.
        const double opacity = 0.45 + 0.55 * double(i + 1) / double(shown);
        auto* bubble = new QLabel;
        bubble->setObjectName(QStringLiteral("liveChatLine"));
        bubble->setTextFormat(Qt::RichText);
        bubble->setWordWrap(true);
        bubble->setMaximumWidth(300);
        // The label reads rich text, so name and message are escaped: a typed <b> appears as those
        // characters and does not turn the line bold. A line without a name gets no empty gap in
        // front.
        const QString name = line.name.isEmpty() ? QString() : QStringLiteral("<b style='color:#F2D58A'>%1</b>&nbsp;&nbsp;").arg(line.name.toHtmlEscaped());
        bubble->setText(name + line.text.toHtmlEscaped());
        bubble->setStyleSheet(QStringLiteral("background:rgba(0,0,0,%1);color:rgba(255,255,255,%2);border-radius:10px;padding:4px 8px;")
                                  .arg(0.45 * opacity)
                                  .arg(opacity));
        // The stretch beside the bubble takes the spare width, so a short line stays a small
        // bubble at the row's start.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(bubble, 0);
        row->addStretch(1);
        // A word-wrapping label tends to settle for a narrow, tall shape. The minimum makes it as
        // wide as its text plus 24, up to the 300 cap: 120 px of text gives 144, and 400 px gives
        // 300 and wraps.
        bubble->setMinimumWidth(std::min(300, bubble->fontMetrics().horizontalAdvance(bubble->text().remove(QRegularExpression(QStringLiteral("<[^>]*>")))) + 24));
        chatLines_->addWidget(holder);
    }
}

QCoro::Task<bool> LiveScreenBase::sendChat() {
    const QString typed = chatField_->text();
    // Blank input returns before the field is cleared, so what was typed stays there.
    if (!live_rules::chatText(typed)) co_return false;
    // Cleared before the send is awaited, so pressing Enter twice does not send the line twice.
    chatField_->clear();
    // The local pointer is what the coroutine uses from here on; the screen may be deleted while
    // the message is going out.
    auto room = room_;
    co_return co_await room->sendChat(typed);
}

QCoro::Task<> LiveScreenBase::loadDeal(QString productId) {
    // An entry without a deal means that loading is under way or has failed. Either way the key
    // exists, so each product is fetched once per screen, however often render() asks for it.
    if (deals_.count(productId)) co_return;
    deals_[productId] = std::nullopt;
    co_await runLoadDeal(QPointer<LiveScreenBase>(this), container_.read(merchantStoreRepositoryProvider), productId);
}

QCoro::Task<> LiveScreenBase::runLoadDeal(QPointer<LiveScreenBase> self, std::shared_ptr<MerchantStoreRepository> store, QString productId) {
    std::optional<ReelDeal> deal;
    try {
        auto task = store->fetchReelDeal(productId);
        deal = co_await std::move(task);
    } catch (...) {
    }
    // A failed fetch also passes through here: it stores an empty deal again and redraws, and the
    // product stays without details.
    if (!self) co_return;
    self->deals_[productId] = deal;
    self->render();
}

// ---- host ------------------------------------------------------------------------------------

LiveHostScreen::LiveHostScreen(di::ProviderContainer& container, LivePass pass, QWidget* parent)
    : LiveScreenBase(container, true, parent), pass_(std::move(pass)) {
    setObjectName(QStringLiteral("liveHostScreen"));
    // The room must know the live before anything starts: without `liveId` the heartbeat returns
    // at once, and `startedAt` from the pass makes the clock count from the backend's start time,
    // not from the opening of this screen.
    room_->liveId = pass_.live.id;
    room_->startedAt = pass_.live.startedAt;
    room_->pinnedProductId = pass_.live.pinnedProductId;
    room_->hostUserId = pass_.live.hostUserId;
    room_->productIds = pass_.live.productIds;
    build(!pass_.live.productIds.isEmpty());
    topRow_->addStretch();
    auto* flip = liveRoundIcon(u"flip_camera_android", tr2(QStringLiteral("قلب الكاميرا"), QStringLiteral("Flip camera")), QStringLiteral("liveFlipCamera"));
    connect(flip, &QAbstractButton::clicked, this, [this] {
        // Read at the time of the press, since the room may not be open yet or may be closed
        // already.
        if (auto media = room_->media) media->switchCamera();
    });
    topRow_->addWidget(flip);
    endButton_ = live_ui::filledButton(this, "#E5484D", "#FFFFFF");
    endButton_->setObjectName(QStringLiteral("liveEndButton"));
    endButton_->setText(tr2(QStringLiteral("إنهاء"), QStringLiteral("End")));
    connect(endButton_, &QAbstractButton::clicked, this, [this] { end(); });
    topRow_->addWidget(endButton_);
    if (!pass_.live.productIds.isEmpty()) {
        auto* scroll = new QScrollArea;
        scroll->setFixedHeight(74);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
        chips_ = new QWidget;
        new QHBoxLayout(chips_);
        chips_->layout()->setContentsMargins(0, 0, 0, 0);
        scroll->setWidget(chips_);
        bottom_->addWidget(scroll);
        // Comes after the chips row exists, because each loaded deal redraws it.
        for (const QString& id : pass_.live.productIds) loadDeal(id);
    }
    render();
    // Last in the constructor: a coroutine runs at once up to its first real wait and may reach
    // render(), which needs the widgets above.
    go();
}

QCoro::Task<> LiveHostScreen::go() { return runGo(QPointer<LiveHostScreen>(this), room_, &container_, pass_); }

// Brings the host on air: permissions first, then the room. It works on its own copies of the
// room, the container pointer and the pass, because the screen can be closed while a permission is
// being asked.
QCoro::Task<> LiveHostScreen::runGo(QPointer<LiveHostScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c, LivePass pass) {
    auto permissions = c->read(chatCallPermissionsProvider);
    const di::LiveContainer liveContainer(c);
    const bool camera = co_await permissions->ensureCamera();
    // Asked even when the camera was refused; both are needed to go on.
    const bool microphone = co_await permissions->ensureMicrophone();
    bool onAir = false;
    if (camera && microphone && !room->gone()) {
        try {
            co_await room->openRoom(pass.url, pass.token);
            // openRoom() also returns normally when the screen went during the join, after leaving
            // the late room, so a return without an error does not yet mean on air.
            onAir = !room->gone();
        } catch (...) {
        }
    }
    // The pass belongs to a live the backend has already started. If the host does not get on air,
    // through a refused permission, a failed join or a closed screen, the backend is told to end
    // it. The container is used only if it is still there.
    if (!onAir && liveContainer) {
        try {
            co_await c->read(reelLiveRepositoryProvider)->end(pass.live.id);
        } catch (...) {
        }
    }
    if (!self) co_return;
    self->starting_ = false;
    self->failed_ = !onAir;
    self->render();
}

// Shows a product to the viewers, or takes it away when it is the one already showing: with A
// pinned, pressing A sends a null pin and pressing B replaces A.
QCoro::Task<> LiveHostScreen::pin(QString productId) {
    container_.read(platform::hapticsProvider)->selectionClick();
    auto room = room_;
    const std::optional<QString> target = room->pinnedProductId == productId ? std::nullopt : std::optional<QString>(productId);
    // Set here directly, because the host's room ignores pin messages that come from the room. The
    // chips change before any network answer.
    room->pinnedProductId = target;
    render();
    const json::Object message{{QStringLiteral("t"), QStringLiteral("pin")}, {QStringLiteral("p"), target ? json::Value(*target) : json::Value()}};
    // The screen (and its container) may go while the message is sent: nothing of `this` is read after.
    const di::LiveContainer liveContainer(container_);
    if (auto media = room->media) {
        auto sending = media->send(message);
        co_await std::move(sending);
    }
    di::ProviderContainer* c = liveContainer.get();
    if (!room->liveId || !c) co_return;
    // The room message has already reached out to the viewers in the room; this call stores the
    // pin for the heartbeat answers. If it fails, the next heartbeat puts the backend's pin back
    // in the state.
    try {
        co_await c->read(reelLiveRepositoryProvider)->pin(*room->liveId, target);
    } catch (...) {
    }
}

QCoro::Task<> LiveHostScreen::end() { return runEnd(QPointer<LiveHostScreen>(this), room_, &container_); }

QCoro::Task<> LiveHostScreen::runEnd(QPointer<LiveHostScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c) {
    // After a failed start or an ended live there is nothing left to end, so no question is asked.
    if (!self || self->failed_ || room->ended) co_return;
    AppConfirmDialogOptions ask;
    ask.title = tr2(QStringLiteral("إنهاء البثّ للجميع؟"), QStringLiteral("End the live for everyone?"));
    ask.cancelLabel = tr2(QStringLiteral("استمرّ"), QStringLiteral("Keep going"));
    ask.confirmLabel = tr2(QStringLiteral("إنهاء"), QStringLiteral("End"));
    ask.confirmColor = QColor(0xE5, 0x48, 0x4D);
    const bool yes = co_await live_ui::confirm(QPointer<QWidget>(self.data()), ask, QStringLiteral("liveEndConfirm"));
    // The dialog can outlast the screen; an answer given after that ends nothing.
    if (!yes || !self) co_return;
    const json::Object message{{QStringLiteral("t"), QStringLiteral("end")}};
    const di::LiveContainer liveContainer(c);
    // The order matters: viewers are told while the room is still open, then the backend, and only
    // then is the room closed, since closing empties `media` and nothing could be sent any more.
    if (auto media = room->media) {
        auto sending = media->send(message);
        co_await std::move(sending);
    }
    if (room->liveId && liveContainer) {
        try {
            co_await c->read(reelLiveRepositoryProvider)->end(*room->liveId);
        } catch (...) {
        }
    }
    co_await room->closeRoom();
    if (self) self->requestClose();
}

void LiveHostScreen::render() {
    LiveScreenBase::render();
    spinner_->setVisible(starting_);
    if (endButton_) endButton_->setEnabled(!failed_ && !room_->ended);
    // A live that did not start or has ended takes no more comments.
    chatInput_->setVisible(!failed_ && !room_->ended);
    // A failed start is named first, since the backend may report that same live as ended too.
    setNotice(failed_ ? liveStartFailedText() : room_->ended ? tr2(QStringLiteral("انتهى البثّ."), QStringLiteral("The live has ended.")) : QString());
    if (!chips_) return;
    // Chips are rebuilt on each render, so the pin mark and the loaded titles always come from the
    // current state.
    live_ui::clearLayout(static_cast<QBoxLayout*>(chips_->layout()));
    for (const QString& id : pass_.live.productIds) {
        const bool pinned = room_->pinnedProductId == id;
        const auto found = deals_.find(id);
        const std::optional<ReelDeal> deal = found == deals_.end() ? std::nullopt : found->second;
        auto* chip = new QPushButton;
        chip->setObjectName(QStringLiteral("liveHostProduct_") + id);
        chip->setFixedWidth(190);
        chip->setMinimumHeight(64);
        chip->setStyleSheet(QStringLiteral("QPushButton{background:rgba(0,0,0,0.55);color:white;text-align:left;padding:6px;border-radius:10px;border:%1;}")
                                .arg(pinned ? QStringLiteral("2px solid #E0B04A") : QStringLiteral("1px solid rgba(255,255,255,0.25)")));
        // The pinned mark takes the place of the price, and a product still loading has an empty
        // second line.
        const QString second = pinned ? tr2(QStringLiteral("معروض الآن"), QStringLiteral("Showing now")) : deal ? reelDealPriceText(deal->priceMinor) : QString();
        // A long product title is elided to the chip's fixed width; the whole title is its tool tip.
        const QString title = deal ? deal->title : QStringLiteral("…");
        // The width left for the title is 190 - 16 = 174 px.
        chip->setText(chip->fontMetrics().elidedText(title, Qt::ElideRight, 190 - 16) + QLatin1Char('\n') + second);
        if (deal) chip->setToolTip(title);
        connect(chip, &QAbstractButton::clicked, this, [this, id] { pin(id); });
        chips_->layout()->addWidget(chip);
    }
}

void LiveHostScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    // With the live running, Escape goes through the same question as the End button; it closes
    // directly only when nothing is left to end.
    if (failed_ || room_->ended) requestClose();
    else end();
}

// ---- viewer ------------------------------------------------------------------------------------

LiveViewerScreen::LiveViewerScreen(di::ProviderContainer& container, QString liveId, QWidget* parent) : LiveScreenBase(container, false, parent) {
    setObjectName(QStringLiteral("liveViewerScreen"));
    // The only thing known before joining. go() reads the id from here, and the other fields are
    // filled from the pass.
    room_->liveId = liveId;
    build(false);
    hostName_ = liveWhite(QString(), 14, true, this);
    hostName_->setWordWrap(false);
    topRow_->addWidget(hostName_, 1);
    auto* close = liveRoundIcon(u"close", tr2(QStringLiteral("إغلاق"), QStringLiteral("Close")), QStringLiteral("liveClose"));
    connect(close, &QAbstractButton::clicked, this, [this] { requestClose(); });
    topRow_->addWidget(close);
    render();
    go();
}

QCoro::Task<> LiveViewerScreen::go() { return runGo(QPointer<LiveViewerScreen>(this), room_, &container_, room_->liveId.value_or(QString())); }

// Joins the live, fills the room state, then opens the media room. A refusal from the join and a
// failure to open the room both end in `refusal_`, which render() turns into a notice.
QCoro::Task<> LiveViewerScreen::runGo(QPointer<LiveViewerScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c, QString liveId) {
    std::optional<LiveRefusal> refusal;
    try {
        const LivePass pass = co_await c->read(reelLiveRepositoryProvider)->join(liveId);
        // The screen closed during the join, so the room is not opened at all.
        if (!self || room->gone()) co_return;
        self->live_ = pass.live;
        room->startedAt = pass.live.startedAt;
        room->pinnedProductId = pass.live.pinnedProductId;
        room->viewerCount = pass.live.viewerCount;
        // The host id and product list must be set before openRoom(): onMessage() drops pins and
        // ends from an unknown host, and pins for products outside the list.
        room->hostUserId = pass.live.hostUserId;
        room->productIds = pass.live.productIds;
        // Fetched ahead of any pin, so a product can be shown as soon as the host picks it.
        for (const QString& id : pass.live.productIds) self->loadDeal(id);
        // Shows the host's name and the count while the media room is still connecting.
        self->render();
        co_await room->openRoom(pass.url, pass.token);
    } catch (const LiveException& e) {
        refusal = e.refusal;
    } catch (...) {
        refusal = LiveRefusal::other;
    }
    // On success nothing is left to do here; later redraws come from the room's events and timers.
    if (!self || !refusal) co_return;
    self->refusal_ = refusal;
    self->render();
}

void LiveViewerScreen::buy(const QString& productId) {
    container_.read(platform::hapticsProvider)->selectionClick();
    // The offer page opens over the live, which goes on underneath.
    if (auto router = container_.read(goRouterProvider)) router->push(AppRoutes::offerLinkPath(productId));
}

void LiveViewerScreen::render() {
    LiveScreenBase::render();
    // The end can be learned in two ways: from the room or heartbeat while watching, or from the
    // join being refused because the live was over.
    const bool ended = room_->ended || refusal_ == LiveRefusal::ended;
    spinner_->setVisible(!refusal_ && !video_ && !room_->ended);
    setNotice(ended      ? tr2(QStringLiteral("انتهى هذا البثّ."), QStringLiteral("This live has ended."))
              : refusal_ ? tr2(QStringLiteral("لا يمكن مشاهدة هذا البثّ الآن."), QStringLiteral("This live can't be watched right now."))
                         : QString());
    // The live's title stands in when the host has no name; before the join answers, the label is
    // empty.
    if (hostName_) hostName_->setText(live_ ? live_->hostName.value_or(live_->title) : QString());
    chatInput_->setVisible(!refusal_ && !room_->ended);
    // The card is rebuilt each time, so the old one goes first. The pointer is cleared at once
    // because the returns below may leave no card at all.
    delete pinned_;
    pinned_ = nullptr;
    if (!room_->pinnedProductId || room_->ended) return;
    const auto found = deals_.find(*room_->pinnedProductId);
    if (found == deals_.end()) {
        // A product not fetched yet is loaded here, and the arriving deal calls render() again.
        // Returning directly matters: if the load finishes without waiting, that inner render has
        // already built the card.
        loadDeal(*room_->pinnedProductId);
        return;
    }
    // Still loading or failed: no card is shown without a title and a price.
    if (!found->second) return;
    const ReelDeal deal = *found->second;
    pinned_ = new QWidget;
    pinned_->setObjectName(QStringLiteral("livePinnedProduct"));
    pinned_->setAttribute(Qt::WA_StyledBackground);
    pinned_->setStyleSheet(QStringLiteral("#livePinnedProduct{background:rgba(0,0,0,0.6);border:1px solid #E0B04A;border-radius:14px;}"));
    auto* h = new QHBoxLayout(pinned_);
    h->addWidget(liveThumb(54));
    auto* text = new QVBoxLayout;
    text->addWidget(liveWhite(deal.title, 14, true));
    auto* price = live_ui::label(reelDealPriceText(deal.priceMinor), 13, true);
    price->setStyleSheet(QStringLiteral("color:#E0B04A;"));
    text->addWidget(price);
    h->addLayout(text, 1);
    auto* buyButton = live_ui::filledButton(pinned_, "#E0B04A", "#000000");
    buyButton->setObjectName(QStringLiteral("liveBuyButton"));
    buyButton->setText(deal.soldOut ? tr2(QStringLiteral("نفد"), QStringLiteral("Sold out")) : tr2(QStringLiteral("اشترِ بصفقة مضمونة"), QStringLiteral("Buy with a guaranteed deal")));
    // A live that cannot be watched sells nothing: its product stays in view, dimmed with it.
    buyButton->setEnabled(!deal.soldOut && !refusal_);
    const QString id = deal.id;
    connect(buyButton, &QAbstractButton::clicked, this, [this, id] { buy(id); });
    h->addWidget(buyButton);
    // Adding it to the layout gives the card its parent and shows it under the chat lines.
    bottom_->addWidget(pinned_);
}

void LiveViewerScreen::keyPressEvent(QKeyEvent* event) {
    // A viewer leaves without a question, as this closes only their own view.
    if (event->key() == Qt::Key_Escape) return requestClose();
    QWidget::keyPressEvent(event);
}
