/*
 * Shows a balance tile in a card: an icon chip with a label, an amount under them and a caption of
 * up to two lines. The body widget has no layout; one routine, place, both measures and positions
 * its children, so the height it reports and the geometry it applies on resize come from the same
 * sums. Rectangles are worked out from the reading start and mirrored last. The card's accessors
 * cast child() to the body without a check, so the body set in the constructor has to remain the
 * card's child.
 */
#include "app/core/widgets/balance_state_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/money_text.h"

namespace {
constexpr int kChip = 26, kChipGap = 8, kUnder = 6, kAmountGap = 8, kCaptionGap = 4;

class IconChip : public QWidget {
public:
    IconChip(const QIcon& icon, const QColor& accent, const QColor& fill, QWidget* parent)
        : QWidget(parent), icon_(icon), accent_(accent), fill_(fill) {
        setObjectName(QStringLiteral("balanceStateChip"));
        setFixedSize(kChip, kChip);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(shape, fill_);
        // Centred in the chip: (26 - 14) / 2 leaves 6 on each side.
        paintTintedIcon(p, icon_, QRectF(6, 6, 14, 14), accent_);
    }

private:
    QIcon icon_;
    QColor accent_, fill_;
};

// Lays the tile out by hand: the label's place depends on whether it fits beside the chip.
class BalanceStateBody : public QWidget {
public:
    BalanceStateBody(const QString& label, const QString& amount, const QIcon& icon, const QColor& accent, const QColor& chip,
                     const QString& caption, QWidget* parent)
        : QWidget(parent) {
        chip_ = new IconChip(icon, accent, chip, this);
        AppTextStyle ls;
        ls.size = 12;
        ls.weight = 600;
        label_ = new AppText(label, ls, this);
        label_->setObjectName(QStringLiteral("balanceStateLabel"));
        label_->setFallbackColor(AppText::ColorRole::textSecondary);
        AppTextStyle ms;
        ms.size = 16;
        ms.weight = 700;
        ms.tabularFigures = true;
        ms.color = QColor::fromRgba(AppTheme::of(parent).palette.textPrimary);
        MoneyTextOptions mo;
        mo.scaleDownToFit = true;
        amount_ = new MoneyText(amount, ms, mo, this);
        AppTextStyle cs;
        cs.size = 11;
        cs.weight = 500;
        caption_ = new AppText(caption, cs, this);
        caption_->setFallbackColor(AppText::ColorRole::textMuted);
        caption_->setMaxLines(2);
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }

    // The natural width does not depend on the overflow mode, so the mode that place sets cannot
    // sway the next answer. At width 160 the room is 160 - 34 = 126, and a label of exactly 126
    // still counts as fitting.
    bool beside(int width) const {
        // The label's one-line width at the current text size against the room beside the chip.
        return label_->naturalWidth() <= width - (kChip + kChipGap);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {160, place(160, false)}; }
    // At two chips' width, 52, only 18 remain beside the chip, so a label wider than that is
    // measured on its own row.
    QSize minimumSizeHint() const override { return {kChip * 2, place(kChip * 2, false)}; }

    AppText* label_;
    MoneyText* amount_;
    AppText* caption_;
    IconChip* chip_;

protected:
    void resizeEvent(QResizeEvent* e) override { place(e->size().width(), true); }

private:
    // Returns the height needed at this width. With apply false it moves nothing and leaves the
    // label's overflow alone, which size queries rely on: setOverflow calls updateGeometry and
    // would ask for another layout pass from within one.
    int place(int width, bool apply) const {
        const MirroredGeometry geo(layoutDirection(), QRectF(0, 0, width, 1));
        auto set = [&](QWidget* w, const QRectF& logical) {
            // Rounds to whole pixels, as centring the label can give halves: a label 15 high
            // starts at (26 - 15) / 2 = 5.5.
            if (apply) w->setGeometry(geo.rect(logical).toRect());
        };
        const int labelH = label_->sizeHint().height();
        int y;
        set(chip_, QRectF(0, 0, kChip, kChip));
        if (beside(width)) {
            if (apply) label_->setOverflow(AppText::Overflow::ellipsis);
            set(label_, QRectF(kChip + kChipGap, (kChip - labelH) / 2.0, width - kChip - kChipGap, labelH));
            y = kChip;
        } else {
            // On its own row the label has the full width, and shrinks if even that is too little.
            // Shrinking scales only the drawing, so labelH holds in both modes.
            if (apply) label_->setOverflow(AppText::Overflow::scaleDown);
            set(label_, QRectF(0, kChip + kUnder, width, labelH));
            y = kChip + kUnder + labelH;
        }
        // With a label 16 high the amount starts at 26 + 8 = 34 when the label is beside the chip,
        // and at 26 + 6 + 16 + 8 = 56 when it is below.
        y += kAmountGap;
        const int amountH = amount_->sizeHint().height();
        // A short amount keeps its own width; one that asks for 200 in a tile of 160 gets 160, the
        // case scaleDownToFit is set for.
        const int amountW = qMin(width, amount_->sizeHint().width());
        set(amount_, QRectF(0, y, amountW, amountH));  // at the start edge
        y += amountH + kCaptionGap;
        // The caption's size hint covers one line only; asking by width counts the second line
        // when the text wraps.
        const int captionH = caption_->heightForWidth(width);
        set(caption_, QRectF(0, y, width, captionH));
        return y + captionH;
    }
};
}  // namespace

BalanceStateCard::BalanceStateCard(const QString& label, const QString& amountText, const QIcon& icon, const QColor& accent,
                                   const QColor& chipColor, const QString& caption, QWidget* parent)
    : AppCard(nullptr, parent) {
    AppCardOptions o;
    o.padding = QMargins(12, 12, 12, 12);
    o.borderColor = withOpacity(accent, 0.26);
    o.elevated = false;
    setOptions(o);
    setChild(new BalanceStateBody(label, amountText, icon, accent, chipColor, caption, this));
}

bool BalanceStateCard::labelBesideChip() const {
    auto* body = static_cast<BalanceStateBody*>(child());
    // Uses the body's width, the one place was given on resize, since the card's own also takes in
    // the padding.
    return body->beside(body->width());
}
AppText* BalanceStateCard::labelText() const { return static_cast<BalanceStateBody*>(child())->label_; }
MoneyText* BalanceStateCard::amountText() const { return static_cast<BalanceStateBody*>(child())->amount_; }
AppText* BalanceStateCard::captionText() const { return static_cast<BalanceStateBody*>(child())->caption_; }
QWidget* BalanceStateCard::chip() const { return static_cast<BalanceStateBody*>(child())->chip_; }
