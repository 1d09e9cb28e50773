/*
 * Draws a round avatar and fetches its photo lazily, at most once. The first suitable event that
 * finds a provider container starts a detached coroutine, which loads the bytes and hands the
 * decoded pixmap to setPicture for a repaint. Until then, or when loading or decoding fails,
 * painting falls back to the initial.
 */
#include "app/features/profile/common/profile_avatar.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"

namespace {
// Nobody awaits this task, so the parameters are held by value to outlive the caller, and
// exceptions are swallowed here because no one else would receive them.
QCoro::Task<> profileAvatarLoad(QPointer<ProfileAvatar> avatar, ChatPhotoBytesLoader loader, QString url) {
    QPixmap pm;
    try {
        auto t = loader(url);
        const QByteArray bytes = co_await std::move(t);
        pm.loadFromData(bytes);
    } catch (...) {
        // A picture that does not load leaves the initial in its place.
    }
    // The widget may be destroyed during the wait, which the QPointer reveals. Bytes that don't
    // decode leave a null pixmap and count as a failed load.
    if (avatar && !pm.isNull()) avatar->setPicture(pm);
}
}  // namespace

ProfileAvatar::ProfileAvatar(std::optional<QString> name, std::optional<QString> avatarUrl, int size, std::optional<QString> heroTag,
                             QWidget* parent)
    : QWidget(parent), name_(std::move(name)), url_(avatarUrl.value_or(QString()).trimmed()), size_(size), heroTag_(std::move(heroTag)) {
    setObjectName(QStringLiteral("profileAvatar"));
    setFixedSize(size, size);
    // Callers label the control around it.
    setAccessibleName(QString());
}

QString ProfileAvatar::initialFor(const std::optional<QString>& name, bool rightToLeft) {
    const QString t = name.value_or(QString()).trimmed();
    if (t.isEmpty()) return rightToLeft ? QStringLiteral("؟") : QStringLiteral("?");
    return t.left(1);
}

void ProfileAvatar::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

bool ProfileAvatar::event(QEvent* e) {
    if (!asked_ && !url_.isEmpty() &&
        (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
        // An avatar without a container in reach leaves `asked_` unset, so a later event tries
        // again.
        if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
            // Set before the load starts, so events arriving meanwhile don't start a second one; a
            // failed load is not repeated either.
            asked_ = true;
            auto t = profileAvatarLoad(QPointer<ProfileAvatar>(this), c->read(chatPhotoBytesProvider), url_);
            Q_UNUSED(t);
        }
    }
    return QWidget::event(e);
}

void ProfileAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The soft gold glow, inside the widget's own square.
    QRadialGradient glow(r.center(), r.width() / 2 + 1);
    // At size 100 the disc has radius 49 and the gradient 50, so the glow fades from 40 outwards
    // and reaches zero at the edge of the square.
    glow.setColorAt(0.8, QColor(0xAF, 0x8B, 0x3A, 77));
    glow.setColorAt(1.0, QColor(0xAF, 0x8B, 0x3A, 0));
    p.fillRect(rect(), glow);
    QPainterPath circle;
    circle.addEllipse(r);
    p.save();
    p.setClipPath(circle);
    if (!picture_.isNull()) {
        p.drawPixmap(r.toRect(), picture_.scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    } else {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, QColor(0x4A, 0x3A, 0x1B));
        fill.setColorAt(1, QColor(0x2A, 0x21, 0x13));
        p.fillPath(circle, fill);
        QFont f = font();
        // The letter is 40% of the size, 20 px for an avatar of 50; the minimum of 1 is there
        // because Qt rejects a pixel size of zero.
        f.setPixelSize(qMax(1, qRound(size_ * 0.4)));
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(QColor(0xD4, 0xB0, 0x74));
        p.drawText(r, Qt::AlignCenter, initial());
    }
    // Drops the clip before the ring is drawn, so that its outer edge is not clipped.
    p.restore();
    QPen ring(QColor(0xD4, 0xB0, 0x74, 178));
    ring.setWidthF(1.6);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // Inset by half the 1.6 pen width, which puts the ring's outer edge on the rim of the disc.
    p.drawEllipse(r.adjusted(0.8, 0.8, -0.8, -0.8));
}
