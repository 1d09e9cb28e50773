/*
 * Turns commission rows into a scrolling list of painted cards. The screen watches
 * marketerCommissionsProvider through bindings_ and switches the page between loading, an error
 * with a retry, an empty message and a new EarningList. Rows go into the list's model, and
 * EarningDelegate reads them back from there while painting. earningCardTexts does the wording
 * both for the painted card and for the row text handed to the model, so the two stay alike. A
 * reload only invalidates the provider; the new value arrives through the same binding.
 */
#include "app/features/marketer/presentation/marketer_earnings_screen.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_ui.h"

namespace marketer {

namespace {

constexpr int kEarningGap = 10;
// The card's share of a row. A row is 104 + 10 = 114 px high, and the gap stays unpainted at its
// bottom.
constexpr int kEarningHeight = 104;

// Amounts and dates keep their order inside right-to-left text.
void drawLtr(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align) {
    // The direction is forced here, so align must already name the real side; paint resolves it
    // through MirroredGeometry first. NoWrap keeps a long amount on one line, as the boxes are one
    // line high.
    QTextOption o(align);
    o.setTextDirection(Qt::LeftToRight);
    o.setWrapMode(QTextOption::NoWrap);
    p.drawText(box, text, o);
}

}  // namespace

QColor earningToneColor(EarningTone tone) {
    switch (tone) {
    case EarningTone::teal: return QColor::fromRgba(kTeal);
    case EarningTone::gold: return QColor::fromRgba(domain_look::kGold);
    case EarningTone::amber: return QColor::fromRgba(kAmber);
    // Grey leaves the switch for the shared return, which also serves a value outside the listed
    // tones.
    case EarningTone::grey: break;
    }
    return QColor::fromRgba(kGrey);
}

EarningCardTexts earningCardTexts(const MarketerCommissionRow& row) {
    EarningCardTexts t;
    t.pill = earningStatusLabel(row.status);
    if (row.createdAt) t.date = earningDate(*row.createdAt);
    t.amount = formatMinorUnits(MinorUnits(row.commissionMinor));
    // A net of zero is still a net: it is formatted and sets hasNet. Only an absent net gives the
    // dash, and hasNet lets paint choose the colour without comparing texts.
    t.hasNet = row.netMinor.has_value();
    t.net = row.netMinor ? formatMinorUnits(MinorUnits(*row.netMinor)) : QStringLiteral("—");
    t.tone = earningToneColor(earningTone(row.status));
    return t;
}

void EarningDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = dynamic_cast<const VectorListModel<MarketerCommissionRow>*>(index.model());
    // A model of another type or a row past the end paints nothing. Leaving before save() keeps
    // save and restore paired.
    if (!model || index.row() >= int(model->items.size())) return;
    const EarningCardTexts t = earningCardTexts(model->items[std::size_t(index.row())]);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 px border on whole pixels. In a 114 px row the card
    // is 114 - 0.5 - 10.5 = 103 px high.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -kEarningGap - 0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    p.fillPath(shape, domain_look::panelFill());
    QColor border = t.tone;
    border.setAlphaF(0.6f);
    p.setPen(QPen(border, 1));
    p.drawPath(shape);
    const QRectF inner = card.adjusted(14, 12, -14, -12);
    const MirroredGeometry g(option.direction, inner);
    const Qt::Alignment start = g.horizontal(Qt::AlignLeading) | Qt::AlignVCenter;
    const Qt::Alignment end = g.horizontal(Qt::AlignTrailing) | Qt::AlignVCenter;

