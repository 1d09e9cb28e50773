/*
 * Fills each style from fixed colours and logical-pixel sizes through one helper, so callers get
 * their own copy and can alter it without affecting other texts.
 */
#include "app/core/theme/app_typography.h"

namespace {
// The colour is 0xAARRGGBB with its alpha kept: without the leading FF the text would be fully
// transparent. Line height and shadow stay unset.
AppTextStyle style(QRgb color, qreal size, int weight, qreal spacing = 0) {
    AppTextStyle s;
    s.color = QColor::fromRgba(color);
    s.size = size;
    s.weight = weight;
    s.letterSpacing = spacing;
    return s;
}
}  // namespace

AppTextStyle AppTypography::eyebrow() { return style(0xFF8C95A7, 11, 700, 1.2); }
AppTextStyle AppTypography::stateHint() { return style(0xFF8C95A7, 11, 500); }
AppTextStyle AppTypography::stateLabel() { return style(0xFFA8B0C0, 12, 600); }
AppTextStyle AppTypography::stateValue() { return style(0xFFF5F7FA, 16, 700).withTabularFigures(); }
AppTextStyle AppTypography::sectionTitle() { return style(0xFFF5F7FA, 15, 600); }
AppTextStyle AppTypography::actionLabel() { return style(0xFFF5F7FA, 12, 600); }
AppTextStyle AppTypography::txTitle() { return style(0xFFF5F7FA, 14, 600); }
AppTextStyle AppTypography::txSubtitle() { return style(0xFFA8B0C0, 12, 500); }
AppTextStyle AppTypography::txRail() { return style(0xFF8C95A7, 10, 600, 0.6); }

AppTextStyle AppTypography::balanceMajor() {
    AppTextStyle s = style(0xFFF5F7FA, 44, 700, -1.2).withTabularFigures().withLineHeight(1.0);
    // Alpha 0x2D is 45 of 255, about 18% opaque, so the glow stays faint.
    s.shadow = AppTextStyle::Shadow{QColor::fromRgba(0x2DAF8B3A), QPointF(0, 2), 28};
    return s;
}
