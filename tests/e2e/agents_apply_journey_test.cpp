// Applying as an agent as a new user walks it in the "dev" program: from the account page's
// testing tools to the form, the area down to its last level, a pin on the map, an exterior
// photo from a file, the submit, and the application listed as submitted.

#include "e2e/workspace_journey_support.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/features/agents/map/tile_map_widget.h"

using test_support::spinUntil;

namespace {

class AgentsApplyJourney : public journey::WorkspaceJourney {
protected:
    // Opens a level's search sheet and picks the row that reads `name`.
    void chooseArea(const char* level, const QString& name) {
        click(level);
        auto* options = find<QListWidget>("geoAreaOptions");
        ASSERT_TRUE(options);
        const QList<QListWidgetItem*> rows = options->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        ASSERT_TRUE(clickRow(options, options->row(rows.front())));
    }
    void type(const char* key, const QString& text) {
        auto* line = find<QLineEdit>(key);
        ASSERT_TRUE(line);
        // Arabic has no key codes of its own to click: the text goes in as an input method would.
        ASSERT_TRUE(commitInto(line, text));
    }
};

QByteArray agentsApplyShopPhoto() {
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(QColor(0x88, 0x66, 0x44));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

}  // namespace

TEST_F(AgentsApplyJourney, ApplyWithAreaPinAndPhoto) {
    signedIn();
    if (HasFatalFailure()) return;
    click("homeNav_profile");
    ASSERT_TRUE(find<QWidget>("accountPage"));
    click("accountTestingAgentApplication");
    ASSERT_TRUE(reaches(QStringLiteral("/agent-application")));
    ASSERT_TRUE(find<QWidget>("agentAppFormBody"));

    type("agentAppPlaceName", QStringLiteral("بقالة الحي"));
    type("agentAppPlaceType", QStringLiteral("بقالة"));
    auto* address = find<QPlainTextEdit>("agentAppAddress");
    ASSERT_TRUE(address);
    ASSERT_TRUE(commitInto(address, QStringLiteral("١٢ شارع النصر")));

    // Cairo, then Heliopolis, which has nothing below it: the area is complete and open.
    chooseArea("geoAreaLevel_0", QStringLiteral("القاهرة"));
    ASSERT_TRUE(find<QWidget>("geoAreaLevel_1"));
    chooseArea("geoAreaLevel_1", QStringLiteral("مصر الجديدة"));
    // The field shows the choice (the fields are drawn anew on every change).
    QLabel* city = label(QStringLiteral("مصر الجديدة"));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->objectName(), QStringLiteral("geoAreaLevel_1Value"));

    // The map opens on the default pin; a tap moves it, and the form takes the confirmed point.
    click("agentAppSetLocation");
    auto* map = find<TileMapWidget>("tileMap");
    ASSERT_TRUE(map);
    auto* coordinates = find<QLabel>("agentMapCoordinates");
    ASSERT_TRUE(coordinates);
    EXPECT_EQ(coordinates->text(), QStringLiteral("30.04440, 31.23570"));
    ASSERT_TRUE(hands::clickPoint(hands, map, map->rect().center() + QPoint(40, -30)));
    const tile_map::GeoPoint pinned = map->pin();
    EXPECT_NE(coordinates->text(), QStringLiteral("30.04440, 31.23570"));
    click("agentMapConfirm");
    auto* location = find<QLabel>("agentAppLocationText");
    ASSERT_TRUE(location);
    EXPECT_TRUE(spinUntil([&] { return location->text() == QString::number(pinned.lat, 'f', 5) + QStringLiteral(", ") + QString::number(pinned.lng, 'f', 5); }));

    // A photo of the shop front from a file.
    platform::PickedFile shot;
    shot.path = QStringLiteral("/home/user/Pictures/shop.png");
    shot.name = QStringLiteral("shop.png");
    shot.mimeType = QStringLiteral("image/png");
    shot.bytes = agentsApplyShopPhoto();
    picker->picks = {{shot}};
    click("agentAppExteriorAdd");
    click("agentPhotoSourceGallery");
    EXPECT_TRUE(find<QLabel>("agentAppExteriorPhoto_0"));

    click("agentAppSubmit");
    EXPECT_TRUE(says(QStringLiteral("تم إرسال طلبك. سيراجعه فريق CorvelPay.")));
    ASSERT_TRUE(reaches(QStringLiteral("/agent-application/status")));
    auto* chip = find<QLabel>("agentAppStatusChip");
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("تم الإرسال"));
    auto* title = find<QLabel>("agentAppCardTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->text().contains(QStringLiteral("بقالة الحي")));
}
