/*
 * Fetches the merchant's visit report and shows it as a card: the total, the change against the
 * week before, a bar chart, counts by kind and the most visited products. The card binds to
 * merchantVisitsProvider in its constructor, hides on an error or missing data, and otherwise has
 * present() clear and rebuild its content. The functions in merchant_visits keep arithmetic and
 * wording apart from the widgets, and the chart paints from its own list of daily counts.
 */
#include "app/features/merchant/presentation/home/merchant_visits_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/merchant/presentation/showroom/showroom_widgets.h"
#include "app/core/widgets/shown_with_holder.h"

namespace merchant_visits {

// 150 views after 120 give 25, and 90 after 120 give -25. The sum is done in double because
// integer division would cut the fraction before rounding: 1 after 3 is -66.67 and becomes -67.
std::optional<qint64> changePercent(qint64 views, qint64 previous) {
    if (previous == 0) return std::nullopt;
    return qint64(std::round(double(views - previous) * 100.0 / double(previous)));  // std::round: halves away from zero
}

// The busiest day gets 39 + 3 = 42 px, exactly the fixed height of the chart, so these numbers and
// that height must change together. With a busiest day of 10, a day of 5 gets 22.5 px. The test
// also avoids a division by zero.
double barHeight(qint64 dayViews, qint64 busiest) { return busiest > 0 ? double(dayViews) * 39.0 / double(busiest) + 3.0 : 3.0; }

// On an empty range max_element returns end(), which must not be dereferenced.
qint64 busiestDay(const std::vector<qint64>& daily) { return daily.empty() ? 0 : *std::max_element(daily.begin(), daily.end()); }

QString caption(const std::optional<qint64>& change) {
    if (!change) return tr2(QStringLiteral("زيارة"), QStringLiteral("visits"));
    // The sign is dropped because the wording carries it: -25 reads "visits — 25% fewer than last
    // week". Zero takes the last return and reads "0% more than last week".
    const QString n = QString::number(std::llabs(*change));
    if (*change < 0)
        return tr2(QStringLiteral("زيارة — أقلّ بـ") + n + QStringLiteral("٪ من الأسبوع الماضي"),
                   QStringLiteral("visits — ") + n + QStringLiteral("% fewer than last week"));
    return tr2(QStringLiteral("زيارة — أكثر بـ") + n + QStringLiteral("٪ من الأسبوع الماضي"),
               QStringLiteral("visits — ") + n + QStringLiteral("% more than last week"));
}

}  // namespace merchant_visits

using showroom::label;
using showroom::setTextColor;

MerchantVisitsChart::MerchantVisitsChart(std::vector<qint64> daily, QWidget* parent) : QWidget(parent), daily_(std::move(daily)) {
    setObjectName(QStringLiteral("merchantVisitsChart"));
    setFixedHeight(42);
}

void MerchantVisitsChart::paintEvent(QPaintEvent*) {
    // Also protects the division by the number of days below.
    if (daily_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor accent = QColor::fromRgba(BrandColors::gold);
    const qint64 busiest = merchant_visits::busiestDay(daily_);
    const qreal slot = qreal(width()) / qreal(daily_.size());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t i = 0; i < daily_.size(); ++i) {
        const qreal h = merchant_visits::barHeight(daily_[i], busiest);
        // The first day sits at the reading start. With 7 days on 280 px a slot is 40 px, so day 0
        // starts at x = 0 from left to right and at x = 240 from right to left.
        const qreal x = rtl ? width() - (qreal(i) + 1) * slot : qreal(i) * slot;
        QColor c = accent;
        // A day without visits still has its 3 px stub, so it is drawn fainter to set it apart
        // from a day with few.
        c.setAlphaF(daily_[i] > 0 ? 0.75 : 0.18);
        p.setBrush(c);
        // 2 px stay free on each side, which makes a 40 px slot a 36 px bar; in a very narrow
        // chart a bar keeps at least 1 px.
        p.drawRoundedRect(QRectF(x + 2, height() - h, std::max<qreal>(1, slot - 4), h), 3, 3);
    }
}

MerchantVisitsCard::MerchantVisitsCard(di::ProviderContainer& container, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("merchantVisitsCard"));
    setFrameShape(QFrame::StyledPanel);
    hide();
    // The constructor installs the layout on the card. present() casts layout() to this type
    // unchecked, so another kind of layout here needs a change there.
    new QVBoxLayout(this);
    di::bindTo<di::AsyncValue<BizVisitsDto>>(bindings_, container, merchantVisitsProvider, [this](const di::AsyncValue<BizVisitsDto>& v) {
        // An error hides the card even if an older report is still held.
        if (v.hasError() || !v.hasData()) {
            hide();
            return;
        }
        present(*v.data());
    });
}

