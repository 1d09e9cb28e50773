#pragma once

// A member's full reels page ("/knights/:userId"): the header with counts, follow and
// connect, the series chips, and the moments grid (one model, one painted delegate; the
// header rides in the list as its first row, so everything scrolls together).

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/reels/members/controllers/knight_page_controller.h"
#include "app/features/reels/members/data/reel_series_repository.h"
#include "app/features/reels/members/widgets/reel_thumbnail.h"

class QLabel;
class QStackedWidget;
class MemberAvatar;

// 999, 1.0K, 10K, 1.0M, 25M.
QString knightCompact(qint64 n);
// "Corvel knight" for a blank name or one that begins with "@".
QString knightCardName(const std::optional<QString>& displayName);

class KnightFollowButton : public QPushButton {
    Q_OBJECT
public:
    explicit KnightFollowButton(QWidget* parent = nullptr);
    void setFollowing(bool following);
};

// Asks before withdrawing a request or ending a connection; says why a tap failed.
class KnightConnectButton : public QPushButton {
    Q_OBJECT
public:
    KnightConnectButton(std::shared_ptr<KnightPageController> controller, QWidget* parent = nullptr);
    void setConnection(KnightConnection connection);
    KnightConnection connection() const { return connection_; }
    // The tap after the question (when one is asked) was answered.
    void act(bool confirmed);

private:
    static QCoro::Task<> run(QPointer<KnightConnectButton> self, std::shared_ptr<KnightPageController> controller, bool ask);
    std::shared_ptr<KnightPageController> controller_;
    KnightConnection connection_ = KnightConnection::none;
};

class KnightMomentsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Row { header, tile, empty, footer };
    // A tile's title key, "knight_moment_title_" + the reel id (none without a title).
    static constexpr int KeyRole = Qt::UserRole + 1;
    using QAbstractListModel::QAbstractListModel;
    void setPage(const KnightMomentsPage& page, bool loadingMore);
    Row kind(int row) const;
    const FeedReel* reelAt(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<FeedReel> reels_;
    bool loadingMore_ = false;
};

class KnightMomentsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    KnightMomentsDelegate(const KnightMomentsModel* model, std::shared_ptr<ImageCache> images, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    std::function<int()> headerHeight;
    std::function<int()> viewportWidth;
    std::function<void()> repaint;

private:
    const KnightMomentsModel* model_;
    mutable ReelThumbnailPainter thumbnails_;
};

class KnightPageScreen : public QWidget {
    Q_OBJECT
public:
    KnightPageScreen(di::ProviderContainer& container, QString userId, QWidget* parent = nullptr);
    ~KnightPageScreen() override;
    QListView* grid() const { return grid_; }
    KnightMomentsModel* moments() const { return model_; }
    QString messageText() const;
    KnightFollowButton* followButton() const { return follow_; }
    KnightConnectButton* connectButton() const { return connect_; }
    void openMoment(const FeedReel& reel);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeHeader();
    void onState(const KnightPageState& state);
    void fillHeader(const KnightMomentsPage& page);
    void maybeLoadMore();
    void dismiss();
    static QCoro::Task<> loadSeries(QPointer<KnightPageScreen> self, std::shared_ptr<ReelSeriesRepository> repo, QString userId);

    di::ProviderContainer& container_;
    QString userId_;
    QString viewerId_;
    std::shared_ptr<KnightPageController> controller_;
    int listener_ = 0;
    QStackedWidget* pages_;
    QLabel* message_;
    QPushButton* retry_;
    QListView* grid_;
    KnightMomentsModel* model_;
    KnightMomentsDelegate* delegate_;
    QWidget* header_;
    MemberAvatar* avatar_;
    QLabel* name_;
    QWidget* pro_;
    QLabel* stats_[3];
    KnightFollowButton* follow_;
    KnightConnectButton* connect_;
    QLabel* connections_;
    QWidget* seriesRow_;
    std::optional<QString> avatarUrl_;
};
