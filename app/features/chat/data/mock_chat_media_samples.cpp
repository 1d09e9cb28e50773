/*
 * Generates the sample chat's picture, voice note and video clip in code, and seeds one
 * conversation that uses them. The picture is painted and saved as PNG, the voice is synthesised
 * into a WAV, and the clip is a run of JPEG frames wrapped in a hand-written Matroska container.
 * The small samples* helpers build that container from the inside out, because each element states
 * its payload size ahead of the payload. The picture and the clips are cached per process, while
 * the voice is computed on each call.
 */
#include "app/features/chat/data/mock_chat_media_samples.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/data/mock_chat_repository.h"

namespace {

// Encodes into memory through a QBuffer. A quality of -1 asks Qt for the format's default.
QByteArray samplesEncode(const QImage& image, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return out;
}

// ---- a few EBML elements, enough for one motion-JPEG track ---------------------------

QByteArray samplesVint(quint64 size) {
    // Finds the shortest EBML size field. Each byte adds seven value bits, and the pattern with
    // all of them set is reserved for "unknown size", hence the minus one. 126 fits one byte (FE),
    // while 127 already needs two (40 7F).
    int length = 1;
    while (length < 8 && size >= (quint64(1) << (7 * length)) - 1) ++length;
    QByteArray out(length, '\0');
    for (int i = length - 1; i >= 0; --i) {
        out[i] = char(size & 0xFF);
        size >>= 8;
    }
    // The position of the first set bit tells a reader how many bytes the field has: 0x80 for one
    // byte, 0x40 for two, and so on.
    out[0] = char(uchar(out[0]) | uchar(0x80 >> (length - 1)));
    return out;
}

// Writes the id big-endian without its leading zero bytes, so 0x4286 becomes 42 86. EBML ids
// already contain their own length marker, so none is added here.
QByteArray samplesId(quint32 id) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0) out.append(char((id >> shift) & 0xFF));
    return out;
}

QByteArray samplesElement(quint32 id, const QByteArray& payload) {
    return samplesId(id) + samplesVint(quint64(payload.size())) + payload;
}

// Uses as few big-endian bytes as the value needs: 320 becomes 01 40. The do-while makes zero a
// one-byte payload instead of an empty one.
QByteArray samplesUint(quint32 id, quint64 value) {
    QByteArray payload;
    do {
        payload.prepend(char(value & 0xFF));
        value >>= 8;
    } while (value != 0);
    return samplesElement(id, payload);
}

QByteArray samplesString(quint32 id, const char* text) { return samplesElement(id, QByteArray(text)); }

// Stored as an eight-byte big-endian double, whatever the byte order of the machine.
QByteArray samplesFloat(quint32 id, double value) {
    QByteArray payload(8, '\0');
    qToBigEndian(value, payload.data());
    return samplesElement(id, payload);
}

QByteArray samplesJoin(std::initializer_list<QByteArray> parts) {
    QByteArray out;
    for (const auto& p : parts) out += p;
    return out;
}

QImage samplesVideoFrame(int index, int frames) {
    QImage frame(320, 240, QImage::Format_RGB32);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x1D, 0x3B, 0x6E));
    sky.setColorAt(1, QColor(0x4D, 0xD2, 0xB5));
    p.fillRect(frame.rect(), sky);
    // Runs from 0 on the first frame to 1 on the last. A single frame gets 0, which avoids
    // dividing by zero.
    const double t = frames > 1 ? double(index) / double(frames - 1) : 0.0;
    // The centre moves from 30 to 290, so a ball of radius 22 stays inside the 320-pixel width.
    const double x = 30 + t * 260;
    // The absolute sine gives three bounces over the clip, between y 170 at the bottom and y 60 at
    // the top.
    const double y = 170 - std::abs(std::sin(t * 3 * M_PI)) * 110;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0xC5, 0x42));
    p.drawEllipse(QPointF(x, y), 22, 22);
    p.setBrush(QColor(0x15, 0x17, 0x1C, 160));
    p.drawRect(0, 200, 320, 40);
    return frame;
}

}  // namespace

namespace {

QByteArray drawSamplePicturePng() {
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 640);
    sky.setColorAt(0, QColor(0xFF, 0x9A, 0x5A));
    sky.setColorAt(0.55, QColor(0xFF, 0xD8, 0x8A));
    sky.setColorAt(1, QColor(0xA8, 0xE0, 0xD0));
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(QPointF(640, 250), 120);
    sun.setColorAt(0, QColor(0xFF, 0xF6, 0xD0));
    sun.setColorAt(0.6, QColor(0xFF, 0xE0, 0x70));
    // The same colour as the stop before it but fully transparent, so the disc fades into the sky
    // without an edge.
    sun.setColorAt(1, QColor(0xFF, 0xE0, 0x70, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(640, 250), 120, 120);
    // The layers are painted from far to near: this ridge covers part of the sky, and the front
    // one then covers part of this ridge.
    QPainterPath back;
    back.moveTo(0, 470);
    back.cubicTo(220, 330, 420, 520, 960, 400);
    back.lineTo(960, 640);
    back.lineTo(0, 640);
    p.setBrush(QColor(0x3E, 0x8E, 0x7E));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(0, 560);
    front.cubicTo(300, 470, 620, 620, 960, 520);
    front.lineTo(960, 640);
    front.lineTo(0, 640);
    p.setBrush(QColor(0x1F, 0x5C, 0x54));
    p.drawPath(front);
    // Painting has to be finished before the image is read for encoding.
    p.end();
    return samplesEncode(image, "PNG");
}

}  // namespace

