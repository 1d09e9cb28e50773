/*
 * Shows the chat home list: a model of rows, a delegate that paints them and a view that turns
 * presses and keys into signals. setContent stores the conversations with their typing state and
 * ring colours; a row's texts are built when rowAt first needs them, and shaped when paintTile
 * first draws them. Both results are kept in the row, so a new setContent starts them over. The
 * deals filter is an empty row with a real widget over it, which the view moves along after
 * scrolling and relayout.
 */
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/core/widgets/painted_list_access.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/shaped_line.h"
#include "app/core/l10n/bidi_text.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
constexpr QRgb kChatListGold = 0xFFAF8B3A;
constexpr QRgb kChatListOnGold = 0xFF1B1206;
constexpr QRgb kChatListOrange = 0xFFE58A2B;
constexpr int kChatListPad = 16;
// Tied to the disc's side because the cached picture is drawn unscaled at the avatar's corner.
constexpr int kChatListAvatar = ChatAvatarDiscs::kSide;

// Gives either one upper-case character or "icon:" followed by an icon's name. chatTileLayout
// shapes only the first kind, and paintTile cuts the five-character prefix off the second. The
// title "  sara" gives "S".
QString chatListAvatarLetter(const ChatConversation& c, const QString& title) {
    // Groups, deal chats and untitled rows show an icon of the set (drawn by name below).
    if (c.type == ChatConversationType::normalGroup) return QStringLiteral("icon:groups");
    if (c.type == ChatConversationType::dealChat) return QStringLiteral("icon:handshake");
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("icon:forum") : t.left(1).toUpper();
}

// Maps a rectangle laid out left to right onto the row's direction.
QRect chatListMirror(const QRect& inner, const QRect& row, bool rtl) {
    if (!rtl) return inner;
    QRect r = inner;
    // The gap on the right becomes the gap on the left: in a row spanning 0 to 359, a box spanning
    // 16 to 65 moves to 359 - 65 = 294 and ends at 343, again 16 px from its edge.
    r.moveLeft(row.left() + (row.right() - inner.right()));
    return r;
}
}  // namespace

// Spreads the colours evenly round the ring and repeats the first at 1.0, so the sweep closes
// without a seam. Three colours stand at 0, 1/3 and 2/3, with the first again at 1. No colours
// give no stops, and a single one needs no closing stop.
QGradientStops chatStatusRingStops(const std::vector<QRgb>& colors) {
    QGradientStops stops;
    if (colors.empty()) return stops;
    if (colors.size() == 1) {
        stops.append({0.0, QColor::fromRgba(colors.front())});
        return stops;
    }
    const double n = double(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) stops.append({double(i) / n, QColor::fromRgba(colors[i])});
    stops.append({1.0, QColor::fromRgba(colors.front())});
    return stops;
}

// Only a direct chat with a public account can have a ring. The pointer is borrowed from the tray,
// so the callers here copy the colours out at once and do not store it.
const ChatStatusGroup* chatTileStatusGroup(const ChatConversation& c, const ChatStatusTray* tray) {
    if (!tray || c.type != ChatConversationType::normalDirect || !c.publicAccountId) return nullptr;
    return tray->groupOf(c.publicAccountId->trimmed());
}

// Gathers all that a tile shows, as ready text. It takes the ring only from the status passed in;
// rowAt passes none and puts back the ring it already had.
ChatTileView chatTileView(const ChatConversation& c, bool typing, const ChatStatusGroup* status) {
    ChatTileView v;
    if (status && !status->statuses.empty()) v.ring = chatStatusRingColors(*status);
    v.title = chat_home::tileTitle(c);
    v.typing = typing;
    v.preview = typing ? tr2(QStringLiteral("يكتب الآن…"), QStringLiteral("Typing…")) : chat_home::tilePreview(c);
    v.time = chat_home::timeLabel(chat_home::tileTime(c));
    v.dealBadge = chat_home::dealBadge(c);
    v.action = chat_home::actionLabel(c);
    v.muted = c.isMuted;
    v.pinned = c.isPinned;
    // The count is 64 bits wide and is capped at 1000 before it is narrowed to int, so a huge
    // count cannot wrap round to a small or negative badge. The spoken text below uses the full
    // count.
    v.unreadBadge = c.unreadCount > 0 ? chat_home::badgeLabel(int(std::min<qint64>(c.unreadCount, 1000))) : QString();
    // Only without a count, so a tile shows either the number or the dot.
    v.markedUnreadDot = c.unreadCount <= 0 && c.isMarkedUnread;
    v.avatarLetter = chatListAvatarLetter(c, v.title);
    // A screen reader hears title, preview and unread count in one sentence; while the other side
    // types, the preview part is the typing notice.
    v.spoken = v.title + tr2(QStringLiteral("، "), QStringLiteral(", ")) + bidi::plain(v.preview);
    if (c.unreadCount > 0) v.spoken += tr2(QStringLiteral("، "), QStringLiteral(", ")) + chat_home::unreadSpokenLabel(c.unreadCount);
    return v;
}

