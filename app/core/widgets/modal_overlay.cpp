#include "app/core/widgets/modal_overlay.h"

#include "app/core/widgets/accessible_names.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <utility>

#include "app/core/theme/app_theme.h"

namespace {
// The least of the barrier left above a bottom sheet.
constexpr int kSheetTopMargin = 48;
// The event time of the last mouse press anywhere in the application, and how long ago it came;
// and the control that had the keyboard until it went busy (disabled, Qt passes the keyboard on
// to the next control, which opened nothing).
class PressClock final : public QObject {
public:
    explicit PressClock(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
            lastLeft = old;
            if (old && !old->isEnabled() && old->isVisible() && !stillBusy()) wentBusy = old;
        });
    }
    std::optional<quint64> lastPress;
    QElapsedTimer sincePress;
    QPointer<QWidget> lastLeft;
    QPointer<QWidget> wentBusy;
    // The first control to go busy keeps the name: the keyboard Qt passed on may land on a
    // second money button that goes busy with it (buy a copy, then buy exclusively).
    bool stillBusy() const { return wentBusy && !wentBusy->isEnabled(); }
    bool eventFilter(QObject* o, QEvent* event) override {
        // A person's presses only: one a program sends itself carries no time worth comparing.
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && event->isSinglePointEvent()) {
            lastPress = static_cast<QMouseEvent*>(event)->timestamp();
            sincePress.start();
            wentBusy = nullptr;  // a new press: what went busy before it opened nothing of it
        } else if (event->type() == QEvent::KeyPress && event->spontaneous()) {
            wentBusy = nullptr;
        } else if (event->type() == QEvent::EnabledChange && o == lastLeft && !lastLeft->isEnabled() && lastLeft->isVisible() && !stillBusy()) {
            wentBusy = lastLeft;
        }
        return false;
    }
};
QPointer<PressClock> pressClock;

bool isPress(QEvent::Type type) { return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick; }

