/*
 * Each function hands out one value for the whole process, built on its first call, so all callers
 * share it.
 */
#include "app/features/reels/presentation/viewer/reel_shared_state.h"

ReelSharedValue<int>& reelPageTurns() {
    static ReelSharedValue<int> value(0);
    return value;
}

ReelSharedValue<bool>& reelCleanView() {
    static ReelSharedValue<bool> value(false);
    return value;
}

ReelSharedValue<bool>& reelUserPaused() {
    static ReelSharedValue<bool> value(false);
    return value;
}
