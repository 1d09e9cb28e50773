#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"

namespace workspace_ui {

AppText* text(const QString& value, qreal size, int weight, int maxLines, std::optional<QColor> color) {
    return domain_look::text(value, size, weight, maxLines, color.value_or(domain_look::textMain()));
}

AppRouter* router(di::ProviderContainer& c) {
    try {
        return c.read(goRouterProvider).get();
    } catch (...) {
        return nullptr;
    }
}

void pushNamed(di::ProviderContainer& c, const QString& name) {
    if (AppRouter* r = router(c)) r->pushNamed(name);
}

QScrollArea* scrollPage(QVBoxLayout** column, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 12, 16, 24);
    col->setSpacing(12);
    scroll->setWidget(content);
    *column = col;
    return scroll;
}

void replaceIn(QVBoxLayout* layout, QWidget*& slot, QWidget* next) {
    if (slot) {
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    layout->addWidget(next, 1);
    showWithParent(next);
}

void showWithParent(QWidget* w) {
    if (w && w->parentWidget() && w->parentWidget()->isVisible()) w->show();
}

}  // namespace workspace_ui
