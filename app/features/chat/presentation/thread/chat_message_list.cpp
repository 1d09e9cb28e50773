// The message list's model: the thread's rows (header, day separators, messages), the
// fresh marks and what changed between two states.
#include "app/features/chat/presentation/thread/chat_message_list.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_time_labels.h"
#include "app/features/chat/presentation/thread/chat_message_list_look.h"

// ---- model ------------------------------------------------------------------------------

ChatMessageListModel::ChatMessageListModel(QObject* parent) : QAbstractListModel(parent) {
    // The timer fires once per start; expireFresh starts it again as long as highlights remain.
    freshTimer_.setSingleShot(true);
    connect(&freshTimer_, &QTimer::timeout, this, [this] { expireFresh(); });
}

// Asks the callback for an excerpt's picture once per message and remembers the answer, even a
// null one. With no callback set it returns before storing, so setting one later still works.
QPixmap ChatMessageListModel::excerptPictureOf(const ChatMessage& m) const {
    if (m.type != ChatMessageType::excerpt || !m.excerpt || !excerptPicture_) return {};
    auto it = excerptPictures_.constFind(m.id);
    if (it != excerptPictures_.cend()) return *it;
    const QPixmap px = excerptPicture_(m);
    excerptPictures_.insert(m.id, px);
    return px;
}

// Marks messages seen for the first time as fresh if they were sent just now. An id is judged
// once, so passing the same thread again does not restart its highlight.
void ChatMessageListModel::noteFresh(const ChatThreadState& state) {
    const QDateTime now = now_ ? now_() : QDateTime::currentDateTimeUtc();
    bool added = false;
    for (const ChatMessage& m : state.messages) {
        if (seen_.contains(m.id)) continue;
        seen_.insert(m.id);
        // The distance counts both ways, so a message stamped 2 seconds ahead of the local clock
        // is fresh as well; one stamped 5 seconds off is not.
        if (m.sentAt && m.sentAt->isValid() && std::abs(m.sentAt->msecsTo(now)) < kFreshMs) {
            freshUntil_.insert(m.id, now.addMSecs(kFreshMs));
            added = true;
        }
    }
    // A running timer is left alone because it ends the earliest highlight. If one starts at 0 and
    // another at 2000 ms, the timer fires at 5000 and expireFresh sets it for the remaining 2000.
    if (added && !freshTimer_.isActive()) freshTimer_.start(kFreshMs);
}

