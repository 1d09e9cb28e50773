#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <vector>

class AppRouter;
class ScreenRegistry;

// Shows the router's top page. Pages below it stay built, so a pop returns to a page
// as it was left; pages that leave the stack are destroyed. A language switch makes every
// page again (the top one at once, the others when they are on top again): texts,
// arrows and layouts are made in the language of the moment.
class RouterView : public QStackedWidget {
    Q_OBJECT
public:
    RouterView(AppRouter* router, std::shared_ptr<const ScreenRegistry> screens, QWidget* parent = nullptr);
    ~RouterView() override;  // its pages go with it, and the memory they held once idle

    AppRouter* router() const { return router_; }
    // The top page as its screen built it, without the frame around it.
    QWidget* currentPage() const;
    // The place in the stack (0: the bottom) of the page holding `w`, -1 for none.
    int depthOf(const QWidget* w) const;
    // What goes around each page as it is built: `depth` is its place in the stack (0: the
    // bottom). None: pages are shown as built.
    void setPageFrame(std::function<QWidget*(QWidget* page, int depth)> frame) { frame_ = std::move(frame); }
    // Whether something covers the view now (the wide home's placeholder over the
    // conversation list's own route): pages not built yet then wait for uncover(), or,
    // once under another page, until they are on top again.
    void setCoveredWhen(std::function<bool()> covered);
    // Builds and shows the pages that waited.
    void uncover();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void rebuildForLanguage();
    // The keyboard never lands on nothing: a page pushed takes it on its first control; a page
    // coming back as the one over it goes gives it to the control that opened that one (a list on
    // the row opened, a card, a button), when it or one of its name still stands; and when the control holding it goes (a receipt closed) or
    // it is left on the window, the top page's first control takes it, unless the page took it
    // itself as it came back.
    void keyboardToPage();
    void keyboardLost();

    QPointer<AppRouter> router_;
    std::shared_ptr<const ScreenRegistry> screens_;
    struct Page {
        quint64 id;
        QPointer<QWidget> widget;  // what the stack shows: the page or its frame
        QPointer<QWidget> page;
        // The control that held the keyboard as a page was opened over this one from it (a list on
        // the row opened, a card, a button): it takes it back, or the control of its name when the
        // page made it anew meanwhile.
        QPointer<QWidget> keyboard;
        QString keyboardName;
    };
    std::vector<Page> pages_;
    std::function<bool()> coveredWhen_;
    std::function<QWidget*(QWidget*, int)> frame_;
    bool shownOnce_ = false;
};
