/*
 * Shows one picture or video over the whole window, on a black page with a title bar. A push
 * function makes the page, puts a picture or video screen in it as the body, and waits until the
 * page is closed. Both screens keep a stack of spinner, message and content, and switch it as
 * loading succeeds or fails. Loading can end after the user has closed the page, so the callbacks
 * and coroutines check through a QPointer that the screen still exists.
 */
#include "app/features/chat/presentation/media/chat_media_viewer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/user_content.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/media/chat_attachment_images.h"
#include "app/platform/media_player_view.h"

namespace {

QString viewerOpenFailed() {
    return tr2(QStringLiteral("تعذّر فتح المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't open the attachment. Please try again."));
}
QString viewerPlayFailed() {
    return tr2(QStringLiteral("تعذّر تشغيل الفيديو. حاول مرة أخرى."), QStringLiteral("Couldn't play the video. Try again."));
}

QLabel* viewerMessage(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("chatViewerMessage"));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 15px; padding: 24px;"));
    return l;
}

QWidget* viewerSpinner(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    auto* bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("chatViewerProgress"));
    // An empty range turns the bar into a busy indicator, since no progress is known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(120, 4);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: #333; border: none; } QProgressBar::chunk { background: white; }"));
    l->addWidget(bar, 0, Qt::AlignCenter);
    return box;
}

}  // namespace

// A name made only of blanks counts as missing: "  " on an image gives "Photo". A usable name is
// returned as it is, untrimmed.
QString chatViewerTitle(const ChatAttachment& a) {
    if (a.filename && !a.filename->trimmed().isEmpty()) return *a.filename;
    if (a.kind == ChatMessageType::video) return tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message"));
    return tr2(QStringLiteral("صورة"), QStringLiteral("Photo"));
}

// ---- page ------------------------------------------------------------------------------

ChatMediaViewerPage::ChatMediaViewerPage(QWidget* window, QString title, std::function<void()> openExternally, bool keyedAction)
    : QWidget(window) {
    setObjectName(QStringLiteral("chatMediaViewerPage"));
    // A plain QWidget subclass paints its style sheet background only with this attribute; without
    // it the window below would show through.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chatMediaViewerPage { background: black; }"));
    // The page must be able to take the focus, or Escape would not reach keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    // Set before the bar is built, because the back arrow is chosen from layoutDirection() further
    // down.
    if (!RuntimeLocalizations::isEnglish()) setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("chatViewerBar"));
    bar->setStyleSheet(QStringLiteral("background: black;"));
    // Laid out like every other page's bar: the back arrow at the start, the title, the action.
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    auto* close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("chatViewerCloseButton"));
    symbols::setGlyph(close, symbols::backName(layoutDirection()), 22);
    close->setToolTip(tr2(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
    connect(close, &QToolButton::clicked, this, [this] { closePage(); });
    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("chatViewerTitle"));
    title_->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));
    title_->setText(title);
    markUserContent(title_);  // the file's own name
    title_->setMinimumWidth(40);
    // The label's wish for width is ignored, so a long file name is cut off instead of pushing the
    // buttons out or widening the window. The minimum keeps 40 pixels of it.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* share = new QToolButton(bar);
    if (keyedAction) share->setObjectName(QStringLiteral("chatViewerOpenExternallyButton"));
    symbols::setGlyph(share, u"open_in_new", 22);
    share->setToolTip(tr2(QStringLiteral("فتح أو مشاركة خارج التطبيق"), QStringLiteral("Open or share outside the app")));
    share->setAutoRaise(true);
    share->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
    connect(share, &QToolButton::clicked, this, [openExternally] {
        if (openExternally) openExternally();
    });
    row->addWidget(close);
    row->addWidget(title_, 1);
    row->addWidget(share);
    column->addWidget(bar);
    // The page is a plain child, not part of the window's layout, so it takes the window's size
    // itself and watches it for later resizes.
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
}