QString dealsFilterLabel(DealsFilter f, int needsYou) {
    switch (f) {
    case DealsFilter::needsYou: {
        QString s = tr2(QStringLiteral("تحتاجك"), QStringLiteral("Needs you"));
        // Zero adds no number: the label reads "Needs you" at 0 and "Needs you 3" at 3.
        if (needsYou >= 1) s += QStringLiteral(" ") + QString::number(needsYou);
        return s;
    }
    case DealsFilter::active: return tr2(QStringLiteral("جارية"), QStringLiteral("Active"));
    case DealsFilter::done: return tr2(QStringLiteral("منتهية"), QStringLiteral("Finished"));
    case DealsFilter::all: return tr2(QStringLiteral("الكل"), QStringLiteral("All"));
    }
    return QString();
}

// Replaces all rows. The tiles are taken by value so that each conversation can be moved into its
// row, and the typing set and status tray are needed only during the call.
void ChatConversationListModel::setContent(std::optional<chat_home::ArchivedCount> archived, std::vector<ChatConversation> tiles,
                                           const QSet<QString>& typing, const ChatStatusTray* statuses,
                                           std::optional<QString> dealsFilter) {
    beginResetModel();
    rows_.clear();
    // Room for the tiles plus the two possible rows above them.
    rows_.reserve(tiles.size() + 2);
    archived_ = archived;
    dealsFilterWords_ = dealsFilter.value_or(QString());
    // The archived row goes in ahead of the filter's, so the filter is at row 0 or 1, where
    // dealsFilterRow looks for it.
    if (archived) rows_.push_back(ChatHomeRow{ChatHomeRowKind::archived, {}, {}, false, {}});
    if (dealsFilter) rows_.push_back(ChatHomeRow{ChatHomeRowKind::dealsFilter, {}, {}, false, {}});
    for (ChatConversation& c : tiles) {
        // Only typing and ring are set here, as they come from arguments that are gone later. The
        // texts wait for rowAt, so a long list costs little until it is scrolled.
        ChatTileView view;
        view.typing = typing.contains(c.id);
        if (const ChatStatusGroup* g = chatTileStatusGroup(c, statuses); g && !g->statuses.empty())
            view.ring = chatStatusRingColors(*g);
        // The ring is worked out before this line because the conversation is moved away here.
        rows_.push_back(ChatHomeRow{ChatHomeRowKind::tile, std::move(c), std::move(view), false, {}});
    }
    endResetModel();
}

// Const to its callers, yet it fills in the texts of a tile on first use and marks them ready. The
// reference lasts until the next setContent, and a row out of range makes at() throw.
const ChatHomeRow& ChatConversationListModel::rowAt(int row) const {
    ChatHomeRow& r = rows_.at(std::size_t(row));
    if (r.kind == ChatHomeRowKind::tile && !r.textsReady) {
        ChatTileView texts = chatTileView(r.conversation, r.view.typing);
        // The view built here has no ring, so the one stored by setContent or setStatuses is
        // carried over before the old view is replaced.
        texts.ring = std::move(r.view.ring);
        r.view = std::move(texts);
        r.textsReady = true;
    }
    return r;
}

