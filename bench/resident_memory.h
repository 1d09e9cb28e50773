#pragma once

// What the memory benchmarks read: the process's resident memory, after a moment of idle time
// in which what the event loop still holds (deferred deletes, the release of freed memory once
// idle) has run, as it would in the program.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>

#include "app/core/memory/freed_memory.h"

namespace bench_memory {

inline long residentKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

inline void settle() {
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const QDeadlineTimer idle(freed_memory::kIdleMs + 500);
    while (!idle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

}  // namespace bench_memory
