/*
 * Sends each window request over the desktop channel and turns the reply into a plain result.
 * show() and flash() drop the reply, while the two queries choose their own answer when no usable
 * bool arrives.
 */
#include "app/core/desktop/ovalo_desktop_window.h"

#include "app/core/host/host_channel.h"

namespace {
engine::EncodableValue pathList(const QStringList& paths) {
    engine::EncodableList list;
    for (const QString& p : paths) list.emplace_back(p);
    return list;
}
}  // namespace

QCoro::Task<void> OvaloDesktopWindow::call(QString method) const {
    co_await host_channel::invokeChannelMethod(QString::fromLatin1(kDesktopChannel), std::move(method));
}

QCoro::Task<void> OvaloDesktopWindow::show() const { co_await call(QString::fromLatin1("show")); }

QCoro::Task<void> OvaloDesktopWindow::flash() const { co_await call(QString::fromLatin1("flash")); }

QCoro::Task<bool> OvaloDesktopWindow::isForeground() const {
    engine::MethodResponse r =
        co_await host_channel::invokeChannelMethod(QString::fromLatin1(kDesktopChannel), QString::fromLatin1("isForeground"));
    // Counting failure as in front makes the notifier hold back its toast when the host cannot
    // tell.
    if (!r.isSuccess()) co_return true;
    const bool* b = r.value.get<bool>();
    co_return b ? *b : true;
}

QCoro::Task<bool> OvaloDesktopWindow::startDrag(QStringList paths) const {
    engine::MethodResponse r = co_await host_channel::invokeChannelMethod(
        QString::fromLatin1(kDesktopChannel), QString::fromLatin1("startDrag"), pathList(paths));
    // The value is read only from a successful reply; a refused drag and a failed call both end as
    // false.
    const bool* b = r.isSuccess() ? r.value.get<bool>() : nullptr;
    co_return b && *b;
}
