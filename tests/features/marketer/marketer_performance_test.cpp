/*
 * Checks the marketer's performance page at two levels: the plain functions that turn totals,
 * ratings and dates into texts, and then the screen that shows them. The screen tests put a sample
 * repository with failure switches behind the provider, open the screen in a visible window and
 * wait for expected texts to appear. A switch works only on reads that start after it is set, so
 * tests set it before open() or before clicking retry. The language is shared by the whole
 * process, so tests choose it first and the fixture ends on Arabic.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_performance_screen.h"
#include "tests/support/run_task.h"

using namespace marketer;
using test_support::spinUntil;

namespace {

// The overrides are coroutines, so a throw is kept in the task and comes out where the task is
// awaited, not at the call.
class PerformanceMarketers : public SampleMarketerRepository {
public:
    bool totalsFail = false, visitorsFail = false, ratingFails = false;
    int attributions = 4;
    QCoro::Task<MarketerPerformance> fetchPerformance() override {
        if (totalsFail) throw MarketerException(QStringLiteral("unavailable"));
        auto t = SampleMarketerRepository::fetchPerformance();
        co_return co_await std::move(t);
    }
    QCoro::Task<std::vector<MarketerAttribution>> fetchAttributions() override {
        if (visitorsFail) throw MarketerException(QStringLiteral("unavailable"));
        // The entries are default-made. With attributions at 0 the list is empty, and the check
        // below keeps out[0] from being touched.
        std::vector<MarketerAttribution> out(static_cast<std::size_t>(attributions));
        if (!out.empty()) out[0].status = QStringLiteral("BOUND_TO_TRADE");
        co_return out;
    }
    QCoro::Task<std::optional<MarketerRating>> fetchRating() override {
        if (ratingFails) throw MarketerException(QStringLiteral("unavailable"));
        auto t = SampleMarketerRepository::fetchRating();
        co_return co_await std::move(t);
    }
};

// Counts only labels that are visible, which in Qt needs their ancestors to be shown too, so text
// in a hidden section is left out. The texts go through bidi::plain so that expected strings can
// be written without direction marks.
QStringList performanceTexts(QWidget* in) {
    QStringList out;
    for (AppText* t : in->findChildren<AppText*>())
        if (t->isVisible()) out << bidi::plain(t->text());
    return out;
}

}  // namespace

TEST(MarketerPerformanceTexts, CommissionRowsRatingLinesAndTheCut) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MarketerPerformance p;
    p.pendingMinor = QStringLiteral("2000");
    p.paidNetMinor = QStringLiteral("150000");
    p.confirmedMinor = QStringLiteral("12.5");  // not an integer
    std::vector<CommissionTotalRow> rows = commissionTotalRows(p);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].amount, QStringLiteral("20.00"));
    // The unreadable "12.5" shows as zero and keeps its row; the row is not dropped.
    EXPECT_EQ(rows[1].amount, QStringLiteral("0.00"));
    EXPECT_EQ(rows[2].label, QStringLiteral("Net paid to you"));
    EXPECT_EQ(rows[2].amount, QStringLiteral("1500.00"));
    EXPECT_TRUE(rows[2].emphasised);
    p.withheldMinor = QStringLiteral("250");
    // A negative amount adds no row: with withheld at 250 and cancelled at -3 the list grows from
    // three rows to four, not five.
    p.cancelledMinor = QStringLiteral("-3");
    rows = commissionTotalRows(p);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].label, QStringLiteral("Withheld"));
    EXPECT_EQ(rows[3].amount, QStringLiteral("2.50"));
    // Cancelled goes ahead of withheld: withheld is still 250 here, yet index 3 now holds the
    // cancelled row.
    p.cancelledMinor = QStringLiteral("1");
    EXPECT_EQ(commissionTotalRows(p)[3].label, QStringLiteral("Cancelled"));

    MarketerRating r;
    r.totalAttributions = 12;
    r.completedSales = 3;
    r.qualityRatio = 0.9;
    EXPECT_EQ(ratingLines(r).size(), 2u);  // no paid or withheld commission yet
    // A single withheld commission is enough to bring in the quality line, where the ratio 0.9 set
    // above reads 90.0%.
    r.withheldCommissions = 1;
    ASSERT_EQ(ratingLines(r).size(), 3u);
    EXPECT_EQ(ratingLines(r)[2].value, QStringLiteral("90.0%"));
    EXPECT_TRUE(ratingLines(r)[1].teal);

    EXPECT_EQ(bidi::plain(cutNoteText(1250)), QStringLiteral("CorvelPay's share of the commission is 12.50% — the net above is after it."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(cutNoteText(1500), QStringLiteral("حصّة CorvelPay من العمولة ") + bidi::ltr(QStringLiteral("15")) + QStringLiteral("٪ — والصافي أعلاه بعد خصمها."));

    MarketerAttribution a;
    // Half an hour before midnight UTC: moving the time to a zone an hour ahead would turn the
    // date into the 8th.
    a.attributedAt = QStringLiteral("2024-03-07T23:30:00Z");
    EXPECT_EQ(attributionDate(a), QStringLiteral("2024-03-07"));
    a.attributedAt.reset();
    EXPECT_EQ(attributionDate(a), std::nullopt);
}

class MarketerPerformanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(
            std::vector<di::Override>{marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(repo))});
        window.setLayout(new QVBoxLayout());
        window.resize(420, 1400);
        window.show();
    }
    void TearDown() override {
        // The screen was built on the container, so it has to go first. It is also a child of the
        // window, which outlives this method and would otherwise destroy it after the container is
        // gone.
        delete screen;
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    MarketerPerformanceScreen* open() {
        auto* s = new MarketerPerformanceScreen(*container, &window);
        window.layout()->addWidget(s);
        screen = s;
        return s;
    }
    bool shows(const QString& text) {
        // Polls because the reads finish later than open() returns; the null check covers the time
        // between two screens.
        return spinUntil([&] { return screen && performanceTexts(screen).contains(text); });
    }
    int attributionRows() { return int(screen->findChildren<QWidget*>(QStringLiteral("marketerAttribution")).size()); }

    std::shared_ptr<PerformanceMarketers> repo = std::make_shared<PerformanceMarketers>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    QWidget* screen = nullptr;
};

TEST_F(MarketerPerformanceTest, TheTotalsTheRatingTheShareAndTheFirstThirtyVisitors) {
    repo->attributions = 45;
    open();
    ASSERT_TRUE(shows(QStringLiteral("Net paid to you")));
    EXPECT_TRUE(shows(QStringLiteral("Marketing quality")));
    EXPECT_TRUE(shows(QStringLiteral("1.8%")));  // 3 of 170: the sales behind the paid, confirmed and withheld lines
    EXPECT_TRUE(shows(QStringLiteral("13.50")));  // the net of the one paid commission
    EXPECT_TRUE(shows(QStringLiteral("Withheld")));
    EXPECT_TRUE(shows(QStringLiteral("Cancelled")));  // the cancelled line's 60.00
    EXPECT_TRUE(shows(QStringLiteral("CorvelPay's share of the commission is 10% — the net above is after it.")));
    EXPECT_TRUE(shows(QStringLiteral("Completed a deal")));
    EXPECT_EQ(attributionRows(), 30);
}

TEST_F(MarketerPerformanceTest, EachSideReadFailsAloneAndFailedTotalsOfferRetry) {
    repo->visitorsFail = true;
    repo->ratingFails = true;
    open();
    ASSERT_TRUE(shows(QStringLiteral("Could not load the list.")));
    EXPECT_TRUE(shows(QStringLiteral("Net paid to you")));
    // Looked up once without waiting, which works because the texts above show that the page is
    // already built.
    EXPECT_FALSE(performanceTexts(screen).contains(QStringLiteral("My rating")));

    delete screen;
    screen = nullptr;
    repo->totalsFail = true;
    repo->visitorsFail = false;
    // Drops the totals read for the first screen, so that the new one has to fetch again and meets
    // the failure.
    container->invalidate(marketerPerformanceProvider);
    open();
    QAbstractButton* retry = nullptr;
    // The lambda stores the button while it waits, since the button does not exist until the
    // failed read has been handled.
    ASSERT_TRUE(spinUntil([&] { return (retry = screen->findChild<QAbstractButton*>(QStringLiteral("domainMessageRetry"))) && retry->isVisible(); }));
    EXPECT_TRUE(shows(QStringLiteral("Could not load marketing data.")));
    // The visitors could be read now, but without the totals their section is not shown at all.
    EXPECT_FALSE(performanceTexts(screen).contains(QStringLiteral("Who you brought")));
    repo->totalsFail = false;
    retry->click();
    EXPECT_TRUE(shows(QStringLiteral("Who you brought")));
    EXPECT_TRUE(shows(QStringLiteral("Completed a deal")));
}
