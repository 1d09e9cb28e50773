#include "host/window_placement.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace host {

InitialPlacement initialPlacement(const QRect& workArea, double scale) {
    if (scale == 0) scale = 1;
    // Windows-style edges: right and bottom are exclusive.
    const int left = workArea.left(), top = workArea.top();
    const int right = left + workArea.width(), bottom = top + workArea.height();
    const int w = int((right - left) / scale);
    const int h = int((bottom - top) / scale);
    InitialPlacement p;
    p.width = std::min(w - 40, 1180);
    p.height = std::min(h - 30, 780);
    p.x = (w - p.width) / 2 + int(left / scale);
    p.y = (h - p.height) / 2 + int(top / scale);
    return p;
}

QByteArray WindowPlacementRecord::toBytes() const {
    const std::int32_t fields[11] = {length, flags, showCmd, minX, minY, maxX, maxY, left, top, right, bottom};
    QByteArray out(kSize, '\0');
    for (int i = 0; i < 11; ++i) qToLittleEndian<qint32>(fields[i], out.data() + 4 * i);
    return out;
}

std::optional<WindowPlacementRecord> WindowPlacementRecord::fromBytes(const QByteArray& bytes) {
    if (bytes.size() != kSize) return std::nullopt;
    auto at = [&](int i) { return std::int32_t(qFromLittleEndian<qint32>(bytes.constData() + 4 * i)); };
    WindowPlacementRecord r;
    r.length = at(0);
    r.flags = at(1);
    r.showCmd = at(2);
    r.minX = at(3);
    r.minY = at(4);
    r.maxX = at(5);
    r.maxY = at(6);
    r.left = at(7);
    r.top = at(8);
    r.right = at(9);
    r.bottom = at(10);
    return r;
}

namespace {

// Half-open edges in 64 bits: a record's fields may be anything a file holds.
struct Span {
    std::int64_t left, top, right, bottom;
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
};

Span spanOf(const QRect& r) {
    return Span{r.left(), r.top(), std::int64_t(r.left()) + r.width(), std::int64_t(r.top()) + r.height()};
}

std::int64_t overlapArea(const Span& a, const Span& b) {
    const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    if (w <= 0 || h <= 0) return 0;
    return w * h;  // each side is at most a screen's, below 2^31
}

}  // namespace

std::optional<WindowPlacementRecord> usablePlacement(const QByteArray& bytes, const QList<QRect>& availableAreas) {
    auto r = WindowPlacementRecord::fromBytes(bytes);
    if (!r || r->length != WindowPlacementRecord::kSize) return std::nullopt;
    const Span saved{r->left, r->top, r->right, r->bottom};
    if (saved.width() <= 0 || saved.height() <= 0) return std::nullopt;

    const Span* best = nullptr;
    std::int64_t bestArea = 0;
    std::vector<Span> areas;
    areas.reserve(size_t(availableAreas.size()));
    for (const QRect& a : availableAreas)
        if (!a.isEmpty()) areas.push_back(spanOf(a));
    for (const Span& a : areas) {
        const std::int64_t area = overlapArea(saved, a);
        if (area > bestArea) {
            bestArea = area;
            best = &a;
        }
    }
    if (!best) return std::nullopt;

    const std::int64_t width = std::min(saved.width(), best->width());
    const std::int64_t height = std::min(saved.height(), best->height());
    const std::int64_t left = std::clamp(saved.left, best->left, best->right - width);
    const std::int64_t top = std::clamp(saved.top, best->top, best->bottom - height);
    r->left = std::int32_t(left);
    r->top = std::int32_t(top);
    r->right = std::int32_t(left + width);
    r->bottom = std::int32_t(top + height);
    return r;
}

}  // namespace host
