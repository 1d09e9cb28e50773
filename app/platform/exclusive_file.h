#pragma once

// Creating a new file without ever replacing one: O_EXCL with the final mode from the
// start, no symlink followed, " (2)", " (3)", ... before the extension when the name is
// taken. Shared by the private folder and the save and share dialogs.

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` to a new file `name` in `dir` with `mode` (e.g. 0600) and flushes it to
// disk. Returns the path; throws PlatformError "failed" on an I/O error.
QString writeExclusiveFile(const QString& dir, const QString& name, const QByteArray& bytes, unsigned mode);

// "a.pdf", "a (2).pdf", "a (3).pdf", ...: the candidate for attempt `n` (1-based).
QString numberedName(const QString& name, int n);

}  // namespace platform
