#include "app/core/router/router_view.h"
#include "app/core/memory/freed_memory.h"

#include <algorithm>
#include <utility>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/focus_ring.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/router/app_router.h"
#include "app/core/router/screen_registry.h"

namespace {
// The first control under `area` a reader hears by a name, in reading order (or the one the page
// keeps for the keyboard); false when none shows yet.
bool focusFirstNamedControl(QWidget* area) {
    if (!area || !area->isVisible()) return false;
    for (QWidget* w : area->findChildren<QWidget*>())
        if (w->property("takesKeyboardFirst").toBool() && w->isVisible()) return a11y::focusFirstControl(area);
    a11y::arrangeTabOrder(area);
    QWidget* w = area;
    for (int guard = 0; guard < 20000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == area) break;
        if (area->isAncestorOf(w) && a11y::isInteractive(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !a11y::isCovered(w) && !a11y::accessibleNameOf(w).isEmpty()) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// Waits for the page to show where the keyboard goes; a key or a press of the person's own
// first ends the wait.
class KeyboardWait : public QObject {
public:
    explicit KeyboardWait(RouterView* view) : QObject(view), view_(view) { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->spontaneous() && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) deleteLater();
        return false;
    }

protected:
    // `tryOnce` is asked every `ms` until it answers true, at most `tries` times.
    void keepTrying(int tries, int ms) {
        if (tryOnce(tries_)) return deleteLater();
        if (++tries_ > tries) return deleteLater();
        QTimer::singleShot(ms, this, [this, tries, ms] { keepTrying(tries, ms); });
    }
    virtual bool tryOnce(int tried) = 0;
    RouterView* view_;

private:
    int tries_ = 0;
};

// A window's first page takes the keyboard on its first named control once that shows (a page
// still loading has none yet, and Qt meanwhile gives the keyboard, as the window becomes active,
// to the first stop of the window's chain: an unnamed filler, a banner's "Dismiss").
class StartKeyboard final : public KeyboardWait {
public:
    explicit StartKeyboard(RouterView* view) : KeyboardWait(view) {
        QTimer::singleShot(0, this, [this] { keepTrying(50, 100); });
    }

private:
    bool tryOnce(int tried) override {
        // A page that asked for typing has the keyboard in its field already.
        QWidget* at = QApplication::focusWidget();
        if (at && view_->currentWidget() && view_->currentWidget()->isAncestorOf(at) &&
            (qobject_cast<QLineEdit*>(at) || qobject_cast<QTextEdit*>(at) || qobject_cast<QPlainTextEdit*>(at)))
            return true;
        // A page that leaves its controls to a pane beside it (a window's list of
        // conversations), or that a placeholder beside that list stands in for, lets the
        // window's first named control take it.
        const bool covered = !view_->isVisible();
        QWidget* area = tried >= 10 || covered ? view_->window() : view_->currentWidget();
        if (!area || !area->isVisible() || ModalOverlay::topmostOver(covered ? area : view_) || !focusFirstNamedControl(area)) return false;
        focus_ring::windowStarts();
        return true;
    }
};

// The name a control holding the keyboard is found by on a page made anew: its own, else its
// nearest holder's.
QString placeNameOf(QWidget* at, const QWidget* page) {
    if (!at || !page || !page->isAncestorOf(at)) return {};
    for (QWidget* w = at; w && w != page; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return {};
}

// Gives the keyboard to the control of a name on the page made anew, once it shows (a page may
// show its controls a moment later, as what it shows loads again).
class KeyboardBackByName final : public KeyboardWait {
public:
    KeyboardBackByName(RouterView* view, QString name) : KeyboardWait(view), name_(std::move(name)) { keepTrying(40, 50); }

private:
    bool tryOnce(int) override {
        QWidget* page = view_->currentWidget();
        if (!page || ModalOverlay::topmostOver(view_)) return false;
        for (QWidget* w : page->findChildren<QWidget*>(name_))
            if (a11y::focusBackOn(w, page)) return true;
        return false;
    }
    QString name_;
};
}  // namespace

RouterView::~RouterView() { freed_memory::releaseWhenIdle(); }

RouterView::RouterView(AppRouter* router, std::shared_ptr<const ScreenRegistry> screens, QWidget* parent)
    : QStackedWidget(parent), router_(router), screens_(std::move(screens)) {
    setObjectName(QStringLiteral("routerView"));
    connect(router, &AppRouter::changed, this, &RouterView::sync);
    // From the event loop: the control that switched the language is part of a page.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, &RouterView::rebuildForLanguage,
            Qt::QueuedConnection);
    // The window itself holding the keyboard is as lost as nothing holding it: no control
    // has it, and Tab starts from nowhere a person can see.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now == window()) QTimer::singleShot(0, this, &RouterView::keyboardLost);
    });
    sync();
}

