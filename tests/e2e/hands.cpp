/*
 * Acts on a window the way a person at the screen does: it finds a control by the text shown on
 * it, aims at a point and sends mouse, wheel and key events there. A lookup goes from locate,
 * which waits for a steady match, through locateOnce, which searches the current surface, to
 * whyUnreachable, which judges whether the mouse could land on the control; the resulting Target
 * then goes to pressAt. A failed lookup leaves its reason in refusal_, which the failure messages
 * read, and fieldsOnly_ narrows a lookup to editable fields while typeInto runs it. The reading
 * methods, shownTexts, sees and stopsSeeing, apply the same reachability test but never scroll.
 */
#include "hands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include "app/core/widgets/app_text.h"
#include "support/run_task.h"

namespace hands {

namespace {

// True for the invisible characters that steer text direction: the left-to-right, right-to-left
// and Arabic letter marks, the embeddings and overrides (202A to 202E) and the isolates (2066 to
// 2069). They change how a text is laid out and not what a person reads, so a comparison must not
// depend on them.
bool handsIsMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// `top` must be `w` itself or one of its ancestors, as mapTo requires. The result is in `top`'s
// coordinates, the same ones pressAt sends its mouse events in.
QRect handsRectIn(const QWidget* w, const QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// Where a person aims at `w`: its centre, or for a check box or radio button stretched across
// its row, the box and its text (the rest of the row takes no click).
QPoint handsAimIn(const QWidget* w, const QWidget* top) {
    // The style works out the clickable part from the option, so the label, the icon and the
    // layout direction (through initFrom) must be filled in first. In a right-to-left layout the
    // box sits at the right end, and an aim worked out without the direction would land at the
    // wrong end of the row.
    const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
    if (check || qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(w);
        option.text = static_cast<const QAbstractButton*>(w)->text();
        option.icon = static_cast<const QAbstractButton*>(w)->icon();
        const QRect r = w->style()->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, w);
        // A label longer than the widget gives a rectangle reaching past it, so it is clipped
        // before its centre is taken. An empty rectangle falls through to the plain centre.
        if (!r.isEmpty()) return w->mapTo(top, r.intersected(w->rect()).center());
    }
    return handsRectIn(w, top).center();
}

QString handsDescribe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char(' ') + w->objectName();
    return name;
}

// The rows of a list that lie in its viewport now, with the texts a person reads on them.
template <class F>
void handsForRowsInView(const QAbstractItemView* view, F&& each) {
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const QRect area = view->viewport()->rect();
    // Looks for the first row in view just inside the top left corner, then at the top centre, as
    // the corner may hold no item. When both miss, the walk starts at the model's first row and
    // the rows above the viewport are passed over below.
    QModelIndex index = view->indexAt(QPoint(area.left() + 1, area.top() + 1));
    if (!index.isValid()) index = view->indexAt(QPoint(area.center().x(), area.top() + 1));
    if (!index.isValid()) index = model->index(0, 0, view->rootIndex());
    // Goes forward by row number and stops at the first row that starts below the viewport. The
    // limit of 400 bounds the walk through a long model when it had to start at the first row.
    for (int guard = 0; index.isValid() && guard < 400; ++guard) {
        const QRect r = view->visualRect(index);
        if (r.top() > area.bottom()) break;
        if (r.intersects(area)) {
            QStringList texts;
            // A delegate may paint its texts itself and leave the display role empty, so the
            // accessible text is read too. A text given by both roles is listed once.
            for (int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
                const QString t = plain(model->data(index, role).toString());
                if (!t.isEmpty() && !texts.contains(t)) texts << t;
            }
            // The rectangle is clipped so that its centre is a point a person can see. A row from
            // -60 to 19 in a viewport starting at 0 has its own centre above the viewport; clipped
            // to 0 to 19, the centre is 9.
            each(index, r.intersected(area), texts);
        }
        index = model->index(index.row() + 1, index.column(), index.parent());
    }
}

// What takes typed text.
bool handsIsField(const QWidget* w) {
    // A read-only field does not count, since keys sent to it would change nothing.
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    return false;
}

// Compares as given, so both sides must have gone through plain() first; a stray mark or double
// space would otherwise break an exact match.
bool handsMatches(const QStringList& texts, const QString& wanted, bool partial) {
    for (const QString& t : texts)
        if (partial ? t.contains(wanted) : t == wanted) return true;
    return false;
}

}  // namespace

