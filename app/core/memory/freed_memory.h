#pragma once

// The process keeps freed heap mapped for the next frame (see host/process_settings.h), so a
// page that went leaves its pictures, rows and frames resident. Once the program has been idle
// for a moment after a page left, the freed memory goes back to the system; a page left a
// second time then costs no more than the first. Calls close together make one release.
namespace freed_memory {

inline constexpr int kIdleMs = 1000;

// Asks for a release `kIdleMs` after the last ask; safe from the UI thread before or without a
// QCoreApplication (then nothing happens).
void releaseWhenIdle();

// Releases now (the timer's work); returns whether any memory went back.
bool releaseNow();

}  // namespace freed_memory
