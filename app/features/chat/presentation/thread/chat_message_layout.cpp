// The message delegate's layout: cached row heights, thumbnails, where each part of a
// bubble sits, and what a point on a row hits.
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
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/emoji_form.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_time_labels.h"
#include "app/features/chat/presentation/thread/chat_message_list_look.h"

// ---- delegate ---------------------------------------------------------------------------

ChatMessageDelegate::ChatMessageDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Builds the cache key under which sizeHint stores a message row's height. Whatever makes
// layoutFor return another height belongs in it, otherwise the row keeps a stale height and
// overlaps its neighbour or leaves a hole. The row must hold a message, since both pointers are
// read unchecked. The font is not part of the key, so a font change needs clearCaches().
QString ChatMessageDelegate::heightKey(const ChatMessageListModel& model, int row, int width) const {
    const ChatMessage* m = model.messageAt(row);
    const ChatThreadItem* it = model.itemAt(row);
    QString key = m->id;
    // A missing body counts as -1, which keeps it apart from an empty one at 0. The yes/no facts
    // are packed as bits: a pending message that was edited gives 1 | 16 = 17.
    key += QLatin1Char('|') + QString::number(width) + QLatin1Char('|') + QString::number(m->body ? m->body->size() : -1) +
           QLatin1Char('|') + QString::number(qHash(m->body.value_or(QString()))) + QLatin1Char('|') +
           QString::number(int(m->pending) | int(m->failed) << 1 | int(it->showMeta) << 2 | int(it->continuesGroup) << 3 |
                           int(m->editedAt.has_value()) << 4 | int(m->forwarded) << 5 | int(m->replyTo.has_value()) << 6) +
           QLatin1Char('|') + QString::number(m->attachments.size());
    // A count is part of a chip's label, so going from 9 to 10 can push a chip onto another line.
    for (const auto& r : m->reactions) key += r.emoji + QString::number(r.count);
    for (const auto& a : m->attachments) key += QString::number(a.hasLocalImagePreview()) + a.id;
    // A picture of the server changes size as it arrives.
    if (ChatThreadMediaHooks* media = model.media(); media && media->hasRemotePictures() && !m->pending)
        for (const auto& a : m->attachments)
            if (a.kind == ChatMessageType::image && a.isReady() && !a.hasLocalImagePreview())
                key += QLatin1Char('p') + QString::number(int(media->remotePicture(m->conversationId, a.id).phase));
    // The recorded mark adds words to the meta line and a fresh mark makes phrases extra bold,
    // which may wrap differently. Recorded gives 1, fresh 2, both 3.
    key += QLatin1Char('|') + QString::number(int(model.isRecorded(m->id)) | int(model.isFresh(m->id)) << 1);
    // A linked reel's title widens its card once it is known.
    if (ChatReelPreviews* previews = model.reelPreviews())
        if (const auto reel = reelIdInText(m->body))
            if (const auto preview = previews->preview(*reel)) key += QLatin1Char('r') + QString::number(qHash(preview->title));
    return key;
}

