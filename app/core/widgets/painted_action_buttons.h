#pragma once

// Real controls for the actions a list's delegate paints. A painted button is only pixels: a
// mouse hit-tests it, but Tab, Space and a screen reader find nothing. For each row in view this
// keeps one flat button per painted action, over its painted place, named by the action's key
// and labelled with its text; it lets the mouse through to the delegate (which already handles
// clicks) and runs the same action when pressed from the keyboard or by an assistive tool. The
// buttons draw only a focus ring, so the look stays the delegate's.

#include <QHash>
#include <QLabel>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemView;
class QTimer;

struct PaintedAction {
    QString key;    // the object name, e.g. "sendInvoice_<id>"
    QString label;  // what a screen reader says
    QRect rect;     // in the viewport's coordinates
    bool enabled = true;
    // A painted text a reader should reach (an error, a note): focusable and read, not pressed.
    bool note = false;
};

class PaintedActionButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A painted text's stand-in: read by a screen reader, focusable, drawing only its focus ring.
class PaintedActionNote : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

class PaintedActionButtons : public QObject {
    Q_OBJECT
public:
    // `actions`: the painted actions of one row, given its visual rectangle (viewport coordinates).
    using Actions = std::function<std::vector<PaintedAction>(const QModelIndex& index, const QRect& rowRect)>;
    // What pressing an action does (the delegate's click handler).
    using Press = std::function<void(const QModelIndex& index, const QString& key)>;

    PaintedActionButtons(QAbstractItemView* view, Actions actions, Press press);

    // The button of an action key among the rows in view; null when none (or a note).
    QPushButton* button(const QString& key) const;
    // The control of a key, button or note; null when none.
    QWidget* control(const QString& key) const;
    // Brings the buttons up to date now (they follow the model and the scrolling by themselves).
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    QAbstractItemView* view_;
    // Compared with, never asked of the view: the viewport's own teardown events come while the
    // view is half destroyed.
    QWidget* viewport_;
    Actions actions_;
    Press press_;
    QTimer* timer_;
    QHash<QString, QPointer<QWidget>> buttons_;
    // The row each button stands for, as a persistent index so a reload cannot misdirect it.
    QHash<QString, QPersistentModelIndex> rows_;
};