// Changes nothing but the rings: texts and shaped layouts do not depend on them and stay cached. A
// null tray clears every ring.
void ChatConversationListModel::setStatuses(const ChatStatusTray* statuses) {
    for (ChatHomeRow& r : rows_) {
        if (r.kind != ChatHomeRowKind::tile) continue;
        const ChatStatusGroup* g = chatTileStatusGroup(r.conversation, statuses);
        r.view.ring = g && !g->statuses.empty() ? chatStatusRingColors(*g) : std::vector<QRgb>{};
    }
    // An empty model has no first or last index to name, hence the check.
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

int ChatConversationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

// Looks at no more than two rows, so the length of the list does not matter. -1 tells the view to
// hide the bar.
int ChatConversationListModel::dealsFilterRow() const {
    // It follows the archived row, if any.
    for (int i = 0; i < int(rows_.size()) && i < 2; ++i)
        if (rows_[std::size_t(i)].kind == ChatHomeRowKind::dealsFilter) return i;
    return -1;
}

// Without flags the filter's row can be neither selected nor made current by the arrow keys; the
// widget over it takes the input instead.
Qt::ItemFlags ChatConversationListModel::flags(const QModelIndex& index) const {
    if (index.isValid() && index.row() < int(rows_.size()) && rows_[std::size_t(index.row())].kind == ChatHomeRowKind::dealsFilter)
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

QVariant ChatConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    // Only the text roles go through rowAt. The delegate asks for KindRole to size a row, and
    // building texts for that would undo the lazy filling for the whole list.
    const bool texts = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    const ChatHomeRow& r = texts ? rowAt(index.row()) : rows_[std::size_t(index.row())];
    switch (role) {
    case KindRole: return int(r.kind);
    case IdRole: return r.conversation.id;
    case Qt::DisplayRole:
        if (r.kind == ChatHomeRowKind::archived) return tr2(QStringLiteral("المؤرشفة"), QStringLiteral("Archived"));
        if (r.kind == ChatHomeRowKind::dealsFilter) return dealsFilterWords_;
        return r.view.title;
    // The header rows have no spoken text of their own and fall back to what they display.
    case Qt::AccessibleTextRole: return r.kind == ChatHomeRowKind::tile ? r.view.spoken : data(index, Qt::DisplayRole);
    default: return {};
    }
}

QSize ChatConversationDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = ChatHomeRowKind(index.data(ChatConversationListModel::KindRole).toInt());
    // The filter's row is as tall as the archived row: its bar is made to that height.
    return QSize(option.rect.width(), kind == ChatHomeRowKind::tile ? kTileHeight : kHeaderHeight);
}

void ChatConversationDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The index must come straight from this model; with a proxy model in between, the cast would
    // be wrong.
    const auto* model = static_cast<const ChatConversationListModel*>(index.model());
    const ChatHomeRow& row = model->rowAt(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case ChatHomeRowKind::archived:
        paintArchived(p, option.rect, model->archived().value_or(chat_home::ArchivedCount{}), rtl);
        break;
    case ChatHomeRowKind::tile: {
        // The last tile gets no divider under it.
        const bool last = index.row() + 1 >= model->rowCount();
        paintTile(p, option.rect, row, rtl, option.state & QStyle::State_MouseOver, last);
        break;
    }
    // Still needs its case and its height, so that the rows below leave the place free.
    case ChatHomeRowKind::dealsFilter: break;  // its bar stands over it
    }
    p->restore();
}

// A tile's shaped texts together with the width, direction, language and font they were shaped
// for. paintTile compares those four and shapes again if any differs; new texts arrive with a
// fresh row that has no layout yet.
struct ChatTileLayout {
    int width = -1;
    bool rtl = false;
    bool english = false;
    QFont base;
    ShapedLine letter, time, deal, title, unread, action, preview;
    // Widths of the first line's time and badge and the second line's badge and chip; the
    // rest of each line is its text's.
    int timeW = 0, dealW = 0, unreadW = 0, actionW = 0;
};

