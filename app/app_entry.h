#pragma once

#include <QStringList>

class QWidget;

// The one entry point the host's engine resolves in the application library. It is called on
// the main thread once the host has registered its plugins and opened its channels.
extern "C" {
// Builds the application's root widget inside `view` from the start arguments. When `view`
// is the engine's view, the application reaches the host through its messenger.
__attribute__((visibility("default"))) void ovalo_app_start(QWidget* view, const QStringList* args);
}
