// Painting the ledger page's lines: each bubble's geometry, its words, images, tick and
// the approve and reject buttons, and their hits.
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/core/money/display_formats.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"
#include "app/platform/system_opener.h"
#include "app/features/ledger/presentation/screens/ledger_page_support.h"
#include "app/core/widgets/app_symbols.h"

// --- painting the lines ---

namespace {

// Measures and paints the rows of the ledger list and turns a click on the approve or reject
// button into a callback. Size, painting and hit testing work out the geometry afresh from the
// model's row and the row's width, in coordinates that start at the row's top left, so a button is
// hit where it was drawn. The painter walks down the same blocks, with the same heights and gaps,
// as the geometry adds up, so a change to a block's height has to be made in both. Picture state
// comes from the model and is not kept here, so a row's height can change between two calls.
struct LedgerBubbleGeometry {
    QRectF bubble;
    QRectF approve;
    QRectF reject;
    qreal height = 0;
};

// Fonts take whole pixels, so the size is rounded to the nearest: the footer's 11.5 becomes 12.
QFont ledgerPageFont(qreal px, int weight, bool strike = false) {
    QFont f;
    f.setPixelSize(int(px + 0.5));
    f.setWeight(QFont::Weight(weight));
    f.setStrikeOut(strike);
    return f;
}

// The message's own words win over the note, and a body of blanks counts as no body. The result is
// trimmed, so callers can take isEmpty() to mean the line has no words at all.
QString ledgerLineText(const ChatLedgerLineDto& l) {
    if (l.sourceMessage && l.sourceMessage->body && !l.sourceMessage->body->trimmed().isEmpty())
        return l.sourceMessage->body->trimmed();
    return l.note.value_or(QString()).trimmed();
}

QString ledgerClock(const ChatLedgerLineDto& l) {
    // The day separators in ledgerLineRows pick their time the same way, so the clock and the day
    // above it belong to the same moment.
    const std::optional<QDateTime> t = l.sourceMessage && l.sourceMessage->sentAt ? l.sourceMessage->sentAt : l.createdAt;
    const QString s = ledgerTime(t);
    // The day is already on the separator, so what follows the last space is kept: a text like "3
    // May 14:05" would leave "14:05". A text with no space is kept whole.
    const qsizetype sp = s.lastIndexOf(u' ');
    return sp < 0 ? s : s.mid(sp + 1);
}

// The status tick's icon: two ticks once approved, one while pending.
QString ledgerTick(const ChatLedgerLineDto& l) {
    if (l.status == ledger_wire::approved) return QStringLiteral("done_all");
    if (l.status == ledger_wire::pending) return QStringLiteral("done");
    // Any other status, rejected included, has no tick, and the footer text then gets the full
    // inner width.
    return QString();
}

// Rich text of a line's words with the numbers in the side colour.
QString ledgerNumbersHtml(const QString& text, const QColor& color, bool crossed) {
    // One strike tag wraps the whole text, so the coloured numbers are crossed out along with the
    // words.
    QString html = crossed ? QStringLiteral("<s>") : QString();
    for (const LedgerTextPiece& p : ledgerTextWithNumbers(text)) {
        // Both branches escape the piece before joining it, so a message containing "<b>" shows
        // those characters and does not change the markup around it.
        if (p.number)
            html += QStringLiteral("<span style=\"color:%1;font-weight:900\">%2</span>").arg(color.name(), p.text.toHtmlEscaped());
        else
            html += p.text.toHtmlEscaped();
    }
    if (crossed) html += QStringLiteral("</s>");
    return html;
}

// What a bubble shows, with its words already in the interface's language. An empty string or a
// false flag means the block is absent and takes no height. The geometry and the painter both
// build it from the same line, which is how they agree on the blocks.
struct LedgerBubbleContent {
    QString textHtml;
    QString amount;
    // True when the line has no words: the amount then stands in for them, larger and without its
    // label.
    bool amountAlone = false;
    QString confirm;
    QString rejected;
    QString footer;
    QString tick;  // icon name, drawn at the footer's end
    int images = 0;
    // Whether the approve and reject buttons stand inside the bubble, which costs 40 pixels of
    // height at its foot.
    bool decide = false;
};

LedgerBubbleContent ledgerBubbleContent(const ChatLedgerPageDto& page, const ChatLedgerLineDto& l) {
    const bool en = RuntimeLocalizations::isEnglish();
    LedgerBubbleContent c;
    // A struck line and a rejected one are both crossed out, though the rejected one also gets a
    // reason line and a fainter bubble.
    const bool crossed = l.struck || l.status == ledger_wire::rejected;
    const QColor side = l.owesMe() ? ChatAppColors::positive() : ChatAppColors::negative();
    const QString text = ledgerLineText(l);
    if (!text.isEmpty()) c.textHtml = ledgerNumbersHtml(text, side, crossed);
    // The amount gets a line of its own when there are no words, or when the words are found not
    // to show it, so the same figure is not read twice.
    if (text.isEmpty() || !ledgerTextShowsAmount(text, l.amountMinor)) {
        const QString a = ledgerAmount(l.amountMinor, page.currency, en);
        c.amountAlone = text.isEmpty();
        c.amount = c.amountAlone ? a : tr2(QStringLiteral(u"المبلغ: "), QStringLiteral("Amount: ")) + moneyRun(a);
    }
    if (l.confirmMessage && l.confirmMessage->body && !l.confirmMessage->body->trimmed().isEmpty())
        c.confirm = l.confirmMessage->body->trimmed();
    // The reason is optional, so a missing or empty one leaves the bare word without its colon.
    if (l.status == ledger_wire::rejected)
        c.rejected = l.rejectReason && !l.rejectReason->isEmpty()
                         ? tr2(QStringLiteral(u"مرفوض: "), QStringLiteral("Rejected: ")) + *l.rejectReason
                         : tr2(QStringLiteral(u"مرفوض"), QStringLiteral("Rejected"));
    // The parts run in reading order: due date, the author's name when it is not me, then the
    // clock. The tick is kept apart because it is drawn as an icon and not as text.
    QStringList footer;
    // Said as a due date, so it is not read as the day the line was written.
    if (l.dueOn) footer << tr2(QStringLiteral(u"يستحق "), QStringLiteral("Due ")) + ledgerDueLabel(l.dueOn, en);
    if (!l.authorIsMe) footer << (page.peer ? page.peer->displayName.value_or(QString()) : QString());
    footer << ledgerClock(l);
    c.tick = ledgerTick(l);
    c.footer = footer.join(QStringLiteral("  "));
    c.images = int(ledgerLineImages(l.sourceMessage).size());
    c.decide = ledgerLineMayDecide(page, l);
    return c;
}

// Space between the bubble's edge and its content on all four sides. A bubble 320 wide therefore
// has 320 - 2 * 12 = 296 for its text and pictures.
constexpr qreal kLedgerBubblePad = 12;

// At most 240 wide and 200 high, narrower when the bubble's inner width is below 240. The height
// and the painter must ask for a picture with this same box, or the space kept for it would not
// fit what is drawn.
QSize ledgerLineImageBox(qreal inner) { return QSize(int(std::min(inner, 240.0)), 200); }

// A picture once its bytes are here; a 60-high box while loading or when it failed.
qreal ledgerLineImageHeight(const LedgerLinesModel& model, const ChatAttachment& a, qreal inner) {
    ChatAttachmentImages* images = model.images();
    // A missing image store is treated like a picture that is not ready. The row changes height
    // once the picture can be had, so its size hint has to be asked for again then.
    if (!images || images->status(a, model.page().conversationId) != ChatAttachmentImages::Status::ready) return 60;
    const QPixmap px = images->picture(a.id, model.page().conversationId, ledgerLineImageBox(inner));
    return px.isNull() ? 60 : px.height();
}

// Wrapping decides the height, so the text is laid out in a throwaway document at the given width.
// The width and pixel size must be those the painter uses, or the blocks below would overlap or
// drift apart.
qreal ledgerHtmlHeight(const QString& html, qreal width, qreal px) {
    QTextDocument d;
    d.setDefaultFont(ledgerPageFont(px, 400));
    d.setHtml(html);
    d.setTextWidth(width);
    return d.size().height();
}

// The rectangles count from the row's top left, not from the list's. Approve and reject stay empty
// when the line cannot be decided, and the painter and the hit test both rely on that instead of
// asking again.
LedgerBubbleGeometry ledgerBubbleGeometry(const LedgerLinesModel& model, int row, qreal width) {
    LedgerBubbleGeometry g;
    const LedgerLineRow& r = model.row(row);
    // A separator has no line behind it, so it must leave before the page's lines are indexed. Its
    // 34 pixels are the 22 of the day pill with 6 above and 6 below.
    if (r.separator) {
        g.height = 34;
        return g;
    }
    const ChatLedgerLineDto& l = model.page().lines[size_t(r.line)];
    const bool decide = ledgerLineMayDecide(model.page(), l);
    // A strike is a centred strip and not a bubble on one side. In a row 400 wide it is min(376,
    // 360) = 360 wide and starts at 20.
    if (l.isStrike()) {
        const qreal w = std::min(width - 24, 360.0);
        g.bubble = QRectF((width - w) / 2, 4, w, 36);
        // The strip ends at 40 and 4 more are left before the buttons. With buttons the row is 44
        // + 40 + 6 = 90 high, without them 50.
        qreal h = 44;
        if (decide) {
            g.approve = QRectF(g.bubble.left(), h, 120, 32);
            g.reject = QRectF(g.bubble.left() + 128, h, 120, 32);
            h += 40;
        }
        g.height = h + 6;
        return g;
    }
    const LedgerBubbleContent c = ledgerBubbleContent(model.page(), l);
    // Four fifths of the row, held between 120 and 420: a row of 400 gives 320, one of 600 gives
    // 420 instead of 480, and one of 100 gives 120.
    const qreal bw = std::max(120.0, std::min(width * 0.8, 420.0));
    const qreal inner = bw - 2 * kLedgerBubblePad;
    qreal h = kLedgerBubblePad;
    // From here on the blocks are added in the order they are painted, each with the gap that
    // follows it.
    for (const ChatAttachment& a : ledgerLineImages(l.sourceMessage)) h += ledgerLineImageHeight(model, a, inner) + 6;
    if (!c.textHtml.isEmpty()) h += ledgerHtmlHeight(c.textHtml, inner, 15) + 4;
    if (!c.amount.isEmpty()) h += (c.amountAlone ? 26 : 20) + 4;
    // The confirming words are 8 narrower than the bubble's inside, which leaves room for the
    // coloured bar beside them.
    if (!c.confirm.isEmpty()) h += ledgerHtmlHeight(c.confirm.toHtmlEscaped(), inner - 8, 13) + 6;
    if (!c.rejected.isEmpty()) h += 20;
    h += 18;  // footer
    if (c.decide) h += 40;
    h += kLedgerBubblePad;
    // The side follows who owes and not the language: what is owed to me is on the right in both
    // reading directions, 8 from the edge.
    const qreal left = l.owesMe() ? width - bw - 8 : 8;
    g.bubble = QRectF(left, 4, bw, h);
    if (c.decide) {
        // Counted up from the bubble's foot, because the blocks above vary in height. Of the 40
        // pixels reserved, 6 are left above the button, 32 are the button and 2 are left below it.
        g.approve = QRectF(left + kLedgerBubblePad, 4 + h - kLedgerBubblePad - 34, 110, 32);
        g.reject = QRectF(left + kLedgerBubblePad + 118, 4 + h - kLedgerBubblePad - 34, 110, 32);
    }
    // The bubble starts 4 down and 6 are left under it. A line with just an amount and no buttons
    // has a bubble of 12 + 26 + 4 + 18 + 12 = 72 and a row of 82.
    g.height = h + 10;
    return g;
}

void ledgerPaintButton(QPainter* p, const QRectF& r, const QString& label, const QColor& fill, const QColor& ink,
                       bool enabled) {
    p->setPen(Qt::NoPen);
    // The fill's own alpha is scaled, so the transparent reject button stays transparent when
    // disabled: 0 * 0.4 is still 0. A fixed 0.4 would turn it into a grey box.
    p->setBrush(enabled ? fill : ledgerPageAlpha(fill, fill.alphaF() * 0.4));
    p->drawRoundedRect(r, 10, 10);
    p->setPen(enabled ? ink : ledgerPageAlpha(ink, 0.5));
    p->setFont(ledgerPageFont(13, 700));
    p->drawText(r, Qt::AlignCenter, label);
}

}  // namespace

