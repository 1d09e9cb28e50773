#pragma once

#include <QDateTime>
#include <QHash>

#include <map>
#include <vector>

#include "app/core/samples/sample_words.h"
#include "app/features/marketer/data/marketer_repository.h"

// The samples of "dev" and the scenes: a small board, three links, a few earnings, and the
// merchant's two offers. Taking a link and adding a channel are kept for the run, so a walk
// through the screens sees its own steps.
class ImageCache;

// The board's sample pictures, drawn on this machine and put under their addresses.
void seedMarketerSamplePictures(ImageCache& cache);

class SampleMarketerRepository : public MarketerRepository {
public:
    // `start` is the samples' start: the earnings and attributions are dated before it.
    explicit SampleMarketerRepository(QDateTime start = QDateTime::currentDateTimeUtc());
    QCoro::Task<MarketerVisit> visit(QString token) override;
    QCoro::Task<std::vector<Opportunity>> fetchOpportunities() override;
    QCoro::Task<std::optional<QString>> takeLink(QString promotableId) override;
    QCoro::Task<std::vector<MarketerLink>> fetchLinks() override;
    QCoro::Task<void> stopLink(QString linkId) override;
    QCoro::Task<std::vector<LinkChannel>> fetchChannels(QString linkId) override;
    QCoro::Task<LinkChannel> addChannel(QString linkId, PromoChannel channel) override;
    QCoro::Task<std::vector<MarketerCommissionRow>> fetchCommissions() override;
    QCoro::Task<std::vector<MarketerAttribution>> fetchAttributions() override;
    QCoro::Task<std::optional<qint64>> fetchCorvelCutBps() override;
    QCoro::Task<MarketerPerformance> fetchPerformance() override;
    QCoro::Task<std::optional<MarketerRating>> fetchRating() override;
    QCoro::Task<std::vector<Promotable>> fetchMyPromotables() override;
    QCoro::Task<std::vector<Promoter>> fetchPromoters() override;
    QCoro::Task<std::vector<PromotionRequest>> fetchIncomingRequests() override;
    QCoro::Task<void> upsertPromotable(std::optional<qint64>, QString, std::optional<qint64>, QString, QString) override { co_return; }
    QCoro::Task<void> stopPromotable(QString) override { co_return; }
    QCoro::Task<void> decideRequest(QString, bool) override { co_return; }

private:
    // The earnings' lines, which the performance and the rating count.
    std::vector<MarketerCommissionRow> earnings() const;
    std::vector<Opportunity> board_;
    std::vector<MarketerLink> links_;
    std::map<QString, std::vector<LinkChannel>> channels_;
    QHash<QString, QString> boardProducts_;  // an offer's showroom product
    QHash<QString, QString> linkProducts_;   // a link's showroom product
    int made_ = 0;
    QDateTime start_;
    SampleWords words_;  // the samples' texts in both languages, each read in the language shown
};
