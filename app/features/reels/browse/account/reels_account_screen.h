#pragma once

// The member's own corner of the reels: the identity they show, the saved and liked grids
// and their own clips with pin and delete, and the button to add a clip.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/browse/library/reel_library.h"

class QStackedWidget;
class QAbstractButton;
class MyReelsList;
class ReelBrowsePage;
class ReelTileGrid;

class ReelsAccountScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReelsAccountScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    void selectTab(int tab);
    void setPage(ReelBrowsePage* page) { page_ = page; }
    MyReelsList* myReels() const { return mine_; }
    // The actions menu's entries for a clip, in order: (key, label).
    static std::vector<std::pair<QString, QString>> actionsFor(const OwnClip& clip);
    void runAction(const OwnClip& clip, const QString& key);

private:
    QWidget* libraryView(ReelLibraryKind kind);
    void showLibrary(ReelLibraryKind kind, QStackedWidget* stack, ReelTileGrid* grid, const di::AsyncValue<ReelLibraryState>& s);
    void showMine(const di::AsyncValue<feed::MyUserReelsPage>& s);
    void openActions(int row, QPoint anchor);
    static QCoro::Task<> togglePin(QPointer<ReelsAccountScreen> self, std::shared_ptr<UserReelRepository> source, OwnClip clip);
    static QCoro::Task<> edit(QPointer<ReelsAccountScreen> self, OwnClip clip);
    static QCoro::Task<> confirmDelete(QPointer<ReelsAccountScreen> self, std::shared_ptr<UserReelRepository> source, OwnClip clip);

    di::ProviderContainer& container_;
    std::vector<QAbstractButton*> tabs_;
    QStackedWidget* views_ = nullptr;
    QStackedWidget* mineStack_ = nullptr;
    MyReelsList* mine_ = nullptr;
    ReelBrowsePage* page_ = nullptr;
    di::Bindings bindings_{this};
};

ReelBrowsePage* openReelsAccountScreen(QWidget* context, di::ProviderContainer& container);
