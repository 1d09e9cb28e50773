#include "app/features/notifications/presentation/widgets/notification_permission_gate.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

NotificationPermissionGate::NotificationPermissionGate(QWidget* child, QWidget* parent)
    : QWidget(parent),
      child_(child),
      lastState_(QGuiApplication::applicationState()),
      seenActive_(lastState_ == Qt::ApplicationActive) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (child_) l->addWidget(child_);
    // The connection ends with the gate.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &NotificationPermissionGate::handleApplicationState);
}

void NotificationPermissionGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstFrameScheduled_) return;
    firstFrameScheduled_ = true;
    // After the first frame: the show has been painted once the event loop turns.
    QTimer::singleShot(0, this, [this] { refresh(true); });
}

void NotificationPermissionGate::handleApplicationState(Qt::ApplicationState state) {
    // The first activation is the start itself, which the first-frame check covers.
    const bool resumed = state == Qt::ApplicationActive && lastState_ != Qt::ApplicationActive && seenActive_;
    lastState_ = state;
    if (state == Qt::ApplicationActive) seenActive_ = true;
    if (resumed) refresh(false);
}

void NotificationPermissionGate::refresh(bool afterStart) {
    // No permission to ask for on this edition; the check completes at once.
    Q_EMIT checked(afterStart);
}
