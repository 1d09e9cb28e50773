#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/core/widgets/painted_list_access.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
constexpr QRgb kChatListGold = 0xFFAF8B3A;
constexpr QRgb kChatListOnGold = 0xFF1B1206;
constexpr QRgb kChatListOrange = 0xFFE58A2B;
constexpr int kChatListPad = 16;
constexpr int kChatListAvatar = 48;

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
    r.moveLeft(row.left() + (row.right() - inner.right()));
    return r;
}
}  // namespace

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

const ChatStatusGroup* chatTileStatusGroup(const ChatConversation& c, const ChatStatusTray* tray) {
    if (!tray || c.type != ChatConversationType::normalDirect || !c.publicAccountId) return nullptr;
    return tray->groupOf(c.publicAccountId->trimmed());
}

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
    v.unreadBadge = c.unreadCount > 0 ? chat_home::badgeLabel(int(std::min<qint64>(c.unreadCount, 1000))) : QString();
    v.markedUnreadDot = c.unreadCount <= 0 && c.isMarkedUnread;
    v.avatarLetter = chatListAvatarLetter(c, v.title);
    v.spoken = v.title + QStringLiteral(", ") + v.preview;
    if (c.unreadCount > 0) v.spoken += QStringLiteral(", ") + chat_home::unreadSpokenLabel(c.unreadCount);
    return v;
}

QString dealsFilterLabel(DealsFilter f, int needsYou) {
    switch (f) {
    case DealsFilter::needsYou: {
        QString s = tr2(QStringLiteral("تحتاجك"), QStringLiteral("Needs you"));
        if (needsYou >= 1) s += QStringLiteral(" ") + QString::number(needsYou);
        return s;
    }
    case DealsFilter::active: return tr2(QStringLiteral("جارية"), QStringLiteral("Active"));
    case DealsFilter::done: return tr2(QStringLiteral("منتهية"), QStringLiteral("Finished"));
    case DealsFilter::all: return tr2(QStringLiteral("الكل"), QStringLiteral("All"));
    }
    return QString();
}

void ChatConversationListModel::setContent(std::optional<chat_home::ArchivedCount> archived, std::optional<DealsFilter> filterBar,
                                           int needsYou, std::vector<ChatConversation> tiles,
                                           const QSet<QString>& typing, const ChatStatusTray* statuses) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(tiles.size() + 2);
    archived_ = archived;
    needsYou_ = needsYou;
    if (archived) rows_.push_back(ChatHomeRow{ChatHomeRowKind::archived, {}, {}});
    if (filterBar) {
        filter_ = *filterBar;
        rows_.push_back(ChatHomeRow{ChatHomeRowKind::filterBar, {}, {}});
    }
    for (ChatConversation& c : tiles) {
        ChatTileView view;
        view.typing = typing.contains(c.id);
        if (const ChatStatusGroup* g = chatTileStatusGroup(c, statuses); g && !g->statuses.empty())
            view.ring = chatStatusRingColors(*g);
        rows_.push_back(ChatHomeRow{ChatHomeRowKind::tile, std::move(c), std::move(view)});
    }
    endResetModel();
}

const ChatHomeRow& ChatConversationListModel::rowAt(int row) const {
    ChatHomeRow& r = rows_.at(std::size_t(row));
    if (r.kind == ChatHomeRowKind::tile && !r.textsReady) {
        ChatTileView texts = chatTileView(r.conversation, r.view.typing);
        texts.ring = std::move(r.view.ring);
        r.view = std::move(texts);
        r.textsReady = true;
    }
    return r;
}

void ChatConversationListModel::setStatuses(const ChatStatusTray* statuses) {
    for (ChatHomeRow& r : rows_) {
        if (r.kind != ChatHomeRowKind::tile) continue;
        const ChatStatusGroup* g = chatTileStatusGroup(r.conversation, statuses);
        r.view.ring = g && !g->statuses.empty() ? chatStatusRingColors(*g) : std::vector<QRgb>{};
    }
    if (!rows_.empty()) Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

int ChatConversationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant ChatConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const bool texts = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    const ChatHomeRow& r = texts ? rowAt(index.row()) : rows_[std::size_t(index.row())];
    switch (role) {
    case KindRole: return int(r.kind);
    case IdRole: return r.conversation.id;
    case Qt::DisplayRole:
        if (r.kind == ChatHomeRowKind::archived) return tr2(QStringLiteral("المؤرشفة"), QStringLiteral("Archived"));
        if (r.kind == ChatHomeRowKind::filterBar) return QStringLiteral("chatDealsFilterBar");
        return r.view.title;
    case Qt::AccessibleTextRole: return r.kind == ChatHomeRowKind::tile ? r.view.spoken : data(index, Qt::DisplayRole);
    default: return {};
    }
}

