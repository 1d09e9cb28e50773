/*
 * Two inputs for the application form: a map sheet that yields one coordinate, and a strip of
 * photo tiles that reports taps to its owner. The map sheet is opened through a coroutine that
 * waits for the overlay to end, then turns the confirmed pin into a point, or gives nothing if
 * there was no result. While it is open, the map widget holds the pin and the labels are redrawn
 * from it. The photo strip is built once from the list it is given, so adding or removing goes out
 * through callbacks, and a changed list needs a new strip.
 */
#include "app/features/agents/applications/agent_place_inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/agents/applications/agent_application_l10n.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/agents/map/map_tile_source.h"
#include "app/features/agents/map/tile_map_widget.h"
#include "app/features/agents/presentation/agents_controllers.h"
#include "app/features/agents/presentation/agents_l10n.h"

namespace {

const QColor kPlaceInputsGold(0xD4, 0xB0, 0x74);
// Side of a photo tile in pixels, shared by the thumbnail, the add button and the placing of the
// remove button, so they stay aligned.
constexpr int kPhotoTile = 84;

QPixmap placeInputsThumbnail(const QString& path) {
    QImage img(path);
    QPixmap out(kPhotoTile, kPhotoTile);
    // A new pixmap has undefined contents; clearing it keeps the corners outside the rounded clip
    // transparent.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kPhotoTile, kPhotoTile), 12, 12);
    p.setClipPath(clip);
    // QImage is null when the file is missing or cannot be decoded.
    if (img.isNull()) {
        // A file that cannot be shown: a grey tile, still removable.
        p.fillRect(out.rect(), QColor(0x60, 0x60, 0x68));
        symbols::paint(p, u"broken_image", QRectF(kPhotoTile / 2.0 - 16, kPhotoTile / 2.0 - 16, 32, 32), QColor(0xD0, 0xD0, 0xD8));
        return out;
    }
    // Expanding fills the whole tile and lets the longer side overflow. A 400x300 picture becomes
    // 112x84 and is drawn from x = (84 - 112) / 2 = -14, so 14 pixels are cut from each side.
    const QImage square = img.scaled(kPhotoTile, kPhotoTile, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage(QPoint((kPhotoTile - square.width()) / 2, (kPhotoTile - square.height()) / 2), square);
    return out;
}

}  // namespace

// The map picker.

AgentLocationMapPicker::AgentLocationMapPicker(di::ProviderContainer& c, ModalOverlay* overlay, std::optional<tile_map::GeoPoint> start, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("agentLocationMapPicker"));
    tiles_ = new MapTileCache(c.read(agentsMapTileSourceProvider), 512, this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(12, 10, 12, 8);
    auto* back = new QPushButton(this);
    back->setObjectName(QStringLiteral("agentMapClose"));
    back->setFlat(true);
    back->setFixedSize(40, 40);
    symbols::setGlyph(back, QStringLiteral("close"), 22);
    // The button handlers hold the overlay through a guarded pointer, so a click after it has been
    // destroyed does nothing.
    QPointer<ModalOverlay> sheet(overlay);
    connect(back, &QPushButton::clicked, this, [sheet] {
        // Leaves without passing on a pin, unlike the confirm button, which closes with a value.
        if (sheet) sheet->dismiss();
    });
    bar->addWidget(back);
    auto* title = new QLabel(AgentApplicationL10n::mapTitle(), this);
    title->setObjectName(QStringLiteral("agentMapTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 18px;"));
    bar->addWidget(title, 1);
    col->addLayout(bar);

    map_ = new TileMapWidget(tiles_, this);
    // A position chosen earlier is shown again; without one the pin starts at the default, so
    // there is a pin to confirm from the beginning.
    const tile_map::GeoPoint pin = start.value_or(kDefaultPin);
    map_->setView(pin, kStartZoom);
    map_->setPin(pin);
    // Connected only after the first pin is set, because refresh() writes to coordinates_ and
    // locate_, which are created further down.
    connect(map_, &TileMapWidget::pinMoved, this, [this] { refresh(); });
    col->addWidget(map_, 1);

    auto* footer = new QWidget(this);
    auto* f = new QVBoxLayout(footer);
    f->setContentsMargins(16, 12, 16, 16);
    f->setSpacing(10);
    auto* help = new QLabel(AgentApplicationL10n::mapHelp(), footer);
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("color: #9aa0ae;"));
    f->addWidget(help);
    auto* coordRow = new QHBoxLayout();
    auto* pinIcon = new QLabel(footer);
    symbols::setGlyph(pinIcon, QStringLiteral("location_on"), 20);
    pinIcon->setStyleSheet(QStringLiteral("color: %1;").arg(kPlaceInputsGold.name()));
    coordRow->addWidget(pinIcon);
    coordinates_ = new QLabel(footer);
    coordinates_->setObjectName(QStringLiteral("agentMapCoordinates"));
    coordRow->addWidget(coordinates_, 1);
    f->addLayout(coordRow);
    locate_ = new IconLabelButton(u"my_location", AgentApplicationL10n::myLocation(), footer);
    locate_->setObjectName(QStringLiteral("agentMapMyLocation"));
    locate_->setMinimumHeight(40);
    connect(locate_, &QPushButton::clicked, this, [this] {
        // The test for a running lookup is made here; useMyLocation() does not make it itself.
        if (locating_) return;
        auto task = useMyLocation();
        // The task is not awaited: a QCoro coroutine starts at once and carries on after its task
        // object is dropped.
        Q_UNUSED(task);
    });
    f->addWidget(locate_);
    auto* confirm = new GoldCtaButton(AgentApplicationL10n::confirmLocation(), [this, sheet] {
        const tile_map::GeoPoint p = map_->pin();
        // The pin travels as a QPointF with latitude in x and longitude in y; show() unpacks it in
        // the same order, so both must change together. Latitude 10, longitude 20 is sent as (10,
        // 20).
        if (sheet) sheet->close(QVariant(QPointF(p.lat, p.lng)));
    }, false, footer);
    confirm->setObjectName(QStringLiteral("agentMapConfirm"));
    f->addWidget(confirm);
    col->addWidget(footer);
    // Fills in the coordinates for the starting pin, now that the widgets it touches exist.
    refresh();
}

