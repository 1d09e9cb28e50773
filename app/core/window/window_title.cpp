/*
 * Picks a window's name with a switch; the brand matters for the chat window alone, and the
 * shorter overload fills in the active language.
 */
#include "app/core/window/window_title.h"

#include "app/core/l10n/runtime_localizations.h"

QString windowTitle(bool english, AppWindow window, AppBrand brand) {
    switch (AppWindow::Value(window)) {
    case AppWindow::main: return english ? QStringLiteral("Corvel Pay") : QStringLiteral("CorvelPay");
    case AppWindow::zenvar: return QStringLiteral("Zenvar");
    case AppWindow::chat:
        // Tested before the language, since the ovalo name is the same in both.
        if (brand == AppBrand::ovalo) return QStringLiteral("Ovalo Brendix");
        return english ? QStringLiteral("CorvelPay Chat") : QStringLiteral("شات CorvelPay");
    case AppWindow::dravel: return QStringLiteral("Dravel");
    }
    return {};
}

QString windowTitle(AppWindow window, AppBrand brand) {
    return windowTitle(RuntimeLocalizations::isEnglish(), window, brand);
}
