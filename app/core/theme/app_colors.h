#pragma once

#include <QObject>

#include "app/core/theme/app_palette.h"

// The application's own colours: always the dark look.
class AppColors {
public:
    static AppThemeMode mode() { return AppThemeMode::dark; }
    static const AppPalette& palette() { return AppPalette::dark(); }
    static constexpr bool isLight() { return false; }
    template <typename T>
    static const T& byLook(const T& dark, const T& /*light*/) { return dark; }
};

// The chat area's colours, which follow the user's chat look. Light until the look is read.
class ChatAppColors : public QObject {
    Q_OBJECT
public:
    static ChatAppColors& instance();

    static AppThemeMode mode() { return instance().mode_; }
    static const AppPalette& palette() { return AppPalette::forMode(instance().mode_); }
    static bool isLight() { return instance().mode_ == AppThemeMode::light; }
    // Mode and palette always change together.
    static void setMode(AppThemeMode mode);

    static QColor background() { return QColor::fromRgba(palette().background); }
    static QColor surface() { return QColor::fromRgba(palette().surface); }
    static QColor surfaceElevated() { return QColor::fromRgba(palette().surfaceElevated); }
    static QColor surfaceMuted() { return QColor::fromRgba(palette().surfaceMuted); }
    static QColor border() { return QColor::fromRgba(palette().border); }
    static QColor borderStrong() { return QColor::fromRgba(palette().borderStrong); }
    static QColor divider() { return QColor::fromRgba(palette().divider); }
    static QColor textPrimary() { return QColor::fromRgba(palette().textPrimary); }
    static QColor textSecondary() { return QColor::fromRgba(palette().textSecondary); }
    static QColor textMuted() { return QColor::fromRgba(palette().textMuted); }
    static QColor accentSoft() { return QColor::fromRgba(palette().accentSoft); }
    static QColor accentDeep() { return QColor::fromRgba(palette().accentDeep); }
    static QColor accentMuted() { return QColor::fromRgba(palette().accentMuted); }
    static QColor positive() { return QColor::fromRgba(palette().positive); }
    static QColor warning() { return QColor::fromRgba(palette().warning); }
    static QColor negative() { return QColor::fromRgba(palette().negative); }
    static QColor info() { return QColor::fromRgba(palette().info); }
    static QColor violet() { return QColor::fromRgba(palette().violet); }
    static QColor positiveMuted() { return QColor::fromRgba(palette().positiveMuted); }
    static QColor warningMuted() { return QColor::fromRgba(palette().warningMuted); }
    static QColor negativeMuted() { return QColor::fromRgba(palette().negativeMuted); }
    static QColor infoMuted() { return QColor::fromRgba(palette().infoMuted); }
    static QColor scrim() { return QColor::fromRgba(palette().scrim); }

    // One of the colour readers above. `roleOf` names the one whose colour `c` is in the
    // current look (texts first), so a widget styled with it takes the same role once the look
    // changes; none for a colour of its own.
    using Role = QColor (*)();
    static Role roleOf(const QColor& c);

Q_SIGNALS:
    void changed(AppThemeMode mode);

private:
    ChatAppColors() = default;
    AppThemeMode mode_ = AppThemeMode::light;
};
