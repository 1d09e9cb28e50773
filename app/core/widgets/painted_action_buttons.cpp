/*
 * Keeps invisible controls lying over the actions that a delegate paints in an item view.
 * Scrolling, model changes and viewport events restart nothing by themselves: they call
 * schedule(), and one sync() follows from the event loop. sync() asks the actions callback about
 * the rows in view, creates, moves or relabels a control per key, then removes those whose key was
 * not met. buttons_ and rows_ share their keys and are updated together there. Presses go to the
 * press callback with the row and key.
 */
#include "app/core/widgets/painted_action_buttons.h"

#include "app/core/widgets/painted_list_access.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

// Only pixels of the delegate under them: the keyboard's ring is the shared one (focus_ring).
void PaintedActionButton::paintEvent(QPaintEvent*) {}

void PaintedActionNote::paintEvent(QPaintEvent*) {}

PaintedActionButtons::PaintedActionButtons(QAbstractItemView* view, Actions actions, Press press)
    : QObject(view), view_(view), viewport_(view->viewport()), actions_(std::move(actions)), press_(std::move(press)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    // A zero interval runs sync() once control returns to the event loop, so a burst of signals
    // costs one pass and the view can take in the change first.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &PaintedActionButtons::sync);
    viewport_->installEventFilter(this);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, &PaintedActionButtons::schedule);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PaintedActionButtons::schedule);
    // The model may be set or replaced after this: follow whichever the view holds.
    auto follow = [this](QAbstractItemModel* model) {
        if (!model) return;
        connect(model, &QAbstractItemModel::modelReset, this, &PaintedActionButtons::schedule, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &PaintedActionButtons::schedule, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, &PaintedActionButtons::schedule, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PaintedActionButtons::schedule, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::dataChanged, this, &PaintedActionButtons::schedule, Qt::UniqueConnection);
    };
    follow(view_->model());
    schedule();
    // The same actions by the row's menu key and through the accessibility tree.
    PaintedListAccess::attach(view_, {[this](const QModelIndex& index) {
                                          std::vector<PaintedRowAction> out;
                                          // Notes and actions without a key are left out here, as
                                          // there is nothing to press or to name.
                                          for (const PaintedAction& a : actions_(index, view_->visualRect(index)))
                                              if (!a.note && !a.key.isEmpty()) out.push_back({a.key, a.label, a.enabled});
                                          return out;
                                      },
                                      [this](const QModelIndex& index, const QString& key) {
                                          if (press_) press_(index, key);
                                      },
                                      {}});
}

// The cast gives null for a note, and an unknown key gives null as well.
QPushButton* PaintedActionButtons::button(const QString& key) const { return qobject_cast<QPushButton*>(buttons_.value(key).data()); }

QWidget* PaintedActionButtons::control(const QString& key) const { return buttons_.value(key).data(); }

bool PaintedActionButtons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_) {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::LayoutRequest: schedule(); break;
            default: break;
        }
    }
    // The event is watched, not consumed, so the viewport still handles it.
    return QObject::eventFilter(watched, event);
}

void PaintedActionButtons::schedule() {
    if (!timer_->isActive()) timer_->start();
}

void PaintedActionButtons::sync() {
    QAbstractItemModel* model = view_->model();
    // Keys placed during this pass. The first row that offers a key keeps it; a later duplicate is
    // skipped.
    QSet<QString> seen;
    QWidget* viewport = view_->viewport();
    const QRect area = viewport->rect();
    // Without a model or with a hidden viewport nothing is marked as seen, so the sweep at the end
    // removes the controls.
    if (model && viewport->isVisible()) {
        for (int row = 0, n = model->rowCount(); row < n; ++row) {
            const QModelIndex index = model->index(row, 0);
            const QRect rowRect = view_->visualRect(index);
            if (!rowRect.isValid() || !rowRect.intersects(area)) continue;
            for (const PaintedAction& a : actions_(index, rowRect)) {
                if (a.key.isEmpty() || seen.contains(a.key)) continue;
                seen.insert(a.key);
                // For a new key this adds a null entry, which the code below fills.
                QPointer<QWidget>& b = buttons_[a.key];
                // The key stayed but its kind changed between button and note, so the widget is
                // replaced. Its name is cleared because deletion is deferred and a lookup by name
                // could still find it.
                if (b && bool(qobject_cast<PaintedActionNote*>(b)) != a.note) {
                    b->hide();
                    b->setObjectName(QString());
                    b->deleteLater();
                    b = nullptr;
                }
                if (!b) {
                    if (a.note) {
                        b = new PaintedActionNote(viewport);
                    } else {
                        auto* button = new PaintedActionButton(viewport);
                        button->setFlat(true);
                        // A copy for the lambda: the action itself lives in a list that is gone
                        // after this loop.
                        const QString key = a.key;
                        connect(button, &QPushButton::clicked, this, [this, key] {
                            QPersistentModelIndex at = rows_.value(key);
                            // Pressed after a reload the buttons have not caught up with yet:
                            // the key's row and state are looked up again, so the press is not lost.
                            if (!at.isValid()) {
                                sync();
                                const QPointer<QWidget> now = buttons_.value(key);
                                // The fresh pass may have removed the control, disabled it or
                                // turned it into a note; an invalid index then drops the press.
                                at = now && now->isEnabled() && qobject_cast<QPushButton*>(now) ? rows_.value(key) : QPersistentModelIndex();
                            }
                            if (at.isValid() && press_) press_(at, key);
                        });
                        b = button;
                    }
                    b->setObjectName(a.key);
                    b->setFocusPolicy(Qt::StrongFocus);
                    // The mouse still reaches the delegate, which hit-tests what it painted.
                    b->setAttribute(Qt::WA_TransparentForMouseEvents);
                }
                // Written for kept controls too: a model reset invalidates the persistent index
                // while the key may live on.
                rows_[a.key] = QPersistentModelIndex(index);
                b->setAccessibleName(a.label);
                b->setEnabled(a.enabled);
                b->setGeometry(a.rect);
                b->show();
                b->raise();
            }
        }
    }
    for (auto it = buttons_.begin(); it != buttons_.end();) {
        if (seen.contains(it.key()) && it.value()) {
            ++it;
            continue;
        }
        // A null pointer here means the widget was already destroyed elsewhere; its entries are
        // still dropped.
        if (QWidget* gone = it.value()) {
            // Gone at once for anyone looking: hidden and nameless until it is deleted.
            gone->hide();
            gone->setObjectName(QString());
            // Deferred because sync() can run inside this very button's clicked signal, where
            // deleting it at once would destroy the sender.
            gone->deleteLater();
        }
        rows_.remove(it.key());
        it = buttons_.erase(it);
    }
}
