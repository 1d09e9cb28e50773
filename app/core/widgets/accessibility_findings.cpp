#include "app/core/widgets/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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
#include "app/core/widgets/accessible_names_parts.h"

namespace {

QString accessibleFindingPath(const QWidget* w, const QWidget* root) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty()) part += QLatin1Char('#') + p->objectName();
        parts.prepend(part);
        if (p == root) break;
    }
    return parts.join(QLatin1Char('/'));
}

}  // namespace

namespace {
// One of a set of choices where one is picked: Qt lets Tab reach the picked one and the
// arrows move among the rest.
bool accessibleChoiceInGroup(const QWidget* w) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable() && ((b->group() && b->group()->exclusive()) || b->autoExclusive());
}
}  // namespace

namespace {
// A Tab stop a reader must be able to name: a control, or anything else Tab reaches.
bool accessibleTabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !accessibleNamesInsideCompound(w);
}

// A name made of no words: an icon's character, a drawn sign ("›", "+", "×"), or a field's
// pattern ("0.00", "1XXXXXXXXX", "••••"). An emoji is a picture with a name of its own.
bool accessibleWordless(const QWidget* w, const QString& name) {
    bool signsOnly = true;
    for (QChar c : name) {
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) return true;
        if (!c.isSpace() && !c.isPunct() && c.category() != QChar::Symbol_Math) signsOnly = false;
    }
    if (signsOnly) return true;
    const bool field = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                       qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
    if (!field) return false;
    for (QChar c : name)
        if (c.isLetter() && c != u'X' && c != u'x') return false;
    return true;
}

// Every widget the accessible tree reaches from `root`, through its children as a reader walks them.
void accessibleReached(QAccessibleInterface* node, QSet<const QObject*>& out, int depth = 0) {
    if (!node || depth > 200) return;
    if (QObject* o = node->object()) {
        if (out.contains(o)) return;
        out.insert(o);
    }
    for (int i = 0, n = node->childCount(); i < n; ++i) {
        QAccessibleInterface* c = node->child(i);
        if (c && !c->state().invisible) accessibleReached(c, out, depth + 1);
    }
}

// Whether a later sibling shown over `w` hides it: an opaque widget, or an open surface, that
// takes in all of `w`.
bool accessibleDrawnOver(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (!parent) return false;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
        auto* s = qobject_cast<const QWidget*>(siblings[i]);
        if (!s || s->isWindow() || !s->isVisible()) continue;
        const bool opaque = s->autoFillBackground() || s->testAttribute(Qt::WA_OpaquePaintEvent) ||
                            s->testAttribute(Qt::WA_StyledBackground) || qobject_cast<const ModalOverlay*>(s) ||
                            s->property("coversBelow").toBool();
        if (opaque && s->geometry().contains(w->geometry())) return true;
    }
    return false;
}

// Whether a reader would hear anything of `w`: words, or a control.
bool accessibleSaysSomething(const QWidget* w) {
    if (a11y::isInteractive(w) || !a11y::shownWords(w).isEmpty()) return true;
    if (auto* text = qobject_cast<const AppText*>(w)) return !text->text().trimmed().isEmpty();
    if (auto* label = qobject_cast<const QLabel*>(w)) return !label->text().trimmed().isEmpty();
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (a11y::isInteractive(c) && c->isVisibleTo(w)) return true;
    return false;
}

// Whether Tab going from `a` to `b` goes back against the reading order: to a line above
// in the same column, or back along the same line.
bool accessibleGoesBack(const QRect& a, const QRect& b, bool rtl) {
    if (accessibleSameLine(a, b)) {
        const int along = rtl ? a.center().x() - b.center().x() : b.center().x() - a.center().x();
        return along < -4;
    }
    if (b.bottom() > a.top() + 2) return false;  // below, or beside and lower
    // Above: fine when it starts the next column along the line.
    const bool nextColumn = rtl ? b.right() <= a.left() + 2 : b.left() >= a.right() - 2;
    return !nextColumn;
}

QString accessibleFindingPath(const QWidget* w, const QWidget* root);

// Where `a` stands when read beside `b`: inside scrolled content that does not hold `b`, where
// the scroll area's view stands.
QRect accessiblePlaceBeside(const QWidget* a, const QWidget* b, const QWidget* root, const QList<QWidget*>& stops) {
    const QAbstractScrollArea* outer = nullptr;
    for (const QWidget* p = a->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(a) && !area->viewport()->isAncestorOf(b))
            outer = area;
    if (!outer) return accessibleLineRect(a, root, stops);
    const QWidget* view = outer->viewport();
    return QRect(view->mapTo(root, QPoint(0, 0)), view->size());
}
}  // namespace

