/*
 * Checks that directional icons mirror with the layout direction, first by the glyph chosen and
 * then by the pixels of the drawn icon.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/core/l10n/directional_icons.h"

namespace {

TEST(DirectionalIcons, GlyphsFollowTextDirection) {
    using G = DirectionalGlyph;
    // Forward is left in a right-to-left layout. The inbound and outbound arrows swap only left
    // and right; down and up stay as they are.
    EXPECT_EQ(DirectionalIcons::forwardGlyph(Qt::RightToLeft), G::ChevronLeft);
    EXPECT_EQ(DirectionalIcons::forwardGlyph(Qt::LeftToRight), G::ChevronRight);
    EXPECT_EQ(DirectionalIcons::inboundGlyph(Qt::RightToLeft), G::ArrowDownRight);
    EXPECT_EQ(DirectionalIcons::inboundGlyph(Qt::LeftToRight), G::ArrowDownLeft);
    EXPECT_EQ(DirectionalIcons::outboundGlyph(Qt::RightToLeft), G::ArrowUpLeft);
    EXPECT_EQ(DirectionalIcons::outboundGlyph(Qt::LeftToRight), G::ArrowUpRight);
}

// Ink of the icon's left and right halves.
std::pair<int, int> inkHalves(const QIcon& icon) {
    const QImage img = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Any pixel that is not fully transparent counts, whatever its colour. In an image 24 wide,
    // columns 0 to 11 are left and 12 to 23 right.
    int left = 0, right = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) (x < img.width() / 2 ? left : right)++;
    return {left, right};
}

TEST(DirectionalIcons, ForwardPointsByTheWidgetsDirection) {
    QWidget rtl, ltr;
    rtl.setLayoutDirection(Qt::RightToLeft);
    ltr.setLayoutDirection(Qt::LeftToRight);
    // A left-pointing chevron has its tip, and less ink, on the left... its body sits right.
    const auto [rl, rr] = inkHalves(DirectionalIcons::forward(&rtl));
    const auto [ll, lr] = inkHalves(DirectionalIcons::forward(&ltr));
    // Rules out a blank icon, whose zero counts would satisfy the mirror checks below.
    EXPECT_GT(rl + rr, 0);
    EXPECT_EQ(rl, lr);  // mirror images
    EXPECT_EQ(rr, ll);
    // A symmetric icon would pass both equalities without pointing anywhere, so the halves must
    // differ.
    EXPECT_NE(rl, rr);
    EXPECT_FALSE(DirectionalIcons::inbound(nullptr).isNull());
    EXPECT_FALSE(DirectionalIcons::outbound(&rtl).isNull());
}

}  // namespace
