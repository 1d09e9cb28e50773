#include "app/core/theme/box_shadow.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// A span of lines (rows or columns) that are all alike, first..last; empty when last < first.
struct AlikeSpan {
    int first = 0;
    int last = -1;
    int size() const { return last - first + 1; }
};

// The longest run of rows that are all the same.
AlikeSpan alikeRows(const QImage& img) {
    AlikeSpan best, run{0, 0};
    const qsizetype bytes = qsizetype(img.width()) * 4;
    for (int y = 1; y <= img.height(); ++y) {
        if (y < img.height() && std::memcmp(img.constScanLine(y), img.constScanLine(y - 1), std::size_t(bytes)) == 0) {
            run.last = y;
            continue;
        }
        if (run.size() > best.size()) best = run;
        run = {y, y};
    }
    return best;
}

// The longest run of columns that are all the same (each row constant across it).
AlikeSpan alikeColumns(const QImage& img) {
    const int w = img.width();
    std::vector<char> sameAsNext(std::size_t(std::max(0, w - 1)), 1);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
        for (int x = 0; x + 1 < w; ++x) sameAsNext[std::size_t(x)] &= char(row[x] == row[x + 1]);
    }
    AlikeSpan best, run{0, 0};
    for (int x = 1; x <= w; ++x) {
        if (x < w && sameAsNext[std::size_t(x - 1)]) {
            run.last = x;
            continue;
        }
        if (run.size() > best.size()) best = run;
        run = {x, x};
    }
    return best;
}

// One horizontal or vertical box pass over all four channels: each pixel becomes the mean
// (rounded down) of the 2r+1 pixels around it, those outside the image counting as zero.
// Each line is summed in one sliding window. With SSE2 the four channel sums are the four
// lanes of one register, and the mean is floor((sum + 0.5) / (2r+1)) in single precision: the
// sum is below 2^24, so the half keeps the quotient at least 0.5/(2r+1) from the next whole
// number, far beyond the float's error (exact up to a radius of 128, wider ones go the other
// way). Otherwise the sums ride in two 64-bit words (two 32-bit lanes each, which no sum can
// overflow) and the division is a table look-up.
// A shadow is mostly flat, and the pass uses it without changing a pixel of the result:
//  - lines alike before the pass are alike after it: the first is computed, the others copied;
//  - the mean of 2r+1 alike pixels is that pixel: across a span of lines alike, a pixel whose
//    whole window lies inside the span keeps its value, and is skipped. That span then
//    narrows by r at each end for the next pass, which keeps the lines alike.
// `alike` are the lines of this pass alike (rows for a pass across); `across` the lines of
// the other direction alike, narrowed here.
void boxPass(QImage& img, int r, bool horizontal, const AlikeSpan& alike, AlikeSpan& across) {
    if (r <= 0) return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    const qsizetype step = horizontal ? qsizetype(sizeof(quint32)) : bpl;  // from one pixel of a line to the next
    const qsizetype lineStep = horizontal ? bpl : qsizetype(sizeof(quint32));
    const int window = 2 * r + 1;
    // Pixels first..last of each line keep their value (none when the span is short).
    const int keepFirst = across.first + r, keepLast = across.last - r;
    const bool keep = keepLast - keepFirst + 1 > window;
    // Runs `load(base, from, to)` (the line's pixels into the window's slots) and
    // `run(base, from, to)` (their means back) over every line that is not a copy, then copies.
    const auto passLines = [&](const auto& load, const auto& run) {
        for (int l = 0; l < lines; ++l) {
            if (l > alike.first && l <= alike.last) continue;  // copied from the first below
            uchar* base = bits + l * lineStep;
            if (keep) {
                load(base, 0, keepFirst - 1 + r);
                load(base, keepLast + 1 - r, len - 1);
                run(base, 0, keepFirst - 1);
                run(base, keepLast + 1, len - 1);
            } else {
                load(base, 0, len - 1);
                run(base, 0, len - 1);
            }
        }
    };
#if defined(__SSE2__)
    if (r <= 128) {
        const __m128i zero = _mm_setzero_si128();
        struct Channels {
            __m128i v;  // a pixel's four channels, one 32-bit lane each
        };
        // The line with r zero pixels on each side, so the window never needs a bounds check.
        std::vector<Channels> line(std::size_t(len + 2 * r + 1), Channels{zero});
        const auto load = [&](uchar* base, int from, int to) {
            for (int i = std::max(0, from); i <= std::min(len - 1, to); ++i) {
                int v;
                std::memcpy(&v, base + i * step, sizeof v);
                line[std::size_t(i + r)].v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
            }
        };
        const __m128 half = _mm_set1_ps(0.5f), inverse = _mm_set1_ps(1.0f / float(window));
        const auto run = [&](uchar* base, int from, int to) {
            if (from > to) return;
            __m128i sum = zero;
            for (int i = from; i < from + window; ++i) sum = _mm_add_epi32(sum, line[std::size_t(i)].v);
            for (int i = from; i <= to; ++i) {
                __m128i m = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sum), half), inverse));
                m = _mm_packus_epi16(_mm_packs_epi32(m, m), zero);
                const int v = _mm_cvtsi128_si32(m);
                std::memcpy(base + i * step, &v, sizeof v);
                sum = _mm_sub_epi32(_mm_add_epi32(sum, line[std::size_t(i + window)].v), line[std::size_t(i)].v);
            }
        };
        passLines(load, run);
    } else