// A surface that ends on a press leaves that press unfinished: its release, and the second click
// of a double click, would land on the page the surface covered (a row under "Authorize" opened).
// They were meant for the surface and end here, at the window, before Qt hands them to a widget.
class EndingPress final : public QObject {
public:
    EndingPress(QWindow* window, quint64 pressedAt) : QObject(window), window_(window), pressedAt_(pressedAt) {
        releaseDue_ = QGuiApplication::mouseButtons() != Qt::NoButton;
        qApp->installEventFilter(this);
        // Past a double click's reach only a release still due is taken.
        QTimer::singleShot(qMax(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 50, this, [this] {
            expired_ = true;
            if (!releaseDue_) deleteLater();
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched != window_ || !event->spontaneous() || (!isPress(type) && type != QEvent::MouseButtonRelease))
            return false;
        if (type == QEvent::MouseButtonRelease) {
            if (!releaseDue_) return false;
            releaseDue_ = false;
            if (expired_) deleteLater();
            return true;
        }
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        const bool secondHalf = !expired_ && at >= pressedAt_ &&
                                at - pressedAt_ < quint64(qMax(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        if (secondHalf || (type == QEvent::MouseButtonDblClick && releaseDue_)) {
            releaseDue_ = true;
            return true;
        }
        // A press of the person's own.
        deleteLater();
        releaseDue_ = false;
        return false;
    }

private:
    QPointer<QWindow> window_;
    quint64 pressedAt_;
    bool releaseDue_ = false;
    bool expired_ = false;
};
// Ended by a press just now (not by a key, a timer or an answer long after the last press),
// `overlay` keeps the rest of that press (its release, a double click's second click) from the
// page it uncovers.
void swallowEndingPress(ModalOverlay* overlay) {
    if (!pressClock || !pressClock->lastPress || !pressClock->sincePress.isValid() ||
        pressClock->sincePress.elapsed() > qMax(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()))
        return;
    QWidget* top = overlay->parentWidget() ? overlay->parentWidget()->window() : nullptr;
    if (QWindow* handle = top ? top->windowHandle() : nullptr) new EndingPress(handle, *pressClock->lastPress);
}
// Where the keyboard was before a surface opened, by the names of its places on the page.
constexpr char kOpenerPlaces[] = "openerPlaces";
// and by the spot it stood on (the window's coordinates), and whether the first place is its own.
constexpr char kOpenerSpot[] = "openerSpot";
constexpr char kOpenerOwnPlace[] = "openerOwnPlace";
// The sessions ended so far: a surface remembers the one it opened in.
quint64 endedSessions = 0;
}  // namespace

namespace {
// The name that tells `w` apart on its page: its own, else its nearest named holder's.
QString placeName(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return {};
}

bool takesKeyboard(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && a11y::isInteractive(w) && !a11y::isCovered(w);
}

// A control that acts at once, with no question, on one press (withdrawing an offer): the
// press that follows a sheet's last one would undo what the sheet just did, so the keyboard
// handed back never lands there.
bool actsAtOnce(const QWidget* w) { return w->property("actsAtOnce").toBool(); }

bool isWayOut(const QString& name) {
    return name.endsWith(QLatin1String("Back"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("BackButton"), Qt::CaseInsensitive);
}

// The names of the places a control stands in on its page, surest first: its own (or its
// nearest named holder's), then the controls before it in Tab order.
QStringList placesOf(QWidget* opener) {
    QStringList places;
    if (!opener) return places;
    if (const QString own = placeName(opener); !own.isEmpty() && !isWayOut(own)) places << own;
    // Then the controls before it in Tab order, nearest first, by the names that outlive a
    // rebuilt page: not what also holds the opener (the page itself) nor the page's way out.
    QWidget* w = opener;
    for (int guard = 0; guard < 200 && places.size() < 4; ++guard) {
        w = w->previousInFocusChain();
        if (!w || w == opener || w->isWindow()) break;
        if (!takesKeyboard(w)) continue;
        const QString name = placeName(w);
        const QWidget* named = w;
        while (named && named->objectName() != name) named = named->parentWidget();
        if (name.isEmpty() || isWayOut(name) || (named && named->isAncestorOf(opener)) || places.contains(name)) continue;
        places << name;
    }
    return places;
}

// The first control shown at one of `places`: what a rebuilt page shows where a control was.
QWidget* controlAt(QWidget* window, const QStringList& places) {
    if (!window) return nullptr;
    for (const QString& name : places)
        for (QWidget* place : window->findChildren<QWidget*>(name)) {
            if (!place->isVisible()) continue;
            if (takesKeyboard(place) && !actsAtOnce(place)) return place;
            for (QWidget* inner : place->findChildren<QWidget*>())
                if (takesKeyboard(inner) && !actsAtOnce(inner)) return inner;
        }
    return nullptr;
}

// The control a rebuilt page shows where the opener stood (the purchase that replaced a buy
// button): of the page's controls in the spot's column, the nearest to it, never the way out.
// A message shown over the spot meanwhile hides nothing here.
QWidget* controlNear(QWidget* window, const QPoint& spot) {
    if (!window || !window->rect().contains(spot)) return nullptr;
    QWidget* best = nullptr;
    int bestDistance = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || !a11y::isInteractive(w) || isWayOut(placeName(w)) ||
            actsAtOnce(w))
            continue;
        bool onSurface = false;
        for (QWidget* up = w; up && up != window && !onSurface; up = up->parentWidget()) onSurface = qobject_cast<ModalOverlay*>(up) != nullptr;
        if (onSurface) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (spot.x() < r.left() || spot.x() > r.right()) continue;
        const int distance = spot.y() < r.top() ? r.top() - spot.y() : spot.y() > r.bottom() ? spot.y() - r.bottom() : 0;
        if (!best || distance < bestDistance) best = w, bestDistance = distance;
    }
    return best;
}

// What takes the keyboard once its opener has gone: a control of the opener's own name, else
// one of the controls before it (a page that dropped the opener from what it shows). A page
// made anew after the keyboard came back (`spotFirst`) shows its result where the opener stood:
// the control there comes before those names, which may lie in another part of the page;
// `before` unset, only the own name and the spot are asked.
QWidget* successorOf(QWidget* window, const QStringList& places, bool ownFirst, const QPoint& spot, bool spotFirst, bool before) {
    const qsizetype own = ownFirst && !places.isEmpty() ? 1 : 0;
    if (QWidget* w = controlAt(window, places.mid(0, own))) return w;
    if (spotFirst)
        if (QWidget* w = controlNear(window, spot)) return w;
    if (!before) return nullptr;
    if (QWidget* w = controlAt(window, places.mid(own))) return w;
    return spotFirst ? nullptr : controlNear(window, spot);
}

// Gives `w` the keyboard in sight: a page made anew may stand it below its scroll's edge, and
// only Tab scrolls to what it reaches.
void focusInSight(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    a11y::scrollIntoSight(w, 24);
}

// Notes where the keyboard is now, outside `overlay`, as the place to give it back to.
void rememberOpener(ModalOverlay* overlay, QPointer<QWidget>& opener) {
    QWidget* had = QApplication::focusWidget();
    // The control that went busy as it was pressed (a pay button waiting for its payment)
    // opened the surface, not the one the keyboard passed on to meanwhile.
    if (QWidget* busy = pressClock ? pressClock->wentBusy.data() : nullptr;
        busy && !busy->isEnabled() && busy->isVisible() && busy->window() == overlay->window() && had != busy)
        had = busy;
    if (!had || had == overlay || overlay->isAncestorOf(had)) return;
    opener = had;
    overlay->setProperty(kOpenerPlaces, placesOf(had));
    const QString own = placeName(had);
    overlay->setProperty(kOpenerOwnPlace, !own.isEmpty() && !isWayOut(own));
    overlay->setProperty(kOpenerSpot, had->mapTo(had->window(), had->rect().center()));
}

// Gives the keyboard back to `to` once it can take it again, as long as `holder` kept it
// meanwhile; any other place the keyboard goes first ends the wait. A page that replaces `to`
// meanwhile (a pay button gone once its batch is paid) shows its result in its place: the
// keyboard goes to the control standing there (`places`), not back to the page's start.
class FocusReturn final : public QObject {
public:
    FocusReturn(QWidget* to, QWidget* holder, QStringList places, bool ownFirst, QPoint spot)
        : QObject(to->window()), to_(to), holder_(holder), places_(std::move(places)), ownFirst_(ownFirst), spot_(spot) {
        to->installEventFilter(this);
        connect(to, &QObject::destroyed, this, [this] {
            if (std::exchange(seeking_, true)) return;
            QTimer::singleShot(0, this, [this] { giveToSuccessor(0); });
        });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Given back, the keyboard leaving `to` for another control ends the watch; `to`
            // hidden or gone with it (the keyboard on nothing) hands it to what stands there.
            if (given_) {
                if (old && old == to_ && now) deleteLater();
                else if (old && old == to_ && !seeking_) {
                    seeking_ = true;
                    QTimer::singleShot(0, this, [this] { giveToSuccessor(0); });
                }
                return;
            }
            // The page around `to` gone or hidden, the keyboard goes where the program puts it
            // meanwhile: then only a person's own key or press ends the wait (below).
            if (now && now != holder_ && holdsPage()) deleteLater();
        });
        qApp->installEventFilter(this);
        // A page that never settles keeps no one waiting.
        QTimer::singleShot(30000, this, [this] { deleteLater(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == to_ && (type == QEvent::EnabledChange || type == QEvent::Show))
            QTimer::singleShot(0, this, [this] { giveBack(); });
        else if ((given_ || !holdsPage()) && event->spontaneous() && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress))
            deleteLater();
        return false;
    }

private:
    // The page around `to` still shown: hidden or gone, the keyboard it held went elsewhere by
    // the program's doing, not the person's.
    bool holdsPage() const { return holder_ && holder_->isVisible(); }
    void giveBack() {
        if (given_ || !to_ || !to_->isVisible() || !to_->isEnabled()) return;
        QWidget* now = QApplication::focusWidget();
        if (now != holder_ && now && holdsPage()) return deleteLater();
        // The page may still show the step's result in its place (it loads again once the
        // payment is done and makes `to` anew): till then a `to` that goes with the keyboard
        // hands it to what stands there.
        given_ = true;
        to_->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(10000, this, [this] {
            if (!seeking_) deleteLater();
        });
    }
    // `to` is gone: the control the page shows in its place, once the page has drawn it.
    void giveToSuccessor(int tries) {
        auto* window = qobject_cast<QWidget*>(parent());
        QWidget* now = QApplication::focusWidget();
        if (!window || (!given_ && holdsPage() && now && now != holder_)) return deleteLater();
        // Given back, a control the page itself gave the keyboard to meanwhile keeps it.
        if (given_ && now && takesKeyboard(now) && !isWayOut(placeName(now))) return deleteLater();
        if (!ModalOverlay::topmostOver(window))
            // A page made anew is laid out a moment later: its spot is asked first, for a while.
            if (QWidget* place = successorOf(window, places_, ownFirst_, spot_, given_, !given_ || tries >= 5)) {
                focusInSight(place);
                return deleteLater();
            }
        if (tries < 30) QTimer::singleShot(100, this, [this, tries] { giveToSuccessor(tries + 1); });
        else deleteLater();
    }
    QPointer<QWidget> to_;
    QPointer<QWidget> holder_;
    QStringList places_;
    bool ownFirst_ = false;
    QPoint spot_;
    bool given_ = false;
    bool seeking_ = false;
};

// The page around `opener` that can hold the keyboard while `opener` cannot: its nearest shown
// ancestor inside the window, and not a surface that is ending itself.
// The pane the page stands in, where there is one: a part of the page is made anew as its step
// ends (the list of a paid batch), and the keyboard it held would pass to the window's first
// control (the list beside the page) till the result takes it.
QWidget* keyboardHolderFor(QWidget* opener) {
    if (!opener) return nullptr;
    QWidget* holder = nullptr;
    for (QWidget* w = opener->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<ModalOverlay*>(w); overlay && overlay->isFinished()) return nullptr;
        if (!holder && w->isVisible()) holder = w;
        if (holder && w->isVisible() && w->property(kPagePaneProperty).toBool()) {
            holder = w;
            break;
        }
    }
    // A page holding the keyboard is no control: no ring goes round it.
    if (holder) holder->setProperty("marksOwnFocus", true);
    return holder;
}
}  // namespace

