/*
 * Exercises the picture and video tiles of a dispute and the full-window picture viewer with a
 * loader that serves a generated image and logs each address. Tiles fetch through a shared cache,
 * so the log shows both what was requested and what was reused. Taps are sent as real mouse
 * clicks, and callbacks collect the addresses that open.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/features/trades/presentation/disputes/dispute_media.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// A real encoded image, because a tile reaches its picture face only with bytes that can be
// decoded. The buffer writes straight into out, and the small size keeps each load quick.
QByteArray pngBytes() {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

// Answers every address with a picture except those containing "bad"; counts its fetches.
struct CountingLoader {
    // Shared with the loaders, so the log stays valid even if a cache outlives this struct.
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    DisputeMediaLoader loader() {
        auto log = asked;
        // The lambda is itself a coroutine, and its captures live in the lambda object, not in the
        // coroutine's frame. It has no await of its own, so the body finishes during the call;
        // adding one would require the loader to outlive the suspension.
        return [log](QString url) -> QCoro::Task<QByteArray> {
            *log << url;
            // The address is logged before this throw, so a refused fetch counts as asked too.
            if (url.contains(QStringLiteral("bad"))) throw std::runtime_error("refused");
            co_return pngBytes();
        };
    }
};

// Gives null when no tile has that name, and callers use the result unchecked.
DisputeMediaTile* tile(QWidget& root, const QString& name) { return root.findChild<DisputeMediaTile*>(name); }

// Clicks the middle of the widget in its own coordinates, then handles events that the click may
// have queued.
void tap(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// Evidence shows its pictures (fetched once per address for the screen), a broken picture
// when the fetch fails and an unsupported mark without an address; only pictures open.
TEST(DisputeMedia, EvidenceTilesLoadOnceAndOpenOnlyPictures) {
    CountingLoader counting;
    auto cache = std::make_shared<DisputeMediaCache>(counting.loader());
    // One item for each outcome: an address that loads, one the loader refuses, and none at all.
    const std::vector<DisputeEvidenceItem> evidence{{DisputePartyRole::buyer, QStringLiteral("https://m.example/1.jpg")},
                                                    {DisputePartyRole::seller, QStringLiteral("https://m.example/bad.jpg")},
                                                    {DisputePartyRole::admin, std::nullopt}};
    QStringList viewed;
    QWidget root;
    auto* grid = new DisputeEvidenceGrid(evidence, DisputePartyRole::buyer, cache, [&](const QString& u) { viewed << u; }, &root);
    grid->resize(320, grid->heightForWidth(320));
    root.show();
    // Tiles load separately, so the test waits for both addressed tiles to leave the loading face
    // before it compares any.
    ASSERT_TRUE(spinUntil([&] { return tile(root, "disputeEvidenceTile_1")->face() != DisputeMediaTile::Face::loading; }, 1000));
    spinUntil([&] { return tile(root, "disputeEvidenceTile_0")->face() != DisputeMediaTile::Face::loading; }, 1000);
    EXPECT_EQ(tile(root, "disputeEvidenceTile_0")->face(), DisputeMediaTile::Face::picture);
    EXPECT_EQ(tile(root, "disputeEvidenceTile_1")->face(), DisputeMediaTile::Face::broken);
    EXPECT_EQ(tile(root, "disputeEvidenceTile_2")->face(), DisputeMediaTile::Face::unsupported);
    QStringList captions;
    for (QLabel* l : grid->findChildren<QLabel*>()) captions << l->text();
    // The grid was built for the buyer, so the buyer's own evidence is captioned as "you" and the
    // others by their role.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("أنت"), QStringLiteral("البائع"), QStringLiteral("المحكّم")}));
    EXPECT_EQ(grid->heightForWidth(320), 116);          // three tiles fit one row
    // At width 200 the third tile wraps: two rows of 116 and a gap of 8 make 240.
    EXPECT_EQ(grid->heightForWidth(200), 116 * 2 + 8);  // two per row

    tap(tile(root, "disputeEvidenceTile_0"));
    tap(tile(root, "disputeEvidenceTile_2"));
    // The tap on the tile without an address must leave no trace in the list.
    EXPECT_EQ(viewed, QStringList{QStringLiteral("https://m.example/1.jpg")});

    // A rebuild of the screen asks for nothing again.
    auto* again = new DisputeEvidenceGrid(evidence, DisputePartyRole::buyer, cache, {}, &root);
    again->show();
    spinUntil([] { return false; }, 30);
    // The two fetches are the good and the bad address. The second grid adds none, so the failed
    // one is not tried again either.
    EXPECT_EQ(counting.asked->size(), 2);
}

// A video (in any letter case) is a play mark that opens outside the page; other media are
// pictures for the viewer.
TEST(DisputeMedia, InspectionVideosOpenAndPicturesView) {
    CountingLoader counting;
    auto cache = std::make_shared<DisputeMediaCache>(counting.loader());
    QStringList viewed, opened;
    QWidget root;
    // The middle item is the one that gets fetched; the last is a video without an address, which
    // must end as unsupported and not as a play mark.
    QWidget* strip = buildDisputeInspectionStrip({{QStringLiteral("video"), QStringLiteral("https://m.example/v.mp4")},
                                                  {QStringLiteral("PHOTO"), QStringLiteral("https://m.example/p.jpg")},
                                                  {QStringLiteral("VIDEO"), std::nullopt}},
                                                 cache, [&](const QString& u) { viewed << u; }, [&](const QString& u) { opened << u; });
    // The strip is built without a parent; from here on root owns it and shows it along with
    // itself.
    strip->setParent(&root);
    strip->resize(400, strip->height());
    root.show();
    spinUntil([&] { return tile(root, "disputeInspectionTile_1")->face() == DisputeMediaTile::Face::picture; }, 1000);
    EXPECT_EQ(tile(root, "disputeInspectionTile_0")->face(), DisputeMediaTile::Face::video);
    EXPECT_EQ(tile(root, "disputeInspectionTile_2")->face(), DisputeMediaTile::Face::unsupported);
    // All three are tapped, so the lists below also prove that the unsupported tile calls neither
    // callback.
    for (const char* name : {"disputeInspectionTile_0", "disputeInspectionTile_1", "disputeInspectionTile_2"}) tap(tile(root, name));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://m.example/v.mp4")});
    EXPECT_EQ(viewed, QStringList{QStringLiteral("https://m.example/p.jpg")});
    EXPECT_EQ(*counting.asked, QStringList{QStringLiteral("https://m.example/p.jpg")});  // no video is fetched
}

TEST(DisputeMedia, TheViewerCoversTheWindowAndATapClosesIt) {
    CountingLoader counting;
    auto cache = std::make_shared<DisputeMediaCache>(counting.loader());
    QWidget window;
    window.resize(400, 700);
    window.show();
    bool closed = false;
    // Takes its state as parameters, not captures, because parameters are copied into the
    // coroutine's frame and remain valid while it is suspended.
    auto run = [](QWidget* w, std::shared_ptr<DisputeMediaCache> c, bool* done) -> QCoro::Task<> {
        co_await showDisputePictureViewer(w, c, QStringLiteral("https://m.example/1.jpg"));
        *done = true;
    };
    // The returned task is dropped, but a QCoro coroutine runs on without it; closed is set once
    // the viewer's await returns.
    run(&window, cache, &closed);
    QWidget* viewer = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (viewer = window.findChild<QWidget*>(QStringLiteral("disputePictureViewer"))); }, 1000));
    // The viewer is a child of the window, so equal sizes mean that it covers the whole of it.
    EXPECT_EQ(viewer->size(), window.size());
    tap(viewer);
    EXPECT_TRUE(spinUntil([&] { return closed; }, 1000));
}

}  // namespace
