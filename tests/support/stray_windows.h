#pragma once

// Records the widgets shown as windows of their own while it lives: a part made before it has a
// holder must not open as a window, not even for a moment.

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

namespace test_support {

struct StrayWindows : QObject {
    StrayWindows() { qApp->installEventFilter(this); }
    ~StrayWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            shown << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
        return false;
    }
    std::string names() const { return shown.join(u' ').toStdString(); }
    QStringList shown;
};

}  // namespace test_support
