/*
 * Turns the start arguments into a window and a brand by exact, case-sensitive string match, and
 * gives both back as lowercase names. The two providers hold main and corvel until they are
 * overridden.
 */
#include "app/core/window/app_window.h"

AppWindow AppWindow::fromArgs(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (a == QLatin1String("window=zenvar")) return zenvar;
        if (a == QLatin1String("window=chat")) return chat;
        if (a == QLatin1String("window=dravel")) return dravel;
    }
    return main;
}

QString AppWindow::name() const {
    switch (v_) {
    case zenvar: return QStringLiteral("zenvar");
    case chat: return QStringLiteral("chat");
    case dravel: return QStringLiteral("dravel");
    case main: break;
    }
    // main breaks out of the switch to this return, which also catches a value outside the enum.
    return QStringLiteral("main");
}

AppBrand AppBrand::fromArgs(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("brand=ovalo")) ? ovalo : corvel;
}

QString AppBrand::name() const { return v_ == ovalo ? QStringLiteral("ovalo") : QStringLiteral("corvel"); }

const di::Provider<AppWindow> appWindowProvider{"appWindowProvider",
                                                       [](di::Ref&) { return AppWindow(AppWindow::main); }};

const di::Provider<AppBrand> appBrandProvider{"appBrandProvider",
                                                     [](di::Ref&) { return AppBrand(AppBrand::corvel); }};