#endif
    {
        std::vector<quint8> mean(std::size_t(255 * window + 1));
        for (std::size_t v = 0; v < mean.size(); ++v) mean[v] = quint8(int(v) / window);
        // Channels 0 and 2 in `even`, 1 and 3 in `odd`, each in its own 32-bit lane.
        constexpr quint64 lane = 0xFFFFFFFFu;
        const auto even = [](quint32 v) { return quint64(v & 0xFF) | quint64((v >> 16) & 0xFF) << 32; };
        const auto odd = [](quint32 v) { return quint64((v >> 8) & 0xFF) | quint64(v >> 24) << 32; };
        // The line with r zero pixels on each side, so the window never needs a bounds check.
        std::vector<quint64> lineEven(std::size_t(len + 2 * r + 1), 0), lineOdd(lineEven.size(), 0);
        const auto load = [&](uchar* base, int from, int to) {
            for (int i = std::max(0, from); i <= std::min(len - 1, to); ++i) {
                const quint32 v = *reinterpret_cast<const quint32*>(base + i * step);
                lineEven[std::size_t(i + r)] = even(v);
                lineOdd[std::size_t(i + r)] = odd(v);
            }
        };
        // Means for pixels from..to (the window of pixel i covers line slots i..i+2r).
        const auto run = [&](uchar* base, int from, int to) {
            if (from > to) return;
            quint64 se = 0, so = 0;
            for (int i = from; i < from + window; ++i) se += lineEven[std::size_t(i)], so += lineOdd[std::size_t(i)];
            for (int i = from; i <= to; ++i) {
                *reinterpret_cast<quint32*>(base + i * step) =
                    quint32(mean[std::size_t(se & lane)]) | quint32(mean[std::size_t(so & lane)]) << 8 |
                    quint32(mean[std::size_t(se >> 32)]) << 16 | quint32(mean[std::size_t(so >> 32)]) << 24;
                // Adding before subtracting keeps every lane at or above zero: nothing borrows.
                se += lineEven[std::size_t(i + window)];
                se -= lineEven[std::size_t(i)];
                so += lineOdd[std::size_t(i + window)];
                so -= lineOdd[std::size_t(i)];
            }
        };
        passLines(load, run);
    }
    if (alike.size() > 1) {
        if (horizontal) {
            for (int y = alike.first + 1; y <= alike.last; ++y)
                std::memcpy(img.scanLine(y), img.constScanLine(alike.first), std::size_t(w) * 4);
        } else {
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
                std::fill(row + alike.first + 1, row + alike.last + 1, row[alike.first]);
            }
        }
    }
    across = keep ? AlikeSpan{keepFirst, keepLast} : AlikeSpan{};
}

// The width of each of the blur's three box passes for `sigma`; 0 when there is no blur.
int boxPassRadius(qreal sigma) {
    if (sigma <= 0.5) return 0;
    return qMax(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
}

// The image of a shadow of a box of `size` (logical), in device pixels.
QSize shadowPixels(const QSizeF& size, const BoxShadow& s, qreal dpr, int pad) {
    return QSize(qCeil((size.width() + 2 * s.spread + 2 * pad) * dpr), qCeil((size.height() + 2 * s.spread + 2 * pad) * dpr))
        .expandedTo(QSize(1, 1));
}

// The box of `size` (logical) with the shadow's spread, filled and blurred, `pad` around it,
// in an image of `px`.
QImage blurredBox(const QSizeF& size, qreal radius, const BoxShadow& s, qreal dpr, int pad, QSize px) {
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        const qreal r = qMax<qreal>(0, radius + s.spread);
        path.addRoundedRect(QRectF(pad, pad, size.width() + 2 * s.spread, size.height() + 2 * s.spread), r, r);
        p.fillPath(path, s.color);
    }
    blurImage(img, sigmaForBlur(s.blur) * dpr);
    return img;
}