// The form in which texts are compared: direction marks dropped, then the ends trimmed and each
// run of white space, line breaks included, made one space. A right-to-left mark followed by "New
// quote" and a line break becomes "New quote".
QString plain(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!handsIsMark(c)) out += c;
    return out.simplified();
}

// Gives up to two texts: what the widget shows, then its accessible name if that differs. An empty
// field shows its placeholder, so it can be found by that hint until something is typed into it;
// after that only its accessible name still finds it.
QStringList textsOf(const QWidget* w) {
    QString shown;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) shown = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        shown = Qt::mightBeRichText(l->text()) ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
    else if (const auto* a = qobject_cast<const AppText*>(w)) shown = a->text();
    else if (const auto* e = qobject_cast<const QLineEdit*>(w)) shown = e->text().isEmpty() ? e->placeholderText() : e->text();
    else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
        shown = p->toPlainText().isEmpty() ? p->placeholderText() : p->toPlainText();
    else if (const auto* t = qobject_cast<const QTextEdit*>(w))
        shown = t->toPlainText().isEmpty() ? t->placeholderText() : t->toPlainText();
    QStringList out;
    if (const QString s = plain(shown); !s.isEmpty()) out << s;
    if (const QString n = plain(w->accessibleName()); !n.isEmpty() && !out.contains(n)) out << n;
    return out;
}

// An empty answer means the mouse can land on `w`. The wording matters beyond the messages:
// callers test for answers starting with "cut off", which scrolling may cure, and "covered", which
// waiting may cure, so a change here must be made there too.
QString whyUnreachable(const QWidget* w, const QWidget* window) {
    if (!w || !window) return QStringLiteral("gone");
    // Has to come before the geometry below, which maps `w` into `window` and needs it to be
    // inside.
    if (w->window() != window) return QStringLiteral("in another window");
    if (!w->isVisible()) return QStringLiteral("hidden");
    if (!w->isEnabled()) return QStringLiteral("disabled");
    const QRect frame = window->rect();
    const QRect own = handsRectIn(w, window);
    const QPoint centre = own.center();
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget()) {
        // Each ancestor clips its children, a scroll area's viewport among them. The centre
        // decides: with a viewport 400 high, a button from 390 to 429 has its centre at 409 and is
        // cut off, though its top edge still shows.
        if (!handsRectIn(a, window).contains(centre)) return QStringLiteral("cut off by ") + handsDescribe(a);
    }
    if (!frame.contains(centre)) return QStringLiteral("outside the window");
    if (own.intersected(frame).width() < 4 || own.intersected(frame).height() < 4) return QStringLiteral("outside the window");
    // What the mouse would land on there: the control, something inside it, or, for a control
    // that lets the mouse through (a stand-in over a painted list row), the widget under it.
    QWidget* hit = window->childAt(centre);
    // No child at that point means the window's own surface would take the press. As an ancestor
    // of `w`, it then passes only through the test for controls that let the mouse through.
    if (!hit) hit = const_cast<QWidget*>(window);
    if (hit == w || w->isAncestorOf(hit)) return {};
    if (hit->isAncestorOf(w)) {
        // The press falls through to `hit` only if `w` and each widget between the two let the
        // mouse through; one that does not would have taken it.
        bool through = true;
        for (const QWidget* a = w; a && a != hit; a = a->parentWidget())
            if (!a->testAttribute(Qt::WA_TransparentForMouseEvents)) through = false;
        if (through) return {};
    }
    return QStringLiteral("covered by ") + handsDescribe(hit);
}

