#pragma once

#include <QObject>

class QSocketNotifier;

namespace host {

// SIGTERM and SIGINT end the run the way the window's own quit does: the event loop
// quits, so "about to quit" clean-up (the private copies among it) runs. The handler only
// writes a byte to a pipe; the event loop reads it.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    // The signal that arrived last (0 when none).
    int received() const { return received_; }

private:
    void onReadable();
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

}  // namespace host