QSize ChatConversationDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = ChatHomeRowKind(index.data(ChatConversationListModel::KindRole).toInt());
    return QSize(option.rect.width(), kind == ChatHomeRowKind::tile ? kTileHeight : kHeaderHeight);
}

void ChatConversationDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const ChatConversationListModel*>(index.model());
    const ChatHomeRow& row = model->rowAt(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    switch (row.kind) {
    case ChatHomeRowKind::archived:
        paintArchived(p, option.rect, model->archived().value_or(chat_home::ArchivedCount{}), rtl);
        break;
    case ChatHomeRowKind::filterBar: paintFilterBar(p, option.rect, model->filter(), model->needsYou(), rtl); break;
    case ChatHomeRowKind::tile: {
        const bool last = index.row() + 1 >= model->rowCount();
        paintTile(p, option.rect, row.view, rtl, option.state & QStyle::State_MouseOver, last);
        break;
    }
    }
    p->restore();
}

void ChatConversationDelegate::paintTile(QPainter* p, const QRect& r, const ChatTileView& v, bool rtl, bool hovered,
                                         bool lastRow) const {
    if (hovered) p->fillRect(r, ChatAppColors::surface());
    QRect avatar = avatarRect(r, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    if (!v.ring.empty()) {
        // The ring keeps the avatar's size; the picture shrinks inside it.
        const QRectF ringRect = QRectF(avatar).adjusted(1.5, 1.5, -1.5, -1.5);
        QPen pen;
        pen.setWidthF(3.0);
        if (v.ring.size() == 1) {
            pen.setColor(QColor::fromRgba(v.ring.front()));
        } else {
            QConicalGradient sweep(ringRect.center(), 90);
            sweep.setStops(chatStatusRingStops(v.ring));
            pen.setBrush(sweep);
        }
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(ringRect);
        avatar = avatar.adjusted(5, 5, -5, -5);
    }
    p->setPen(Qt::NoPen);
    p->setBrush(ChatAppColors::surfaceMuted());
    p->drawEllipse(avatar);
    QFont f = p->font();
    f.setPixelSize(18);
    f.setBold(true);
    p->setFont(f);
    p->setPen(ChatAppColors::accentSoft());
    if (v.avatarLetter.startsWith(QLatin1String("icon:")))
        symbols::paint(*p, QStringView(v.avatarLetter).mid(5), QRectF(QPointF(QRectF(avatar).center()) - QPointF(12, 12), QSizeF(24, 24)),
                       ChatAppColors::accentSoft());
    else
        p->drawText(avatar, Qt::AlignCenter, v.avatarLetter);

    const int textLeft = r.left() + kChatListPad + kChatListAvatar + 12;
    const int textRight = r.right() - kChatListPad;
    const int line1 = r.top() + 14, line2 = r.top() + 42, lineH = 22;

    // First line: time at the end, deal badge before it, the title in what is left.
    QFont small = p->font();
    small.setPixelSize(12);
    small.setBold(false);
    QFontMetrics smallFm(small);
    int end = textRight;
    if (!v.time.isEmpty()) {
        const int w = smallFm.horizontalAdvance(v.time);
        p->setFont(small);
        p->setPen(v.unreadBadge.isEmpty() ? ChatAppColors::textMuted() : QColor::fromRgba(kChatListGold));
        p->drawText(chatListMirror(QRect(end - w, line1, w, lineH), r, rtl), Qt::AlignVCenter, v.time);
        end -= w + 8;
    }
    if (v.dealBadge) {
        QFont bf = small;
        bf.setPixelSize(11);
        bf.setBold(true);
        const QString text = *v.dealBadge;
        const int w = QFontMetrics(bf).horizontalAdvance(text) + 4 + 16;
        p->setFont(bf);
        p->setPen(QColor::fromRgba(kChatListGold));
        const QRect badge = chatListMirror(QRect(end - w, line1, w, lineH), r, rtl);
        const QRect badgeIcon = chatListMirror(QRect(end - w, line1 + (lineH - 14) / 2, 14, 14), r, rtl);
        symbols::paint(*p, u"handshake", badgeIcon, QColor::fromRgba(kChatListGold));
        p->drawText(rtl ? badge.adjusted(0, 0, -16, 0) : badge.adjusted(16, 0, 0, 0), Qt::AlignCenter, text);
        end -= w + 6;
    }
    QFont tf = p->font();
    tf.setPixelSize(15);
    tf.setBold(true);
    p->setFont(tf);
    p->setPen(ChatAppColors::textPrimary());
    const QString title = QFontMetrics(tf).elidedText(v.title, Qt::ElideRight, std::max(0, end - textLeft));
    p->drawText(chatListMirror(QRect(textLeft, line1, std::max(0, end - textLeft), lineH), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, title);

    // Second line, from the end: unread badge or dot, pin, muted mark, action chip, preview.
    end = textRight;
    if (!v.unreadBadge.isEmpty()) {
        QFont bf = small;
        bf.setBold(true);
        const int w = std::max(22, QFontMetrics(bf).horizontalAdvance(v.unreadBadge) + 12);
        const QRect b = chatListMirror(QRect(end - w, line2 + 1, w, 20), r, rtl);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(kChatListGold));
        p->drawRoundedRect(b, 10, 10);
        p->setFont(bf);
        p->setPen(QColor::fromRgba(kChatListOnGold));
        p->drawText(b, Qt::AlignCenter, v.unreadBadge);
        end -= w + 6;
    } else if (v.markedUnreadDot) {
        const QRect d = chatListMirror(QRect(end - 12, line2 + 5, 12, 12), r, rtl);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor::fromRgba(kChatListGold));
        p->drawEllipse(d);
        end -= 18;
    }
    const auto mark = [&](QStringView icon) {
        const int w = 16;
        const QRect cell = chatListMirror(QRect(end - w, line2, w, lineH), r, rtl);
        symbols::paint(*p, icon, QRectF(cell.left(), cell.center().y() - w / 2.0, w, w), ChatAppColors::textMuted());
        end -= w + 4;
    };
    if (v.pinned) mark(u"push_pin");
    if (v.muted) mark(u"notifications_off");
    if (v.action) {
        QFont cf = small;
        cf.setPixelSize(11);
        cf.setBold(true);
        const int w = QFontMetrics(cf).horizontalAdvance(*v.action) + 14;
        const QRect chip = chatListMirror(QRect(end - w, line2 + 1, w, 20), r, rtl);
        QColor fill = QColor::fromRgba(kChatListOrange);
        fill.setAlpha(40);
        p->setPen(QColor::fromRgba(kChatListOrange));
        p->setBrush(fill);
        p->drawRoundedRect(chip, 10, 10);
        p->setFont(cf);
        p->drawText(chip, Qt::AlignCenter, *v.action);
        end -= w + 6;
    }
    QFont pf = p->font();
    pf.setPixelSize(13);
    pf.setBold(false);
    p->setFont(pf);
    p->setPen(v.typing ? ChatAppColors::accentSoft() : ChatAppColors::textSecondary());
    const QString preview = QFontMetrics(pf).elidedText(v.preview, Qt::ElideRight, std::max(0, end - textLeft));
    p->drawText(chatListMirror(QRect(textLeft, line2, std::max(0, end - textLeft), lineH), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, preview);

    if (!lastRow) {
        p->setPen(QPen(ChatAppColors::divider(), 1));
        const int x0 = rtl ? r.left() : textLeft, x1 = rtl ? r.right() - (textLeft - r.left()) : r.right();
        p->drawLine(x0, r.bottom(), x1, r.bottom());
    }
}

void ChatConversationDelegate::paintArchived(QPainter* p, const QRect& r, const chat_home::ArchivedCount& count, bool rtl) const {
    QFont f = p->font();
    f.setPixelSize(15);
    f.setBold(true);
    p->setFont(f);
    const QRect archiveBox = chatListMirror(QRect(r.left() + kChatListPad, r.top(), kChatListAvatar, r.height()), r, rtl);
    symbols::paint(*p, u"archive", QRectF(QPointF(archiveBox.center()) - QPointF(12, 12), QSizeF(24, 24)),
                   QColor::fromRgba(kChatListGold));
    p->setPen(ChatAppColors::textPrimary());
    const int textLeft = r.left() + kChatListPad + kChatListAvatar + 12;
    p->drawText(chatListMirror(QRect(textLeft, r.top(), r.width() / 2, r.height()), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, tr2(QStringLiteral("المؤرشفة"), QStringLiteral("Archived")));
    p->setPen(count.unread ? QColor::fromRgba(kChatListGold) : ChatAppColors::textMuted());
    p->drawText(chatListMirror(QRect(r.right() - kChatListPad - 60, r.top(), 60, r.height()), r, rtl),
                Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute, QString::number(count.value));
}

namespace {
std::vector<QRect> chatListPillRects(const QRect& row, int needsYou, const QFont& font) {
    std::vector<QRect> out;
    int x = row.left() + kChatListPad;
    const QFontMetrics fm(font);
    for (DealsFilter f : {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all}) {
        const int w = fm.horizontalAdvance(dealsFilterLabel(f, needsYou)) + 28;
        out.push_back(QRect(x, row.top() + 10, w, 32));
        x += w + 8;
    }
    return out;
}
QFont chatListPillFont() {
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}
}  // namespace

void ChatConversationDelegate::paintFilterBar(QPainter* p, const QRect& r, DealsFilter selected, int needsYou, bool rtl) const {
    const QFont f = chatListPillFont();
    p->setFont(f);
    const std::vector<QRect> pills = chatListPillRects(r, needsYou, f);
    int i = 0;
    for (DealsFilter fl : {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all}) {
        const QRect pill = chatListMirror(pills[std::size_t(i++)], r, rtl);
        const bool on = fl == selected;
        p->setPen(on ? QPen(Qt::NoPen) : QPen(ChatAppColors::divider(), 1));
        p->setBrush(on ? QColor::fromRgba(kChatListGold) : ChatAppColors::surfaceMuted());
        p->drawRoundedRect(pill, 16, 16);
        p->setPen(on ? QColor::fromRgba(kChatListOnGold) : ChatAppColors::textSecondary());
        p->drawText(pill, Qt::AlignCenter, dealsFilterLabel(fl, needsYou));
    }
}

std::optional<DealsFilter> ChatConversationDelegate::pillAt(const QRect& rowRect, const QPoint& pos, int needsYou,
                                                            Qt::LayoutDirection dir) {
    const std::vector<QRect> pills = chatListPillRects(rowRect, needsYou, chatListPillFont());
    int i = 0;
    for (DealsFilter f : {DealsFilter::needsYou, DealsFilter::active, DealsFilter::done, DealsFilter::all})
        if (chatListMirror(pills[std::size_t(i++)], rowRect, dir == Qt::RightToLeft).contains(pos)) return f;
    return std::nullopt;
}

QRect ChatConversationDelegate::avatarRect(const QRect& r, Qt::LayoutDirection dir) {
    return chatListMirror(QRect(r.left() + kChatListPad, r.top() + (r.height() - kChatListAvatar) / 2, kChatListAvatar,
                                kChatListAvatar),
                          r, dir == Qt::RightToLeft);
}

ChatConversationListView::ChatConversationListView(ChatConversationListModel* model, QWidget* parent)
    : QListView(parent), model_(model), longPress_(new QTimer(this)) {
    setModel(model);
    setItemDelegate(new ChatConversationDelegate(this));
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setContextMenuPolicy(Qt::NoContextMenu);
    setViewportMargins(0, 0, 0, 88);  // free space under the last row
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, [this] {
        if (pressedRow_ < 0 || pressedRow_ >= model_->rowCount()) return;
        const ChatHomeRow& row = model_->rowAt(pressedRow_);
        if (row.kind != ChatHomeRowKind::tile) return;
        longPressed_ = true;
        Q_EMIT conversationOptions(row.conversation);
    });
    // Enter opens (keyPressEvent); the menu key opens a conversation's options, as a long press does.
    setAccessibleName(tr2(QStringLiteral("المحادثات"), QStringLiteral("Conversations")));
    PaintedListAccess::attach(this, {{}, {}, [this](const QModelIndex& i) { activateRow(i.row(), visualRect(i).center()); },
                                     [this](const QModelIndex& i) {
                                         if (i.row() >= model_->rowCount() || model_->rowAt(i.row()).kind != ChatHomeRowKind::tile) return false;
                                         Q_EMIT conversationOptions(model_->rowAt(i.row()).conversation);
                                         return true;
                                     }});
    followChatLook(this, [this] {
        setStyleSheet(QStringLiteral("QListView{background:%1;border:none}").arg(ChatAppColors::background().name()));
        viewport()->update();
    });
}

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
    if (longPress_->isActive() && (e->pos() - pressPos_).manhattanLength() > 12) longPress_->stop();
    QListView::mouseMoveEvent(e);
}

