#pragma once

// The notification-area icon of the host window, behind a small interface so the window's
// close-to-tray rule can be exercised without a system tray.

#include <QObject>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace host {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True when the icon is now in the tray.
    virtual bool add() = 0;
    virtual void remove() = 0;
    // The product as the window names it, in the interface's language (Arabic when rtl).
    virtual void setTexts(const QString& product, bool arabic) = 0;

Q_SIGNALS:
    void openRequested();  // open item, left click, double click
    void exitChosen();     // exit item
    // The tray appeared after the icon could not be added (the shell was not running).
    void trayAppeared();
};

class QtTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    static constexpr int kOpenItemId = 1001;
    static constexpr int kExitItemId = 1002;

    explicit QtTrayIcon(QObject* parent = nullptr);
    ~QtTrayIcon() override;
    bool add() override;
    void remove() override;
    void setTexts(const QString& product, bool arabic) override;
    QMenu* menu() const { return menu_; }
    QString toolTip() const { return product_; }

private:
    QString product_ = QStringLiteral("Ovalo Brendix");
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QTimer* watch_ = nullptr;
};

}  // namespace host
