#pragma once

#include <QStringList>

class QWidget;

// The one entry point the host resolves in the application library.
extern "C" {
// Builds the application's root widget inside `view` from the start arguments.
__attribute__((visibility("default"))) void ovalo_app_start(QWidget* view, const QStringList* args);
}
