#include "host/window_placement.h"

#include <QtEndian>

#include <algorithm>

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

std::optional<WindowPlacementRecord> usablePlacement(const QByteArray& bytes, const QList<QRect>& screens) {
    auto r = WindowPlacementRecord::fromBytes(bytes);
    if (!r || r->length != WindowPlacementRecord::kSize) return std::nullopt;
    const QRect rect = r->normalRect();
    if (rect.isEmpty()) return std::nullopt;
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect& s) { return s.intersects(rect); });
    if (!onScreen) return std::nullopt;
    return r;
}

}  // namespace host
