#pragma once

// Small pieces the browse screens share: the dark top bar with its close button, a tab
// button, the centred message and progress, and a discovery row of member cards.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/features/reels/domain/zenvar_records.h"

class ImageCache;
class QToolButton;

QWidget* makeReelBrowseTopBar(const QString& title, std::function<void()> onClose, QWidget* parent = nullptr);
QToolButton* makeReelBrowseTab(const QString& label, const QString& key, QWidget* parent);
// A centred muted message and, with `retry`, "Retry" below it.
QWidget* reelBrowseMessage(const QString& text, std::function<void()> retry, QWidget* parent = nullptr);
QWidget* reelBrowseProgress(QWidget* parent = nullptr);
// "reelDiscover_" + kind: the title and a strip of 84 px member entries.
QWidget* makeReelDiscoverRow(const QString& kind, const QString& title, const std::vector<ReelPerson>& people,
                             std::shared_ptr<ImageCache> images, std::function<void(const QString& userId)> open,
                             QWidget* parent = nullptr);
// "{n} completed deals", or nothing for 0.
QString reelCompletedDealsLine(qint64 completedDeals);
