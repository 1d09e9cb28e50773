#include "app/core/theme/app_colors.h"

ChatAppColors& ChatAppColors::instance() {
    static ChatAppColors c;
    return c;
}

void ChatAppColors::setMode(AppThemeMode mode) {
    ChatAppColors& self = instance();
    if (self.mode_ == mode) return;
    self.mode_ = mode;
    Q_EMIT self.changed(mode);
}