void RouterView::keyboardToPage() {
    if (!isVisible() || ModalOverlay::topmostOver(this)) return;
    a11y::focusFirstControl(currentWidget());
}

void RouterView::showEvent(QShowEvent* event) {
    QStackedWidget::showEvent(event);
    if (std::exchange(shownOnce_, true)) return;
    new StartKeyboard(this);
}

void RouterView::keyboardLost() {
    if (!isVisible() || QApplication::activeWindow() != window()) return;
    if (QWidget* at = QApplication::focusWidget(); at && at->isVisible() && at != window()) return;
    keyboardToPage();
}

void RouterView::rebuildForLanguage() {
    // The control that held the keyboard (the language just chosen) holds it again on the page
    // made anew, found by its name: the names stay, the words change.
    const QString kept = placeNameOf(QApplication::focusWidget(), currentWidget());
    for (Page& p : pages_)
        if (p.widget) {
            removeWidget(p.widget);
            p.widget->deleteLater();
            freed_memory::releaseWhenIdle();
            p.widget = nullptr;
            p.page = nullptr;
        }
    sync();
    if (!kept.isEmpty()) new KeyboardBackByName(this, kept);
}

int RouterView::depthOf(const QWidget* w) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (const QWidget* page = pages_[i].widget; page && w && (page == w || page->isAncestorOf(w))) return int(i);
    return -1;
}

