#pragma once

// Three values every viewer and the feed screen share for the run: the page-turn counter,
// the clean view (the user holds the video) and the user's pause of the active clip.

#include "app/core/di/state_notifier.h"

template <class T>
class ReelSharedValue : public di::StateNotifier<T> {
public:
    explicit ReelSharedValue(T initial) : di::StateNotifier<T>(std::move(initial)) {}
    void set(T value) {
        if (value != this->state()) this->setState(std::move(value));
    }
};

ReelSharedValue<int>& reelPageTurns();
ReelSharedValue<bool>& reelCleanView();
ReelSharedValue<bool>& reelUserPaused();