std::vector<AccessibilityFinding> accessibilityFindings(QWidget* root) {
    std::vector<AccessibilityFinding> out;
    if (!root) return out;
    QSet<const QObject*> reached;
    accessibleReached(QAccessible::queryAccessibleInterface(root), reached);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    const auto add = [&](QWidget* w, AccessibilityFinding::Problem p) { out.push_back({w, p, accessibleFindingPath(w, root)}); };
    for (QWidget* w : all) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (w == root && w->isHidden()) continue;
        // Covered: only the outermost page under the surface is told.
        // (Only what a reader would hear: words or controls; a bare line or fill says nothing.)
        if (w != root && reached.contains(w) && (accessibleDrawnOver(w) || a11y::isCovered(w)) && accessibleSaysSomething(w)) {
            bool inner = false;
            for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
                if (accessibleDrawnOver(p) || a11y::isCovered(p)) inner = true;
            if (!inner) add(w, AccessibilityFinding::Problem::covered);
        }
        if (w != root && !reached.contains(w)) continue;  // out of the tree: nothing to hear
        // Heard as it stands: untrimmed, as the interface hands it to a reader.
        if (QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(w);
            heard && accessibleNamesUnclean(heard->text(QAccessible::Name)))
            add(w, AccessibilityFinding::Problem::uncleanName);
        if (auto* text = qobject_cast<AppText*>(w)) {
            if (!text->text().trimmed().isEmpty() && !a11y::isIconGlyphs(text->text()) && a11y::accessibleNameOf(w).isEmpty())
                add(w, AccessibilityFinding::Problem::silentText);
            continue;
        }
        const bool control = a11y::isInteractive(w);
        const bool stop = w->isEnabled() && accessibleTabStop(w);
        if (!control && !stop) continue;
        const QString name = a11y::accessibleNameOf(w);
        if (name.isEmpty()) add(w, AccessibilityFinding::Problem::noName);
        else if (accessibleWordless(w, name)) add(w, AccessibilityFinding::Problem::glyphName);
        // A control shown dimmed ("inactive") acts on nothing now, as a disabled one.
        if (control && w->isEnabled() && !w->property("inactive").toBool() && !accessibleChoiceInGroup(w) && !(w->focusPolicy() & Qt::TabFocus))
            add(w, AccessibilityFinding::Problem::noFocus);
    }
    // Tab through the page as a person would: the stops are arranged as a Tab press arranges
    // them, then each must come after the one before it in reading order. Tab goes round, so
    // the trip starts at the page's first stop and the last one's way back to it is no fault.
    a11y::arrangeTabOrder(root);
    const bool rtl = root->layoutDirection() == Qt::RightToLeft;
    QList<QWidget*> trip;
    QSet<QWidget*> seen;
    for (QWidget* w = root->nextInFocusChain(); w && w != root && !seen.contains(w); w = w->nextInFocusChain()) {
        seen.insert(w);
        if (!root->isAncestorOf(w) || !w->isVisibleTo(root) || !w->isEnabled() || !accessibleTabStop(w)) continue;
        if (!reached.contains(w) || w->size().isEmpty()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && accessibleChoiceInGroup(w) && !b->isChecked()) continue;
        trip << w;
    }
    // The trip starts where the reading does: side-by-side panes are read one after the other,
    // so at the first pane's first stop, wherever a scrolled pane beside it puts its own.
    qsizetype first = -1;
    for (QWidget* s : accessibleReadingStops(root))
        if ((first = trip.indexOf(s)) >= 0) break;
    if (first < 0) {
        // A page that keeps its own order: its top stop at the reading start.
        first = 0;
        for (qsizetype i = 1; i < trip.size(); ++i) {
            const QRect a = accessibleLineRect(trip[first], root, trip), b = accessibleLineRect(trip[i], root, trip);
            const bool earlier = accessibleSameLine(a, b) ? (rtl ? b.center().x() > a.center().x() : b.center().x() < a.center().x())
                                                          : b.top() < a.top();
            if (earlier) first = i;
        }
    }
    for (qsizetype k = 1; k < trip.size(); ++k) {
        QWidget* previous = trip[(first + k - 1) % trip.size()];
        QWidget* w = trip[(first + k) % trip.size()];
        if (accessibleGoesBack(accessiblePlaceBeside(previous, w, root, trip), accessiblePlaceBeside(w, previous, root, trip), rtl))
            add(w, AccessibilityFinding::Problem::readingOrder);
    }
    return out;
}

QString a11y::problemWords(AccessibilityFinding::Problem p) {
    switch (p) {
        case AccessibilityFinding::Problem::noName: return QStringLiteral("no name");
        case AccessibilityFinding::Problem::noFocus: return QStringLiteral("no focus");
        case AccessibilityFinding::Problem::glyphName: return QStringLiteral("named without words");
        case AccessibilityFinding::Problem::silentText: return QStringLiteral("silent text");
        case AccessibilityFinding::Problem::covered: return QStringLiteral("covered but in the tree");
        case AccessibilityFinding::Problem::readingOrder: return QStringLiteral("out of reading order");
        case AccessibilityFinding::Problem::uncleanName: return QStringLiteral("unclean name");
    }
    return {};
}

QString describeAccessibilityFindings(const std::vector<AccessibilityFinding>& findings) {
    QStringList lines;
    for (const AccessibilityFinding& f : findings)
        lines << a11y::problemWords(f.problem) + QStringLiteral(": ") + f.path;
    return lines.join(QLatin1Char('\n'));
}
