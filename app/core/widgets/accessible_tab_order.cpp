// Tab in reading order: the stops of a surface sorted line by line along the reading
// direction, and the filter that puts them in that order before Qt moves the keyboard.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/accessible_names_parts.h"
#include "app/core/widgets/modal_overlay.h"

using namespace a11y;

namespace {

// A stop Tab can land on now.
bool accessibleLandable(const QWidget* w, const QWidget* scope) {
    if (!w->isVisibleTo(scope) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    if (accessibleNamesInsideCompound(w) || w->size().isEmpty()) return false;
    for (const QWidget* p = w; p && p != scope; p = p->parentWidget())
        if (a11y::isCovered(p)) return false;
    return true;
}

// The outermost block between `within` and `w` that is read whole where it stands: a scroll
// area whose scrolled content holds `w`, or a column marked "readsAsBlock" (a reel's caption
// beside its rail of buttons); null when none.
const QWidget* accessibleBlockOf(const QWidget* w, const QWidget* within) {
    const QWidget* out = nullptr;
    for (const QWidget* p = w->parentWidget(); p && p != within; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w)) out = area;
        else if (p->property("readsAsBlock").toBool()) out = p;
    }
    return out;
}

// `stops` in reading order: line by line from the top, each line along the reading direction.
// What a scroll area holds is read as one block where the area stands (its own lines in turn),
// so content scrolled under a fixed bar is read before the bar, not after it; so is a column
// marked "readsAsBlock".
void accessibleSortByLines(QList<QWidget*>& stops, const QWidget* scope, bool rtl, const QWidget* within = nullptr) {
    struct Placed {
        QWidget* w;
        QRect r;
        bool holder;
        const QWidget* area;
        QList<QWidget*> held;
    };
    std::vector<Placed> placed;
    for (QWidget* w : stops) {
        if (const QWidget* area = accessibleBlockOf(w, within ? within : scope)) {
            auto block = std::find_if(placed.begin(), placed.end(), [area](const Placed& p) { return p.area == area; });
            if (block != placed.end()) {
                block->held << w;
            } else {
                auto* scrolled = qobject_cast<const QAbstractScrollArea*>(area);
                const QWidget* view = scrolled ? scrolled->viewport() : area;
                placed.push_back({nullptr, QRect(view->mapTo(scope, QPoint(0, 0)), view->size()), false, area, {w}});
            }
            continue;
        }
        placed.push_back({w, accessibleLineRect(w, scope, stops), accessibleHoldsStops(w, stops), nullptr, {}});
    }
    for (Placed& p : placed)
        if (p.area) accessibleSortByLines(p.held, scope, rtl, p.area);
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.r.top() < b.r.top(); });
    std::vector<std::vector<Placed>> lines;
    QRect line;
    bool lineOfHolders = false;
    for (const Placed& p : placed) {
        // On the line when its middle is within the line's first control; a holder's corner
        // gives the line no height, so the first control it holds does.
        if (!lines.empty() && accessibleSameLine(line, p.r)) {
            lines.back().push_back(p);
            if (lineOfHolders && !p.holder) {
                line = p.r;
                lineOfHolders = false;
            }
        } else {
            lines.push_back({p});
            line = p.r;
            lineOfHolders = p.holder;
        }
    }
    stops.clear();
    for (auto& l : lines) {
        std::stable_sort(l.begin(), l.end(), [rtl](const Placed& a, const Placed& b) {
            return rtl ? a.r.center().x() > b.r.center().x() : a.r.center().x() < b.r.center().x();
        });
        for (const Placed& p : l) {
            if (p.area) stops << p.held;
            else stops << p.w;
        }
    }
}

}  // namespace