    // The state pill, then the date beside it.
    QFont f = option.font;
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    // 10 px of air on each side of the label. For a label 50 px wide the pill takes 70 px and the
    // date starts at 80. The font must be set before measuring, or the width would not fit the
    // drawn text.
    const qreal pillW = QFontMetricsF(f).horizontalAdvance(t.pill) + 20;
    const QRectF pill = g.rect(QRectF(inner.left(), inner.top(), pillW, 24));
    QColor fill = t.tone;
    fill.setAlphaF(0.16f);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 12, 12);
    p.fillPath(pillShape, fill);
    p.setPen(t.tone);
    p.drawText(pill, Qt::AlignCenter, t.pill);
    if (t.date) {
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.setPen(domain_look::textSecondary());
        drawLtr(p, g.rect(QRectF(inner.left() + pillW + 10, inner.top(), 120, 24)), *t.date, start);
    }

    // "Commission" over the amount at the start; "Your net" over the net at the end.
    const qreal labelsY = inner.top() + 34;
    // All boxes are laid out as if left to right, and g.rect mirrors them; the two halves then
    // swap sides together with start and end.
    const qreal half = inner.width() / 2;
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.setPen(domain_look::textSecondary());
    p.drawText(g.rect(QRectF(inner.left(), labelsY, half, 18)), int(start), tr2(QStringLiteral("العمولة"), QStringLiteral("Commission")));
    p.drawText(g.rect(QRectF(inner.left() + half, labelsY, half, 18)), int(end), tr2(QStringLiteral("صافيك"), QStringLiteral("Your net")));
    f.setPixelSize(20);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(domain_look::textMain());
    // The amount and the smaller net end on the same line: 34 + 18 + 28 and 34 + 20 + 26 are both
    // 80 px below the top of inner. Change the offsets as a pair.
    drawLtr(p, g.rect(QRectF(inner.left(), labelsY + 18, half, 28)), t.amount, start);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(t.hasNet ? QColor::fromRgba(kTeal) : QColor::fromRgba(kGrey));
    drawLtr(p, g.rect(QRectF(inner.left() + half, labelsY + 20, half, 26)), t.net, end);
    p.restore();
}

QSize EarningDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every row has the same height, which setUniformItemSizes in EarningList relies on. The
    // delegate's parent is the list, so the width is worked out from it.
    return fullWidthRowSize(parent(), kEarningHeight + kEarningGap);
}

EarningList::EarningList(QWidget* parent)
    : QListView(parent),
      model_(new VectorListModel<MarketerCommissionRow>(
          [](const MarketerCommissionRow& r) {
              // Pill, amount and net joined by commas; the date is left out, and a row without a
              // net ends in the dash.
              const EarningCardTexts t = earningCardTexts(r);
              return t.pill + QStringLiteral(", ") + t.amount + QStringLiteral(", ") + t.net;
          },
          [](const MarketerCommissionRow& r) { return r.status; }, this)) {
    setObjectName(QStringLiteral("marketerEarningsList"));
    setAccessibleName(tr2(QStringLiteral("الأرباح"), QStringLiteral("Earnings")));
    setModel(model_);
    setItemDelegate(new EarningDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void EarningList::setRows(std::vector<MarketerCommissionRow> rows) { model_->reset(std::move(rows)); }

MarketerEarningsScreen::MarketerEarningsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("marketerEarningsScreen"));
    di::ProviderContainer* cp = &c;
    // Captures the container's pointer, so the container has to outlive the page and its retry
    // button.
    const auto reload = [cp] { cp->invalidate(marketerCommissionsProvider); };
    page_ = new MarketerPage(c, tr2(QStringLiteral("أرباحي"), QStringLiteral("Earnings")), QStringLiteral("marketer.earnings"), reload);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<std::vector<MarketerCommissionRow>>>(
        bindings_, c, marketerCommissionsProvider, [this, reload](const di::AsyncValue<std::vector<MarketerCommissionRow>>& v) {
            // The order matters: an error counts only once loading has ended, so a retry shows the
            // loading state instead of the old error. A reload also hides rows that are already
            // there.
            if (v.hasError() && !v.isLoading()) {
                page_->showMessage(loadFailedText(), QStringLiteral("receipt_long"), reload, QStringLiteral("marketerEarningsError"));
            } else if (!v.hasData() || v.isLoading()) {
                page_->showLoading();
            } else if (v.data()->empty()) {
                page_->showMessage(tr2(QStringLiteral("لا أرباح بعد."), QStringLiteral("No earnings yet.")), QStringLiteral("receipt_long"), {},
                                   QStringLiteral("marketerEarningsEmpty"));
            } else {
                auto* box = new QWidget;
                auto* col = new QVBoxLayout(box);
                col->setContentsMargins(16, 12, 16, 12);
                auto* list = new EarningList;
                // Copies the rows, as the value belongs to the provider; setRows then moves that
                // copy into the model.
                list->setRows(*v.data());
                col->addWidget(list);
                page_->showContent(box);
                // A new list is made for each loaded value, and the QPointer turns null once its
                // list is deleted.
                list_ = list;
            }
        });
}

}  // namespace marketer
