/*
 * Builds the performance page as a scrolled column, made anew from each value of the totals read.
 * While that read is loading or has failed, the page's slot holds a spinner or a retry message, so
 * the other parts appear only once the totals are in. The rating, the share note and the visitors
 * are PerformancePart widgets, each bound to its own provider and swapping its own content, so a
 * failure in one leaves the rest standing. The free functions turn plain values or one async value
 * into new widgets without a parent, which the caller's layout then takes over.
 */
#include "app/features/marketer/presentation/marketer_performance_screen.h"
#include "app/core/money/display_formats.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace marketer {

namespace {

// A rounded tile or panel: its fill and a one-pixel border.
class PerformanceBox : public QWidget {
public:
    // The box has no parent until a layout or a page adopts it. Only the border varies between a
    // highlighted tile and a plain one; the fill is shared.
    explicit PerformanceBox(QColor border, qreal radius = 16) : border_(border), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A one-pixel pen is centred on its path, so the path is pulled in by half a pixel on each
        // side. For a box 100 wide it runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to
        // 100; on the bare rectangle the outer half of the line would be clipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
        p.fillPath(shape, domain_look::panelFill());
        p.setPen(QPen(border_, 1));
        p.drawPath(shape);
    }

private:
    QColor border_;
    qreal radius_;
};

QLabel* performanceIcon(const char16_t* name, const QColor& color, int px) {
    auto* l = new QLabel;
    symbols::setGlyph(l, name, px);
    // `name()` writes the colour as #rrggbb, so kTeal (0xFF4DD2B5) becomes #4dd2b5; the alpha byte
    // has no place in that form.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    return l;
}

// An icon beside a large value over a small label; a highlighted tile is gold throughout.
QWidget* performanceStat(const char16_t* icon, const QString& value, const QString& label, bool highlighted, const QString& name) {
    const QColor gold = QColor::fromRgba(domain_look::kGold);
    auto* tile = new PerformanceBox(highlighted ? gold : domain_look::panelBorder());
    tile->setObjectName(name);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(performanceIcon(icon, highlighted ? gold : domain_look::textSecondary(), 26), 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    // The value is marked left to right so that its digits and signs keep their order when the
    // page is Arabic.
    auto* v = domain_look::text(bidi::ltr(value), 22, 800, 1, highlighted ? gold : domain_look::textMain());
    // The figure's name comes from the tile's: "marketerStatVisits" gives
    // "marketerStatVisitsValue", so the number can be found apart from its tile.
    v->setObjectName(name + QStringLiteral("Value"));
    col->addWidget(v);
    col->addWidget(domain_look::text(label, 12, 400, 1, domain_look::textSecondary()));
    row->addLayout(col, 1);
    return tile;
}

QWidget* performanceHeading(const QString& text) { return domain_look::text(text, 16, 800, 1, domain_look::textMain()); }

QWidget* performanceCommissions(const MarketerPerformance& perf) {
    auto* panel = new PerformanceBox(domain_look::panelBorder());
    panel->setObjectName(QStringLiteral("marketerCommissionTotals"));
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(14, 6, 14, 6);
    col->setSpacing(0);
    const std::vector<CommissionTotalRow> rows = commissionTotalRows(perf);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CommissionTotalRow& r = rows[i];
        auto* line = new QWidget;
        // Rows are named by position from 0, so a row added in the middle of commissionTotalRows
        // renames the ones after it.
        line->setObjectName(QStringLiteral("marketerTotal_%1").arg(i));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 10, 0, 10);
        h->addWidget(domain_look::text(r.label, r.emphasised ? 15 : 14, r.emphasised ? 700 : 400, 1,
                                       r.emphasised ? QColor::fromRgba(domain_look::kGold) : domain_look::textSecondary()),
                     1);
        // The amount keeps its order in Arabic.
        h->addWidget(domain_look::text(moneyRun(r.amount), r.emphasised ? 18 : 14, r.emphasised ? 800 : 600, 1,
                                       r.emphasised ? QColor::fromRgba(domain_look::kGold) : domain_look::textMain()));
        col->addWidget(line);
        // A rule goes between rows and not after the last: three rows get two rules, a single row
        // none.
        if (i + 1 < rows.size()) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setFixedHeight(1);
            col->addWidget(rule);
        }
    }
    return panel;
}

