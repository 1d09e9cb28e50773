#pragma once

#include <QStringList>

namespace engine {
class Engine;
class PluginRegistrar;
}

namespace host {

// The platform services the application may ask for, registered in this fixed order.
QStringList pluginNames();
void registerPlugins(engine::Engine& engine);

}  // namespace host
