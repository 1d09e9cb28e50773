/*
 * Fakes for the interfaces behind a reel upload: they answer from public fields that a test sets
 * and record what they were given. Failures are chosen by filling an optional or setting a flag
 * before the call, and counters give predictable keys such as reels/user/key-1 or img/0. Two fakes
 * can hold a coroutine midway: the publish repository polls a flag, and the media tools wait for a
 * completion that the test fires. The fields have no lock, so the test and the coroutines have to
 * run on one thread.
 */
#pragma once

// Stand-ins for making a reel: a publish repository that can hold a job at the transfer,
// and small file helpers.

#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>

#include <chrono>

#include "app/features/reels/upload/reel_publish_repository.h"

namespace upload_fakes {

// Gives the path back so that a call can stand where a path is needed, or an empty text when the
// file can't be opened. The parent folder has to exist, because opening a file doesn't make it.
inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

inline MyUserReel reel(const QString& id) {
    MyUserReel r;
    r.id = id;
    return r;
}

class GatedPublishRepository : public UserReelPublishRepository {
public:
    bool gate = false;  // the transfer waits while set
    // Pairs of bytes sent and total. The default is a single report of a finished transfer.
    std::vector<std::pair<qint64, qint64>> reports{{1, 1}};
    // A filled one makes its step throw that code. Intents and commits are counted even when they
    // fail.
    std::optional<UserReelErrorCode> failIntent, failPut, failCommit;
    int intents = 0, commits = 0;
    QString committedKey, uploadedFileName, uploadedType;
    ReelCommitFields committed;

    void open() { gate = false; }

    QCoro::Task<UserReelUploadIntent> createUploadIntent(QString contentType, std::optional<QString> fileName, qint64) override {
        ++intents;
        uploadedFileName = fileName.value_or(QString());
        uploadedType = contentType;
        if (failIntent) throw UserReelException(*failIntent);
        // The key carries the number of the intent, so a test can tell which submit a commit
        // belongs to.
        co_return UserReelUploadIntent{QStringLiteral("https://storage.example/put"), QStringLiteral("reels/user/key-%1").arg(intents)};
    }
    // Looks at the gate every 5 ms, so open() takes effect at the next look and needs a running
    // event loop. failPut and reports are read after the wait and can be changed while the job is
    // held.
    QCoro::Task<> uploadVideoFile(QString, QString, QString, UploadProgress progress) override {
        while (gate) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (failPut) throw UserReelException(*failPut);
        for (auto [sent, total] : reports) progress(sent, total);
    }
    QCoro::Task<UserReelCommitResult> commit(QString objectKey, ReelCommitFields fields) override {
        ++commits;
        // Stored before the failure, so a refused commit can be inspected too.
        committedKey = objectKey;
        committed = fields;
        if (failCommit) throw UserReelException(*failCommit);
        co_return UserReelCommitResult{reel(QStringLiteral("mock-%1").arg(commits)), true};
    }
    QCoro::Task<std::vector<MyUserReel>> listMine(int) override { co_return {}; }
};

}  // namespace upload_fakes

#include "app/core/network/async_completion.h"
#include "app/features/reels/upload/reel_upload_flow.h"

namespace upload_fakes {

class FakeMediaTools : public ReelMediaTools {
public:
    std::optional<QString> trimTo;  // the cut's path; none: the cut fails
    std::vector<std::tuple<int, int, int>> trims;
    QCoro::Task<std::optional<qint64>> durationSeconds(QString) override { co_return 30; }
    // Held, each frame waits until the test lets it through.
    bool holdFrames = false;
    std::vector<net::SharedCompletion<bool>> heldFrames;
    // The bytes are the requested position as text, 5000 giving "5000", so a test can tell which
    // frame it got. Each held call adds its own completion, in call order, and they can be
    // released in any order.
    QCoro::Task<std::optional<QByteArray>> frameAt(QString, qint64 ms) override {
        if (holdFrames) {
            net::SharedCompletion<bool> go;
            heldFrames.push_back(go);
            co_await go.wait();
        }
        co_return QByteArray::number(ms);
    }
    QCoro::Task<std::optional<ReelTrimmedClip>> trim(QString, int start, int end, int total) override {
        // Recorded before the result is chosen, so a failing cut is seen as well.
        trims.emplace_back(start, end, total);
        if (!trimTo) co_return std::nullopt;
        // The length follows from the cut: 5 to 20 gives 15 seconds.
        co_return ReelTrimmedClip{*trimTo, end - start};
    }
};

class FakeCreatorTools : public ReelCreatorTools {
public:
    int images = 0;
    bool failImages = false;
    QStringList publishedKeys;
    std::optional<ReelPhotoFields> published;
    // Runs before failImages is read, so it can still make the current upload fail.
    std::function<void()> onImage;
    QCoro::Task<QString> uploadImage(QByteArray) override {
        if (onImage) onImage();
        if (failImages) throw ReelCreatorError(QStringLiteral("UNKNOWN"));
        // Only successful uploads move the counter, so the keys have no gaps.
        co_return QStringLiteral("img/%1").arg(images++);
    }
    QCoro::Task<UserReelCommitResult> publishPhotos(QStringList keys, ReelPhotoFields fields) override {
        publishedKeys = keys;
        published = fields;
        co_return UserReelCommitResult{reel(QStringLiteral("photo-1")), true};
    }
    QCoro::Task<std::vector<KnightSeries>> mySeries() override { co_return {}; }
    QCoro::Task<KnightSeries> createSeries(QString title) override { co_return KnightSeries{QStringLiteral("s1"), title, 0}; }
};

class FakeSounds : public ReelSoundsRepository {
public:
    std::vector<ReelMixRequest> mixes;
    QStringList voices;
    QCoro::Task<std::vector<ReelSound>> list(QString) override { co_return {}; }
    QCoro::Task<QString> uploadVoice(QString path) override {
        voices << path;
        co_return QStringLiteral("voice/1");
    }
    QCoro::Task<QString> mix(ReelMixRequest r) override {
        mixes.push_back(r);
        // The suffix lets a test see in the committed key that the mix ran.
        co_return r.objectKey + QStringLiteral(".mix");
    }
    QCoro::Task<SoundMomentsPage> moments(QString) override { co_return {}; }
};

class FakeUploadUi : public ReelUploadUi {
public:
    QStringList messages;
    int changes = 0, closes = 0;
    void formChanged() override { ++changes; }
    void showMessage(const QString& text) override { messages << text; }
    void closeScreen() override { ++closes; }
};

}  // namespace upload_fakes
