/*
 * Builds the profit tab as one scrolling column with two sections that load on their own: the
 * period report and the list of daily summaries. Each section hands the current state of its
 * provider to a builder, which answers with an error message, a progress widget or the finished
 * cards. The helpers above the tab function turn plain report structs into those cards and keep no
 * state between calls. The container passed in at the top is handed down to the nested sections
 * and panels, so it has to outlive the page.
 */
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"
#include "app/features/merchant/books/presentation/ledger_screen.h"
#include "app/features/merchant/books/presentation/reports_screen.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

using books::money;

// Joins a count and an amount in minor units with a middle dot: a count of 3 gives "3 · " followed
// by whatever money() makes of the amount.
QString profitCountMoney(qint64 count, qint64 minor) { return QString::number(count) + QStringLiteral(" · ") + money(minor); }

// Both texts arrive translated and formatted, so the block that shows them needs to know nothing
// about amounts or counts.
struct ProfitRow {
    QString label;
    QString value;
};

// Rows appear in the order given. The object name is set only for a non-empty key, so blocks
// without one stay unnamed. The card has no parent yet; the layout it is added to takes care of
// that.
QWidget* profitBlock(const QString& title, const QString& icon, const std::vector<ProfitRow>& rows, bool highlighted = false,
                     const QString& key = QString()) {
    auto* card = new BooksCard(title, icon, highlighted);
    if (!key.isEmpty()) card->setObjectName(key);
    for (const ProfitRow& r : rows) card->body()->addWidget(books_ui::statLine(r.label, r.value));
    return card;
}

// The day's bar, filled from the reading start.
class ProfitDayBar : public QWidget {
public:
    // The fraction is kept as given, with no clamping here, so callers pass a share between 0 and
    // 1. The height of 5 goes with the corner radius of 2.5 used in painting: half the height
    // gives fully round ends.
    ProfitDayBar(double fraction, QColor tone) : fraction_(fraction), tone_(tone) { setFixedHeight(5); }

protected:
    // The full-width track is drawn first and the fill over it; the other order would hide the
    // fill. With a width of 200 and a fraction of 0.25 the fill is 50 wide.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor track = domain_look::panelBorder();
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), 2.5, 2.5);
        // The fill is described as if it began at the left edge, and this maps it to the widget's
        // layout direction, so the drawing code needs no right-to-left branch.
        const MirroredGeometry g(layoutDirection(), QRectF(rect()));
        p.setBrush(tone_);
        p.drawRoundedRect(g.rect(QRectF(0, 0, width() * fraction_, height())), 2.5, 2.5);
    }

private:
    double fraction_;
    QColor tone_;
};

