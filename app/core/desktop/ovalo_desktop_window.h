#pragma once

// The application's end of the host's desktop channel "ovalo/desktop".

#include <QStringList>

#include <qcoro/qcorotask.h>

inline constexpr const char* kDesktopChannel = "ovalo/desktop";

class OvaloDesktopWindow {
public:
    // Every error, a failure to send included, is swallowed.
    QCoro::Task<void> show() const;
    QCoro::Task<void> flash() const;
    // The host's answer; a null reply, a missing handler or any error count as in front.
    QCoro::Task<bool> isForeground() const;
    // The host's answer (the paths were dropped somewhere); false on any failure.
    QCoro::Task<bool> startDrag(QStringList paths) const;

private:
    QCoro::Task<void> call(QString method) const;
};
