/*
 * Builds the small styled pieces that show a member: text labels, pill buttons, a round avatar and
 * a spinner. Avatar pictures are pulled by painting: the paint event asks MemberPictures for the
 * image, draws the initial while there is none, and is run again through the ready callback once a
 * load succeeds. Changing the identity therefore only stores the values and schedules a repaint.
 */
#include "app/features/reels/members/widgets/member_look.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTimer>

#include "app/core/widgets/still_motion.h"

#include "app/core/network/image_cache.h"

namespace member_look {

QLabel* label(const QString& text, int px, bool bold, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Set before the text so that markup inside a name is shown literally rather than detected as
    // rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1;background:transparent;font-size:%2px;%3").arg(colour.name()).arg(px).arg(bold ? QStringLiteral("font-weight:800;") : QString()));
    return l;
}

// Replaces the whole style sheet, so it can be called again on the same button to switch between
// filled and outlined.
void stylePill(QPushButton* button, bool filled) {
    button->setStyleSheet(filled ? QStringLiteral("QPushButton{background:#D9B45A;color:#15131A;font-weight:800;border:none;border-radius:18px;padding:8px 18px;}"
                                                  "QPushButton:disabled{background:#4A4550;color:#8A8590;}")
                                 : QStringLiteral("QPushButton{background:rgba(255,255,255,0.06);color:#F2F0F5;font-weight:700;"
                                                  "border:1px solid rgba(255,255,255,0.28);border-radius:18px;padding:8px 18px;}"
                                                  "QPushButton:disabled{color:#8A8590;}"));
}

QPushButton* pillButton(const QString& text, bool filled, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    stylePill(b, filled);
    return b;
}

QString initialOf(const QString& name) {
    const QString t = name.trimmed();
    if (t.isEmpty()) return QStringLiteral("#");
    // Cuts at a grapheme boundary, so an emoji or a letter with combining accents stays whole
    // instead of being split between code units.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, t);
    const qsizetype end = f.toNextBoundary();
    return t.left(end > 0 ? end : 1).toUpper();
}

void paintCover(QPainter& p, const QRectF& box, const QImage& picture) {
    if (picture.isNull() || box.isEmpty()) return;
    // Scales to cover the box, then maps the centred crop back to picture pixels. A 400x200
    // picture in a 100x100 box scales to 200x100, so the source is x 100, y 0, 200x200.
    const QSizeF s = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((s.width() - box.width()) / 2 * picture.width() / s.width(), (s.height() - box.height()) / 2 * picture.height() / s.height(),
                        box.width() * picture.width() / s.width(), box.height() * picture.height() / s.height());
    p.drawImage(box, picture, source);
}

void paintAvatar(QPainter& p, const QRectF& circle, const QString& name, const std::optional<QImage>& picture) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setPen(Qt::NoPen);
    p.setBrush(kSurface);
    p.drawEllipse(circle);
    if (picture && !picture->isNull()) {
        p.setClipPath(clip);
        paintCover(p, circle, *picture);
    } else {
        QFont f = p.font();
        f.setBold(true);
        // A 40 px circle gives a 16 px letter; tiny circles stop at 8.
        f.setPixelSize(std::max(8, int(circle.width() * 0.42)));
        p.setFont(f);
        p.setPen(kGold);
        p.drawText(circle, Qt::AlignCenter, initialOf(name));
    }
    p.restore();
}

}  // namespace member_look

std::optional<QImage> MemberPictures::get(const std::optional<QString>& url) {
    if (!cache_ || !url || url->trimmed().isEmpty()) return std::nullopt;
    const QString u = url->trimmed();
    if (auto hit = cache_->cached(u)) return hit;
    shared_->ready = ready_;
    // One load per address: repaints during a load must not start another.
    if (shared_->asked.contains(u)) return std::nullopt;
    shared_->asked.insert(u, true);
    // Held weakly: a picture that lands after its owner went only fills the cache.
    [](std::shared_ptr<ImageCache> cache, std::weak_ptr<Shared> owner, QString address) -> QCoro::Task<> {
        const auto image = co_await cache->load(address);
        if (auto o = owner.lock(); o && image && o->ready) o->ready();
    }(cache_, shared_, u);
    return std::nullopt;
}

MemberAvatar::MemberAvatar(std::shared_ptr<ImageCache> cache, int diameter, bool goldRing, QWidget* parent)
    : QWidget(parent), pictures_(std::move(cache), [this] { update(); }), diameter_(diameter), ring_(goldRing) {
    setFixedSize(sizeHint());
}

void MemberAvatar::setIdentity(QString name, std::optional<QString> url) {
    name_ = std::move(name);
    url_ = std::move(url);
    update();
}

void MemberAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 px inset leaves room for the ring, which is drawn 2 px outside the circle.
    const QRectF circle(3, 3, diameter_, diameter_);
    if (ring_) {
        p.setPen(QPen(member_look::kGold, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
    member_look::paintAvatar(p, circle, name_, pictures_.get(url_));
}

MemberSpinner::MemberSpinner(int size, QWidget* parent) : QWidget(parent), size_(size), timer_(new QTimer(this)) {
    setFixedSize(size, size);
    timer_->setInterval(60);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Twelve ticks of 60 ms make a full turn, about 0.7 s.
        angle_ = (angle_ + 30) % 360;
        update();
    });
    if (!still_motion::on()) timer_->start();
}

void MemberSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(member_look::kGold, std::max(2, size_ / 10), Qt::SolidLine, Qt::RoundCap));
    const QRectF r(3, 3, size_ - 6, size_ - 6);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated start turns the
    // 270 degree arc clockwise.
    p.drawArc(r, -angle_ * 16, 270 * 16);
}
