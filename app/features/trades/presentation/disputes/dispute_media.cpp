/*
 * Fetches, caches and draws the media of a dispute. The loader turns an address into bytes, the
 * cache keeps the outcome per address, and both the tiles and the full-window viewer read through
 * the cache, so a picture already loaded in a tile opens without another fetch. Loading is
 * asynchronous and can outlast the widget that asked, which is why the coroutines hold the cache
 * by shared pointer and the widget by a guarded one, checked after each wait before it is touched.
 * The grid and the strip only arrange tiles and pass taps on to the caller's functions.
 */
#include "app/features/trades/presentation/disputes/dispute_media.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <QBuffer>
#include <QImage>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/domain/dispute_rules.h"

namespace {
// A sample picture for "dev": a soft gradient and a parcel, tinted by the address.
QCoro::Task<QByteArray> disputeSamplePicture(QString url) {
    QImage img(480, 360, QImage::Format_RGB32);
    // The tint follows from the address, so different samples can be told apart and one address
    // keeps its colour within a run.
    const int hue = int(qHash(url) % 360);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 480, 360);
    g.setColorAt(0, QColor::fromHsv(hue, 90, 200));
    // The modulo keeps the second hue inside the 0 to 359 that fromHsv accepts: a hue of 350 gives
    // 30, not 390.
    g.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 140, 90));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRect(150, 120, 180, 140);
    p.drawLine(150, 160, 330, 160);
    p.drawLine(240, 120, 240, 160);
    // Painting must be finished before the image is encoded below.
    p.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    co_return out;
}
}  // namespace

const di::Provider<DisputeMediaLoader> disputeMediaLoaderProvider{
    "disputeMediaLoaderProvider", [](di::Ref& ref) -> DisputeMediaLoader {
        if (!trades_env::usesServer(ref.watch(appConfigProvider))) return [](QString url) { return disputeSamplePicture(url); };
        return ProductImagesSection::httpsThumbnails(trades_env::bareUploadClient());
    }};

// An empty array stands for failure, so callers need no exception handling. The coroutine uses the
// cache's members after its wait, so the caller must keep the cache alive until it finishes.
QCoro::Task<QByteArray> DisputeMediaCache::bytes(QString url) {
    if (done_.contains(url)) co_return done_.value(url);
    QByteArray out;
    try {
        if (loader_) {
            auto fetch = loader_(url);
            out = co_await std::move(fetch);
        }
    } catch (...) {
        // co_await is not allowed inside a handler, and nothing is rethrown: a loader error simply
        // becomes empty bytes.
        out.clear();
    }
    // Failures are stored as well. A later ask for that address returns the empty bytes at once,
    // and the loader is not called again while this cache lives.
    done_.insert(url, out);
    co_return out;
}

DisputeMediaTile::DisputeMediaTile(int side, QWidget* parent) : QWidget(parent), side_(side) { setFixedSize(side, side); }

// The task from load is not awaited; it runs on by itself and sets the final face when the bytes
// arrive.
void DisputeMediaTile::showPicture(std::shared_ptr<DisputeMediaCache> cache, const QString& url) {
    setFace(Face::loading);
    load(QPointer<DisputeMediaTile>(this), std::move(cache), url);
}

// Static, with a guarded pointer in place of `this`, because the tile may be deleted while the
// bytes are on their way, for instance when the screen rebuilds.
QCoro::Task<> DisputeMediaTile::load(QPointer<DisputeMediaTile> self, std::shared_ptr<DisputeMediaCache> cache, QString url) {
    auto read = cache->bytes(url);
    const QByteArray bytes = co_await std::move(read);
    if (!self) co_return;
    QPixmap pm;
    if (!bytes.isEmpty()) pm.loadFromData(bytes);
    // One test covers both failures: empty bytes, which are never decoded, and bytes that are not
    // a readable picture.
    if (pm.isNull()) {
        self->setFace(Face::broken);
        co_return;
    }
    const int side = self->side_;
    // Expanding makes the shorter side match the tile and lets the longer one overflow. A 480 by
    // 360 picture in a 96 tile becomes 128 by 96; paintEvent centres it and clips the rest.
    self->picture_ = pm.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    self->setFace(Face::picture);
}

