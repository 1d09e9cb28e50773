#include "app/features/reels/actions/reel_download.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/path_segment.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

// ---- the gallery ----------------------------------------------------------------------------

MoviesFolderGallery::MoviesFolderGallery(QString moviesFolder)
    : movies_(moviesFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) : std::move(moviesFolder)) {}

QString MoviesFolderGallery::albumPath(const QString& album) const { return QDir(movies_).filePath(album); }

bool MoviesFolderGallery::hasAccess() {
    const QFileInfo album(albumPath(kReelGalleryAlbum));
    if (album.exists()) return album.isDir() && album.isWritable() && !album.isSymLink();
    const QFileInfo movies(movies_);
    return movies.isDir() && movies.isWritable();
}

bool MoviesFolderGallery::requestAccess() {
    if (!movies_.isEmpty()) QDir().mkpath(albumPath(kReelGalleryAlbum));
    return hasAccess();
}

void MoviesFolderGallery::saveVideo(const QString& file, const QString& album) {
    const QString folder = albumPath(album);
    const QFileInfo info(folder);
    if (info.isSymLink() || (!QDir().mkpath(folder)) || !QFileInfo(folder).isWritable())
        throw ReelGalleryError(true, "the album folder is not writable");
    const QFileInfo source(file);
    const QString base = source.completeBaseName(), ext = source.suffix();
    QString target = QDir(folder).filePath(source.fileName());
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = QDir(folder).filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(ext));
    // QFile::copy never overwrites: a name taken meanwhile fails instead of replacing a file.
    if (!QFile::copy(file, target)) throw ReelGalleryError(false, "the video could not be copied into the album");
}

// ---- the download -----------------------------------------------------------------------------

ReelDownloadRepository::ReelDownloadRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<PlainTransfers> transfers,
                                               std::shared_ptr<ReelGallery> gallery, std::shared_ptr<platform::PrivateFiles> files,
                                               std::shared_ptr<ReelTimers> timers, TransferAddressCheck check)
    : api_(std::move(api)),
      transfers_(std::move(transfers)),
      gallery_(std::move(gallery)),
      files_(std::move(files)),
      timers_(std::move(timers)),
      check_(std::move(check)) {}

namespace {

ReelDownloadResult reelDownloadFailure(const HttpFailure& f) {
    return f.status() == 404 || f.status() == 503 ? ReelDownloadResult::unavailable : ReelDownloadResult::failed;
}

QCoro::Task<> reelDownloadWait(std::shared_ptr<ReelTimers> timers, int ms) {
    auto fired = std::make_shared<bool>(false);
    const auto timer = timers->once(ms, [fired] { *fired = true; });
    while (!*fired) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
}

}  // namespace

QCoro::Task<ReelDownloadResult> ReelDownloadRepository::saveToGallery(QString reelId, StageSink stage) {
    // Everything the run needs is held here: the repository may go while a download runs.
    auto api = api_;
    auto gallery = gallery_;
    auto files = files_;
    auto timers = timers_;
    auto check = check_;
    if (!transfers_) transfers_ = plainTransfers();
    auto transfers = transfers_;
    const auto tell = [&stage](Stage s) {
        if (stage) stage(s);
    };
    if (!gallery->hasAccess() && !gallery->requestAccess()) co_return ReelDownloadResult::noPermission;
    QString tempFile;
    const auto removeTemp = [&] {
        if (!tempFile.isEmpty()) files->remove(tempFile);
    };
    try {
        tell(Stage::preparing);
        std::optional<QString> address;
        for (int attempt = 0; attempt < kAttempts && !address; ++attempt) {
            HttpRequest r;
            r.method = "POST";
            r.path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/download");
            r.body = json::Value(json::Object{});
            auto ask = api->send(std::move(r));
            const HttpResponse reply = co_await std::move(ask);
            const json::Value& data = reply.body["data"];
            if (data.isObject() && data["ready"].isBool() && data["ready"].toBool() && data["url"].isString()) {
                address = data["url"].toString();
                break;
            }
            auto wait = reelDownloadWait(timers, kWaitMs);
            co_await std::move(wait);
        }
        if (!address) co_return ReelDownloadResult::unavailable;
        // The server's address carries the video to this machine: https only.
        if (!allowsTransfer(check, *address)) co_return ReelDownloadResult::failed;
        tell(Stage::downloading);
        // The video goes to its private file piece by piece as it arrives, never whole in memory.
        tempFile = files->write(QStringLiteral("reel-download"), QStringLiteral("corvelpay-") + reelId + QStringLiteral(".mp4"), QByteArray());
        auto out = std::make_shared<QFile>(tempFile);
        if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            removeTemp();
            co_return ReelDownloadResult::failed;
        }
        auto written = std::make_shared<qint64>(0);
        auto fetch = transfers->getInto(*address, kStallMs, downloadReplyCap(kMaxVideoBytes), [out, written](const QByteArray& piece) {
            *written += piece.size();
            return *written <= kMaxVideoBytes && out->write(piece) == piece.size();
        });
        co_await std::move(fetch);
        const bool flushed = out->flush();
        out->close();
        if (!flushed || *written > kMaxVideoBytes) {
            removeTemp();
            co_return ReelDownloadResult::failed;
        }
        tell(Stage::saving);
        gallery->saveVideo(tempFile, kReelGalleryAlbum);
        removeTemp();
        co_return ReelDownloadResult::saved;
    } catch (const HttpFailure& f) {
        removeTemp();
        co_return reelDownloadFailure(f);
    } catch (const ReelGalleryError& e) {
        removeTemp();
        co_return e.permissionDenied() ? ReelDownloadResult::noPermission : ReelDownloadResult::failed;
    } catch (...) {
        removeTemp();
        co_return ReelDownloadResult::failed;
    }
}

std::shared_ptr<ReelDownloadRepository> makeReelDownloadRepository(di::Ref& ref) {
    return std::make_shared<ReelDownloadRepository>(ref.watch(dioProvider), nullptr, ref.watch(reelGalleryProvider),
                                                    ref.watch(platform::privateFilesProvider), ref.watch(reelTimersProvider));
}

QString reelDownloadMessage(ReelDownloadResult result) {
    switch (result) {
        case ReelDownloadResult::saved: return tr2(QStringLiteral("حُفظ المقطع في معرض الصور."), QStringLiteral("The clip was saved to your gallery."));
        case ReelDownloadResult::unavailable:
            return tr2(QStringLiteral("تنزيل هذا المقطع غير متاح الآن."), QStringLiteral("Downloading this clip isn't available right now."));
        case ReelDownloadResult::noPermission:
            return tr2(QStringLiteral("اسمح للتطبيق بحفظ الصور والمقاطع من الإعدادات."),
                       QStringLiteral("Allow the app to save photos and videos in Settings."));
        case ReelDownloadResult::failed: break;
    }
    return tr2(QStringLiteral("تعذّر التنزيل، حاول مرّة أخرى."), QStringLiteral("Couldn't download, try again."));
}

const di::Provider<std::shared_ptr<ReelGallery>> reelGalleryProvider{
    "reelGalleryProvider", [](di::Ref&) -> std::shared_ptr<ReelGallery> { return std::make_shared<MoviesFolderGallery>(); }};

const di::Provider<std::shared_ptr<ReelDownloadRepository>> reelDownloadRepositoryProvider{"reelDownloadRepositoryProvider",
                                                                                                 makeReelDownloadRepository};