// Drops the highlights that have ended and sets the timer for the next one. If the timer fires
// slightly early, nothing is removed and it is simply set for the rest.
void ChatMessageListModel::expireFresh() {
    const QDateTime now = now_ ? now_() : QDateTime::currentDateTimeUtc();
    std::optional<QDateTime> nextEnd;
    bool changed = false;
    for (auto it = freshUntil_.begin(); it != freshUntil_.end();) {
        if (it.value() <= now) {
            it = freshUntil_.erase(it);
            changed = true;
        } else {
            if (!nextEnd || it.value() < *nextEnd) nextEnd = it.value();
            ++it;
        }
    }
    if (nextEnd) freshTimer_.start(int(std::max<qint64>(1, now.msecsTo(*nextEnd))));
    // Losing the extra bold can change how a message wraps, so the view is told to lay its rows
    // out again as well as repaint them. The row test avoids an index of -1 on an empty list.
    if (changed && rowCount() > 0) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

// Compares the old rows with the new and picks the gentlest signal that is still true: content
// changed, rows appended, or a full reset. Freshness is noted first, because views ask for heights
// during these signals and the heights depend on it.
void ChatMessageListModel::applyState(const ChatThreadState& state) {
    noteFresh(state);
    auto next = std::make_shared<const ChatThreadState>(state);
    std::vector<ChatThreadItem> items = buildChatThreadItems(next->messages);
    const bool header = next->hasMoreOlder || next->isLoadingOlder || next->olderLoadFailed;
    const int oldRows = rowCount();
    const int newRows = int(items.size()) + (header ? 1 : 0);

    // Same rows in the same places: only their content changed.
    bool sameShape = header == header_ && items.size() == items_.size();
    for (std::size_t i = 0; sameShape && i < items.size(); ++i) {
        const auto& a = items_[i];
        const auto& b = items[i];
        // Separators match by day and messages by id. Each messageIndex points into its own
        // state's messages, so old items are read with state_ and new ones with next; state_ must
        // not be replaced before the comparisons are done.
        sameShape = a.kind == b.kind &&
                    (a.kind == ChatThreadItem::Kind::dateSeparator ? a.day == b.day
                                                                    : state_->messages[a.messageIndex].id == next->messages[b.messageIndex].id);
    }
    if (sameShape) {
        // The layout signals make the view ask for the row heights again, since an edit or a
        // reaction can change them. header_ needs no update, as it was found equal.
        Q_EMIT layoutAboutToBeChanged();
        state_ = next;
        items_ = std::move(items);
        Q_EMIT layoutChanged();
        if (newRows > 0) Q_EMIT dataChanged(index(0), index(newRows - 1));
        return;
    }
    // Rows added at the end only (a new message, a sent bubble).
    bool appended = header == header_ && items.size() > items_.size();
    for (std::size_t i = 0; appended && i < items_.size(); ++i) {
        const auto& a = items_[i];
        const auto& b = items[i];
        appended = a.kind == b.kind &&
                   (a.kind == ChatThreadItem::Kind::dateSeparator ? a.day == b.day
                                                                   : state_->messages[a.messageIndex].id == next->messages[b.messageIndex].id);
    }
    if (appended) {
        // The last old row may lose its meta line when a new message joins its group.
        beginInsertRows({}, oldRows, newRows - 1);
        state_ = next;
        items_ = std::move(items);
        endInsertRows();
        if (oldRows > 0) Q_EMIT dataChanged(index(std::max(0, oldRows - 1)), index(oldRows - 1));
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
        return;
    }
    // The remaining cases end here: older messages put in front, a message removed or given a new
    // id, or the header row coming or going, which shifts the rows after it.
    beginResetModel();
    state_ = next;
    items_ = std::move(items);
    header_ = header;
    endResetModel();
}

int ChatMessageListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(items_.size()) + (header_ ? 1 : 0);
}

// Only the first attachment is described; without one, the message's own type decides, and types
// not listed are read as a file.
QString chatMessageSpoken(const ChatMessage& m) {
    const QString body = m.body.value_or(QString()).trimmed();
    if (!body.isEmpty()) return body;
    const ChatAttachment* a = m.attachments.empty() ? nullptr : &m.attachments.front();
    const QString file = a && a->filename ? a->filename->trimmed() : QString();
    QString kind;
    switch (a ? a->kind : m.type) {
    case ChatMessageType::image: kind = tr2(QStringLiteral("صورة"), QStringLiteral("Photo")); break;
    case ChatMessageType::audio: kind = tr2(QStringLiteral("رسالة صوتية"), QStringLiteral("Voice message")); break;
    case ChatMessageType::video: kind = tr2(QStringLiteral("مقطع فيديو"), QStringLiteral("Video")); break;
    case ChatMessageType::location: kind = tr2(QStringLiteral("موقع"), QStringLiteral("Location")); break;
    case ChatMessageType::contact: kind = tr2(QStringLiteral("جهة اتصال"), QStringLiteral("Contact")); break;
    case ChatMessageType::phoneNumber: kind = tr2(QStringLiteral("رقم هاتف"), QStringLiteral("Phone number")); break;
    default: kind = tr2(QStringLiteral("ملف"), QStringLiteral("File")); break;
    }
    // A file's name as its bubble shows it; a photo and a voice note show none.
    const bool named = a && a->kind != ChatMessageType::image && a->kind != ChatMessageType::audio;
    return file.isEmpty() || !named ? kind : kind + tr2(QStringLiteral("، "), QStringLiteral(", ")) + file;
}

