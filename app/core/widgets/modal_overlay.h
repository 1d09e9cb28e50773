#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <coroutine>
#include <optional>

#include "app/core/di/queued_result.h"

// Where a surface opened from `context` shows, in its window's coordinates: the pane holding
// `context` when the window has two side by side (a widget marked with the property
// kContentPaneProperty), else the whole window. The other pane stays readable.
inline constexpr char kContentPaneProperty[] = "appContentPane";
// The pane of the routed page: what asks from the window as a whole (a money-exit prompt, a
// message after a switch of workspace) shows there, beside the list rather than over both.
inline constexpr char kPagePaneProperty[] = "appPagePane";
QRect contentPaneRect(const QWidget* context);

// A modal surface inside the window: a barrier over everything and one panel, at the bottom
// (a sheet) or in the centre (a dialog). It ends once, with a value (`close`) or without one
// (`dismiss`: a tap on the barrier, Escape, or the overlay going away with its window), then
// deletes itself. Code awaiting `result` resumes from the event loop, after the overlay (and,
// when its window closed, the window) is gone.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { bottom, center };

    ModalOverlay(QWidget* context, Placement placement, const QColor& barrier);
    ~ModalOverlay() override;

    // The panel is owned by the overlay. At the bottom it may take up to `maxHeightFraction`
    // of the window.
    void setPanel(QWidget* panel, qreal maxHeightFraction = 1.0);
    QWidget* panel() const { return panel_; }
    const QWidget* openedFrom() const { return context_; }
    // The share of the window a bottom panel may take, relaid out at once (a dragged sheet).
    void setMaxHeightFraction(qreal fraction) {
        maxHeightFraction_ = fraction;
        layoutPanel();
    }
    qreal maxHeightFraction() const { return maxHeightFraction_; }
    // Lays the panel out again after its content grew or shrank (a sheet's next step).
    void refit() { layoutPanel(); }
    QColor barrierColor() const { return barrier_; }
    void open();
    // A surface that must end through its own buttons (a payment being confirmed): taps on
    // the barrier and Escape are ignored. Closing with the window still ends it.
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    bool isDismissible() const { return dismissible_; }

    void close(const QVariant& value);
    void dismiss();
    bool isFinished() const { return finished_; }

    // Awaits the end of `overlay`: the value it was closed with, nothing when dismissed or when
    // its session ended before the awaiting code resumed (a yes given just before a sign-out).
    class Result {
    public:
        Result(di::QueuedResult<std::optional<QVariant>>::Awaiter inner, quint64 session)
            : inner_(std::move(inner)), session_(session) {}
        bool await_ready() const noexcept { return inner_.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { inner_.await_suspend(h); }
        std::optional<QVariant> await_resume() {
            std::optional<QVariant> v = inner_.await_resume();
            if (session_ != ModalOverlay::session()) return std::nullopt;
            return v;
        }

    private:
        di::QueuedResult<std::optional<QVariant>>::Awaiter inner_;
        quint64 session_;
    };
    static Result result(ModalOverlay* overlay) {
        return overlay ? Result(overlay->result_.wait(), overlay->session_)
                       : Result(di::QueuedResult<std::optional<QVariant>>::none(), session());
    }

    // Every sheet and dialog belongs to the signed-in session it opened in (what it shows is that
    // user's: an amount, a number, a question about a payment). `endSession` closes every open
    // one unanswered, in every window, as the sign-out's first step; whatever was answered on one
    // and not yet heard counts as closed. `session` counts the sessions ended so far.
    static void endSession();
    static quint64 session();

    // The overlay open over `w`'s window, if any.
    static ModalOverlay* topmostOver(const QWidget* w);

    // Starts noting when the mouse is pressed (installed with the application's style), so a
    // surface that opens under the pointer can tell the second press of a double click, which
    // was meant for the control that opened it, from a press of its own.
    static void watchPresses();

Q_SIGNALS:
    // On `close` and `dismiss`; not when the overlay is destroyed unfinished.
    void finished(bool hasValue, const QVariant& value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the panel's controls and never leave the open surface.
    bool focusNextPrevChild(bool next) override;

private:
    // The panel's control `next` (or before) `from` in Tab order, wrapping; null when it has none.
    QWidget* focusableAfter(QWidget* from, bool next) const;
    void finish(bool hasValue, const QVariant& value);
    void layoutPanel();

    Placement placement_;
    QColor barrier_;
    QPointer<QWidget> panel_;
    // The widget the surface was opened from: its pane is where the panel goes.
    QPointer<const QWidget> context_;
    qreal maxHeightFraction_ = 1.0;
    bool finished_ = false;
    bool dismissible_ = true;
    // Where the keyboard was before the surface opened; it goes back there when it ends.
    QPointer<QWidget> focusBefore_;
    // The time of the last press before the surface opened, while a press on it could still
    // be that press's second half; and whether the release of an ignored press is still due.
    std::optional<quint64> openingPress_;
    bool ignoringRelease_ = false;
    bool ignoresPress(QObject* watched, QEvent* event);
    di::QueuedResult<std::optional<QVariant>> result_;
    quint64 session_ = session();
};
