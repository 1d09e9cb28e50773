/*
 * Tells the engine which platform services this machine can offer. One table pairs each plugin
 * name with a function; registerPlugins walks it, gets a registrar for the name from the engine
 * and passes it to that function, which publishes an availability flag and a line of text. Some
 * answers are fixed, others depend on a library file, the view or a folder. The engine's view
 * should exist before registration, since file drop looks at it.
 */
#include "host/host_plugins.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/engine.h"
#include "host/host_paths.h"

namespace host {

namespace {

// The heavy Qt modules live in libraries beside the application's, loaded on first use.
void publishOnDemandLibrary(engine::PluginRegistrar& r, const char* file, const char* module) {
    // Checks only that the file exists and does not load it. With app_geo.so present the text
    // reads "Qt Positioning, loaded on first use from app_geo.so"; without it, "app_geo.so is
    // missing".
    const bool there = QFileInfo::exists(QDir(dataFolder()).filePath(QString::fromLatin1(file)));
    r.publish(there, there ? QString::fromLatin1(module) + QStringLiteral(", loaded on first use from ") + QString::fromLatin1(file)
                           : QString::fromLatin1(file) + QStringLiteral(" is missing"));
}

// Each plugin says whether this machine can serve it and with what. The application's
// platform layer holds the Qt implementations; the host only vouches for the backend.
void registerConnectivity(engine::PluginRegistrar& r) { publishOnDemandLibrary(r, "app_network.so", "QNetworkInformation"); }
// The view can be null; the plugin is then published as unavailable instead of being left out.
// Otherwise the view must accept drops before it can receive any.
void registerFileDrop(engine::PluginRegistrar& r) {
    if (r.view()) r.view()->setAcceptDrops(true);
    r.publish(r.view() != nullptr, QStringLiteral("Qt drag and drop on the view"));
}
void registerFileSelector(engine::PluginRegistrar& r) { r.publish(true, QStringLiteral("QFileDialog")); }
void registerProtectedStorage(engine::PluginRegistrar& r) {
    r.publish(true, QStringLiteral("encrypted file with its key in the secret service (QtKeychain)"));
}
void registerWebRtc(engine::PluginRegistrar& r) { r.publish(false, QStringLiteral("no WebRTC engine in this build")); }
// Qt returns an empty path when it cannot determine the pictures folder, and that makes the plugin
// unavailable.
void registerGallery(engine::PluginRegistrar& r) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    r.publish(!pictures.isEmpty(), QStringLiteral("pictures folder ") + pictures);
}
void registerGeolocation(engine::PluginRegistrar& r) { publishOnDemandLibrary(r, "app_geo.so", "Qt Positioning"); }
void registerLiveKit(engine::PluginRegistrar& r) { r.publish(false, QStringLiteral("no LiveKit client in this build")); }
void registerDeviceAuth(engine::PluginRegistrar& r) {
    r.publish(false, QStringLiteral("no device authentication on this desktop"));
}
void registerPermissions(engine::PluginRegistrar& r) {
    r.publish(true, QStringLiteral("desktop: no run-time permission prompts"));
}
void registerPrinting(engine::PluginRegistrar& r) { r.publish(true, QStringLiteral("Qt Print Support")); }
void registerAudioRecording(engine::PluginRegistrar& r) { publishOnDemandLibrary(r, "app_media.so", "Qt Multimedia"); }
void registerSharing(engine::PluginRegistrar& r) { r.publish(true, QStringLiteral("QDesktopServices and the clipboard")); }
void registerUrlLauncher(engine::PluginRegistrar& r) { r.publish(true, QStringLiteral("QDesktopServices::openUrl")); }

struct Entry {
    const char* name;
    void (*registerFn)(engine::PluginRegistrar&);
};
// The row order is both the order of pluginNames and the order of registration, so a new plugin
// needs just one row here. Names are read as Latin-1.
const Entry kPlugins[] = {
    {"connectivity", registerConnectivity},
    {"file_drop", registerFileDrop},
    {"file_selector", registerFileSelector},
    {"protected_storage", registerProtectedStorage},
    {"webrtc", registerWebRtc},
    {"gallery_saver", registerGallery},
    {"geolocation", registerGeolocation},
    {"livekit_room", registerLiveKit},
    {"device_auth", registerDeviceAuth},
    {"permissions", registerPermissions},
    {"printing", registerPrinting},
    {"audio_recording", registerAudioRecording},
    {"share", registerSharing},
    {"url_launcher", registerUrlLauncher},
};

}  // namespace

QStringList pluginNames() {
    QStringList out;
    for (const auto& e : kPlugins) out << QString::fromLatin1(e.name);
    return out;
}

// Plugins that cannot be served are registered too, so the engine gets an answer for each name in
// the table.
void registerPlugins(engine::Engine& engine) {
    for (const auto& e : kPlugins) {
        auto registrar = engine.registrarForPlugin(QString::fromLatin1(e.name));
        e.registerFn(*registrar);
    }
}

}  // namespace host
