/*
 * Draws a reel author's round avatar and the rail button that holds it. The avatar paints a gold
 * initial and, once it has a picture, paints that over it; the picture comes from the image cache
 * during construction or later from a coroutine that asks for a repaint. The button paints its own
 * shadow and ring, and carries the avatar as a centred child that lets the mouse through, so
 * presses reach the button.
 */
#include "app/features/reels/presentation/viewer/reel_rail_identity.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"

namespace {
const QColor kIdentityGold(0xD4, 0xAF, 0x37);

// The parameters are taken by value so that they live in the coroutine's frame across the wait;
// references to the caller's variables could dangle by then.
QCoro::Task<> identityLoad(QPointer<ReelIdentityAvatar> target, std::shared_ptr<ImageCache> images, QString url,
                           std::function<void(QImage)> put) {
    auto task = images->load(url);
    const std::optional<QImage> image = co_await std::move(task);
    // put holds a bare pointer to the widget, so target must be checked first: it turns null when
    // the avatar is destroyed during the load.
    if (target && image) put(*image);  // a failed picture leaves the initial
}
}  // namespace

QString reelIdentityInitial(const std::optional<QString>& name) {
    const QString t = name.value_or(QString()).trimmed();
    if (t.isEmpty()) return QStringLiteral("\u2022");
    // A character outside the basic plane takes two UTF-16 units, so an emoji at the start gives n
    // = 2; cutting it to one would leave half a pair.
    const int n = t.at(0).isHighSurrogate() && t.size() > 1 ? 2 : 1;
    return t.left(n);
}

ReelIdentityAvatar::ReelIdentityAvatar(std::shared_ptr<ImageCache> images, std::optional<QString> avatarUrl, std::optional<QString> name,
                                       qreal radius, QWidget* parent)
    : QWidget(parent), initial_(reelIdentityInitial(name)), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    if (images && avatarUrl && !avatarUrl->isEmpty()) {
        // A cached picture is set before the first paint, so the initial doesn't flash first.
        if (auto cached = images->cached(*avatarUrl)) picture_ = *cached;
        else
            identityLoad(QPointer<ReelIdentityAvatar>(this), images, *avatarUrl, [this](QImage img) {
                picture_ = std::move(img);
                update();
            });
    }
}

QSize ReelIdentityAvatar::sizeHint() const { return {int(std::ceil(radius_ * 2)), int(std::ceil(radius_ * 2))}; }

void ReelIdentityAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, radius_ * 2, radius_ * 2);
    QColor fill = kIdentityGold;
    fill.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    QFont f = font();
    f.setBold(true);
    // For a radius of 21 this is 21 * 0.9 * 4 / 3 = 25.2, so 25 pixels; the floor of 1 keeps the
    // size valid for a tiny radius.
    f.setPixelSize(std::max(1, int(radius_ * 0.9 * 4 / 3)));
    p.setFont(f);
    p.setPen(kIdentityGold);
    p.drawText(circle, Qt::AlignCenter, initial_);
    if (picture_.isNull()) return;
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    // Expanding fills the circle and lets the clip cut the rest: 200x100 in a 42 pixel circle
    // becomes 84x42, losing 21 pixels on each side.
    const QSizeF s = QSizeF(picture_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(circle.center().x() - s.width() / 2, circle.center().y() - s.height() / 2, s.width(), s.height()), picture_);
}

ReelAuthorRailButton::ReelAuthorRailButton(std::shared_ptr<ImageCache> images, std::optional<QString> avatarUrl, std::optional<QString> name,
                                           bool opensCard, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("reel_author_entry"));
    setFixedSize(sizeHint());
    setAccessibleName(name && !name->isEmpty() ? *name : tr2(QStringLiteral("صاحب المقطع"), QStringLiteral("The clip's author")));
    setEnabled(opensCard);
    if (opensCard) setCursor(Qt::PointingHandCursor);
    auto* avatar = new ReelIdentityAvatar(std::move(images), std::move(avatarUrl), std::move(name), 21, this);
    // With 52x46 and an avatar of 42 this gives (5, 2), so its centre (26, 23) is also the centre
    // of the painted ring.
    avatar->move((width() - avatar->width()) / 2, (height() - avatar->height()) / 2);
}

void ReelAuthorRailButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - 46) / 2.0, 0, 46, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(circle.translated(0, 1.5));
    QColor ring = kIdentityGold;
    ring.setAlphaF(0.55);
    p.setPen(QPen(ring, 1.5));
    p.setBrush(QColor(0, 0, 0, 102));
    // Half the pen's width of 1.5 is taken off each side, which keeps the stroke inside the 46
    // pixel circle.
    p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
}
