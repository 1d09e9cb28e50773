#pragma once

// What a person does besides pressing what shows: turning the mouse wheel over a page until the
// control they look for comes into view, and typing a text their keyboard layout writes (Arabic
// letters go in as the input method hands them over, since no key code stands for them).

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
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

inline bool scrollTo(Hands& me, const QString& text, int ms = kWaitMs) {
    QWidget* window = me.window();
    if (!window) return false;
    const QString wanted = plain(text);
    QWidget* target = nullptr;
    bool inReach = false;
    test_support::spinUntil([&] {
        target = nullptr;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && textsOf(w).contains(wanted)) {
                if (whyUnreachable(w, window).isEmpty()) return inReach = true;
                if (!target) target = w;
            }
        return target != nullptr;
    }, ms);
    if (inReach) return true;
    return target && scrollWidgetIntoView(window, target);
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
        const bool down = centre.y() > port.center().y();
        QScrollBar* bar = area->verticalScrollBar();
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
    const QString why = whyUnreachable(in, window);
    const QPoint at = in->mapTo(window, local);
    QWidget* hit = window->childAt(at);
    if ((!why.isEmpty() && !why.startsWith(QStringLiteral("covered"))) || !window->rect().contains(at) ||
        (hit != in && !in->isAncestorOf(hit))) {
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

}  // namespace hands
