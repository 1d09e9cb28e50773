/*
 * Sends window requests to the host over one method channel and reduces the replies to plain
 * values. call() adds the channel name, small helpers build the arguments, and the public
 * functions settle what a failed or odd reply means: the identity and badge calls throw on a
 * malformed one, the others fall back to a fixed answer or ignore it. openWindow and leaveOr work
 * without the channel.
 */
#include "app/core/window/window_channel.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include "app/core/host/host_channel.h"

using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResponse;

namespace {

QCoro::Task<MethodResponse> call(QString method, EncodableValue args = {}) {
    co_return co_await host_channel::invokeChannelMethod(QString::fromLatin1(kWindowChannel), std::move(method),
                                                     std::move(args));
}

void throwIfUnreadable(const MethodResponse& r) {
    if (host_channel::isMalformedReply(r)) throw host_channel::ChannelReplyError(r.errorMessage.toStdString());
}

// Argument maps are built outside the coroutines: GCC 12 mishandles string literals in them.
EncodableValue windowArg(AppWindow w) { return EncodableMap{{EncodableValue("window"), EncodableValue(w.name())}}; }
// A negative count is sent as 0: -3 becomes 0 and 5 stays 5. The window is fixed to chat.
EncodableValue badgeArgs(int count) {
    return EncodableMap{{EncodableValue("window"), EncodableValue("chat")},
                        {EncodableValue("count"), EncodableValue(std::int32_t(std::max(0, count)))}};
}
EncodableValue brightnessArgs(bool on) { return EncodableMap{{EncodableValue("on"), EncodableValue(on)}}; }

}  // namespace

QCoro::Task<std::optional<AppIdentity>> loadAppIdentity() {
    MethodResponse r = co_await call(QString::fromLatin1("appIdentity"));
    throwIfUnreadable(r);
    if (!r.isSuccess()) co_return std::nullopt;
    const EncodableValue* app = r.value.find(QString::fromLatin1("app"));
    const QString* appText = app ? app->get<QString>() : nullptr;
    // An unknown or missing app gives no identity at all, whereas a missing, empty or non-text
    // deviceKey leaves just that field unset.
    if (!appText || (*appText != QLatin1String("corvel") && *appText != QLatin1String("ovalo"))) co_return std::nullopt;
    AppIdentity id{*appText, std::nullopt};
    if (const EncodableValue* key = r.value.find(QString::fromLatin1("deviceKey")))
        if (const QString* k = key->get<QString>(); k && !k->isEmpty()) id.deviceKey = *k;
    co_return id;
}

QCoro::Task<void> setWindowBadge(int count) {
    MethodResponse r = co_await call(QString::fromLatin1("setBadge"), badgeArgs(count));
    throwIfUnreadable(r);
}

// Falls back to true, the answer that keeps the add button hidden, while addWindowIcon falls back
// to false so that no icon is claimed without the host's confirmation.
QCoro::Task<bool> isWindowIconAdded(AppWindow window) {
    MethodResponse r = co_await call(QString::fromLatin1("isIconAdded"), windowArg(window));
    if (!r.isSuccess() || r.value.isNull()) co_return true;
    const bool* b = r.value.get<bool>();
    co_return b ? *b : true;
}

QCoro::Task<bool> addWindowIcon(AppWindow window) {
    MethodResponse r = co_await call(QString::fromLatin1("addIcon"), windowArg(window));
    if (!r.isSuccess()) co_return false;
    const bool* b = r.value.get<bool>();
    co_return b ? *b : false;
}

// false covers both a refusal and a failed or non-bool reply.
QCoro::Task<bool> acquireCrossWindowRefreshLock() {
    MethodResponse r = co_await call(QString::fromLatin1("acquireRefreshLock"));
    if (!r.isSuccess()) co_return false;
    const bool* b = r.value.get<bool>();
    co_return b ? *b : false;
}

QCoro::Task<void> releaseCrossWindowRefreshLock() { co_await call(QString::fromLatin1("releaseRefreshLock")); }

QCoro::Task<void> setFullBrightness(bool on) {
    co_await call(QString::fromLatin1("fullBrightness"), brightnessArgs(on));
}

bool openWindow(AppWindow window) {
    if (window != AppWindow::main) return true;
    return QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebSite)));
}

// The main window stays open and runs action; any other window is closed and action is not run. A
// null context outside main does nothing.
void leaveOr(QWidget* context, AppWindow current, const std::function<void()>& action) {
    if (current == AppWindow::main) {
        if (action) action();
        return;
    }
    if (context && context->window()) context->window()->close();
}