// A part of the page that follows its own read: `build` gives what to show, or null for nothing.
template <class T>
class PerformancePart : public QWidget {
public:
    // Rebuilds the content on each value delivered, loading and failed ones included; `build`
    // decides what each state looks like. The slot has to be made before the binding, as the
    // callback puts its widgets there.
    PerformancePart(di::ProviderContainer& c, const di::FutureProvider<T>& provider, std::function<QWidget*(const di::AsyncValue<T>&)> build) {
        // Only as tall as what it shows; the page's end takes the rest.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        slot_ = new QVBoxLayout(this);
        slot_->setContentsMargins(0, 0, 0, 0);
        di::bindTo<di::AsyncValue<T>>(bindings_, c, provider, [this, build](const di::AsyncValue<T>& v) {
            QWidget* next = build(v);
            // A null becomes an empty widget, so the next value has a widget to replace.
            if (!next) next = new QWidget;
            workspace_ui::replaceIn(slot_, shown_, next);
        });
    }

private:
    QVBoxLayout* slot_;
    QWidget* shown_ = nullptr;
    // Declared last and so destroyed first: the binding ends before the fields its callback uses.
    di::Bindings bindings_{this};
};

QWidget* performanceCutNote(const di::AsyncValue<std::optional<qint64>>& v) {
    // `*v.data()` is the optional and `**v.data()` the number in it. The last test asks whether a
    // share is given, not whether it is above zero, so a share of 0 still reaches cutNoteText.
    // Loading and failure both show nothing.
    if (v.isLoading() || !v.hasData() || !*v.data()) return nullptr;
    auto* note = domain_look::text(cutNoteText(**v.data()), 12, 400, 3, domain_look::textSecondary());
    note->setObjectName(QStringLiteral("marketerCutNote"));
    return note;
}

QWidget* performanceAttributionRow(const MarketerAttribution& a) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("marketerAttribution"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(10);
    const bool done = a.isConverted();
    h->addWidget(performanceIcon(done ? u"check_circle" : u"schedule", done ? QColor::fromRgba(kTeal) : QColor::fromRgba(kGrey), 20));
    h->addWidget(domain_look::text(attributionLabel(a), 14, done ? 700 : 400, 1, domain_look::textMain()), 1);
    // Without a date no label is added, and the stretch on the label before it takes the whole
    // remaining width.
    if (const std::optional<QString> date = attributionDate(a))
        h->addWidget(domain_look::text(bidi::ltr(*date), 12, 400, 1, domain_look::textSecondary()));
    return row;
}

// The tests run in a fixed order: a settled failure, then loading or no value, then an empty list,
// then the rows. An error that is still marked as loading falls past the first test to the
// spinner. `v.data()` is read only after the first two tests.
QWidget* performanceAttributions(const di::AsyncValue<std::vector<MarketerAttribution>>& v) {
    if (v.hasError() && !v.isLoading())
        return domain_look::text(tr2(QStringLiteral("تعذّر تحميل القائمة."), QStringLiteral("Could not load the list.")), 13, 400, 2,
                                 domain_look::textSecondary());
    if (!v.hasData() || v.isLoading()) {
        auto* box = new QWidget;
        auto* l = new QHBoxLayout(box);
        l->addWidget(new AppSpinner, 0, Qt::AlignCenter);
        return box;
    }
    if (v.data()->empty())
        return domain_look::text(tr2(QStringLiteral("لم يصل أحد عبر روابطك بعد."), QStringLiteral("Nobody has arrived through your links yet.")), 13,
                                 400, 2, domain_look::textSecondary());
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("marketerAttributions"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const std::vector<MarketerAttribution>& all = *v.data();
    // Takes the first kShownAttributions entries in the order they came and leaves out the rest; a
    // shorter list is shown whole. The cast keeps both sides of the comparison unsigned.
    for (std::size_t i = 0; i < all.size() && i < std::size_t(kShownAttributions); ++i) col->addWidget(performanceAttributionRow(all[i]));
    return box;
}

// The rating panel: a small gap while loading or failed, "No rating yet" without one.
QWidget* marketerRatingPanel(const di::AsyncValue<std::optional<MarketerRating>>& v) {
    if (v.isLoading() || !v.hasData()) {
        auto* gap = new QWidget;
        gap->setFixedHeight(8);
        return gap;
    }
    auto* panel = new DomainPanel(tr2(QStringLiteral("تقييمي"), QStringLiteral("My rating")));
    panel->setObjectName(QStringLiteral("marketerRatingPanel"));
    // The read succeeded and holds no rating, which is not a failure: the panel appears and says
    // so.
    if (!*v.data()) {
        panel->body()->addWidget(domain_look::text(
            tr2(QStringLiteral("لا تقييم بعد — سيظهر بعد أوّل زياراتك ومبيعاتك."), QStringLiteral("No rating yet — it appears after your first visits and sales.")), 13,
            400, 3, domain_look::textSecondary()));
        return panel;
    }
    // Only lines flagged teal pass a colour; for the others nullopt leaves the choice to
    // DomainStatRow.
    for (const RatingLine& l : ratingLines(**v.data()))
        panel->body()->addWidget(new DomainStatRow(l.label, l.value, l.teal ? std::optional<QColor>(QColor::fromRgba(kTeal)) : std::nullopt));
    return panel;
}

}  // namespace

