#pragma once

#include "app/core/di/provider_scope.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppRouter;
class ScreenRegistry;
namespace di {
class ProviderContainer;
}
class QFrame;
class QKeyEvent;
class QHBoxLayout;
class QStackedWidget;

// "Pick a conversation": fills the detail pane while the chat list is the page.
class PickAConversation : public QWidget {
    Q_OBJECT
public:
    explicit PickAConversation(QWidget* brandMark, QWidget* parent = nullptr);
};

// A page above the bottom of the stack with no back control of its own gets this bar: one
// back arrow at the reading start ("shellPageBack"). A page's own back control is a button
// named "...Back" / "...BackButton" or read as "Back" / "رجوع".
class PushedPageFrame : public QWidget {
    Q_OBJECT
public:
    PushedPageFrame(QWidget* page, std::function<void()> back, QWidget* parent = nullptr);
    QWidget* page() const { return page_; }
    bool showsBar() const;
    // Whether `page` shows a back control of its own.
    static bool pageShowsBack(const QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void recheckSoon();
    void retitle();

    QPointer<QWidget> page_;
    QWidget* bar_ = nullptr;
    class QToolButton* arrow_ = nullptr;
    bool scheduled_ = false;
};

// The frame around every routed page. On a wide window of a signed-in user the
// conversation list stays on the start side with the routed page beside it; signed out,
// the page is centred at most 520 wide. The mouse's back button, Escape (once no sheet or
// dialog is open and no control took it) and Alt+Left (Alt+Right in Arabic) go back.
class OvaloDesktopShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 820;
    static constexpr int listPaneWidth = 380;
    static constexpr int signedOutMaxWidth = 520;

    enum class Mode { single, twoPane, centred };

    struct Parts {
        std::function<QWidget*()> listPage;   // the conversation list screen, under the chat look
        std::function<QWidget*()> brandMark;  // the window's mark at 72
    };

    // The conversation list page of the registry, under the chat look.
    static Parts partsFrom(std::shared_ptr<const ScreenRegistry> screens, std::function<QWidget*()> brandMark = {});

    OvaloDesktopShell(AppRouter* router, QWidget* child, Parts parts, QWidget* parent = nullptr);
    ~OvaloDesktopShell() override;

    void setRouter(AppRouter* router);
    void setSignedIn(bool signedIn);
    // Follows the sign-in status of the container for the shell's lifetime.
    void followSignIn(di::ProviderContainer& container);
    bool signedIn() const { return signedIn_; }

    // Pops the router when it can, otherwise a page opened inside the list pane.
    bool back();
    // Opens a page inside the list pane, above the conversation list.
    void pushListPage(QWidget* page);

    Mode mode() const { return mode_; }
    QWidget* child() const { return child_; }
    QWidget* listPane() const;
    QWidget* pickAConversation() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool keyGoesBack(QKeyEvent* e);
    // Presses the shown page's own back control; false when it has none.
    bool pressPageBack();
    bool isAltBack(const QKeyEvent* e) const;
    void relayout();
    void buildSignedInParts();
    void rebuildListForLanguage();
    QString location() const;
    // The sign-in status of the container when the shell follows one: the router may move to
    // the home before the binding hears of the sign-in.
    bool signedInNow() const;
    // The placeholder covers the routed page: a wide window, a signed-in user, the list's
    // own route.
    bool picking() const;
    // Asks the shown page's leave guard and goes back once the user lets the input go.
    void askThenPop();

    QPointer<AppRouter> router_;
    QMetaObject::Connection routerConnection_;
    QPointer<QWidget> child_;
    Parts parts_;
    bool signedIn_ = false;
    bool asking_ = false;  // the discard question is open
    std::function<bool()> signedInNow_;  // the container's status, ahead of signedIn_
    Mode mode_ = Mode::single;
    QStackedWidget* listNavigator_ = nullptr;
    QFrame* divider_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    QWidget* childHolder_ = nullptr;
    PickAConversation* pick_ = nullptr;
    di::Bindings bindings_{this};  // last: subscriptions end before the members go
};