void MerchantVisitsCard::present(const BizVisitsDto& v) {
    auto* col = static_cast<QVBoxLayout*>(layout());
    // takeAt() passes ownership of the item, but deleting an item does not delete its widget, so
    // the widgets are released separately. Rows are emptied one level deep, which matches what is
    // built below; a layout nested deeper would leave its widgets behind on the card.
    while (QLayoutItem* item = col->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget()) w->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    const AppPalette& pal = AppTheme::of(this).palette;
    auto* header = label(QString(), 14, true);
    symbols::setWithIcon(header, u"visibility",
                         tr2(QStringLiteral("من زار صفحاتك — آخر ٧ أيام"), QStringLiteral("Who visited your pages — last 7 days")));
    col->addWidget(header);
    // Without views this week the comparison is skipped too, so a fall from 120 to 0 shows the
    // hint and not "100% fewer".
    if (v.views == 0) {
        auto* none = label(tr2(QStringLiteral("لم يفتح أحد معرضك أو منتجاتك أو سجلّ ثقتك هذا الأسبوع بعد. شارك رابط معرضك مع زبائنك."),
                               QStringLiteral("Nobody opened your showroom, products or trust record this week yet. Share your showroom link with your customers.")));
        none->setObjectName(QStringLiteral("merchantVisitsNone"));
        col->addWidget(none);
    } else {
        auto* row = new QHBoxLayout;
        auto* total = label(bidi::ltr(QString::number(v.views)), 28, true);
        total->setObjectName(QStringLiteral("merchantVisitsTotal"));
        total->setWordWrap(false);
        row->addWidget(total, 0, Qt::AlignBottom);
        const std::optional<qint64> change = merchant_visits::changePercent(v.views, v.previousViews);
        auto* cap = label(merchant_visits::caption(change), 13);
        cap->setObjectName(QStringLiteral("merchantVisitsChange"));
        // No comparison gets the neutral colour, a fall the negative one; a rise and an unchanged
        // week both get the positive one.
        setTextColor(cap, QColor::fromRgba(!change ? pal.textSecondary : *change < 0 ? pal.negative : pal.positive));
        row->addWidget(cap, 1, Qt::AlignBottom);
        col->addLayout(row);
        col->addWidget(new MerchantVisitsChart(v.daily));
        auto* counts = label(tr2(QStringLiteral("المعرض "), QStringLiteral("Showroom ")) + QString::number(v.showroomViews) + QStringLiteral("    ") +
                                 tr2(QStringLiteral("المنتجات "), QStringLiteral("Products ")) + QString::number(v.productViews) + QStringLiteral("    ") +
                                 tr2(QStringLiteral("سجلّ الثقة "), QStringLiteral("Trust record ")) + QString::number(v.trustViews) + QStringLiteral("    ") +
                                 tr2(QStringLiteral("ضغطات «اشترِ» "), QStringLiteral("«Buy» taps ")) + QString::number(v.buyClicks),
                             12);
        counts->setObjectName(QStringLiteral("merchantVisitsCounts"));
        col->addWidget(counts);
        if (!v.topProducts.empty()) {
            col->addWidget(label(tr2(QStringLiteral("أكثر المنتجات زيارة"), QStringLiteral("Most visited products")), 13, true));
            for (const BizVisitProductDto& p : v.topProducts) {
                auto* line = new QHBoxLayout;
                auto* title = label(QString(), 13);
                title->setWordWrap(false);
                // The label is created empty so that its own font can measure the title, which is
                // then cut to a fixed 220 px whatever the card's width.
                title->setText(title->fontMetrics().elidedText(p.title, Qt::ElideRight, 220));
                line->addWidget(title, 1);
                const QString views = QString::number(p.views), taps = QString::number(p.buyClicks);
                line->addWidget(label(tr2(views + QStringLiteral(" زيارة · ") + taps + QStringLiteral(" «اشترِ»"),
                                          views + QStringLiteral(" visits · ") + taps + QStringLiteral(" «Buy»")),
                                      12));
                col->addLayout(line);
            }
        }
    }
    auto* note = label(tr2(QStringLiteral("نعدّ الزيارات فقط — لا نعرف ولا نحفظ من الزائر."),
                           QStringLiteral("We only count visits — we neither know nor keep who the visitor is.")),
                       11);
    setTextColor(note, QColor::fromRgba(pal.textMuted));
    col->addWidget(note);
    // Comes after the content is built, so the card is not shown while still empty.
    widgets::setShownWithHolder(this, true);
}

// The repository is looked up when the provider runs, not when this constant is created at
// start-up.
const di::FutureProvider<BizVisitsDto> merchantVisitsProvider{
    "merchantVisitsProvider", [](di::Ref& ref) { return ref.watch(merchantStoreRepositoryProvider)->fetchVisits(); }, true};
