#pragma once

#include <QString>

#include <optional>

// Renames a damaged file to "<path>.corrupt-<UTC timestamp>" (with a counter when that
// exists) so it can be inspected or recovered and is never overwritten. Returns the new
// path, or nothing when the rename failed.
std::optional<QString> setAsideFile(const QString& path);
