#pragma once

// The chat home's own colours, shared by the page and its tab bar.

#include <QColor>

namespace {

constexpr QRgb kHomeGold = 0xFFAF8B3A;
constexpr QRgb kHomeOnGold = 0xFF1B1206;
constexpr QRgb kHomeGreen = 0xFF25D366;

}  // namespace
