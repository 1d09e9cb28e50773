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

namespace {

constexpr int kListPadX = 10;
constexpr int kBubblePadX = 10;
constexpr int kBubblePadY = 7;
constexpr int kBubbleRadius = 14;
constexpr int kGroupGap = 2;
constexpr int kRowGap = 8;
constexpr int kChipH = 22;
constexpr int kAttachRowH = 46;
constexpr int kThumbMax = 220;
constexpr int kSeparatorH = 34;
constexpr int kHeaderH = 44;

QString listMediaMessage() { return tr2(QStringLiteral("رسالة وسائط"), QStringLiteral("Media message")); }

QString listKindLabel(ChatMessageType k) {
    switch (k) {
    case ChatMessageType::image:
        return tr2(QStringLiteral("صورة"), QStringLiteral("Photo"));
    case ChatMessageType::file:
        return tr2(QStringLiteral("مستند"), QStringLiteral("Document"));
    case ChatMessageType::audio:
        return tr2(QStringLiteral("رسالة صوتية"), QStringLiteral("Voice message"));
    case ChatMessageType::video:
        return tr2(QStringLiteral("مقطع فيديو"), QStringLiteral("Video"));
    default:
        return listMediaMessage();
    }
}

QString listKindGlyph(ChatMessageType k) {
    switch (k) {
    case ChatMessageType::image:
        return QStringLiteral("▣");
    case ChatMessageType::file:
        return QStringLiteral("▤");
    case ChatMessageType::audio:
        return QStringLiteral("♪");
    case ChatMessageType::video:
        return QStringLiteral("▶");
    default:
        return QStringLiteral("⎘");
    }
}

QString listVideoDuration(std::optional<qint64> ms) {
    if (!ms || *ms <= 0) return QString();
    const qint64 secs = *ms / 1000;
    return QStringLiteral("%1:%2").arg(secs / 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QFont listFont(const QFont& base, qreal px, int weight = QFont::Normal, bool italic = false) {
    QFont f = base;
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    return f;
}

// The special bubble's label and value, and whether the value reads left to right.
struct ListSpecialText {
    QString glyph, label, value;
    bool ltr = false;
};

ListSpecialText listSpecialTextOf(const ChatMessage& m) {
    ListSpecialText t;
    if (m.type == ChatMessageType::phoneNumber) {
        t.glyph = QStringLiteral("☎");
        t.label = tr2(QStringLiteral("رقم هاتف"), QStringLiteral("Phone number"));
        t.value = m.phoneNumber().value_or(t.label);
        t.ltr = true;
    } else if (m.type == ChatMessageType::contact) {
        t.glyph = QStringLiteral("◉");
        t.label = tr2(QStringLiteral("جهة اتصال"), QStringLiteral("Contact"));
        if (auto name = m.contactName(); name && !name->isEmpty()) {
            t.value = *name;
        } else if (auto phone = m.contactPhone(); phone && !phone->isEmpty()) {
            t.value = *phone;
            t.ltr = true;
        } else {
            t.value = t.label;
        }
    } else {
        t.glyph = QStringLiteral("⌖");
        t.label = tr2(QStringLiteral("موقع"), QStringLiteral("Location"));
        t.value = m.locationLabel().value_or(tr2(QStringLiteral("موقع تمت مشاركته"), QStringLiteral("Shared location")));
    }
    return t;
}

bool listIsSpecial(const ChatMessage& m) {
    return m.type == ChatMessageType::phoneNumber || m.type == ChatMessageType::contact || m.type == ChatMessageType::location;
}

}  // namespace

// ---- model ------------------------------------------------------------------------------

ChatMessageListModel::ChatMessageListModel(QObject* parent) : QAbstractListModel(parent) {
    freshTimer_.setSingleShot(true);
    connect(&freshTimer_, &QTimer::timeout, this, [this] { expireFresh(); });
}

QPixmap ChatMessageListModel::excerptPictureOf(const ChatMessage& m) const {
    if (m.type != ChatMessageType::excerpt || !m.excerpt || !excerptPicture_) return {};
    auto it = excerptPictures_.constFind(m.id);
    if (it != excerptPictures_.cend()) return *it;
    const QPixmap px = excerptPicture_(m);
    excerptPictures_.insert(m.id, px);
    return px;
}

void ChatMessageListModel::noteFresh(const ChatThreadState& state) {
    const QDateTime now = now_ ? now_() : QDateTime::currentDateTimeUtc();
    bool added = false;
    for (const ChatMessage& m : state.messages) {
        if (seen_.contains(m.id)) continue;
        seen_.insert(m.id);
        if (m.sentAt && m.sentAt->isValid() && std::abs(m.sentAt->msecsTo(now)) < kFreshMs) {
            freshUntil_.insert(m.id, now.addMSecs(kFreshMs));
            added = true;
        }
    }
    if (added && !freshTimer_.isActive()) freshTimer_.start(kFreshMs);
}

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
    if (changed && rowCount() > 0) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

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
        sameShape = a.kind == b.kind &&
                    (a.kind == ChatThreadItem::Kind::dateSeparator ? a.day == b.day
                                                                    : state_->messages[a.messageIndex].id == next->messages[b.messageIndex].id);
    }
    if (sameShape) {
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

QVariant ChatMessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (const ChatMessage* m = messageAt(index.row())) return m->body.value_or(QString());
        if (const ChatThreadItem* it = itemAt(index.row())) return it->day.toString(Qt::ISODate);
        return QStringLiteral("older");
    }
    return {};
}

ChatMessageListModel::RowKind ChatMessageListModel::kindAt(int row) const {
    if (header_ && row == 0) return RowKind::loadOlder;
    const ChatThreadItem* it = itemAt(row);
    return it && it->kind == ChatThreadItem::Kind::dateSeparator ? RowKind::dateSeparator : RowKind::message;
}

const ChatThreadItem* ChatMessageListModel::itemAt(int row) const {
    const int i = row - (header_ ? 1 : 0);
    if (i < 0 || i >= int(items_.size())) return nullptr;
    return &items_[std::size_t(i)];
}

const ChatMessage* ChatMessageListModel::messageAt(int row) const {
    const ChatThreadItem* it = itemAt(row);
    if (!it || it->kind != ChatThreadItem::Kind::message) return nullptr;
    return &state_->messages[std::size_t(it->messageIndex)];
}