void a11y::arrangeTabOrder(QWidget* scope) {
    const QList<QWidget*> order = accessibleReadingStops(scope);
    for (qsizetype i = 1; i < order.size(); ++i)
        if (order[i - 1]->nextInFocusChain() != order[i]) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The stops under `scope` in reading order; none when it keeps its own order.
QList<QWidget*> accessibleReadingStops(QWidget* scope) {
    if (!scope || scope->property("keepsTabOrder").toBool()) return {};
    const bool rtl = scope->layoutDirection() == Qt::RightToLeft;
    // Side-by-side panes are read one after the other, the first at the reading start; what
    // stands outside them (a window's own bar) is read by its place.
    QList<QWidget*> panes;
    for (QWidget* p : scope->findChildren<QWidget*>())
        if (p->property(kContentPaneProperty).toBool() && p->isVisibleTo(scope) && p->width() > 0) panes << p;
    std::stable_sort(panes.begin(), panes.end(), [scope, rtl](QWidget* a, QWidget* b) {
        const int ax = a->mapTo(scope, QPoint(0, 0)).x(), bx = b->mapTo(scope, QPoint(0, 0)).x();
        return rtl ? ax > bx : ax < bx;
    });
    QList<QWidget*> above, below;
    QList<QList<QWidget*>> inPanes(panes.size());
    int panesTop = INT_MAX;
    for (QWidget* p : panes) panesTop = qMin(panesTop, p->mapTo(scope, QPoint(0, 0)).y());
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (w->property("keepsTabOrder").toBool() || !accessibleLandable(w, scope)) continue;
        bool kept = false;
        for (const QWidget* p = w->parentWidget(); p && p != scope; p = p->parentWidget())
            if (p->property("keepsTabOrder").toBool()) kept = true;
        if (kept) continue;
        qsizetype pane = -1;
        for (qsizetype i = 0; i < panes.size() && pane < 0; ++i)
            if (panes[i]->isAncestorOf(w)) pane = i;
        if (pane >= 0) inPanes[pane] << w;
        else if (w->mapTo(scope, QPoint(0, 0)).y() < panesTop) above << w;
        else below << w;
    }
    QList<QWidget*> order;
    accessibleSortByLines(above, scope, rtl);
    order << above;
    for (QList<QWidget*>& p : inPanes) {
        accessibleSortByLines(p, scope, rtl);
        order << p;
    }
    accessibleSortByLines(below, scope, rtl);
    order << below;
    return order;
}

namespace {
// Before Qt moves the keyboard by Tab, the stops of the surface it moves in are put in
// reading order, so pages built in any order (a bar made before the content it follows) are
// walked as they read.
class AccessibleTabArranger : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || mods != Qt::NoModifier) return QObject::eventFilter(watched, event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w != QApplication::focusWidget() || keepsTab(w)) return QObject::eventFilter(watched, event);
        QWidget* scope = w->window();
        for (QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<ModalOverlay*>(p)) {
                scope = p;
                break;
            }
        const QList<QWidget*> order = accessibleReadingStops(scope);
        for (qsizetype i = 1; i < order.size(); ++i)
            if (order[i - 1]->nextInFocusChain() != order[i]) QWidget::setTabOrder(order[i - 1], order[i]);
        // The next stop in reading order, going round: what is covered, hidden or cut to
        // nothing is never landed on, whatever Qt's chain still holds.
        qsizetype at = -1;
        for (const QWidget* p = w; p && at < 0; p = p->parentWidget()) at = order.indexOf(const_cast<QWidget*>(p));
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        const qsizetype n = order.size();
        // On a holder that is no stop itself (a viewer with the keyboard for its arrows): Tab
        // goes to the first stop it holds, back Tab to the stop before that.
        qsizetype inside = -1;
        if (at < 0)
            for (qsizetype i = 0; i < n && inside < 0; ++i)
                if (w->isAncestorOf(order[i])) inside = i;
        if (inside >= 0) {
            QWidget* next = order[back ? (inside + n - 1) % n : inside];
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        if (order.isEmpty() || at < 0) return QObject::eventFilter(watched, event);
        QWidget* next = order[(at + (back ? n - 1 : 1)) % n];
        if (next == order[at] && order[at] == w) return true;
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // Scrolled into sight, as Qt's own Tab does in a scroll area: never a control out of view.
        a11y::scrollIntoSight(next, 50);
        return true;
    }

private:
    // A control that takes Tab for itself (a table moving between its cells, a text box that types it).
    static bool keepsTab(const QWidget* w) {
        if (auto* view = qobject_cast<const QAbstractItemView*>(w)) return view->tabKeyNavigation();
        if (auto* edit = qobject_cast<const QTextEdit*>(w)) return !edit->tabChangesFocus() && !edit->isReadOnly();
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return !edit->tabChangesFocus() && !edit->isReadOnly();
        return false;
    }
};
}  // namespace

void accessibleInstallTabArranger() { qApp->installEventFilter(new AccessibleTabArranger(qApp)); }
