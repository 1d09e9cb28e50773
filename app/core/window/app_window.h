#pragma once

// Which window and brand this process shows, decided once from the start arguments.

#include <QString>
#include <QStringList>

#include "app/core/di/provider.h"

class AppWindow {
public:
    enum Value { main, zenvar, chat, dravel };

    constexpr AppWindow(Value v = main) : v_(v) {}
    constexpr operator Value() const { return v_; }

    // The first argument that is exactly "window=zenvar", "window=chat" or "window=dravel"
    // wins; nothing else (window=main included) selects a window, so the default is main.
    static AppWindow fromArgs(const QStringList& arguments);
    // The name the window channel receives: "main", "zenvar", "chat", "dravel".
    QString name() const;

private:
    Value v_;
};

class AppBrand {
public:
    enum Value { corvel, ovalo };

    constexpr AppBrand(Value v = corvel) : v_(v) {}
    constexpr operator Value() const { return v_; }

    // ovalo when any argument is exactly "brand=ovalo".
    static AppBrand fromArgs(const QStringList& arguments);
    QString name() const;

private:
    Value v_;
};

// Overridden by the start-up with the values read from the start arguments.
extern const di::Provider<AppWindow> appWindowProvider;
extern const di::Provider<AppBrand> appBrandProvider;