// True while a visible widget is being moved or resized by a property animation found among the
// window's children. Fades and colour changes do not count, because they leave the control where
// it was aimed at.
bool slidingIn(const QWidget* window) {
    static const QByteArrayList moving{"geometry", "pos", "size", "minimumHeight", "maximumHeight", "minimumWidth", "maximumWidth"};
    for (const QPropertyAnimation* a : window->findChildren<QPropertyAnimation*>()) {
        // one that runs for ever (a spinner) never ends: it is not a slide
        if (a->state() != QAbstractAnimation::Running || a->totalDuration() < 0) continue;
        const auto* target = qobject_cast<const QWidget*>(a->targetObject());
        if (target && target->isVisible() && moving.contains(a->propertyName())) return true;
    }
    return false;
}

// The widget that takes the input now: an open pop-up first, then a modal dialog, then the window
// itself. Callers ask again after events have run, as a click or a wait can open or close one of
// these.
QWidget* Hands::surface() const {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) return modal;
    return window_;
}

// One look over the surface, with `wanted` already in plain() form. A matching list row or a
// reachable button is returned at once, in child order; a matching label is kept while the search
// goes on for a button; a control scrolled out of its list is tried last. A failure sets refusal_.
std::optional<Target> Hands::locateOnce(const QString& wanted, bool partial) {
    QWidget* top = surface();
    if (!top) {
        refusal_ = QStringLiteral("no window");
        return std::nullopt;
    }
    QString why;
    const auto note = [&](const QWidget* w, const QString& reason) {
        if (why.isEmpty() || why == QStringLiteral("hidden")) why = handsDescribe(w) + QStringLiteral(": ") + reason;
    };
    std::optional<Target> cutOff;
    std::optional<Target> firstShown;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible()) {
            if (why.isEmpty() && handsMatches(textsOf(w), wanted, partial)) note(w, QStringLiteral("hidden"));
            continue;
        }
        // Rows are painted by their list and are no widgets of their own, so they are matched
        // through the model. A lookup for a field skips them.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model() && !fieldsOnly_) {
            std::optional<Target> row;
            handsForRowsInView(view, [&](const QModelIndex&, const QRect& r, const QStringList& texts) {
                if (row || !handsMatches(texts, wanted, partial)) return;
                const QString reason = whyUnreachable(view->viewport(), top);
                const QPoint at = view->viewport()->mapTo(top, r.center());
                // The viewport's centre may be covered, by a small pop-up for instance, while this
                // row lies free. A "covered" answer for the viewport is therefore not final, and
                // the row's own point is tested instead.
                QWidget* hit = top->childAt(at);
                if (!reason.isEmpty() && !reason.startsWith(QStringLiteral("covered"))) {
                    note(view, reason);
                } else if (hit && hit != view->viewport() && !view->viewport()->isAncestorOf(hit)) {
                    note(view, QStringLiteral("row covered by ") + handsDescribe(hit));
                } else {
                    row = Target{view->viewport(), at, wanted, true};
                }
            });
            if (row) return row;
        }
        if (fieldsOnly_ && !handsIsField(w)) continue;
        const QStringList texts = textsOf(w);
        if (!handsMatches(texts, wanted, partial)) continue;
        const QString reason = whyUnreachable(w, top);
        if (reason.isEmpty()) {
            // A dialog's title and its button may say the same: the button is what is pressed.
            if (qobject_cast<QAbstractButton*>(w) || fieldsOnly_) return Target{w, handsAimIn(w, top), wanted, false};
            if (!firstShown) firstShown = Target{w, handsAimIn(w, top), wanted, false};
            continue;
        }
        // The position stays empty because scrolling will change it; the aim is worked out once
        // the control is in view.
        if (reason.startsWith(QStringLiteral("cut off")) && !cutOff) cutOff = Target{w, {}, wanted, false};
        note(w, reason);
    }
    // A text in plain sight wins over a control that would have to be scrolled to, even when that
    // control is a button saying the same.
    if (firstShown) return firstShown;
    if (cutOff && bringIntoView(cutOff->widget)) {
        if (whyUnreachable(cutOff->widget, top).isEmpty())
            return Target{cutOff->widget, handsAimIn(cutOff->widget, top), wanted, false};
    }
    refusal_ = why.isEmpty() ? QStringLiteral("nothing shows \"") + wanted + QLatin1Char('"') : why;
    return std::nullopt;
}

