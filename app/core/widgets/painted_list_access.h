#pragma once

// Keys and a screen reader's view for a list whose rows are painted. A painted row is pixels
// only: this gives every such list the same hands. Arrows move between rows (the view's own
// cursor), Enter opens the current row, the context-menu key or Shift+F10 opens a menu of the
// row's actions, and a ring shows the current row while the list has focus. To a screen reader
// the list is a list of rows named by their text (the accessible text role, else the display
// role), each offering "open", "show menu" and its own actions under their object names.
//
// A list adopts it with one call: `PaintedListAccess::attach(view, {actions, press, open})`.

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QRect;
class QAbstractItemView;
class QMenu;
class QWidget;

struct PaintedRowAction {
    QString key;    // the action's object name, e.g. "removeMember_<id>"
    QString label;  // what the menu shows and a screen reader says
    bool enabled = true;
};

struct PaintedListAccessOptions {
    // The actions of one row; none when empty.
    std::function<std::vector<PaintedRowAction>(const QModelIndex&)> actions;
    // Runs one of a row's actions.
    std::function<void(const QModelIndex&, const QString& key)> press;
    // Opens a row. Unset: Enter and "open" emit the view's `activated`, as Qt's own Enter does.
    std::function<void(const QModelIndex&)> open;
    // Opens the row's own options (a sheet) instead of the menu of `actions`; false when
    // the row has none.
    std::function<bool(const QModelIndex&)> menu{};
    // The list's own name for a screen reader (set as the view's accessible name).
    QString name{};
    // Where the ring goes round the current row (in viewport coordinates); unset: the row's
    // whole rect. A row of several tiles rings the tile the arrows are on.
    std::function<QRect(const QModelIndex&)> ringRect{};
    qreal ringRadius = 10;  // the rows' own corners
    // Space opens the current row as Enter does (rows that are cards to open, not texts).
    bool spaceOpens = false;
    // The row's name for a reader; unset: its accessible text, else its display text.
    std::function<QString(const QModelIndex&)> rowName{};
};

class PaintedListAccess : public QObject {
    Q_OBJECT
public:
    // Outside the class, so that its member defaults are known where `attach` takes it.
    using Options = PaintedListAccessOptions;

    // Adopts `view` (again: replaces the options it had). Owned by the view.
    static PaintedListAccess* attach(QAbstractItemView* view, Options options = {});
    static PaintedListAccess* of(const QObject* view);

    QAbstractItemView* view() const { return view_; }
    std::vector<PaintedRowAction> actionsOf(const QModelIndex& index) const;
    // The row's text as a screen reader reads it.
    QString nameOf(const QModelIndex& index) const;
    void open(const QModelIndex& index);
    void press(const QModelIndex& index, const QString& key);
    // The menu of the row's actions (object name "paintedRowActions"), open beside the row;
    // null when the row has none.
    QMenu* showActions(const QModelIndex& index);
    // The row's options: the list's own, else the menu above. False when the row has none.
    bool showMenu(const QModelIndex& index);
    bool hasMenu(const QModelIndex& index) const;

    // The ring and the reader follow a move inside the current row (another tile of it).
    void currentPartMoved();

    // Bumped whenever the rows are renumbered (reset, insertions, removals, moves, a new model).
    int rowsGeneration();

    // Registers the accessible interface of adopted lists; done by the first `attach`.
    static void installAccessibleFactory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintedListAccess(QAbstractItemView* view);
    void placeRing();
    void followModel();

    QAbstractItemView* view_;
    // Compared with, never asked of the view: the viewport's own teardown events come while the
    // view is half destroyed.
    QWidget* viewport_;
    Options options_;
    QPointer<QWidget> ring_;
    QPointer<QAbstractItemModel> model_;
    int generation_ = 0;
    bool keyed_ = false;  // the list is being used from the keyboard
    int keptRow_ = -1;    // the current row while the model is refilled
    QString keptWords_;
};

// Makes `index` the view's current row. A view without the keyboard changes it quietly: Qt's
// list would tell a reader its row took the focus, while the keyboard is elsewhere.
void setCurrentRowQuietly(QAbstractItemView* view, const QModelIndex& index);

// Opens `menu` under `rect` (in `anchor`'s coordinates), along the reading direction from the
// rect's reading start: a right-to-left menu hangs from the rect's right edge, as a left-to-right
// one from its left (Qt puts a menu's left edge at the point in either direction).
void popupUnder(QMenu* menu, QWidget* anchor, const QRect& rect);
