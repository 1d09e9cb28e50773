#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"

ContainerScopedPage::ContainerScopedPage(QString name, Build build) : build_(std::move(build)) {
    setObjectName(std::move(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool ContainerScopedPage::event(QEvent* e) {
    if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
        if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
            built_ = true;
            screen_ = build_(*c);
            layout()->addWidget(screen_);
            followPalette();
        }
    }
    // A screen made here, once the page has joined the window, inherits none of the roles the
    // page took from the pages around it (a chat page's own look): it is given them, now and
    // after each change.
    if (e->type() == QEvent::PaletteChange) followPalette();
    return QWidget::event(e);
}

void ContainerScopedPage::followPalette() {
    if (!screen_) return;
    // Every role, so the screen's subtree inherits all of them from here.
    QPalette p = palette();
    p.setResolveMask(~QPalette::ResolveMask(0));
    screen_->setPalette(p);
}
