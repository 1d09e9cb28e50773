#pragma once

// The one place that knows what a workspace target key means: the screen it opens, whether
// this build can open it, the pictogram of an icon name and the home page of a workspace.
// A key opens only when its screen exists: its route's page is registered with the screen
// registry (features above this one register theirs), or, for "reels.upload", the reels
// feature has filled `reelUploadOpenerProvider`. So no entry without a screen is shown.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"

class QWidget;
class ScreenRegistry;
namespace di {
class ProviderContainer;
}

struct WorkspaceTargetRow {
    const char* key;
    const char* routeName;  // null: not a route ("reels.upload")
    const char* tab;        // the creator market's "tab" query, or null
};

// Opens the reel upload page over `context` with its defaults; empty until the reels
// feature provides it.
using ReelUploadOpener = std::function<void(QWidget* context)>;
extern const di::Provider<ReelUploadOpener> reelUploadOpenerProvider;

namespace WorkspaceTargets {

// The whole vocabulary, in table order.
const std::vector<WorkspaceTargetRow>& table();
// The row of a key (exact, case-sensitive, untrimmed); null for any other key.
const WorkspaceTargetRow* rowOf(const QString& targetKey);
// The page the key's route shows ("" for "reels.upload" and for unknown keys).
QString pageOf(const QString& targetKey);

// A key of the table whose screen exists in this container.
bool canOpen(di::ProviderContainer& container, const QString& targetKey);
// Starts the key's action and returns true; false (and nothing done) for a key that
// cannot open.
bool open(di::ProviderContainer& container, QWidget* context, const QString& targetKey);

// The Material icon name for a workspace's or entry's icon name; never fails.
QString icon(const QString& iconName);

// The page name of a workspace home, or none for a key that is no home key.
std::optional<QString> homeScreen(const std::optional<QString>& homeTargetKey);

}  // namespace WorkspaceTargets
