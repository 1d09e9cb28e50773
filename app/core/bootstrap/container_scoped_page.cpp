#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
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
            layout()->addWidget(build_(*c));
        }
    }
    return QWidget::event(e);
}
