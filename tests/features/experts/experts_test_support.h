/*
 * Lets a test steer uploads and video compression through public fields set before a run, then
 * read back what happened. The chat fake carries the file name from the intent step to the upload
 * step in one member, so one file's steps must finish before the next file's begin. The compressor
 * writes real files into a private folder, so code that checks sizes on disk has something to
 * read.
 */
#pragma once

// Fakes the expert tests share: a chat that refuses chosen steps, a compressor with a set
// answer, and an expert service that records what it was asked.

#include <QDir>
#include <QFile>
#include <QProcess>

#include <set>

#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/inspections/data/inspections_samples.h"
#include "app/platform/video_compressor.h"

namespace experts_test {

// The sample chat, whose attachment steps fail for the chosen file names.
class RefusingChat : public MockChatRepository {
public:
    std::set<QString> refuseUpload, refuseMessage;
    QStringList posted;  // file names whose message went out
    // Filled together with posted, so the same index in the three lists describes one message.
    QList<std::optional<qint64>> durations;
    QStringList mimes;

    QCoro::Task<> uploadAttachmentBytes(QString url, QByteArray bytes, QString type, TransferProgress progress) override {
        // This call is given no file name, so the refusal is decided by the name that the last
        // createUploadIntent left behind.
        if (refuseUpload.count(pendingName_)) throw std::runtime_error("refused");
        // Both reports belong to the if: a 1000-byte file gives 500 of 1000 and then 1000 of 1000.
        if (progress) progress(bytes.size() / 2, bytes.size()), progress(bytes.size(), bytes.size());
        co_return;
    }
    QCoro::Task<ChatAttachmentUploadIntent> createUploadIntent(QString conversationId, qint64 size, QString name, ChatMessageType kind,
                                                               QString mime) override {
        pendingName_ = name;
        co_return ChatAttachmentUploadIntent{QStringLiteral("key/") + name, QStringLiteral("https://up.example/") + name};
    }
    QCoro::Task<ChatMessage> sendAttachmentMessage(QString conversationId, qint64 size, std::optional<qint64> durationMs, QString name,
                                                   ChatMessageType kind, QString mime, QString key, std::optional<QString>) override {
        // Comes after a finished upload, so refuseMessage fails a file at its last step. The lists
        // stay untouched for a refused file.
        if (refuseMessage.count(name)) throw std::runtime_error("refused");
        posted.append(name);
        durations.append(durationMs);
        mimes.append(mime);
        co_return ChatMessage();
    }

private:
    QString pendingName_;
};

// Builds an in-memory file whose byteSize matches its bytes. Kinds other than audio get the JPEG
// type, and only audio gets a duration.
inline PickedAttachment attachment(const char* name, ChatMessageType kind = ChatMessageType::image, qint64 size = 1000) {
    PickedAttachment a;
    a.kind = kind;
    a.filename = QString::fromLatin1(name);
    a.mime = kind == ChatMessageType::audio ? QStringLiteral("audio/wav") : QStringLiteral("image/jpeg");
    a.bytes = QByteArray(int(size), 'x');
    a.byteSize = size;
    if (kind == ChatMessageType::audio) a.durationMs = 12400;
    return a;
}

// Makes a small real clip with ffmpeg (a test pattern and a tone); true when it worked.
inline bool makeClip(const QString& path, int seconds, const QString& size = QStringLiteral("320x240")) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc=size=%1:rate=10").arg(size), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                       QStringLiteral("-i"), QStringLiteral("sine=frequency=440"), QStringLiteral("-t"),
                                       QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                       QStringLiteral("ultrafast"), QStringLiteral("-c:a"), QStringLiteral("aac"), path});
    // waitForFinished gives false when ffmpeg cannot be started or runs past 60 seconds, so a
    // machine without it gets false here.
    return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(path);
}

// A compressor with set answers; the "compressed" file is written into `folder`.
class ScriptedCompressor : public platform::VideoCompressor {
public:
    std::optional<platform::VideoMediaInfo> info;
    std::optional<qint64> outputBytes;  // none: no result file
    // Must be set before compress() runs with outputBytes given, as it is used there without a
    // check.
    std::shared_ptr<platform::PrivateFiles> files;
    QString lastOutput;
    QStringList compressed;
    QCoro::Task<std::optional<platform::VideoMediaInfo>> mediaInfo(QString) override { co_return info; }
    QCoro::Task<std::optional<QString>> compress(QString path, platform::VideoPreset, std::function<void(double)> progress) override {
        compressed.append(path);
        // Progress is in percent, and it is reported even when no result follows.
        if (progress) progress(50.0);
        if (!outputBytes) co_return std::nullopt;
        const QString out = files->makeFolder(QStringLiteral("c")) + QStringLiteral("/out.mp4");
        lastOutput = out;
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        // Gives the file its set length without any video in it; the size is what matters to the
        // caller.
        f.resize(*outputBytes);
        f.close();
        co_return out;
    }
};

}  // namespace experts_test
