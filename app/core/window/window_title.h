#pragma once

#include <QString>

#include "app/core/window/app_window.h"

// The window's name in the given language (English, or Arabic otherwise).
QString windowTitle(bool english, AppWindow window, AppBrand brand);
// The same in the active language.
QString windowTitle(AppWindow window, AppBrand brand);
