// What the reels list benchmarks share: the application object and the scroll frames.
#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>

namespace reel_bench {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "reel_list_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// One repaint per step of 97 pixels through the list, after its delayed item layout.
inline void scrollFrames(benchmark::State& state, QAbstractScrollArea* view) {
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    if (bar->maximum() <= 0) {
        state.SkipWithError("nothing to scroll");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step += 97) % std::max(1, bar->maximum()));
        view->viewport()->repaint();
    }
}

}  // namespace reel_bench
