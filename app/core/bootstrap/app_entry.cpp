#include "app/core/bootstrap/app_entry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/core/window/app_window.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_title.h"
#include "app/platform/platform_channel.h"
#include "engine/engine.h"

void ovalo_app_start(QWidget* view, const QStringList* args) {
    const QStringList arguments = args ? *args : QStringList();
    // Inside the host the view belongs to an engine whose messenger carries every channel;
    // a plain widget (tests) leaves calls unanswered, which every caller tolerates.
    if (engine::Engine* engine = engine::Engine::of(view)) platform::setChannelMessenger(engine->messenger());

    const AppWindow window = AppWindow::fromArgs(arguments);
    const AppBrand brand = AppBrand::fromArgs(arguments);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch();
    layout->addWidget(new WindowBrandMark(window, 120, view), 0, Qt::AlignCenter);
    auto* label = new QLabel(windowTitle(window, brand), view);
    label->setObjectName(QStringLiteral("appStartTitle"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addStretch();
}
