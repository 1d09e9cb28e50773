#pragma once

// A journey's hands: they act only as a person at the window can. A control is found by the
// text it shows or the name a screen reader gives it, among what the user can see on the
// window's current page, and pressed with the mouse at its centre; keys and typing go where
// the keyboard focus is. A control that is hidden, disabled, outside the window, cut off by
// what holds it or covered by a sheet, dialog or another widget is refused, with the reason and
// a list of what the window does show. Nothing here pushes a route or calls a controller.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace hands {

// The desktop size journeys run at.
inline constexpr int kWindowWidth = 1180;
inline constexpr int kWindowHeight = 780;
inline constexpr int kWaitMs = 5000;

// A place a person can press: the widget the mouse would land on and where, in the window.
struct Target {
    QPointer<QWidget> widget;  // the control, or the list whose row was found
    QPoint windowPos;          // the press point in the top-level window's coordinates
    QString text;              // what matched
    bool isRow = false;        // a row of a list view rather than a widget of its own
};

// Why a person cannot press `w` in `window` now; empty when they can. The reasons name the
// cause: "hidden", "disabled", "in another window", "outside the window", "cut off",
// "covered by ...".
QString whyUnreachable(const QWidget* w, const QWidget* window);
// Whether a part of `window` is sliding to a new size or place (a strip that slides away as the
// page scrolls): what it pushes moves under the mouse until the slide ends.
bool slidingIn(const QWidget* window);

// The texts the user sees on a widget: its shown text (label, button, field or placeholder)
// and its accessible name, with direction marks and extra spaces removed.
QStringList textsOf(const QWidget* w);
// Direction marks removed and white space collapsed, for comparing shown texts.
QString plain(const QString& text);

class Hands {
public:
    explicit Hands(QWidget* window = nullptr) : window_(window) {}
    void setWindow(QWidget* window) { window_ = window; }
    QWidget* window() const { return window_; }

    // The reachable control or list row showing `text` exactly (or, with `partial`, containing
    // it), waiting up to `ms` for it to come; none when it does not, with `refusal()` saying why.
    std::optional<Target> locate(const QString& text, bool partial = false, int ms = kWaitMs);
    // As `locate`, failing the test with the reason and what is shown when nothing comes.
    QWidget* find(const QString& text, int ms = kWaitMs);
    QWidget* findContaining(const QString& part, int ms = kWaitMs);

    // Clicks the control or row showing `text` with the mouse at its centre.
    bool click(const QString& text, int ms = kWaitMs);
    bool clickContaining(const QString& part, int ms = kWaitMs);
    // Clicks a widget the journey already holds, only when a person could.
    bool clickWidget(QWidget* w);

    // Clicks into the field named or showing the placeholder `field`, then types.
    bool typeInto(const QString& field, const QString& text, int ms = kWaitMs);
    // Types into whatever holds the keyboard focus, one key event per character.
    bool type(const QString& text);
    // A key press and release at the window, delivered as the keyboard does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // Whether the user comes to see `part` (in any reachable control's text) within `ms`.
    bool sees(const QString& part, int ms = kWaitMs);
    // Whether `part` is gone from what is shown within `ms`.
    bool stopsSeeing(const QString& part, int ms = kWaitMs);
    // Waits for `done`; on time-out fails the step with `what` and what is shown.
    bool waitUntil(const std::function<bool()>& done, const QString& what, int ms = kWaitMs);

    // What the window shows now: the texts of every reachable control and visible list row.
    QStringList shownTexts() const { return shownTexts(nullptr); }
    // The same, only of what lies inside `within`.
    QStringList shownTexts(const QWidget* within) const;
    // Why the last `locate` found nothing.
    QString refusal() const { return refusal_; }

private:
    std::optional<Target> locateOnce(const QString& text, bool partial);
    bool bringIntoView(QWidget* w);
    bool pressAt(const Target& t);
    void activate();  // the window under the hands, activated as a click would
    QWidget* surface() const;  // the window or the popup or dialog over it

    QPointer<QWidget> window_;
    QString refusal_;
    bool fieldsOnly_ = false;  // while typing: only what takes text
};

}  // namespace hands
