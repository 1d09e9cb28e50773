/*
 * Checks that an icon and its text behave as one group inside a push button: placed, centred,
 * measured and squeezed together, and pressed as one control. Each test runs once in Arabic and
 * once in English, so the same expectations are mirrored for right-to-left reading. Positions come
 * from iconRect and labelRect, read after the page is shown or the geometry is set.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "tests/core/widgets/widget_test_support.h"

namespace {
// The parameter is a language code, from which both the reading direction and the button text are
// chosen.
class IconLabelButtonTest : public ::testing::TestWithParam<const char*> {
protected:
    QString lang() const { return QString::fromLatin1(GetParam()); }
    bool rtl() const { return lang() == QStringLiteral("ar"); }
    QString words() const { return rtl() ? QStringLiteral("موقعي الحالي") : QStringLiteral("My current location"); }
};

// How far the group's reading start stands from the button's start edge.
int fromStartEdge(const IconLabelButton& b, const QRect& group, bool rtl) { return rtl ? b.width() - 1 - group.right() : group.left(); }
}  // namespace

TEST_P(IconLabelButtonTest, TheIconStandsAtTheReadingStartBesideItsText) {
    struct Case {
        const char* name;
        const char* sheet;
        Qt::Alignment alignment;
        bool ownIcon;  // a QIcon given the push button's way, not by name
    };
    const Case cases[] = {
        {"plain, centred", "", Qt::AlignHCenter, false},
        {"bordered sheet, centred", "QPushButton { border: 1px solid #d4b074; border-radius: 10px; }", Qt::AlignHCenter, false},
        {"flat row, at the start", "QPushButton { padding: 0 8px; }", Qt::AlignLeading, false},
        {"the push button's own icon", "", Qt::AlignHCenter, true},
    };
    for (const Case& c : cases) {
        LanguagePage page(lang());
        auto* col = new QVBoxLayout(page.get());
        // An empty name leaves the button without an icon of its own, so the one set in the next
        // step through the push button's icon is what iconRect must report.
        auto* b = new IconLabelButton(c.ownIcon ? u"" : u"my_location", words());
        if (c.ownIcon) symbols::setButtonIcon(b, u"my_location");
        b->setStyleSheet(QString::fromLatin1(c.sheet));
        b->setContentAlignment(c.alignment);
        b->setIconSize(QSize(18, 18));
        col->addWidget(b);
        col->addStretch(1);
        page.show();
        // The button has to be much wider than its content, or a centred group and one at the
        // start would stand in nearly the same place.
        ASSERT_GT(b->width(), 300) << c.name;

        const QRect icon = b->iconRect(), label = b->labelRect();
        ASSERT_FALSE(icon.isEmpty()) << c.name;
        EXPECT_EQ(icon.size(), QSize(18, 18)) << c.name;
        EXPECT_GE(label.width(), b->fontMetrics().horizontalAdvance(words()) - 1) << c.name << ": the text is whole";
        EXPECT_FALSE(icon.intersects(label)) << c.name;
        // Counts the empty pixels between the two; the extra 1 is there because right() is the
        // last pixel inside. An icon ending at 20 and text starting at 27 leave 6. If the icon
        // stood on the wrong side the result would be negative, so the lower bound below also
        // checks the order.
        const int gap = rtl() ? icon.left() - label.right() - 1 : label.left() - icon.right() - 1;
        EXPECT_GE(gap, 2) << c.name << ": the icon comes before the text in reading order";
        EXPECT_LE(gap, 12) << c.name << ": and stays beside it";
        EXPECT_NEAR(icon.center().y(), label.center().y(), 1) << c.name;
        const QRect group = icon.united(label);
        // In Qt, AlignLeading has the same value as AlignLeft, yet here it means the reading
        // start, which is the right edge in Arabic. A 320 wide button whose group ends at pixel
        // 311 is then 320 - 1 - 311 = 8 from its start.
        if (c.alignment & Qt::AlignLeading) {
            EXPECT_LE(fromStartEdge(*b, group, rtl()), 16) << c.name;
        } else {
            EXPECT_NEAR(group.center().x(), b->width() / 2.0, 2) << c.name << ": icon and text centred as one";
        }
    }
}

TEST_P(IconLabelButtonTest, MeasuresAndShrinksAsOneGroup) {
    LanguagePage page(lang());
    auto* b = new IconLabelButton(u"directions", words(), page.get());
    page.show();
    const int textWidth = b->fontMetrics().horizontalAdvance(words());
    EXPECT_GE(b->sizeHint().width(), textWidth + b->iconSize().width() + 8) << "room for the icon, the gap and the text";

    // Squeezed below its size, the text is cut short, never the icon, and nothing leaves the button.
    b->setGeometry(0, 0, 90, 40);
    const QRect icon = b->iconRect(), label = b->labelRect();
    EXPECT_EQ(icon.width(), b->iconSize().width());
    EXPECT_LT(label.width(), textWidth);
    EXPECT_TRUE(b->rect().contains(icon.united(label)));
    // In Arabic the icon must stay to the right of the text even when squeezed, in English to the
    // left.
    EXPECT_EQ(rtl(), icon.left() > label.left());

    // Without an icon the text alone is centred.
    b->setIconName(u"");
    b->setGeometry(0, 0, 320, 40);
    EXPECT_TRUE(b->iconRect().isEmpty());
    EXPECT_NEAR(b->labelRect().center().x(), 160, 2);
}

TEST_P(IconLabelButtonTest, ActsAsAPushButtonAndIsNamedByItsText) {
    LanguagePage page(lang());
    auto* col = new QVBoxLayout(page.get());
    // Gives the Tab key a place to start from, so that focus arrives at the button by keyboard and
    // is not set directly.
    auto* before = new QPushButton(QStringLiteral("x"));
    auto* b = new IconLabelButton(u"my_location", words());
    col->addWidget(before);
    col->addWidget(b);
    page.show();
    // The count runs through the whole test: 1 after the mouse, 2 after the space key, and still 2
    // once the button is disabled.
    QSignalSpy clicks(b, &QPushButton::clicked);

    QTest::mouseClick(b, Qt::LeftButton, {}, b->iconRect().center());
    EXPECT_EQ(clicks.count(), 1) << "a press on the icon is a press on the button";
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(b->hasFocus()) << "reached by the keyboard";
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);

    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2) << "disabled takes no press";

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr);
    // The name is compared with the exact words, so nothing standing for the icon may slip into
    // what a screen reader says.
    EXPECT_EQ(a->text(QAccessible::Name), words());
    EXPECT_EQ(a->role(), QAccessible::Button);
}

// The fixture treats only "ar" as right to left and gives English words to any other code, so a
// further language needs changes there as well.
INSTANTIATE_TEST_SUITE_P(Directions, IconLabelButtonTest, ::testing::Values("ar", "en"));
