#pragma once

// Where the host window opens: the first-start arithmetic on the primary work area and the
// saved placement record (44 bytes, the layout the Windows edition stores, kept so that a
// record moves between editions unchanged).

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>
#include <optional>

namespace host {

struct InitialPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const InitialPlacement&) const = default;
};

// workArea in device pixels, scale = device pixels per logical pixel (0 counts as 1).
// The result is in logical pixels: 1180 by 780, or the work area less 40 by 30, centred.
InitialPlacement initialPlacement(const QRect& workArea, double scale);

struct WindowPlacementRecord {
    static constexpr int kSize = 44;
    enum ShowCmd : std::int32_t { hide = 0, normal = 1, minimized = 2, maximized = 3 };

    std::int32_t length = kSize;
    std::int32_t flags = 0;
    std::int32_t showCmd = normal;
    std::int32_t minX = -1, minY = -1;
    std::int32_t maxX = -1, maxY = -1;
    // Restored rectangle, right and bottom exclusive.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;

    // From the corners, so no width is computed in 32 bits; meaningful for a record that
    // usablePlacement() gave.
    QRect normalRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    QByteArray toBytes() const;
    // Any 44 bytes; the length field is not checked here.
    static std::optional<WindowPlacementRecord> fromBytes(const QByteArray& bytes);
};

// The saved record, when it may be used: exactly 44 bytes, length field 44, and a restored
// rectangle that is not empty and touches at least one screen's available area. Its
// rectangle comes back fitted to the area it overlaps most: no larger than that area and
// moved inside it, so a damaged or foreign record never asks for a huge window.
std::optional<WindowPlacementRecord> usablePlacement(const QByteArray& bytes, const QList<QRect>& availableAreas);

}  // namespace host
