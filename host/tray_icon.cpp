#include "host/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "host/host_icon.h"

namespace host {

QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent) {
    menu_ = new QMenu();
    menu_->setLayoutDirection(Qt::RightToLeft);
    QAction* open = menu_->addAction(QStringLiteral("افتح Ovalo Brendix"));
    open->setData(kOpenItemId);
    menu_->setDefaultAction(open);
    menu_->addSeparator();
    QAction* exit = menu_->addAction(QStringLiteral("خروج"));
    exit->setData(kExitItemId);
    connect(open, &QAction::triggered, this, &TrayIcon::openRequested);
    connect(exit, &QAction::triggered, this, &TrayIcon::exitChosen);
    // Stands in for the shell's "taskbar created" broadcast: a tray that appears later gets the icon.
    watch_ = new QTimer(this);
    watch_->setInterval(3000);
    connect(watch_, &QTimer::timeout, this, [this]() {
        if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
        watch_->stop();
        Q_EMIT trayAppeared();
    });
}

QtTrayIcon::~QtTrayIcon() {
    remove();
    delete menu_;
}

bool QtTrayIcon::add() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        watch_->start();
        return false;
    }
    if (!icon_) {
        icon_ = new QSystemTrayIcon(programIcon(), this);
        icon_->setToolTip(QStringLiteral("Ovalo Brendix"));
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) Q_EMIT openRequested();
        });
    }
    icon_->show();
    return icon_->isVisible();
}

void QtTrayIcon::remove() {
    if (!icon_) return;
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

}  // namespace host
