/*
 * Draws an amount as one row of pieces (whole part, smaller fraction, currency label, or a mask
 * when hidden), each with its own font and colour. One function builds the pieces in their order
 * on screen, and measuring, scaling and painting each rebuild the row from it, so nothing is
 * cached and sizes match what is drawn. Changing the text or options must therefore refresh the
 * spoken name, the layout hint and the picture together.
 */
#include "app/core/widgets/money_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include "app/core/money/money_amount.h"
#include "app/core/money/money_write.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/accessible_names.h"

namespace {
constexpr qreal kCurrencyGap = 6;
constexpr qreal kFractionFade = 0.62;

QColor laidOver(const QColor& fg, const QColor& bg) {
    const qreal a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}

// The fraction is fainter than the whole part, but still reads (4.5:1) on each of the look's
// grounds where the whole part does: a mid tone such as the gold loses less of itself.
qreal fractionAlpha(const QColor& color, const AppPalette& look) {
    const QColor grounds[] = {QColor::fromRgba(look.background), QColor::fromRgba(look.surface),
                              QColor::fromRgba(look.surfaceElevated), QColor::fromRgba(look.surfaceMuted)};
    const qreal full = color.alphaF();
    // Starts at the faintest allowed alpha and climbs until each ground passes. An opaque colour
    // tries 0.62, 0.64, 0.66 and so on. Grounds where the full colour itself misses 4.6 are
    // skipped, so if it misses on all four, the first alpha is returned.
    for (qreal alpha = full * kFractionFade; alpha < full; alpha += 0.02) {
        QColor faded = color;
        faded.setAlphaF(float(alpha));
        bool reads = true;
        for (const QColor& g : grounds)
            if (contrastRatio(laidOver(color, g), g) >= 4.6) reads = reads && contrastRatio(laidOver(faded, g), g) >= 4.6;
        if (reads) return alpha;
    }
    return full;
}
}  // namespace

MoneyText::MoneyText(const QString& amountText, const AppTextStyle& baseStyle, const Options& options, QWidget* parent)
    : QWidget(parent), amount_(amountText), base_(baseStyle), options_(options) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(spokenText());
}

QString MoneyText::spokenText() const {
    // While hidden, neither the digits nor the currency reach a screen reader.
    if (!options_.visible) return tr2(QStringLiteral("المبلغ مخفي"), QStringLiteral("Amount hidden"));
    // Heard as the screen shows it, grouping included ("25,205.00 جنيه"): a reader says a
    // grouped number whole.
    const QString amount = a11y::spoken(amount_);
    const QString currency = options_.currencyLabel.trimmed();
    if (currency.isEmpty() || amount.isEmpty()) return amount;
    return options_.currencyFirst ? currency + QLatin1Char(' ') + amount : amount + QLatin1Char(' ') + currency;
}

void MoneyText::setAmountText(const QString& text) {
    amount_ = text;
    setAccessibleName(spokenText());
    // The size hint comes from the text, so the layout has to ask again; the repaint covers a new
    // text of the same width.
    updateGeometry();
    update();
}

void MoneyText::setOptions(const Options& options) {
    options_ = options;
    setAccessibleName(spokenText());
    updateGeometry();
    update();
}

QList<MoneyText::Piece> MoneyText::pieces() const {
    const qreal size = base_.sizeOr(16);
    const QColor color = base_.colorOr(QColor(Qt::white));
    QList<Piece> out;
    if (options_.visible) {
        const auto [whole, fraction] = splitMoneyParts(amount_);
        out.append({Piece::Kind::whole, whole, size, base_.weight, color, 0});
        if (!fraction.isEmpty()) {
            QColor faded = color;
            faded.setAlphaF(float(fractionAlpha(color, AppTheme::of(this).palette)));
            // The trailing 1 is the raise: the fraction sits one unit above the shared baseline.
            out.append({Piece::Kind::fraction, fraction, size * options_.fractionScale, 600, faded, 1});
        }
    } else {
        out.append({Piece::Kind::masked, options_.maskedText, size, base_.weight, color, 0});
    }
    // The label is added for a masked amount too.
    if (!options_.currencyLabel.isEmpty()) {
        const Piece currency{Piece::Kind::currency, options_.currencyLabel, size * 0.42, 700, color, 0};
        // A label after the amount stands at the reading end: in Arabic that is left of the
        // digits, as "1,500.00 جنيه" reads in a sentence. A leading one is always on the left.
        if (options_.currencyFirst || layoutDirection() == Qt::RightToLeft) out.prepend(currency);
        else out.append(currency);
    }
    return out;
}

QFont MoneyText::fontOf(const Piece& p) const {
    AppTextStyle s = base_;
    s.size = p.size;
    s.weight = p.weight;
    // Letter spacing shrinks with the fraction's size, while the currency has a fixed one; the
    // whole part and the mask keep the base style's.
    if (p.kind == Piece::Kind::currency) s.letterSpacing = 0.4;
    else if (p.kind == Piece::Kind::fraction) s.letterSpacing = base_.letterSpacing * options_.fractionScale;
    return s.font(p.text);
}

