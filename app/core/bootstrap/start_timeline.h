#pragma once

// Steps of the start-up, for the start-up benchmark's timeline. Nothing happens unless a
// hook is installed (the benchmark does; the program never does).
namespace start_timeline {
using Hook = void (*)(const char* step);
void setHook(Hook hook);
void mark(const char* step);
}  // namespace start_timeline