MarketerPerformanceScreen::MarketerPerformanceScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("marketerPerformanceScreen"));
    // The callbacks run after this constructor has returned, so they hold a pointer to the
    // container, which has to outlive the screen.
    di::ProviderContainer* cp = &c;
    // Pulling down loads the totals and the visitors again; the rating and the share stay.
    const auto reload = [cp] {
        cp->invalidate(marketerPerformanceProvider);
        cp->invalidate(marketerAttributionsProvider);
    };
    // The page is made before the binding below, whose callback writes into `page_`.
    page_ = new MarketerPage(c, tr2(QStringLiteral("أدائي"), QStringLiteral("My performance")), QStringLiteral("marketer.performance"), reload);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<MarketerPerformance>>(bindings_, c, marketerPerformanceProvider, [this, cp](const di::AsyncValue<MarketerPerformance>& v) {
        // An error counts only once loading is over, so a retry in progress shows the spinner. The
        // retry button invalidates the totals alone, since the visitors have their own read.
        if (v.hasError() && !v.isLoading()) {
            page_->showMessage(loadFailedText(), QStringLiteral("trending_up"), [cp] { cp->invalidate(marketerPerformanceProvider); },
                               QStringLiteral("marketerPerformanceError"));
            return;
        }
        // A reload that still carries the earlier data also ends here, so old figures are not
        // shown as current.
        if (!v.hasData() || v.isLoading()) {
            page_->showLoading();
            return;
        }
        const MarketerPerformance& perf = *v.data();
        // scrollPage hands back the scroll area and, through `col`, the column to fill.
        QVBoxLayout* col = nullptr;
        QScrollArea* scroll = workspace_ui::scrollPage(&col);
        // New parts are made each time the totals arrive, and each starts its own binding.
        col->addWidget(new PerformancePart<std::optional<MarketerRating>>(*cp, marketerRatingProvider, &marketerRatingPanel));
        auto* pair = new QHBoxLayout;
        pair->setSpacing(12);
        pair->addWidget(performanceStat(u"touch_app", QString::number(perf.visits), tr2(QStringLiteral("زيارة"), QStringLiteral("visits")), false,
                                        QStringLiteral("marketerStatVisits")),
                        1);
        pair->addWidget(performanceStat(u"handshake", QString::number(perf.completedSales), tr2(QStringLiteral("صفقة تمّت"), QStringLiteral("completed deals")),
                                        true, QStringLiteral("marketerStatSales")),
                        1);
        col->addLayout(pair);
        col->addWidget(performanceStat(u"trending_up", fractionPercent(perf.conversion), tr2(QStringLiteral("نسبة التحويل"), QStringLiteral("Conversion rate")),
                                       false, QStringLiteral("marketerStatConversion")));
        col->addSpacing(4);
        col->addWidget(performanceHeading(tr2(QStringLiteral("عمولاتك"), QStringLiteral("Your commissions"))));
        col->addWidget(performanceCommissions(perf));
        col->addWidget(new PerformancePart<std::optional<qint64>>(*cp, marketerCutProvider, &performanceCutNote));
        col->addSpacing(4);
        col->addWidget(performanceHeading(tr2(QStringLiteral("من جلبتهم"), QStringLiteral("Who you brought"))));
        col->addWidget(new PerformancePart<std::vector<MarketerAttribution>>(*cp, marketerAttributionsProvider, &performanceAttributions));
        // The stretch takes the leftover height; with the parts' Maximum policy this keeps them at
        // the height of their content.
        col->addStretch();
        // Swapped in last, once the column is complete.
        page_->showContent(scroll);
    });
}

}  // namespace marketer