tile_map::GeoPoint AgentLocationMapPicker::pin() const { return map_->pin(); }

// Brings the footer in line with the map's pin and locating_. It keeps no copy of the pin, so it
// has to run after either of them changes.
void AgentLocationMapPicker::refresh() {
    const tile_map::GeoPoint p = map_->pin();
    coordinates_->setText(AgentApplicationL10n::coordinates(p.lat, p.lng));
    locate_->setText(locating_ ? AgentApplicationL10n::locating() : AgentApplicationL10n::myLocation());
    locate_->setIconName(locating_ ? u"" : u"my_location");
    locate_->setEnabled(!locating_);
}

QCoro::Task<void> AgentLocationMapPicker::useMyLocation() {
    // The picker can be destroyed while the lookup is suspended; this pointer is checked before
    // members are used again.
    QPointer<AgentLocationMapPicker> self(this);
    locating_ = true;
    refresh();
    // A local shared pointer keeps the service alive across the suspension, independent of the
    // picker.
    std::shared_ptr<AgentsLocationService> location = container_->read(agentsLocationServiceProvider);
    AgentLocation fix = AgentLocation::of(AgentLocationStatus::unavailable);
    try {
        auto ask = location->resolve();
        fix = co_await std::move(ask);
    } catch (...) {
        // A lookup that throws is treated like an unavailable position, so the code below still
        // runs and the button is enabled again.
        fix = AgentLocation::of(AgentLocationStatus::unavailable);
    }
    if (!self) co_return;
    if (!agents::isUsablePosition(fix)) {
        // Permission may be granted and the position still be unusable. That case is reported as
        // unavailable, since the granted status does not describe a failure. The pin stays where
        // it was.
        const AgentLocationStatus status = fix.status == AgentLocationStatus::granted ? AgentLocationStatus::unavailable : fix.status;
        showAppSnack(this, AgentsL10n::location(status));
    } else {
        // Both coordinates are dereferenced without a further test, so this branch relies on
        // isUsablePosition() accepting only fixes that have them.
        const tile_map::GeoPoint here{*fix.lat, *fix.lng};
        map_->setView(here, kLocatedZoom);
        map_->setPin(here);
    }
    // Reached after success and failure alike; refresh() then shows the new pin and enables the
    // button.
    locating_ = false;
    refresh();
}

QCoro::Task<std::optional<tile_map::GeoPoint>> AgentLocationMapPicker::show(QWidget* context, di::ProviderContainer& c, std::optional<tile_map::GeoPoint> start) {
    di::ProviderContainer* cp = &c;
    ModalOverlay* overlay = openAppBottomSheet(
        context,
        [cp, start](ModalOverlay* sheet) -> QWidget* {
            sheet->setMaxHeightFraction(1.0);
            return new AgentLocationMapPicker(*cp, sheet, start);
        },
        std::nullopt, std::nullopt);
    const std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    // No result means no pin was confirmed; callers get nullopt rather than the starting position.
    if (!result) co_return std::nullopt;
    const QPointF p = result->toPointF();
    co_return tile_map::GeoPoint{p.x(), p.y()};
}

// The photo slots.