// The page can also be destroyed together with its window, without closePage(). Setting the flag
// here too lets a waiting push function finish in that case.
ChatMediaViewerPage::~ChatMediaViewerPage() { closed_.set(true); }

QString ChatMediaViewerPage::title() const { return title_->text(); }

void ChatMediaViewerPage::setBody(QWidget* body) {
    body->setParent(this);
    // The cast relies on the column layout made in the constructor. The stretch of 1 gives the
    // body all the height below the 56-pixel bar.
    static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
}

void ChatMediaViewerPage::closePage() {
    // Hides at once, then reports, and leaves the deletion to the event loop, because this runs
    // inside a handler of the page's own button or key press.
    hide();
    closed_.set(true);
    deleteLater();
}

bool ChatMediaViewerPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The event is only watched, not consumed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ChatMediaViewerPage::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        closePage();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- zoomable picture --------------------------------------------------------------------

ChatZoomImageView::ChatZoomImageView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatViewerImage"));
    // Without tracking, move events come only while a button is held, so mouseMoveEvent() can
    // treat each one as a drag.
    setMouseTracking(false);
}

bool ChatZoomImageView::setImageBytes(const QByteArray& bytes) {
    // Decodes into a local first, so bytes that cannot be read, empty ones included, leave the
    // current picture, zoom and pan as they were.
    QPixmap px;
    if (!px.loadFromData(bytes)) return false;
    pixmap_ = px;
    zoom_ = 1.0;
    pan_ = {};
    update();
    return true;
}

void ChatZoomImageView::setZoom(double z) {
    zoom_ = std::clamp(z, 1.0, kMaxZoom);
    // The clamp yields exactly 1.0 at the lower end, so this comparison is reliable. At that size
    // the whole picture fits, and an old pan would only leave it off centre.
    if (zoom_ == 1.0) pan_ = {};
    update();
}

void ChatZoomImageView::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Zoom 1 means fitted to the view, not the picture's own pixels. A 1000x500 picture in a
    // 400x800 view is fitted to 400x200; at zoom 2 it is drawn 800x400 around the centre (200,
    // 400), so its left edge lies at -200 and is cut off.
    const QSizeF fitted = QSizeF(pixmap_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QSizeF shown = fitted * zoom_;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + pan_;
    p.drawPixmap(QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown), pixmap_, QRectF(pixmap_.rect()));
}

void ChatZoomImageView::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 for one notch of a usual wheel, so a notch up multiplies the zoom by 1.2 and
    // a notch down divides it by 1.2. Fine wheels and touchpads send parts of that: 60 gives about
    // 1.095.
    const double steps = e->angleDelta().y() / 120.0;
    setZoom(zoom_ * std::pow(1.2, steps));
    e->accept();
}

void ChatZoomImageView::mousePressEvent(QMouseEvent* e) { last_ = e->position().toPoint(); }

void ChatZoomImageView::mouseMoveEvent(QMouseEvent* e) {
    if (zoom_ <= 1.0) return;
    const QPoint now = e->position().toPoint();
    // Adds just the step since the last event, so the picture follows the pointer one to one at
    // any zoom.
    pan_ += QPointF(now - last_);
    last_ = now;
    update();
}

// Any enlargement, even a slight one from the wheel, goes back to fitted; only a fitted picture
// jumps to 2.5.
void ChatZoomImageView::mouseDoubleClickEvent(QMouseEvent*) { setZoom(zoom_ > 1.0 ? 1.0 : 2.5); }

// ---- picture viewer ------------------------------------------------------------------------