namespace {

// Changes only size and weight, so the family follows the font the view paints with.
QFont chatTileFont(const QFont& base, int px, bool bold) {
    QFont f = base;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The texts of a tile at a width, elided where the row's badges leave them less room; the
// same measures as the painting below.
std::shared_ptr<const ChatTileLayout> chatTileLayout(const ChatTileView& v, int width, bool rtl, const QFont& base) {
    auto L = std::make_shared<ChatTileLayout>();
    const Qt::LayoutDirection dir = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    L->width = width;
    L->rtl = rtl;
    L->english = RuntimeLocalizations::isEnglish();
    L->base = base;
    const int textLeft = kChatListPad + kChatListAvatar + 12;
    // The last usable pixel, counted from the row's left edge: 360 - 1 - 16 = 343 in a 360 px row.
    // paintTile works from the same value.
    const int textRight = width - 1 - kChatListPad;
    // Left empty for icon rows, where paintTile draws the symbol instead.
    if (!v.avatarLetter.startsWith(QLatin1String("icon:"))) L->letter = ShapedLine(v.avatarLetter, chatTileFont(base, 18, true), dir);

    const QFont small = chatTileFont(base, 12, false);
    int end = textRight;
    if (!v.time.isEmpty()) {
        L->timeW = QFontMetrics(small).horizontalAdvance(v.time);
        L->time = ShapedLine(v.time, small, dir);
        // end moves inwards past each piece and its gap. paintTile takes the same steps, so the
        // title is shaped for exactly the box it is drawn in.
        end -= L->timeW + 8;
    }
    if (v.dealBadge) {
        const QFont bf = chatTileFont(base, 11, true);
        // 16 px for the handshake with its gap and 4 px of slack for the text: a 40 px wide text
        // makes a 60 px badge.
        L->dealW = QFontMetrics(bf).horizontalAdvance(*v.dealBadge) + 4 + 16;
        L->deal = ShapedLine(*v.dealBadge, bf, dir);
        end -= L->dealW + 6;
    }
    const QFont tf = chatTileFont(base, 15, true);
    // On a very narrow row the pieces at the end can pass textLeft, and a negative room must not
    // reach the shaping.
    const int titleRoom = std::max(0, end - textLeft);
    QString title = v.title;
    // A deal chat's title ends in the deal's number: where the row is short, the words before it
    // give way and the number stays whole.
    const QFontMetrics tm(tf);
    const qsizetype cut = title.lastIndexOf(QLatin1Char(' '));
    // A title that fits, or that has nothing before its last space, takes the ordinary path and is
    // elided at its end.
    if (v.dealBadge && cut > 0 && tm.horizontalAdvance(title) > titleRoom) {
        const QString number = title.mid(cut + 1);
        const int numberW = tm.horizontalAdvance(number);
        // If not even the number fits, the title stays whole here and is cut to titleRoom when it
        // is shaped.
        if (numberW <= titleRoom) {
            // The words get what the number and one space leave over: with 120 px of room, a 45 px
            // number and a 4 px space, they are elided into 71 px.
            const QString words = tm.elidedText(title.left(cut), Qt::ElideRight, titleRoom - numberW - tm.horizontalAdvance(QLatin1Char(' ')));
            // When no word fits, the number stands alone, without a leading space.
            title = words.isEmpty() ? number : words + QLatin1Char(' ') + number;
        }
    }
    L->title = ShapedLine(title, tf, dir, titleRoom);

    end = textRight;
    if (!v.unreadBadge.isEmpty()) {
        const QFont bf = chatTileFont(base, 12, true);
        // The minimum of 22 px keeps a single digit in a rounded badge: a 7 px text would give 19
        // and gets 22, while a 14 px text gets 26.
        L->unreadW = std::max(22, QFontMetrics(bf).horizontalAdvance(v.unreadBadge) + 12);
        L->unread = ShapedLine(v.unreadBadge, bf, dir);
        end -= L->unreadW + 6;
    } else if (v.markedUnreadDot) {
        // The 12 px dot and a 6 px gap, as paintTile draws them.
        end -= 18;
    }
    // Pin and mute each take a 16 px cell and a 4 px gap, the same step as the mark helper in
    // paintTile. With both and no badge, 343 drops to 303.
    if (v.pinned) end -= 20;
    if (v.muted) end -= 20;
    if (v.action) {
        const QFont cf = chatTileFont(base, 11, true);
        L->actionW = QFontMetrics(cf).horizontalAdvance(*v.action) + 14;
        L->action = ShapedLine(*v.action, cf, dir);
        end -= L->actionW + 6;
    }
    const QFont pf = chatTileFont(base, 13, false);
    // The preview has no fixed share of the line; it takes what badge, marks and chip have left,
    // down to nothing.
    L->preview = ShapedLine(v.preview, pf, dir, std::max(0, end - textLeft));
    return L;
}

}  // namespace

void ChatConversationDelegate::paintTile(QPainter* p, const QRect& r, const ChatHomeRow& row, bool rtl, bool hovered,
                                         bool lastRow) const {
    const ChatTileView& v = row.view;
    // Painting a row again on hover or scroll reuses the shaped texts; only a change in what they
    // depend on pays for shaping again.
    if (!row.layout || row.layout->width != r.width() || row.layout->rtl != rtl || row.layout->base != p->font() ||
        row.layout->english != RuntimeLocalizations::isEnglish())
        row.layout = chatTileLayout(v, r.width(), rtl, p->font());
    const ChatTileLayout& L = *row.layout;
    // Start and end of a text box on the tile's line, mirrored for the row's direction.
    const auto box = [&](int x, int y, int w, int h) { return chatListMirror(QRect(r.left() + x, r.top() + y, w, h), r, rtl); };
    const Qt::Alignment startSide = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;

    if (hovered) p->fillRect(r, ChatAppColors::surface());
    QRect avatar = avatarRect(r, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The disc carries the device's pixel ratio, so it is sharp on a dense screen and still covers
    // the avatar's logical size.
    p->drawPixmap(avatar.topLeft(), avatarDiscs_.disc(v.ring, p->device()->devicePixelRatioF()));
    if (!v.ring.empty())
        avatar = avatar.adjusted(ChatAvatarDiscs::kRingInset, ChatAvatarDiscs::kRingInset, -ChatAvatarDiscs::kRingInset,
                                 -ChatAvatarDiscs::kRingInset);
    p->setPen(ChatAppColors::accentSoft());
    // mid(5) drops the "icon:" prefix and leaves the symbol's name.
    if (v.avatarLetter.startsWith(QLatin1String("icon:")))
        symbols::paint(*p, QStringView(v.avatarLetter).mid(5), QRectF(QPointF(QRectF(avatar).center()) - QPointF(12, 12), QSizeF(24, 24)),
                       ChatAppColors::accentSoft());
    else
        L.letter.draw(p, avatar, Qt::AlignHCenter);

    // These edges, and the steps of end below, repeat those of chatTileLayout. A gap changed in
    // one place must change in the other, or texts will overlap or be cut short.
    const int textLeft = kChatListPad + kChatListAvatar + 12;
    const int textRight = r.width() - 1 - kChatListPad;
    const int line1 = 14, line2 = 42, lineH = 22;

    // First line: time at the end, deal badge before it, the title in what is left.
    int end = textRight;
    if (!L.time.isEmpty()) {
        // The time turns gold with an unread count; a conversation only marked as unread keeps the
        // muted colour.
        p->setPen(v.unreadBadge.isEmpty() ? ChatAppColors::textMuted() : goldInk(ChatAppColors::palette()));
        L.time.draw(p, box(end - L.timeW, line1, L.timeW, lineH), startSide);
        end -= L.timeW + 8;
    }
    if (!L.deal.isEmpty()) {
        const int w = L.dealW;
        p->setPen(goldInk(ChatAppColors::palette()));
        const QRect badge = box(end - w, line1, w, lineH);
        symbols::paint(*p, u"handshake", box(end - w, line1 + (lineH - 14) / 2, 14, 14), goldInk(ChatAppColors::palette()));
        p->setPen(goldInk(ChatAppColors::palette()));
        // The 16 px kept for the icon come off the reading start, which is the right side in a
        // right-to-left row, and the text is centred in the rest.
        L.deal.draw(p, rtl ? badge.adjusted(0, 0, -16, 0) : badge.adjusted(16, 0, 0, 0), Qt::AlignHCenter);
        end -= w + 6;
    }
    p->setPen(ChatAppColors::textPrimary());
    L.title.draw(p, box(textLeft, line1, std::max(0, end - textLeft), lineH), startSide);

    // Second line, from the end: unread badge or dot, pin, muted mark, action chip, preview.
    end = textRight;
    if (!L.unread.isEmpty()) {
        const QRect b = box(end - L.unreadW, line2 + 1, L.unreadW, 20);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(kChatListGold));
        p->drawRoundedRect(b, 10, 10);
        p->setPen(QColor::fromRgba(kChatListOnGold));
        L.unread.draw(p, b, Qt::AlignHCenter);
        end -= L.unreadW + 6;
    } else if (v.markedUnreadDot) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(kChatListGold));
        p->drawEllipse(box(end - 12, line2 + 5, 12, 12));
        end -= 18;
    }
    // Draws one 16 px symbol at the current end and moves end past it, so the order of the calls
    // is the order of the marks from the row's end.
    const auto mark = [&](QStringView icon) {
        const int w = 16;
        const QRect cell = box(end - w, line2, w, lineH);
        symbols::paint(*p, icon, QRectF(cell.left(), cell.center().y() - w / 2.0, w, w), ChatAppColors::textMuted());
        end -= w + 4;
    };
    if (v.pinned) mark(u"push_pin");
    if (v.muted) mark(u"notifications_off");
    if (!L.action.isEmpty()) {
        const QRect chip = box(end - L.actionW, line2 + 1, L.actionW, 20);
        QColor fill = QColor::fromRgba(kChatListOrange);
        // 40 of 255 is about 16 per cent, a tint that lets the row show through under the outline.
        fill.setAlpha(40);
        p->setPen(QColor::fromRgba(kChatListOrange));
        p->setBrush(fill);
        p->drawRoundedRect(chip, 10, 10);
        L.action.draw(p, chip, Qt::AlignHCenter);
        end -= L.actionW + 6;
    }
    p->setPen(v.typing ? ChatAppColors::accentSoft() : ChatAppColors::textSecondary());
    L.preview.draw(p, box(textLeft, line2, std::max(0, end - textLeft), lineH), startSide);

    if (!lastRow) {
        p->setPen(QPen(ChatAppColors::divider(), 1));
        // The line starts under the text and not under the avatar, then runs to the row's end; in
        // a right-to-left row it leaves the avatar's column free on the right.
        const int x0 = rtl ? r.left() : r.left() + textLeft, x1 = rtl ? r.right() - textLeft : r.right();
        p->drawLine(x0, r.bottom(), x1, r.bottom());
    }
}

