/*
 * Checks that a ViewablePhoto opens the viewer only when its address is not blank, both on its own
 * and inside the settings screen's participants. The picture bytes come from a PhotoScript: an
 * overridden provider hands out a loader that notes the address it is asked for, then returns a
 * tiny PNG or throws. Test and loader share that script, so a test can switch to failure after the
 * container is built and read the requests afterwards. Opening and loading may finish later on the
 * event loop, so tests spin until a state is reached and then assert it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"
#include "app/features/chat/presentation/conversation/conversation_settings_screen.h"
#include "app/features/chat/presentation/media/chat_media_viewer.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::spinUntil;

namespace {

struct PhotoScript {
    QStringList asked;
    bool fail = false;
};

// Both parameters are taken by value so that the coroutine frame owns them. The address is noted
// before the failure check, so a failed load still counts as asked. The exception is kept in the
// task and comes out where the task is awaited.
QCoro::Task<QByteArray> photoScriptedBytes(std::shared_ptr<PhotoScript> script, QString url) {
    script->asked << url;
    if (script->fail) throw std::runtime_error("no picture");
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save; the encoded PNG then lands directly in
    // bytes.
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    co_return bytes;
}

struct PhotoFixture {
    std::shared_ptr<PhotoScript> script = std::make_shared<PhotoScript>();
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    PhotoFixture() {
        auto overrides = devOverrides();
        auto s = script;
        // The lambdas keep their own copy of the pointer, so the script lives as long as any
        // loader made from it.
        overrides.push_back(chatPhotoBytesProvider.overrideWith([s](di::Ref&) -> ChatPhotoBytesLoader {
            return [s](QString url) { return photoScriptedBytes(s, std::move(url)); };
        }));
        container = std::make_unique<di::ProviderContainer>(overrides);
        window = std::make_unique<QWidget>();
        window->resize(400, 600);
        di::ProviderScope::attach(window.get(), container.get());
    }
    ~PhotoFixture() {
        // The window goes first: it was attached to the container by raw pointer, so the container
        // has to outlive it and its children.
        window.reset();
        container.reset();
    }
    // The window owns the new photo, so callers never delete it, and a photo placed earlier stays
    // until the fixture ends. The name becomes the viewer's title.
    ViewablePhoto* place(std::optional<QString> url, std::optional<QString> name) {
        auto* photo = new ViewablePhoto(std::move(url), new QLabel(QStringLiteral("A")), std::move(name), std::nullopt, window.get());
        photo->setGeometry(10, 10, 40, 40);
        window->show();
        return photo;
    }
    ChatMediaViewerPage* viewer() const { return window->findChild<ChatMediaViewerPage*>(); }
};

TEST(ViewablePhoto, ABlankAddressIsJustItsChild) {
    PhotoFixture f;
    // A missing address and one of three spaces must behave the same, which shows that blankness
    // is judged after trimming.
    for (const std::optional<QString>& url : {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
        ViewablePhoto* photo = f.place(url, QStringLiteral("Mona"));
        EXPECT_FALSE(photo->isViewable());
        EXPECT_TRUE(photo->accessibleName().isEmpty());
        QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(20, 20));
        // There is no state to spin for when nothing should happen, so a short pause gives a
        // wrongly opened viewer time to appear.
        QTest::qWait(10);
        EXPECT_EQ(f.viewer(), nullptr);
    }
    EXPECT_TRUE(f.script->asked.isEmpty());
}

TEST(ViewablePhoto, ATapOpensTheViewerWithTheTrimmedAddressAndTheName) {
    PhotoFixture f;
    ViewablePhoto* photo = f.place(QStringLiteral("  https://cdn.example/a.png "), QStringLiteral("Mona Adel"));
    ASSERT_TRUE(photo->isViewable());
    EXPECT_FALSE(photo->accessibleName().isEmpty()) << "announced as a button to view the photo";
    EXPECT_FALSE(photo->heroTag().isEmpty()) << "a fresh tag when none is given";
    QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(20, 20));
    // The viewer may exist before its loader has been asked, so both are awaited before the checks
    // below.
    spinUntil([&] { return f.viewer() != nullptr && !f.script->asked.isEmpty(); });
    ASSERT_NE(f.viewer(), nullptr);
    EXPECT_EQ(f.viewer()->title(), QStringLiteral("Mona Adel"));
    EXPECT_EQ(f.script->asked, QStringList{QStringLiteral("https://cdn.example/a.png")});
    auto* image = f.viewer()->findChild<ChatZoomImageView*>();
    ASSERT_NE(image, nullptr);
    spinUntil([&] { return image->hasImage(); });
    EXPECT_TRUE(image->hasImage());
}

TEST(ViewablePhoto, APictureThatFailsToLoadSaysSo) {
    PhotoFixture f;
    f.script->fail = true;
    ViewablePhoto* photo = f.place(QStringLiteral("https://cdn.example/broken.png"), std::nullopt);
    photo->open();
    spinUntil([&] { return f.viewer() != nullptr; });
    ASSERT_NE(f.viewer(), nullptr);
    auto* message = f.viewer()->findChild<QLabel*>(QStringLiteral("chatPhotoViewerMessage"));
    ASSERT_NE(message, nullptr);
    // The ellipsis is the text shown while loading. The test waits for it to be replaced and
    // leaves the exact wording of the error open.
    spinUntil([&] { return message->text() != QStringLiteral("…"); });
    EXPECT_NE(message->text(), QStringLiteral("…"));
    EXPECT_FALSE(f.viewer()->findChild<ChatZoomImageView*>()->hasImage());
}

// Answers with one participant who has a photo and one whose avatarUrl is left unset, whatever
// conversation is asked for.
class PhotoParticipantsRepository : public MockChatConversationAdminRepository {
public:
    QCoro::Task<std::vector<ChatParticipant>> fetchParticipants(QString) override {
        ChatParticipant with;
        with.publicAccountId = QStringLiteral("KX-AAAAAA");
        with.displayName = QStringLiteral("Mona");
        with.avatarUrl = QStringLiteral("https://cdn.example/mona.png");
        ChatParticipant without;
        without.publicAccountId = QStringLiteral("KX-BBBBBB");
        without.displayName = QStringLiteral("Sara");
        co_return std::vector<ChatParticipant>{with, without};
    }
};

// The conversation's participants wear the wrapper: tappable only with a photo, and the
// viewer is titled with the participant's name.
TEST(ViewablePhoto, ParticipantsOfTheSettingsPageAreWrapped) {
    auto script = std::make_shared<PhotoScript>();
    auto overrides = devOverrides();
    overrides.push_back(chatPhotoBytesProvider.overrideWith([script](di::Ref&) -> ChatPhotoBytesLoader {
        return [script](QString url) { return photoScriptedBytes(script, std::move(url)); };
    }));
    overrides.push_back(chatConversationAdminRepositoryProvider.overrideWithValue(
        std::shared_ptr<ChatConversationAdminRepository>(std::make_shared<PhotoParticipantsRepository>())));
    di::ProviderContainer container(overrides);
    {
        // The inner block ends the window's life before the container's, also when an ASSERT
        // returns early.
        QWidget window;
        window.resize(420, 760);
        di::ProviderScope::attach(&window, &container);
        QWidget* screen = buildConversationSettingsScreen(container, QStringLiteral("conv_1"), std::nullopt);
        // Reparenting hides a widget and passes its ownership to the window, so the window is
        // shown only afterwards.
        screen->setParent(&window);
        screen->resize(420, 760);
        window.show();
        spinUntil([&] { return screen->findChildren<ViewablePhoto*>().size() == 2; });
        const QList<ViewablePhoto*> photos = screen->findChildren<ViewablePhoto*>();
        ASSERT_EQ(photos.size(), 2);
        // The order of the two wrappers is not assumed: the one with an empty url is Sara, the
        // other is Mona. The size check above keeps both indexes valid.
        ViewablePhoto* mona = photos[0]->url().isEmpty() ? photos[1] : photos[0];
        ViewablePhoto* sara = mona == photos[0] ? photos[1] : photos[0];
        EXPECT_FALSE(sara->isViewable());
        ASSERT_TRUE(mona->isViewable());
        mona->open();
        spinUntil([&] { return window.findChild<ChatMediaViewerPage*>() != nullptr; });
        ASSERT_NE(window.findChild<ChatMediaViewerPage*>(), nullptr);
        EXPECT_EQ(window.findChild<ChatMediaViewerPage*>()->title(), QStringLiteral("Mona"));
    }
}

}  // namespace
