/*
 * Fetches a picture through the cache on first show and paints it cropped to a rounded box.
 * showEvent either takes a cached image at once or starts a coroutine that stores the result and
 * asks for a repaint. paintEvent draws from whatever image_ holds at that moment.
 */
#include "app/core/widgets/remote_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_symbols.h"

RemotePicture::RemotePicture(std::shared_ptr<ImageCache> cache, QString url, qreal radius, QColor fill, QWidget* parent)
    : QWidget(parent), cache_(std::move(cache)), url_(std::move(url)), radius_(radius), fill_(fill) {}

void RemotePicture::setPlaceholderIcon(QString name, QColor color, qreal share) {
    placeholder_ = std::move(name);
    placeholderColor_ = color;
    placeholderShare_ = share;
    update();
}

void RemotePicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (asked_ || !cache_ || url_.trimmed().isEmpty()) return;
    // Set before the load starts, so hiding and showing again neither starts a second one nor
    // repeats a failed one.
    asked_ = true;
    if (auto hit = cache_->cached(url_)) {
        image_ = *hit;
        return;
    }
    // The values are parameters, not captures: they live in the coroutine's frame after the lambda
    // is gone. `self` turns null if the widget dies during the wait.
    [](QPointer<RemotePicture> self, std::shared_ptr<ImageCache> cache, QString url) -> QCoro::Task<> {
        auto image = co_await cache->load(url);
        if (self && image) {
            self->image_ = *image;
            self->update();
        }
    }(QPointer<RemotePicture>(this), cache_, url_);
}

void RemotePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.fillPath(clip, fill_);
    if (image_.isNull()) {
        if (!placeholder_.isEmpty()) {
            const qreal side = std::min(width(), height()) * placeholderShare_;
            symbols::paint(p, placeholder_, QRectF((width() - side) / 2, (height() - side) / 2, side, side), placeholderColor_);
        }
        return;
    }
    p.setClipPath(clip);
    // Cover: scale to fill, crop the overflow evenly.
    QSizeF size = image_.size();
    // A 400 by 200 image in a 100 by 100 box becomes 200 by 100 and is drawn from x = -50, losing
    // 50 on each side.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    p.drawImage(target, image_);
}
