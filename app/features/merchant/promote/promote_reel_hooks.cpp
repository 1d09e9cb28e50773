/*
 * Default values for the hooks that the reels feature fills, chosen so that callers need no check
 * for an unfilled slot.
 */
#include "app/features/merchant/promote/promote_reel_hooks.h"

const di::FutureProvider<std::vector<PromoteOwnReel>> promoteOwnReelsProvider{
    "promoteOwnReelsProvider", [](di::Ref&) -> QCoro::Task<std::vector<PromoteOwnReel>> { co_return std::vector<PromoteOwnReel>{}; }};

const di::Provider<PromoteClipStyleOpener> promoteClipStyleOpenerProvider{
    "promoteClipStyleOpenerProvider", [](di::Ref&) -> PromoteClipStyleOpener {
        // None reads as leaving without publishing, so makeProductClip() ends without a message.
        return [](QWidget*, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    }};

// A callable that does nothing, not an empty std::function, which would throw when attach() calls
// it.
const di::Provider<std::function<void()>> promoteOwnReelsChangedProvider{"promoteOwnReelsChangedProvider",
                                                                                [](di::Ref&) { return std::function<void()>([] {}); }};