void ModalOverlay::watchPresses() {
    if (pressClock || !qApp) return;
    pressClock = new PressClock(qApp);
    qApp->installEventFilter(pressClock);
}

ModalOverlay::ModalOverlay(QWidget* context, Placement placement, const QColor& barrier)
    : QWidget(context ? context->window() : nullptr), placement_(placement), barrier_(barrier), context_(context) {
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // The surface takes the look of the page that opened it (a chat page may be light).
    applyAppTheme(this, AppTheme::modeOf(context));
    setAutoFillBackground(false);
    if (parentWidget()) parentWidget()->installEventFilter(this);
    // Taken before the panel is made: a panel that gives its field the keyboard as it is built
    // would leave none to give back.
    rememberOpener(this, focusBefore_);
}

ModalOverlay::~ModalOverlay() {
    // Gone with its window: waiters hear "dismissed" from the event loop, not from here.
    finished_ = true;
    result_.set(std::nullopt);
}

void ModalOverlay::setPanel(QWidget* panel, qreal maxHeightFraction) {
    if (panel_) panel_->deleteLater();
    panel_ = panel;
    maxHeightFraction_ = maxHeightFraction;
    if (panel_) {
        panel_->setParent(this);
        // Content that grows after opening (a font that arrives with the page's look, a
        // message filled in later) gets its room instead of being cut.
        panel_->installEventFilter(this);
    }
    layoutPanel();
}

