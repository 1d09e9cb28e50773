#pragma once

#include "app/core/di/provider_container.h"

// One choice a books page keeps while the workspace is open (a tab, a filter, a sort).
template <class S>
class BooksChoice : public di::StateNotifier<S> {
public:
    explicit BooksChoice(S initial) : di::StateNotifier<S>(std::move(initial)) {}
    void set(S next) { this->setState(std::move(next)); }
};
