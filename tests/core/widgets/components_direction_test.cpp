/*
 * Lays widgets out on a page made for Arabic or English and compares where they land, so a layout
 * that does not turn with the language fails. The DirectionTest cases run once with "ar" and once
 * with "en", mostly asserting that a left-to-right comparison equals rtl(), which covers both
 * directions in one line. Positions are read after page.show(). The last test takes no language
 * and checks how AppText copes with too little room.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/widgets/app_filled_button.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/page_header.h"
#include "app/core/widgets/section_header.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/identity_prompts.h"
#include "tests/core/widgets/widget_test_support.h"

namespace {
class DirectionTest : public ::testing::TestWithParam<const char*> {
protected:
    // The parameter is the language code itself: "ar" gives true and "en" false, so a new code in
    // the suite would count as left to right.
    bool rtl() const { return QString::fromLatin1(GetParam()) == QStringLiteral("ar"); }
};
}  // namespace

TEST_P(DirectionTest, LeadingIconsSitAtTheStartEdge) {
    LanguagePage page(QString::fromLatin1(GetParam()));
    auto* col = new QVBoxLayout(page.get());
    auto* pill = new StatePill(QStringLiteral("Active"), Qt::green, appIcon(AppIcon::verified));
    auto* badge = new VerifiedBadge;
    auto* button = new AppFilledButton(appIcon(AppIcon::verifiedUser), QStringLiteral("Go"));
    // The casts give the braced list one element type. The alignment keeps a widget from being
    // stretched across the column, without which its centre would not tell which edge it stands
    // at.
    for (QWidget* w : {static_cast<QWidget*>(pill), static_cast<QWidget*>(badge), static_cast<QWidget*>(button)})
        col->addWidget(w, 0, Qt::AlignLeading);
    page.show();

    EXPECT_EQ(pill->shownLabel(), QStringLiteral("Active"));
    const QRectF icon = pill->iconRect(), label = pill->labelRect();
    EXPECT_EQ(rtl(), icon.left() > label.left()) << "pill icon before the label";
    // The icon's rectangle is in the badge's own coordinates, so it is held against half the
    // badge's width; 2.0 keeps the half pixel of an odd width.
    EXPECT_EQ(rtl(), badge->iconRect().center().x() > badge->width() / 2.0);
    EXPECT_EQ(rtl(), button->iconRect().center().x() > button->width() / 2.0);
    // The widgets themselves stand at the start edge of the page.
    EXPECT_EQ(rtl(), pill->geometry().center().x() > page->width() / 2);
}

TEST_P(DirectionTest, SectionActionStandsAtTheEnd) {
    LanguagePage page(QString::fromLatin1(GetParam()));
    auto* col = new QVBoxLayout(page.get());
    auto* header = new SectionHeader(QStringLiteral("Recent"), QStringLiteral("See all"), [] {});
    col->addWidget(header);
    page.show();
    ASSERT_NE(header->actionButton(), nullptr);
    const int action = header->actionButton()->geometry().center().x();
    const int title = header->titleText()->geometry().center().x();
    EXPECT_EQ(rtl(), action < title);
}

TEST_P(DirectionTest, TextLinesStartAtTheStartEdge) {
    LanguagePage page(QString::fromLatin1(GetParam()), QSize(300, 60));
    AppTextStyle s;
    s.size = 14;
    s.color = QColor(Qt::white);
    auto* text = new AppText(QStringLiteral("abc"), s, page.get());
    text->setGeometry(0, 0, 300, 30);
    page.show();
    const QImage img = text->grab().toImage();
    // Columns are scanned from the left, so first keeps the leftmost column with a bright pixel
    // and last ends on the rightmost; -1 means none was found.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) > 128) {
                if (first < 0) first = x;
                last = x;
            }
    // Without this a blank picture would pass in English, where last would still be -1 and so
    // below 100.
    ASSERT_GE(first, 0);
    if (rtl()) EXPECT_GT(first, 200);
    else EXPECT_LT(last, 100);
}

TEST_P(DirectionTest, PageHeaderBackAtTheStartActionsAtTheEnd) {
    LanguagePage page(QString::fromLatin1(GetParam()));
    auto* col = new QVBoxLayout(page.get());
    int backs = 0, refreshes = 0;
    // Made before it joins the page, as screens do: it takes the page's direction when placed.
    auto* header = new PageHeader(QStringLiteral("Orders"), [&backs] { ++backs; }, QStringLiteral("ordersBack"));
    QToolButton* refresh = pageRefreshAction(page.get(), QStringLiteral("ordersRefresh"), [&refreshes] { ++refreshes; });
    header->addAction(refresh);
    col->addWidget(header);
    col->addStretch(1);
    page.show();
    ASSERT_NE(header->backButton(), nullptr);
    EXPECT_EQ(header->backButton()->objectName(), QStringLiteral("ordersBack"));
    EXPECT_FALSE(header->backButton()->accessibleName().isEmpty());
    // Geometry is relative to the parent, so these three centres compare only while the widgets
    // share one.
    const int back = header->backButton()->geometry().center().x();
    const int title = header->title()->geometry().center().x();
    const int action = refresh->geometry().center().x();
    EXPECT_EQ(rtl(), back > title) << "the arrow stands at the reading start";
    EXPECT_EQ(rtl(), title > action) << "the actions stand at the end";
    header->backButton()->click();
    refresh->click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(refreshes, 1);
    // A page at the bottom of the stack shows no arrow at all.
    PageHeader root(QStringLiteral("Home"), {});
    EXPECT_EQ(root.backButton(), nullptr);
}

// A TEST_P added to the fixture gets both directions from here without further setup.
INSTANTIATE_TEST_SUITE_P(BothLanguages, DirectionTest, ::testing::Values("ar", "en"));

TEST(AppTextTest, EllipsisOrShrinkWhenRoomRunsOut) {
    AppTextStyle s;
    s.size = 14;
    AppText text(QStringLiteral("a fairly long line of text that will not fit"), s);
    text.resize(60, 20);
    EXPECT_DOUBLE_EQ(text.fitScale(), 1.0);
    text.setOverflow(AppText::Overflow::scaleDown);
    EXPECT_LT(text.fitScale(), 1.0);
    // The scale is the room over the natural width: text 240 wide in these 60 pixels would be
    // drawn at 0.25.
    EXPECT_NEAR(text.fitScale(), 60.0 / text.naturalWidth(), 1e-9);

    AppText two(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), s);
    two.setMaxLines(2);
    two.resize(80, 100);
    EXPECT_EQ(two.lineCount(), 2);
    EXPECT_EQ(two.heightForWidth(80), two.heightForWidth(40));  // capped at two lines
}
