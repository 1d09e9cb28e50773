#include "host/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "host/host_icon.h"

namespace host {

QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent) {
    menu_ = new QMenu();
    QAction* open = menu_->addAction(QString());
    open->setData(kOpenItemId);
    menu_->setDefaultAction(open);
    menu_->addSeparator();
    QAction* exit = menu_->addAction(QString());
    exit->setData(kExitItemId);
    setTexts(product_, true);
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
        icon_->setToolTip(product_);
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) Q_EMIT openRequested();
        });
    }
    icon_->show();
    return icon_->isVisible();
}

void QtTrayIcon::setTexts(const QString& product, bool arabic) {
    if (!product.trimmed().isEmpty()) product_ = product.trimmed();
    menu_->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    for (QAction* a : menu_->actions()) {
        // "&" in a name is itself, not a shortcut mark.
        QString name = product_;
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (a->data().toInt() == kOpenItemId) a->setText((arabic ? QStringLiteral("افتح ") : QStringLiteral("Open ")) + name);
        else if (a->data().toInt() == kExitItemId) a->setText(arabic ? QStringLiteral("خروج") : QStringLiteral("Exit"));
    }
    if (icon_) icon_->setToolTip(product_);
}

void QtTrayIcon::remove() {
    if (!icon_) return;
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
}

}  // namespace host
