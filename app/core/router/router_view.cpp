#include "app/core/router/router_view.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "app/core/router/app_router.h"
#include "app/core/router/screen_registry.h"

RouterView::RouterView(AppRouter* router, std::shared_ptr<const ScreenRegistry> screens, QWidget* parent)
    : QStackedWidget(parent), router_(router), screens_(std::move(screens)) {
    setObjectName(QStringLiteral("routerView"));
    connect(router, &AppRouter::changed, this, &RouterView::sync);
    sync();
}

void RouterView::sync() {
    if (!router_) return;
    const auto& stack = router_->stack();
    const bool covered = coveredWhen_ && coveredWhen_();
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
            next.push_back({e.id, nullptr, nullptr});
        } else {
            QWidget* page = screens_->build(e);
            QWidget* w = frame_ ? frame_(page, depth) : page;
            addWidget(w);
            next.push_back({e.id, w, page});
        }
    }
    std::vector<QWidget*> gone;
    for (Page& old : pages_)
        if (old.widget) {
            gone.push_back(old.widget);
            removeWidget(old.widget);
            old.widget->deleteLater();
        }
    pages_ = std::move(next);
    if (!pages_.empty() && pages_.back().widget) setCurrentWidget(pages_.back().widget);
    keyboardRetries_ = 0;
    keepKeyboard(gone);
}

void RouterView::keepKeyboard(const std::vector<QWidget*>& gone) {
    // The keyboard was on a page that went (or nowhere): it moves to the new page's first
    // control, so Tab and Enter go on from there instead of from nothing.
    if (pages_.empty() || !pages_.back().widget || !isVisible()) return;
    QWidget* at = window()->focusWidget();
    const bool lost = !at || !at->isVisible() ||
                      std::any_of(gone.begin(), gone.end(), [at](QWidget* g) { return g == at || g->isAncestorOf(at); });
    if (!lost) return;
    QPointer<QWidget> page = pages_.back().widget;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) && !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // A page that builds its screen once it joined the window has no control yet: once more
    // when it has, while the keyboard is still nowhere.
    if (keyboardRetries_ >= 3) return;
    ++keyboardRetries_;
    QTimer::singleShot(keyboardRetries_ * 30, this, [this, page] {
        if (page && !pages_.empty() && pages_.back().widget == page) keepKeyboard({});
    });
    return;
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
