#include "app/core/theme/style_sheet_release.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace {

class SheetRelease final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::ChildAdded || type == QEvent::StyleChange) && watched->isWidgetType())
            // An ancestor's sheet is read for every widget below it: a sheet given after the
            // children were made is taken up when the next one comes.
            for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
                if (!w->testAttribute(Qt::WA_StyleSheet) && !w->styleSheet().isEmpty())
                    // Any question about the widget makes the style sheet style take it up.
                    (void)w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return false;
    }
};

SheetRelease* installed = nullptr;

}  // namespace

namespace style_sheet_release {

void install() {
    if (installed || !qApp) return;
    installed = new SheetRelease(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace style_sheet_release