void DisputeMediaTile::setFace(Face face) {
    face_ = face;
    // The hand cursor follows the same rule as mouseReleaseEvent: there is a tap handler and the
    // face is not unsupported.
    setCursor(tap_ && face != Face::unsupported ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void DisputeMediaTile::setOnTap(std::function<void()> tap) {
    tap_ = std::move(tap);
    // Setting the same face again refreshes the cursor, so showPicture and setOnTap may be called
    // in either order.
    setFace(face_);
}

void DisputeMediaTile::mouseReleaseEvent(QMouseEvent* e) {
    // The release must still be inside the tile, so pressing and then sliding off cancels the tap.
    // A broken picture stays tappable.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_ && face_ != Face::unsupported) tap_();
}

void DisputeMediaTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(clip);
    p.fillRect(rect(), QColor::fromRgba(0xFF1C212B));
    const QPointF c = QRectF(rect()).center();
    // The marks are drawn in units of a 96 pixel tile, so they scale with the side: at 84, u is
    // 0.875 and the play disc's radius is 17.5 instead of 20.
    const double u = side_ / 96.0;
    const QColor muted = QColor::fromRgba(0xFF8C95A7);
    switch (face_) {
    case Face::picture: {
        // Half of the overflow is cut on each side: a 128 wide picture in a 96 tile starts at x =
        // -16.
        const QPointF at((side_ - picture_.width()) / 2.0, (side_ - picture_.height()) / 2.0);
        p.drawPixmap(at, picture_);
        break;
    }
    case Face::loading: {
        p.setPen(QPen(QColor::fromRgba(0xFFD4B074), 2.5 * u, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and runs 270
        // degrees counterclockwise, leaving a quarter open.
        p.drawArc(QRectF(c.x() - 10 * u, c.y() - 10 * u, 20 * u, 20 * u), 90 * 16, 270 * 16);
        break;
    }
    case Face::broken:
    case Face::unsupported: {
        // A framed picture: a mountain and a sun, crossed out when it did not load.
        const QRectF frame(c.x() - 18 * u, c.y() - 14 * u, 36 * u, 28 * u);
        p.setPen(QPen(muted, 2 * u));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 3 * u, 3 * u);
        QPainterPath hill;
        hill.moveTo(frame.left() + 4 * u, frame.bottom() - 4 * u);
        hill.lineTo(frame.left() + 14 * u, frame.top() + 12 * u);
        hill.lineTo(frame.right() - 4 * u, frame.bottom() - 4 * u);
        p.drawPath(hill);
        p.drawEllipse(QPointF(frame.right() - 9 * u, frame.top() + 8 * u), 3 * u, 3 * u);
        // The stroke's direction tells the two faces apart: broken runs from the top left,
        // unsupported from the top right.
        if (face_ == Face::broken) p.drawLine(frame.topLeft() + QPointF(-3 * u, -3 * u), frame.bottomRight() + QPointF(3 * u, 3 * u));
        else p.drawLine(frame.topRight() + QPointF(3 * u, -3 * u), frame.bottomLeft() + QPointF(-3 * u, 3 * u));
        break;
    }
    case Face::video: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 140));
        p.drawEllipse(c, 20 * u, 20 * u);
        QPainterPath play;
        // The triangle reaches further right than left, which puts its centre of mass close to the
        // disc's centre.
        play.moveTo(c.x() - 6 * u, c.y() - 10 * u);
        play.lineTo(c.x() + 11 * u, c.y());
        play.lineTo(c.x() - 6 * u, c.y() + 10 * u);
        play.closeSubpath();
        p.setBrush(QColor::fromRgba(0xFFF4F1EA));
        p.drawPath(play);
        break;
    }
    }
}

namespace {
constexpr int kDisputeTile = 96;
constexpr int kDisputeGap = 8;
// The caption's height is added below the tile, so a grid cell is 96 wide and 116 high.
constexpr int kDisputeCaption = 20;
}  // namespace

