#pragma once

// Under a member's reel: the creator bar's chips (its series, the clip it answers, the clips
// that answer it) and the two sheets they open. Each sheet asks once per opening; a failed
// request shows the load-failure text with Retry rather than an empty list.

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/reels/members/data/reel_series_repository.h"
#include "app/features/reels/members/widgets/reel_thumbnail.h"

class ModalOverlay;
class QLabel;
class QPushButton;
class QStackedWidget;

struct CreatorChip {
    QString key;
    QString icon;
    QString label;
};
// The bar's chips in order: series, the answered clip, the replies, and always the answer.
std::vector<CreatorChip> creatorChipsFor(const FeedReel& reel);
QString reelReplyWithClipText();
// The upload page as an answer to `reel`.
void openReelReplyUpload(di::ProviderContainer& container, const FeedReel& reel);
// The index of the next episode after `currentReelId`, if any.
std::optional<int> nextEpisodeIndex(const std::vector<FeedReel>& episodes, const std::optional<QString>& currentReelId);

class ReelCreatorBar : public QWidget {
    Q_OBJECT
public:
    ReelCreatorBar(di::ProviderContainer& container, FeedReel reel, QWidget* parent = nullptr);
    QPushButton* chip(const QString& key) const;

private:
    di::ProviderContainer& container_;
    FeedReel reel_;
};

class CreatorReelsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setReels(std::vector<FeedReel> reels, std::optional<QString> selected);
    const FeedReel& reel(int row) const { return reels_[std::size_t(row)]; }
    bool isSelected(int row) const { return selected_ && reels_[std::size_t(row)].id == *selected_; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(reels_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<FeedReel> reels_;
    std::optional<QString> selected_;
};

// A series sheet (`seriesId`) or the replies sheet of a reel.
class ReelCreatorSheet : public QWidget {
    Q_OBJECT
public:
    static ReelCreatorSheet* series(di::ProviderContainer& c, QString seriesId, std::optional<QString> currentReelId, ModalOverlay* overlay);
    static ReelCreatorSheet* replies(di::ProviderContainer& c, FeedReel reel, ModalOverlay* overlay);
    QString stateText() const;
    QListView* list() const { return list_; }
    // "Next episode" in a series sheet, "Reply with a clip" in a replies sheet.
    QPushButton* nextButton() const { return next_; }
    int requests() const { return requests_; }
    void load();

private:
    ReelCreatorSheet(di::ProviderContainer& c, ModalOverlay* overlay);
    void show(std::optional<SeriesEpisodes> answer);
    void openReel(const QString& id);
    static QCoro::Task<> run(QPointer<ReelCreatorSheet> self, std::shared_ptr<ReelSeriesRepository> repo, bool series, QString id);

    di::ProviderContainer& container_;
    QPointer<ModalOverlay> overlay_;
    bool isSeries_ = false;
    QString id_;
    std::optional<QString> current_;
    int requests_ = 0;
    QLabel* title_;
    QLabel* subtitle_;
    QPushButton* next_;
    QStackedWidget* body_;
    QLabel* empty_;
    QLabel* failed_;
    QListView* list_;
    CreatorReelsModel* model_;
    std::optional<QString> nextId_;
    std::optional<FeedReel> replyTo_;  // the replies sheet's reel
};

QCoro::Task<> showSeriesSheet(QWidget* context, di::ProviderContainer& container, QString seriesId, std::optional<QString> currentReelId);
QCoro::Task<> showReelRepliesSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel);