void ChatConversationListView::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPending = longPress_->isActive();
    longPress_->stop();
    const int row = pressedRow_;
    pressedRow_ = -1;
    QListView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || longPressed_ || !wasPending || row < 0) return;
    const QModelIndex index = indexAt(e->pos());
    if (!index.isValid() || index.row() != row) return;
    activateRow(row, e->pos());
}

void ChatConversationListView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        activateRow(currentIndex().row(), visualRect(currentIndex()).center());
        return;
    }
    QListView::keyPressEvent(e);
}

void ChatConversationListView::activateRow(int row, const QPoint& pos) {
    const ChatHomeRow& r = model_->rowAt(row);
    switch (r.kind) {
    case ChatHomeRowKind::archived: Q_EMIT archivedOpened(); break;
    case ChatHomeRowKind::filterBar:
        if (auto f = ChatConversationDelegate::pillAt(visualRect(model_->index(row)), pos, model_->needsYou(), layoutDirection()))
            Q_EMIT filterPicked(*f);
        break;
    case ChatHomeRowKind::tile:
        if (!r.view.ring.empty() &&
            ChatConversationDelegate::avatarRect(visualRect(model_->index(row)), layoutDirection()).contains(pos))
            Q_EMIT statusOpened(r.conversation);
        else Q_EMIT conversationOpened(r.conversation);
        break;
    }
}
