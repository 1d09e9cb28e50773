#pragma once

// Calls on the window channel "com.corvelpay.app/window". The desktop host serves no handler
// there, so each call's fallback is what users of this edition see.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/window/app_window.h"

class QWidget;

inline constexpr const char* kWindowChannel = "com.corvelpay.app/window";

struct AppIdentity {
    QString app;  // "corvel" or "ovalo"
    std::optional<QString> deviceKey;
};

// Nothing for a missing handler, a platform error or an unusable reply; a reply that cannot be
// read at all throws host_channel::ChannelReplyError.
QCoro::Task<std::optional<AppIdentity>> loadAppIdentity();
// Sent for the chat window, the count clamped below at 0. Throws only on an unreadable reply.
QCoro::Task<void> setWindowBadge(int count);
// Every failure gives the fallback: true for isWindowIconAdded, false for addWindowIcon.
QCoro::Task<bool> isWindowIconAdded(AppWindow window);
QCoro::Task<bool> addWindowIcon(AppWindow window);
// The channel side of the cross-window refresh lock: acquiring answers false on any failure;
// releasing swallows every failure.
QCoro::Task<bool> acquireCrossWindowRefreshLock();
QCoro::Task<void> releaseCrossWindowRefreshLock();
// Swallows every failure.
QCoro::Task<void> setFullBrightness(bool on);

// The maker's public web site, opened by openWindow(main).
inline constexpr const char* kMakerWebSite = "https://corvelpay.com";
// main: opens the maker's web site in the browser (false when that fails); others do nothing.
bool openWindow(AppWindow window);
// In the main window runs the action; in any other window closes the application's window.
void leaveOr(QWidget* context, AppWindow current, const std::function<void()>& action);