// Draws the avatar's circle and ring once for each combination of background colour, pixel ratio
// and ring colours. All of these are in the key, so a change of look or of screen finds its own
// picture and needs no clearing.
QPixmap ChatAvatarDiscs::disc(const std::vector<QRgb>& ring, qreal dpr) {
    QString key = QString::number(ChatAppColors::surfaceMuted().rgba(), 16) + QLatin1Char('@') + QString::number(dpr);
    for (QRgb c : ring) key += QLatin1Char(',') + QString::number(c, 16);
    if (auto it = discs_.constFind(key); it != discs_.cend()) return *it;
    QPixmap px(QSize(kSide, kSide) * dpr);
    px.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, and the corners outside the circle would show it.
    px.fill(Qt::transparent);
    {
        // The block ends the painter before px is copied into the cache and returned.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF avatar(0, 0, kSide, kSide);
        if (!ring.empty()) {
            // The ring keeps the avatar's size; the picture shrinks inside it.
            const QRectF ringRect = avatar.adjusted(1.5, 1.5, -1.5, -1.5);
            QPen pen;
            pen.setWidthF(3.0);
            if (ring.size() == 1) {
                pen.setColor(QColor::fromRgba(ring.front()));
            } else {
                // The sweep starts at the top of the circle, where the first and the repeated
                // colour meet.
                QConicalGradient sweep(ringRect.center(), 90);
                sweep.setStops(chatStatusRingStops(ring));
                pen.setBrush(sweep);
            }
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ringRect);
            avatar = avatar.adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ChatAppColors::surfaceMuted());
        p.drawEllipse(avatar);
    }
    // A handful of rings and two looks: the cache stays small, and a long run cannot grow it.
    if (discs_.size() >= 64) discs_.clear();
    discs_.insert(key, px);
    return px;
}

