// The message delegate's painting: the header, day separators, bubbles and voice notes.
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
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_time_labels.h"
#include "app/features/chat/presentation/thread/chat_message_list_look.h"

// Lays out a 34 px button at the reading start, a 3 px track beside it and a line with microphone
// and time beneath the track. In a right-to-left layout the places are mirrored by hand, from the
// right edge inwards.
void ChatMessageDelegate::paintVoice(QPainter& p, const QRectF& rect, const ChatVoicePlayerLook& look, bool rtl, const QFont& font) const {
    const QRectF button(rtl ? rect.right() - 34 : rect.left(), rect.top() + 6, 34, 34);
    const QColor tone = look.enabled ? ChatAppColors::accentSoft() : ChatAppColors::textMuted();
    p.setPen(Qt::NoPen);
    p.setBrush(tone);
    p.drawEllipse(button);
    // Loading is tested before playing, so a note that is both shows the waiting dots.
    symbols::paint(p, look.loading ? u"more_horiz" : look.playing ? u"pause" : u"play_arrow", button.adjusted(7, 7, -7, -7), Qt::white);
    const qreal left = rtl ? rect.left() : button.right() + 8;
    // 42 is the 34 px button plus an 8 px gap. The track is at most 158 px wide: a 300 px
    // rectangle still gives 158, a 180 px one gives 138.
    const qreal width = std::min<qreal>(200 - 42, rect.width() - 42);
    const QRectF track(rtl ? button.left() - 8 - width : left, rect.top() + 14, width, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ChatAppColors::surfaceMuted());
    p.drawRoundedRect(track, 1.5, 1.5);
    p.setBrush(tone);
    // progress is a fraction: 0.25 on a 158 px track fills 39.5 px. It is not clamped here, so a
    // value above 1 would run past the track.
    if (look.progress) {
        // The played part grows from the reading start, like the button's side.
        const qreal played = track.width() * *look.progress;
        p.drawRoundedRect(QRectF(rtl ? track.right() - played : track.left(), track.top(), played, 3), 1.5, 1.5);
    } else {
        // With no progress known, a piece 30% of the track wide slides along it every 1200 ms. At
        // 600 ms the phase is 0.5 and the piece starts at 35%; near phase 1 it starts at almost
        // 70% and so ends at the track's end. The clock gives the phase, so uneven repaints do not
        // change the speed, but nothing here asks for the next repaint.
        const qreal phase = double(QDateTime::currentMSecsSinceEpoch() % 1200) / 1200.0;
        p.drawRoundedRect(QRectF(track.left() + (track.width() * 0.7) * phase, track.top(), track.width() * 0.3, 3), 1.5, 1.5);
    }
    // The microphone at the reading start, then the time (digits left to right).
    const QRectF timeLine(track.left(), track.bottom() + 4, track.width(), 16);
    const QRectF mic(rtl ? timeLine.right() - 14 : timeLine.left(), timeLine.top() + 1, 14, 14);
    symbols::paint(p, u"mic", mic, ChatAppColors::textMuted());
    p.setPen(ChatAppColors::textMuted());
    p.setFont(listFont(font, 11));
    // 18 px leaves room for the 14 px microphone and a 4 px gap.
    p.drawText(rtl ? timeLine.adjusted(0, 0, -18, 0) : timeLine.adjusted(18, 0, 0, 0),
               (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter, bidi::ltr(look.timeLabel));
}

// Picks the painter by row kind; an index from another kind of model draws nothing. The save and
// restore here matter to the helpers, which change pen, font, opacity and origin without putting
// them back; paintMessage even returns early.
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

// Loading wins over an earlier failure: while a retry runs, the dots replace the error text.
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
        text = tr2(QStringLiteral("تحميل رسائل أقدم"), QStringLiteral("Load older messages"));
    }
    // Mirrors the order of the branches above: the failure colour stays only when no load is
    // running.
    if (!s.olderLoadFailed || s.isLoadingOlder) p.setPen(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
    p.drawText(rect, Qt::AlignCenter, text);
}

// The label is worked out against today's date at each painting, so a repaint after midnight uses
// the new day. The pill is the text plus 12 px on either side; in a 34 px row it is 22 px high
// with a radius of 11, which makes its ends half circles.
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

