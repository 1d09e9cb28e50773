/*
 * Keeps at most one pending share as notifier state, filled by the offer methods or by the
 * platform's reply and emptied as parts of it are consumed. Platform values are parsed into typed
 * payloads before they become state, and malformed ones leave the state as it was. These methods
 * store either nothing or a payload with content, so an emptied payload is turned into nullopt.
 * Consumed files go to deleteQuietly once the state no longer lists them.
 */
#include "app/platform/incoming_share.h"

#include "app/core/host/host_channel.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace {
std::optional<QString> shareText(const engine::EncodableValue& map, const char* key) {
    const engine::EncodableValue* v = map.find(QString::fromLatin1(key));
    // A missing key, a value that is not a string and a blank string all count as absent, so
    // callers keep their defaults.
    const QString* s = v ? v->get<QString>() : nullptr;
    if (!s || s->trimmed().isEmpty()) return std::nullopt;
    return s->trimmed();
}
}  // namespace

IncomingShareFile IncomingShareFile::fromPlatform(const engine::EncodableValue& value) {
    if (!value.get<engine::EncodableMap>()) throw IncomingShareFormatError("shared file must be a map");
    IncomingShareFile f;
    std::optional<QString> path = shareText(value, "path");
    if (!path) throw IncomingShareFormatError("shared file path is required");
    f.path = *path;
    if (auto name = shareText(value, "filename")) f.filename = *name;
    // Lower case makes later comparisons independent of the sender's spelling: "Image/PNG" becomes
    // "image/png".
    if (auto mime = shareText(value, "mime")) f.mimeType = mime->toLower();
    return f;
}

IncomingSharePayload IncomingSharePayload::fromPlatform(const engine::EncodableValue& value) {
    if (!value.get<engine::EncodableMap>()) throw IncomingShareFormatError("shared payload must be a map");
    IncomingSharePayload p;
    p.text = shareText(value, "text");
    if (const engine::EncodableValue* files = value.find(QStringLiteral("files")))
        if (const auto* list = files->get<engine::EncodableList>())
            for (const engine::EncodableValue& item : *list) {
                // A bad entry is skipped instead of failing the share: of three entries, one with
                // a blank path, two remain.
                if (!item.get<engine::EncodableMap>()) continue;
                try {
                    p.files.push_back(IncomingShareFile::fromPlatform(item));
                } catch (const IncomingShareFormatError&) {
                }
            }
    return p;
}

void IncomingShareController::offerText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    // Replaces the whole pending share; files offered earlier are not merged in.
    setState(IncomingSharePayload{t, {}});
}

void IncomingShareController::offerFiles(std::vector<IncomingShareFile> files) {
    if (files.empty()) return;
    setState(IncomingSharePayload{std::nullopt, std::move(files)});
}

void IncomingShareController::consume() {
    // Copied because the next line replaces the state, while the paths are still needed for the
    // deletion.
    const std::optional<IncomingSharePayload> old = state();
    setState(std::nullopt);
    if (old)
        for (const IncomingShareFile& f : old->files) deleteQuietly(f.path);
}

void IncomingShareController::consumeText() {
    if (!state()) return;
    IncomingSharePayload next{std::nullopt, state()->files};
    if (next.isEmpty()) setState(std::nullopt);
    else setState(next);
}

void IncomingShareController::consumeFile(const IncomingShareFile& consumed) {
    // A copy: the caller's file may live in the state replaced below.
    const IncomingShareFile file = consumed;
    if (state()) {
        IncomingSharePayload next{state()->text, {}};
        // Files match by path alone, so duplicates of one path leave together, whatever their
        // filename.
        for (const IncomingShareFile& f : state()->files)
            if (f.path != file.path) next.files.push_back(f);
        if (next.isEmpty()) setState(std::nullopt);
        else setState(next);
    }
    deleteQuietly(file.path);
}

void IncomingShareController::setPlatformPayload(const engine::EncodableValue& value) {
    if (value.isNull()) return;
    try {
        IncomingSharePayload p = IncomingSharePayload::fromPlatform(value);
        if (!p.isEmpty()) setState(p);
    } catch (const IncomingShareFormatError&) {
    }
}

void IncomingShareController::deleteQuietly(const QString& path) const {
    try {
        // Only files inside the private folder (checked on the resolved path) are removed.
        if (files_ && files_->contains(path)) files_->remove(path);
    } catch (...) {
    }
}

QCoro::Task<> IncomingShareController::loadPending() {
    std::weak_ptr<void> alive = aliveToken();
    engine::MethodResponse r;
    try {
        const QString channel = QString::fromLatin1(kIncomingShareChannel);
        const QString method = QStringLiteral("getPendingShare");
        r = co_await host_channel::invokeChannelMethod(channel, method);
    } catch (...) {
        co_return;
    }
    // The controller may have been destroyed during the wait, so no member is touched between the
    // await and this check.
    if (alive.expired() || !r.isSuccess()) co_return;
    setPlatformPayload(r.value);
}

std::shared_ptr<IncomingShareController> buildIncomingShareController(di::Ref& ref) {
    auto c = std::make_shared<IncomingShareController>(ref.watch(platform::privateFilesProvider));
    // QCoro tasks start at once and keep running after the Task object is dropped, so the
    // controller is returned without waiting and a reply can set the state later.
    auto pending = c->loadPending();
    Q_UNUSED(pending);
    return c;
}

const di::StateNotifierProvider<IncomingShareController> incomingShareProvider{"incomingShareProvider",
                                                                                      buildIncomingShareController};
