/*
 * Loads chat pictures and shows them in a full viewer or as a round avatar, and makes a wrapped
 * widget open that viewer. Viewer and avatar get their bytes from the loader in
 * chatPhotoBytesProvider, which either sends an HTTP request or draws a sample. A click or key on
 * ViewablePhoto runs open(), which goes through the opener provider to showChatPhotoViewer; that
 * builds the page, starts the load and waits for the page to close. Loads aren't awaited by the
 * widgets, so they hold QPointers and drop the result if the widget is gone.
 */
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"

#include <QAccessible>
#include <QBuffer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/network_providers.h"
#include "app/core/theme/app_colors.h"
#include "app/core/network/transfer_address.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_attachment_policy.h"
#include "app/features/chat/presentation/media/chat_media_viewer.h"
#include "app/platform/platform_providers.h"

namespace {

// A missing address and a blank one both become an empty string, so later code has one case for
// "no photo".
QString photoTrimmed(const std::optional<QString>& url) { return url ? url->trimmed() : QString(); }

// The API's own paths, and outside addresses only as the transfer check allows.
bool photoFetchable(const QString& url) {
    const QUrl u(url);
    if (u.isRelative()) return url.startsWith(QLatin1Char('/'));
    return isHttpsTransferAddress(url);
}

QCoro::Task<QByteArray> photoHttpBytes(std::shared_ptr<HttpClient> client, QString url) {
    // Thrown inside the coroutine, so it reaches whoever awaits the bytes as a failed load: the
    // viewer shows its failure line and the circle keeps its placeholder.
    if (!photoFetchable(url)) throw std::runtime_error("photo address not fetchable");
    HttpRequest req;
    req.path = url;
    // Ties the reply limit to the largest image the attachment policy names, so a change there
    // carries over to this request.
    req.maxReplyBytes = downloadReplyCap(ChatAttachmentPolicy::kMaxImageBytes);
    const HttpResponse r = co_await client->send(std::move(req));
    co_return r.rawBody;
}

// Dev pictures: a coloured square with the address's last letter, so each sample differs.
QCoro::Task<QByteArray> photoSampleBytes(QString url) {
    QImage img(256, 256, QImage::Format_ARGB32);
    // The hue comes from the address, so one address keeps its colour while the app runs. The
    // remainder is 0 to 359, the range fromHsv accepts. An address ending in "cat.png" gets the
    // letter "G".
    const uint hue = qHash(url) % 360;
    img.fill(QColor::fromHsv(int(hue), 120, 200));
    {
        // The inner block destroys the painter, which ends painting on img before it is saved
        // below.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f;
        f.setPixelSize(120);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        const QString letter = url.isEmpty() ? QStringLiteral("?") : url.right(1).toUpper();
        p.drawText(img.rect(), Qt::AlignCenter, letter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    co_return bytes;
}

// Does nothing without an opener. The shared_ptr parameter keeps the opener alive until the link
// call has ended.
QCoro::Task<> photoOpenOutside(std::shared_ptr<platform::SystemOpener> opener, QString url) {
    if (!opener) co_return;
    auto t = opener->openLink(QUrl(url));
    co_await std::move(t);
}

// The viewer's body: loading, the zoomable picture, or the failure line.
class ChatPhotoViewerBody : public QStackedWidget {
public:
    // The first widget added to a QStackedWidget becomes the current one, so adding message_ first
    // makes the loading text the starting page.
    explicit ChatPhotoViewerBody(QWidget* parent = nullptr) : QStackedWidget(parent) {
        setObjectName(QStringLiteral("chatPhotoViewer"));
        message_ = new QLabel(QStringLiteral("…"), this);
        message_->setObjectName(QStringLiteral("chatPhotoViewerMessage"));
        message_->setAlignment(Qt::AlignCenter);
        message_->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
        image_ = new ChatZoomImageView(this);
        addWidget(message_);
        addWidget(image_);
    }
    // Bytes that arrive but aren't accepted as an image end in the same failure line as a failed
    // load. This overload hides QWidget::show(), so a call without arguments on this type doesn't
    // compile.
    void show(const QByteArray& bytes) {
        if (image_->setImageBytes(bytes)) setCurrentWidget(image_);
        else fail();
    }
    void fail() {
        message_->setText(tr2(QStringLiteral("تعذّر تحميل الصورة."), QStringLiteral("Couldn't load the photo.")));
        setCurrentWidget(message_);
    }

private:
    QLabel* message_;
    ChatZoomImageView* image_;
};

// Turns each outcome into one call on the body. ok is set only once the bytes are in, so an
// exception from the loader call or from the wait leads to fail(). The body is checked after the
// wait because the viewer can be closed meanwhile.
QCoro::Task<> photoViewerLoad(QPointer<ChatPhotoViewerBody> body, ChatPhotoBytesLoader loader, QString url) {
    QByteArray bytes;
    bool ok = false;
    try {
        auto t = loader(url);
        bytes = co_await std::move(t);
        ok = true;
    } catch (...) {
    }
    if (!body) co_return;
    if (ok) body->show(bytes);
    else body->fail();
}

// Has no failure path of its own: an exception or undecodable bytes leave pm null, and the circle
// goes on painting its placeholder.
QCoro::Task<> photoCircleLoad(QPointer<ChatPhotoCircle> circle, ChatPhotoBytesLoader loader, QString url) {
    QPixmap pm;
    try {
        auto t = loader(url);
        const QByteArray bytes = co_await std::move(t);
        pm.loadFromData(bytes);
    } catch (...) {
    }
    if (circle && !pm.isNull()) circle->setPicture(pm);
}

// Builds the page outside the coroutine so no lambda lives in its frame.
ChatMediaViewerPage* photoViewerPage(QWidget* window, di::ProviderContainer& c, const QString& url,
                                     const std::optional<QString>& name, const QString& heroTag) {
    // A name of spaces alone counts as no name and gets the general title.
    const QString title =
        name && !name->trimmed().isEmpty() ? name->trimmed() : tr2(QStringLiteral("صورة"), QStringLiteral("Photo"));
    std::shared_ptr<platform::SystemOpener> opener = c.read(platform::systemOpenerProvider);
    // The callback holds its own copies of opener and url, since it can run long after this
    // function has returned.
    auto* page = new ChatMediaViewerPage(window, title, [opener, url] {
        auto t = photoOpenOutside(opener, url);
        Q_UNUSED(t);
    }, false);
    page->setProperty("heroTag", heroTag);
    auto* body = new ChatPhotoViewerBody;
    page->setBody(body);
    // The page is shown before the load starts, so the loading text is visible while the bytes are
    // on their way.
    page->show();
    page->raise();
    page->setFocus();
    auto load = photoViewerLoad(QPointer<ChatPhotoViewerBody>(body), c.read(chatPhotoBytesProvider), url);
    Q_UNUSED(load);
    return page;
}

}  // namespace

ChatPhotoBytesLoader buildChatPhotoBytesLoader(di::Ref& ref) {
    // Without a backend the loader draws samples, and the HTTP client isn't asked for at all.
    if (!chatUsesBackend(ref.watch(appConfigProvider))) return [](QString url) { return photoSampleBytes(std::move(url)); };
    std::shared_ptr<HttpClient> client = ref.watch(dioProvider);
    // This lambda isn't a coroutine itself; it passes client and url by value into photoHttpBytes.
    // The request thus keeps its own client even if the loader is destroyed before the reply.
    return [client](QString url) { return photoHttpBytes(client, std::move(url)); };
}

ViewablePhoto::ViewablePhoto(std::optional<QString> url, QWidget* child, std::optional<QString> name,
                             std::optional<QString> heroTag, QWidget* parent)
    : QWidget(parent), url_(photoTrimmed(url)), name_(std::move(name)) {
    setObjectName(QStringLiteral("viewablePhoto"));
    // A fresh tag when none was given, so two viewers never share one.
    heroTag_ = heroTag ? *heroTag : QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        child->setParent(this);
        layout->addWidget(child);
        // Lets mouse events pass through the child to this widget, which would otherwise miss
        // clicks the child accepts. A child that isn't viewable keeps its own mouse handling.
        if (isViewable()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (isViewable()) {
        setCursor(Qt::PointingHandCursor);
        // Focus comes by the Tab key and not by a click, which makes keyPressEvent reachable
        // without a mouse.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(tr2(QStringLiteral("عرض الصورة"), QStringLiteral("View photo")));
        setToolTip(accessibleName());
    }
}

// Starts the viewer and doesn't wait for it to close, so the opener returns to the event handler
// that called it.
ChatPhotoViewerOpener defaultChatPhotoViewerOpener() {
    return [](QWidget* context, QString url, std::optional<QString> name, QString heroTag) {
        auto t = showChatPhotoViewer(context, std::move(url), std::move(name), std::move(heroTag));
        Q_UNUSED(t);
    };
}

void ViewablePhoto::open() {
    if (!isViewable()) return;
    // What opening does is decided by the provider's opener, so this widget needn't know the
    // viewer page.
    if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
        c->read(chatPhotoViewerOpenerProvider)(this, url_, name_, heroTag_);
        return;
    }
    defaultChatPhotoViewerOpener()(this, url_, name_, heroTag_);
}

void ViewablePhoto::mousePressEvent(QMouseEvent* e) {
    // A viewable left press isn't passed to the base class, which would ignore it and so send it
    // on to the parent.
    pressed_ = isViewable() && e->button() == Qt::LeftButton;
    if (!pressed_) QWidget::mousePressEvent(e);
}

void ViewablePhoto::mouseReleaseEvent(QMouseEvent* e) {
    // The flag is cleared before anything else, so each press opens at most once. The release must
    // also lie inside: pressing at (5, 5) and letting go at (-3, 5) opens nothing.
    const bool was = std::exchange(pressed_, false);
    if (was && e->button() == Qt::LeftButton && rect().contains(e->pos())) {
        open();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ViewablePhoto::keyPressEvent(QKeyEvent* e) {
    // Key_Return is the main key and Key_Enter the one on the keypad. Other keys go to the base
    // class, so they can still reach the parent.
    if (isViewable() && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        open();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Ends at once without a context or a container; otherwise it ends when the page reports that it
// has closed. context and the container are used only before that wait.
QCoro::Task<> showChatPhotoViewer(QWidget* context, QString url, std::optional<QString> name, QString heroTag) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    QWidget* window = context ? context->window() : nullptr;
    if (!c || !window) co_return;
    ChatMediaViewerPage* page = photoViewerPage(window, *c, url, name, heroTag);
    co_await page->closed();
}

ChatPhotoCircle::ChatPhotoCircle(std::optional<QString> url, QString glyph, int diameter, QWidget* parent)
    : QWidget(parent), url_(photoTrimmed(url)), glyph_(std::move(glyph)) {
    setFixedSize(diameter, diameter);
}

bool ChatPhotoCircle::event(QEvent* e) {
    // The picture is asked for once the circle can see the container of its tree.
    if (!asked_ && !url_.isEmpty() &&
        (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
        // asked_ is set only once a container is found, so a circle not yet in a scoped tree tries
        // again at the next of these events. After that the address is never asked for again, even
        // if the load fails.
        if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
            asked_ = true;
            auto t = photoCircleLoad(QPointer<ChatPhotoCircle>(this), c->read(chatPhotoBytesProvider), url_);
            Q_UNUSED(t);
        }
    }
    return QWidget::event(e);
}

void ChatPhotoCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    if (!picture_.isNull()) {
        // The clip trims the picture to the circle; the placeholder below isn't drawn.
        p.setClipPath(circle);
        p.drawPixmap(rect(), picture_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        return;
    }
    p.fillPath(circle, ChatAppColors::surfaceMuted());
    if (glyph_.isEmpty()) {
        // A person: head and shoulders, drawn so no font has to carry the symbol.
        const QRectF r(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(ChatAppColors::accentSoft());
        // With a diameter of 40 the head is 12 wide and spans 14 to 26 across and 8 to 20 down.
        const double head = r.width() * 0.3;
        p.drawEllipse(QRectF(r.center().x() - head / 2, r.top() + r.height() * 0.2, head, head));
        p.setClipPath(circle);
        // With a diameter of 40 the shoulders are 24.8 wide, start at 22.4 and reach down to
        // 42.24. That is past the lower edge, so the clip set above cuts them to the circle.
        const double body = r.width() * 0.62;
        p.drawEllipse(QRectF(r.center().x() - body / 2, r.top() + r.height() * 0.56, body, body * 0.8));
        return;
    }
    QFont f = font();
    // The glyph takes half the height but at least 10 pixels: a circle of 40 gives 20, and one of
    // 16 gives 10 instead of 8.
    f.setPixelSize(std::max(10, height() / 2));
    p.setFont(f);
    p.setPen(ChatAppColors::accentSoft());
    p.drawText(rect(), Qt::AlignCenter, glyph_);
}

const di::Provider<ChatPhotoBytesLoader> chatPhotoBytesProvider{"chatPhotoBytesProvider", buildChatPhotoBytesLoader};

const di::Provider<ChatPhotoViewerOpener> chatPhotoViewerOpenerProvider{"chatPhotoViewerOpenerProvider",
                                                                               [](di::Ref&) { return defaultChatPhotoViewerOpener(); }};
