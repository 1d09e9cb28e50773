#pragma once

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class AppRouter;
namespace di {
class ProviderContainer;
struct Override;
}

// The window as a user sees it at its default size, built from the program's own shell: the
// conversation list on the reading start beside the page, or, before sign-in, the page centred.
// Where a scene's page goes is read from what it holds, as the window would place it:
//   - the conversation list itself (the chat home): it is the list pane, and the page pane shows
//     the placeholder, as at "/chat";
//   - a gate (the terms, a forced update): over the whole window, the shell under it;
//   - a lone sheet or dialog: at the size the window gives it, over the page it opens from in
//     the page pane (the scene scene_grounds.cpp names; an empty page, and a finding, when it
//     names none); a surface the scene opened itself is laid out again once the window shows;
//   - a page the route table opens over another: in the shell's frame of a pushed page, with
//     its back arrow;
//   - a component alone (a card, a message bar): drawn at its own size, in a window of its own;
//   - an overlay of its own over the whole window: over the shell, as the program opens it.
// One per language's container: the conversation list beside the pages is built once, from a
// container of its own that no scene writes to, and lent to each window.
class DesktopFrames {
public:
    static constexpr QSize windowSize{1180, 780};
    enum class Place { page, listPane, gate, sheet, dialog, pushed, component, overlay };

    DesktopFrames(di::ProviderContainer& container, std::shared_ptr<di::ProviderContainer> listContainer);
    ~DesktopFrames();

    // A window holding `page`, which it owns from now on; shown by the caller. `width` is the
    // scene's own width, the size a component alone is drawn at.
    QWidget* frame(QWidget* page, bool signedIn, int width = 420);
    // The same for the page `build` makes. A page the window opens over another is made again
    // with a page below it in the router, as the window makes it: it shows its own back arrow
    // on its own bar (a page reads whether it can go back once, as it is made).
    // A lone sheet or dialog stands over the first page of `grounds` that is a page of its own
    // (the page it opens from); otherwise over an empty page.
    using Maker = std::function<QWidget*()>;
    QWidget* frameBuilt(const Maker& build, bool signedIn, int width = 420, const std::vector<Maker>& grounds = {});
    // For every scene's own container: its router has a page below the scene's while the scene
    // is made again as a pushed page.
    static di::Override pushedRouters();
    // The page a window made by `frame` holds (the scene's own widget, or the sheet).
    static QWidget* pageOf(QWidget* window);
    // Where the window put its page.
    static Place placeOf(const QWidget* window);
    // Deletes a window made by `frame`, keeping the conversation list for the next one.
    void release(QWidget* window);

private:
    Place placeFor(QWidget* page) const;
    // The page a lone sheet stands on, made by one of `grounds_`: null when none makes a page.
    QWidget* groundPage();
    QWidget* shellWindow(QWidget* page, QWidget* child, bool signedIn, bool listIsPage);

    di::ProviderContainer& container_;
    std::shared_ptr<di::ProviderContainer> listContainer_;
    std::unique_ptr<AppRouter> router_;      // at a location of no route: the page shows
    std::unique_ptr<AppRouter> chatRouter_;  // at "/chat": the placeholder shows beside the list
    QPointer<QWidget> list_;
    QSet<QString> pages_;   // the page names of the route table
    QSet<QString> pushed_;  // those of routes opened over another one
    std::vector<Maker> grounds_;  // while a scene is framed
};