// The accessible text is a full sentence for a message and a readable day for a separator. The
// header row has neither and falls through to the display text below.
QVariant ChatMessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::AccessibleTextRole) {
        // What a reader says for the row: a message with no words by what it holds, a day as shown.
        // A message as a reader hears it: who wrote it, what it says, when, and for one's own
        // whether it went and was read (the ticks beside the time).
        if (const ChatMessage* m = messageAt(index.row())) {
            const bool own = isOwn(*m);
            const QString pause = tr2(QStringLiteral("، "), QStringLiteral(", "));
            QString who = tr2(QStringLiteral("أنت"), QStringLiteral("You"));
            if (!own) {
                const std::optional<ChatConversation>& c = state_->conversation;
                // The display name comes first, then the title. With neither known the name is
                // left out, so the sentence does not begin with a pause.
                who = c ? c->displayName.value_or(c->title.value_or(QString())) : QString();
            }
            QStringList heard;
            if (!who.isEmpty()) heard << who;
            heard << chatMessageSpoken(*m);
            if (const QString at = chatClockLabel(m->sentAt); !at.isEmpty()) heard << at;
            if (own) {
                // The order matters: a failed or pending message must not be read as sent. A
                // message is read when the other side has read up to its number, so with 7 read
                // through, 7 is read and 8 is only sent. Numbers below 1 do not count as read.
                if (m->failed) heard << tr2(QStringLiteral("لم تُرسل"), QStringLiteral("not sent"));
                else if (m->pending) heard << tr2(QStringLiteral("قيد الإرسال"), QStringLiteral("sending"));
                else if (m->seq >= 1 && state_->peerReadThroughSeq && *state_->peerReadThroughSeq >= m->seq)
                    heard << tr2(QStringLiteral("مقروءة"), QStringLiteral("read"));
                else heard << tr2(QStringLiteral("مُرسلة"), QStringLiteral("sent"));
            }
            return heard.join(pause);
        }
        if (const ChatThreadItem* it = itemAt(index.row()))
            return chatDateSeparatorLabel(it->day, QDate::currentDate(), RuntimeLocalizations::isEnglish());
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (const ChatMessage* m = messageAt(index.row())) return m->body.value_or(QString());
        if (const ChatThreadItem* it = itemAt(index.row())) return it->day.toString(Qt::ISODate);
        return QStringLiteral("older");
    }
    return {};
}

// A row out of range is also reported as a message, so callers still have to check messageAt() for
// null.
ChatMessageListModel::RowKind ChatMessageListModel::kindAt(int row) const {
    if (header_ && row == 0) return RowKind::loadOlder;
    const ChatThreadItem* it = itemAt(row);
    return it && it->kind == ChatThreadItem::Kind::dateSeparator ? RowKind::dateSeparator : RowKind::message;
}

// Takes the header off the row number: with a header, row 1 is item 0, and row 0 becomes -1 and
// gives null. The pointer holds only until the next state replaces the items.
const ChatThreadItem* ChatMessageListModel::itemAt(int row) const {
    const int i = row - (header_ ? 1 : 0);
    if (i < 0 || i >= int(items_.size())) return nullptr;
    return &items_[std::size_t(i)];
}

// Null for the header, a separator or a row out of range. The message lives in the current state,
// so the pointer must not be kept across setState().
const ChatMessage* ChatMessageListModel::messageAt(int row) const {
    const ChatThreadItem* it = itemAt(row);
    if (!it || it->kind != ChatThreadItem::Kind::message) return nullptr;
    return &state_->messages[std::size_t(it->messageIndex)];
}

// Walks the rows from the top, so its cost grows with the thread; gives -1 when no row shows that
// id.
int ChatMessageListModel::rowOfMessage(const QString& id) const {
    for (int r = 0; r < rowCount(); ++r)
        if (const ChatMessage* m = messageAt(r); m && m->id == id) return r;
    return -1;
}

// The default value is an empty function, which throws if called, so users of the provider must
// test it first.
const di::Provider<ChatThreadTopStripFactory> chatThreadTopStripFactoryProvider{
    "chatThreadTopStripFactoryProvider", [](di::Ref&) -> ChatThreadTopStripFactory { return {}; }};
