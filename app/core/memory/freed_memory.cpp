#include "app/core/memory/freed_memory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace freed_memory {

bool releaseNow() {
#ifdef __GLIBC__
    return ::malloc_trim(0) != 0;
#else
    return false;
#endif
}

void releaseWhenIdle() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    // One timer for the process, owned by the application: it outlives the root that asked.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(kIdleMs);
        QObject::connect(timer, &QTimer::timeout, app, [] { releaseNow(); });
    }
    timer->start();
}

}  // namespace freed_memory
