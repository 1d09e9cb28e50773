#pragma once

// What the creator studio needs of the member's own reels, series and device drafts. The
// full upload side lives with the upload screen; this is the least the studio reads and
// writes. HTTP in "staging" and "prod", in memory for the run in "dev".

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/network_providers.h"
#include "app/features/reels/data/feed_repository.h"

class QWidget;

struct MyUserReel {
    QString id;
    std::optional<QString> title;
    std::optional<QString> thumbnailUrl;
    qint64 viewCount = 0;
    bool isScheduled = false;
    std::optional<QString> scheduledAt;
    bool madeFromProduct = false;
    std::optional<QString> ctaType;
    std::optional<QString> ctaTargetId;
    std::optional<QString> overlayText;
    std::optional<QString> overlayPos;
    std::optional<QString> linkedProductId() const;
    static MyUserReel fromJson(const json::Object& map);
};

struct KnightSeries {
    QString id;
    QString title;
    qint64 episodeCount = 0;
    static KnightSeries fromJson(const json::Object& map);
};

// One change to a reel's overlay or series; a clear wins over a given value.
struct CreatorEdit {
    std::optional<QString> seriesId;
    bool clearSeries = false;
    std::optional<QString> overlayText;
    std::optional<QString> overlayPos;
    bool clearOverlay = false;
    json::Object body() const;
};

class CreatorStudioRepository {
public:
    virtual ~CreatorStudioRepository() = default;
    virtual QCoro::Task<std::vector<MyUserReel>> myReels() = 0;
    virtual QCoro::Task<std::vector<KnightSeries>> mySeries() = 0;
    virtual QCoro::Task<KnightSeries> createSeries(QString title) = 0;
    virtual QCoro::Task<> renameSeries(QString seriesId, QString title) = 0;
    virtual QCoro::Task<> deleteSeries(QString seriesId) = 0;
    virtual QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) = 0;
};

class HttpCreatorStudioRepository : public CreatorStudioRepository {
public:
    explicit HttpCreatorStudioRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MyUserReel>> myReels() override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;
    QCoro::Task<> renameSeries(QString seriesId, QString title) override;
    QCoro::Task<> deleteSeries(QString seriesId) override;
    QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": the clip published before and the member's series, kept for the run.
class MockCreatorStudioRepository : public CreatorStudioRepository {
public:
    MockCreatorStudioRepository();
    QCoro::Task<std::vector<MyUserReel>> myReels() override;
    QCoro::Task<std::vector<KnightSeries>> mySeries() override;
    QCoro::Task<KnightSeries> createSeries(QString title) override;
    QCoro::Task<> renameSeries(QString seriesId, QString title) override;
    QCoro::Task<> deleteSeries(QString seriesId) override;
    QCoro::Task<> editCreator(QString reelId, CreatorEdit edit) override;

    std::vector<MyUserReel> reels;
    std::vector<KnightSeries> series;
    std::vector<std::pair<QString, CreatorEdit>> edits;
    bool failReels = false;
    bool failSeries = false;
    bool failWrites = false;
};

extern const di::Provider<std::shared_ptr<CreatorStudioRepository>> creatorStudioRepositoryProvider;

QCoro::Task<std::vector<MyUserReel>> loadMyUserReels(std::shared_ptr<CreatorStudioRepository> repository);
QCoro::Task<std::vector<KnightSeries>> loadMySeries(std::shared_ptr<CreatorStudioRepository> repository);

extern const di::FutureProvider<std::vector<MyUserReel>> studioReelsProvider;
extern const di::FutureProvider<std::vector<KnightSeries>> mySeriesProvider;

// ---- drafts on this device --------------------------------------------------------------

struct StudioDraft {
    QString id;
    QString title;
    QStringList photoPaths;
    QDateTime savedAt;
    bool isPhotos = false;
};

// The drafts kept on this device, newest first. The upload screen owns how they are
// written; the studio lists, reopens and deletes them.
class StudioDraftStore {
public:
    virtual ~StudioDraftStore() = default;
    virtual QCoro::Task<std::vector<StudioDraft>> list() = 0;
    virtual QCoro::Task<> remove(QString draftId) = 0;
};

// Holds drafts in memory (the "dev" draft saved before, and tests).
class MemoryStudioDraftStore : public StudioDraftStore {
public:
    QCoro::Task<std::vector<StudioDraft>> list() override;
    QCoro::Task<> remove(QString draftId) override;
    std::vector<StudioDraft> drafts;
    bool fail = false;
};

// Outside "dev" the drafts come from the upload screen's store once it fills this slot.
extern const di::Provider<std::shared_ptr<StudioDraftStore>> studioDraftStoreProvider;

QCoro::Task<std::vector<StudioDraft>> loadStudioDrafts(std::shared_ptr<StudioDraftStore> store);

extern const di::FutureProvider<std::vector<StudioDraft>> studioDraftsProvider;

// Opens the upload screen (a draft to resume, or a photo post) and completes when it closes.
// The upload screen fills it; until then nothing opens.
using StudioUploadOpener = std::function<QCoro::Task<>(QWidget* context, std::optional<StudioDraft> draft, bool photos)>;
extern const di::Provider<StudioUploadOpener> studioUploadOpenerProvider;
