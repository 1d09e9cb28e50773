#pragma once

// The action rail on a reel page: like, save, repost (members' reels) and share, each with its
// count under it. The shown state is the controllers' overlay, else the reel's own values; the
// rail is laid out left to right in both languages.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/features/reels/actions/reel_share_earn.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"

class ImageCache;
class QTimer;
class QVariantAnimation;
class ReelAuthorRailButton;
namespace platform {
class Haptics;
}

struct ReelActionServices {
    std::shared_ptr<ReelReactionController> reactions;
    std::shared_ptr<ReelBookmarkController> bookmarks;
    std::shared_ptr<ReelRepostController> reposts;
    std::shared_ptr<UserReelRepository> userReels;
    std::shared_ptr<ReelSharer> sharer;
    QString shareRootDomain;
    ReelShareFlowServices shareFlow{};  // without a creator repository the text is shared at once
    std::function<QWidget*(const FeedReel&, QWidget* parent)> commentButton{};  // optional
    std::shared_ptr<ImageCache> images{};                                       // the author's picture
    std::function<void(QWidget* context, const QString& userId)> openKnightCard{};
    // A business's reel opens its showroom from the author's avatar.
    std::function<void(const QString& location)> open{};
    std::function<void(QWidget* context, const FeedReel& reel)> openSettings{};  // no settings button without it
    // The reaction wheel in place of the like button; off in every environment.
    std::function<QWidget*(const FeedReel&, QWidget* parent)> reactionWheel{};
    std::shared_ptr<platform::Haptics> haptics{};
    std::optional<QString> currentUserId{};  // none when signed out
    bool complete() const { return reactions && bookmarks && reposts && userReels && sharer; }
};

// Where the author of a reel is: a member's page, else the business's showroom; empty for none.
QString reelAuthorLocation(const FeedReel& reel);


// The plain number up to 999, else thousands with one decimal and "K".
QString reelCompactCount(qint64 count);
// A member's reel offers a repost to a signed-in viewer who is not its author.
bool reelShowsRepost(const FeedReel& reel, const std::optional<QString>& currentUserId);

// A 44-pixel round icon (named as in the icon set) with the count (when at least 1) under it.
class ReelRailButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ReelRailButton(QWidget* parent = nullptr);
    void show(QString glyph, QColor color, qint64 count, QString label);
    qint64 count() const { return count_; }
    QSize sizeHint() const override { return {52, 62}; }
    // The glyph grows by `extra` at the middle of `ms` and returns (eased past the end).
    void pop(qreal extra, int ms);
    bool popping() const;
    // The glyph turns through half a turn over `ms`, eased out past the end and back.
    void turn(int ms);
    bool turning() const;
    // The button shrinks to 92 % while pressed (90 ms each way).
    void shrinkWhenPressed();
    qreal pressScale() const { return pressScale_; }
    // Holding the button (or its context menu key) runs `onLongPress` instead of a click.
    std::function<void()> onLongPress;
    static constexpr int kLongPressMs = 500;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    QString glyph_;
    QColor color_;
    qint64 count_ = 0;
    qreal popExtra_ = 0;
    QVariantAnimation* pop_ = nullptr;
    QVariantAnimation* turn_ = nullptr;
    QVariantAnimation* press_ = nullptr;
    qreal pressScale_ = 1;
    QTimer* hold_ = nullptr;
    bool held_ = false;
};

class ReelActionRail : public QWidget {
    Q_OBJECT
public:
    ReelActionRail(ReelActionServices services, FeedReel reel, QWidget* parent = nullptr);
    ~ReelActionRail() override;

    void like();
    void save();
    void repost();
    void share();
    // A double click likes, never unlikes.
    void likeFromDoubleClick();
    // The offer reactions sheet, for reels with a call to action.
    void openProReactions();

    ReelRailButton* likeButton() const { return like_; }
    ReelRailButton* saveButton() const { return save_; }
    ReelRailButton* repostButton() const { return repost_; }
    ReelRailButton* shareButton() const { return share_; }
    ReelAuthorRailButton* authorButton() const { return author_; }
    ReelRailButton* settingsButton() const { return settings_; }
    void openAuthor();
    void openSettings();
    bool liked() const;
    bool shareBusy() const { return shareBusy_; }
    qint64 localShares() const { return localShares_; }

private:
    static QCoro::Task<> runShare(QPointer<ReelActionRail> self, QString text);
    void refresh();
    qint64 reelLikeCount() const;

    ReelActionServices services_;
    FeedReel reel_;
    std::optional<QString> shareText_;
    qint64 localShares_ = 0;
    bool shareBusy_ = false;
    ReelRailButton* like_;
    ReelRailButton* save_;
    ReelRailButton* repost_ = nullptr;
    ReelRailButton* share_ = nullptr;
    ReelAuthorRailButton* author_ = nullptr;
    ReelRailButton* settings_ = nullptr;
    int reactionListener_ = 0, bookmarkListener_ = 0, repostListener_ = 0;
};
