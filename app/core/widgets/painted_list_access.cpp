/*
 * Gives a list whose rows are only painted a keyboard ring, row menus and a screen-reader tree. An
 * access object lives as a child of the view, filters its events and runs the callbacks it was
 * attached with, both for keys and for actions a reader asks for. The list's accessible interface
 * makes row interfaces on demand and finds the access object by its name under the view. The two
 * are tied by a generation number: a model change raises it, and the reader's side drops its
 * cached rows the next time it counts or fetches them. The view's model must be set before the
 * view can be followed, but a later swap is noticed on focus or on the reader's next question.
 */
#include "app/core/widgets/painted_list_access.h"

#include "app/core/widgets/focus_ring.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/accessible_names.h"

namespace {

// The current row's ring, over the painting (the delegates draw no keyboard focus of their own).
class PaintedListRing : public QWidget {
public:
    // Overwritten from the options by `placeRing` each time the ring is shown.
    qreal radius = 10;
    // Starts hidden, takes no focus and lets the mouse through, so clicks on the current row still
    // reach the viewport under it.
    explicit PaintedListRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("paintedRowFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Wider than a card's own border (a pending card's gold edge), so the two never read alike.
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        // A 3 px pen is centred on its path, so the 1.5 px inset keeps the whole stroke inside the
        // widget: in a 100 by 40 ring the path is 97 by 37 and the stroke covers the outer 3 px.
        // Without the inset half the stroke would be clipped.
        p.setPen(QPen(focus_ring::color(this), 3));
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
};

// A function, not a constant, so the wording is chosen at each use.
QString paintedListOpenLabel() { return tr2(QStringLiteral("فتح"), QStringLiteral("Open")); }
QString paintedListMenuLabel() { return tr2(QStringLiteral("إجراءات الصف"), QStringLiteral("Row actions")); }

// One painted row to a screen reader.
class PaintedRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The persistent index follows its row through inserts and removals, and turns invalid when
    // the row goes; the access pointer clears itself when the view takes its child along.
    // `isValid` checks both, so a reader that holds this too long gets empty answers.
    PaintedRowAccessible(PaintedListAccess* access, const QPersistentModelIndex& index) : access_(access), index_(index) {}

