#pragma once

#include <QVariant>
#include <QWidget>

// A screenshot scene's page that the window opens over another page (from a menu row, inside a
// section's own stack) rather than at a route of its own: the desktop picture draws it as a
// pushed page, with the arrow back.
inline constexpr char kPushedScenePage[] = "scenePushedPage";

inline QWidget* pushedScenePage(QWidget* page) {
    page->setProperty(kPushedScenePage, true);
    return page;
}