void RouterView::sync() {
    if (!router_) return;
    const auto& stack = router_->stack();
    const bool covered = coveredWhen_ && coveredWhen_();
    const size_t depthBefore = pages_.size();
    const QWidget* topBefore = currentWidget();
    // Read before the new page is built: building it may move the keyboard.
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    std::vector<Page> next;
    next.reserve(stack.size());
    int depth = -1;
    for (const RouterEntry& e : stack) {
        ++depth;
        auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.id == e.id; });
        if (it != pages_.end() && it->widget) {
            next.push_back(*it);
            it->widget = nullptr;  // kept
        } else if (covered || (it != pages_.end() && &e != &stack.back())) {
            // Waits while covered; a page that waited and is now under the top page was
            // never seen, so it is built when it comes back on top.
            next.push_back({e.id, nullptr, nullptr, nullptr, it != pages_.end() ? it->keyboardName : QString()});
        } else {
            QWidget* page = screens_->build(e);
            QWidget* w = frame_ ? frame_(page, depth) : page;
            addWidget(w);
            // A page made anew (in another language) still knows the control that opened the one over it.
            next.push_back({e.id, w, page, nullptr, it != pages_.end() ? it->keyboardName : QString()});
        }
    }
    // The keyboard on the page that goes is let go first: hidden with it, Qt would pass it
    // along its chain (to the list beside the page), which a screen reader announces on the way.
    if (QWidget* at = QApplication::focusWidget(); at && topBefore && topBefore->isAncestorOf(at) && !next.empty() &&
                                                   next.back().widget && next.back().widget != topBefore)
        at->clearFocus();
    for (Page& old : pages_)
        if (old.widget) {
            removeWidget(old.widget);
            old.widget->deleteLater();
            freed_memory::releaseWhenIdle();
        }
    // A page opened over the top one: the control that opened it (a list on the row opened, a
    // card, a button) is where the keyboard returns when it goes. A button a reload makes anew
    // as the page comes back is found again by its name. A card or button clicked holds no place
    // for the keyboard: coming back, the page is not scrolled to it under the mouse.
    if (next.size() > depthBefore && topBefore)
        for (Page& kept : next)
            if (kept.widget == topBefore) {
                const bool list = qobject_cast<QAbstractItemView*>(focusBefore.data());
                const bool opener = focusBefore && topBefore->isAncestorOf(focusBefore) && a11y::isInteractive(focusBefore) &&
                                    (list || focus_ring::keyboardInUse());
                kept.keyboard = opener ? focusBefore : nullptr;
                kept.keyboardName = opener && !list ? placeNameOf(focusBefore, topBefore) : QString();
            }
    pages_ = std::move(next);
    if (!pages_.empty() && pages_.back().widget) setCurrentWidget(pages_.back().widget);
    if (pages_.size() > depthBefore && depthBefore > 0 && currentWidget() != topBefore) keyboardToPage();
    if (pages_.size() == depthBefore && depthBefore > 0 && currentWidget() != topBefore) {
        // The page replaced another (the start page's place taken by the home): it takes the
        // keyboard unless a control outside the page holds it.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || ModalOverlay::topmostOver(this) || !currentWidget()) return;
            if (QWidget* at = QApplication::focusWidget();
                at && at->isVisible() && at != window() && (currentWidget()->isAncestorOf(at) || a11y::isInteractive(at)))
                return;
            keyboardToPage();
        });
    }
    if (pages_.size() < depthBefore && !pages_.empty() && currentWidget() != topBefore) {
        // From the event loop: the page that went may still be handing the keyboard on.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || ModalOverlay::topmostOver(this) || !currentWidget()) return;
            QWidget* at = QApplication::focusWidget();
            const bool onPage = at && at->isVisible() && at != window() && currentWidget()->isAncestorOf(at);
            // A page that took the keyboard itself as it came back (a viewer for its arrow keys) keeps it.
            if (onPage && at->property("takesKeyboardFirst").toBool()) return;
            // Else the control that opened the page that went takes it back, on a page that keeps
            // no place of its own for the keyboard.
            const QList<QWidget*> all = currentWidget()->findChildren<QWidget*>();
            const bool keepsPlace =
                std::any_of(all.begin(), all.end(), [](QWidget* w) { return w->property("takesKeyboardFirst").toBool() && w->isVisible(); });
            if (!keepsPlace && !pages_.empty() && pages_.back().widget == currentWidget()) {
                Page& back = pages_.back();
                QWidget* page = currentWidget();
                const QString name = std::exchange(back.keyboardName, QString());
                if (a11y::focusBackOn(std::exchange(back.keyboard, nullptr), page)) return;
                if (!name.isEmpty()) {
                    for (QWidget* w : page->findChildren<QWidget*>(name))
                        if (a11y::focusBackOn(w, page)) return;
                    // Not shown yet (the page shows it again as it reloads): it takes it once it shows.
                    if (!onPage) keyboardToPage();
                    new KeyboardBackByName(this, name);
                    return;
                }
            }
            if (onPage) return;
            keyboardToPage();
        });
    }
}

QWidget* RouterView::currentPage() const {
    for (const Page& p : pages_)
        if (p.widget == currentWidget()) return p.page ? p.page.data() : p.widget.data();
    return currentWidget();
}

void RouterView::setCoveredWhen(std::function<bool()> covered) { coveredWhen_ = std::move(covered); }

void RouterView::uncover() {
    if (std::none_of(pages_.begin(), pages_.end(), [](const Page& p) { return !p.widget; })) return;
    const std::function<bool()> covered = std::exchange(coveredWhen_, nullptr);
    sync();
    coveredWhen_ = covered;
}