QSize LedgerLinesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked, so the delegate must sit directly on a LedgerLinesModel; a proxy
    // model in between would break it.
    const auto* model = static_cast<const LedgerLinesModel*>(index.model());
    // A size can be asked for before the view has a width. 400 stands in then, since the text
    // needs some width to wrap at.
    const qreal w = option.rect.width() > 0 ? option.rect.width() : 400;
    return QSize(int(w), int(ledgerBubbleGeometry(*model, index.row(), w).height + 0.5));
}

void LedgerLinesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const LedgerLinesModel*>(index.model());
    const LedgerLineRow& r = model->row(index.row());
    const bool en = RuntimeLocalizations::isEnglish();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the row's corner, so the rectangles of ledgerBubbleGeometry can be drawn
    // as they are.
    p->translate(option.rect.topLeft());
    const qreal width = option.rect.width();
    if (r.separator) {
        p->setFont(ledgerPageFont(12, 600));
        // Measured with the painter's font, so the font has to be set first. The 24 leaves 12 on
        // either side of the label.
        const qreal tw = QFontMetricsF(p->font()).horizontalAdvance(r.dayLabel) + 24;
        const QRectF pill((width - tw) / 2, 6, tw, 22);
        p->setPen(Qt::NoPen);
        p->setBrush(ChatAppColors::surface());
        p->drawRoundedRect(pill, 11, 11);
        p->setPen(ChatAppColors::textSecondary());
        p->drawText(pill, Qt::AlignCenter, r.dayLabel);
        // This early way out needs its own restore, or the moved origin would carry over to the
        // next row.
        p->restore();
        return;
    }
    const ChatLedgerPageDto& page = model->page();
    const ChatLedgerLineDto& l = page.lines[size_t(r.line)];
    const LedgerBubbleGeometry g = ledgerBubbleGeometry(*model, index.row(), width);
    const bool busy = model->busy();
    if (l.isStrike()) {
        // The amount shown is that of the struck line, not of the strike. When that line is not on
        // the page, zero is shown.
        const std::optional<QString> struckMinor =
            r.struckLine ? page.lines[size_t(*r.struckLine)].amountMinor : std::optional<QString>(QStringLiteral("0"));
        const QString amount = moneyRun(ledgerAmount(struckMinor, page.currency, en));
        const QString text = (en ? QStringLiteral("A line of ") + amount + QStringLiteral(" was struck")
                                 : QStringLiteral(u"شُطب سطر ") + amount) +
                             QStringLiteral(" · ") + ledgerClock(l);
        p->setPen(Qt::NoPen);
        p->setBrush(ChatAppColors::surface());
        p->drawRoundedRect(g.bubble, 12, 12);
        p->setPen(ChatAppColors::textSecondary());
        p->setFont(ledgerPageFont(13, 500));
        p->drawText(g.bubble, Qt::AlignCenter, text);
    } else {
        const LedgerBubbleContent c = ledgerBubbleContent(page, l);
        const bool rejected = l.status == ledger_wire::rejected;
        const bool crossed = l.struck || rejected;
        const QColor side = l.owesMe() ? ChatAppColors::positive() : ChatAppColors::negative();
        QPainterPath path;
        path.addRoundedRect(g.bubble, 16, 16);
        p->setPen(Qt::NoPen);
        // A rejected line gets less than half the usual tint, so it recedes behind the lines that
        // count.
        const qreal tint = rejected ? 0.06 : 0.14;
        p->setBrush(ledgerPageAlpha(side, tint));
        p->drawPath(path);
        // Text on the bubble reads on the bubble's own tint over the page.
        const QColor page0 = ChatAppColors::background();
        // Mixes the opaque colour that the translucent fill gives over the page, since contrast
        // has to be judged against what is seen. A channel of 1.0 on the page and 0.2 in the side
        // colour gives 1.0 - 0.8 * 0.14 = 0.888.
        const QColor bubbleGround = QColor::fromRgbF(page0.redF() + (side.redF() - page0.redF()) * tint,
                                                     page0.greenF() + (side.greenF() - page0.greenF()) * tint,
                                                     page0.blueF() + (side.blueF() - page0.blueF()) * tint);
        const QColor sideInk = readableOn(side, bubbleGround, ChatAppColors::palette());
        const qreal inner = g.bubble.width() - 2 * kLedgerBubblePad;
        // The top of the next block. Each block below moves it on by exactly what the geometry
        // added for it.
        qreal y = g.bubble.top() + kLedgerBubblePad;
        const qreal x = g.bubble.left() + kLedgerBubblePad;
        for (const ChatAttachment& a : ledgerLineImages(l.sourceMessage)) {
            const qreal h = ledgerLineImageHeight(*model, a, inner);
            const QPixmap px = model->images() ? model->images()->picture(a.id, page.conversationId, ledgerLineImageBox(inner)) : QPixmap();
            if (!px.isNull()) {
                QPainterPath clip;
                const QRectF box(x, y, px.width(), px.height());
                clip.addRoundedRect(box, 10, 10);
                // The clip is undone after the picture; otherwise its rounded box would cut off
                // everything drawn later in the row.
                p->save();
                p->setClipPath(clip);
                p->drawPixmap(box.topLeft(), px);
                p->restore();
            } else {
                // While loading the box is a small square with an ellipsis. In any other state
                // without a picture it is wider, to hold the label. Both are 60 high, as the
                // geometry assumes.
                const bool loading = model->images() &&
                                     model->images()->status(a, page.conversationId) == ChatAttachmentImages::Status::loading;
                const QRectF box(x, y, loading ? 60.0 : std::min(inner, 240.0), 60);
                p->setBrush(ChatAppColors::surfaceMuted());
                p->drawRoundedRect(box, 10, 10);
                p->setPen(ChatAppColors::textSecondary());
                p->setFont(ledgerPageFont(12, 500));
                p->drawText(box, Qt::AlignCenter,
                            loading ? QStringLiteral("…")
                                    : tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer screenshot")));
                // The label needed a pen; without this reset a second placeholder would be drawn
                // with an outline.
                p->setPen(Qt::NoPen);
            }
            y += h + 6;
        }
        if (!c.textHtml.isEmpty()) {
            QTextDocument d;
            d.setDefaultFont(ledgerPageFont(15, 400));
            // The style sheet has to be in place before setHtml, because it is applied while the
            // HTML is read in.
            d.setDefaultStyleSheet(QStringLiteral("body{color:%1;}").arg(ChatAppColors::textPrimary().name()));
            d.setHtml(QStringLiteral("<body>") + c.textHtml + QStringLiteral("</body>"));
            d.setTextWidth(inner);
            QTextOption o = d.defaultTextOption();
            o.setTextDirection(option.direction);
            d.setDefaultTextOption(o);
            p->save();
            // The document draws from the origin, so the painter is moved to the block's corner
            // for this one call.
            p->translate(x, y);
            d.drawContents(p);
            p->restore();
            y += d.size().height() + 4;
        }
        if (!c.amount.isEmpty()) {
            const qreal h = c.amountAlone ? 26 : 20;
            p->setPen(sideInk);
            // The words carry their strike in the HTML, but this amount is plain text, so it is
            // crossed out through the font.
            p->setFont(ledgerPageFont(c.amountAlone ? 20 : 14, 800, crossed));
            p->drawText(QRectF(x, y, inner, h), Qt::AlignVCenter | Qt::AlignLeading, c.amount);
            y += h + 4;
        }
        if (!c.confirm.isEmpty()) {
            const qreal h = ledgerHtmlHeight(c.confirm.toHtmlEscaped(), inner - 8, 13);
            p->setPen(Qt::NoPen);
            p->setBrush(ChatAppColors::info());
            // The bar stands where reading starts. With an inner width of 296, right to left puts
            // it at 293 to 296 with the text in 0 to 288; left to right puts it at 0 to 3 with the
            // text from 8.
            const bool rtl = option.direction == Qt::RightToLeft;
            p->drawRect(QRectF(rtl ? x + inner - 3 : x, y, 3, h));
            p->setPen(ChatAppColors::textSecondary());
            p->setFont(ledgerPageFont(13, 400));
            p->drawText(QRectF(rtl ? x : x + 8, y, inner - 8, h), Qt::TextWordWrap | Qt::AlignLeading, c.confirm);
            y += h + 6;
        }
        if (!c.rejected.isEmpty()) {
            p->setPen(ChatAppColors::negative());
            p->setFont(ledgerPageFont(13, 700));
            p->drawText(QRectF(x, y, inner, 20), Qt::AlignVCenter | Qt::AlignLeading, c.rejected);
            y += 20;
        }
        p->setPen(ChatAppColors::textMuted());
        p->setFont(ledgerPageFont(11.5, 500));
        QRectF footerBox(x, y, inner, 18);
        if (!c.tick.isEmpty()) {
            // The tick ends the footer, on the reading end of the bubble.
            const qreal side = 16;
            const bool footerRtl = option.direction == Qt::RightToLeft;
            const qreal tickX = footerRtl ? x : x + inner - side;
            symbols::paint(*p, c.tick, QRectF(tickX, y + 1, side, side),
                           l.status == ledger_wire::approved ? ChatAppColors::positive() : ChatAppColors::textMuted());
            // The text gives up the tick's 16 pixels and a gap of 4 on the tick's side, so a long
            // name cannot run under the icon.
            footerBox = footerRtl ? footerBox.adjusted(side + 4, 0, 0, 0) : footerBox.adjusted(0, 0, -side - 4, 0);
        }
        p->drawText(footerBox, Qt::AlignVCenter | Qt::AlignLeading, c.footer);
    }
    // Shared by strikes and ordinary bubbles: the geometry has already placed the buttons under
    // the strip or inside the bubble.
    if (!g.approve.isEmpty()) {
        // The outlined button stands on the page or inside a tinted bubble: it reads on both.
        const QColor negative = ChatAppColors::negative();
        const QColor page0 = ChatAppColors::background();
        const QColor tinted = QColor::fromRgbF(page0.redF() + (negative.redF() - page0.redF()) * 0.14,
                                               page0.greenF() + (negative.greenF() - page0.greenF()) * 0.14,
                                               page0.blueF() + (negative.blueF() - page0.blueF()) * 0.14);
        // The ink is fitted to the plain page first and the result then to the tinted ground, so
        // one colour serves both places.
        const QColor rejectInk =
            readableOn(readableOn(negative, page0, ChatAppColors::palette()), tinted, ChatAppColors::palette());
        // While the page is busy the buttons are dimmed here, and editorEvent ignores clicks on
        // them.
        ledgerPaintButton(p, g.approve, tr2(QStringLiteral(u"اعتمدها"), QStringLiteral("Approve")),
                          ChatAppColors::positive(), Qt::white, !busy);
        ledgerPaintButton(p, g.reject, tr2(QStringLiteral(u"ليست صحيحة"), QStringLiteral("Not right")), QColor(Qt::transparent),
                          rejectInk, !busy);
    }
    p->restore();
}

bool LedgerLinesDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* lm = static_cast<LedgerLinesModel*>(model);
    const LedgerLineRow& r = lm->row(index.row());
    // A separator must be ruled out before its line is looked up. While busy, the release is
    // ignored, so a second decision is not sent during the first.
    if (r.separator || lm->busy()) return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    // The mouse position counts from the view's corner and the rectangles from the row's: a
    // release at y 250 in a row that starts at 200 is tested at 50.
    const QPointF at = me->position() - QPointF(option.rect.topLeft());
    const LedgerBubbleGeometry g = ledgerBubbleGeometry(*lm, index.row(), option.rect.width());
    // Copied and not referenced, because the callback may lead to a new page being set on the
    // model, which replaces the lines.
    const ChatLedgerLineDto line = lm->page().lines[size_t(r.line)];
    // Without buttons the rectangles are null and contain no point, so no separate check is
    // needed.
    if (g.approve.contains(at) && onApprove) {
        onApprove(line);
        return true;
    }
    if (g.reject.contains(at) && onReject) {
        onReject(line);
        return true;
    }
    // A release outside the buttons is left unhandled.
    return false;
}
