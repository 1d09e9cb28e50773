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
// Marks a widget a sheet has styled before.
constexpr const char* kSheetStyled = "sheetStyled";

}  // namespace

namespace style_sheet_release {

void beforePolish(QWidget* widget, const QStyle* applicationStyle) {
    QStyle* style = widget->style();
    if (style == applicationStyle) return;  // no sheet styles it
    if (widget->property(kSheetStyled).isValid()) return;
    // The first time a sheet styles this widget, whatever Qt keeps for its address is another
    // widget's. Asked about the widget first, Qt reads its sheet afresh in the polish; and a font
    // kept for the viewport of a scroll area long gone (Qt never forgets those) would take back
    // the sizes this widget's font was given: it is let go while the widget's own font is known.
    widget->setProperty(kSheetStyled, true);
    (void)style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    if (!widget->testAttribute(Qt::WA_SetFont) || !widget->testAttribute(Qt::WA_StyleSheet)) return;
    const QFont own = widget->font();
    style->unpolish(widget);
    if (widget->font() != own || widget->font().resolveMask() != own.resolveMask()) widget->setFont(own);
}

void install() {
    if (installed || !qApp) return;
    installed = new SheetRelease(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace style_sheet_release
