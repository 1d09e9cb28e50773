#include "app/core/bootstrap/app_entry.h"

#include <QWidget>

#include "app/app_root.h"
#include "app/platform/platform_channel.h"
#include "engine/engine.h"

void ovalo_app_start(QWidget* view, const QStringList* args) {
    const QStringList arguments = args ? *args : QStringList();
    // Inside the host the view belongs to an engine whose messenger carries every channel;
    // a plain widget (tests) leaves calls unanswered, which every caller tolerates.
    if (engine::Engine* engine = engine::Engine::of(view)) platform::setChannelMessenger(engine->messenger());
    startApplication(view, arguments);
}