    bool isValid() const override { return access_ && access_->view() && index_.isValid(); }
    // A painted row has no QObject of its own, so `indexOfChild` has to find it through the
    // registered ids, and the window and parent are answered from the view.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return access_ && access_->view() ? access_->view()->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return access_ ? QAccessible::queryAccessibleInterface(access_->view()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return access_->nameOf(index_);
        if (t == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // In screen coordinates and not clipped to the viewport: a row scrolled out still reports
    // where it would be, and `state` marks it offscreen.
    QRect rect() const override {
        if (!isValid()) return {};
        QAbstractItemView* v = access_->view();
        const QRect r = v->visualRect(index_);
        return QRect(v->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QAbstractItemView* v = access_->view();
        s.focusable = true;
        s.selectable = true;
        // Focused means that the view has the keyboard and this is its current row; selection is
        // reported apart from it, since the current row is moved here without selecting it.
        s.focused = v->hasFocus() && v->currentIndex() == QModelIndex(index_);
        s.selected = v->selectionModel() && v->selectionModel()->isSelected(index_);
        if (!v->visualRect(index_).intersects(v->viewport()->rect())) s.offscreen = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two base classes the action part sits at another address than the
        // object itself, and a plain pointer turned into void* would be read wrongly by the
        // caller.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // A row's own actions are named by their words: a reader hears an action's name (AT-SPI
    // has no other), so a key such as "removeMember_7" would be said as it stands. Its key is
    // the name only when it has no words.
    static QString heardName(const PaintedRowAction& a) {
        const QString words = a11y::spoken(a.label);
        return words.isEmpty() ? a.key : words;
    }
    QStringList actionNames() const override {
        // Press comes first and is listed even for a row that is gone. With an enabled "Edit" and
        // a disabled "Delete" the names are press, show menu, "Edit".
        QStringList names{pressAction()};
        if (!isValid()) return names;
        const auto actions = access_->actionsOf(index_);
        if (access_->hasMenu(index_)) names << showMenuAction();
        for (const PaintedRowAction& a : actions)
            if (a.enabled) names << heardName(a);
        return names;
    }
    QString localizedActionName(const QString& name) const override {
        if (name == pressAction()) return paintedListOpenLabel();
        if (name == showMenuAction()) return paintedListMenuLabel();
        if (isValid())
            for (const PaintedRowAction& a : access_->actionsOf(index_))
                if (a.key == name || heardName(a) == name) return a.label;
        return QAccessibleActionInterface::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override { return localizedActionName(name); }
    // By its name, or by its key as the code knows it.
    void doAction(const QString& name) override {
        // When two enabled actions share the same words, the first one in the list runs. The
        // return ends the loop at that press, so one request never runs two actions.
        if (!isValid()) return;
        if (name == pressAction()) access_->open(index_);
        else if (name == showMenuAction()) access_->showMenu(index_);
        else
            for (const PaintedRowAction& a : access_->actionsOf(index_))
                if ((a.key == name || heardName(a) == name) && a.enabled) return access_->press(index_, a.key);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        // These must agree with the keys that `eventFilter` acts on.
        if (name == pressAction()) return {QStringLiteral("Return")};
        if (name == showMenuAction()) return {QStringLiteral("Shift+F10")};
        return {};
    }

private:
    QPointer<PaintedListAccess> access_;
    QPersistentModelIndex index_;
};

// The adopted list: its rows, then the viewport (which holds the stand-ins of painted controls).
class PaintedListAccessible : public QAccessibleWidget {
public:
    explicit PaintedListAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // Registered row interfaces belong to Qt's accessibility cache, not to this object, so they
    // have to be deleted by id here.
    ~PaintedListAccessible() override { dropRows(); }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    // Syncs before counting, so callers that count first never look up an id left from an earlier
    // state of the model.
    int rowCount() const {
        syncModel();
        return model_ ? model_->rowCount(view()->rootIndex()) : 0;
    }
    // Child numbers run rows first, then the viewport, then the widgets beside the rows. With 5
    // rows and one strip, 0 to 4 are rows, 5 is the viewport, 6 is the strip and the count is 7.
    // `child` and `indexOfChild` must keep the same order.
    int childCount() const override { return rowCount() + 1 + int(besideRows().size()); }
    QAccessibleInterface* child(int i) const override {
        const int rows = rowCount();
        if (i == rows) return QAccessible::queryAccessibleInterface(view()->viewport());
        if (i > rows) {
            const QList<QWidget*> beside = besideRows();
            return i - rows - 1 < beside.size() ? QAccessible::queryAccessibleInterface(beside[i - rows - 1]) : nullptr;
        }
        if (i < 0) return nullptr;
        // Each row keeps one interface while the generation lasts, so asking twice gives the same
        // object and `indexOfChild` can recognise it by pointer.
        auto it = ids_.constFind(i);
        if (it != ids_.constEnd()) return QAccessible::accessibleInterface(*it);
        // The model is not null here: 0 <= i < rows needs at least one row, and `rowCount` gives 0
        // without a model.
        auto* row = new PaintedRowAccessible(PaintedListAccess::of(view()), model_->index(i, 0, view()->rootIndex()));
        ids_.insert(i, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == view()->viewport()) return rowCount();
        // A row interface has a null object, which matches none of these widgets, so it falls
        // through to the id search.
        if (const qsizetype at = besideRows().indexOf(qobject_cast<QWidget*>(child->object())); at >= 0) return rowCount() + 1 + int(at);
        // Only rows already handed out by `child` can be found.
        for (auto it = ids_.cbegin(); it != ids_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAbstractItemView* v = view();
        // The reader gives screen coordinates, while `indexAt` wants the viewport's. A point on no
        // row goes to the ordinary widget lookup.
        const QPoint at = v->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = v->indexAt(at);
        return index.isValid() ? child(index.row()) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : QAccessibleWidget::focusChild();
    }

private:
    // What the view holds beside its rows (a strip in its margin above them, as a thread's
    // deal banner): read with the list.
    QList<QWidget*> besideRows() const {
        QList<QWidget*> out;
        // The ring is a child of the viewport and so never turns up here; an action menu is a
        // child of the view but is left out as a window.
        for (QObject* o : view()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == view()->viewport() || w->isWindow() || w->isHidden() || qobject_cast<QScrollBar*>(w) ||
                w->objectName().startsWith(QLatin1String("qt_")) || a11y::isCovered(w))
                continue;
            out << w;
        }
        return out;
    }
    // Rows are renumbered by any change of the model: their interfaces are made again.
    void syncModel() const {
        // Asking for the generation also makes the access object look at the view's present model,
        // so a swapped model is noticed here even when no signal told of it.
        PaintedListAccess* access = PaintedListAccess::of(view());
        const int generation = access ? access->rowsGeneration() : 0;
        QAbstractItemModel* now = view()->model();
        if (now == model_ && generation == generation_) return;
        // Dropped before the new model is recorded, so `ids_` never mixes rows of two states.
        dropRows();
        model_ = now;
        generation_ = generation;
    }
    void dropRows() const {
        // This deletes the interface objects as well as their ids; pointers to them kept elsewhere
        // are dead afterwards.
        for (QAccessible::Id id : std::as_const(ids_)) QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

    mutable QPointer<QAbstractItemModel> model_;
    // Starts at -1 so that it differs from the 0 used when there is no access object, and the
    // first sync goes through.
    mutable int generation_ = -1;
    // Row number to registered id, filled by `child` as rows are asked for.
    mutable QHash<int, QAccessible::Id> ids_;
};

QAccessibleInterface* paintedListAccessibleFactory(const QString&, QObject* object) {
    // Views with no access object get null, which leaves them to Qt's other factories.
    if (auto* view = qobject_cast<QAbstractItemView*>(object); view && PaintedListAccess::of(view))
        return new PaintedListAccessible(view);
    return nullptr;
}

}  // namespace

void PaintedListAccess::installAccessibleFactory() {
    // The static's initialiser runs on the first call only, so attaching many lists installs one
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(&paintedListAccessibleFactory);
        return true;
    }();
    (void)installed;
}

// Being the view's child ties this object's life to the view's.
PaintedListAccess::PaintedListAccess(QAbstractItemView* view) : QObject(view), view_(view), viewport_(view->viewport()) {
    // `of` finds the object by this very name; change both together.
    setObjectName(QStringLiteral("paintedListAccess"));
    // Both are watched because keys and focus arrive at the view, while mouse presses and resizes
    // of the row area arrive at the viewport.
    view_->installEventFilter(this);
    viewport_->installEventFilter(this);
    // Scrolling moves the rows under a ring that has its own geometry, so it is placed again.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PaintedListAccess::placeRing);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PaintedListAccess::placeRing);
}

// May be called again on the same view: the access object is reused and the new options are laid
// over the old ones. Null gives null.
PaintedListAccess* PaintedListAccess::attach(QAbstractItemView* view, Options options) {
    if (!view) return nullptr;
    installAccessibleFactory();
    PaintedListAccess* access = of(view);
    if (!access) {
        access = new PaintedListAccess(view);
        // Qt makes its own reader's view of a list on its first accessibility event (a name set
        // before this call): that one reads no painted rows, so it is made again as this one.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(view); made && !dynamic_cast<PaintedListAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // A callback left empty keeps the one given earlier, so an attach that brings only a menu does
    // not lose the open handler.
    if (options.actions) access->options_.actions = std::move(options.actions);
    if (options.press) access->options_.press = std::move(options.press);
    if (options.open) access->options_.open = std::move(options.open);
    if (options.menu) access->options_.menu = std::move(options.menu);
    if (options.ringRect) access->options_.ringRect = std::move(options.ringRect);
    // The radius and `spaceOpens` have no unset state, so each attach overwrites them, even with
    // their defaults.
    access->options_.ringRadius = options.ringRadius;
    access->options_.spaceOpens = options.spaceOpens;
    if (options.rowName) access->options_.rowName = std::move(options.rowName);
    if (!options.name.isEmpty()) view->setAccessibleName(options.name);
    // Reached by Tab; a list that kept clicks from taking the keyboard (a chat composer's
    // neighbour) still does not take it by a click.
    if (view->focusPolicy() == Qt::NoFocus) view->setFocusPolicy(Qt::TabFocus);
    access->followModel();
    return access;
}

PaintedListAccess* PaintedListAccess::of(const QObject* view) {
    // Direct children only, so a list nested inside this view does not lend it its own access
    // object.
    return view ? view->findChild<PaintedListAccess*>(QStringLiteral("paintedListAccess"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

std::vector<PaintedRowAction> PaintedListAccess::actionsOf(const QModelIndex& index) const {
    if (!index.isValid() || !options_.actions) return {};
    return options_.actions(index);
}

QString PaintedListAccess::nameOf(const QModelIndex& index) const {
    // The row name callback wins over the model; without it the accessible text is used, then the
    // display text.
    if (options_.rowName) return a11y::spoken(options_.rowName(index));
    const QString own = index.data(Qt::AccessibleTextRole).toString();
    return a11y::spoken(own.isEmpty() ? index.data(Qt::DisplayRole).toString() : own);
}

void PaintedListAccess::open(const QModelIndex& index) {
    if (!index.isValid()) return;
    if (options_.open) options_.open(index);
    else Q_EMIT view_->activated(index);
}

void PaintedListAccess::press(const QModelIndex& index, const QString& key) {
    if (index.isValid() && options_.press) options_.press(index, key);
}

bool PaintedListAccess::hasMenu(const QModelIndex& index) const {
    // A menu callback counts as a menu even though it may still decline the row; `showMenu` then
    // falls back to the row's actions.
    return index.isValid() && (options_.menu || !actionsOf(index).empty());
}

bool PaintedListAccess::showMenu(const QModelIndex& index) {
    if (!index.isValid()) return false;
    // False from the callback means that it showed nothing for this row.
    if (options_.menu && options_.menu(index)) return true;
    return showActions(index) != nullptr;
}

// Returns null when the row has no actions. The menu deletes itself on closing, so the returned
// pointer must not be kept beyond that.
QMenu* PaintedListAccess::showActions(const QModelIndex& index) {
    const auto actions = actionsOf(index);
    if (actions.empty()) return nullptr;
    auto* menu = new QMenu(view_);
    menu->setObjectName(QStringLiteral("paintedRowActions"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(view_->layoutDirection());
    menu->setAccessibleName(paintedListMenuLabel());
    // The model can change while the menu is open. If a row is inserted above row 3, this index
    // follows to row 4; if the row is removed or the model reset, it turns invalid and the choice
    // does nothing.
    const QPersistentModelIndex at(index);
    for (const PaintedRowAction& a : actions) {
        QAction* item = menu->addAction(a.label.isEmpty() ? a.key : a.label);
        item->setObjectName(a.key);
        // Disabled actions stay visible here, greyed out.
        item->setEnabled(a.enabled);
        // Copied because the action list is gone by the time an item is chosen.
        const QString key = a.key;
        connect(item, &QAction::triggered, this, [this, at, key] {
            if (at.isValid()) press(at, key);
        });
    }
    // Only the visible part of the row anchors the menu. A row wholly out of view leaves an
    // invalid rectangle, and the empty one used instead has its bottom at -1, so the menu's top
    // lands at 0, the viewport's top.
    const QRect r = view_->visualRect(index).intersected(view_->viewport()->rect());
    popupUnder(menu, view_->viewport(), r.isValid() ? r : QRect(0, 0, 0, 0));
    return menu;
}

// Runs before the view handles the event; returning true keeps the event from it.
bool PaintedListAccess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                // Any key marks the keyboard as in use, so the ring shows at the next `placeRing`,
                // for example when an arrow key moves the current row.
                keyed_ = true;
                auto* key = static_cast<QKeyEvent*>(event);
                const QModelIndex current = view_->currentIndex();
                // The keypad's Enter carries the keypad modifier; with it masked out, that key
                // counts as a plain Enter.
                const auto mods = key->modifiers() & ~Qt::KeypadModifier;
                const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                   (key->key() == Qt::Key_Space && options_.spaceOpens);
                // Enter with Shift, Ctrl or Alt goes on to the view, and so does Enter on a row
                // holding a real widget or an open editor.
                if (opens && mods == Qt::NoModifier &&
                    current.isValid() && !view_->indexWidget(current) && !view_->isPersistentEditorOpen(current)) {
                    open(current);
                    // Consumed, or the view could emit `activated` for the same key and open the
                    // row twice.
                    return true;
                }
                // The Menu key works with any modifiers, F10 with Shift alone.
                if ((key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) &&
                    current.isValid()) {
                    showMenu(current);
                    return true;
                }
                break;
            }
            case QEvent::ContextMenu: {
                auto* menu = static_cast<QContextMenuEvent*>(event);
                const QModelIndex current = view_->currentIndex();
                // A right click is left to the view's own handling. So is a keyboard request when
                // the row has no menu.
                if (menu->reason() == QContextMenuEvent::Keyboard && current.isValid() && hasMenu(current)) {
                    showMenu(current);
                    return true;
                }
                break;
            }
            case QEvent::FocusIn: {
                // The ring is the keyboard's: a list focused by a click shows none, nor one the
                // keyboard moved to as the control holding it went (a loading state replaced).
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                keyed_ = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
                         focus_ring::keyboardInUse();
                // The view sends no signal when its model is replaced, so taking focus is one of
                // the moments to check.
                followModel();
                // The selection model can be replaced as well. The unique connection keeps
                // repeated focusing from stacking up calls.
                if (QItemSelectionModel* s = view_->selectionModel())
                    connect(s, &QItemSelectionModel::currentChanged, this, &PaintedListAccess::placeRing, Qt::UniqueConnection);
            }
                [[fallthrough]];
            case QEvent::FocusOut:
                // After the view's own handling, which may set the first row current.
                QTimer::singleShot(0, this, &PaintedListAccess::placeRing);
                break;
            default: break;
        }
    } else if (watched == viewport_ && event->type() == QEvent::Resize) {
        // Row rectangles change with the viewport's size.
        placeRing();
    } else if (watched == viewport_ && event->type() == QEvent::MouseButtonPress) {
        // A click hides the ring until the next key press; the event still goes on to the view.
        keyed_ = false;
        placeRing();
    }
    return QObject::eventFilter(watched, event);
}

int PaintedListAccess::rowsGeneration() {
    // Checks the model first, so the number already counts a swap that nothing has reported yet.
    followModel();
    return generation_;
}

// Cheap to call at any time: it returns at once while the model is the same, so the connections
// below are made once per model.
void PaintedListAccess::followModel() {
    QAbstractItemModel* now = view_->model();
    if (now == model_) return;
    // Otherwise the old model, if it lives on, would still raise the generation and move the
    // current row.
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = now;
    ++generation_;
    if (!now) return;
    auto bump = [this] { ++generation_; };
    // A list refilled under the keyboard keeps its place: the same row when it is still there
    // (by its words), else the same position, so Enter and the arrows go on from where they were.
    connect(now, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Read before the reset because the reset clears the view's current index.
        const QModelIndex at = view_->currentIndex();
        keptRow_ = at.isValid() ? at.row() : -1;
        keptWords_ = at.isValid() ? at.data(Qt::DisplayRole).toString() : QString();
    });
    connect(now, &QAbstractItemModel::modelReset, this, [this] {
        // Taken and cleared in one step, so a kept row serves one reset. -1 means that there was
        // no current row to restore.
        const int kept = std::exchange(keptRow_, -1);
        // A current row that is already set again by this point is left alone.
        if (kept < 0 || !model_ || view_->currentIndex().isValid()) return;
        const int rows = model_->rowCount(view_->rootIndex());
        if (rows <= 0) return;
        // The fallback position, kept within the new rows: row 7 in a list refilled with 5 rows
        // becomes row 4.
        int row = qMin(kept, rows - 1);
        bool same = false;
        // Empty words would match the first row without text, so such a row is kept by position
        // only. When several rows share the words, the first one is taken.
        if (!keptWords_.isEmpty())
            for (int r = 0; r < rows; ++r)
                if (model_->index(r, 0, view_->rootIndex()).data(Qt::DisplayRole).toString() == keptWords_) {
                    row = r;
                    same = true;
                    break;
                }
        const QModelIndex at = model_->index(row, 0, view_->rootIndex());
        QItemSelectionModel* s = view_->selectionModel();
        // Another row than before is a real move, so it goes through the normal signals when the
        // view has focus.
        if (!same || !s) {
            setCurrentRowQuietly(view_, at);
            return;
        }
        // The row the keyboard was on, back in its place: nothing moved, so a reader is told
        // nothing (a list refilled every few seconds would announce its row each time).
        {
            // Blocking the selection model also silences the view and `placeRing`, which is why
            // the repaint and the ring are asked for by hand below.
            const QSignalBlocker quiet(s);
            s->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        }
        view_->viewport()->update();
        placeRing();
    });
    // Rows that come after the keyboard reached the list while it was empty: the first is
    // current, as the list makes it when it takes the keyboard with rows in it.
    const auto firstRowUnderKeyboard = [this] {
        // Does nothing once a row is current, so inserts into a list in use never move the
        // keyboard.
        if (!keyed_ || !model_ || !view_->hasFocus() || view_->currentIndex().isValid()) return;
        if (model_->rowCount(view_->rootIndex()) <= 0) return;
        if (QItemSelectionModel* s = view_->selectionModel())
            s->setCurrentIndex(model_->index(0, 0, view_->rootIndex()), QItemSelectionModel::NoUpdate);
    };
    // Connected after the restoring handler above, and Qt calls slots in the order of connection:
    // the kept row is put back first, and row 0 is only taken when nothing was restored.
    connect(now, &QAbstractItemModel::modelReset, this, firstRowUnderKeyboard);
    connect(now, &QAbstractItemModel::rowsInserted, this, firstRowUnderKeyboard);
    // Each of these signals can change which row a number stands for, so cached row interfaces
    // must not outlive them.
    connect(now, &QAbstractItemModel::modelReset, this, bump);
    connect(now, &QAbstractItemModel::layoutChanged, this, bump);
    connect(now, &QAbstractItemModel::rowsInserted, this, bump);
    connect(now, &QAbstractItemModel::rowsRemoved, this, bump);
    connect(now, &QAbstractItemModel::rowsMoved, this, bump);
    if (QItemSelectionModel* s = view_->selectionModel())
        connect(s, &QItemSelectionModel::currentChanged, this, &PaintedListAccess::placeRing, Qt::UniqueConnection);
}

void PaintedListAccess::placeRing() {
    const QModelIndex current = view_->currentIndex();
    // The one place that decides whether the ring shows, so callers can call it after any change
    // without checking first.
    const bool show = keyed_ && view_->hasFocus() && current.isValid();
    if (!show) {
        if (ring_) ring_->hide();
        return;
    }
    // Made on first need, as a child of the viewport, so that `visualRect` can be used as its
    // geometry unconverted.
    if (!ring_) ring_ = new PaintedListRing(view_->viewport());
    static_cast<PaintedListRing*>(ring_.data())->radius = options_.ringRadius;
    ring_->setGeometry(options_.ringRect ? options_.ringRect(current) : view_->visualRect(current));
    ring_->show();
    // Raised each time, since widgets added to the viewport later would otherwise cover it.
    ring_->raise();
}

// For a move inside the current row: the row stays current, so no `currentChanged` comes, and the
// ring and the reader have to be told directly.
void PaintedListAccess::currentPartMoved() {
    placeRing();
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid() || !view_->hasFocus()) return;
    QAccessibleEvent renamed(view_, QAccessible::NameChanged);
    // The row number serves as the child number because rows come first among the list's
    // accessible children.
    renamed.setChild(current.row());
    QAccessible::updateAccessibility(&renamed);
    // The name change goes out first, so the focus event that follows points at a row whose new
    // name is already announced.
    QAccessibleEvent focus(view_, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

void setCurrentRowQuietly(QAbstractItemView* view, const QModelIndex& index) {
    QItemSelectionModel* s = view ? view->selectionModel() : nullptr;
    if (!s) return;
    // With the keyboard in the view the change is sent out as usual, so the ring and other
    // listeners follow it.
    if (view->hasFocus()) {
        s->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex before = s->currentIndex();
    {
        // Without focus, no listener hears of the change, the view included, so the repaint is
        // asked for by hand when the row differs.
        const QSignalBlocker quiet(s);
        s->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    if (before != index) view->viewport()->update();
}

void popupUnder(QMenu* menu, QWidget* anchor, const QRect& rect) {
    menu->setLayoutDirection(anchor->layoutDirection());
    // `bottomLeft` is the last pixel row inside the rectangle: with top 10 and height 30 it is 39,
    // and adding 1 puts the menu at 40, just below.
    const QPoint foot = anchor->mapToGlobal(rect.bottomLeft() + QPoint(0, 1));
    const int width = menu->sizeHint().width();
    // Right to left, the right edges line up. `topRight` is the last pixel inside, so with 199 on
    // screen and a menu 120 wide, x is 199 + 1 - 120 = 80 and the menu covers 80 to 199.
    int x = anchor->isRightToLeft() ? anchor->mapToGlobal(rect.topRight()).x() + 1 - width : foot.x();
    // Within the window where it fits (a button at the window's edge).
    const QWidget* window = anchor->window();
    const int left = window->mapToGlobal(QPoint(0, 0)).x();
    // For a window at 100, 800 wide, and a menu of 200, an x of 850 becomes 700. The width test
    // also keeps clamp's lower bound from exceeding its upper one, which is undefined; a menu
    // wider than the window keeps its x.
    if (width <= window->width()) x = std::clamp(x, left, left + window->width() - width);
    menu->popup(QPoint(x, foot.y()));
}