ChatImageViewerScreen::ChatImageViewerScreen(di::ProviderContainer& container, QString conversationId, ChatAttachment attachment,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    auto* spinner = viewerSpinner(stack_);
    message_ = viewerMessage(stack_);
    image_ = new ChatZoomImageView(stack_);
    // The first widget added becomes the current one, so the spinner shows until something else is
    // chosen.
    stack_->addWidget(spinner);
    stack_->addWidget(message_);
    stack_->addWidget(image_);
    l->addWidget(stack_);
    // The sender's own picture shows from its bytes, without a download.
    if (attachment.localImageBytes && !attachment.localImageBytes->isEmpty()) {
        showBytes(*attachment.localImageBytes);
        return;
    }
    // The listener can be called in the constructor itself when a value is already there, so the
    // stack and its pages have to exist before this point.
    QPointer<ChatImageViewerScreen> self(this);
    entry_ = container.listen<di::AsyncValue<QByteArray>, ChatAttachmentImageKey>(
        chatAttachmentImageProvider(ChatAttachmentImageKey{attachment.id, conversationId}),
        [self](const di::AsyncValue<QByteArray>*, const di::AsyncValue<QByteArray>& v) {
            if (!self) return;
            if (v.hasError()) self->showFailure();
            else if (v.hasData() && !v.isLoading()) self->showBytes(*v.data());
        },
        /*fireImmediately=*/true);
}

void ChatImageViewerScreen::showBytes(const QByteArray& bytes) {
    // Bytes that arrive but are no readable picture end in the same message as a failed download.
    if (!image_->setImageBytes(bytes)) {
        showFailure();
        return;
    }
    phase_ = Phase::shown;
    stack_->setCurrentWidget(image_);
}

void ChatImageViewerScreen::showFailure() {
    phase_ = Phase::failed;
    message_->setText(viewerOpenFailed());
    stack_->setCurrentWidget(message_);
}

// ---- video viewer ----------------------------------------------------------------------------

ChatVideoViewerScreen::ChatVideoViewerScreen(UrlLoader loadUrl, QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    auto* spinner = viewerSpinner(stack_);
    message_ = viewerMessage(stack_);
    videoBox_ = new QWidget(stack_);
    auto* vl = new QVBoxLayout(videoBox_);
    vl->setContentsMargins(0, 0, 0, 8);
    try {
        // A throw here must not leave the constructor. The rest of the screen is still built, and
        // start() reports the failure once it finds no view.
        video_ = platform::createMediaPlayerView(videoBox_);
    } catch (const std::exception& e) {
        // An incomplete installation: the viewer says it cannot play.
        qWarning("%s", e.what());
    }
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(12, 0, 12, 0);
    playButton_ = new QToolButton(videoBox_);
    playButton_->setObjectName(QStringLiteral("chatVideoPlayButton"));
    playButton_->setAutoRaise(true);
    playButton_->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"));
    connect(playButton_, &QToolButton::clicked, this, [this] { togglePlay(); });
    bar_ = new QSlider(Qt::Horizontal, videoBox_);
    bar_->setObjectName(QStringLiteral("chatVideoProgress"));
    bar_->setAccessibleName(tr2(QStringLiteral("موضع التشغيل"), QStringLiteral("Playback position")));
    controls->addWidget(playButton_);
    controls->addWidget(bar_, 1);
    if (video_) vl->addWidget(video_, 1);
    vl->addLayout(controls);
    stack_->addWidget(spinner);
    stack_->addWidget(message_);
    stack_->addWidget(videoBox_);
    l->addWidget(stack_);
    // Comes last, because the task may run on at once when the address is ready, and it uses the
    // widgets made above.
    chatDetach(start(std::move(loadUrl)));
}

ChatVideoViewerScreen::~ChatVideoViewerScreen() {
    // The view is a child and is deleted only after this body, so it is stopped here while it
    // still exists.
    if (player_) player_->stop();
}

