#pragma once

#include <QWidget>

// Stands around every page at the point where the application re-checks whether it may
// show notifications: once after the first frame and on every return to the foreground.
// This desktop edition needs no permission, so the check does nothing and the child is
// shown unchanged.
class NotificationPermissionGate : public QWidget {
    Q_OBJECT
public:
    explicit NotificationPermissionGate(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

public Q_SLOTS:
    void handleApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    // After each check; `afterStart` is true for the one after the first frame.
    void checked(bool afterStart);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh(bool afterStart);

    QWidget* child_;
    bool firstFrameScheduled_ = false;
    Qt::ApplicationState lastState_;
    bool seenActive_;
};