AgentPhotoSlotField::AgentPhotoSlotField(const QString& key, const QString& label, const std::vector<AgentApplicationPhoto>& photos, Actions actions,
                                         int maximum, QWidget* parent)
    : QWidget(parent), key_(key), actions_(std::move(actions)) {
    // The key names the field and prefixes its children: key "a" gives "aPhoto_0", "aRemove_0" and
    // "aAdd". The numbers are positions in the list, not lasting identities of photos.
    setObjectName(key);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* title = new QLabel(label, this);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    col->addWidget(title);
    auto* strip = new QWidget(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (size_t i = 0; i < photos.size(); ++i) {
        // Copied because the click handler needs the photo after the constructor's list reference
        // may have gone.
        const AgentApplicationPhoto photo = photos[i];
        auto* thumb = new QLabel(strip);
        thumb->setObjectName(key + QStringLiteral("Photo_") + QString::number(i));
        thumb->setFixedSize(kPhotoTile, kPhotoTile);
        thumb->setPixmap(placeInputsThumbnail(photo.path));
        // A child of the thumbnail rather than of the row, so it lies on top of the picture and
        // takes no space in the layout.
        auto* remove = new QToolButton(thumb);
        remove->setObjectName(key + QStringLiteral("Remove_") + QString::number(i));
        remove->setFixedSize(24, 24);
        remove->setIcon(symbols::icon(u"close", Qt::white));
        remove->setIconSize(QSize(14, 14));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,150); border: none; border-radius: 12px; }"));
        // The top end corner.
        remove->move(layoutDirection() == Qt::RightToLeft ? 4 : kPhotoTile - 28, 4);
        connect(remove, &QToolButton::clicked, this, [this, photo] {
            // Only reports the request; the tile stays until the owner builds the field anew. An
            // unset callback is skipped.
            if (actions_.remove) actions_.remove(photo);
        });
        row->addWidget(thumb);
    }
    // The add tile appears only while there is room: with a maximum of 3, two photos show it and
    // three do not.
    if (int(photos.size()) < maximum) {
        auto* add = new QToolButton(strip);
        add->setObjectName(key + QStringLiteral("Add"));
        add->setFixedSize(kPhotoTile, kPhotoTile);
        add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        add->setIcon(symbols::icon(u"add_a_photo", kPlaceInputsGold));
        add->setIconSize(QSize(26, 26));
        add->setText(AgentApplicationL10n::addPhoto());
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QToolButton { border: 1px dashed #6a6a76; border-radius: 12px; font-size: 11px; }"));
        connect(add, &QToolButton::clicked, this, [this] {
            auto task = chooseSource();
            Q_UNUSED(task);
        });
        row->addWidget(add);
    }
    // Takes up the spare width so the tiles stay together at the leading edge.
    row->addStretch(1);
    col->addWidget(strip);
}

QCoro::Task<void> AgentPhotoSlotField::chooseSource() {
    QPointer<AgentPhotoSlotField> self(this);
    // The actions outlive the field: the form may redraw it while the sheet is open.
    const Actions actions = actions_;
    auto ask = showAppBottomSheet(this, [](ModalOverlay* sheet) -> QWidget* {
        auto* w = new QWidget();
        w->setObjectName(QStringLiteral("agentPhotoSourceSheet"));
        auto* col = new QVBoxLayout(w);
        col->setContentsMargins(16, 16, 16, 16);
        col->setSpacing(6);
        QPointer<ModalOverlay> guard(sheet);
        const auto addRow = [&](const char* key, const char* icon, const QString& text, int value) {
            auto* b = new IconLabelButton(QString::fromLatin1(icon), text, w);
            b->setObjectName(QString::fromLatin1(key));
            b->setFlat(true);
            b->setMinimumHeight(44);
            b->setContentAlignment(Qt::AlignLeading);
            b->setStyleSheet(QStringLiteral("padding: 0 8px;"));
            // The guard and value are captured by copy because the click comes after the builder
            // and its locals are gone.
            QObject::connect(b, &QPushButton::clicked, b, [guard, value] {
                if (guard) guard->close(value);
            });
            col->addWidget(b);
        };
        addRow("agentPhotoSourceCamera", "photo_camera", AgentApplicationL10n::takePhoto(), 0);
        addRow("agentPhotoSourceGallery", "photo_library", AgentApplicationL10n::fromGallery(), 1);
        return w;
    });
    const std::optional<QVariant> chosen = co_await std::move(ask);
    Q_UNUSED(self);
    // The sheet ended without a choice, so neither callback runs.
    if (!chosen) co_return;
    // Matches the values given to the rows above: 0 is the camera, anything else goes to the
    // gallery. A new row needs its own branch here.
    if (chosen->toInt() == 0) {
        if (actions.takePhoto) actions.takePhoto();
    } else if (actions.fromGallery) {
        actions.fromGallery();
    }
}
