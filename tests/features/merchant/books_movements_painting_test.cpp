/*
 * Paints ledger rows with the real delegate onto a device that records the drawn strings. The test
 * changes a day's total and then the row width between paints, and checks that no text kept from
 * an earlier paint is drawn again.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/ledger_movements_view.h"
#include "tests/support/text_recorder.h"

namespace {

// Date, entry id and amount are fixed, so two days made with one title differ in their net alone
// and give the same rows.
LedgerDay movementsDay(qint64 net, const QString& title) {
    LedgerDay d;
    d.date = QStringLiteral("2025-03-04");
    d.netMinor = net;
    MerchantLedgerEntry e;
    e.id = QStringLiteral("e1");
    e.entryType = QStringLiteral("RELEASE");
    e.category = LedgerCategory::sale;
    e.isIncoming = true;
    e.amountMinor = 1250;
    e.dealTitle = title;
    e.createdAt = QStringLiteral("2025-03-04T10:15:00.000Z");
    d.entries.push_back(e);
    return d;
}

// Model and delegate come from the caller, so whatever they keep from one paint is still there at
// the next. The width sets both the device and the row.
std::vector<DrawnText> paintRow(const LedgerMovementsModel& model, LedgerMovementsDelegate& delegate, int row, int width) {
    TextRecorder rec(QSize(width, 100));
    QPainter p(&rec);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 82);
    option.direction = Qt::LeftToRight;
    option.font = p.font();
    delegate.paint(&p, option, model.index(row));
    p.end();
    return rec.texts;
}

bool anyContains(const std::vector<DrawnText>& texts, const QString& part) {
    for (const DrawnText& t : texts)
        if (t.text.contains(part)) return true;
    return false;
}

// Rows keep their shaped texts between frames: a further page that changes a kept day's net,
// or a wider list, draws the new text.
TEST(BooksMovementsPainting, KeptRowsDrawTheirNewTotalsAndFollowTheWidth) {
    LedgerMovementsModel model;
    LedgerMovementsDelegate delegate([](int) { return 0; });
    const QString title = QStringLiteral("Classic wrist watch with a leather strap and a steel case");
    model.setDays({movementsDay(1500, title)}, false, true);
    ASSERT_EQ(model.rowAt(1).kind, LedgerMovementsModel::Kind::day);
    EXPECT_TRUE(anyContains(paintRow(model, delegate, 1, 420), books::money(1500)));

    model.setDays({movementsDay(-2750, title)}, false, true);  // the same rows, a new total
    const auto day = paintRow(model, delegate, 1, 420);
    EXPECT_TRUE(anyContains(day, books::money(-2750)));
    EXPECT_FALSE(anyContains(day, books::money(1500)));

    // Narrow comes first on purpose: a shortened text that was kept would then show up in the wide
    // paint and fail it.
    const auto narrow = paintRow(model, delegate, 2, 320);
    EXPECT_FALSE(anyContains(narrow, title)) << "elided in a narrow list";
    EXPECT_TRUE(anyContains(paintRow(model, delegate, 2, 1000), title)) << "whole once the list is wide";
}

}  // namespace
