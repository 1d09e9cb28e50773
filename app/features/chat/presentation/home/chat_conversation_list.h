#pragma once

// The chat home's list: one model row per archived row or conversation tile, all painted by one
// delegate, so a long list scrolls without a widget per row. The deals' filter is a row of the
// list too, after the archived row, that holds real controls (chat_deals_filter_row.h): the
// view lays the bar over it, so it scrolls with the rows and keeps its keys and its reader.

#include <QAbstractListModel>
#include <QGradient>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"

class QTimer;

enum class ChatHomeRowKind { archived, tile, dealsFilter };

// What one tile shows, worked out once when the rows change.
struct ChatTileView {
    QString title;
    QString preview;
    bool typing = false;
    QString time;
    std::optional<QString> dealBadge;
    std::optional<QString> action;
    bool muted = false;
    bool pinned = false;
    QString unreadBadge;  // empty: none
    bool markedUnreadDot = false;
    QString avatarLetter;
    QString spoken;
    // The peer's status ring colours; empty: no ring (and no status action).
    std::vector<QRgb> ring;
};
ChatTileView chatTileView(const ChatConversation& c, bool typing, const ChatStatusGroup* status = nullptr);

// The ring's sweep: each colour at an even step round the circle, the first repeated at the
// end so the ring closes without a seam; one colour is a single stop.
QGradientStops chatStatusRingStops(const std::vector<QRgb>& colors);
// The status group a tile of the chat home wears: direct chats only, matched on the peer's
// public account id; null without a tray.
const ChatStatusGroup* chatTileStatusGroup(const ChatConversation& c, const ChatStatusTray* tray);

// A tile's texts shaped for one width, direction and font (built when the row is first drawn).
struct ChatTileLayout;

// An avatar's disc with its status ring (none for an empty ring), at the avatar's size; drawn
// once per ring, look and screen, since a ring's sweep costs a gradient for every pixel.
class ChatAvatarDiscs {
public:
    static constexpr int kSide = 48;
    // How far the picture shrinks inside a ring.
    static constexpr int kRingInset = 5;
    QPixmap disc(const std::vector<QRgb>& ring, qreal dpr);

private:
    QHash<QString, QPixmap> discs_;
};

struct ChatHomeRow {
    ChatHomeRowKind kind = ChatHomeRowKind::tile;
    ChatConversation conversation;
    // A tile's typing flag and ring are set with the row; its texts when the row is first read,
    // so a long list formats only the rows that are drawn or asked for.
    ChatTileView view;
    bool textsReady = false;
    // Made by the delegate on the row's first paint and kept while the row's texts stay, so a
    // scroll frame shapes no text again.
    mutable std::shared_ptr<const ChatTileLayout> layout;
};

class ChatConversationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole + 1, IdRole };
    explicit ChatConversationListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Builds the rows of a mode: archived row, the deals' filter row (`dealsFilter`: the words
    // its bar shows, which a reader hears the row by; none: no such row), then the tiles.
    void setContent(std::optional<chat_home::ArchivedCount> archived, std::vector<ChatConversation> tiles,
                    const QSet<QString>& typing, const ChatStatusTray* statuses = nullptr,
                    std::optional<QString> dealsFilter = std::nullopt);

    // Only the rings change (the tray answered): no reset, the rows repaint.
    void setStatuses(const ChatStatusTray* statuses);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The filter's row is no stop of the arrows: its bar's own buttons take the keyboard.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    const ChatHomeRow& rowAt(int row) const;
    // The filter's row, -1 without one.
    int dealsFilterRow() const;
    std::optional<chat_home::ArchivedCount> archived() const { return archived_; }

private:
    // Texts are filled on first read (see ChatHomeRow).
    mutable std::vector<ChatHomeRow> rows_;
    std::optional<chat_home::ArchivedCount> archived_;
    QString dealsFilterWords_;
};

class ChatConversationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 76;
    static constexpr int kHeaderHeight = 52;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a tile's avatar (with its ring) sits.
    static QRect avatarRect(const QRect& rowRect, Qt::LayoutDirection dir);

private:
    void paintTile(QPainter* p, const QRect& r, const ChatHomeRow& row, bool rtl, bool hovered, bool lastRow) const;
    void paintArchived(QPainter* p, const QRect& r, const chat_home::ArchivedCount& count, bool rtl) const;
    mutable ChatAvatarDiscs avatarDiscs_;
};

// The list view: a click opens, a long press or a secondary click opens the options.
class ChatConversationListView : public QListView {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    // The free space kept under the last row (the new-chat button floats there).
    static constexpr int kRoomBelowRows = 88;
    explicit ChatConversationListView(ChatConversationListModel* model, QWidget* parent = nullptr);
    ChatConversationListModel* listModel() const { return model_; }
    // The deals' filter bar, laid over the filter's row while the model has one (hidden while
    // it has none); the view keeps it in view while its keys are used.
    void setDealsFilterBar(QWidget* bar);

Q_SIGNALS:
    void conversationOpened(const ChatConversation& conversation);
    void conversationOptions(const ChatConversation& conversation);
    // A tap on a ringed avatar: the peer's statuses rather than the thread.
    void statusOpened(const ChatConversation& conversation);
    void archivedOpened();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateRow(int row, const QPoint& pos);
    void placeDealsFilter();
    QPointer<QWidget> dealsFilter_;
    ChatConversationListModel* model_;
    QTimer* longPress_;
    int pressedRow_ = -1;
    QPoint pressPos_;
    bool longPressed_ = false;
};

// Strings the filter bar shows, in order.
QString dealsFilterLabel(DealsFilter f, int needsYou);