int ChatMessageListModel::rowOfMessage(const QString& id) const {
    for (int r = 0; r < rowCount(); ++r)
        if (const ChatMessage* m = messageAt(r); m && m->id == id) return r;
    return -1;
}

// ---- delegate ---------------------------------------------------------------------------

ChatMessageDelegate::ChatMessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString ChatMessageDelegate::heightKey(const ChatMessageListModel& model, int row, int width) const {
    const ChatMessage* m = model.messageAt(row);
    const ChatThreadItem* it = model.itemAt(row);
    QString key = m->id;
    key += QLatin1Char('|') + QString::number(width) + QLatin1Char('|') + QString::number(m->body ? m->body->size() : -1) +
           QLatin1Char('|') + QString::number(qHash(m->body.value_or(QString()))) + QLatin1Char('|') +
           QString::number(int(m->pending) | int(m->failed) << 1 | int(it->showMeta) << 2 | int(it->continuesGroup) << 3 |
                           int(m->editedAt.has_value()) << 4 | int(m->forwarded) << 5 | int(m->replyTo.has_value()) << 6) +
           QLatin1Char('|') + QString::number(m->attachments.size());
    for (const auto& r : m->reactions) key += r.emoji + QString::number(r.count);
    for (const auto& a : m->attachments) key += QString::number(a.hasLocalImagePreview()) + a.id;
    // A picture of the server changes size as it arrives.
    if (ChatThreadMediaHooks* media = model.media(); media && media->hasRemotePictures() && !m->pending)
        for (const auto& a : m->attachments)
            if (a.kind == ChatMessageType::image && a.isReady() && !a.hasLocalImagePreview())
                key += QLatin1Char('p') + QString::number(int(media->remotePicture(m->conversationId, a.id).phase));
    key += QLatin1Char('|') + QString::number(int(model.isRecorded(m->id)) | int(model.isFresh(m->id)) << 1);
    return key;
}

