#pragma once

#include <QObject>

#include <functional>

// Work that no page shows (a realtime connection, say) waits while an application root is
// starting: it runs once the root has drawn the page its start opens. Without a starting root
// (tests, tools, a root that is gone) the gate is open and the work runs at once.
namespace start_gate {
// A root is starting: the gate closes until the matching `release`.
void hold();
// That root's start is done (or the root goes): when no other root holds the gate, what waits
// runs, in the order it came.
void release();
bool isOpen();
// Runs `step` now when the gate is open, else when it opens; never once `context` is gone.
void whenOpen(QObject* context, std::function<void()> step);

// Holds the gate from its construction until `release` or its end, whichever comes first.
class Hold {
public:
    Hold() { hold(); }
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release() {
        if (!held_) return;
        held_ = false;
        start_gate::release();
    }

private:
    bool held_ = true;
};
}  // namespace start_gate
