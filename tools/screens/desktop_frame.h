#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

class AppRouter;
namespace di {
class ProviderContainer;
}

// The window as a user sees it at its default size: the two-pane shell with the conversation
// list on the reading start beside the page, or, before sign-in, the page centred. A scene that
// is a lone sheet rises from the bottom of the page's pane over an empty page, as a sheet
// opened there does. One per language's container: the conversation list is built once, from a
// container of its own that no scene writes to (a message a scene sends, a conversation it
// starts, would show beside every later scene, at the moment the run reached it), and lent to
// each window.
class DesktopFrames {
public:
    static constexpr QSize windowSize{1180, 780};

    DesktopFrames(di::ProviderContainer& container, std::shared_ptr<di::ProviderContainer> listContainer);
    ~DesktopFrames();

    // A window holding `page`, which it owns from now on; shown by the caller.
    QWidget* frame(QWidget* page, bool signedIn);
    // The page a window made by `frame` holds (the scene's own widget, or the sheet).
    static QWidget* pageOf(QWidget* window);
    // Deletes a window made by `frame`, keeping the conversation list for the next one.
    void release(QWidget* window);

private:
    di::ProviderContainer& container_;
    std::shared_ptr<di::ProviderContainer> listContainer_;
    std::unique_ptr<AppRouter> router_;
    QPointer<QWidget> list_;
};