// Left edge of each piece, unscaled, with a gap on whichever side the currency meets the digits.
// For widths 40, 15 and a trailing currency, the edges are 0, 40 and 61; a leading currency 20
// wide puts the whole part at 26.
QList<qreal> MoneyText::pieceLefts() const {
    QList<qreal> lefts;
    qreal x = 0;
    const QList<Piece> list = pieces();
    for (int i = 0; i < list.size(); ++i) {
        const bool gapBefore = list[i].kind == Piece::Kind::currency && i > 0;
        const bool gapAfterPrev = i > 0 && list[i - 1].kind == Piece::Kind::currency;
        if (gapBefore || gapAfterPrev) x += kCurrencyGap;
        lefts.append(x);
        x += QFontMetricsF(fontOf(list[i])).horizontalAdvance(list[i].text);
    }
    return lefts;
}

QSizeF MoneyText::naturalSize() const {
    const QList<Piece> list = pieces();
    const QList<qreal> lefts = pieceLefts();
    qreal h = 0;
    qreal below = 0;
    for (const Piece& p : list) {
        const QFontMetricsF fm(fontOf(p));
        h = qMax(h, fm.height() + p.raise);
        // Arabic letters drawn in a fallback font reach further under the line than the font's
        // own descent (the "ج" of "ج.م"): the row keeps room for them.
        below = qMax(below, fm.boundingRect(p.text).bottom() - fm.descent());
    }
    h += qMax<qreal>(0, qCeil(below));
    const qreal w = list.isEmpty() ? 0 : lefts.last() + QFontMetricsF(fontOf(list.last())).horizontalAdvance(list.last().text);
    return {w, h};
}

qreal MoneyText::fitScale() const {
    if (!options_.scaleDownToFit) return 1.0;
    const qreal w = naturalSize().width();
    // A row 200 wide in a widget 150 wide is drawn at 0.75. The floor keeps the scale above zero
    // when the widget has no width yet.
    return (w <= width() || w <= 0) ? 1.0 : qMax<qreal>(0.05, width() / w);
}

QSize MoneyText::sizeHint() const {
    const QSizeF s = naturalSize();
    // Rounding up plus one spare pixel means a widget given its hint never has to scale down: 80.2
    // asks for 82.
    return {qCeil(s.width()) + 1, qCeil(s.height())};
}

QSize MoneyText::minimumSizeHint() const {
    // A row that can scale may be squeezed to 24 pixels wide, but its height stays that of the
    // unscaled row.
    return options_.scaleDownToFit ? QSize(qMin(sizeHint().width(), 24), sizeHint().height()) : sizeHint();
}

void MoneyText::paintEvent(QPaintEvent*) {
    const QList<Piece> list = pieces();
    const QList<qreal> lefts = pieceLefts();
    const QSizeF natural = naturalSize();
    const qreal scale = fitScale();
    // The line's own height, without the room kept under it for letters that reach below.
    qreal line = 0;
    for (const Piece& piece : list) line = qMax(line, QFontMetricsF(fontOf(piece)).height() + piece.raise);
    // With `ink` the whole row takes that one colour, as the shadow needs; without it each piece
    // keeps its own.
    auto drawRow = [&](QPainter& p, std::optional<QColor> ink) {
        for (int i = 0; i < list.size(); ++i) {
            const QFont f = fontOf(list[i]);
            const QFontMetricsF fm(f);
            qreal top = line - fm.height();  // bottom line
            if (options_.crossAlignment & Qt::AlignTop) top = 0;
            else if (options_.crossAlignment & Qt::AlignVCenter) top = (line - fm.height()) / 2;
            p.setFont(f);
            p.setLayoutDirection(Qt::LeftToRight);  // amounts read left to right in both languages
            p.setPen(ink.value_or(list[i].color));
            // The point given to drawText is on the baseline, hence the ascent; subtracting the
            // raise moves the piece up.
            p.drawText(QPointF(lefts[i], top + fm.ascent() - list[i].raise), list[i].text);
        }
    };
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal dy = (height() - natural.height() * scale) / 2;
    // The row keeps its left-to-right order; only its place in a wider box follows the direction.
    const qreal spare = qMax<qreal>(0, width() - natural.width() * scale);
    // Moving before scaling keeps the offsets in widget pixels. A row taller than the widget
    // starts at its top edge.
    p.translate(layoutDirection() == Qt::RightToLeft ? spare : 0, qMax<qreal>(0, dy));
    p.scale(scale, scale);
    if (base_.shadow && base_.shadow->color.alpha() > 0) {
        const qreal dpr = devicePixelRatioF();
        const int pad = qCeil(base_.shadow->blur) + 2;
        // The image is in device pixels, with a margin for the blur to spread into: blur 8 gives a
        // pad of 10, so a 100 by 20 row at ratio 2 needs 240 by 80.
        QImage glow(QSize(qCeil((natural.width() + 2 * pad) * dpr), qCeil((natural.height() + 2 * pad) * dpr)),
                    QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            QPainter g(&glow);
            g.scale(dpr, dpr);
            g.translate(pad, pad);
            drawRow(g, base_.shadow->color);
        }
        blurImage(glow, sigmaForBlur(base_.shadow->blur) * dpr);
        // Shifting back by the pad puts the glow under the letters, moved only by the shadow's
        // offset. The painter is already scaled, so the shadow shrinks with the row.
        p.drawImage(QRectF(-pad + base_.shadow->offset.x(), -pad + base_.shadow->offset.y(), glow.width() / dpr,
                           glow.height() / dpr),
                    glow);
    }
    drawRow(p, std::nullopt);
}

// The button has no parent and its click is not connected here: the caller has to do both.
QPushButton* moneyCheckAgainButton() {
    auto* b = new QPushButton(moneyCheckAgainText());
    b->setObjectName(QStringLiteral("moneyCheckAgain"));
    b->setAccessibleName(moneyCheckAgainText());
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