// Decodes a picture carried in the message itself, once per message id and file name. A failed
// decode is stored too, as a null pixmap, so it is not repeated at each layout; callers must test
// isNull().
QPixmap ChatMessageDelegate::thumbFor(const ChatMessage& m, const ChatAttachment& a) const {
    const QString key = m.id + QLatin1Char('#') + a.filename.value_or(QString());
    auto it = thumbs_.constFind(key);
    if (it != thumbs_.cend()) return *it;
    QPixmap px;
    if (a.localImageBytes) {
        QImage img = QImage::fromData(*a.localImageBytes);
        // The picture is fitted into a square of kThumbMax with its proportions kept. One twice as
        // wide as tall ends up kThumbMax by half of that, and a smaller picture is enlarged.
        if (!img.isNull()) px = QPixmap::fromImage(img.scaled(kThumbMax, kThumbMax, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    thumbs_.insert(key, px);
    return px;
}

// Counterpart of thumbFor for downloaded bytes, sharing thumbs_ under keys with their own prefix.
// Once a thumbnail is stored the bytes passed in are no longer looked at.
QPixmap ChatMessageDelegate::remoteThumb(const ChatAttachment& a, const QByteArray& bytes) const {
    const QString key = QStringLiteral("remote#") + a.id;
    auto it = thumbs_.constFind(key);
    if (it != thumbs_.cend()) return *it;
    QPixmap px;
    QImage img = QImage::fromData(bytes);
    if (!img.isNull()) px = QPixmap::fromImage(img.scaled(kThumbMax, kThumbMax, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Only a decoded picture is kept. Bytes that fail leave no entry, so a later call with other
    // bytes for the same attachment gets another try.
    if (!px.isNull()) thumbs_.insert(key, px);
    return px;
}

// Works in two passes. The first stacks the parts from the top, with x counted from the reading
// start of the content, and widens contentW to the widest part. The second fixes the bubble's
// width and side and moves the parts into it. Both sizeHint and hitTest use it, which keeps row
// heights and hit areas in agreement.
ChatBubbleLayout ChatMessageDelegate::layoutFor(const ChatMessageListModel& model, int row, int width, Qt::LayoutDirection dir,
                                               const QFont& font) const {
    ChatBubbleLayout L;
    const ChatMessage* mp = model.messageAt(row);
    const ChatThreadItem* item = model.itemAt(row);
    // Header and separator rows have no message and get an empty layout of height 0; sizeHint
    // gives them fixed heights instead.
    if (!mp || !item) return L;
    const ChatMessage& m = *mp;
    const bool rtl = dir == Qt::RightToLeft;
    L.own = model.isOwn(m);
    L.special = listIsSpecial(m);
    // A list 420 wide allows bubbles of 327.6; at 1000 wide, 78% would be 780 and the cap of 520
    // applies.
    const qreal maxW = std::min<qreal>(width * 0.78, 520);
    const qreal innerMax = maxW - 2 * kBubblePadX;
    const QFont body = listFont(font, 14);
    const QFont small = listFont(font, 11);
    const QFontMetricsF fmSmall(small);
    const QFontMetricsF fmBody(body);

    // y is the top of the next part. Each block below adds its own height and gap, so the order of
    // the blocks is the order on screen.
    qreal y = kBubblePadY;
    qreal contentW = 0;

    // Special messages take this short path only: quote, attachments, text, reactions and the
    // failure line are all laid out in the other branch.
    if (L.special) {
        const ListSpecialText t = listSpecialTextOf(m);
        const qreal iconW = 28;
        const qreal labelW = fmSmall.horizontalAdvance(t.label);
        // The value may use what is left after the icon and the 20 spare pixels, so icon, value
        // and spare together stay within innerMax.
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
            // The full innerMax is provisional here; place() trims the rectangle to the final
            // content width. What counts toward that width is the label, added to contentW next.
            L.forwarded = QRectF(0, y, innerMax, fmSmall.height());
            contentW = std::max(contentW, fmSmall.height() + 3 + fmSmall.horizontalAdvance(tr2(QStringLiteral("معاد توجيهها"), QStringLiteral("Forwarded"))));
            y += fmSmall.height() + 3;
        }
        if (m.replyTo || m.replyToMessageId) {
            // A reply can be known by its id alone, or quote a message without a preview; both
            // show the placeholder text.
            L.quoteText = m.replyTo && m.replyTo->bodyPreview ? *m.replyTo->bodyPreview : listMediaMessage();
            const qreal qh = fmSmall.height() + 8;
            L.quote = QRectF(0, y, innerMax, qh);
            // A long preview asks for innerMax at most, so quoting a long message cannot stretch
            // the bubble past its limit.
            contentW = std::max(contentW, std::min(innerMax, fmSmall.horizontalAdvance(L.quoteText) + 14));
            y += qh + 4;
        }
        const QPixmap excerpt = model.excerptPictureOf(m);
        if (!excerpt.isNull()) {
            // Pixmap sizes are in device pixels while the layout is in logical ones: a picture 400
            // wide with a ratio of 2 takes 200.
            const qreal ratio = excerpt.devicePixelRatio() > 0 ? excerpt.devicePixelRatio() : 1.0;
            L.excerpt = QRectF(0, y, excerpt.width() / ratio, excerpt.height() / ratio);
            contentW = std::max(contentW, L.excerpt.width());
            y += L.excerpt.height() + 4;
        }
        // Attachments take the place of the body text, and so does an excerpt picture in the
        // branch after this one. A body sent along with an attachment is not laid out here.
        if (m.hasAttachments()) {
            for (int i = 0; i < int(m.attachments.size()); ++i) {
                const ChatAttachment& a = m.attachments[std::size_t(i)];
                ChatBubbleLayout::AttachmentRow r;
                r.index = i;
                qreal h = kAttachRowH;
                if (a.hasLocalImagePreview()) {
                    const QPixmap px = thumbFor(m, a);
                    // A preview that cannot be decoded leaves the row at its plain height, without
                    // an image rectangle.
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
                    // While the picture downloads, a square of 120 holds its place, 124 with the
                    // gap. The real size replaces it on arrival, which is why heightKey includes
                    // the phase.
                    if (pic.phase == ChatRemotePicture::Phase::loading) {
                        r.image = QRectF(0, y, 120, 120);
                        r.loadingThumb = true;
                        h = 124;
                        contentW = std::max<qreal>(contentW, 120);
                    } else if (pic.phase == ChatRemotePicture::Phase::loaded) {
                        const QPixmap px = remoteThumb(a, pic.bytes);
                        // Downloaded bytes that do not decode fall back to the plain attachment
                        // row.
                        if (!px.isNull()) {
                            r.image = QRectF(0, y, px.width(), px.height());
                            h = px.height() + 4;
                            contentW = std::max<qreal>(contentW, px.width());
                        }
                    }
                }
                // The row's rectangle spans the content even beside a narrow picture, so a click
                // next to the picture still hits the attachment.
                r.rect = QRectF(0, y, innerMax, h);
                // An attachment asks for a content width of 240, or innerMax in a narrow list,
                // however small its picture is.
                contentW = std::max<qreal>(contentW, std::min<qreal>(innerMax, 240));
                L.attachments.push_back(r);
                y += h + 4;
            }
        } else if (L.excerpt.isNull()) {
            QString text = m.body ? m.body->trimmed() : QString();
            if (text.isEmpty()) text = listMediaMessage();
            // The pieces' offsets count from the start of this trimmed text, not from the body.
            // Code that cuts a piece out must use shownText: for a body of two spaces and a link,
            // the link starts at 0.
            L.shownText = text;
            // Debt phrases are looked up only in real words of a sent message; the placeholder and
            // a pending or failed message get none.
            const std::vector<LedgerWord> words =
                m.body && !m.body->trimmed().isEmpty() && !m.pending && !m.failed ? model.ledgerWordsOf(text) : std::vector<LedgerWord>{};
            L.pieces = chatTextPieces(text, words);
            auto layout = std::make_shared<QTextLayout>(text, body);
            QTextOption opt;
            // Breaking inside a word is allowed when nothing else fits, so a long link wraps
            // instead of running out of the bubble.
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            // A message reads in its own direction ("Hello?" in an Arabic window kept its "?" at
            // the end); one without letters takes the window's.
            const Qt::LayoutDirection own = bidi::directionOf(text, dir);
            opt.setTextDirection(own);
            // The side is already chosen from the text's direction. AlignAbsolute stops Qt from
            // swapping left and right once more for right-to-left text.
            opt.setAlignment((own == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
            layout->setTextOption(opt);
            QList<QTextLayout::FormatRange> formats;
            for (const auto& p : L.pieces) {
                QTextLayout::FormatRange fr;
                fr.start = p.start;
                // Pieces are half-open: start 6 and end 10 cover the four characters 6 to 9.
                fr.length = p.end - p.start;
                if (p.isLink()) {
                    fr.format.setFontWeight(QFont::Bold);
                    fr.format.setFontUnderline(true);
                    fr.format.setForeground(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
                } else {
                    // The colour is from the viewer's side. A sender who is owed is good news in
                    // one's own message, and a sender who owes is good news in someone else's
                    // (false == false); the two other cases are negative.
                    const bool owesMe = (p.word->side == LedgerWordSide::senderIsOwed) == model.isOwn(m);
                    QColor c = owesMe ? ChatAppColors::positive() : ChatAppColors::negative();
                    // A fresh phrase is bold on a faint background of its colour; afterwards only
                    // a dotted underline in that colour remains.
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
            // This pass breaks the lines at the widest size allowed, to learn the height and the
            // longest line. The lines are laid out again below once the bubble's width is known.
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
            // Rounding up and adding 1 leaves room for the longest line: 143.2 becomes 145. The
            // height is taken from this pass, so if the narrower second pass wrapped differently,
            // the text would run into the parts under it.
            contentW = std::max(contentW, std::ceil(widest) + 1);
            y += ty + 2;
            if (const auto reel = reelIdInText(m.body)) {
                const QFontMetricsF fmBold(listFont(font, 11, QFont::Bold));
                // The card's text column is as wide as its longest line. A known title counts up
                // to 180, so one measuring 250 does not widen the card further.
                qreal column = std::max(fmBold.horizontalAdvance(chatReelCardLabel()), fmSmall.horizontalAdvance(chatReelCardLink()));
                if (ChatReelPreviews* previews = model.reelPreviews())
                    if (const auto preview = previews->preview(*reel); preview && !preview->title.trimmed().isEmpty())
                        column = std::max(column, std::min<qreal>(fmBold.horizontalAdvance(preview->title.trimmed()), 180));
                const qreal w = std::min(innerMax, kChatReelThumbW + 10 + std::ceil(column) + 2 * kChatReelCardPad + 2);
                L.reelId = *reel;
                L.reelCard = QRectF(0, y + 6, w, kChatReelThumbH + 2 * kChatReelCardPad);
                contentW = std::max(contentW, w);
                // Adds the 6 pixels left above the card and 2 below it.
                y += 6 + L.reelCard.height() + 2;
            }
        }
        if (!m.reactions.empty()) {
            qreal x = 0;
            qreal rowY = y + 2;
            for (const auto& r : m.reactions) {
                const QString label = r.count > 1 ? emojiForm(r.emoji) + QLatin1Char(' ') + QString::number(r.count) : emojiForm(r.emoji);
                const qreal w = fmBody.horizontalAdvance(label) + 16;
                // Chips wrap when the next one would pass innerMax. With 300 available and chips
                // of 60, they start at 0, 64, 128 and 192; the fifth would end at 316 and moves
                // down. Testing x > 0 keeps a chip wider than the line from leaving an empty line
                // before it.
                if (x > 0 && x + w > innerMax) {
                    x = 0;
                    rowY += kChipH + 4;
                }
                L.chips.push_back({QRectF(x, rowY, w, kChipH), r.emoji, r.count, r.mine});
                x += w + 4;
                contentW = std::max(contentW, std::min(innerMax, x));
            }
            // rowY is the top of the last line of chips, so the chip height is added once more to
            // get below it.
            y = rowY + kChipH + 2;
        }
        const bool attachmentBubble = m.hasAttachments();
        const bool recorded = model.isRecorded(m.id);
        const bool wantsMeta = item->showMeta || recorded;
        L.metaText = chatClockLabel(m.sentAt);
        // The line is kept even without a time when it has something else to carry: the 22 pixels
        // reserved on own messages, or the recorded note.
        if (wantsMeta && (!L.metaText.isEmpty() || L.own || recorded)) {
            QString t = L.metaText;
            if (!attachmentBubble && m.editedAt) t = tr2(QStringLiteral("معدّلة"), QStringLiteral("edited")) + QStringLiteral("  ") + t;
            // Each note goes in front of what is there, so a recorded and edited message reads
            // recorded, edited, time.
            if (recorded) t = tr2(QStringLiteral("سُجّلت في الحساب"), QStringLiteral("Recorded in an account")) + QStringLiteral("  ") + t;
            L.metaText = t;
            const qreal w = fmSmall.horizontalAdvance(t) + (L.own ? 22 : 0);
            L.meta = QRectF(0, y, w, fmSmall.height());
            contentW = std::max(contentW, w);
            y += fmSmall.height() + 1;
        } else {
            // Clearing the text keeps it in step with the unset meta rectangle.
            L.metaText.clear();
        }
        if (m.failed) {
            const QString t = attachmentBubble ? tr2(QStringLiteral("فشل إرسال المرفق"), QStringLiteral("Attachment failed to send"))
                                               : tr2(QStringLiteral("فشل الإرسال — انقر للإعادة"), QStringLiteral("Failed to send — tap to retry"));
            // Only the space is reserved here; the layout stores no failure text, so the words
            // drawn in it have to match the ones measured.
            L.failure = QRectF(0, y, fmSmall.horizontalAdvance(t), fmSmall.height());
            contentW = std::max(contentW, L.failure.width());
            y += fmSmall.height() + 2;
        }
    }
    y += kBubblePadY;
    // Very short messages still get 40 pixels of content, and no part can push the bubble beyond
    // maxW.
    contentW = std::min(innerMax, std::max<qreal>(contentW, 40));
    const qreal bubbleW = contentW + 2 * kBubblePadX;
    const bool atEnd = L.own;  // own messages sit at the end side
    // Own messages sit on the right in a left-to-right window and on the left in a right-to-left
    // one; other people's take the opposite side.
    const bool onRight = atEnd != rtl;
    const qreal bx = onRight ? width - kListPadX - bubbleW : kListPadX;
    L.bubble = QRectF(bx, 0, bubbleW, y);
    // Move every content rectangle into the bubble, mirrored for right-to-left reading.
    const qreal cx = bx + kBubblePadX;
    // Trims a part to the content and turns its x into row coordinates. With cx 30 and contentW
    // 200, a part 28 wide at x 0 lands at 30, or at 30 + 200 - 0 - 28 = 202 when mirrored. The
    // width must be trimmed first because mirroring uses it. Unset parts stay null, so they cannot
    // be hit.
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
        // The picture is mirrored by its own width, which puts it at the reading start of its row
        // in both directions.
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
        // The text block fills the whole content width and aligns itself inside it, so it starts
        // at cx in both directions and needs no mirroring.
        L.textOrigin = QPointF(cx, L.textOrigin.y());
    }
    const int gap = item->continuesGroup ? kGroupGap : kRowGap;
    // The gap belongs to the row but not to the bubble, whose height is y, so a click between two
    // bubbles hits neither.
    L.height = int(std::ceil(y)) + gap;
    return L;
}

// Gives the view each row's size, with the full layout run only for a message whose key is not yet
// in heights_. Entries under outdated keys stay until clearCaches().
QSize ChatMessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ChatMessageListModel*>(index.model());
    // Without a usable width the row is measured at 420, and a width of 150 is raised to 200.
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
    // heightKey knows nothing of the direction, so it is added here to keep the heights of the two
    // directions apart.
    const QString key = heightKey(*model, index.row(), width) + QString::number(int(option.direction));
    auto it = heights_.constFind(key);
    if (it != heights_.cend()) return {width, *it};
    const int h = layoutFor(*model, index.row(), width, option.direction, option.font).height;
    heights_.insert(key, h);
    return {width, h};
}

// Lays the row out again and tests the point against the result, small parts before the bubble
// around them. Width, direction and font must be those the row was drawn with, or the hit areas
// shift away from what is on screen.
ChatRowHit ChatMessageDelegate::hitTest(const ChatMessageListModel& model, int row, const QRect& rowRect, const QPoint& pos,
                                        Qt::LayoutDirection dir, const QFont& font) const {
    ChatRowHit hit;
    switch (model.kindAt(row)) {
    case ChatMessageListModel::RowKind::loadOlder:
        // While older messages are loading the header gives no hit, so a second click does not ask
        // again.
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
    // This is the answer when nothing more precise matches below. A special message has no chips,
    // card, attachments or text, so it keeps this kind.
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
            // Only the line under the point is searched; a point above or below the text falls
            // through to the bubble hit.
            if (t.y() < line.y() || t.y() > line.y() + line.height()) continue;
            // The x position becomes a character offset in shownText, the same count the pieces
            // use, so the two can be compared directly.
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
