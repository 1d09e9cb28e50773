#pragma once

// Two inputs of the application form: the full-window map on which the place is pinned, and
// a strip of photo thumbnails with its add tile.

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/features/agents/applications/agent_application_records.h"
#include "app/features/agents/map/tile_map_math.h"

class GoldCtaButton;
class MapTileCache;
class ModalOverlay;
class QLabel;
class IconLabelButton;
class TileMapWidget;
namespace di {
class ProviderContainer;
}

// The picker's page: the map above a footer with the pin's coordinates, "my location" and
// "confirm". Closing the page returns nothing; confirming returns the pin.
class AgentLocationMapPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr tile_map::GeoPoint kDefaultPin{30.0444, 31.2357};
    static constexpr int kStartZoom = 15;
    static constexpr int kLocatedZoom = 16;

    AgentLocationMapPicker(di::ProviderContainer& c, ModalOverlay* overlay, std::optional<tile_map::GeoPoint> start, QWidget* parent = nullptr);
    // Opens the page over `context`'s window; the confirmed point, or nothing.
    static QCoro::Task<std::optional<tile_map::GeoPoint>> show(QWidget* context, di::ProviderContainer& c, std::optional<tile_map::GeoPoint> start);

    TileMapWidget* map() const { return map_; }
    tile_map::GeoPoint pin() const;
    bool locating() const { return locating_; }
    QCoro::Task<void> useMyLocation();
    QSize sizeHint() const override { return {640, 4000}; }

private:
    void refresh();
    di::ProviderContainer* container_;
    ModalOverlay* overlay_;
    MapTileCache* tiles_;
    TileMapWidget* map_;
    QLabel* coordinates_;
    IconLabelButton* locate_;
    bool locating_ = false;
};

// The photos of one slot, in the order added, each with its remove button, then the add tile
// while the slot holds fewer than `maximum`; the field itself changes nothing.
class AgentPhotoSlotField : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> takePhoto;
        std::function<void()> fromGallery;
        std::function<void(const AgentApplicationPhoto&)> remove;
    };
    AgentPhotoSlotField(const QString& key, const QString& label, const std::vector<AgentApplicationPhoto>& photos, Actions actions,
                        int maximum = 4, QWidget* parent = nullptr);
    // The add tile's sheet, as a tap on the tile opens it.
    QCoro::Task<void> chooseSource();

private:
    QString key_;
    Actions actions_;
};