// Returns whether something scrolled, not whether `w` is now in view, so callers ask
// whyUnreachable again. Positions are taken afresh at each step, and the innermost area that hides
// the centre is turned first: with a list inside a scrolling page, the list moves until the
// control shows in it, then the page.
bool Hands::bringIntoView(QWidget* w) {
    // A person turns the wheel over the list that holds the control until it shows.
    bool moved = false;
    for (int step = 0; step < 60 && w; ++step) {
        QAbstractScrollArea* area = nullptr;
        const QWidget* top = w->window();
        const QPoint centre = handsRectIn(w, top).center();
        for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            auto* sa = qobject_cast<QAbstractScrollArea*>(a);
            if (sa && !handsRectIn(sa->viewport(), top).contains(centre)) {
                area = sa;
                break;
            }
        }
        if (!area) return moved;
        const QRect port = handsRectIn(area->viewport(), top);
        const bool down = centre.y() > port.bottom();
        const bool up = centre.y() < port.top();
        // A control hidden only sideways is left alone, as the wheel is turned up and down here.
        if (!down && !up) return moved;
        QScrollBar* bar = area->verticalScrollBar();
        const int before = bar->value();
        const QPoint at = port.center();
        QWidget* under = w->window()->childAt(at);
        if (!under) under = area->viewport();
        // One notch of the wheel is 120, and a negative value scrolls down. With a viewport from
        // 100 to 499 and the control's centre at 700, the step sent is -120.
        QWheelEvent wheel(under->mapFrom(top, at), under->mapToGlobal(under->mapFrom(top, at)), QPoint(),
                          QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system hands it over: a wheel a control does not take goes on to the
        // list that holds it.
        // (sendEvent would mark it as the program's own, which stops at the first widget).
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
        QCoreApplication::processEvents();
        // A bar that did not move is at its end, or something under the pointer took the wheel.
        // Further turns would do the same, so the loop ends here.
        if (bar->value() == before) return moved;
        moved = true;
    }
    return moved;
}

void Hands::activate() {
    // A window that lost the activation (a tooltip or a pop-up took it) is activated by the
    // click that follows, as the window manager does; before the control is looked for, since
    // getting the focus back can move a page under a press aimed before it.
    QWidget* top = surface();
    if (!top || top->isActiveWindow()) return;
    top->activateWindow();
    // Waits at most a second and carries on either way; a window that stays inactive is not
    // reported here.
    test_support::spinUntil([&] { return top->isActiveWindow(); }, 1000);
}

// Repeats the look until two in a row, with the pending events handled in between, agree on the
// widget and the place. It adds no test failure itself, so it also serves to check that something
// is absent; find and click turn an empty result into a failure.
std::optional<Target> Hands::locate(const QString& text, bool partial, int ms) {
    activate();
    const QString wanted = plain(text);
    std::optional<Target> found;
    // Only a control that stays put: a page still laying itself out moves it under the mouse.
    test_support::spinUntil(
        [&] {
            found = locateOnce(wanted, partial);
            if (!found) return false;
            QCoreApplication::processEvents();
            const std::optional<Target> again = locateOnce(wanted, partial);
            // For a list row the widget is the viewport, which stays the same while the rows move,
            // so the position has to be compared as well. A running slide anywhere in the window
            // also counts as movement, since two looks may fall too close together to show it.
            const bool still = again && again->widget == found->widget && again->windowPos == found->windowPos &&
                               !(found->widget && slidingIn(found->widget->window()));
            refusal_ = still ? QString() : QStringLiteral("still moving");
            return still;
        },
        ms);
    // When the time runs out, `found` still holds the last sighting of a moving control. It is
    // dropped, or the caller would press a place the control is leaving.
    if (found && refusal_ == QStringLiteral("still moving")) found.reset();
    return found;
}

