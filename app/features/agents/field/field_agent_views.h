#pragma once

// The painted pieces of the hand-over screens: the row of the three hand-over steps (a
// widget on the task page, painted inside each list card too) and the task list, one model
// with one painted delegate.

#include <QListView>
#include <QWidget>

#include <vector>

#include "app/core/widgets/vector_list_model.h"
#include "app/features/agents/field/field_agent_records.h"

namespace field_agent {

// The three steps as chips that wrap to the width; returns the height they take.
int deliveryChipsHeight(const FreeLineDeliveryState& state, int width);
// Paints the chips into `box` (top aligned, from the reading start).
void paintDeliveryChips(QPainter& p, const FreeLineDeliveryState& state, const QRect& box, bool rtl, const QColor& muted);

}  // namespace field_agent

class FieldAgentDeliveryStateChips : public QWidget {
    Q_OBJECT
public:
    explicit FieldAgentDeliveryStateChips(FreeLineDeliveryState state, QWidget* parent = nullptr);
    const FreeLineDeliveryState& deliveryState() const { return state_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FreeLineDeliveryState state_;
};

namespace field_agent {

// One card per task, in the order given; a click or Enter opens the task.
class TaskListView : public QListView {
    Q_OBJECT
public:
    explicit TaskListView(QWidget* parent = nullptr);
    void setTasks(std::vector<FreeLineFieldAgentTask> tasks);
    const std::vector<FreeLineFieldAgentTask>& tasks() const { return model_->items; }
    // The card's height at a width; the delegate and the list's own height use it.
    int cardHeight(int row, int width) const;

Q_SIGNALS:
    void taskOpened(QString reservationId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitHeight();
    VectorListModel<FreeLineFieldAgentTask>* model_;
};

// What a list card says, line by line, without the chips (also the row's accessible text).
struct TaskCardTexts {
    QString reference;
    QString holder;
    QString status;    // empty: no status line
    QString place;
    bool placeAvailable = false;
    QString expires;   // empty: no expiry line
};
TaskCardTexts taskCardTexts(const FreeLineFieldAgentTask& task);

}  // namespace field_agent