// How many device pixels the flat middle of one side can lose and still leave, after the
// blur, lines that are exactly those of the middle of the whole box: the passes reach three
// widths either way, plus a margin for the edges' antialiasing.
int spareLines(qreal side, qreal cornerRadius, int passRadius, qreal dpr) {
    const qreal flat = (side - 2 * cornerRadius) * dpr;
    const int keep = 6 * passRadius + 1 + 8;
    return std::max(0, int(std::floor(flat)) - 2 - keep);
}

// One shadow's image as blurred: the whole image, or (dx or dy above 0) a box shortened by dx
// device columns and dy rows, whose middle column and row stand for the ones left out.
struct ShadowTiles {
    QImage small;
    int dx = 0, dy = 0;
    QImage whole;                  // made from `small` when first asked for
    std::array<QImage, 9> middle;  // the repeated parts' tiles (row span * 3 + column span), when first drawn

    int midX() const { return (small.width() - 1) / 2; }
    int midY() const { return (small.height() - 1) / 2; }
};

ShadowTiles& shadowTiles(const QSizeF& box, qreal radius, const BoxShadow& s, qreal dpr) {
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(box.width()).arg(box.height()).arg(radius).arg(s.color.rgba()).arg(s.blur).arg(s.spread).arg(dpr);
    static QCache<QString, ShadowTiles> cache(64);
    if (ShadowTiles* hit = cache.object(key)) return *hit;
    // A shadow is flat along the middle of each side: only a box short enough to show every
    // different line is blurred, and its middle line stands for the box's full length. That is
    // the same, byte for byte, as blurring the whole box.
    const int pad = boxShadowPad(s);
    const qreal corner = qMax<qreal>(0, radius + s.spread);
    const int passRadius = boxPassRadius(sigmaForBlur(s.blur) * dpr);
    auto* tiles = new ShadowTiles;
    tiles->dx = spareLines(box.width() + 2 * s.spread, corner, passRadius, dpr);
    tiles->dy = spareLines(box.height() + 2 * s.spread, corner, passRadius, dpr);
    tiles->small = blurredBox(QSizeF(box.width() - tiles->dx / dpr, box.height() - tiles->dy / dpr), radius, s, dpr, pad,
                              shadowPixels(box, s, dpr, pad) - QSize(tiles->dx, tiles->dy));
    if (tiles->dx == 0 && tiles->dy == 0) tiles->whole = tiles->small;
    cache.insert(key, tiles);
    return *tiles;
}

// The whole image: the middle column repeated dx more times and the middle row dy more.
const QImage& wholeImage(ShadowTiles& t) {
    if (!t.whole.isNull()) return t.whole;
    const int sw = t.small.width(), w = sw + t.dx, h = t.small.height() + t.dy;
    const int midX = t.midX(), midY = t.midY();
    t.whole = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const int sy = y <= midY ? y : y > midY + t.dy ? y - t.dy : midY;
        const auto* from = reinterpret_cast<const quint32*>(t.small.constScanLine(sy));
        auto* to = reinterpret_cast<quint32*>(t.whole.scanLine(y));
        std::memcpy(to, from, std::size_t(midX + 1) * 4);
        std::fill(to + midX + 1, to + midX + 1 + t.dx, from[midX]);
        std::memcpy(to + midX + 1 + t.dx, from + midX + 1, std::size_t(sw - midX - 1) * 4);
    }
    return t.whole;
}

