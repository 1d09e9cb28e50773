#pragma once

// Following a member (a "knight"): the reels feature owns the call; features below it (the
// showroom follow button) reach it through this slot, which the reels module fills.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <stdexcept>

#include "app/core/di/provider.h"

// Follows (`following` true) or unfollows the member; throws on failure.
using KnightFollow = std::function<QCoro::Task<void>(QString userId, bool following)>;

extern const di::Provider<KnightFollow> knightFollowProvider;