void ModalOverlay::open() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
    layoutPanel();
    show();
    raise();
    if (panel_) panel_->show();
    rememberOpener(this, focusBefore_);
    // Opened by a click, the surface may lie under the pointer when a double click's second
    // press comes: that press (and its release) was the opener's, not a choice on the surface.
    if (pressClock && pressClock->lastPress) {
        openingPress_ = pressClock->lastPress;
        qApp->installEventFilter(this);
    }
    // A field the panel gave the focus to keeps it (a passcode is typed at once); else the
    // panel's first control takes the keyboard; a panel without one leaves it here, where
    // Escape still ends the surface. Keys a control leaves still come up to the overlay.
    // The first control is the first in reading order, whatever order the panel built them in.
    a11y::arrangeTabOrder(this);
    QWidget* wanted = panel_ ? panel_->focusWidget() : nullptr;
    if (!wanted && panel_)
        for (QWidget* w : panel_->findChildren<QWidget*>())
            if (w->property("takesKeyboardFirst").toBool() && w->isVisibleTo(this) && w->isEnabled()) {
                wanted = w;
                break;
            }
    if (wanted && wanted != this && isAncestorOf(wanted)) wanted->setFocus(Qt::PopupFocusReason);
    else if (QWidget* first = focusableAfter(this, true)) first->setFocus(Qt::TabFocusReason);
    else setFocus(Qt::PopupFocusReason);
}