// Draws the tiles with their top left at `at`, where the painter only moves by whole device
// pixels: the parts that are there as they are, the repeated middle as its line copied into a
// tile of up to 64 lines (made at the first draw, kept with the shadow), drawn side by side. Each pixel is blended from the same source pixel
// as drawing the whole image would blend it. (A tiled pixmap gives the same pixels, but the
// raster engine fetches its tile pixel by pixel, three times the cost of the blur on the
// sign-in page; a stretched line blends with the painter's opacity slightly otherwise.)
void drawTiles(QPainter& painter, ShadowTiles& t, QPointF at) {
    struct Span {
        int from, size, to;  // source start, length, destination start
        bool repeated;
    };
    const auto spans = [](int mid, int spare, int length) {
        return std::array<Span, 3>{Span{0, mid + 1, 0, false}, Span{mid, spare, mid + 1, true},
                                   Span{mid + 1, length - mid - 1, mid + 1 + spare, false}};
    };
    constexpr int kTileLines = 64;
    const auto columns = spans(t.midX(), t.dx, t.small.width());
    const auto rows = spans(t.midY(), t.dy, t.small.height());
    for (std::size_t ri = 0; ri < rows.size(); ++ri)
        for (std::size_t ci = 0; ci < columns.size(); ++ci) {
            const Span &r = rows[ri], &c = columns[ci];
            if (r.size <= 0 || c.size <= 0) continue;
            if (!r.repeated && !c.repeated) {
                painter.drawImage(QPointF(at.x() + c.to, at.y() + r.to), t.small, QRect(c.from, r.from, c.size, r.size));
                continue;
            }
            const int tw = c.repeated ? std::min(c.size, kTileLines) : c.size;
            const int th = r.repeated ? std::min(r.size, kTileLines) : r.size;
            QImage& tile = t.middle[ri * 3 + ci];
            if (tile.isNull()) {
                tile = QImage(tw, th, QImage::Format_ARGB32_Premultiplied);
                for (int y = 0; y < th; ++y) {
                    const auto* from = reinterpret_cast<const quint32*>(t.small.constScanLine(r.from + (r.repeated ? 0 : y))) + c.from;
                    auto* to = reinterpret_cast<quint32*>(tile.scanLine(y));
                    if (c.repeated)
                        std::fill(to, to + tw, *from);
                    else
                        std::memcpy(to, from, std::size_t(tw) * 4);
                }
            }
            for (int y = 0; y < r.size; y += th)
                for (int x = 0; x < c.size; x += tw)
                    painter.drawImage(QPointF(at.x() + c.to + x, at.y() + r.to + y), tile,
                                      QRect(0, 0, std::min(tw, c.size - x), std::min(th, r.size - y)));
        }
}
}  // namespace

QImage boxShadowImage(const QSizeF& box, qreal radius, const BoxShadow& s, qreal dpr) {
    return wholeImage(shadowTiles(box, radius, s, dpr));
}

void blurImage(QImage& image, qreal sigma) {
    if (sigma <= 0.5 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of this width approximate a gaussian of `sigma`.
    const int r = boxPassRadius(sigma);
    // The rows and columns alike before the passes (the flat middle of a box); each pass keeps
    // its own direction's lines alike and narrows the other's.
    AlikeSpan rows = alikeRows(image), columns = alikeColumns(image);
    for (int i = 0; i < 3; ++i) {
        boxPass(image, r, true, rows, columns);
        boxPass(image, r, false, columns, rows);
    }
}

void paintBoxShadows(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const BoxShadow& s : shadows) {
        if (s.color.alpha() == 0) continue;
        const int pad = boxShadowPad(s);
        ShadowTiles& tiles = shadowTiles(box.size(), radius, s, dpr);
        const QPointF topLeft(box.left() - s.spread - pad + s.offset.x(), box.top() - s.spread - pad + s.offset.y());
        // Drawn in parts only into pixels (not a printer or PDF, whose viewers may show seams
        // between parts) and where the painter moves by whole device pixels; elsewhere (a
        // scaled screen, a fractional place) the whole image, as the painter maps it.
        const QTransform& t = painter.deviceTransform();
        const QPointF device = t.map(topLeft);
        const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
        if ((tiles.dx > 0 || tiles.dy > 0) && raster && t.type() <= QTransform::TxTranslate &&
            device == QPointF(device.toPoint())) {
            drawTiles(painter, tiles, topLeft);
            continue;
        }
        const QImage& img = wholeImage(tiles);
        painter.drawImage(QRectF(topLeft, QSizeF(img.width() / dpr, img.height() / dpr)), img);
    }
}

void BoxShadowEffect::setShadows(const QList<BoxShadow>& shadows, qreal radius) {
    if (shadows == shadows_ && radius == radius_) return;
    shadows_ = shadows;
    radius_ = radius;
    updateBoundingRect();
    update();
}

void BoxShadowEffect::setOpacity(qreal opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

QRectF BoxShadowEffect::boundingRectFor(const QRectF& rect) const {
    QRectF out = rect;
    for (const BoxShadow& s : shadows_) {
        const qreal e = s.blur + s.spread + 2;
        out |= rect.adjusted(-e, -e, e, e).translated(s.offset);
    }
    return out;
}

void BoxShadowEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    paintBoxShadows(*painter, box, radius_, shadows_);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
