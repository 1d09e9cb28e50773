#pragma once

// The message list of a thread: one model row per day separator or message (and a first row
// for older messages while they may exist), drawn by one painted delegate, so a long
// conversation costs one row layout per visible message rather than one widget each.

#include <QAbstractListModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/di/provider_container.h"
#include "app/features/chat/presentation/thread/chat_link_text.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_thread_items.h"
#include "app/features/chat/presentation/thread/chat_thread_state.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"

// What a screen reader says for a message: its words, else what it holds ("Photo", "Voice
// message", "Video, clip.mkv").
QString chatMessageSpoken(const ChatMessage& m);

class ChatMessageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class RowKind { loadOlder, dateSeparator, message };

    explicit ChatMessageListModel(QObject* parent = nullptr);

    // Takes the thread's state; rows are inserted, changed or reset as the list moved.
    void setState(const ChatThreadState& state) {
        applyState(state);
        Q_EMIT stateChanged();
    }
    void setOwnTest(std::function<bool(const ChatMessage&)> isOwn) { isOwn_ = std::move(isOwn); }
    void setReactionsEnabled(bool on) { reactionsEnabled_ = on; }
    void setLedgerWords(std::function<std::vector<LedgerWord>(const QString&)> f) { ledgerWords_ = std::move(f); }
    // Voice-note players and pictures of the server in the bubbles.
    void setMedia(std::shared_ptr<ChatThreadMediaHooks> media) { media_ = std::move(media); }
    ChatThreadMediaHooks* media() const { return media_.get(); }
    // The titles and pictures of linked reels.
    void setReelPreviews(std::shared_ptr<ChatReelPreviews> previews) { reelPreviews_ = std::move(previews); }
    ChatReelPreviews* reelPreviews() const { return reelPreviews_.get(); }
    // Notebook marks: which messages are recorded, and the picture of an excerpt message.
    void setRecordedTest(std::function<bool(const QString&)> f) { recorded_ = std::move(f); }
    void setExcerptPicture(std::function<QPixmap(const ChatMessage&)> f) { excerptPicture_ = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    RowKind kindAt(int row) const;
    const ChatThreadItem* itemAt(int row) const;
    const ChatMessage* messageAt(int row) const;
    int rowOfMessage(const QString& id) const;
    const ChatThreadState& state() const { return *state_; }
    bool hasHeader() const { return header_; }
    bool isOwn(const ChatMessage& m) const { return isOwn_ && isOwn_(m); }
    bool reactionsEnabled() const { return reactionsEnabled_; }
    std::vector<LedgerWord> ledgerWordsOf(const QString& text) const { return ledgerWords_ ? ledgerWords_(text) : std::vector<LedgerWord>{}; }
    bool isRecorded(const QString& id) const { return recorded_ && recorded_(id); }
    QPixmap excerptPictureOf(const ChatMessage& m) const;
    // A message sent less than 5 s before the list first showed it has its debt phrases
    // highlighted for 5 s.
    static constexpr int kFreshMs = 5000;
    bool isFresh(const QString& id) const { return freshUntil_.contains(id); }
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    // Ends the highlights whose time is up (the model's timer calls it).
    void expireFresh();

Q_SIGNALS:
    // After every new state (the strip above the messages follows the conversation).
    void stateChanged();

private:
    void applyState(const ChatThreadState& state);
    void noteFresh(const ChatThreadState& state);
    std::shared_ptr<const ChatThreadState> state_ = std::make_shared<ChatThreadState>();
    std::vector<ChatThreadItem> items_;
    bool header_ = false;
    std::function<bool(const ChatMessage&)> isOwn_;
    std::function<std::vector<LedgerWord>(const QString&)> ledgerWords_;
    std::function<bool(const QString&)> recorded_;
    std::function<QPixmap(const ChatMessage&)> excerptPicture_;
    mutable QHash<QString, QPixmap> excerptPictures_;
    std::function<QDateTime()> now_;
    QSet<QString> seen_;
    QHash<QString, QDateTime> freshUntil_;
    QTimer freshTimer_;
    bool reactionsEnabled_ = true;
    std::shared_ptr<ChatThreadMediaHooks> media_;
    std::shared_ptr<ChatReelPreviews> reelPreviews_;
};

// The strip shown above the messages (the deal cards), built by its own module through the
// factory below; without one the list has none. It reports the height it wants.
class ChatThreadTopStrip : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual int wantedHeight() const = 0;
Q_SIGNALS:
    void wantedHeightChanged();
};
using ChatThreadTopStripFactory =
    std::function<ChatThreadTopStrip*(di::ProviderContainer&, const ChatMessageListModel&, QWidget* parent)>;
extern const di::Provider<ChatThreadTopStripFactory> chatThreadTopStripFactoryProvider;

// What a point of a row is.
struct ChatRowHit {
    enum class Kind { none, bubble, link, ledgerWord, reaction, attachment, special, loadOlder, reel };
    Kind kind = Kind::none;
    QString link;
    QString reelId;
    QString emoji;
    int attachmentIndex = -1;
    std::optional<LedgerWord> word;
};

