#pragma once

#include <QString>

// The operating system this build runs on, as reports and device registrations name it:
// "windows", "linux", "macos", or "other".
QString clientPlatformName();
