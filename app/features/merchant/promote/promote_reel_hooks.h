#pragma once

// What the merchant's clip and attach sheets need from the reels feature, which sits above the
// merchant: the member's own reels and the clip style sheet. The merchant offers the slots;
// the reels feature fills them from its registration. Unfilled, there are no own reels and no
// style sheet (making a clip then does nothing).

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider.h"

// One of the member's own reels, as the attach sheet lists it.
struct PromoteOwnReel {
    QString id;
    std::optional<QString> title;
    QString status;  // "APPROVED" when people can see it
};

extern const di::FutureProvider<std::vector<PromoteOwnReel>> promoteOwnReelsProvider;

// Opens the clip style sheet for a product: the published reel's id, none when the merchant
// left without publishing.
using PromoteClipStyleOpener = std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString productId)>;
extern const di::Provider<PromoteClipStyleOpener> promoteClipStyleOpenerProvider;
// Run after the member's reels changed (a deal attached to one), so the reels' lists reload.
extern const di::Provider<std::function<void()>> promoteOwnReelsChangedProvider;