// The geometry of one message row, in row coordinates.
struct ChatBubbleLayout {
    struct Chip {
        QRectF rect;
        QString emoji;
        qint64 count = 0;
        bool mine = false;
    };
    struct AttachmentRow {
        QRectF rect;
        int index = 0;
        QRectF image;  // the picture, when one is drawn
        bool voice = false;         // drawn as the voice-note player
        bool loadingThumb = false;  // a picture of the server still downloading
    };
    bool special = false;
    bool own = false;
    QRectF excerpt;  // the excerpt box's picture, drawn without a bubble
    QRectF bubble;
    QRectF forwarded;
    QRectF quote;
    QString quoteText;
    std::shared_ptr<QTextLayout> text;
    QPointF textOrigin;
    std::vector<ChatTextPiece> pieces;
    QString shownText;
    QRectF specialIcon, specialLabel, specialValue;
    // The card of the first reel link in the text.
    QRectF reelCard;
    QString reelId;
    std::vector<AttachmentRow> attachments;
    std::vector<Chip> chips;
    QRectF meta;
    QString metaText;
    QRectF failure;
    int height = 0;
};

class ChatMessageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kSwipeMax = 72;
    static constexpr int kSwipeFire = 48;

    explicit ChatMessageDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    ChatBubbleLayout layoutFor(const ChatMessageListModel& model, int row, int width, Qt::LayoutDirection dir,
                               const QFont& font) const;
    ChatRowHit hitTest(const ChatMessageListModel& model, int row, const QRect& rowRect, const QPoint& pos,
                       Qt::LayoutDirection dir, const QFont& font) const;
    // The row being swiped and how far (drawn shifted toward the end side).
    void setSwipe(int row, int offset) {
        swipeRow_ = row;
        swipeOffset_ = offset;
    }
    void clearCaches() {
        heights_.clear();
        thumbs_.clear();
    }

private:
    void paintMessage(QPainter& p, const QRect& rect, const ChatMessageListModel& model, int row, const QStyleOptionViewItem& o) const;
    void paintSeparator(QPainter& p, const QRect& rect, const QDate& day, const QStyleOptionViewItem& o) const;
    void paintHeader(QPainter& p, const QRect& rect, const ChatThreadState& s, const QStyleOptionViewItem& o) const;
    QString heightKey(const ChatMessageListModel& model, int row, int width) const;
    QPixmap thumbFor(const ChatMessage& m, const ChatAttachment& a) const;
    QPixmap remoteThumb(const ChatAttachment& a, const QByteArray& bytes) const;
    void paintVoice(QPainter& p, const QRectF& rect, const ChatVoicePlayerLook& look, bool rtl, const QFont& font) const;

    mutable QHash<QString, int> heights_;
    mutable QHash<QString, QPixmap> thumbs_;
    int swipeRow_ = -1;
    int swipeOffset_ = 0;
};

// The list view with the row gestures: tap, right click, long press and swipe to reply.
class ChatMessageListView : public QListView {
    Q_OBJECT
public:
    static constexpr int kNearBottomPx = 96;
    static constexpr int kLongPressMs = 500;

    explicit ChatMessageListView(QWidget* parent = nullptr);
    ChatMessageListModel* chatModel() const { return model_; }
    ChatMessageDelegate* chatDelegate() const { return delegate_; }

    // Within 96 pixels of the end (or not scrollable at all).
    bool isNearBottom() const;
    void scrollToBottomSoon();
    ChatRowHit hitAt(const QPoint& viewportPos, int* row = nullptr) const;
    // Rows that lift over the notebook's pockets on a long press instead of opening the actions.
    void setLiftTest(std::function<bool(int row)> f) { liftTest_ = std::move(f); }
    // The bubble of a row in global coordinates (empty when the row is not laid out).
    QRectF bubbleRectGlobal(int row) const;
    // Whether the button went up since the last drag-out request (the copy may still be written).
    bool releasedSinceDragRequest() const { return dragReleased_; }

Q_SIGNALS:
    void loadOlderRequested();
    void linkActivated(const QString& link);
    void reelActivated(const QString& reelId);
    void ledgerWordActivated(int row, const LedgerWord& word);
    void reactionActivated(int row, const QString& emoji);
    void attachmentActivated(int row, int attachmentIndex);
    void specialActivated(int row);
    void failedBubbleActivated(int row);
    void actionsRequested(int row);
    void replyRequested(int row);
    // A long press on a liftable row, then the pointer's moves and its release (global).
    void liftStarted(int row, const QRectF& bubbleGlobal);
    void liftMoved(const QPointF& global);
    void liftReleased(const QPointF& global);
    // A quick press-and-move on a sent attachment: drag it out of the window as a file.
    void attachmentDragRequested(int row, int attachmentIndex);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void endSwipe(bool fire);
    void placeTopStrip();
    QPointer<ChatThreadTopStrip> topStrip_;

    ChatMessageListModel* model_;
    ChatMessageDelegate* delegate_;
    QTimer longPress_;
    QPoint pressPos_;
    int pressRow_ = -1;
    bool pressMoved_ = false;
    bool longPressed_ = false;
    bool lifting_ = false;
    std::function<bool(int)> liftTest_;
    QPoint lastGlobal_;
    bool swiping_ = false;
    int swipeOffset_ = 0;
    int lastWidth_ = -1;
    DesktopDragGesture dragGesture_;
    QElapsedTimer dragClock_;
    int dragAttachment_ = -1;
    bool dragReleased_ = true;
};