QWidget* ModalOverlay::focusableAfter(QWidget* from, bool next) const {
    if (!panel_) return nullptr;
    auto takes = [this](QWidget* w) {
        return w != this && isAncestorOf(w) && w->isVisibleTo(const_cast<ModalOverlay*>(this)) && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (takes(w)) return w;
    }
    return from != this && takes(from) ? from : nullptr;
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    if (finished_) return QWidget::focusNextPrevChild(next);
    QWidget* from = QApplication::focusWidget();
    if (!from || (from != this && !isAncestorOf(from))) from = this;
    if (QWidget* to = focusableAfter(from, next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return true;  // nothing to move to: the keyboard stays on the surface
}

QRect contentPaneRect(const QWidget* context) {
    if (!context) return {};
    const QWidget* window = context->window();
    for (const QWidget* w = context; w && w != window; w = w->parentWidget()) {
        // A surface opened from another one shows where that one does.
        if (auto* overlay = qobject_cast<const ModalOverlay*>(w))
            return overlay->openedFrom() && overlay->openedFrom() != w ? contentPaneRect(overlay->openedFrom()) : window->rect();
        if (w->isVisible() && w->width() > 0 && w->property(kContentPaneProperty).toBool())
            return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    }
    // A context that holds the panes (the window, the application's root) asks for no pane of
    // its own: the page's.
    for (const QWidget* pane : context->findChildren<QWidget*>())
        // The cheap tests first: a property is looked up by its name.
        if (pane->isVisible() && pane->width() > 0 && pane->property(kPagePaneProperty).toBool())
            return QRect(pane->mapTo(window, QPoint(0, 0)), pane->size());
    return window->rect();
}

void ModalOverlay::layoutPanel() {
    if (!panel_) return;
    // The overlay is a direct child of the window at its full size, so window and overlay
    // coordinates are the same.
    QRect area = context_ ? contentPaneRect(context_) : rect();
    area = area.intersected(rect());
    if (area.isEmpty()) area = rect();
    const int w = area.width(), h = area.height();
    if (placement_ == Placement::bottom) {
        const int pw = qMin(w, 640);
        const int want = panel_->hasHeightForWidth() ? panel_->heightForWidth(pw) : panel_->sizeHint().height();
        // However tall its content, the sheet leaves a band of the barrier above it: it reads
        // as a sheet, a press there ends it, and its content scrolls instead (SheetFit).
        const int room = qMax(h / 2, h - kSheetTopMargin);
        const int ph = qMin(qMin(qMax(want, panel_->minimumSizeHint().height()), int(h * maxHeightFraction_)), room);
        panel_->setGeometry(area.x() + (w - pw) / 2, area.y() + h - ph, pw, ph);
    } else {
        const int pw = qMin(qMax(280, panel_->sizeHint().width()), qMin(w - 80, 560));
        const int want = panel_->hasHeightForWidth() ? panel_->heightForWidth(pw) : panel_->sizeHint().height();
        const int ph = qMin(want, h - 48);
        panel_->setGeometry(area.x() + (w - pw) / 2, area.y() + (h - ph) / 2, pw, ph);
    }
}

void ModalOverlay::close(const QVariant& value) {
    // A surface of an ended session takes no answer.
    if (session_ != session()) {
        dismiss();
        return;
    }
    finish(true, value);
}

void ModalOverlay::endSession() {
    ++endedSessions;
    QList<QPointer<QDialog>> dialogs;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QPointer<ModalOverlay>> open;
        for (ModalOverlay* o : top->findChildren<ModalOverlay*>())
            if (!o->isFinished()) open.append(o);
        if (auto* o = qobject_cast<ModalOverlay*>(top); o && !o->isFinished()) open.append(o);
        for (const QPointer<ModalOverlay>& o : open)
            if (o) o->dismiss();
        // The plain dialogs of the session (QDialog, QMessageBox: a question, a form with what was
        // typed) go the same way, rejected; code awaiting one compares `session()` before and after.
        if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible()) dialogs.append(d);
    }
    for (const QPointer<QDialog>& d : dialogs)
        if (d) d->reject();
}

quint64 ModalOverlay::session() { return endedSessions; }

void ModalOverlay::dismiss() { finish(false, QVariant()); }

