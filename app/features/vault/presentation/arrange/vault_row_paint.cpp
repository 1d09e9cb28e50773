/*
 * Paints the pieces of a vault list row: a thumbnail or type icon, the folder square, and text cut
 * to fit. A thumbnail missing from the cache is requested during painting while the icon stands
 * in; when it arrives, the owner's onReady callback can ask for a repaint, which looks in the
 * cache again.
 */
#include "app/features/vault/presentation/arrange/vault_row_paint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <qcoro/qcorotask.h>

#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/vault/data/vault_thumb_cache.h"
#include "app/features/vault/presentation/add/vault_drafts.h"

namespace {
// Takes its arguments by value because it outlives the paint call. The ready pointer leads into
// the painter, so it is read only while the guard lives; the painter must last as long as its
// guard.
QCoro::Task<> vaultRowFetchThumb(std::shared_ptr<VaultThumbCache> cache, QString url, QPointer<QObject> guard,
                                 const std::function<void()>* ready) {
    try {
        auto t = cache->image(url);
        QImage img = co_await std::move(t);
        if (guard && !img.isNull() && *ready) (*ready)();
    } catch (...) {
        // The icon stays.
    }
}
}  // namespace

VaultThumbPainter::VaultThumbPainter(std::shared_ptr<VaultThumbCache> cache, QObject* guard)
    : cache_(std::move(cache)), guard_(guard) {}

void VaultThumbPainter::paint(QPainter* p, const QRectF& r, const std::optional<QString>& thumbUrl,
                              const QString& contentType) const {
    QPainterPath clip;
    clip.addRoundedRect(r, 10, 10);
    if (thumbUrl && cache_) {
        // The picture covers the square and the clip cuts the rest: 200 x 100 in a 48 px square
        // scales to 96 x 48 and loses 24 px at each side.
        if (std::optional<QImage> img = cache_->cachedImage(*thumbUrl); img && !img->isNull()) {
            p->save();
            p->setClipPath(clip);
            const QImage scaled = img->scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p->drawImage(QPointF(r.center().x() - scaled.width() / 2.0, r.center().y() - scaled.height() / 2.0), scaled);
            p->restore();
            return;
        }
        const QString key = vaultThumbKey(*thumbUrl);
        if (!asked_.contains(key) && guard_) {
            // Marked before the fetch starts, so repaints do not ask again while it runs, nor
            // after it failed.
            asked_.insert(key);
            vaultRowFetchThumb(cache_, *thumbUrl, guard_, &onReady);
        }
    }
    p->fillPath(clip, ChatAppColors::surfaceMuted());
    const QIcon icon = vaultTypeIcon(contentType);
    const qreal side = r.width() * 0.5;
    const QRectF ir(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    icon.paint(p, ir.toRect());
}

// The glyph takes 55% of the height, 26.4 px in a 48 px square.
void vaultPaintFolderSquare(QPainter* p, const QRectF& r) {
    QPainterPath clip;
    clip.addRoundedRect(r, 10, 10);
    p->fillPath(clip, ChatAppColors::accentMuted());
    p->save();
    const qreal side = r.height() * 0.55;
    symbols::paint(*p, u"folder", QRectF(QRectF(r).center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                   ChatAppColors::accentSoft());
    p->restore();
}

// Returns at most the given number of lines, joined by line breaks. Earlier lines end where the
// layout wraps them; the last takes all remaining text and is elided, so with two lines only the
// second can end in an ellipsis.
QString vaultElideLines(const QString& text, const QFont& font, int width, int lines) {
    if (width <= 0 || lines <= 0) return QString();
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList out;
    int start = 0;
    for (int n = 0; n < lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        start = line.textStart();
        if (n == lines - 1) {
            out << QFontMetrics(font).elidedText(text.mid(start), Qt::ElideRight, width);
            break;
        }
        out << text.mid(start, line.textLength()).trimmed();
    }
    layout.endLayout();
    return out.join(QLatin1Char('\n'));
}

// Splits the rectangle into halves, bold title above and smaller line below, each elided to one
// line. The font is a copy, but the painter keeps the last font and pen set here.
void vaultPaintTitleAndLine(QPainter* p, const QRect& text, Qt::Alignment along, QFont f, const QString& title,
                            const QString& line) {
    // `along` is the visual side already: the painter must not mirror it again.
    along |= Qt::AlignAbsolute;
    f.setPixelSize(15);
    f.setBold(true);
    p->setFont(f);
    p->setPen(ChatAppColors::textPrimary());
    p->drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), along | Qt::AlignVCenter,
                p->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    f.setPixelSize(13);
    f.setBold(false);
    p->setFont(f);
    p->setPen(ChatAppColors::textSecondary());
    p->drawText(QRect(text.left(), text.center().y(), text.width(), text.height() / 2), along | Qt::AlignVCenter,
                p->fontMetrics().elidedText(line, Qt::ElideRight, text.width()));
}
