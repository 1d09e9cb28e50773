#pragma once

// What a person does besides pressing what shows: turning the mouse wheel over a page until the
// control they look for comes into view, and typing a text their keyboard layout writes (Arabic
// letters go in as the input method hands them over, since no key code stands for them).

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>
#include <QTest>

#include "e2e/hands.h"
#include "support/run_task.h"

namespace hands {

// Turns the wheel over the scrolling page that holds the first visible widget showing `text`
// until a person can reach it; false when nothing shows that text or the page does not move.
inline bool scrollWidgetIntoView(QWidget* window, QWidget* target);

inline bool scrollRowIntoView(QWidget* window, QAbstractItemView* view, const QModelIndex& index);

// Whether a row of a list shows `wanted` (a plain text), as its painted text or its name for a
// screen reader.
inline bool rowShows(const QAbstractItemModel* model, const QModelIndex& index, const QString& wanted) {
    for (int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)})
        if (plain(model->data(index, role).toString()) == wanted) return true;
    return false;
}

// Turns the wheel until the control or list row showing `text` comes within reach; false when
// nothing shows that text or the page stops moving first.
inline bool scrollTo(Hands& me, const QString& text, int ms = kWaitMs) {
    QWidget* window = me.window();
    if (!window) return false;
    const QString wanted = plain(text);
    QWidget* target = nullptr;
    QPointer<QAbstractItemView> rowView;
    QPersistentModelIndex row;
    bool inReach = false;
    test_support::spinUntil([&] {
        target = nullptr;
        rowView = nullptr;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            if (textsOf(w).contains(wanted)) {
                if (whyUnreachable(w, window).isEmpty()) return inReach = true;
                if (!target) target = w;
            }
            // A painted row, drawn or further down its list.
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (rowView || !view || !view->model()) continue;
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()) && r < 2000 && !rowView; ++r) {
                const QModelIndex i = model->index(r, 0, view->rootIndex());
                if (rowShows(model, i, wanted)) {
                    rowView = view;
                    row = i;
                }
            }
        }
        return target != nullptr || rowView != nullptr;
    }, ms);
    if (inReach) return true;
    if (target) return scrollWidgetIntoView(window, target);
    return rowView && row.isValid() && scrollRowIntoView(window, rowView, row);
}

inline bool scrollWidgetIntoView(QWidget* window, QWidget* target) {
    // The page may rebuild the control while the wheel turns: then there is nothing left to reach.
    QPointer<QWidget> alive(target);
    for (int step = 0; step < 80 && alive && !whyUnreachable(target, window).isEmpty(); ++step) {
        QAbstractScrollArea* area = nullptr;
        for (QWidget* a = target->parentWidget(); a && !area; a = a->parentWidget()) area = qobject_cast<QAbstractScrollArea*>(a);
        if (!area) return false;
        const QPoint centre = target->mapTo(window, target->rect().center());
        const QRect port(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
        bool down = centre.y() > port.center().y();
        QScrollBar* bar = area->verticalScrollBar();
        // A row that scrolls sideways (a strip of shortcuts): the wheel turns it toward the
        // target's side, the reading end being "down".
        if (QScrollBar* side = area->horizontalScrollBar(); bar->maximum() == bar->minimum() && side->maximum() > side->minimum()) {
            bar = side;
            down = area->layoutDirection() == Qt::RightToLeft ? centre.x() < port.center().x() : centre.x() > port.center().x();
        }
        const int before = bar->value();
        // Over the page's own background at its edge, where no inner list takes the wheel.
        const QRect shown = port.intersected(window->rect());
        const QPoint at(shown.center().x(), shown.center().y());
        QWidget* under = area->viewport();
        const QPoint local = under->mapFrom(window, at);
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        QCoreApplication::processEvents();
        if (!alive || bar->value() == before) break;
    }
    return alive && whyUnreachable(target, window).isEmpty();
}

// Clicks the point `local` of `in` (a list's viewport, a map) with the mouse, only when a person
// could: `in` reachable and nothing else lying over that point.
inline bool clickPoint(Hands& me, QWidget* in, QPoint local) {
    QWidget* window = me.window();
    if (!in || !window) return false;
    const QPoint at = in->mapTo(window, local);
    // The point is what must show, not the middle of `in`: a tall list inside a scrolled page
    // can be clicked wherever its row shows, though its middle lies below the fold.
    QString why = whyUnreachable(in, window);
    if (why.startsWith(QStringLiteral("cut off")) || why.startsWith(QStringLiteral("outside")) ||
        why.startsWith(QStringLiteral("covered")))
        why.clear();
    for (const QWidget* a = in; a && a != window && why.isEmpty(); a = a->parentWidget())
        if (!a->rect().contains(a->mapFrom(window, at))) why = QStringLiteral("that point is cut off by ") + a->objectName();
    QWidget* hit = window->childAt(at);
    if (!why.isEmpty() || !window->rect().contains(at) || (hit != in && !in->isAncestorOf(hit))) {
        ADD_FAILURE() << "cannot click " << in->objectName().toStdString() << " at that point: " << why.toStdString() << " / "
                      << (hit ? hit->metaObject()->className() : "nothing");
        return false;
    }
    QWindow* handle = window->windowHandle();
    QTest::mouseMove(handle, at);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return true;
}

// Scrolls `text` into view, then clicks it.
inline bool scrollAndClick(Hands& me, const QString& text, int ms = kWaitMs) {
    scrollTo(me, text, ms);
    return me.click(text, ms);
}

// The visible text field a person would know by `name` (its label, read as its accessible name,
// or its placeholder), never the caption above it; null when none shows.
inline QWidget* fieldNamed(Hands& me, const QString& name, int ms = kWaitMs) {
    const QString wanted = plain(name);
    QWidget* found = nullptr;
    test_support::spinUntil([&] {
        found = nullptr;
        QWidget* window = me.window();
        if (!window) return false;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))) continue;
            if (plain(w->accessibleName()) == wanted ||
                (qobject_cast<QLineEdit*>(w) && plain(static_cast<QLineEdit*>(w)->placeholderText()) == wanted) ||
                (qobject_cast<QPlainTextEdit*>(w) && plain(static_cast<QPlainTextEdit*>(w)->placeholderText()) == wanted)) {
                found = w;
                if (whyUnreachable(w, window).isEmpty()) return true;
            }
        }
        return false;
    }, ms);
    return found;
}

