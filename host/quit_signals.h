#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace host {

// SIGTERM and SIGINT end the run the way the window's own quit does (the handler the host
// sets, the tray's exit; until then the event loop quits), so "about to quit" clean-up (the
// private copies among it) runs. The signal handler only writes a byte to a pipe; the event
// loop reads it.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    // The signal that arrived last (0 when none).
    int received() const { return received_; }
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

private:
    void onReadable();
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
    std::function<void()> quit_;
};

}  // namespace host
