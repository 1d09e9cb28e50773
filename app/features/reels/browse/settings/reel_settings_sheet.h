#pragma once

// A reel's settings: the two playback preferences, then the reels' actions and pages for the
// reel on screen. Every row but the switches and report closes the sheet before it acts.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/features/reels/actions/reel_download.h"
#include "app/features/reels/domain/feed_reel.h"

class ModalOverlay;
class QAbstractButton;
class QCheckBox;

// Saving a reel into the gallery; the result is the download service's.
using ReelGallerySaver = std::function<QCoro::Task<ReelDownloadResult>(QString reelId)>;
// Sends a reel into a conversation the member picks, with its own outcome message.
using ReelChatSender = std::function<QCoro::Task<>(QWidget* context, FeedReel reel)>;
// The parts that serve the download and the send rows fill these; empty, the rows say the
// feature is coming.
extern const di::Provider<ReelGallerySaver> reelGallerySaverProvider;
extern const di::Provider<ReelChatSender> reelChatSenderProvider;

struct ReelSettingsRow {
    QString key;
    QString icon;
    QString title;
    QString subtitle;  // may be empty
    bool arrow = true;
    bool danger = false;
};
// The rows under the switches for `reel` as `userId` sees it ("" when signed out).
std::vector<ReelSettingsRow> reelSettingsRows(const FeedReel& reel, const QString& userId);

class ReelSettingsSheet : public QWidget {
    Q_OBJECT
public:
    // `context` is where the sheet was opened from; messages and pages that outlive the sheet go there.
    ReelSettingsSheet(di::ProviderContainer& container, FeedReel reel, ModalOverlay* overlay, QWidget* context);
    ~ReelSettingsSheet() override;
    QCheckBox* soundSwitch() const { return sound_; }
    QCheckBox* autoPlaySwitch() const { return autoPlay_; }
    QAbstractButton* row(const QString& key) const;
    void runRow(const QString& key);

private:
    void closeSheet();
    static QCoro::Task<> download(QPointer<QWidget> context, ReelGallerySaver save, QString reelId);
    static QCoro::Task<> report(QPointer<ReelSettingsSheet> self, di::ProviderContainer* container, QPointer<QWidget> context, QString reelId);
    static QCoro::Task<> block(QPointer<ReelSettingsSheet> self, di::ProviderContainer* container, QString reelId);

    di::ProviderContainer& container_;
    FeedReel reel_;
    QPointer<ModalOverlay> overlay_;
    QPointer<QWidget> context_;
    QCheckBox* sound_;
    QCheckBox* autoPlay_;
    int soundListener_ = 0;
    int autoPlayListener_ = 0;
};

QCoro::Task<> showReelSettingsSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel);