DisputeEvidenceGrid::DisputeEvidenceGrid(const std::vector<DisputeEvidenceItem>& evidence, std::optional<DisputePartyRole> me,
                                         std::shared_ptr<DisputeMediaCache> cache, DisputeViewPicture view, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("disputeEvidenceGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and wrapped rows would not
    // get the height they need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    int i = 0;
    for (const DisputeEvidenceItem& e : evidence) {
        auto* cell = new QWidget(this);
        cell->setFixedSize(kDisputeTile, kDisputeTile + kDisputeCaption);
        auto* tile = new DisputeMediaTile(kDisputeTile, cell);
        tile->setObjectName(QStringLiteral("disputeEvidenceTile_") + QString::number(i++));
        const QString url = e.viewUrl.value_or(QString()).trimmed();
        // An item without an address keeps the tile's initial unsupported face and gets no tap
        // handler.
        if (!url.isEmpty()) {
            tile->showPicture(cache, url);
            tile->setOnTap([view, url] {
                if (view) view(url);
            });
        }
        auto* caption = new QLabel(dispute_rules::senderLabel(e.uploadedByRole, me), cell);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setGeometry(0, kDisputeTile + 2, kDisputeTile, kDisputeCaption - 2);
        caption->setStyleSheet(QStringLiteral("color: #A8B0C0; font-size: 11px;"));
        cells_.push_back(cell);
    }
}

int DisputeEvidenceGrid::heightForWidth(int width) const {
    if (cells_.empty()) return 0;
    // n tiles need n * 96 + (n - 1) * 8 pixels; adding one gap to the width turns that into a
    // plain division by 104. Width 304 gives 312 / 104 = 3 per row, width 303 gives 2. The minimum
    // of 1 keeps a very narrow grid from dividing by zero below.
    const int perRow = std::max(1, (width + kDisputeGap) / (kDisputeTile + kDisputeGap));
    // Rounds up, so a partly filled row counts: 7 cells at 3 per row make 3 rows, 3 * 116 + 2 * 8
    // = 364 pixels high.
    const int rows = (int(cells_.size()) + perRow - 1) / perRow;
    return rows * (kDisputeTile + kDisputeCaption) + (rows - 1) * kDisputeGap;
}

QSize DisputeEvidenceGrid::sizeHint() const {
    // The preferred width is exactly three tiles with their gaps, 304 pixels.
    const int w = 3 * kDisputeTile + 2 * kDisputeGap;
    return QSize(w, heightForWidth(w));
}

void DisputeEvidenceGrid::resizeEvent(QResizeEvent*) { place(width()); }

void DisputeEvidenceGrid::place(int width) {
    // This must stay the same formula as in heightForWidth, or the cells would wrap differently
    // from the height that was reserved for them.
    const int perRow = std::max(1, (width + kDisputeGap) / (kDisputeTile + kDisputeGap));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < int(cells_.size()); ++i) {
        const int col = i % perRow, row = i / perRow;
        int x = col * (kDisputeTile + kDisputeGap);
        // The cells are placed by hand, so mirroring is done here too: at width 304 the first
        // column moves from x = 0 to x = 208.
        if (rtl) x = width - kDisputeTile - x;
        cells_[i]->move(x, row * (kDisputeTile + kDisputeCaption + kDisputeGap));
    }
}

QWidget* buildDisputeInspectionStrip(const std::vector<DisputeInspectionItem>& media, std::shared_ptr<DisputeMediaCache> cache,
                                     DisputeViewPicture view, std::function<void(const QString& url)> openVideo) {
    // The strip is created without a parent; whoever receives it has to put it in a layout or own
    // it otherwise.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("disputeInspectionStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    int i = 0;
    for (const DisputeInspectionItem& m : media) {
        auto* tile = new DisputeMediaTile(84, row);
        tile->setObjectName(QStringLiteral("disputeInspectionTile_") + QString::number(i++));
        const QString url = m.viewUrl.value_or(QString()).trimmed();
        // The address is checked before the type, so a video without one is shown as unsupported
        // and cannot be tapped.
        if (url.isEmpty()) {
            tile->setFace(DisputeMediaTile::Face::unsupported);
        } else if (m.mediaType.value_or(QString()).trimmed().toUpper() == QStringLiteral("VIDEO")) {
            tile->setFace(DisputeMediaTile::Face::video);
            tile->setOnTap([openVideo, url] {
                if (openVideo) openVideo(url);
            });
        } else {
            tile->showPicture(cache, url);
            tile->setOnTap([view, url] {
                if (view) view(url);
            });
        }
        l->addWidget(tile);
    }
    // The stretch takes up spare width, keeping a few tiles together at the leading edge.
    l->addStretch();
    scroll->setWidget(row);
    // The 14 pixels beyond the tile leave room for the horizontal scroll bar, since the vertical
    // one is switched off.
    scroll->setFixedHeight(84 + 14);
    return scroll;
}

