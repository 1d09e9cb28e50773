/*
 * Checks that the mock repository's sample conversation holds a picture, a voice note and a video
 * whose bytes agree with their stated details. Each attachment is fetched the way a client would,
 * by creating a download URL and then loading it, and its container format is read by hand.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>

#include "app/features/chat/data/mock_chat_repository.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Returns the first attachment of the kind, in message order, or null. The pointer leads into the
// given list, which must outlive it.
const ChatAttachment* samplesAttachmentOf(const std::vector<ChatMessage>& list, ChatMessageType kind) {
    for (const auto& m : list)
        for (const auto& a : m.attachments)
            if (a.kind == kind) return &a;
    return nullptr;
}

// What a user of the dev build opens: the conversation, its three attachments, their bytes.
TEST(ChatMediaSamples, TheDevConversationCarriesAPictureAVoiceNoteAndAVideo) {
    MockChatRepository mock;
    const auto conversations = runTask(mock.fetchConversations());
    const auto found = std::find_if(conversations.begin(), conversations.end(),
                                    [](const ChatConversation& c) { return c.id == u"conv-5"; });
    ASSERT_NE(found, conversations.end());
    const ChatMessagesPage page = runTask(mock.fetchMessages(QStringLiteral("conv-5"), std::nullopt));
    const ChatAttachment* picture = samplesAttachmentOf(page.messages, ChatMessageType::image);
    const ChatAttachment* note = samplesAttachmentOf(page.messages, ChatMessageType::audio);
    const ChatAttachment* clip = samplesAttachmentOf(page.messages, ChatMessageType::video);
    ASSERT_TRUE(picture && note && clip);

    const auto bytesOf = [&](const ChatAttachment& a) {
        return runTask(mock.downloadAttachmentBytes(runTask(mock.createDownloadUrl(QStringLiteral("conv-5"), a.id)).url));
    };
    const QByteArray png = bytesOf(*picture);
    EXPECT_EQ(picture->byteSize, png.size());
    EXPECT_EQ(QImage::fromData(png).size(), QSize(960, 640));

    // The note's stated length is the length of its samples.
    const QByteArray wav = bytesOf(*note);
    // The reads below use fixed offsets up to byte 43, so a shorter file has to end the test here.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // In the plain 44-byte WAV header the sample rate is at offset 24 and the size of the sample
    // data at 40, both little-endian.
    const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + 24);
    const quint32 dataBytes = qFromLittleEndian<quint32>(wav.constData() + 40);
    EXPECT_EQ(quint32(wav.size()), 44 + dataBytes);
    // Two bytes per sample on one channel make rate * 2 bytes a second; at a rate of 8000, 16000
    // bytes would be 1000 ms. The product is formed in 64 bits so that it cannot overflow.
    EXPECT_EQ(qint64(dataBytes) * 1000 / (rate * 2), *note->durationMs);
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));

    const QByteArray mkv = bytesOf(*clip);
    EXPECT_EQ(mkv.left(4), QByteArray("\x1A\x45\xDF\xA3", 4));
    EXPECT_TRUE(mkv.contains("V_MJPEG"));
    // The two top-level elements (header, segment) span the file exactly.
    qsizetype at = 0;
    // Steps over one element: matches its four-byte id, reads its size and moves the shared offset
    // past its content. A mismatch leaves the offset alone.
    const auto element = [&](quint32 id) {
        if (at + 4 > mkv.size()) return false;
        if (qFromBigEndian<quint32>(mkv.constData() + at) != id) return false;
        at += 4;
        const uchar first = uchar(mkv[at]);
        int length = 1;
        while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
        // The leading zero bits of the first byte give the width of the size field, and the marker
        // bit is masked off. For 0x42 0x10 the width is 2, the first part is 0x42 & 0x3F = 2, and
        // the size is 2 * 256 + 16 = 528, so the offset moves by 530.
        quint64 size = first & (0xFF >> length);
        for (int i = 1; i < length; ++i) size = (size << 8) | uchar(mkv[at + i]);
        at += length + qsizetype(size);
        return true;
    };
    EXPECT_TRUE(element(0x1A45DFA3));
    EXPECT_TRUE(element(0x18538067));
    EXPECT_EQ(at, mkv.size());
}

}  // namespace
