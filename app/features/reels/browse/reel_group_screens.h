#pragma once

// The router pages of the curated groups: the list of home sections or collections, and
// the full-screen viewer of one group's reels. Each page shows what its provider holds
// and keeps what it shows while a refetch runs.

#include <QWidget>

#include <functional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/reels/browse/reel_group_cards.h"
#include "app/features/reels/domain/feed_reel.h"

class QStackedWidget;

class ReelGroupListScreen : public QWidget {
    Q_OBJECT
public:
    ReelGroupListScreen(di::ProviderContainer& container, const QString& title, QWidget* parent = nullptr);
    void showLoading();
    void showFailed(const QString& text, std::function<void()> retry);
    void showEmpty(const QString& text);
    void showCards(std::vector<ReelGroupCard> cards);
    ReelGroupCardList* list() const { return list_; }
    QWidget* message() const { return message_; }
    di::Bindings& bindings() { return bindings_; }

Q_SIGNALS:
    void cardActivated(const QString& slug);

private:
    void place(QWidget* message);
    QStackedWidget* stack_;
    ReelGroupCardList* list_;
    QWidget* message_ = nullptr;
    di::Bindings bindings_{this};
};

class ReelGroupReelsScreen : public QWidget {
    Q_OBJECT
public:
    ReelGroupReelsScreen(di::ProviderContainer& container, bool minimalMeta, QWidget* parent = nullptr);
    void showLoading();
    void showFailed(std::function<void()> retry);
    void showEmpty();
    void showReels(const std::vector<FeedReel>& reels);
    QWidget* content() const { return content_; }
    di::Bindings& bindings() { return bindings_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void setContent(QWidget* w);
    di::ProviderContainer& container_;
    bool minimalMeta_;
    QWidget* content_ = nullptr;
    QWidget* scrim_ = nullptr;
    QWidget* close_ = nullptr;
    di::Bindings bindings_{this};
};

// "/home-reel-sections" and "/home-reel-sections/:slug".
QWidget* makeHomeReelSectionsScreen(di::ProviderContainer& container);
QWidget* makeHomeReelSectionReelsScreen(di::ProviderContainer& container, const QString& slug);
// "/reel-collections" and "/reel-collections/:slug".
QWidget* makeReelCollectionsScreen(di::ProviderContainer& container);
QWidget* makeCollectionReelsScreen(di::ProviderContainer& container, const QString& slug);