// A miss is recorded as a test failure with its reason and the texts on show, but the test runs
// on, so the caller must check for null.
QWidget* Hands::find(const QString& text, int ms) {
    auto t = locate(text, false, ms);
    if (!t) ADD_FAILURE() << "cannot reach \"" << text.toStdString() << "\": " << refusal_.toStdString()
                          << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
    return t ? t->widget.data() : nullptr;
}

QWidget* Hands::findContaining(const QString& part, int ms) {
    auto t = locate(part, true, ms);
    if (!t) ADD_FAILURE() << "cannot reach anything with \"" << part.toStdString() << "\": " << refusal_.toStdString()
                          << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
    return t ? t->widget.data() : nullptr;
}

// The events go to the native window, not to the widget, so Qt itself picks who receives them, as
// with a real mouse. The move comes first so that the control sees the pointer arrive before the
// press. True means that the events were sent, not that the control reacted.
bool Hands::pressAt(const Target& t) {
    QWidget* top = t.widget ? t.widget->window() : nullptr;
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle) {
        ADD_FAILURE() << "the window has no screen surface";
        return false;
    }
    QTest::mouseMove(handle, t.windowPos);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, t.windowPos);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, t.windowPos);
    QCoreApplication::processEvents();
    return true;
}

bool Hands::click(const QString& text, int ms) {
    auto t = locate(text, false, ms);
    if (!t) {
        ADD_FAILURE() << "cannot click \"" << text.toStdString() << "\": " << refusal_.toStdString()
                      << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    return pressAt(*t);
}

// The part may match several controls. The first reachable row or button in child order is
// pressed, so `part` should be long enough to tell them apart.
bool Hands::clickContaining(const QString& part, int ms) {
    auto t = locate(part, true, ms);
    if (!t) {
        ADD_FAILURE() << "cannot click anything with \"" << part.toStdString() << "\": " << refusal_.toStdString()
                      << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    return pressAt(*t);
}

bool Hands::clickWidget(QWidget* w) {
    // A person aims where the control is drawn. A page that has just rebuilt part of itself lays
    // out on the next turn of the event loop, moving what is below the rebuilt part: aiming at
    // the place from before that turn presses whatever comes to lie there instead.
    QPointer<QWidget> aimed(w);
    activate();
    // Runs the event loop until the control's rectangle is the same before and after a turn, at
    // most 20 turns. The control may be deleted on any of them, which is why `aimed` is tested
    // each time.
    for (int turn = 0; turn < 20 && aimed; ++turn) {
        const QRect before = handsRectIn(aimed, aimed->window());
        QCoreApplication::processEvents();
        if (aimed && handsRectIn(aimed, aimed->window()) == before) break;
    }
    // Tells a control deleted during those turns from a null argument, which goes on to be refused
    // further down.
    if (w && !aimed) {
        ADD_FAILURE() << "cannot click: the control was replaced before it could be pressed";
        return false;
    }
    QWidget* top = surface();
    QString why = whyUnreachable(w, top);
    // Covered for a moment (a bar fading out lets clicks through to the video under it until it
    // is gone): a person waits for it to settle; what stays covered is refused.
    if (why.startsWith(QStringLiteral("covered")))
        test_support::spinUntil([&] { return !aimed || !whyUnreachable(aimed, surface()).startsWith(QStringLiteral("covered")); }, 2000);
    if (!aimed) {
        ADD_FAILURE() << "cannot click: the control went while it was covered";
        return false;
    }
    // Asked again, because the wait may have closed the pop-up or dialog that was the surface
    // before.
    top = surface();
    why = whyUnreachable(w, top);
    if (why.startsWith(QStringLiteral("cut off")) && bringIntoView(w)) why = whyUnreachable(w, top);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "cannot click " << (w ? handsDescribe(w).toStdString() : std::string("nothing")) << ": "
                      << why.toStdString() << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    return pressAt(Target{w, handsAimIn(w, top), {}, false});
}

// Clicks the field to give it the focus, then types into whatever holds the focus. Existing text
// is not cleared first. fieldsOnly_ must be reset straight after the lookup, or later lookups
// would pass over buttons, labels and list rows.
bool Hands::typeInto(const QString& field, const QString& text, int ms) {
    fieldsOnly_ = true;
    auto t = locate(field, false, ms);
    fieldsOnly_ = false;
    if (!t) {
        ADD_FAILURE() << "no field \"" << field.toStdString() << "\": " << refusal_.toStdString()
                      << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    if (!pressAt(*t)) return false;
    return type(text);
}

// The focus must be in the driven window or on the current surface, such as an open dialog; a
// focus elsewhere fails the test instead of typing there.
bool Hands::type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !window_ || (focus->window() != window_ && focus->window() != surface())) {
        ADD_FAILURE() << "nothing in the window has the keyboard focus to type \"" << text.toStdString() << "\"";
        return false;
    }
    QTest::keyClicks(focus, text);
    QCoreApplication::processEvents();
    return true;
}

// Unlike type(), this sends the key to the window and not to the focused widget, so keys such as
// Tab and Esc take the path of a real key press. It needs no focused widget.
void Hands::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* top = surface();
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle) {
        ADD_FAILURE() << "no window to press keys at";
        return;
    }
    QTest::keyClick(handle, key, modifiers);
    QCoreApplication::processEvents();
}