QCoro::Task<> ChatVideoViewerScreen::start(UrlLoader loadUrl) {
    // The screen may be deleted while the address loads. After the await, self is checked before a
    // member is touched, on the failing path as well.
    QPointer<ChatVideoViewerScreen> self(this);
    QUrl url;
    try {
        auto t = loadUrl();
        url = co_await std::move(t);
    } catch (...) {
        if (self) showFailure();
        co_return;
    }
    // Closed meanwhile: no player is made, nothing plays.
    if (!self) co_return;
    if (!video_) {
        showFailure();
        co_return;
    }
    // Set only now, so togglePlay() does nothing while the address is still loading.
    player_ = video_;
    // Connected before the source is set, so that early reports of length and position are not
    // missed.
    connect(player_, &platform::MediaPlayerView::errorOccurred, this, [this] { showFailure(); });
    connect(player_, &platform::MediaPlayerView::playingChanged, this, [this] { refreshButton(); });
    connect(player_, &platform::MediaPlayerView::durationChanged, this, [this](qint64 d) { bar_->setRange(0, int(d)); });
    connect(player_, &platform::MediaPlayerView::positionChanged, this, [this](qint64 p) {
        // While the user holds the handle, playback does not pull it away.
        if (!bar_->isSliderDown()) bar_->setValue(int(p));
    });
    // sliderMoved comes only from the user's drag and not from setValue(), so the position updates
    // above do not come back as seeks.
    connect(bar_, &QSlider::sliderMoved, this, [this](int v) {
        if (player_) player_->setPosition(v);
    });
    player_->setSource(url);
    stack_->setCurrentWidget(videoBox_);
    refreshButton();
    player_->play();
}

void ChatVideoViewerScreen::showFailure() {
    // Nothing here clears the flag, so clicks no longer start playback after a failure.
    failed_ = true;
    message_->setText(viewerPlayFailed());
    stack_->setCurrentWidget(message_);
}

void ChatVideoViewerScreen::refreshButton() {
    const bool playing = player_ && player_->isPlaying();
    // The icon shows what a press will do.
    symbols::setGlyph(playButton_, playing ? u"pause" : u"play_arrow", 26);
    playButton_->setToolTip(playing ? tr2(QStringLiteral("إيقاف مؤقت"), QStringLiteral("Pause")) : tr2(QStringLiteral("تشغيل"), QStringLiteral("Play")));
}

void ChatVideoViewerScreen::togglePlay() {
    if (!player_ || failed_) return;
    if (player_->isPlaying()) player_->pause();
    else player_->play();
}

void ChatVideoViewerScreen::mouseReleaseEvent(QMouseEvent* e) {
    // A click on the picture area works like the button. Presses on the button and the slider are
    // handled by those widgets and do not get here.
    togglePlay();
    QWidget::mouseReleaseEvent(e);
}

// ---- pushing -----------------------------------------------------------------------------------

QCoro::Task<> pushChatImageViewer(QWidget* context, di::ProviderContainer& container, ChatAttachment attachment,
                                  QString conversationId, std::function<void()> openExternally) {
    // Without a context the page has no parent and opens as a window of its own.
    QWidget* window = context ? context->window() : nullptr;
    auto* page = new ChatMediaViewerPage(window, chatViewerTitle(attachment), std::move(openExternally), true);
    page->setBody(new ChatImageViewerScreen(container, conversationId, attachment));
    page->show();
    page->raise();
    // Gives the page the keyboard, so that Escape closes it without a click first.
    page->setFocus();
    // The page deletes itself after closing, so it must not be used once this wait is over.
    co_await page->closed();
}

QCoro::Task<> pushChatVideoViewer(QWidget* context, ChatAttachment attachment, QString conversationId,
                                  std::function<void()> openExternally, ChatVideoViewerScreen::UrlLoader loadUrl) {
    (void)conversationId;
    QWidget* window = context ? context->window() : nullptr;
    // Differs from the picture viewer in the last argument: the button for opening outside gets no
    // object name here.
    auto* page = new ChatMediaViewerPage(window, chatViewerTitle(attachment), std::move(openExternally), false);
    page->setBody(new ChatVideoViewerScreen(std::move(loadUrl)));
    page->show();
    page->raise();
    page->setFocus();
    // Playback ends with the page: deleting it deletes the video screen, whose destructor stops
    // the player.
    co_await page->closed();
}
