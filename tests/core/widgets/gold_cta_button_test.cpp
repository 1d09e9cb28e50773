/*
 * Checks how the button's opacity follows from its action and its loading flag, that a click still
 * runs the action while loading, and that a long label is scaled down to the width it has.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/gold_cta_button.h"
#include "tests/core/widgets/widget_test_support.h"

TEST(GoldCtaButtonTest, HalfOpacityOnlyWithoutActionAndNotLoading) {
    struct Case {
        bool action, loading;
        qreal opacity;
    };
    for (const Case& c : {Case{false, false, 0.5}, Case{false, true, 1.0}, Case{true, false, 1.0}, Case{true, true, 1.0}}) {
        GoldCtaButton b(QStringLiteral("Pay"), c.action ? std::function<void()>([] {}) : std::function<void()>(), c.loading);
        EXPECT_DOUBLE_EQ(b.drawOpacity(), c.opacity) << c.action << c.loading;
        // The shadow effect must carry the same opacity as the button, or a dimmed button would
        // keep shadows at full strength.
        auto* effect = qobject_cast<BoxShadowEffect*>(b.graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_DOUBLE_EQ(effect->opacity(), c.opacity);
        EXPECT_EQ(effect->shadows().size(), 2);
    }
}

TEST(GoldCtaButtonTest, LoadingDoesNotBlockTheAction) {
    LanguagePage page(QStringLiteral("en"));
    int runs = 0;
    auto* b = new GoldCtaButton(QStringLiteral("Pay"), [&] { ++runs; }, true, page.get());
    b->setGeometry(0, 0, 300, 56);
    page.show();
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    b->setAction({});  // callers that want no taps while loading pass no action
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_DOUBLE_EQ(b->drawOpacity(), 1.0);  // still loading
    // With the action already gone, ending the loading state is what dims the button, so both
    // setters have to update the opacity.
    b->setLoading(false);
    EXPECT_DOUBLE_EQ(b->drawOpacity(), 0.5);
}

TEST(GoldCtaButtonTest, LongLabelShrinksToFitRatherThanBeingCut) {
    GoldCtaButton b(QStringLiteral("Confirm the transfer to the other wallet right now please"), [] {});
    b.resize(600, 56);
    // The scale stops at 1.0: spare width does not enlarge the label.
    EXPECT_DOUBLE_EQ(b.labelScale(), 1.0);
    b.resize(160, 56);
    EXPECT_LT(b.labelScale(), 1.0);
    EXPECT_GT(b.labelScale(), 0.0);
    EXPECT_GE(b.sizeHint().height(), 36 + 15);  // 18 above and below the label
}
