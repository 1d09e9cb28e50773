// The video view of a clip viewer: the played frames reach the view's own picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QUrl>

#include "app/platform/media_player_view.h"

namespace {

TEST(MediaPlayerView, PaintsThePlayedFramesInItsOwnPicture) {
    const QString clip = qEnvironmentVariable("TEST_SOURCE_DIR") + QStringLiteral("/tests/fixtures/media/red_clip.webm");
    std::unique_ptr<platform::MediaPlayerView> view(platform::createMediaPlayerView(nullptr));
    view->resize(160, 120);
    view->show();
    view->setSource(QUrl::fromLocalFile(clip));
    view->play();
    // A red clip on a black ground: the middle of the picture turns red once a frame is in.
    auto reddish = [&view] {
        const QColor c = view->grab().toImage().pixelColor(80, 60);
        return c.red() > 150 && c.green() < 90 && c.blue() < 90;
    };
    QDeadlineTimer deadline(30000);
    while (!reddish() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(reddish());
}

}  // namespace