// Sets the font on the painter itself and relies on paint to restore it.
void ChatConversationDelegate::paintArchived(QPainter* p, const QRect& r, const chat_home::ArchivedCount& count, bool rtl) const {
    QFont f = p->font();
    f.setPixelSize(15);
    f.setBold(true);
    p->setFont(f);
    // The symbol is centred in the avatar's column, so it and the label line up with the tiles
    // below.
    const QRect archiveBox = chatListMirror(QRect(r.left() + kChatListPad, r.top(), kChatListAvatar, r.height()), r, rtl);
    symbols::paint(*p, u"archive", QRectF(QPointF(archiveBox.center()) - QPointF(12, 12), QSizeF(24, 24)),
                   QColor::fromRgba(kChatListGold));
    p->setPen(ChatAppColors::textPrimary());
    const int textLeft = r.left() + kChatListPad + kChatListAvatar + 12;
    p->drawText(chatListMirror(QRect(textLeft, r.top(), r.width() / 2, r.height()), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, tr2(QStringLiteral("المؤرشفة"), QStringLiteral("Archived")));
    p->setPen(count.unread ? goldInk(ChatAppColors::palette()) : ChatAppColors::textMuted());
    // The number stands at the row's far end, so its alignment is the opposite of the label's.
    p->drawText(chatListMirror(QRect(r.right() - kChatListPad - 60, r.top(), 60, r.height()), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute, QString::number(count.value));
}

// Painting and activateRow both use this rectangle, so a tap counts as one on the avatar just
// where the avatar is drawn.
QRect ChatConversationDelegate::avatarRect(const QRect& r, Qt::LayoutDirection dir) {
    return chatListMirror(QRect(r.left() + kChatListPad, r.top() + (r.height() - kChatListAvatar) / 2, kChatListAvatar,
                                kChatListAvatar),
                          r, dir == Qt::RightToLeft);
}

ChatConversationListView::ChatConversationListView(ChatConversationListModel* model, QWidget* parent)
    : QListView(parent), model_(model), longPress_(new QTimer(this)) {
    setModel(model);
    setItemDelegate(new ChatConversationDelegate(this));
    // Header rows and tiles differ in height; with uniform sizes one row's height would be used
    // for all.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    setSelectionMode(QAbstractItemView::NoSelection);
    // Right clicks are handled in mousePressEvent instead.
    setContextMenuPolicy(Qt::NoContextMenu);
    setViewportMargins(0, 0, 0, kRoomBelowRows);
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        // The rows may have been replaced while the finger was down, so the remembered row is
        // checked against the present count.
        if (pressedRow_ < 0 || pressedRow_ >= model_->rowCount()) return;
        const ChatHomeRow& row = model_->rowAt(pressedRow_);
        if (row.kind != ChatHomeRowKind::tile) return;
        // Set ahead of the signal, because a slot may open a dialog with its own event loop and
        // the release may arrive before it returns.
        longPressed_ = true;
        Q_EMIT conversationOptions(row.conversation);
    });
    // Enter opens (keyPressEvent); the menu key opens a conversation's options, as a long press does.
    setAccessibleName(tr2(QStringLiteral("المحادثات"), QStringLiteral("Conversations")));
    PaintedListAccess::Options keys;
    // The row's centre stands in for a pointer position. It normally falls outside the avatar, so
    // Enter opens the conversation even if there is a status ring.
    keys.open = [this](const QModelIndex& i) { activateRow(i.row(), visualRect(i).center()); };
    keys.menu = [this](const QModelIndex& i) {
        // False says that this row has no options to offer.
        if (i.row() >= model_->rowCount() || model_->rowAt(i.row()).kind != ChatHomeRowKind::tile) return false;
        Q_EMIT conversationOptions(model_->rowAt(i.row()).conversation);
        return true;
    };
    PaintedListAccess::attach(this, std::move(keys));
    followChatLook(this, [this] {
        // The palette, not a style sheet: a styled background leaves the viewport see-through,
        // and every repaint of it then paints the whole page under it.
        QPalette pal = palette();
        pal.setColor(QPalette::Base, ChatAppColors::background());
        setPalette(pal);
        viewport()->setAutoFillBackground(true);
        viewport()->update();
    });
}

