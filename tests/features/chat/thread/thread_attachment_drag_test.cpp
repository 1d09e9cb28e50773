/*
 * Checks how a chat attachment is dragged out to the desktop: the file name it gets, the copy
 * written to a private folder, and the pointer gesture that asks for the drag. ThreadDragHost
 * stands at the far end of the method channel and records the paths it is handed, so the tests of
 * ChatAttachmentDragOut create it before running a drag. The loader functions count their calls,
 * which shows whether a copy was reused or written again. The list tests send mouse events to the
 * viewport and watch the signals, without a host.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/desktop/ovalo_desktop_window.h"
#include "app/features/chat/presentation/thread/chat_attachment_drag.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/core/host/host_channel.h"
#include "engine/method_channel.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// The host's end of "startDrag": records the paths, and whether the drag was the app's own.
struct ThreadDragHost {
    // Declared before the channel, which is built with its address and must be destroyed first.
    engine::BinaryMessenger messenger;
    engine::MethodChannel channel{&messenger, kDesktopChannel};
    QList<QStringList> drags;
    bool ownWhileDragging = false;
    ThreadDragHost() {
        channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResult r) {
            QStringList paths;
            if (auto* l = call.arguments.get<engine::EncodableList>())
                for (const auto& v : *l) paths << *v.get<QString>();
            drags << paths;
            // Read inside the handler, because the flag is raised only while the drag runs; after
            // run() returns, the tests expect it to be false.
            ownWhileDragging = ownDragActive();
            r.success(true);
        });
        host_channel::setChannelMessenger(&messenger);
    }
    // Takes back the pointer to the messenger, which dies with this object.
    ~ThreadDragHost() { host_channel::setChannelMessenger(nullptr); }
};

// Shared by the loaders and not reset between tests, so a test that checks it sets it to 0 first.
int threadDragLoads = 0;
QCoro::Task<ChatDragFile> threadDragLoad(QByteArray bytes, QString name) {
    ++threadDragLoads;
    co_return ChatDragFile{bytes, name};
}
QCoro::Task<ChatDragFile> threadDragFails() {
    ++threadDragLoads;
    throw ChatAttachmentException(QStringLiteral("attachment_unavailable"));
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // at the call itself instead of through the task.
    co_return ChatDragFile{};
}

ChatAttachment threadDragAttachment(const char* id, std::optional<QString> name, std::optional<QString> mime) {
    ChatAttachment a;
    a.id = QString::fromLatin1(id);
    a.kind = ChatMessageType::file;
    a.filename = std::move(name);
    a.mime = std::move(mime);
    return a;
}

// A usable name wins after trimming, even against the mime type: x2 keeps "invoice 5.pdf" although
// its type says PNG. A missing or blank name is built from a prefix and the first eight characters
// of the id, so a1b2c3d4e5f6 gives a1b2c3d4. An unknown or missing type adds no extension.
TEST(ThreadAttachmentDrag, FileNameRules) {
    struct Case {
        const char* id;
        std::optional<QString> name;
        std::optional<QString> mime;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a1b2c3d4e5f6", std::nullopt, QStringLiteral("application/pdf"), "ovalo-a1b2c3d4.pdf"},
        {"a1b2c3d4e5f6", QStringLiteral("   "), QStringLiteral("image/png"), "ovalo-a1b2c3d4.png"},
        {"short", std::nullopt, std::nullopt, "ovalo-short"},
        {"x1", std::nullopt, QStringLiteral("application/x-no-such-type"), "ovalo-x1"},
        {"x2", QStringLiteral("  invoice 5.pdf "), QStringLiteral("image/png"), "invoice 5.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(chatDragFileName(threadDragAttachment(c.id, c.name, c.mime)), QString::fromUtf8(c.expected)) << c.id;
    EXPECT_EQ(chatDragCacheKey(threadDragAttachment("a9", std::nullopt, std::nullopt)), QStringLiteral("chat-attachment-a9"));
}

TEST(ThreadAttachmentDrag, WritesOnceIntoThePrivateFolderUnderASafeNameAndReuses) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    ThreadDragHost host;
    threadDragLoads = 0;
    ChatAttachmentDragOut drag(files);
    const QString key = QStringLiteral("chat-attachment-w1");
    const QString path = runTask(drag.run(key, [] { return threadDragLoad("PDFDATA", QStringLiteral("../a/b:c?.pdf")); }, {}));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(files->contains(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo(path).fileName().contains(QLatin1Char('/')));
    // The slashes, the colon and the question mark each become an underscore while dots stay, so
    // "../a/b:c?.pdf" can no longer name another folder.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral(".._a_b_c_.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "PDFDATA");
    ASSERT_EQ(host.drags.size(), 1);
    EXPECT_EQ(host.drags[0], QStringList{path});
    EXPECT_TRUE(host.ownWhileDragging) << "a drop back on the window must be ignored";
    EXPECT_FALSE(ownDragActive());

    // The second drag of the same attachment writes nothing new.
    EXPECT_EQ(runTask(drag.run(key, [] { return threadDragLoad("OTHER", QStringLiteral("x.pdf")); }, {})), path);
    // The loader did not run again, yet the host still received a second drag with the same path.
    EXPECT_EQ(threadDragLoads, 1);
    EXPECT_EQ(host.drags.size(), 2);

    // A copy removed meanwhile (sign-out empties the folder) is written again.
    files->clear();
    // The key was used before, but its file is gone, so existence on disk decides and the loader
    // runs a second time.
    const QString again = runTask(drag.run(key, [] { return threadDragLoad("NEW", QStringLiteral("x.pdf")); }, {}));
    EXPECT_EQ(threadDragLoads, 2);
    ASSERT_TRUE(QFile::exists(again));
}

TEST(ThreadAttachmentDrag, ReleasedOrFailingStartsNoDrag) {
    QTemporaryDir dir;
    auto files = std::make_shared<platform::PrivateFiles>(dir.filePath(QStringLiteral("private")));
    ThreadDragHost host;
    ChatAttachmentDragOut drag(files);
    // The last argument reports whether the pointer was released meanwhile. Returning true gives
    // an empty path and no call to the host.
    EXPECT_TRUE(runTask(drag.run(QStringLiteral("chat-attachment-r1"), [] { return threadDragLoad("x", QStringLiteral("x.txt")); },
                                 [] { return true; }))
                    .isEmpty());
    // The loader's exception does not leave run(); it ends in the same empty path as a release.
    EXPECT_TRUE(runTask(drag.run(QStringLiteral("chat-attachment-r2"), [] { return threadDragFails(); }, {})).isEmpty());
    EXPECT_TRUE(host.drags.isEmpty());
    EXPECT_FALSE(ownDragActive());
}

// The list starts a drag-out only on a quick press-and-move over a sent attachment.
class ThreadListDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatThreadState s;
        s.status = ChatThreadStatus::loaded;
        ChatMessage m;
        m.id = QStringLiteral("m1");
        m.conversationId = QStringLiteral("c1");
        m.senderId = QStringLiteral("peer");
        m.type = ChatMessageType::file;
        m.seq = 1;
        m.sentAt = QDateTime::currentDateTime();
        m.attachments = {threadDragAttachment("a1b2c3d4e5f6", QStringLiteral("doc.pdf"), QStringLiteral("application/pdf"))};
        s.messages.push_back(m);
        // A copy of the sent message as it looks before the server knows it: pending, with seq 0
        // and no attachment id.
        ChatMessage pending = m;
        pending.id = QStringLiteral("local-1");
        pending.seq = 0;
        pending.pending = true;
        pending.attachments[0].id.clear();
        s.messages.push_back(pending);
        list.resize(420, 500);
        list.chatModel()->setState(s);
        list.show();
        QApplication::processEvents();
    }
    QPoint attachmentPoint(const QString& id) {
        const int row = list.chatModel()->rowOfMessage(id);
        const QRect rect = list.visualRect(list.chatModel()->index(row));
        const ChatBubbleLayout L = list.chatDelegate()->layoutFor(*list.chatModel(), row, rect.width(), list.layoutDirection(), list.font());
        return rect.topLeft() + L.attachments.at(0).rect.center().toPoint();
    }
    // The button is the left one throughout, while buttons tells what is held: left during press
    // and move, none at release. sendEvent delivers at once, so signal counts can be checked
    // straight after.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), list.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &e);
    }
    ChatMessageListView list;
};

TEST_F(ThreadListDragTest, AQuickMoveOnASentAttachmentAsksForTheDragAndNothingElse) {
    QSignalSpy drags(&list, &ChatMessageListView::attachmentDragRequested);
    QSignalSpy taps(&list, &ChatMessageListView::attachmentActivated);
    const QPoint at = attachmentPoint(QStringLiteral("m1"));
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at + QPoint(0, 13), Qt::LeftButton);
    EXPECT_EQ(drags.count(), 0) << "13 pixels start nothing";
    // Both moves are measured from the press point: 13 pixels are too few, 20 are enough.
    send(QEvent::MouseMove, at + QPoint(0, 20), Qt::LeftButton);
    ASSERT_EQ(drags.count(), 1);
    EXPECT_EQ(drags[0][0].toInt(), list.chatModel()->rowOfMessage(QStringLiteral("m1")));
    EXPECT_EQ(drags[0][1].toInt(), 0);
    EXPECT_FALSE(list.releasedSinceDragRequest());
    send(QEvent::MouseButtonRelease, at + QPoint(0, 20), Qt::NoButton);
    EXPECT_TRUE(list.releasedSinceDragRequest());
    EXPECT_EQ(taps.count(), 0) << "the drag took the pointer over";
}

TEST_F(ThreadListDragTest, ASlowPressOrAPendingAttachmentStartsNoDrag) {
    QSignalSpy drags(&list, &ChatMessageListView::attachmentDragRequested);
    const QPoint at = attachmentPoint(QStringLiteral("m1"));
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    // Holding still this long turns the press into a slow one. The move of 30 pixels that follows
    // would otherwise be far enough.
    QTest::qWait(400);
    send(QEvent::MouseMove, at + QPoint(0, 30), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(0, 30), Qt::NoButton);
    EXPECT_EQ(drags.count(), 0);

    // No wait here, so the gesture is quick and long enough, and the pending state alone must
    // prevent the drag.
    const QPoint local = attachmentPoint(QStringLiteral("local-1"));
    send(QEvent::MouseButtonPress, local, Qt::LeftButton);
    send(QEvent::MouseMove, local + QPoint(0, 30), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, local + QPoint(0, 30), Qt::NoButton);
    EXPECT_EQ(drags.count(), 0);
}

}  // namespace
