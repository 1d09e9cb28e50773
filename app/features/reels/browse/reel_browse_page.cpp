/*
 * Lays dark pages over a window without involving the router, and supplies a reel viewer that can
 * fill one. open() makes the page a child of the window, lets the caller's builder fill it and
 * shows it on top. Escape, Alt with the back arrow and the content's own close action end in
 * leave(), which hides the page, schedules its deletion and sets the result that closed() waits
 * on. left_ tells a page that is finished from one that stepAsideFor() has only hidden.
 */
#include "app/features/reels/browse/reel_browse_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "app/core/router/app_router.h"
#include "app/core/widgets/back_keys.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"

ReelBrowsePage::ReelBrowsePage(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("reelBrowsePage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    // The page sits in no layout of the window, so it learns of a new window size only through
    // this filter.
    window->installEventFilter(this);
    // Alt with the back arrow leaves this page, not the route under it: the window's own going
    // back listens on the whole application, so this listens there too, after it (and so first).
    qApp->installEventFilter(this);
    setGeometry(window->rect());
}

bool ReelBrowsePage::isTopPage() const {
    if (!isVisible() || left_) return false;
    // The last shown of its kind among the window's children lies on top.
    const QObjectList& siblings = parentWidget()->children();
    // raise() moves a widget to the end of its parent's children, so searching from the end meets
    // the topmost page first. With children {content, A, B} and both pages showing, B is the top
    // page; once B has left, it is skipped and A is.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        auto* page = qobject_cast<ReelBrowsePage*>(*it);
        if (page && page->isVisible() && !page->left_) return page == this;
    }
    return false;
}

ReelBrowsePage* ReelBrowsePage::open(QWidget* context, const Builder& build) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) return nullptr;
    auto* page = new ReelBrowsePage(window);
    page->setLayoutDirection(context->layoutDirection());
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    if (QWidget* content = build(page)) lay->addWidget(content);
    page->show();
    page->raise();
    page->setFocus();
    return page;
}

void ReelBrowsePage::leave() {
    if (left_) return;
    // Set first, so that a second call before the deferred deletion, say Escape right after the
    // close button, does nothing. Deletion has to be deferred because leave() runs inside handlers
    // of the page itself or of its children.
    left_ = true;
    hide();
    deleteLater();
    result_.set(true);
}

void ReelBrowsePage::stepAsideFor(AppRouter* router) {
    if (!router) return;
    // The home location is whatever the router shows at the time of this call, so call it before
    // pushing another route. With the page as context, the connection ends when the page is
    // destroyed.
    const QString here = router->currentLocation();
    connect(router, &AppRouter::changed, this, [this, router, here] {
        if (left_) return;
        const bool home = router->currentLocation() == here;
        setVisible(home);
        if (home) raise();
    });
}

bool ReelBrowsePage::eventFilter(QObject* watched, QEvent* event) {
    // The application filter sees a key at the native window before it is passed to the focused
    // widget. Matching only the window handle handles the press at that one point, whichever child
    // has focus. A modal overlay over the window goes first: the page then stays and the key
    // travels on.
    if (event->type() == QEvent::KeyPress && parentWidget() && watched == parentWidget()->windowHandle()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool altBack = isAltBackKey(key, layoutDirection());
        if (altBack && isTopPage() && !ModalOverlay::topmostOver(parentWidget())) {
            leave();
            return true;
        }
        return false;
    }
    // The window's events pass both the application filter and the window's own, so this can run
    // twice for one resize; setting the same geometry again changes nothing.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ReelBrowsePage::keyPressEvent(QKeyEvent* event) {
    // Escape gets here when the page has the focus, which open() gives it, or when a focused child
    // lets the key through.
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReelBrowsePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x0B, 0x0A, 0x10));
}

namespace {

// The viewer with the scrim and the close button kept over it at the top start.
class ReelListViewerFrame : public QWidget {
public:
    // The frame adopts the viewer, which is created without a parent. scrim_ and close_ are either
    // both set or both null, so resizeEvent() needs to test only one of them.
    ReelListViewerFrame(QWidget* viewer, std::function<void()> onClose, QWidget* parent) : QWidget(parent), viewer_(viewer) {
        setObjectName(QStringLiteral("reelListViewer"));
        viewer_->setParent(this);
        // Without a close action the page around it owns the scrim and the close button.
        if (!onClose) return;
        scrim_ = new ReelViewerTopScrim(this);
        close_ = makeReelViewerCloseButton(this, std::move(onClose));
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        viewer_->setGeometry(rect());
        if (!close_) return;
        scrim_->setGeometry(0, 0, width(), 120);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Keeps 8 px from the start edge: in a 400 px frame a 40 px button sits at x = 8, or at x
        // = 352 from right to left.
        close_->move(rtl ? width() - close_->width() - 8 : 8, 8);
        // The order counts: the scrim goes above the viewer, then the button above the scrim,
        // where it can be clicked.
        scrim_->raise();
        close_->raise();
    }

private:
    QWidget* viewer_;
    QWidget* scrim_ = nullptr;
    QAbstractButton* close_ = nullptr;
};

}  // namespace

QWidget* makeReelListViewer(di::ProviderContainer& container, std::vector<FeedReel> reels, std::optional<QString> initialReelId,
                            bool minimalMeta, std::function<void()> onClose, QWidget* parent) {
    auto* viewer = new ReelViewer(ReelViewerServices::from(container), std::move(reels), std::move(initialReelId), nullptr, minimalMeta);
    return new ReelListViewerFrame(viewer, std::move(onClose), parent);
}

ReelBrowsePage* openReelListViewer(QWidget* context, di::ProviderContainer& container, std::vector<FeedReel> reels,
                                   QString initialReelId) {
    // Capturing by reference and moving `reels` out both rely on open() running the builder at
    // most once and before it returns. The close action outlives this call, so it captures the
    // page pointer by value.
    return ReelBrowsePage::open(context, [&](ReelBrowsePage* page) -> QWidget* {
        return makeReelListViewer(container, std::move(reels), initialReelId, false, [page] { page->leave(); });
    });
}