QPixmap ChatMessageDelegate::thumbFor(const ChatMessage& m, const ChatAttachment& a) const {
    const QString key = m.id + QLatin1Char('#') + a.filename.value_or(QString());
    auto it = thumbs_.constFind(key);
    if (it != thumbs_.cend()) return *it;
    QPixmap px;
    if (a.localImageBytes) {
        QImage img = QImage::fromData(*a.localImageBytes);
        if (!img.isNull()) px = QPixmap::fromImage(img.scaled(kThumbMax, kThumbMax, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    thumbs_.insert(key, px);
    return px;
}

QPixmap ChatMessageDelegate::remoteThumb(const ChatAttachment& a, const QByteArray& bytes) const {
    const QString key = QStringLiteral("remote#") + a.id;
    auto it = thumbs_.constFind(key);
    if (it != thumbs_.cend()) return *it;
    QPixmap px;
    QImage img = QImage::fromData(bytes);
    if (!img.isNull()) px = QPixmap::fromImage(img.scaled(kThumbMax, kThumbMax, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!px.isNull()) thumbs_.insert(key, px);
    return px;
}

void ChatMessageDelegate::paintVoice(QPainter& p, const QRectF& rect, const ChatVoicePlayerLook& look, bool rtl, const QFont& font) const {
    const QRectF button(rtl ? rect.right() - 34 : rect.left(), rect.top() + 6, 34, 34);
    const QColor tone = look.enabled ? ChatAppColors::accentSoft() : ChatAppColors::textMuted();
    p.setPen(Qt::NoPen);
    p.setBrush(tone);
    p.drawEllipse(button);
    p.setPen(Qt::white);
    p.setFont(listFont(font, 13, QFont::Bold));
    p.drawText(button, Qt::AlignCenter, look.loading ? QStringLiteral("…") : look.playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    const qreal left = rtl ? rect.left() : button.right() + 8;
    const qreal width = std::min<qreal>(200 - 42, rect.width() - 42);
    const QRectF track(rtl ? button.left() - 8 - width : left, rect.top() + 14, width, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ChatAppColors::surfaceMuted());
    p.drawRoundedRect(track, 1.5, 1.5);
    p.setBrush(tone);
    if (look.progress) {
        // Time runs left to right whatever the reading direction.
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * *look.progress, 3), 1.5, 1.5);
    } else {
        const qreal phase = double(QDateTime::currentMSecsSinceEpoch() % 1200) / 1200.0;
        p.drawRoundedRect(QRectF(track.left() + (track.width() * 0.7) * phase, track.top(), track.width() * 0.3, 3), 1.5, 1.5);
    }
    p.setPen(ChatAppColors::textMuted());
    p.setFont(listFont(font, 11));
    p.drawText(QRectF(track.left(), track.bottom() + 4, track.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("\u2066🎤 ") + look.timeLabel + QStringLiteral("\u2069"));
}

ChatBubbleLayout ChatMessageDelegate::layoutFor(const ChatMessageListModel& model, int row, int width, Qt::LayoutDirection dir,
                                               const QFont& font) const {
    ChatBubbleLayout L;
    const ChatMessage* mp = model.messageAt(row);
    const ChatThreadItem* item = model.itemAt(row);
    if (!mp || !item) return L;
    const ChatMessage& m = *mp;
    const bool rtl = dir == Qt::RightToLeft;
    L.own = model.isOwn(m);
    L.special = listIsSpecial(m);
    const qreal maxW = std::min<qreal>(width * 0.78, 520);
    const qreal innerMax = maxW - 2 * kBubblePadX;
    const QFont body = listFont(font, 14);
    const QFont small = listFont(font, 11);
    const QFontMetricsF fmSmall(small);
    const QFontMetricsF fmBody(body);

    qreal y = kBubblePadY;
    qreal contentW = 0;

    if (L.special) {
        const ListSpecialText t = listSpecialTextOf(m);
        const qreal iconW = 28;
        const qreal labelW = fmSmall.horizontalAdvance(t.label);
        const qreal valueW = std::min(innerMax - iconW - 20, QFontMetricsF(listFont(font, 14, QFont::DemiBold)).horizontalAdvance(t.value) + 2);
        const qreal w = std::max(labelW, valueW);
        L.specialIcon = QRectF(0, y, iconW, 34);
        L.specialLabel = QRectF(iconW, y, w, fmSmall.height());
        L.specialValue = QRectF(iconW, y + fmSmall.height() + 2, w, fmBody.height());
        contentW = iconW + w + 20;
        y += 36;
        if (item->showMeta && m.sentAt) {
            L.metaText = chatClockLabel(m.sentAt);
            L.meta = QRectF(0, y, fmSmall.horizontalAdvance(L.metaText), fmSmall.height());
            y += fmSmall.height() + 2;
        }
    } else {
        if (m.forwarded) {
            L.forwarded = QRectF(0, y, innerMax, fmSmall.height());
            contentW = std::max(contentW, fmSmall.horizontalAdvance(QStringLiteral("↪ ") + tr2(QStringLiteral("معاد توجيهها"), QStringLiteral("Forwarded"))));
            y += fmSmall.height() + 3;
        }
        if (m.replyTo || m.replyToMessageId) {
            L.quoteText = m.replyTo && m.replyTo->bodyPreview ? *m.replyTo->bodyPreview : listMediaMessage();
            const qreal qh = fmSmall.height() + 8;
            L.quote = QRectF(0, y, innerMax, qh);
            contentW = std::max(contentW, std::min(innerMax, fmSmall.horizontalAdvance(L.quoteText) + 14));
            y += qh + 4;
        }
        const QPixmap excerpt = model.excerptPictureOf(m);
        if (!excerpt.isNull()) {
            const qreal ratio = excerpt.devicePixelRatio() > 0 ? excerpt.devicePixelRatio() : 1.0;
            L.excerpt = QRectF(0, y, excerpt.width() / ratio, excerpt.height() / ratio);
            contentW = std::max(contentW, L.excerpt.width());
            y += L.excerpt.height() + 4;
        }
        if (m.hasAttachments()) {
            for (int i = 0; i < int(m.attachments.size()); ++i) {
                const ChatAttachment& a = m.attachments[std::size_t(i)];
                ChatBubbleLayout::AttachmentRow r;
                r.index = i;
                qreal h = kAttachRowH;
                if (a.hasLocalImagePreview()) {
                    const QPixmap px = thumbFor(m, a);
                    if (!px.isNull()) {
                        r.image = QRectF(0, y, px.width(), px.height());
                        h = px.height() + 4;
                        contentW = std::max<qreal>(contentW, px.width());
                    }
                }
                ChatThreadMediaHooks* media = model.media();
                if (media && a.kind == ChatMessageType::audio) {
                    r.voice = true;
                } else if (media && media->hasRemotePictures() && a.kind == ChatMessageType::image && a.isReady() &&
                           !a.hasLocalImagePreview() && !m.pending) {
                    const ChatRemotePicture pic = media->remotePicture(m.conversationId, a.id);
                    if (pic.phase == ChatRemotePicture::Phase::loading) {
                        r.image = QRectF(0, y, 120, 120);
                        r.loadingThumb = true;
                        h = 124;
                        contentW = std::max<qreal>(contentW, 120);
                    } else if (pic.phase == ChatRemotePicture::Phase::loaded) {
                        const QPixmap px = remoteThumb(a, pic.bytes);
                        if (!px.isNull()) {
                            r.image = QRectF(0, y, px.width(), px.height());
                            h = px.height() + 4;
                            contentW = std::max<qreal>(contentW, px.width());
                        }
                    }
                }
                r.rect = QRectF(0, y, innerMax, h);
                contentW = std::max<qreal>(contentW, std::min<qreal>(innerMax, 240));
                L.attachments.push_back(r);
                y += h + 4;
            }
        } else if (L.excerpt.isNull()) {
            QString text = m.body ? m.body->trimmed() : QString();
            if (text.isEmpty()) text = listMediaMessage();
            L.shownText = text;
            const std::vector<LedgerWord> words =
                m.body && !m.body->trimmed().isEmpty() && !m.pending && !m.failed ? model.ledgerWordsOf(text) : std::vector<LedgerWord>{};
            L.pieces = chatTextPieces(text, words);
            auto layout = std::make_shared<QTextLayout>(text, body);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            opt.setTextDirection(dir);
            opt.setAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
            layout->setTextOption(opt);
            QList<QTextLayout::FormatRange> formats;
            for (const auto& p : L.pieces) {
                QTextLayout::FormatRange fr;
                fr.start = p.start;
                fr.length = p.end - p.start;
                if (p.isLink()) {
                    fr.format.setFontWeight(QFont::Bold);
                    fr.format.setFontUnderline(true);
                    fr.format.setForeground(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
                } else {
                    const bool owesMe = (p.word->side == LedgerWordSide::senderIsOwed) == model.isOwn(m);
                    QColor c = owesMe ? ChatAppColors::positive() : ChatAppColors::negative();
                    if (model.isFresh(m.id)) {
                        fr.format.setForeground(c);
                        fr.format.setFontWeight(QFont::ExtraBold);
                        c.setAlphaF(0.14f);
                        fr.format.setBackground(c);
                    } else {
                        c.setAlphaF(0.8f);
                        fr.format.setUnderlineStyle(QTextCharFormat::DotLine);
                        fr.format.setUnderlineColor(c);
                    }
                }
                formats.push_back(fr);
            }
            layout->setFormats(formats);
            layout->beginLayout();
            qreal ty = 0;
            qreal widest = 0;
            for (;;) {
                QTextLine line = layout->createLine();
                if (!line.isValid()) break;
                line.setLineWidth(innerMax);
                line.setPosition(QPointF(0, ty));
                ty += line.height();
                widest = std::max(widest, line.naturalTextWidth());
            }
            layout->endLayout();
            L.text = layout;
            L.textOrigin = QPointF(0, y);
            contentW = std::max(contentW, std::ceil(widest) + 1);
            y += ty + 2;
            if (const auto reel = reelIdInText(m.body)) {
                const QFontMetricsF fmBold(listFont(font, 11, QFont::Bold));
                const qreal column = std::max(fmBold.horizontalAdvance(chatReelCardLabel()), fmSmall.horizontalAdvance(chatReelCardLink()));
                const qreal w = std::min(innerMax, kChatReelThumbW + 10 + std::ceil(column) + 2 * kChatReelCardPad + 2);
                L.reelId = *reel;
                L.reelCard = QRectF(0, y + 6, w, kChatReelThumbH + 2 * kChatReelCardPad);
                contentW = std::max(contentW, w);
                y += 6 + L.reelCard.height() + 2;
            }
        }
        if (!m.reactions.empty()) {
            qreal x = 0;
            qreal rowY = y + 2;
            for (const auto& r : m.reactions) {
                const QString label = r.count > 1 ? r.emoji + QLatin1Char(' ') + QString::number(r.count) : r.emoji;
                const qreal w = fmBody.horizontalAdvance(label) + 16;
                if (x > 0 && x + w > innerMax) {
                    x = 0;
                    rowY += kChipH + 4;
                }
                L.chips.push_back({QRectF(x, rowY, w, kChipH), r.emoji, r.count, r.mine});
                x += w + 4;
                contentW = std::max(contentW, std::min(innerMax, x));
            }
            y = rowY + kChipH + 2;
        }
        const bool attachmentBubble = m.hasAttachments();
        const bool recorded = model.isRecorded(m.id);
        const bool wantsMeta = item->showMeta || recorded;
        L.metaText = chatClockLabel(m.sentAt);
        if (wantsMeta && (!L.metaText.isEmpty() || L.own || recorded)) {
            QString t = L.metaText;
            if (!attachmentBubble && m.editedAt) t = tr2(QStringLiteral("معدّلة"), QStringLiteral("edited")) + QStringLiteral("  ") + t;
            if (recorded) t = QStringLiteral("☰ ") + tr2(QStringLiteral("سُجّلت في الحساب"), QStringLiteral("Recorded in an account")) + QStringLiteral("  ") + t;
            L.metaText = t;
            const qreal w = fmSmall.horizontalAdvance(t) + (L.own ? 22 : 0);
            L.meta = QRectF(0, y, w, fmSmall.height());
            contentW = std::max(contentW, w);
            y += fmSmall.height() + 1;
        } else {
            L.metaText.clear();
        }
        if (m.failed) {
            const QString t = attachmentBubble ? tr2(QStringLiteral("فشل إرسال المرفق"), QStringLiteral("Attachment failed to send"))
                                               : tr2(QStringLiteral("فشل الإرسال — انقر للإعادة"), QStringLiteral("Failed to send — tap to retry"));
            L.failure = QRectF(0, y, fmSmall.horizontalAdvance(t), fmSmall.height());
            contentW = std::max(contentW, L.failure.width());
            y += fmSmall.height() + 2;
        }
    }
    y += kBubblePadY;
    contentW = std::min(innerMax, std::max<qreal>(contentW, 40));
    const qreal bubbleW = contentW + 2 * kBubblePadX;
    const bool atEnd = L.own;  // own messages sit at the end side
    const bool onRight = atEnd != rtl;
    const qreal bx = onRight ? width - kListPadX - bubbleW : kListPadX;
    L.bubble = QRectF(bx, 0, bubbleW, y);
    // Move every content rectangle into the bubble, mirrored for right-to-left reading.
    const qreal cx = bx + kBubblePadX;
    auto place = [&](QRectF& r) {
        if (r.isNull()) return;
        r.setWidth(std::min(r.width(), contentW));
        const qreal x = rtl ? cx + contentW - r.x() - r.width() : cx + r.x();
        r.moveLeft(x);
    };
    place(L.forwarded);
    place(L.quote);
    place(L.excerpt);
    place(L.specialIcon);
    place(L.specialLabel);
    place(L.specialValue);
    place(L.reelCard);
    for (auto& a : L.attachments) {
        place(a.rect);
        place(a.image);
    }
    for (auto& c : L.chips) place(c.rect);
    place(L.meta);
    place(L.failure);
    if (L.text) {
        // Lay the lines out again at the bubble's width, so alignment follows its edges.
        L.text->beginLayout();
        qreal ty = 0;
        for (;;) {
            QTextLine line = L.text->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(contentW);
            line.setPosition(QPointF(0, ty));
            ty += line.height();
        }
        L.text->endLayout();
        L.textOrigin = QPointF(cx, L.textOrigin.y());
    }
    const int gap = item->continuesGroup ? kGroupGap : kRowGap;
    L.height = int(std::ceil(y)) + gap;
    return L;
}

QSize ChatMessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ChatMessageListModel*>(index.model());
    const int width = std::max(200, option.rect.width() > 0 ? option.rect.width() : 420);
    if (!model) return {width, 20};
    switch (model->kindAt(index.row())) {
    case ChatMessageListModel::RowKind::loadOlder:
        return {width, kHeaderH};
    case ChatMessageListModel::RowKind::dateSeparator:
        return {width, kSeparatorH};
    case ChatMessageListModel::RowKind::message:
        break;
    }
    const QString key = heightKey(*model, index.row(), width) + QString::number(int(option.direction));
    auto it = heights_.constFind(key);
    if (it != heights_.cend()) return {width, *it};
    const int h = layoutFor(*model, index.row(), width, option.direction, option.font).height;
    heights_.insert(key, h);
    return {width, h};
}

void ChatMessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ChatMessageListModel*>(index.model());
    if (!model) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (model->kindAt(index.row())) {
    case ChatMessageListModel::RowKind::loadOlder:
        paintHeader(*painter, option.rect, model->state(), option);
        break;
    case ChatMessageListModel::RowKind::dateSeparator:
        paintSeparator(*painter, option.rect, model->itemAt(index.row())->day, option);
        break;
    case ChatMessageListModel::RowKind::message:
        paintMessage(*painter, option.rect, *model, index.row(), option);
        break;
    }
    painter->restore();
}

void ChatMessageDelegate::paintHeader(QPainter& p, const QRect& rect, const ChatThreadState& s, const QStyleOptionViewItem& o) const {
    p.setFont(listFont(o.font, 13, QFont::DemiBold));
    QString text;
    if (s.isLoadingOlder) {
        text = QStringLiteral("…");
    } else if (s.olderLoadFailed) {
        text = tr2(QStringLiteral("تعذّر تحميل الرسائل الأقدم. حاول مرة أخرى."), QStringLiteral("Couldn't load older messages. Please try again.")) +
               QStringLiteral("  ·  ") + tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry"));
        p.setPen(ChatAppColors::negative());
    } else {
        text = QStringLiteral("⟲  ") + tr2(QStringLiteral("تحميل رسائل أقدم"), QStringLiteral("Load older messages"));
    }
    if (!s.olderLoadFailed || s.isLoadingOlder) p.setPen(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
    p.drawText(rect, Qt::AlignCenter, text);
}

void ChatMessageDelegate::paintSeparator(QPainter& p, const QRect& rect, const QDate& day, const QStyleOptionViewItem& o) const {
    const QString label = chatDateSeparatorLabel(day, QDate::currentDate(), RuntimeLocalizations::isEnglish());
    const QFont f = listFont(o.font, 12, QFont::DemiBold);
    const QFontMetricsF fm(f);
    const qreal w = fm.horizontalAdvance(label) + 24;
    const QRectF pill(rect.center().x() - w / 2, rect.top() + 6, w, rect.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(ChatAppColors::surfaceMuted());
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setPen(ChatAppColors::textSecondary());
    p.setFont(f);
    p.drawText(pill, Qt::AlignCenter, label);
}

void ChatMessageDelegate::paintMessage(QPainter& p, const QRect& rect, const ChatMessageListModel& model, int row,
                                       const QStyleOptionViewItem& o) const {
    const ChatMessage& m = *model.messageAt(row);
    const ChatThreadState& s = model.state();
    ChatBubbleLayout L = layoutFor(model, row, rect.width(), o.direction, o.font);
    const bool rtl = o.direction == Qt::RightToLeft;
    p.translate(rect.topLeft());
    if (row == swipeRow_ && swipeOffset_ > 0) {
        const qreal shift = rtl ? -swipeOffset_ : swipeOffset_;
        p.save();
        p.setOpacity(std::min(1.0, swipeOffset_ / double(kSwipeFire)));
        p.setPen(ChatAppColors::textMuted());
        p.setFont(listFont(o.font, 18));
        const QRectF icon(rtl ? rect.width() - 34 : 6, L.bubble.center().y() - 12, 28, 24);
        p.drawText(icon, Qt::AlignCenter, QStringLiteral("↩"));
        p.restore();
        p.translate(shift, 0);
    }
    if (m.pending) p.setOpacity(0.6);

    // Bubble.
    QColor fill = L.own ? ChatAppColors::accentMuted() : ChatAppColors::surfaceElevated();
    QPen border(Qt::NoPen);
    if (m.failed && !L.special) {
        fill = ChatAppColors::negativeMuted();
        border = QPen(ChatAppColors::negative(), 1);
    }
    p.setPen(border);
    p.setBrush(fill);
    if (L.excerpt.isNull() || m.hasAttachments()) p.drawRoundedRect(L.bubble, kBubbleRadius, kBubbleRadius);
    if (!L.excerpt.isNull()) p.drawPixmap(L.excerpt.toRect(), model.excerptPictureOf(m));

    const QFont small = listFont(o.font, 11);
    const QFont body = listFont(o.font, 14);
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment end = rtl ? Qt::AlignLeft : Qt::AlignRight;

    if (L.special) {
        const ListSpecialText t = listSpecialTextOf(m);
        p.setPen(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
        p.setFont(listFont(o.font, 18));
        p.drawText(L.specialIcon, Qt::AlignCenter, t.glyph);
        p.setPen(ChatAppColors::textMuted());
        p.setFont(small);
        p.drawText(L.specialLabel, start | Qt::AlignVCenter, t.label);
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(listFont(o.font, 14, QFont::DemiBold));
        p.drawText(L.specialValue, start | Qt::AlignVCenter,
                   t.ltr ? chatIsolated(p.fontMetrics().elidedText(t.value, Qt::ElideRight, int(L.specialValue.width())))
                         : p.fontMetrics().elidedText(t.value, Qt::ElideRight, int(L.specialValue.width())));
        if (!L.meta.isNull()) {
            p.setPen(ChatAppColors::textMuted());
            p.setFont(small);
            p.drawText(L.meta, end | Qt::AlignVCenter, chatIsolated(L.metaText));
        }
        return;
    }

    if (!L.forwarded.isNull()) {
        p.setPen(ChatAppColors::textMuted());
        p.setFont(listFont(o.font, 11, QFont::Normal, true));
        p.drawText(L.forwarded, start | Qt::AlignVCenter, QStringLiteral("↪ ") + tr2(QStringLiteral("معاد توجيهها"), QStringLiteral("Forwarded")));
    }
    if (!L.quote.isNull()) {
        const QRectF bar(rtl ? L.quote.right() - 3 : L.quote.left(), L.quote.top() + 2, 3, L.quote.height() - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xAF, 0x8B, 0x3A));
        p.drawRoundedRect(bar, 1.5, 1.5);
        p.setPen(ChatAppColors::textSecondary());
        p.setFont(small);
        const QRectF tr = L.quote.adjusted(rtl ? 0 : 8, 0, rtl ? -8 : 0, 0);
        p.drawText(tr, start | Qt::AlignVCenter, p.fontMetrics().elidedText(L.quoteText, Qt::ElideRight, int(tr.width())));
    }
    if (L.text) {
        p.setPen(ChatAppColors::textPrimary());
        L.text->draw(&p, L.textOrigin);
    }
    if (!L.reelCard.isNull()) {
        // A faint panel: the dark thumbnail with a play circle, the label and the link.
        p.save();
        QColor shade = ChatAppColors::textPrimary();
        shade.setAlphaF(0.07f);
        QPainterPath card;
        card.addRoundedRect(L.reelCard, 10, 10);
        p.fillPath(card, shade);
        const qreal thumbX = rtl ? L.reelCard.right() - kChatReelCardPad - kChatReelThumbW : L.reelCard.left() + kChatReelCardPad;
        const QRectF thumb(thumbX, L.reelCard.top() + kChatReelCardPad, kChatReelThumbW, kChatReelThumbH);
        QPainterPath box;
        box.addRoundedRect(thumb, 6, 6);
        p.fillPath(box, QColor(0x1c, 0x1c, 0x1e));
        const QPointF c = thumb.center();
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(c, 13, 13);
        QPolygonF play;
        play << QPointF(c.x() - 4, c.y() - 6) << QPointF(c.x() - 4, c.y() + 6) << QPointF(c.x() + 6, c.y());
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(play);
        const qreal textX = rtl ? L.reelCard.left() + kChatReelCardPad : thumb.right() + 10;
        const qreal textW = L.reelCard.width() - kChatReelThumbW - 10 - 2 * kChatReelCardPad;
        const QFont bold = listFont(o.font, 11, QFont::Bold);
        QFont link = small;
        link.setUnderline(true);
        const qreal lineH = QFontMetricsF(bold).height();
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(bold);
        p.drawText(QRectF(textX, thumb.top() + 4, textW, lineH), start | Qt::AlignVCenter, chatReelCardLabel());
        p.setPen(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
        p.setFont(link);
        p.drawText(QRectF(textX, thumb.top() + 8 + lineH, textW, lineH), start | Qt::AlignVCenter, chatReelCardLink());
        p.restore();
    }
    for (const auto& a : L.attachments) {
        const ChatAttachment& att = m.attachments[std::size_t(a.index)];
        if (a.voice && model.media()) {
            paintVoice(p, a.rect, model.media()->voicePlayerLook(att, !m.pending && !m.failed), rtl, o.font);
            if (m.pending) {
                p.setPen(ChatAppColors::textMuted());
                p.setFont(small);
                p.drawText(a.rect, end | Qt::AlignBottom, tr2(QStringLiteral("جارٍ الرفع…"), QStringLiteral("Uploading…")));
            }
            continue;
        }
        if (a.loadingThumb) {
            p.setPen(Qt::NoPen);
            p.setBrush(ChatAppColors::surfaceMuted());
            p.drawRoundedRect(a.image, 10, 10);
            p.setPen(ChatAppColors::textMuted());
            p.setFont(small);
            p.drawText(a.image, Qt::AlignCenter, QStringLiteral("…"));
            continue;
        }
        if (!a.image.isNull() && !att.hasLocalImagePreview() && model.media()) {
            p.drawPixmap(a.image.topLeft(), remoteThumb(att, model.media()->remotePicture(m.conversationId, att.id).bytes));
            if (s.openingAttachmentIds.contains(att.id)) p.fillRect(a.image, QColor(0, 0, 0, 110));
            continue;
        }
        if (!a.image.isNull()) {
            p.drawPixmap(a.image.topLeft(), thumbFor(m, att));
            if (m.pending) {
                p.fillRect(a.image, QColor(0, 0, 0, 110));
                p.setPen(Qt::white);
                p.setFont(small);
                const QString progress = s.uploadProgress ? QString::number(int(*s.uploadProgress * 100)) + QLatin1Char('%') : QStringLiteral("…");
                p.drawText(a.image, Qt::AlignCenter, progress);
            }
            continue;
        }
        const QString title = att.filename && !att.filename->isEmpty() ? *att.filename : listKindLabel(att.kind);
        QString subtitle = listKindLabel(att.kind);
        if (att.kind == ChatMessageType::video) {
            const QString d = listVideoDuration(att.durationMs);
            if (!d.isEmpty()) subtitle += QStringLiteral(" · ") + chatIsolated(d);
        }
        if (auto size = formatAttachmentSize(att.byteSize)) subtitle += QStringLiteral(" · ") + chatIsolated(*size);
        const QRectF icon(rtl ? a.rect.right() - 32 : a.rect.left(), a.rect.top() + 7, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(ChatAppColors::surfaceMuted());
        p.drawEllipse(icon);
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(listFont(o.font, 15));
        p.drawText(icon, Qt::AlignCenter, listKindGlyph(att.kind));
        QString trailing;
        if (m.pending) trailing = tr2(QStringLiteral("جارٍ الرفع…"), QStringLiteral("Uploading…"));
        else if (s.openingAttachmentIds.contains(att.id)) trailing = tr2(QStringLiteral("جارٍ الفتح…"), QStringLiteral("Opening…"));
        else if (att.isReady()) trailing = QStringLiteral("⤓");
        const QFontMetricsF fmSmall(small);
        const qreal trailW = trailing.isEmpty() ? 0 : fmSmall.horizontalAdvance(trailing) + 8;
        const QRectF texts = a.rect.adjusted(rtl ? trailW : 40, 4, rtl ? -40 : -trailW, -4);
        p.setFont(listFont(o.font, 13, QFont::DemiBold));
        p.drawText(QRectF(texts.left(), texts.top(), texts.width(), texts.height() / 2), start | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(title, Qt::ElideMiddle, int(texts.width())));
        p.setPen(ChatAppColors::textMuted());
        p.setFont(small);
        p.drawText(QRectF(texts.left(), texts.center().y(), texts.width(), texts.height() / 2), start | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(subtitle, Qt::ElideRight, int(texts.width())));
        if (!trailing.isEmpty()) {
            const QRectF tr(rtl ? a.rect.left() : a.rect.right() - trailW, a.rect.top(), trailW, a.rect.height());
            p.drawText(tr, Qt::AlignCenter, trailing);
        }
    }
    for (const auto& c : L.chips) {
        p.setPen(c.mine ? QPen(QColor(0xAF, 0x8B, 0x3A), 1) : QPen(Qt::NoPen));
        p.setBrush(c.mine ? (ChatAppColors::isLight() ? QColor(0xF3, 0xE3, 0xBE) : ChatAppColors::accentMuted()) : ChatAppColors::surfaceMuted());
        p.drawRoundedRect(c.rect, c.rect.height() / 2, c.rect.height() / 2);
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(body);
        const QString label = c.count > 1 ? c.emoji + QLatin1Char(' ') + chatIsolated(QString::number(c.count)) : c.emoji;
        p.drawText(c.rect, Qt::AlignCenter, label);
    }
    if (!L.meta.isNull()) {
        p.setFont(small);
        p.setPen(ChatAppColors::textMuted());
        QRectF textRect = L.meta;
        if (L.own) {
            // The tick sits after the time, at the end side.
            const QRectF tick(rtl ? L.meta.left() : L.meta.right() - 20, L.meta.top(), 20, L.meta.height());
            QString glyph = QStringLiteral("✓");
            QColor color = ChatAppColors::textMuted();
            if (m.failed) {
                glyph = QStringLiteral("!");
                color = ChatAppColors::negative();
            } else if (m.pending) {
                glyph = QStringLiteral("◷");
            } else if (m.seq >= 1 && s.peerReadThroughSeq && *s.peerReadThroughSeq >= m.seq) {
                glyph = QStringLiteral("✓✓");
                color = ChatAppColors::isLight() ? QColor(0x2B, 0x8F, 0xD6) : ChatAppColors::accentSoft();
            }
            p.setPen(color);
            p.drawText(tick, Qt::AlignCenter, glyph);
            textRect = L.meta.adjusted(rtl ? 22 : 0, 0, rtl ? 0 : -22, 0);
            p.setPen(ChatAppColors::textMuted());
        }
        p.drawText(textRect, end | Qt::AlignVCenter, L.metaText);
    }
    if (!L.failure.isNull()) {
        p.setPen(ChatAppColors::negative());
        p.setFont(small);
        p.drawText(L.failure, start | Qt::AlignVCenter, m.hasAttachments()
                                                           ? tr2(QStringLiteral("فشل إرسال المرفق"), QStringLiteral("Attachment failed to send"))
                                                           : tr2(QStringLiteral("فشل الإرسال — انقر للإعادة"), QStringLiteral("Failed to send — tap to retry")));
    }
}

ChatRowHit ChatMessageDelegate::hitTest(const ChatMessageListModel& model, int row, const QRect& rowRect, const QPoint& pos,
                                        Qt::LayoutDirection dir, const QFont& font) const {
    ChatRowHit hit;
    switch (model.kindAt(row)) {
    case ChatMessageListModel::RowKind::loadOlder:
        if (!model.state().isLoadingOlder) hit.kind = ChatRowHit::Kind::loadOlder;
        return hit;
    case ChatMessageListModel::RowKind::dateSeparator:
        return hit;
    case ChatMessageListModel::RowKind::message:
        break;
    }
    const ChatBubbleLayout L = layoutFor(model, row, rowRect.width(), dir, font);
    const QPointF local = pos - rowRect.topLeft();
    if (!L.bubble.contains(local)) return hit;
    hit.kind = L.special ? ChatRowHit::Kind::special : ChatRowHit::Kind::bubble;
    for (const auto& c : L.chips)
        if (c.rect.contains(local)) {
            hit.kind = ChatRowHit::Kind::reaction;
            hit.emoji = c.emoji;
            return hit;
        }
    if (L.reelCard.contains(local)) {
        hit.kind = ChatRowHit::Kind::reel;
        hit.reelId = L.reelId;
        return hit;
    }
    for (const auto& a : L.attachments)
        if (a.rect.contains(local) || a.image.contains(local)) {
            hit.kind = ChatRowHit::Kind::attachment;
            hit.attachmentIndex = a.index;
            return hit;
        }
    if (L.text && !L.pieces.empty()) {
        const QPointF t = local - L.textOrigin;
        for (int i = 0; i < L.text->lineCount(); ++i) {
            const QTextLine line = L.text->lineAt(i);
            if (t.y() < line.y() || t.y() > line.y() + line.height()) continue;
            const int cursor = line.xToCursor(t.x());
            for (const auto& piece : L.pieces)
                if (cursor >= piece.start && cursor < piece.end) {
                    if (piece.isLink()) {
                        hit.kind = ChatRowHit::Kind::link;
                        hit.link = L.shownText.mid(piece.start, piece.end - piece.start);
                    } else {
                        hit.kind = ChatRowHit::Kind::ledgerWord;
                        hit.word = piece.word;
                    }
                    return hit;
                }
        }
    }
    return hit;
}

// ---- view -------------------------------------------------------------------------------

ChatMessageListView::ChatMessageListView(QWidget* parent)
    : QListView(parent), model_(new ChatMessageListModel(this)), delegate_(new ChatMessageDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPressMs);
    connect(&longPress_, &QTimer::timeout, this, [this] {
        if (pressRow_ < 0 || pressMoved_) return;
        longPressed_ = true;
        const ChatMessage* m = model_->messageAt(pressRow_);
        if (!m || m->pending) return;
        if (liftTest_ && liftTest_(pressRow_)) {
            lifting_ = true;
            Q_EMIT liftStarted(pressRow_, bubbleRectGlobal(pressRow_));
            return;
        }
        Q_EMIT actionsRequested(pressRow_);
    });
    // The strip above the messages, once the list knows its container.
    QPointer<ChatMessageListView> self(this);
    di::ProviderScope::whenAttached(this, [self](di::ProviderContainer& container) {
        if (!self || self->topStrip_) return;
        const ChatThreadTopStripFactory factory = container.read(chatThreadTopStripFactoryProvider);
        if (!factory) return;
        self->topStrip_ = factory(container, *self->model_, self);
        if (!self->topStrip_) return;
        connect(self->topStrip_, &ChatThreadTopStrip::wantedHeightChanged, self, [self] {
            if (self) self->placeTopStrip();
        });
        self->placeTopStrip();
    });
}

void ChatMessageListView::placeTopStrip() {
    const int h = topStrip_ ? topStrip_->wantedHeight() : 0;
    setViewportMargins(0, h, 0, 0);
    if (!topStrip_) return;
    topStrip_->setGeometry(frameWidth(), frameWidth(), width() - 2 * frameWidth(), h);
    topStrip_->setVisible(h > 0);
    topStrip_->raise();
}

QRectF ChatMessageListView::bubbleRectGlobal(int row) const {
    const QModelIndex idx = model_->index(row);
    const QRect rowRect = visualRect(idx);
    if (!idx.isValid() || rowRect.isEmpty() || !model_->messageAt(row)) return {};
    const ChatBubbleLayout L = delegate_->layoutFor(*model_, row, rowRect.width(), layoutDirection(), font());
    const QRectF local = L.bubble.translated(rowRect.topLeft());
    return QRectF(viewport()->mapToGlobal(local.topLeft().toPoint()), local.size());
}

bool ChatMessageListView::isNearBottom() const {
    const QScrollBar* bar = verticalScrollBar();
    if (!bar || bar->maximum() <= 0) return true;
    return bar->maximum() - bar->value() <= kNearBottomPx;
}

void ChatMessageListView::scrollToBottomSoon() {
    QPointer<ChatMessageListView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->doItemsLayout();
        self->verticalScrollBar()->setValue(self->verticalScrollBar()->maximum());
    });
}

ChatRowHit ChatMessageListView::hitAt(const QPoint& pos, int* rowOut) const {
    const QModelIndex idx = indexAt(pos);
    if (rowOut) *rowOut = idx.isValid() ? idx.row() : -1;
    if (!idx.isValid()) return {};
    return delegate_->hitTest(*model_, idx.row(), visualRect(idx), pos, layoutDirection(), font());
}

void ChatMessageListView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QListView::mousePressEvent(e);
        return;
    }
    pressPos_ = e->position().toPoint();
    const QModelIndex idx = indexAt(pressPos_);
    pressRow_ = idx.isValid() ? idx.row() : -1;
    pressMoved_ = false;
    longPressed_ = false;
    lifting_ = false;
    swiping_ = false;
    swipeOffset_ = 0;
    if (pressRow_ >= 0 && model_->messageAt(pressRow_)) longPress_.start();
    // A sent attachment with its server copy can be dragged out as a file.
    dragAttachment_ = -1;
    dragGesture_.cancel();
    if (pressRow_ >= 0) {
        const ChatMessage* m = model_->messageAt(pressRow_);
        const ChatRowHit hit = hitAt(pressPos_);
        if (m && !m->pending && !m->failed && hit.kind == ChatRowHit::Kind::attachment && hit.attachmentIndex >= 0 &&
            hit.attachmentIndex < int(m->attachments.size()) && m->attachments[std::size_t(hit.attachmentIndex)].isReady()) {
            if (!dragClock_.isValid()) dragClock_.start();
            dragAttachment_ = hit.attachmentIndex;
            dragGesture_.press(e->position(), e->button(), e->buttons(), dragClock_.nsecsElapsed() / 1000);
        }
    }
    e->accept();
}

void ChatMessageListView::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton) || pressRow_ < 0) {
        QListView::mouseMoveEvent(e);
        return;
    }
    if (lifting_) {
        Q_EMIT liftMoved(e->globalPosition());
        e->accept();
        return;
    }
    if (dragAttachment_ >= 0 && dragGesture_.move(e->position(), e->buttons(), dragClock_.nsecsElapsed() / 1000, false)) {
        // The drag takes the pointer over: no swipe, tap or long press follows.
        longPress_.stop();
        if (swiping_) endSwipe(false);
        const int row = pressRow_, index = std::exchange(dragAttachment_, -1);
        pressRow_ = -1;
        dragReleased_ = false;
        Q_EMIT attachmentDragRequested(row, index);
        e->accept();
        return;
    }
    const QPoint d = e->position().toPoint() - pressPos_;
    if (d.manhattanLength() > 6) {
        pressMoved_ = true;
        longPress_.stop();
    }
    const ChatMessage* m = model_->messageAt(pressRow_);
    const bool canSwipe = m && !m->pending && !m->failed;
    const int sign = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    if (!swiping_ && canSwipe && std::abs(d.x()) > 8 && std::abs(d.x()) > std::abs(d.y())) swiping_ = true;
    if (swiping_) {
        const int offset = std::clamp(sign * d.x(), 0, ChatMessageDelegate::kSwipeMax);
        if (offset != swipeOffset_) {
            swipeOffset_ = offset;
            delegate_->setSwipe(pressRow_, offset);
            viewport()->update();
        }
    }
    e->accept();
}

