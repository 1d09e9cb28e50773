#include "app/app_entry.h"

#include <QCoreApplication>
#include <QWidget>

#include "app/app_root.h"
#include "app/core/host/host_channel.h"
#include "app/platform/platform_module.h"
#include "engine/engine.h"

void ovalo_app_start(QWidget* view, const QStringList* args) {
    const QStringList arguments = args ? *args : QStringList();
    // The host runs one instance, so whatever is in the private folders now was left by a
    // run that ended without its clean-up; this run's copies go when it quits.
    platform::removeAllPrivateCopies();
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { platform::removeAllPrivateCopies(); });
    // Inside the host the view belongs to an engine whose messenger carries every channel;
    // a plain widget (tests) leaves calls unanswered, which every caller tolerates.
    if (engine::Engine* engine = engine::Engine::of(view)) host_channel::setChannelMessenger(engine->messenger());
    startApplication(view, arguments);
}
