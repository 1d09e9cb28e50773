// A reader's view of two of Qt's pickers, named as the page names them.
//   A combo box: Qt on Linux names it by its current text, so a currency picker is heard as
//   "جنيه"; here it is named by its own name (the caption it stands under) and its choice is
//   its value.
//   A calendar's days: Qt names each by the figure it draws ("9"); here each is the whole date
//   in the language, weekday included, and a weekday's heading its weekday.
#include "app/core/widgets/accessible_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QWindow>

#include "app/core/l10n/shown_dates.h"
#include "app/core/l10n/shown_numbers.h"

namespace {

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        const QString value = combo()->isEditable() && combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
        if (t == QAccessible::Value) return value;
        if (t == QAccessible::Name) return combo()->accessibleName().isEmpty() ? value : combo()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable()) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == combo()->view()) return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name != showMenuAction() && name != pressAction()) return;
        if (combo()->view()->isVisible()) combo()->hidePopup();
        else combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Where a calendar's model has its days: a first row of weekday names unless hidden, a first
// column of week numbers unless hidden.
struct CalendarGrid {
    int firstRow = 0;
    int firstColumn = 0;
};

CalendarGrid calendarGridOf(const QCalendarWidget* calendar) {
    return {calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1,
            calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1};
}

// The date a day cell shows: its figure, in the shown month, or in the month before on the
// first line (a high figure) or after on the last lines (a low one).
QDate calendarDateAt(const QCalendarWidget* calendar, const QModelIndex& index) {
    const CalendarGrid grid = calendarGridOf(calendar);
    if (index.row() < grid.firstRow || index.column() < grid.firstColumn) return {};
    bool ok = false;
    const int day = index.data(Qt::DisplayRole).toString().toInt(&ok);
    if (!ok || day < 1 || day > 31) return {};
    QDate month(calendar->yearShown(), calendar->monthShown(), 1);
    const int line = index.row() - grid.firstRow;
    if (line == 0 && day > 15) month = month.addMonths(-1);
    else if (line >= 3 && day < 15) month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

class CalendarDayAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CalendarDayAccessible(QTableView* view, QCalendarWidget* calendar, int row, int column)
        : view_(view), calendar_(calendar), row_(row), column_(column) {}

    // A calendar still being set up (not shown yet) tells of cells it passes through on the way
    // to its first day: no reader hears of them.
    bool isValid() const override {
        return view_ && calendar_ && view_->model() && view_->isVisible() && row_ < view_->model()->rowCount() &&
               column_ < view_->model()->columnCount();
    }
    // The place of a header the view keeps hidden: it is counted, as Qt counts it, and not shown.
    bool hiddenHeader() const { return row_ < 0 || column_ < 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QModelIndex index() const { return view_ ? view_->model()->index(row_, column_) : QModelIndex(); }
    QDate date() const { return isValid() ? calendarDateAt(calendar_, index()) : QDate(); }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name || hiddenHeader()) return {};
        if (const QDate d = date(); d.isValid()) return shown::dayInFull(d);
        const CalendarGrid grid = calendarGridOf(calendar_);
        // A weekday's heading: its day's whole name, not the letter drawn.
        if (row_ < grid.firstRow && column_ >= grid.firstColumn) {
            const int weekday = (int(calendar_->firstDayOfWeek()) - 1 + column_ - grid.firstColumn) % 7 + 1;
            return shown::dayName(weekday);
        }
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid() || hiddenHeader()) return {};
        const QRect r = view_->visualRect(index());
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        if (column_ < 0) return QAccessible::RowHeader;
        return date().isValid() ? QAccessible::Cell : QAccessible::ColumnHeader;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (hiddenHeader()) {
            s.invisible = true;
            return s;
        }
        const QDate d = date();
        if (!d.isValid()) return s;
        s.focusable = true;
        s.selectable = true;
        // The chosen day is the keyboard's place: the arrows move the choice (the view's own
        // current cell may lag behind a day chosen by code, and runs ahead of the choice while
        // an arrow tells of the cell it moves to).
        s.focused = view_->hasFocus() && (d == calendar_->selectedDate() || index() == view_->currentIndex());
        s.selected = d == calendar_->selectedDate();
        s.disabled = d < calendar_->minimumDate() || d > calendar_->maximumDate();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return date().isValid() ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString& name) override {
        const QDate d = date();
        if (name != pressAction() || !d.isValid() || d < calendar_->minimumDate() || d > calendar_->maximumDate()) return;
        // As a click on the day: chosen, then told as the calendar tells a click.
        calendar_->setSelectedDate(d);
        QMetaObject::invokeMethod(calendar_, "clicked", Q_ARG(QDate, d));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTableView> view_;
    QPointer<QCalendarWidget> calendar_;
    int row_;
    int column_;
};

