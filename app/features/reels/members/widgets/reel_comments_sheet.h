#pragma once

// The comments sheet of a reel and the rail's comment button. The sheet shows the reel's
// controller (a new one per opening, loading the first page afresh) and the run's shared
// count; the composer posts comments and replies.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/members/controllers/reel_comments_controller.h"
#include "app/features/reels/members/widgets/reel_comments_list.h"
#include "app/features/reels/presentation/viewer/reel_action_rail.h"

class ModalOverlay;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class ZenvarRepository;

// The reel's owner: its author, else its seller.
QString reelOwnerId(const FeedReel& reel);

// Which rows the actions of a comment offer.
struct CommentRights {
    bool copy = true;
    bool pin = false;
    bool unpin = false;
    bool remove = false;
    bool report = false;
};
CommentRights commentRightsFor(const ReelComment& comment, bool own, const QString& userId, const QString& reelOwner);

class ReelCommentsSheet : public QWidget {
    Q_OBJECT
public:
    ReelCommentsSheet(di::ProviderContainer& container, FeedReel reel, ModalOverlay* overlay = nullptr, QWidget* parent = nullptr);
    ~ReelCommentsSheet() override;

    std::shared_ptr<ReelCommentsController> controller() const { return controller_; }
    ReelCommentsView* list() const { return list_; }
    QPlainTextEdit* input() const { return input_; }
    QAbstractButton* sendButton() const { return send_; }
    QString countText() const;
    QString bodyText() const;
    std::optional<QString> replyTarget() const { return replyToId_; }

    void startReply(const ReelComment& comment, const QString& parentId);
    void cancelReply();
    void submit();
    // The actions of the comment on a row, as its sheet would offer them.
    CommentRights rightsAt(int row) const;
    void copyComment(const ReelComment& comment);
    void pinComment(const ReelComment& comment);
    void deleteComment(const ReelComment& comment, bool confirmed = false);
    void reportComment(const ReelComment& comment, bool confirmed = false);
    void openActions(int row);
    void retry();
    // Asks for the whole window; the overlay gives it its share (90 %), and the composer at
    // the bottom stays in view because the sheet does not insist on more.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void onState(const ReelCommentsState& state);
    void onCount();
    void onHit(int row, CommentHit hit);
    void setPosting(bool posting);
    void fitInput();
    static QCoro::Task<> runSubmit(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, std::optional<QString> parent,
                                   QString text);
    static QCoro::Task<> runLike(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, QString id);
    static QCoro::Task<> runPin(QPointer<ReelCommentsSheet> self, std::shared_ptr<ZenvarRepository> repo,
                                std::shared_ptr<ReelCommentsController> c, QString reelId, QString id, bool pinned);
    static QCoro::Task<> runDelete(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, ReelComment comment, bool confirmed);
    static QCoro::Task<> runReport(QPointer<ReelCommentsSheet> self, std::shared_ptr<ReelCommentsController> c, ReelComment comment, bool confirmed);

    di::ProviderContainer& container_;
    FeedReel reel_;
    QPointer<ModalOverlay> overlay_;
    di::Subscription keepAlive_;
    std::shared_ptr<ReelCommentsController> controller_;
    std::shared_ptr<ReelCommentCountController> counts_;
    int stateListener_ = 0, countListener_ = 0;
    QString userId_;
    bool started_ = false;
    std::optional<QString> replyToId_;
    QString replyToName_;
    bool posting_ = false;

    QLabel* count_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* messageIcon_ = nullptr;
    QLabel* messageTitle_ = nullptr;
    QLabel* messageSubtitle_ = nullptr;
    QAbstractButton* messageRetry_ = nullptr;
    ReelCommentsView* list_ = nullptr;
    QWidget* replyBanner_ = nullptr;
    QLabel* replyLabel_ = nullptr;
    QPlainTextEdit* input_ = nullptr;
    QAbstractButton* send_ = nullptr;
    QWidget* identity_ = nullptr;
};

// Opens the sheet over the window of `context`; completes when it closes.
QCoro::Task<> showReelCommentsSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel);

// The rail's comment button: the shared count, else the reel's own; opens the sheet.
class ReelCommentButton : public ReelRailButton {
    Q_OBJECT
public:
    ReelCommentButton(std::shared_ptr<ReelCommentCountController> counts, FeedReel reel, QWidget* parent = nullptr);
    ~ReelCommentButton() override;

private:
    void refresh();
    std::shared_ptr<ReelCommentCountController> counts_;
    FeedReel reel_;
    int listener_ = 0;
    bool glyphShown_ = true;  // the first refresh always draws
};

// What the rail calls to make its comment button (the viewer fills it from the container).
using ReelCommentButtonFactory = std::function<QWidget*(const FeedReel&, QWidget* parent)>;
ReelCommentButtonFactory reelCommentButtonFactory(di::ProviderContainer& container);
