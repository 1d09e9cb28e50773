#pragma once

// The search page of the reels: one field, three tabs (clips in a grid, people, showrooms)
// and, before anything is typed, the discovery rows of members.

#include <QWidget>

#include <memory>

#include "app/core/di/async_value.h"
#include "app/core/di/provider_scope.h"
#include "app/features/reels/domain/reel_list_state.h"
#include "app/features/reels/data/zenvar_repository.h"

class QAbstractButton;
class QLineEdit;
class QStackedWidget;
class ReelSearchController;
class ReelSearchLookup;
class ReelSearchRowList;
class ReelTileGrid;
class ReelBrowsePage;

// The discovery lists, fetched while the rows are shown.
extern const di::FutureProvider<ReelDiscover> reelDiscoverProvider;

// "trusted", "newVerified" and "suggested" rows of the discovery answer, or the typing hint.
class ReelDiscoverLists : public QWidget {
    Q_OBJECT
public:
    explicit ReelDiscoverLists(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild(const di::AsyncValue<ReelDiscover>& value);
    di::ProviderContainer& container_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

class ReelSearchScreen : public QWidget {
    Q_OBJECT
public:
    enum class Tab { clips, people, shops };
    explicit ReelSearchScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~ReelSearchScreen() override;

    QLineEdit* field() const { return field_; }
    void selectTab(Tab tab);
    // Types `text` and presses the keyboard's search action.
    void submit(const QString& text);
    Tab tab() const { return tab_; }
    ReelSearchLookup& lookup() const { return *lookup_; }
    // Where results open and close (the page that holds the screen); none in scenes.
    void setPage(ReelBrowsePage* page) { page_ = page; }

private:
    void onEdited(const QString& text);
    void onSubmitted();
    void showClips(const di::AsyncValue<ReelListState>& state);
    void showLookup();
    void openResult(int row);
    void openLocation(const QString& location);

    di::ProviderContainer& container_;
    std::shared_ptr<ReelSearchController> controller_;
    std::unique_ptr<ReelSearchLookup> lookup_;
    Tab tab_ = Tab::clips;
    QLineEdit* field_ = nullptr;
    QAction* clear_ = nullptr;
    std::vector<QAbstractButton*> tabs_;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* clipStates_ = nullptr;
    QWidget* clipMessage_ = nullptr;
    QWidget* discover_ = nullptr;
    ReelTileGrid* grid_ = nullptr;
    QStackedWidget* people_ = nullptr;
    QStackedWidget* shops_ = nullptr;
    ReelSearchRowList* peopleList_ = nullptr;
    ReelSearchRowList* shopList_ = nullptr;
    ReelBrowsePage* page_ = nullptr;
    di::Bindings bindings_{this};
};

// Pushes the search page over the window.
ReelBrowsePage* openReelSearchScreen(QWidget* context, di::ProviderContainer& container);
