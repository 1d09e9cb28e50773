#pragma once

// What the accessible names, the tab order and the findings share: which widgets belong to a
// compound control, and which controls stand on one line.


#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <algorithm>
#include <climits>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"

namespace {

inline bool accessibleNamesIsMark(char16_t u) {
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// Whether a reader would stumble on `name` as it stands: direction marks, line breaks, tabs,
// runs of spaces, or an icon's character beside words (read out as a code point).
inline bool accessibleNamesUnclean(const QString& name) {
    char16_t before = 0;
    bool icon = false, words = false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || accessibleNamesIsMark(u)) return true;
        if (u == u' ' && before == u' ') return true;
        if (u >= 0xE000 && u <= 0xF8FF) icon = true;
        else if (!c.isSpace()) words = true;
        before = u;
    }
    if (icon && words) return true;
    // "+ Add": the sign is drawn, the word is what the control does.
    if (name.startsWith(QLatin1String("+ "))) return true;
    return !name.isEmpty() && (name.front().isSpace() || name.back().isSpace());
}

// Parts of Qt's compound controls: read and focused through their owner.
inline bool accessibleNamesInsideCompound(const QWidget* w) {
    // A calendar's day table takes its keyboard (the arrows move the day): a stop of its own.
    if (auto* calendar = qobject_cast<const QCalendarWidget*>(w->parentWidget()); calendar && calendar->focusProxy() == w) return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QScrollBar*>(p) || qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QMenu*>(p) ||
            qobject_cast<const QLineEdit*>(p))
            return true;
        if (p->isWindow()) break;
    }
    return false;
}

// Two controls stand on one line when the middle of either is within the other's height.
inline bool accessibleSameLine(const QRect& a, const QRect& b) {
    return (b.center().y() >= a.top() && b.center().y() <= a.bottom()) || (a.center().y() >= b.top() && a.center().y() <= b.bottom());
}

// Whether `w` holds other stops (a list and the buttons over its rows, a sheet and its fields).
inline bool accessibleHoldsStops(const QWidget* w, const QList<QWidget*>& stops) {
    for (const QWidget* s : stops)
        if (s != w && w->isAncestorOf(s)) return true;
    return false;
}

// Where a stop stands for reading order: its place, or for a holder only the corner where its
// reading starts, so a tall holder does not draw everything beside it onto one line and is
// read before what it holds.
inline QRect accessibleLineRect(const QWidget* w, const QWidget* scope, const QList<QWidget*>& stops) {
    const QRect r(w->mapTo(scope, QPoint(0, 0)), w->size());
    if (!accessibleHoldsStops(w, stops)) return r;
    // A list's place is where its rows start: a strip it holds above them (a thread's deal
    // banner in its margin) is read before the rows.
    int top = r.top();
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w)) top = area->viewport()->mapTo(scope, QPoint(0, 0)).y();
    return QRect(scope->layoutDirection() == Qt::RightToLeft ? r.right() : r.left(), top, 1, 1);
}

}  // namespace

// The stops under `scope` in reading order; none when it keeps its own order.
QList<QWidget*> accessibleReadingStops(QWidget* scope);
// Puts a surface's stops in reading order before Qt moves the keyboard by Tab (once, at start).
void accessibleInstallTabArranger();
namespace a11y {
// A checkable button polished after Qt gave it a plain button's view takes the choice's.
void readAsChoice(QWidget* w);
}  // namespace a11y