void ChatMessageListView::endSwipe(bool fire) {
    const int row = pressRow_;
    swiping_ = false;
    swipeOffset_ = 0;
    delegate_->setSwipe(-1, 0);
    viewport()->update();
    if (fire) Q_EMIT replyRequested(row);
}

void ChatMessageListView::mouseReleaseEvent(QMouseEvent* e) {
    longPress_.stop();
    dragGesture_.release();
    dragAttachment_ = -1;
    if (e->button() == Qt::LeftButton) dragReleased_ = true;
    if (e->button() != Qt::LeftButton || pressRow_ < 0) {
        QListView::mouseReleaseEvent(e);
        return;
    }
    if (lifting_) {
        lifting_ = false;
        pressRow_ = -1;
        Q_EMIT liftReleased(e->globalPosition());
        return;
    }
    if (swiping_) {
        endSwipe(swipeOffset_ >= ChatMessageDelegate::kSwipeFire);
        pressRow_ = -1;
        return;
    }
    if (longPressed_ || pressMoved_) {
        pressRow_ = -1;
        return;
    }
    int row = -1;
    const ChatRowHit hit = hitAt(e->position().toPoint(), &row);
    pressRow_ = -1;
    if (row < 0) return;
    const ChatMessage* m = model_->messageAt(row);
    switch (hit.kind) {
    case ChatRowHit::Kind::loadOlder:
        Q_EMIT loadOlderRequested();
        return;
    case ChatRowHit::Kind::none:
        return;
    default:
        break;
    }
    if (!m || m->pending) return;
    if (m->failed) {
        Q_EMIT failedBubbleActivated(row);
        return;
    }
    switch (hit.kind) {
    case ChatRowHit::Kind::link:
        Q_EMIT linkActivated(hit.link);
        break;
    case ChatRowHit::Kind::reel:
        Q_EMIT reelActivated(hit.reelId);
        break;
    case ChatRowHit::Kind::ledgerWord:
        if (hit.word) Q_EMIT ledgerWordActivated(row, *hit.word);
        break;
    case ChatRowHit::Kind::reaction:
        if (model_->reactionsEnabled()) Q_EMIT reactionActivated(row, hit.emoji);
        break;
    case ChatRowHit::Kind::attachment:
        Q_EMIT attachmentActivated(row, hit.attachmentIndex);
        break;
    case ChatRowHit::Kind::special:
        Q_EMIT specialActivated(row);
        break;
    default:
        break;
    }
}

void ChatMessageListView::contextMenuEvent(QContextMenuEvent* e) {
    const QModelIndex idx = indexAt(e->pos());
    if (!idx.isValid()) return;
    const ChatMessage* m = model_->messageAt(idx.row());
    if (m && !m->pending) Q_EMIT actionsRequested(idx.row());
    e->accept();
}

void ChatMessageListView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    if (topStrip_) placeTopStrip();
    if (viewport()->width() != lastWidth_) {
        lastWidth_ = viewport()->width();
        delegate_->clearCaches();
    }
}