// Encoding is most of a new dev container's cost (every screen that shows the notifications
// badge seeds the chat samples), and the bytes never change: made once per process.
QByteArray mockChatSamplePicturePng() {
    // A function-local static is initialised once even if several threads arrive together. Callers
    // receive implicitly shared copies, so the bytes are not duplicated until someone modifies
    // them.
    static const QByteArray png = drawSamplePicturePng();
    return png;
}

QByteArray mockChatSampleVoiceWav(int ms) {
    const int rate = 16000;
    // Negative lengths count as zero, and there is at least one sample. 2400 ms gives 16000 * 2400
    // / 1000 = 38400 samples, or 76800 bytes of PCM.
    const int samples = std::max(1, rate * std::max(0, ms) / 1000);
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // Two notes, each swelling in and fading out.
        const bool second = i >= samples / 2;
        // Time since the current note began; the second note starts its own envelope from zero.
        const double local = second ? t - double(samples / 2) / rate : t;
        const double span = double(samples / 2) / rate;
        // Half a sine wave: silent at the start of the note, loudest in the middle and silent
        // again at the end, so the two notes meet without a click.
        const double envelope = std::sin(M_PI * std::min(1.0, local / span));
        const double tone = std::sin(2 * M_PI * (second ? 523.25 : 659.25) * t);
        // The peak of 9000 is well inside the 16-bit range. WAV samples are little-endian, so the
        // order is set explicitly.
        qToLittleEndian(qint16(tone * envelope * 9000), pcm.data() + 2 * i);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second: 16000 samples of two bytes each. This must change along with the rate,
    // channel count or sample width.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

namespace {

QByteArray writeSampleVideoMkv(int frames) {
    // One frame every 100 ms, or ten a second. The total duration, the track's frame length and
    // the block times below are all derived from this.
    constexpr int kFrameMs = 100;
    const QByteArray header = samplesElement(
        0x1A45DFA3, samplesJoin({samplesUint(0x4286, 1), samplesUint(0x42F7, 1), samplesUint(0x42F2, 4), samplesUint(0x42F3, 8),
                                 samplesString(0x4282, "matroska"), samplesUint(0x4287, 2), samplesUint(0x4285, 2)}));
    const QByteArray info =
        samplesElement(0x1549A966, samplesJoin({samplesUint(0x2AD7B1, 1000000), samplesFloat(0x4489, double(frames * kFrameMs)),
                                                samplesString(0x4D80, "corvel"), samplesString(0x5741, "corvel")}));
    const QByteArray video = samplesElement(0xE0, samplesJoin({samplesUint(0xB0, 320), samplesUint(0xBA, 240)}));
    const QByteArray track = samplesElement(
        0xAE, samplesJoin({samplesUint(0xD7, 1), samplesUint(0x73C5, 1), samplesUint(0x83, 1), samplesString(0x86, "V_MJPEG"),
                           samplesUint(0x23E383, quint64(kFrameMs) * 1000000), video}));
    const QByteArray tracks = samplesElement(0x1654AE6B, track);
    // All frames go into a single cluster that starts at time zero, so each block's relative time
    // is also its time in the clip.
    QByteArray cluster = samplesUint(0xE7, 0);
    for (int i = 0; i < frames; ++i) {
        QByteArray block;
        block.append(char(0x81));  // track 1
        char at[2];
        // The block time is a signed 16-bit number of milliseconds, with a maximum of 32767. The
        // cap of 300 frames in mockChatSampleVideoMkv puts the last one at 29900, so raising it
        // much further would need more clusters.
        qToBigEndian(qint16(i * kFrameMs), at);
        block.append(at, 2);
        block.append(char(0x80));  // a key frame
        // Each frame is a complete JPEG that decodes without its neighbours, which is why every
        // block can be marked as a key frame.
        block.append(samplesEncode(samplesVideoFrame(i, frames), "JPEG", 80));
        cluster += samplesElement(0xA3, block);
    }
    // The outer element comes last because its size field needs the finished length of everything
    // inside it.
    const QByteArray segment = samplesElement(0x18538067, info + tracks + samplesElement(0x1F43B675, cluster));
    return header + segment;
}

}  // namespace

QByteArray mockChatSampleVideoMkv(int frames) {
    // Requests of 0 or less become 1 and those above 300 become 300. The clamp comes before the
    // lookup, so equal results share one cache entry.
    frames = std::max(1, std::min(frames, 300));
    static QMutex guard;
    static QHash<int, QByteArray> made;
    // Held while encoding too, so simultaneous requests for one length wait for the first instead
    // of repeating the work. The result is copied out before the lock is released.
    const QMutexLocker lock(&guard);
    auto it = made.constFind(frames);
    if (it == made.constEnd()) it = made.insert(frames, writeSampleVideoMkv(frames));
    return *it;
}

// Adds a ready-made conversation with a text, a picture, a voice note, a clip and a reply.
// samplesStart_ must be set beforehand, and this should run once per list, since the insert at the
// end does not look for an existing entry.
void MockChatRepository::seedMediaSamples() {
    const bool en = RuntimeLocalizations::isEnglish();
    // Picks the language once, at seeding; the stored text does not follow a later language
    // change.
    const auto text = [en](const char* e, const char* a) { return en ? QString::fromUtf8(e) : QString::fromUtf8(a); };
    // on the samples' one clock, so a restart redates these as it redates the rest
    const QDateTime now = samplesStart_;
    const QString peer = QStringLiteral("mock-peer-3");
    const QString conv = QStringLiteral("conv-5");
    constexpr qint64 kVoiceMs = 2400;
    constexpr int kVideoFrames = 30;
    // The bytes must be stored before the attachments are built, because the attachment helper
    // reads byteSize from this map and would get 0 for a missing id.
    attachmentBytes_[QStringLiteral("att-sample-photo")] = mockChatSamplePicturePng();
    attachmentBytes_[QStringLiteral("att-sample-voice")] = mockChatSampleVoiceWav(int(kVoiceMs));
    attachmentBytes_[QStringLiteral("att-sample-video")] = mockChatSampleVideoMkv(kVideoFrames);

    // Ages are given in seconds before the sample clock, so a larger number means an older
    // message: 600 is ten minutes earlier.
    const auto message = [&](const char* id, qint64 seq, const QString& sender, qint64 agoSeconds) {
        ChatMessage m;
        m.id = QString::fromLatin1(id);
        m.conversationId = conv;
        m.senderId = sender;
        m.seq = seq;
        m.sentAt = now.addSecs(-agoSeconds);
        return m;
    };
    const auto attachment = [&](const char* id, ChatMessageType kind, const char* mime, const char* name, qint64 agoSeconds) {
        ChatAttachment a;
        a.id = QString::fromLatin1(id);
        a.kind = kind;
        a.mime = QString::fromLatin1(mime);
        a.filename = QString::fromLatin1(name);
        a.byteSize = attachmentBytes_.value(a.id).size();
        a.createdAt = now.addSecs(-agoSeconds);
        return a;
    };
    ChatMessage hello = message("m-s1", 1, peer, 600);
    hello.body = text("Here is the view from the shop this evening.", "هذا المنظر من المحل هذا المساء.");
    ChatMessage photo = message("m-s2", 2, peer, 590);
    photo.type = ChatMessageType::image;
    photo.attachments = {attachment("att-sample-photo", ChatMessageType::image, "image/png", "sunset.png", 590)};
    ChatMessage voice = message("m-s3", 3, peer, 420);
    voice.type = ChatMessageType::audio;
    ChatAttachment note = attachment("att-sample-voice", ChatMessageType::audio, "audio/wav", "voice-note.wav", 420);
    note.durationMs = kVoiceMs;
    voice.attachments = {note};
    ChatMessage clip = message("m-s4", 4, peer, 300);
    clip.type = ChatMessageType::video;
    ChatAttachment film = attachment("att-sample-video", ChatMessageType::video, "video/x-matroska", "clip.mkv", 300);
    // 30 frames at 100 ms make 3000 ms. The 100 has to match the frame length used by the clip
    // writer.
    film.durationMs = qint64(kVideoFrames) * 100;
    clip.attachments = {film};
    ChatMessage thanks = message("m-s5", 5, QString::fromLatin1(kMyUserId), 120);
    thanks.body = text("Lovely, thanks!", "جميل جداً، شكراً!");
    // Assigning the whole list replaces anything already stored for this conversation. The
    // messages are in rising seq order.
    messages_[conv] = {hello, photo, voice, clip, thanks};

    ChatConversation c;
    c.id = conv;
    c.type = ChatConversationType::normalDirect;
    c.state = ChatConversationState::normal;
    c.displayName = text("Salma Fawzy", "سلمى فوزي");
    c.publicAccountId = QStringLiteral("KX-S7FZ3W");
    c.createdAt = now.addSecs(-3600);
    // The same 120 seconds as the closing message, so the conversation's update time and its last
    // message agree.
    c.updatedAt = now.addSecs(-120);
    // The summary is filled from the closing message itself, so id, seq, preview and time cannot
    // drift from it. Both dereferences rely on body and sentAt having been set above.
    ChatLastMessage last;
    last.messageId = thanks.id;
    last.seq = thanks.seq;
    last.previewText = *thanks.body;
    last.senderIsMe = true;
    last.createdAt = *thanks.sentAt;
    c.lastMessage = last;
    // After the pinned group, before the rest.
    conversations_.insert(conversations_.begin() + std::min<std::ptrdiff_t>(1, std::ptrdiff_t(conversations_.size())), c);
}