namespace {

// The picture fitted in the window; the wheel zooms from 1x to 5x around the pointer, a
// drag moves it, and a tap without a drag closes the viewer.
class DisputePictureView : public QWidget {
public:
    DisputePictureView(ModalOverlay* overlay) : QWidget(overlay), overlay_(overlay) {
        setObjectName(QStringLiteral("disputePictureViewer"));
        // No layout sizes this view within the overlay, so it watches the overlay's resize events
        // and copies its rectangle each time.
        overlay->installEventFilter(this);
        setGeometry(overlay->rect());
    }
    void setPicture(const QPixmap& pm, bool failed) {
        picture_ = pm;
        failed_ = failed;
        update();
    }
    double zoom() const { return zoom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == overlay_ && event->type() == QEvent::Resize) setGeometry(overlay_->rect());
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (picture_.isNull()) {
            p.setPen(QColor::fromRgba(0xFFA8B0C0));
            p.drawText(rect(), Qt::AlignCenter,
                       failed_ ? tr2(QStringLiteral("تعذّر عرض الصورة"), QStringLiteral("The picture could not be shown")) : QStringLiteral("…"));
            return;
        }
        // Zoom multiplies the fitted size. A 480 by 360 picture in a 1200 by 600 window fits at
        // 800 by 600; at zoom 2 it is 1600 by 1200 and starts at (-200, -300) before panning.
        const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * zoom_;
        const QPointF at = QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2) + pan_;
        p.drawPixmap(QRectF(at, fitted), picture_, QRectF(picture_.rect()));
    }
    void wheelEvent(QWheelEvent* e) override {
        const double before = zoom_;
        // The two factors are inverses, so a notch in and a notch out cancel, except where the
        // clamp cut one of them short.
        zoom_ = std::clamp(zoom_ * (e->angleDelta().y() > 0 ? 1.25 : 0.8), 1.0, 5.0);
        const QPointF fromCentre = e->position() - QPointF(width() / 2.0, height() / 2.0);
        // Keeps the picture point under the pointer in place. With the pointer 100 pixels right of
        // the centre, no pan and zoom going from 1 to 1.25, the pan becomes 100 - 100 * 1.25 =
        // -25. The ratio uses the clamped zoom, so nothing shifts at the 5x limit, and back at 1x
        // the picture is centred again.
        pan_ = zoom_ == 1.0 ? QPointF() : fromCentre - (fromCentre - pan_) * (zoom_ / before);
        update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        press_ = last_ = e->position().toPoint();
        dragged_ = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint now = e->position().toPoint();
        // Up to 6 pixels of combined movement still count as a tap: (3, 3) does, (4, 3) does not.
        // Once set, the flag holds until the next press, even if the pointer returns.
        if ((now - press_).manhattanLength() > 6) dragged_ = true;
        // At 1x a drag moves nothing, but it still keeps the release from closing the viewer.
        if (dragged_ && zoom_ > 1.0) {
            pan_ += QPointF(now - last_);
            update();
        }
        // Updated on small moves too, so the picture does not jump by the threshold distance when
        // the drag begins.
        last_ = now;
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!dragged_ && overlay_) overlay_->close(true);
    }

private:
    QPointer<ModalOverlay> overlay_;
    QPixmap picture_;
    bool failed_ = false;
    double zoom_ = 1.0;
    QPointF pan_;
    QPoint press_, last_;
    bool dragged_ = false;
};

}  // namespace

QCoro::Task<> showDisputePictureViewer(QWidget* context, std::shared_ptr<DisputeMediaCache> cache, QString url) {
    if (!context || !context->window()) co_return;
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(0xDE000000));
    // The overlay owns the view, so closing during the fetch can delete it; the guarded pointer
    // shows that after the wait.
    QPointer<DisputePictureView> view = new DisputePictureView(overlay);
    overlay->open();
    view->show();
    // The result is requested before the fetch is awaited, because the user may close the overlay
    // while the picture is loading and `overlay` must not be touched after that.
    auto done = ModalOverlay::result(overlay);
    auto read = cache->bytes(url);
    const QByteArray bytes = co_await std::move(read);
    if (view) {
        QPixmap pm;
        if (!bytes.isEmpty()) pm.loadFromData(bytes);
        view->setPicture(pm, pm.isNull());
    }
    co_await std::move(done);
}
