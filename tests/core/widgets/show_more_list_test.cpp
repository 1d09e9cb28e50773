/*
 * Checks that ShowMoreList builds its items in steps, keeps those already built, and starts over
 * only when its reset key changes. The counting builder shows how many items were really made,
 * which the visible count alone would not reveal.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/show_more_list.h"
#include "tests/core/widgets/widget_test_support.h"

namespace {
// Adds one to *built for each item made, so the counter must outlive the list. The shared object
// name lets tests count the items that are still children.
ShowMoreList::ItemBuilder counting(int* built) {
    return [built](int) {
        ++*built;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("item"));
        w->setFixedHeight(10);
        return w;
    };
}
}  // namespace

TEST(ShowMoreListTest, RevealsInStepsUntilAllAreShown) {
    LanguagePage page(QStringLiteral("en"));
    int built = 0, separators = 0;
    // 25 items, ten at first and ten more for each press: 10, 20, then 25.
    auto* list = new ShowMoreList(25, counting(&built), 10, 10, [&] {
        ++separators;
        return new QWidget;
    }, {}, page.get());
    page.show();
    EXPECT_EQ(list->visibleItemCount(), 10);
    EXPECT_EQ(separators, 9);  // between items, none after the last shown
    ASSERT_NE(list->showMoreButton(), nullptr);
    EXPECT_EQ(list->showMoreButton()->objectName(), QStringLiteral("showMoreListButton"));
    // The number is what is still hidden: 25 - 10 = 15.
    EXPECT_EQ(list->showMoreButton()->text(), QStringLiteral("Show more (15)"));

    QTest::mouseClick(list->showMoreButton(), Qt::LeftButton);
    EXPECT_EQ(list->visibleItemCount(), 20);
    EXPECT_EQ(list->showMoreButton()->text(), QStringLiteral("Show more (5)"));
    EXPECT_EQ(built, 20);  // the first ten were kept, not rebuilt
    // One separator joins the old items to the new, and nine go between the new ones: 9 + 1 + 9 =
    // 19.
    EXPECT_EQ(separators, 19);

    QTest::mouseClick(list->showMoreButton(), Qt::LeftButton);
    // The last step is cut to the five items left.
    EXPECT_EQ(list->visibleItemCount(), 25);
    EXPECT_EQ(list->showMoreButton(), nullptr);
    // The accessor gives null, yet the widget is still a child and merely hidden.
    EXPECT_EQ(list->findChildren<QWidget*>(QStringLiteral("showMoreListButton"))[0]->isVisible(), false);
}

TEST(ShowMoreListTest, ArabicButtonText) {
    LanguagePage page(QStringLiteral("ar"));
    int built = 0;
    auto* list = new ShowMoreList(25, counting(&built), 10, 10, {}, {}, page.get());
    EXPECT_EQ(list->showMoreButton()->text(), QString::fromUtf8("عرض المزيد (15)"));
    // The same list changes its text on a language switch, without a rebuild.
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(list->showMoreButton()->text(), QStringLiteral("Show more (15)"));
}

TEST(ShowMoreListTest, ResetKeyStartsOverButANewCountAloneKeepsTheShownCount) {
    int built = 0;
    ShowMoreList list(25, counting(&built), 10, 10, {}, QStringLiteral("all"));
    list.showMore();
    EXPECT_EQ(list.shownCount(), 20);

    list.rebuild(12, counting(&built), QStringLiteral("all"));  // fewer items, same key
    // The shown count is remembered apart from the item count: 20 stays, though only 12 items
    // exist to be seen.
    EXPECT_EQ(list.shownCount(), 20);
    EXPECT_EQ(list.visibleItemCount(), 12);
    EXPECT_EQ(list.showMoreButton(), nullptr);
    // Items from before the rebuild must be gone at once, or the search would find more than 12.
    EXPECT_EQ(list.findChildren<QWidget*>(QStringLiteral("item")).size(), 12);

    list.rebuild(30, counting(&built), QStringLiteral("all"));
    // With 30 items the remembered 20 applies again.
    EXPECT_EQ(list.visibleItemCount(), 20);

    list.rebuild(30, counting(&built), QStringLiteral("incoming"));  // a new filter
    EXPECT_EQ(list.shownCount(), 10);
    EXPECT_EQ(list.hiddenCount(), 20);
    EXPECT_EQ(list.findChildren<QWidget*>(QStringLiteral("item")).size(), 10);
}
