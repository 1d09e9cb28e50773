/*
 * Keeps one shared colour mode, announces its changes and finds the role behind a colour.
 */
#include "app/core/theme/app_colors.h"

ChatAppColors& ChatAppColors::instance() {
    static ChatAppColors c;
    return c;
}

void ChatAppColors::setMode(AppThemeMode mode) {
    ChatAppColors& self = instance();
    if (self.mode_ == mode) return;
    // Stored before the signal, so slots already read the new palette.
    self.mode_ = mode;
    Q_EMIT self.changed(mode);
}

ChatAppColors::Role ChatAppColors::roleOf(const QColor& c) {
    static const Role roles[] = {&textPrimary,  &textSecondary, &textMuted,      &accentSoft,      &accentDeep,
                                 &positive,     &warning,       &negative,       &info,            &violet,
                                 &background,   &surface,       &surfaceElevated, &surfaceMuted,   &border,
                                 &borderStrong, &divider,       &accentMuted,    &positiveMuted,   &warningMuted,
                                 &negativeMuted, &infoMuted};
    // The list holds functions, not colours, so each call compares against the current palette;
    // where two roles share a colour, the earlier one wins.
    for (Role r : roles)
        if (r() == c) return r;
    return nullptr;
}