// Starts a new gesture: it notes row and place and clears the mark of an earlier long press. A
// right press asks for the options at once and forgets the row, so its release does nothing more.
void ChatConversationListView::mousePressEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->pos());
    pressedRow_ = index.isValid() ? index.row() : -1;
    pressPos_ = e->pos();
    longPressed_ = false;
    if (e->button() == Qt::RightButton) {
        if (pressedRow_ >= 0 && model_->rowAt(pressedRow_).kind == ChatHomeRowKind::tile)
            Q_EMIT conversationOptions(model_->rowAt(pressedRow_).conversation);
        pressedRow_ = -1;
        return;
    }
    if (e->button() == Qt::LeftButton && pressedRow_ >= 0) longPress_->start();
    QListView::mousePressEvent(e);
}

void ChatConversationListView::mouseMoveEvent(QMouseEvent* e) {
    // Past 12 px, counted across plus down, the press becomes a drag: a move of 8 and 5 px stops
    // the timer, one of 7 and 5 does not. The release then finds no running timer and opens
    // nothing.
    if (longPress_->isActive() && (e->pos() - pressPos_).manhattanLength() > 12) longPress_->stop();
    QListView::mouseMoveEvent(e);
}

void ChatConversationListView::mouseReleaseEvent(QMouseEvent* e) {
    // Read before the timer is stopped. A timer still running means that the press was neither
    // held long enough nor dragged, so this is a tap.
    const bool wasPending = longPress_->isActive();
    longPress_->stop();
    const int row = pressedRow_;
    pressedRow_ = -1;
    QListView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || longPressed_ || !wasPending || row < 0) return;
    const QModelIndex index = indexAt(e->pos());
    // The row under the pointer must still be the one pressed, as the list may have scrolled in
    // between.
    if (!index.isValid() || index.row() != row) return;
    activateRow(row, e->pos());
}

