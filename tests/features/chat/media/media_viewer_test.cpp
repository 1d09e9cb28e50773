/*
 * Checks the full-window viewers for chat pictures and videos, along with the zooming image view
 * inside them. A rig supplies a dev container, a host window and a language; the tests push a
 * viewer as a running task, spin the event loop until its screen reaches a state, then close it
 * and wait for the task to finish. Closed pages are deleted later by the event loop, so lookups
 * flush pending deletions first. The language is global state, which the rig restores when it
 * goes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/presentation/media/chat_media_viewer.h"
#include "support/run_task.h"

using test_support::spinUntil;
using test_support::startTask;

namespace {

// Encodes a plain picture in memory, so the tests need no image file. The buffer writes straight
// into the returned array.
QByteArray viewerPng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

void viewerWheel(QWidget* target, int notches) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Qt counts 120 units of angle for one ordinary wheel notch, so several notches fit in a
    // single event; negative values turn the other way. The event is aimed at the middle of the
    // widget.
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
}

// A dev container (the mock chat holds the sample picture) and a window to open viewers over.
struct ViewerRig {
    // Read before the constructor body switches the language, so it holds the value the destructor
    // has to put back.
    QString language = RuntimeLocalizations::localeCode();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    explicit ViewerRig(const char* lang = "en") {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        // The memory store stands in for the protected store, so nothing is kept between tests.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, false)),
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>())});
        di::ProviderScope::attach(window.get(), container.get());
        window->resize(420, 760);
        window->show();
    }
    ~ViewerRig() {
        // The window was attached to the container by plain pointer, so it and any viewer still
        // open in it must go before the container does.
        window.reset();
        container.reset();
        RuntimeLocalizations::use(language);
    }
    // A closed page is gone once the deletions it left behind have run.
    ChatMediaViewerPage* page() const {
        // Qt runs deleteLater deletions from the event loop. Without this flush, findChild could
        // return a page that is closed but not yet destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<ChatMediaViewerPage*>();
    }
    // Looks a widget up by type and object name, with the same flush as page, and gives null when
    // there is none.
    template <class T>
    T* find(const char* name) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

ChatAttachment viewerPicture(const char* id, std::optional<QString> name = std::nullopt) {
    ChatAttachment a;
    a.id = QString::fromLatin1(id);
    a.kind = ChatMessageType::image;
    a.filename = name;
    return a;
}

TEST(ChatMediaViewer, ZoomStaysBetweenFittedAndFiveTimes) {
    ChatZoomImageView view;
    view.resize(400, 300);
    // Undecodable bytes are refused by the return value, and the view stays without an image.
    EXPECT_FALSE(view.setImageBytes("not a picture"));
    EXPECT_FALSE(view.hasImage());
    ASSERT_TRUE(view.setImageBytes(viewerPng(800, 600)));
    viewerWheel(&view, 1);
    // One notch up from the fitted 1.0 gives 1.2.
    EXPECT_NEAR(view.zoom(), 1.2, 1e-9);
    // Far more notches than the range holds, sent as one event, so the zoom has to be clamped at
    // the limit. The 80 notches back test the lower end in the same way.
    viewerWheel(&view, 40);
    EXPECT_DOUBLE_EQ(view.zoom(), ChatZoomImageView::kMaxZoom);
    viewerWheel(&view, -80);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0) << "never below the fitted picture";
    // A double click zooms in, a second one fits again.
    QTest::mouseDClick(&view, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view.zoom(), 2.5);
    QTest::mouseDClick(&view, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
    // A new picture starts fitted.
    view.setZoom(4.0);
    // The zoom stood at 4.0 just before, so a value of 1.0 can only come from loading the new
    // picture.
    ASSERT_TRUE(view.setImageBytes(viewerPng(10, 10)));
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
}

TEST(ChatMediaViewer, APictureOpensFromTheSharedCacheAndClosesByButtonOrEscape) {
    ViewerRig rig;
    int externally = 0;
    // The dev conversation's sample picture, as a thread would open it.
    auto opened = startTask(pushChatImageViewer(rig.window.get(), *rig.container,
                                                viewerPicture("att-sample-photo", QStringLiteral("sunset.png")),
                                                QStringLiteral("conv-5"), [&] { ++externally; }));
    // The page is there as soon as the push has started, while the picture itself arrives later;
    // that is why the phase is waited for below.
    ASSERT_TRUE(rig.page());
    EXPECT_EQ(rig.page()->geometry(), rig.window->rect()) << "it covers the window";
    auto* screen = rig.window->findChild<ChatImageViewerScreen*>();
    ASSERT_TRUE(spinUntil([&] { return screen->phase() == ChatImageViewerScreen::Phase::shown; }));
    EXPECT_EQ(rig.page()->title(), QStringLiteral("sunset.png"));
    QTest::mouseClick(rig.find<QToolButton>("chatViewerOpenExternallyButton"), Qt::LeftButton);
    EXPECT_EQ(externally, 1);
    QTest::mouseClick(rig.find<QToolButton>("chatViewerCloseButton"), Qt::LeftButton);
    // The push task ends only when its viewer is closed, so done marks the close. The page may
    // take a little longer to be deleted, which the next line waits for.
    ASSERT_TRUE(spinUntil([&] { return opened->done; }));
    EXPECT_TRUE(spinUntil([&] { return rig.page() == nullptr; }));

    // Escape closes too; a picture without a name is titled "Photo".
    auto again = startTask(pushChatImageViewer(rig.window.get(), *rig.container, viewerPicture("att-sample-photo"),
                                               QStringLiteral("conv-5"), {}));
    // The flush inside page matters here: the first viewer must be gone for this to be the second
    // one.
    ASSERT_TRUE(rig.page());
    EXPECT_EQ(rig.page()->title(), QStringLiteral("Photo"));
    QTest::keyClick(rig.page(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return again->done; }));
}

TEST(ChatMediaViewer, BytesThatAreNoPictureShowTheFailure) {
    ViewerRig rig;
    auto opened = startTask(pushChatImageViewer(rig.window.get(), *rig.container, viewerPicture("att-nowhere"),
                                                QStringLiteral("conv-5"), {}));
    auto* screen = rig.window->findChild<ChatImageViewerScreen*>();
    ASSERT_TRUE(spinUntil([&] { return screen->phase() == ChatImageViewerScreen::Phase::failed; }));
    EXPECT_EQ(rig.find<QLabel>("chatViewerMessage")->text(), QStringLiteral("Couldn't open the attachment. Please try again."));
    // A failed viewer still closes normally and completes its task.
    rig.page()->closePage();
    ASSERT_TRUE(spinUntil([&] { return opened->done; }));
}

TEST(ChatMediaViewer, VideoHasItsControlsOrItsFailure) {
    ViewerRig rig;
    ChatAttachment clip;
    clip.id = QStringLiteral("att-v");
    clip.kind = ChatMessageType::video;
    auto failing = startTask(pushChatVideoViewer(rig.window.get(), clip, QStringLiteral("conv-5"), {},
                                                 []() -> QCoro::Task<QUrl> {
                                                     throw std::runtime_error("no address");
                                                     // Never reached, but it makes the lambda a
                                                     // coroutine, so the error surfaces when the address
                                                     // is awaited. The lambda captures nothing, so its
                                                     // frame does not depend on the closure.
                                                     co_return QUrl();
                                                 }));
    auto* screen = rig.window->findChild<ChatVideoViewerScreen*>();
    ASSERT_TRUE(spinUntil([&] { return screen->failed(); }));
    EXPECT_FALSE(screen->hasPlayer()) << "nothing plays without an address";
    EXPECT_EQ(rig.page()->title(), QStringLiteral("Media message"));
    // A null result is expected here: no button with that object name exists on the video page.
    EXPECT_FALSE(rig.find<QToolButton>("chatViewerOpenExternallyButton")) << "the video page's action carries no key";
    rig.page()->closePage();
    ASSERT_TRUE(spinUntil([&] { return failing->done; }));

    auto playing = startTask(pushChatVideoViewer(rig.window.get(), clip, QStringLiteral("conv-5"), {},
                                                 []() -> QCoro::Task<QUrl> { co_return QUrl(QStringLiteral("file:///nonexistent/clip.mp4")); }));
    // The plain findChild below does not flush by itself and could otherwise pick up the screen of
    // the viewer just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen = rig.window->findChild<ChatVideoViewerScreen*>();
    ASSERT_TRUE(spinUntil([&] { return screen->hasPlayer() || screen->failed(); }));
    // An address is enough to get a player, even though the file it names does not exist. Waiting
    // for either outcome lets a failure show up here at once instead of as a timeout.
    EXPECT_TRUE(screen->hasPlayer());
    auto* play = rig.find<QToolButton>("chatVideoPlayButton");
    ASSERT_TRUE(play);
    EXPECT_TRUE(rig.find<QSlider>("chatVideoProgress"));
    EXPECT_EQ(rig.find<QSlider>("chatVideoProgress")->layoutDirection(), rig.page()->layoutDirection())
        << "the played part grows from the reading start";
    QTest::keyClick(rig.page(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return playing->done; }));
}

// The close button sits at the reading start: left in English, right in Arabic.
TEST(ChatMediaViewer, TheBarFollowsTheReadingDirection) {
    for (const char* lang : {"en", "ar"}) {
        SCOPED_TRACE(lang);
        // A new rig for each language, because the language is chosen on construction and put back
        // at the end of each round.
        ViewerRig rig(lang);
        auto opened = startTask(pushChatImageViewer(rig.window.get(), *rig.container, viewerPicture("att-sample-photo"),
                                                    QStringLiteral("conv-5"), {}));
        // Lets the event loop run for 30 ms so that the bar is laid out before positions are read.
        spinUntil([] { return false; }, 30);
        // Both positions are mapped to window coordinates, so they can be compared whatever
        // widgets the buttons sit in.
        const int closeX = rig.find<QToolButton>("chatViewerCloseButton")->mapTo(rig.window.get(), QPoint()).x();
        const int actionX = rig.find<QToolButton>("chatViewerOpenExternallyButton")->mapTo(rig.window.get(), QPoint()).x();
        if (QString::fromLatin1(lang) == u"en") {
            EXPECT_LT(closeX, actionX);
            EXPECT_EQ(rig.page()->title(), QStringLiteral("Photo"));
        } else {
            EXPECT_GT(closeX, actionX);
            EXPECT_EQ(rig.page()->title(), QStringLiteral("صورة"));
        }
        rig.page()->closePage();
        ASSERT_TRUE(spinUntil([&] { return opened->done; }));
    }
}

}  // namespace