// The calendar's table of days: its cells numbered as Qt numbers them when it tells a reader of
// the current one, row by row with a place for each of the view's headers (hidden here, but
// counted all the same: a cell numbered without them was another day, 11 or 12 on).
class CalendarDaysAccessible : public QAccessibleWidget {
public:
    CalendarDaysAccessible(QTableView* view, QCalendarWidget* calendar) : QAccessibleWidget(view, QAccessible::Table), calendar_(calendar) {}
    ~CalendarDaysAccessible() override {
        for (QAccessible::Id id : std::as_const(ids_)) QAccessible::deleteAccessibleInterface(id);
    }
    QTableView* view() const { return static_cast<QTableView*>(widget()); }
    int headerRows() const { return view()->horizontalHeader() ? 1 : 0; }
    int headerColumns() const { return view()->verticalHeader() ? 1 : 0; }
    int columns() const { return view()->model() ? view()->model()->columnCount() + headerColumns() : 0; }
    int childCount() const override { return view()->model() ? (view()->model()->rowCount() + headerRows()) * columns() : 0; }
    // The number Qt gives the model's cell `at`.
    int childOf(const QModelIndex& at) const { return (at.row() + headerRows()) * columns() + at.column() + headerColumns(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount() || !calendar_) return nullptr;
        const Place place{i / columns() - headerRows(), i % columns() - headerColumns()};
        if (auto it = ids_.constFind(place); it != ids_.constEnd()) return QAccessible::accessibleInterface(*it);
        auto* cell = new CalendarDayAccessible(view(), calendar_, place.first, place.second);
        ids_.insert(place, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = ids_.cbegin(); it != ids_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return (it.key().first + headerRows()) * columns() + it.key().second + headerColumns();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(childOf(at)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QAbstractItemModel* m = view()->model();
        if (!view()->hasFocus() || !calendar_ || !m) return nullptr;
        const QDate chosen = calendar_->selectedDate();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (calendarDateAt(calendar_, m->index(r, c)) == chosen) return child(childOf(m->index(r, c)));
        return nullptr;
    }

private:
    QPointer<QCalendarWidget> calendar_;
    // Each cell by its place in the model, not by its number: Qt tells of cells (and so has
    // them made) while the calendar is still being set up, with the week numbers' column that
    // the style then hides, and a cell kept by its number then stood for another day.
    using Place = std::pair<int, int>;
    mutable QHash<Place, QAccessible::Id> ids_;
};

QAccessibleInterface* fieldsAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox"))
        if (auto* combo = qobject_cast<QComboBox*>(object)) return new ComboBoxAccessible(combo);
    if (auto* view = qobject_cast<QTableView*>(object); view && view->objectName() == QLatin1String("qt_calendar_calendarview")) {
        for (QObject* p = view->parent(); p; p = p->parent())
            if (auto* calendar = qobject_cast<QCalendarWidget*>(p)) return new CalendarDaysAccessible(view, calendar);
    }
    return nullptr;
}

}  // namespace

namespace a11y {
void installFieldViews() {
    static const bool installed = [] {
        QAccessible::installFactory(&fieldsAccessibleFactory);
        return true;
    }();
    (void)installed;
}
}  // namespace a11y