void ChatConversationListView::keyPressEvent(QKeyEvent* e) {
    // Return and the keypad's Enter are separate keys in Qt.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        activateRow(currentIndex().row(), visualRect(currentIndex()).center());
        return;
    }
    QListView::keyPressEvent(e);
}

// pos is in viewport coordinates, as visualRect is. It matters only for a tile with a ring, where
// the avatar opens the status and the rest of the row the conversation.
void ChatConversationListView::activateRow(int row, const QPoint& pos) {
    const ChatHomeRow& r = model_->rowAt(row);
    switch (r.kind) {
    case ChatHomeRowKind::archived: Q_EMIT archivedOpened(); break;
    case ChatHomeRowKind::dealsFilter: break;
    case ChatHomeRowKind::tile:
        if (!r.view.ring.empty() &&
            ChatConversationDelegate::avatarRect(visualRect(model_->index(row)), layoutDirection()).contains(pos))
            Q_EMIT statusOpened(r.conversation);
        else Q_EMIT conversationOpened(r.conversation);
        break;
    }
}

// Null only forgets the bar held so far. Otherwise the bar moves into the viewport, where it
// shares the rows' coordinates and is clipped with them.
void ChatConversationListView::setDealsFilterBar(QWidget* bar) {
    dealsFilter_ = bar;
    if (!bar) return;
    bar->setParent(viewport());
    // The delegate gives the filter's row this same height, so the bar fills the gap exactly.
    bar->setFixedHeight(ChatConversationDelegate::kHeaderHeight);
    // Tab reaches its buttons after the list's own stop, where they stand.
    QWidget* after = this;
    for (QWidget* w : bar->findChildren<QWidget*>()) {
        w->installEventFilter(this);
        if (w->focusPolicy() != Qt::NoFocus) {
            // Each focusable child is put after the one before it, which gives the order list,
            // first button, second button and so on.
            QWidget::setTabOrder(after, w);
            after = w;
        }
    }
    placeDealsFilter();
}

// Puts the bar over its row, or hides it when the model has no such row. An invalid rectangle
// leaves the bar where it was.
void ChatConversationListView::placeDealsFilter() {
    if (!dealsFilter_) return;
    const int row = model_->dealsFilterRow();
    if (row < 0) {
        dealsFilter_->hide();
        return;
    }
    const QRect r = visualRect(model_->index(row));
    if (r.isValid()) dealsFilter_->setGeometry(r);
    dealsFilter_->show();
}

void ChatConversationListView::updateGeometries() {
    // The base class goes first, so that visualRect already reflects the new layout when the bar
    // is placed.
    QListView::updateGeometries();
    placeDealsFilter();
}

void ChatConversationListView::scrollContentsBy(int dx, int dy) {
    // The rows have to be scrolled before the bar is placed, or it would lag one step behind them.
    QListView::scrollContentsBy(dx, dy);
    placeDealsFilter();
}

bool ChatConversationListView::eventFilter(QObject* watched, QEvent* event) {
    // A filter button taking the keyboard brings its row into view, as the arrows do for a row.
    if (event->type() == QEvent::FocusIn && dealsFilter_ && watched != dealsFilter_ && dealsFilter_->isAncestorOf(qobject_cast<QWidget*>(watched)))
        if (const int row = model_->dealsFilterRow(); row >= 0) scrollTo(model_->index(row));
    // The focus event is passed on, so the button still gets it.
    return QListView::eventFilter(watched, event);
}
