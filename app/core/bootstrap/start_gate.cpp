#include "app/core/bootstrap/start_gate.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace {
struct StartGateState {
    int holds = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};

StartGateState& startGateState() {
    static StartGateState state;
    return state;
}
}  // namespace

namespace start_gate {

void hold() { ++startGateState().holds; }

void release() {
    StartGateState& s = startGateState();
    if (s.holds > 0) --s.holds;
    // A step may hold the gate again or queue more; each pass takes what waits now.
    while (s.holds == 0 && !s.waiting.empty()) {
        auto steps = std::exchange(s.waiting, {});
        for (auto& [context, step] : steps)
            if (context) step();
    }
}

bool isOpen() { return startGateState().holds == 0; }

void whenOpen(QObject* context, std::function<void()> step) {
    if (isOpen()) {
        step();
        return;
    }
    startGateState().waiting.emplace_back(context, std::move(step));
}

}  // namespace start_gate
