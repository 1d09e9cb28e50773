#include <gtest/gtest.h>

#include "app/core/widgets/date_range_sheet.h"

TEST(DateRangeSelectionTest, BoundsInitialRangeAndClicks) {
    const QDate first(2022, 1, 1);
    const QDate last(2025, 3, 14);
    // No initial range: nothing is chosen until two days are picked; the calendar opens on the last day.
    DateRangeSelection fresh(first, last, std::nullopt);
    EXPECT_FALSE(fresh.range());
    EXPECT_EQ(fresh.start(), last);

    // An initial range outside the bounds is held within them.
    DateRangeSelection held(first, last, DateRange{QDate(2020, 5, 1), QDate(2026, 1, 1)});
    ASSERT_TRUE(held.range());
    EXPECT_EQ(*held.range(), (DateRange{first, last}));

    // A click after a whole range starts a new one; a second click before it swaps the ends.
    held.click(QDate(2025, 3, 10));
    EXPECT_FALSE(held.range());
    held.click(QDate(2025, 3, 2));
    EXPECT_EQ(*held.range(), (DateRange{QDate(2025, 3, 2), QDate(2025, 3, 10)}));
    held.click(QDate(2025, 3, 14));
    held.click(QDate(2025, 3, 14));
    EXPECT_EQ(*held.range(), (DateRange{QDate(2025, 3, 14), QDate(2025, 3, 14)}));  // one day
    held.click(QDate(2030, 1, 1));  // beyond the last day
    EXPECT_EQ(held.start(), last);
}