void ModalOverlay::finish(bool hasValue, const QVariant& value) {
    if (finished_) return;
    finished_ = true;
    const bool hadKeyboard = hasFocus() || isAncestorOf(QApplication::focusWidget());
    const QStringList openerPlaces = property(kOpenerPlaces).toStringList();
    const bool ownFirst = property(kOpenerOwnPlace).toBool();
    const QPoint spot = property(kOpenerSpot).isValid() ? property(kOpenerSpot).toPoint() : QPoint(-1, -1);
    // Given back before the surface hides (finished, it covers nothing now): hiding first would
    // pass it to the next control in the window (a list beside the page), which a screen
    // reader announces on the way.
    // Disabled, it is busy for now (a pay button waiting for its payment); hidden, it has gone
    // (a main button whose step is done).
    const bool openerBusy = focusBefore_ && focusBefore_->isVisible() && !focusBefore_->isEnabled();
    QWidget* holder = hadKeyboard && openerBusy ? keyboardHolderFor(focusBefore_) : nullptr;
    if (hadKeyboard && focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled()) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    } else if (hadKeyboard && holder) {
        // What had it is busy for now: the page around it holds the keyboard, so
        // Escape and Tab still start from there, and gives it back once it can take it.
        holder->setFocus(Qt::OtherFocusReason);
        new FocusReturn(focusBefore_, holder, openerPlaces, ownFirst, spot);
    } else if (QWidget* place = hadKeyboard ? successorOf(window(), openerPlaces, ownFirst, spot, false, true) : nullptr) {
        // What had it has gone meanwhile: what the page shows in its place takes it.
        place->setFocus(Qt::OtherFocusReason);
    } else if (hadKeyboard) {
        // What had it has gone meanwhile (a main button whose step is done): the first control
        // of the pane the surface was opened from, not one in the pane beside.
        QWidget* pane = nullptr;
        for (auto* w = const_cast<QWidget*>(context_.data()); w && !w->isWindow() && !pane; w = w->parentWidget())
            if (w->property(kContentPaneProperty).toBool()) pane = w;
        // Asked from the window as a whole (a money-exit prompt): the routed page's pane.
        if (!pane && context_)
            for (QWidget* p : const_cast<QWidget*>(context_.data())->findChildren<QWidget*>())
                if (p->property(kPagePaneProperty).toBool() && p->isVisible()) {
                    pane = p;
                    break;
                }
        if (pane) a11y::focusFirstControl(pane);
    }
    swallowEndingPress(this);
    hide();
    deleteLater();
    // Left on the hidden surface (what had it before went busy meanwhile and nothing else takes
    // it), the keyboard would keep Escape from the page: the window takes the keys instead.
    if (QWidget* still = QApplication::focusWidget(); still && (still == this || isAncestorOf(still))) still->clearFocus();
    result_.set(hasValue ? std::optional<QVariant>(value) : std::nullopt);
    Q_EMIT finished(hasValue, value);
}

ModalOverlay* ModalOverlay::topmostOver(const QWidget* w) {
    if (!w || !w->window()) return nullptr;
    ModalOverlay* top = nullptr;
    for (ModalOverlay* o : w->window()->findChildren<ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        if (!o->isFinished()) top = o;
    return top;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), barrier_);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    if (!panel_ || !panel_->geometry().contains(event->position().toPoint())) {
        if (dismissible_) dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !finished_) {
        if (dismissible_) dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalOverlay::ignoresPress(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Taken where the window receives it, before Qt hands it to a widget: Qt gives the keyboard
    // to the widget under a press before any filter of that widget sees it, so a press eaten
    // there would still take the keyboard from the field the surface gave it to (a PIN typed
    // next would be lost). The surface covers its whole window.
    const bool atWindow = !target && watched->isWindowType() && isVisible() && !finished_ && parentWidget() &&
                          watched == parentWidget()->window()->windowHandle();
    if (!event->spontaneous() || (!atWindow && (!target || (target != this && !isAncestorOf(target))))) return false;
    const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
    if (type == QEvent::MouseButtonRelease) {
        if (!ignoringRelease_) return false;
        ignoringRelease_ = false;
        openingPress_.reset();
        qApp->removeEventFilter(this);
        return true;
    }
    const bool secondHalf = openingPress_ && at >= *openingPress_ &&
                            at - *openingPress_ < quint64(qMax(0, QApplication::doubleClickInterval()));
    if (secondHalf || (type == QEvent::MouseButtonDblClick && ignoringRelease_)) {
        ignoringRelease_ = true;
        return true;
    }
    // A press of its own: from now on every press counts.
    openingPress_.reset();
    if (!ignoringRelease_) qApp->removeEventFilter(this);
    return false;
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if ((openingPress_ || ignoringRelease_) && watched != parentWidget() && ignoresPress(watched, event))
        return true;
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    } else if (watched == panel_ && event->type() == QEvent::LayoutRequest) {
        layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}
