#pragma once

// Saving a reel's video to the gallery: the server prepares a marked copy, the client asks
// until it is ready, fetches it into the private folder and copies it into the gallery
// album. On this desktop the gallery is the Movies folder's "Corvel Pay" album.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/core/di/provider.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_backend.h"
#include "app/core/network/transfer_address.h"
#include "app/features/reels/domain/reel_timers.h"

namespace platform {
class PrivateFiles;
}

enum class ReelDownloadResult { saved, unavailable, noPermission, failed };

// A refused gallery write: `permissionDenied` true when access was taken away.
class ReelGalleryError : public std::runtime_error {
public:
    ReelGalleryError(bool permissionDenied, const std::string& what) : std::runtime_error(what), permissionDenied_(permissionDenied) {}
    bool permissionDenied() const { return permissionDenied_; }

private:
    bool permissionDenied_;
};

class ReelGallery {
public:
    virtual ~ReelGallery() = default;
    virtual bool hasAccess() = 0;
    // Asks once more (the desktop makes the album folder); the answer after asking.
    virtual bool requestAccess() = 0;
    // Copies `file` into the album under a name not yet taken; throws ReelGalleryError.
    virtual void saveVideo(const QString& file, const QString& album) = 0;
};

// Movies/<album> on this machine; access means the album folder exists or can be made, and
// is writable.
class MoviesFolderGallery : public ReelGallery {
public:
    explicit MoviesFolderGallery(QString moviesFolder = {});
    bool hasAccess() override;
    bool requestAccess() override;
    void saveVideo(const QString& file, const QString& album) override;
    QString albumPath(const QString& album) const;

private:
    QString movies_;
};

inline const QString kReelGalleryAlbum = QStringLiteral("Corvel Pay");

class ReelDownloadRepository {
public:
    static constexpr int kAttempts = 30;
    static constexpr int kWaitMs = 4000;
    // A marked clip is short; anything longer is refused, not held in memory.
    static constexpr qint64 kMaxVideoBytes = 256LL * 1024 * 1024;

    enum class Stage { preparing, downloading, saving };
    using StageSink = std::function<void(Stage)>;

    // The video comes over `transfers` (the network library's plain transfers when none).
    ReelDownloadRepository(std::shared_ptr<HttpClient> api, std::shared_ptr<PlainTransfers> transfers, std::shared_ptr<ReelGallery> gallery,
                           std::shared_ptr<platform::PrivateFiles> files, std::shared_ptr<ReelTimers> timers,
                           TransferAddressCheck check = httpsTransfersOnly());
    // A stall this long fails the transfer; a long transfer that keeps moving does not.
    static constexpr int kStallMs = 30000;
    // Never throws: every failure is a result.
    QCoro::Task<ReelDownloadResult> saveToGallery(QString reelId, StageSink stage = {});

private:
    std::shared_ptr<HttpClient> api_;
    std::shared_ptr<PlainTransfers> transfers_;
    std::shared_ptr<ReelGallery> gallery_;
    std::shared_ptr<platform::PrivateFiles> files_;
    std::shared_ptr<ReelTimers> timers_;
    TransferAddressCheck check_;
};


extern const di::Provider<std::shared_ptr<ReelGallery>> reelGalleryProvider;

std::shared_ptr<ReelDownloadRepository> makeReelDownloadRepository(di::Ref& ref);
extern const di::Provider<std::shared_ptr<ReelDownloadRepository>> reelDownloadRepositoryProvider;

// The snack text of a result.
QString reelDownloadMessage(ReelDownloadResult result);