// Needs a row that holds a message, since messageAt is dereferenced unchecked; paint ensures this
// by the row kind. All rectangles come from layoutFor in row coordinates and are painted back to
// front, from the bubble to the failure line.
void ChatMessageDelegate::paintMessage(QPainter& p, const QRect& rect, const ChatMessageListModel& model, int row,
                                       const QStyleOptionViewItem& o) const {
    const ChatMessage& m = *model.messageAt(row);
    const ChatThreadState& s = model.state();
    ChatBubbleLayout L = layoutFor(model, row, rect.width(), o.direction, o.font);
    const bool rtl = o.direction == Qt::RightToLeft;
    // From here on the row's corner is the origin, as the layout's rectangles expect.
    p.translate(rect.topLeft());
    // The reply icon is painted before the shift, so it stays at the edge while the bubble slides
    // away from it. Its opacity reaches 1 at kSwipeFire, the same offset at which letting go sends
    // the reply. The inner save and restore keep that opacity off the bubble.
    if (row == swipeRow_ && swipeOffset_ > 0) {
        const qreal shift = rtl ? -swipeOffset_ : swipeOffset_;
        p.save();
        p.setOpacity(std::min(1.0, swipeOffset_ / double(kSwipeFire)));
        const QRectF icon(rtl ? rect.width() - 32 : 8, L.bubble.center().y() - 12, 24, 24);
        p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        symbols::paint(p, u"reply", icon, ChatAppColors::textMuted());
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
    // An excerpt picture without attachments is drawn with no bubble behind it; with attachments
    // the bubble comes first and the picture on top.
    if (L.excerpt.isNull() || m.hasAttachments()) p.drawRoundedRect(L.bubble, kBubbleRadius, kBubbleRadius);
    if (!L.excerpt.isNull()) p.drawPixmap(L.excerpt.toRect(), model.excerptPictureOf(m));

    const QFont small = listFont(o.font, 11);
    const QFont body = listFont(o.font, 14);
    // AlignAbsolute keeps Qt from swapping left and right again when the painter's direction is
    // right to left; rtl has already chosen the side.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const Qt::Alignment end = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;

    // A special bubble is painted entirely here and returns, so the quote, chips, tick and failure
    // line below do not apply to it.
    if (L.special) {
        const ListSpecialText t = listSpecialTextOf(m);
        // The icon is at most 22 px and shrinks to the shorter side of its box: 18 by 30 gives 18.
        // It is then centred in the box.
        const qreal iconSide = qMin<qreal>(22, qMin(L.specialIcon.width(), L.specialIcon.height()));
        symbols::paint(p, t.glyph, QRectF(QRectF(L.specialIcon).center() - QPointF(iconSide / 2, iconSide / 2), QSizeF(iconSide, iconSide)),
                       ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
        p.setPen(ChatAppColors::textMuted());
        p.setFont(small);
        p.drawText(L.specialLabel, start | Qt::AlignVCenter, t.label);
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(listFont(o.font, 14, QFont::DemiBold));
        // The value is shortened to the width before chatIsolated gets it, so what that returns is
        // drawn whole.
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
        // The forward arrow at the reading start, then the word.
        const qreal side = L.forwarded.height();
        // The arrow is a square as high as the line; the word begins 3 px after it.
        const QRectF arrow(rtl ? L.forwarded.right() - side : L.forwarded.left(), L.forwarded.top(), side, side);
        // This direction stays set for the rest of the row; with AlignAbsolute in start and end,
        // later texts still keep their side.
        p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        symbols::paint(p, u"forward", arrow, ChatAppColors::textMuted());
        p.drawText(rtl ? L.forwarded.adjusted(0, 0, -side - 3, 0) : L.forwarded.adjusted(side + 3, 0, 0, 0), start | Qt::AlignVCenter,
                   tr2(QStringLiteral("معاد توجيهها"), QStringLiteral("Forwarded")));
    }
    if (!L.quote.isNull()) {
        const QRectF bar(rtl ? L.quote.right() - 3 : L.quote.left(), L.quote.top() + 2, 3, L.quote.height() - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xAF, 0x8B, 0x3A));
        p.drawRoundedRect(bar, 1.5, 1.5);
        p.setPen(ChatAppColors::textSecondary());
        p.setFont(small);
        // The text begins 8 px from the edge: 3 px of bar and 5 px of gap.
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
        // A thin layer of the text colour, so the panel stands out from the bubble in both light
        // and dark themes.
        QColor shade = ChatAppColors::textPrimary();
        shade.setAlphaF(0.07f);
        QPainterPath card;
        card.addRoundedRect(L.reelCard, 10, 10);
        p.fillPath(card, shade);
        const qreal thumbX = rtl ? L.reelCard.right() - kChatReelCardPad - kChatReelThumbW : L.reelCard.left() + kChatReelCardPad;
        const QRectF thumb(thumbX, L.reelCard.top() + kChatReelCardPad, kChatReelThumbW, kChatReelThumbH);
        QPainterPath box;
        box.addRoundedRect(thumb, 6, 6);
        std::optional<ChatReelPreview> preview;
        // The previews object and the preview itself may each be absent; the thumbnail then
        // becomes the dark box, and the title is left out.
        if (ChatReelPreviews* previews = model.reelPreviews()) preview = previews->preview(L.reelId);
        if (preview && !preview->thumbnail.isNull()) {
            // The reel's picture, cropped to fill.
            p.save();
            p.setClipPath(box);
            const QImage& img = preview->thumbnail;
            // The larger of the two scales fills the box in both directions. In a 50 by 50 box, a
            // 100 by 200 picture takes the scale 0.5, not 0.25, and is drawn 50 by 100; the clip
            // path cuts 25 px off its top and bottom. The null check above keeps the divisors from
            // being 0.
            const qreal scale = std::max(thumb.width() / img.width(), thumb.height() / img.height());
            const QSizeF drawn(img.width() * scale, img.height() * scale);
            p.drawImage(QRectF(thumb.center().x() - drawn.width() / 2, thumb.center().y() - drawn.height() / 2, drawn.width(), drawn.height()), img);
            p.restore();
        } else {
            p.fillPath(box, QColor(0x1c, 0x1c, 0x1e));
            const QPointF c = thumb.center();
            p.setPen(QPen(Qt::white, 2));
            p.drawEllipse(c, 13, 13);
            QPolygonF play;
            // The triangle reaches 6 px right of the centre but 4 px left, because its weight lies
            // near the flat side and it would look off-centre otherwise.
            play << QPointF(c.x() - 4, c.y() - 6) << QPointF(c.x() - 4, c.y() + 6) << QPointF(c.x() + 6, c.y());
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawPolygon(play);
        }
        const qreal textX = rtl ? L.reelCard.left() + kChatReelCardPad : thumb.right() + 10;
        // What remains beside the thumbnail: the card less the thumbnail, the 10 px gap and the
        // padding at both edges.
        const qreal textW = L.reelCard.width() - kChatReelThumbW - 10 - 2 * kChatReelCardPad;
        const QFont bold = listFont(o.font, 11, QFont::Bold);
        QFont link = small;
        link.setUnderline(true);
        const qreal lineH = QFontMetricsF(bold).height();
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(bold);
        p.drawText(QRectF(textX, thumb.top() + 4, textW, lineH), start | Qt::AlignVCenter, chatReelCardLabel());
        // A running position: it starts below the label, each title line moves it down, and the
        // link is drawn where it ends up. Without a title the link follows the label directly.
        qreal linkY = thumb.top() + 8 + lineH;
        const QString title = preview ? preview->title.trimmed() : QString();
        if (!title.isEmpty()) {
            // The title in bold, at most two lines, as plain text.
            QTextLayout layout(title, bold);
            QTextOption opt(start);
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(opt);
            layout.beginLayout();
            QStringList lines;
            for (int i = 0; i < 2; ++i) {
                QTextLine line = layout.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(textW);
                // Only the characters of each line are kept, as they are drawn one by one below;
                // trimming removes the space left at a wrap.
                lines << title.mid(line.textStart(), line.textLength()).trimmed();
            }
            // A third line is asked for only to learn whether text is left over. This has to
            // happen before endLayout, and the line itself is not drawn.
            const bool more = layout.createLine().isValid();
            layout.endLayout();
            // The ellipsis is added by hand because the second line usually fits by itself and
            // would not be shortened. If line and ellipsis together are too wide, elidedText cuts
            // further and ends in its own ellipsis.
            if (more && !lines.isEmpty())
                lines.last() = QFontMetricsF(bold).elidedText(lines.last() + QStringLiteral("…"), Qt::ElideRight, textW);
            p.setPen(ChatAppColors::textPrimary());
            p.setFont(bold);
            for (const QString& line : lines) {
                p.drawText(QRectF(textX, linkY, textW, lineH), start | Qt::AlignVCenter, line);
                linkY += lineH;
            }
            linkY += 4;
        }
        p.setPen(ChatAppColors::isLight() ? ChatAppColors::accentDeep() : ChatAppColors::accentSoft());
        p.setFont(link);
        p.drawText(QRectF(textX, linkY, textW, lineH), start | Qt::AlignVCenter, chatReelCardLink());
        p.restore();
    }
    // Each entry is tried as a voice note, a loading picture, a remote picture, a local picture
    // and last as a file row; every branch but the last ends in continue. The index leads back to
    // the message's attachment, so the two lists need not run in parallel.
    for (const auto& a : L.attachments) {
        const ChatAttachment& att = m.attachments[std::size_t(a.index)];
        // Without a media object a voice note goes on to the checks below, and without a picture
        // it ends up as a file row.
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
        // Pictures with a local preview skip this branch and are drawn by thumbFor, so the remote
        // bytes are asked for only when there is no local copy to show.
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
                // The fraction is cut to a whole percent: 0.456 shows 45%, and 100% appears only
                // at 1. The value belongs to the thread's state, not to one attachment, so all
                // pending pictures in view show the same figure.
                const QString progress = s.uploadProgress ? QString::number(int(*s.uploadProgress * 100)) + QLatin1Char('%') : QStringLiteral("…");
                p.drawText(a.image, Qt::AlignCenter, progress);
            }
            continue;
        }
        // An empty file name counts as missing, and the kind's label takes its place.
        const QString title = att.filename && !att.filename->isEmpty() ? *att.filename : listKindLabel(att.kind);
        QString subtitle = listKindLabel(att.kind);
        if (att.kind == ChatMessageType::video) {
            // A video of 65000 ms reads "Video · 01:05", followed by its size if there is one; an
            // unknown duration leaves no stray dot.
            const QString d = listVideoDuration(att.durationMs);
            if (!d.isEmpty()) subtitle += QStringLiteral(" · ") + chatIsolated(d);
        }
        if (auto size = formatAttachmentSize(att.byteSize)) subtitle += QStringLiteral(" · ") + chatIsolated(*size);
        const QRectF icon(rtl ? a.rect.right() - 32 : a.rect.left(), a.rect.top() + 7, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(ChatAppColors::surfaceMuted());
        p.drawEllipse(icon);
        symbols::paint(p, listKindIcon(att.kind), icon.adjusted(6, 6, -6, -6), ChatAppColors::textPrimary());
        p.setPen(ChatAppColors::textPrimary());
        QString trailing;
        // Uploading wins over opening, and the download mark appears only when neither text
        // applies and the attachment is ready.
        if (m.pending) trailing = tr2(QStringLiteral("جارٍ الرفع…"), QStringLiteral("Uploading…"));
        else if (s.openingAttachmentIds.contains(att.id)) trailing = tr2(QStringLiteral("جارٍ الفتح…"), QStringLiteral("Opening…"));
        const bool downloadMark = trailing.isEmpty() && att.isReady();
        const QFontMetricsF fmSmall(small);
        // The mark takes 28 px, its 20 px icon with 4 px on either side; a text takes its own
        // width plus 8. The title and subtitle get what is left.
        const qreal trailW = downloadMark ? 28 : trailing.isEmpty() ? 0 : fmSmall.horizontalAdvance(trailing) + 8;
        // 40 px is the 32 px icon circle and an 8 px gap.
        const QRectF texts = a.rect.adjusted(rtl ? trailW : 40, 4, rtl ? -40 : -trailW, -4);
        p.setFont(listFont(o.font, 13, QFont::DemiBold));
        // The title is shortened in the middle, so the file's ending stays readable.
        p.drawText(QRectF(texts.left(), texts.top(), texts.width(), texts.height() / 2), start | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(title, Qt::ElideMiddle, int(texts.width())));
        p.setPen(ChatAppColors::textMuted());
        p.setFont(small);
        p.drawText(QRectF(texts.left(), texts.center().y(), texts.width(), texts.height() / 2), start | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(subtitle, Qt::ElideRight, int(texts.width())));
        // Painted with the small font and muted pen set for the subtitle above, the same font that
        // trailW was measured with.
        if (!trailing.isEmpty() || downloadMark) {
            const QRectF tr(rtl ? a.rect.left() : a.rect.right() - trailW, a.rect.top(), trailW, a.rect.height());
            if (downloadMark) symbols::paint(p, u"download", QRectF(tr.center().x() - 10, tr.center().y() - 10, 20, 20), ChatAppColors::textMuted());
            else p.drawText(tr, Qt::AlignCenter, trailing);
        }
    }
    for (const auto& c : L.chips) {
        p.setPen(c.mine ? QPen(QColor(0xAF, 0x8B, 0x3A), 1) : QPen(Qt::NoPen));
        p.setBrush(c.mine ? (ChatAppColors::isLight() ? QColor(0xF3, 0xE3, 0xBE) : ChatAppColors::accentMuted()) : ChatAppColors::surfaceMuted());
        p.drawRoundedRect(c.rect, c.rect.height() / 2, c.rect.height() / 2);
        p.setPen(ChatAppColors::textPrimary());
        p.setFont(body);
        // The number shows only from 2 upwards: one reaction is the bare emoji, three are the
        // emoji, a space and 3.
        const QString label = c.count > 1 ? emojiForm(c.emoji) + QLatin1Char(' ') + chatIsolated(QString::number(c.count)) : emojiForm(c.emoji);
        p.drawText(c.rect, Qt::AlignCenter, label);
    }
    if (!L.meta.isNull()) {
        p.setFont(small);
        p.setPen(ChatAppColors::textMuted());
        QRectF textRect = L.meta;
        // Only one's own messages carry a tick; on others the time has the whole line.
        if (L.own) {
            // The tick sits after the time, at the end side.
            const QRectF tick(rtl ? L.meta.left() : L.meta.right() - 20, L.meta.top(), 20, L.meta.height());
            QStringView glyph = u"done";
            QColor color = ChatAppColors::textMuted();
            // The order matters: a failed or pending message never shows as read.
            // peerReadThroughSeq marks everything up to it as read: at 12, messages 10 and 12 get
            // the double tick and 13 the single one. A seq below 1 never counts as read.
            if (m.failed) {
                glyph = u"error_outline";
                color = ChatAppColors::negative();
            } else if (m.pending) {
                glyph = u"schedule";
            } else if (m.seq >= 1 && s.peerReadThroughSeq && *s.peerReadThroughSeq >= m.seq) {
                glyph = u"done_all";
                color = ChatAppColors::isLight() ? QColor(0x2B, 0x8F, 0xD6) : ChatAppColors::accentSoft();
            }
            const qreal side = std::min<qreal>(16, tick.height() + 2);
            symbols::paint(p, glyph, QRectF(tick.center().x() - side / 2, tick.center().y() - side / 2, side, side), color);
            // Keeps the time clear of the tick: its 20 px and a 2 px gap.
            textRect = L.meta.adjusted(rtl ? 22 : 0, 0, rtl ? 0 : -22, 0);
            p.setPen(ChatAppColors::textMuted());
        }
        p.drawText(textRect, end | Qt::AlignVCenter, L.metaText);
    }
    if (!L.failure.isNull()) {
        p.setPen(ChatAppColors::negative());
        p.setFont(small);
        // The offer to retry by tapping appears only for messages without attachments, though the
        // view sends failedBubbleActivated for both.
        p.drawText(L.failure, start | Qt::AlignVCenter, m.hasAttachments()
                                                           ? tr2(QStringLiteral("فشل إرسال المرفق"), QStringLiteral("Attachment failed to send"))
                                                           : tr2(QStringLiteral("فشل الإرسال — انقر للإعادة"), QStringLiteral("Failed to send — tap to retry")));
    }
}