// Lists each text on show once, in child order; `within` limits the list to that widget and what
// it holds. Lists add only the rows in their viewport, and a text whose centre is covered or cut
// off is left out.
QStringList Hands::shownTexts(const QWidget* within) const {
    QStringList out;
    QWidget* top = surface();
    if (!top) return out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || (within && w != within && !within->isAncestorOf(w))) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (whyUnreachable(view->viewport(), top).startsWith(QStringLiteral("covered"))) continue;
            handsForRowsInView(view, [&](const QModelIndex&, const QRect&, const QStringList& texts) { out << texts; });
        }
        const QStringList texts = textsOf(w);
        if (texts.isEmpty()) continue;
        if (!whyUnreachable(w, top).isEmpty()) continue;
        out << texts;
    }
    out.removeDuplicates();
    return out;
}

// `part` must lie within a single text: "1,500" is found in "Total 1,500", but not when two labels
// show "1," and "500". A text that would need scrolling is not seen, and a miss only returns
// false, without failing the test.
bool Hands::sees(const QString& part, int ms) {
    const QString wanted = plain(part);
    const bool ok = test_support::spinUntil(
        [&] {
            for (const QString& t : shownTexts())
                if (t.contains(wanted)) return true;
            return false;
        },
        ms);
    return ok;
}

// True at the first moment no text on show holds `part`, so it is true at once for something that
// never appeared. To prove that a text went away, check with sees() first. Being covered or
// scrolled out counts as gone.
bool Hands::stopsSeeing(const QString& part, int ms) {
    const QString wanted = plain(part);
    return test_support::spinUntil(
        [&] {
            for (const QString& t : shownTexts())
                if (t.contains(wanted)) return false;
            return true;
        },
        ms);
}

// `done` may be called many times before it holds, so it should only look and change nothing.
// Unlike sees(), running out of time here fails the test, with `what` naming the thing waited for.
bool Hands::waitUntil(const std::function<bool()>& done, const QString& what, int ms) {
    if (test_support::spinUntil(done, ms)) return true;
    ADD_FAILURE() << "waited " << ms << " ms for " << what.toStdString()
                  << "\nshown: " << shownTexts().join(QStringLiteral(" | ")).toStdString();
    return false;
}

}  // namespace hands