// Clicks into the field, then commits `text` as an input method does.
inline bool typeWithInputMethod(Hands& me, const QString& field, const QString& text) {
    if (!me.click(field)) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focus, &commit);
    QCoreApplication::processEvents();
    return true;
}

// Turns the mouse wheel by `notches` (positive: toward the end of the page) over the centre of
// `over`, only when a person could put the pointer there.
inline bool wheelOver(Hands& me, QWidget* over, int notches) {
    QWidget* window = me.window();
    if (!over || !window) return false;
    const QPoint at = over->mapTo(window, over->rect().center());
    QWidget* hit = window->childAt(at);
    const QString why = whyUnreachable(over, window);
    if ((!why.isEmpty() && !why.startsWith(QStringLiteral("covered"))) || !window->rect().contains(at) || !hit ||
        (hit != over && !over->isAncestorOf(hit))) {
        ADD_FAILURE() << "cannot turn the wheel over " << over->objectName().toStdString() << ": " << why.toStdString();
        return false;
    }
    // From the widget under the pointer up through those that leave it, as the window system's
    // wheel travels (a wheel sent from here would stop at the first widget).
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        const QPoint local = w->mapFrom(window, at);
        QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) break;
    }
    QCoreApplication::processEvents();
    return true;
}

// Turns the wheel over the page that holds the list `view` until its row `index` lies inside
// the window and nothing covers it; false when the page stops moving first.
inline bool scrollRowIntoView(QWidget* window, QAbstractItemView* view, const QModelIndex& index) {
    const auto reachable = [&] {
        const QRect r = view->visualRect(index);
        if (r.isEmpty()) return false;
        const QPoint at = view->viewport()->mapTo(window, r.center());
        QWidget* hit = window->childAt(at);
        return window->rect().contains(at) && hit && (hit == view->viewport() || view->viewport()->isAncestorOf(hit));
    };
    for (int step = 0; step < 80 && !reachable(); ++step) {
        // The list's own wheel while the row lies beyond its edge, else the page's around it.
        QAbstractScrollArea* area = nullptr;
        if (!view->viewport()->rect().contains(view->visualRect(index).center()) && view->verticalScrollBar()->maximum() > 0)
            area = view;
        for (QWidget* a = view->parentWidget(); a && !area; a = a->parentWidget()) area = qobject_cast<QAbstractScrollArea*>(a);
        if (!area) return false;
        const QPoint centre = view->viewport()->mapTo(window, view->visualRect(index).center());
        const QRect port(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
        const bool down = centre.y() > port.center().y();
        QScrollBar* bar = area->verticalScrollBar();
        const int before = bar->value();
        QWidget* under = area->viewport();
        const QPoint local = under->mapFrom(window, port.intersected(window->rect()).center());
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        QCoreApplication::processEvents();
        if (bar->value() == before) break;
    }
    return reachable();
}

// A double click on the control showing `text`, as fast as a person's: the second press comes
// 50 ms after the first, once what the first click opened has shown (a sheet that now lies
// under the pointer; `opened`, when given, says when it has).
inline bool doubleClick(Hands& me, const QString& text, const std::function<bool()>& opened = {}) {
    const std::optional<Target> t = me.locate(text);
    QWindow* handle = t && t->widget ? t->widget->window()->windowHandle() : nullptr;
    if (!handle) {
        ADD_FAILURE() << "cannot double-click \"" << text.toStdString() << "\": " << me.refusal().toStdString();
        return false;
    }
    QTest::mouseMove(handle, t->windowPos);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, t->windowPos);
    const int pressedAt = QTest::lastMouseTimestamp;
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, t->windowPos);
    if (opened) test_support::spinUntil(opened, 3000);
    else QTest::qWait(150);
    // The press clock back to just after the first press (a release moves it past a double
    // click's reach, so that plain clicks never make one).
    QTest::lastMouseTimestamp = pressedAt + 49;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, t->windowPos);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, t->windowPos);
    QCoreApplication::processEvents();
    return true;
}

// Clicks the entry showing `text` of the menu that is open, with the mouse where the entry is
// drawn; false (and a failure) when no open menu has an enabled entry of that text.
inline bool clickMenuEntry(const QString& text, int ms = kWaitMs) {
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    test_support::spinUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        entry = nullptr;
        if (menu)
            for (QAction* a : menu->actions())
                // As the menu shows it: an "&" is written, never a mnemonic.
                if (a->isVisible() && a->isEnabled() && plain(a->text()) == plain(text)) entry = a;
        return entry != nullptr;
    }, ms);
    if (!entry) {
        QStringList shown;
        if (menu)
            for (QAction* a : menu->actions()) shown << a->text();
        ADD_FAILURE() << "no menu entry \"" << text.toStdString() << "\"; open menu shows: " << shown.join(u'|').toStdString();
        return false;
    }
    const QPoint at = menu->actionGeometry(entry).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    return true;
}

}  // namespace hands
