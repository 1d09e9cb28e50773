// The one cache of attachment pictures, as the notebook's painted lines read it.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/media/chat_attachment_images.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Encodes a plain 40 by 20 image. The 2:1 shape matters to the size check in the test.
QByteArray picturesPng() {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

class PicturesRepository : public MockChatRepository {
public:
    QHash<QString, QByteArray> bytes;
    QStringList downloads;
    // Logs the request before looking for an answer, so failed pictures count as downloads too. A
    // key matches when the URL ends with it; otherwise the answer is bytes that do not decode as
    // an image.
    QCoro::Task<QByteArray> downloadAttachmentBytes(QString url) override {
        downloads << url;
        for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
            if (url.endsWith(it.key())) co_return it.value();
        co_return QByteArray("not a picture");
    }
};

ChatAttachment picturesAttachment(const char* id) {
    ChatAttachment a;
    a.id = QString::fromLatin1(id);
    a.kind = ChatMessageType::image;
    return a;
}

TEST(ThreadAttachmentPictures, OneDownloadPerPairSharedWithTheViewersEntry) {
    auto repo = std::make_shared<PicturesRepository>();
    repo->bytes.insert(QStringLiteral("pic"), picturesPng());
    di::ProviderContainer container({chatRepositoryProvider.overrideWithValue(std::shared_ptr<ChatRepository>(repo))});
    ChatAttachmentImages images(container);
    // The first ask starts the download (this mock answers at once).
    images.status(picturesAttachment("pic"), QStringLiteral("c1"));
    // The status is asked again and again here, yet the download count below must stay at 1.
    ASSERT_TRUE(spinUntil([&] { return images.status(picturesAttachment("pic"), QStringLiteral("c1")) != ChatAttachmentImages::Status::loading; }));
    EXPECT_EQ(images.status(picturesAttachment("pic"), QStringLiteral("c1")), ChatAttachmentImages::Status::ready);
    const QPixmap px = images.picture(QStringLiteral("pic"), QStringLiteral("c1"), QSize(20, 20));
    // The picture is fitted into the box with its proportions kept: 40 by 20 into 20 by 20 gives
    // 20 by 10.
    EXPECT_EQ(px.size(), QSize(20, 10));
    // The viewer's family holds the same bytes: nothing is downloaded again.
    const auto& v = container.read(chatAttachmentImageProvider(ChatAttachmentImageKey{QStringLiteral("pic"), QStringLiteral("c1")}));
    ASSERT_TRUE(v.hasData());
    EXPECT_EQ(*v.data(), picturesPng());
    EXPECT_EQ(repo->downloads.size(), 1);

    // Bytes that are no picture count as failed, and stay so.
    images.status(picturesAttachment("junk"), QStringLiteral("c1"));
    ASSERT_TRUE(spinUntil([&] { return images.status(picturesAttachment("junk"), QStringLiteral("c1")) != ChatAttachmentImages::Status::loading; }));
    EXPECT_EQ(images.status(picturesAttachment("junk"), QStringLiteral("c1")), ChatAttachmentImages::Status::failed);
    // An empty id fails on the first ask, with no loading phase in between.
    EXPECT_EQ(images.status(picturesAttachment(""), QStringLiteral("c1")), ChatAttachmentImages::Status::failed);
    // One download for "pic" and one for "junk"; the empty id and the repeated asks added none.
    EXPECT_EQ(repo->downloads.size(), 2);
}

}  // namespace