// The scale must be the same for all rows of one list, otherwise the bar lengths of different days
// can't be compared. A net profit of exactly zero takes the green tone, since only values below
// zero turn orange.
QWidget* profitDayRow(const DailySummary& d, qint64 scale) {
    const QColor tone = d.netProfitMinor < 0 ? books_look::orange() : books_look::green();
    auto* card = new BooksCard(QString(), QString());
    // The date makes the name distinct per day, so a single row can be found by it.
    card->setObjectName(QStringLiteral("dailyRow_") + d.summaryDate);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(domain_look::text(bidi::ltr(d.summaryDate), 14, 800, 1, domain_look::textMain()));
    // A day without a change figure gets no chip at all, which keeps it apart from a day whose
    // change is 0: that one shows the up arrow in green.
    if (d.changePct) {
        const bool up = *d.changePct >= 0;
        const QColor chipTone = up ? books_look::green() : books_look::orange();
        QLabel* chip = books_ui::pictoLabel((up ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) +
                                                QString::number(books::changeChipNumber(*d.changePct)) + u'%',
                                            11, 700, chipTone, Qt::LeftToRight);
        chip->setObjectName(QStringLiteral("dailyChange"));
        // Fixed left to right so that the arrow, number and percent sign keep their order when the
        // app runs in Arabic.
        chip->setLayoutDirection(Qt::LeftToRight);
        head->addWidget(chip);
    }
    // The stretch takes the free width, pushing the net amount to the far end of the row while
    // date and chip stay together at the start.
    head->addStretch(1);
    AppText* net = domain_look::text(money(d.netProfitMinor), 14, 800, 1, tone);
    net->setLayoutDirection(Qt::LeftToRight);
    head->addWidget(net);
    card->body()->addLayout(head);
    card->body()->addWidget(new ProfitDayBar(books::dayFraction(d.netProfitMinor, scale), tone));
    // The first four facts are amounts in minor units and go through money(); completed trades is
    // a plain count and must not.
    card->body()->addWidget(books_ui::tinyFacts({
        {tr2(QStringLiteral("مبيعات"), QStringLiteral("Sales")), money(d.grossSalesMinor)},
        {tr2(QStringLiteral("الرسوم"), QStringLiteral("Fees")), money(d.platformFeesMinor)},
        {tr2(QStringLiteral("إعلانات"), QStringLiteral("Ads")), money(d.adSpendMinor)},
        {tr2(QStringLiteral("استرداد"), QStringLiteral("Refunds")), money(d.refundsMinor)},
        {tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed")), QString::number(d.tradesCompleted)},
    }));
    return card;
}

// This section is an extra, so its builder answers with null instead of a progress widget or an
// error message while there is nothing to list. The checks run before the data is read, and the
// emptiness test comes last because it dereferences the value.
QWidget* profitLatestReviews(di::ProviderContainer& c) {
    return new BooksAsyncSection<std::vector<MerchantReview>>(
        c, merchantLatestReviewsProvider, [](const di::AsyncValue<std::vector<MerchantReview>>& v) -> QWidget* {
            if (v.isLoading() || v.hasError() || !v.hasData() || v.data()->empty()) return nullptr;
            auto* card = new BooksCard(tr2(QStringLiteral("آخر التقييمات"), QStringLiteral("Latest reviews")), QStringLiteral("reviews"));
            card->setObjectName(QStringLiteral("latestReviews"));
            for (const MerchantReview& r : *v.data()) {
                // A name made only of spaces counts as missing and falls back to the generic word
                // for a customer.
                const QString name = r.buyerName && !r.buyerName->trimmed().isEmpty() ? r.buyerName->trimmed()
                                                                                       : tr2(QStringLiteral("عميل"), QStringLiteral("Customer"));
                // The second line is the review's comment, or its date when the comment is absent
                // or blank.
                const QString sub = r.comment && !r.comment->trimmed().isEmpty() ? r.comment->trimmed() : bidi::ltr(r.date);
                card->body()->addWidget(books_ui::lineTile(name, books::stars(r.rating), sub, false));
            }
            return card;
        });
}

// Lays out the cards in the order they are added. The late customers and best sellers cards are
// left out when their lists are empty, while the other blocks are added even if their figures are
// zero. The report is only read during this call; the container is passed on to the sections at
// the end.
QWidget* profitReportsView(di::ProviderContainer& c, const MerchantReports& r) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(domain_look::text(tr2(QStringLiteral("آخر ") + QString::number(r.windowDays) + QStringLiteral(" يومًا"),
                                         QStringLiteral("Last ") + QString::number(r.windowDays) + QStringLiteral(" days")),
                                     12, 400, 1, domain_look::textMuted()));
    col->addWidget(profitBlock(tr2(QStringLiteral("الصفقات"), QStringLiteral("Deals")), QStringLiteral("handshake"),
                               {{tr2(QStringLiteral("مكتملة"), QStringLiteral("Completed")), QString::number(r.dealsCompleted)},
                                {tr2(QStringLiteral("قيمة المكتمل"), QStringLiteral("Completed value")), money(r.completedValueMinor)},
                                {tr2(QStringLiteral("الإجمالي"), QStringLiteral("Total")), QString::number(r.dealsTotal)},
                                {tr2(QStringLiteral("صفقاتٌ متنازعٌ عليها"), QStringLiteral("Deals in dispute")), QString::number(r.dealsDisputed)},
                                {tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled")), QString::number(r.dealsCancelled)}}));
    col->addWidget(profitBlock(tr2(QStringLiteral("رسوم CorvelPay"), QStringLiteral("Corvel fees")), QStringLiteral("percent"),
                               {{tr2(QStringLiteral("الرسوم"), QStringLiteral("Fees")), money(r.feesMinor)},
                                {tr2(QStringLiteral("الضريبة"), QStringLiteral("VAT")), money(r.vatMinor)}}));
    col->addWidget(profitBlock(tr2(QStringLiteral("الفواتير"), QStringLiteral("Invoices")), QStringLiteral("receipt"),
                               {{tr2(QStringLiteral("فواتير سُدّدت"), QStringLiteral("Invoices paid")), profitCountMoney(r.invoicesPaidCount, r.invoicesPaidMinor)},
                                {tr2(QStringLiteral("مفتوحة"), QStringLiteral("Open")), profitCountMoney(r.invoicesOpenCount, r.invoicesOpenMinor)}}));
    // The block is highlighted as soon as one instalment is overdue; those that are merely due
    // soon don't trigger it.
    col->addWidget(profitBlock(tr2(QStringLiteral("الأقساط"), QStringLiteral("Instalments")), QStringLiteral("event_repeat"),
                               {{tr2(QStringLiteral("مستحقّة قريبًا"), QStringLiteral("Due soon")),
                                 profitCountMoney(r.instalmentsDueSoonCount, r.instalmentsDueSoonMinor)},
                                {tr2(QStringLiteral("أقساطٌ تأخّرت"), QStringLiteral("Instalments overdue")),
                                 profitCountMoney(r.instalmentsOverdueCount, r.instalmentsOverdueMinor)}},
                               r.instalmentsOverdueCount > 0, QStringLiteral("reportInstalments")));
    if (!r.lateClients.empty()) {
        auto* late = new BooksCard(tr2(QStringLiteral("عملاء متأخّرون"), QStringLiteral("Late customers")), QStringLiteral("person_off"));
        late->setObjectName(QStringLiteral("reportLateClients"));
        for (const LateClient& lc : r.lateClients) {
            // Stays unset when the oldest due date is unknown, so the tile is given no second line
            // rather than a "since" with nothing after it.
            std::optional<QString> since;
            if (lc.oldestDue) since = tr2(QStringLiteral("منذ "), QStringLiteral("since ")) + bidi::ltr(*lc.oldestDue);
            late->body()->addWidget(books_ui::lineTile(lc.name, money(lc.lateMinor), since, true));
        }
        col->addWidget(late);
    }
    // The average rating is optional text; a dash stands in for it, so having no rating doesn't
    // look like a rating of zero.
    col->addWidget(profitBlock(tr2(QStringLiteral("التقييمات"), QStringLiteral("Reviews")), QStringLiteral("star"),
                               {{tr2(QStringLiteral("تقييمات جديدة"), QStringLiteral("New reviews")), QString::number(r.reviewsNewCount)},
                                {tr2(QStringLiteral("التقييم"), QStringLiteral("Rating")), r.avgRating.value_or(QStringLiteral("—"))}}));
    if (!r.topProducts.empty()) {
        auto* top = new BooksCard(tr2(QStringLiteral("أكثر منتجاتك مبيعًا"), QStringLiteral("Your best sellers")), QStringLiteral("emoji_events"));
        top->setObjectName(QStringLiteral("reportTopProducts"));
        for (const TopProduct& p : r.topProducts) {
            top->body()->addWidget(books_ui::lineTile(p.title, books::salesInWords(p.sales, RuntimeLocalizations::isEnglish()), std::nullopt, false));
        }
        col->addWidget(top);
    }
    // Two rows carry a pair of figures: reels then views, and impressions then clicks. For
    // example, 4 reels with 120 views read "4 · 120".
    col->addWidget(profitBlock(tr2(QStringLiteral("الريلز والحملات"), QStringLiteral("Reels & campaigns")), QStringLiteral("trending_up"),
                               {{tr2(QStringLiteral("مقاطع · مشاهدات"), QStringLiteral("Reels / views")),
                                 QString::number(r.reelsCount) + QStringLiteral(" · ") + QString::number(r.reelsViews)},
                                {tr2(QStringLiteral("حملات نشطة"), QStringLiteral("Active campaigns")), QString::number(r.campaignsActiveCount)},
                                {tr2(QStringLiteral("المنصرف"), QStringLiteral("Spent")), money(r.campaignsSpentMinor)},
                                {tr2(QStringLiteral("مرّات الظهور"), QStringLiteral("Impressions")),
                                 QString::number(r.campaignsImpressions) + QStringLiteral(" · ") + QString::number(r.campaignsClicks)}}));
    // Reviews, trust panel and export panel are created here, as part of the report's content, so
    // they appear only once the report itself has loaded.
    col->addWidget(profitLatestReviews(c));
    col->addWidget(makeMerchantTrustPanel(c));
    col->addWidget(new MerchantExportPanel(c));
    return w;
}

}  // namespace

// The column pointer is filled in by scrollPage, so that call has to come before any use of it.
// The two sections watch different providers, and a failure in one leaves the other usable.
QWidget* makeLedgerProfitTab(di::ProviderContainer& c) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    page->setObjectName(QStringLiteral("ledgerProfitTab"));
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(10);
    // The builders outlive this call, so they capture this pointer by value.
    di::ProviderContainer* container = &c;
    col->addWidget(new BooksAsyncSection<MerchantReports>(c, merchantReportsProvider, [container](const di::AsyncValue<MerchantReports>& v) -> QWidget* {
        // An error wins over data that may still be held, so old figures aren't shown as current.
        // Data without an error is shown whether or not a load is running.
        if (v.hasData() && !v.hasError()) return profitReportsView(*container, *v.data());
        if (v.hasError()) {
            // The callback invalidates only the report's provider, leaving the daily summaries
            // alone.
            return books_ui::message(books::loadFailureText(v.error()), [container] { container->invalidate(merchantReportsProvider); },
                                     QStringLiteral("reportsMessage"));
        }
        return books_ui::progress();
    }));
    col->addWidget(new BooksAsyncSection<std::vector<DailySummary>>(
        c, dailySummariesProvider, [container](const di::AsyncValue<std::vector<DailySummary>>& v) -> QWidget* {
            if (v.hasError()) {
                return books_ui::message(books::loadFailureText(v.error()), [container] { container->invalidate(dailySummariesProvider); },
                                         QStringLiteral("dailyMessage"));
            }
            if (!v.hasData()) return books_ui::progress();
            // Both the empty message and the scale work on the filtered list, so a list holding
            // only days without activity also ends in the message.
            const std::vector<DailySummary> active = books::activeDays(*v.data());
            if (active.empty()) return books_ui::message(tr2(QStringLiteral("لا أيام فيها حركة بعد."), QStringLiteral("No trading days yet.")));
            auto* w = new QWidget;
            auto* days = new QVBoxLayout(w);
            days->setContentsMargins(0, 0, 0, 0);
            days->setSpacing(8);
            // Worked out once from the whole list before any row is built, which gives every bar
            // the same measure.
            const qint64 scale = books::dailyScale(active);
            for (const DailySummary& d : active) days->addWidget(profitDayRow(d, scale));
            return w;
        }));
    col->addSpacing(72);
    // Takes up leftover height, so short content stays at the top instead of being spread over the
    // page.
    col->addStretch();
    return page;
}
