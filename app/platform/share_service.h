#pragma once

// Sharing to other applications. The desktop has no share sheet: a text goes to the
// clipboard (the app's snack says so), files are saved into a folder the user picks.
// Never a silent no-op: every call either shares, reports the dismissal, or throws.

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace platform {

struct SharedFile {
    QString path;      // an existing file, usually in the private folder
    QString mimeType;  // may be empty
    QString name;      // shown/saved name; empty: the path's file name
};

enum class ShareOutcome {
    shared,     // the text was copied / the files were saved
    dismissed,  // the user closed the folder dialog
};

class ShareService {
public:
    virtual ~ShareService() = default;
    // `context` finds the window for the snack and the dialog; may be null.
    virtual QCoro::Task<ShareOutcome> shareText(QWidget* context, QString text, QString subject = {}) = 0;
    // Copies every file into one folder the user picks (names made safe, never
    // overwriting, no exec bit). Throws PlatformError "failed" when a copy fails.
    virtual QCoro::Task<ShareOutcome> shareFiles(QWidget* context, QList<SharedFile> files, QString text = {}) = 0;
};

// The texts the desktop sharing shows.
QString sharedTextCopiedMessage();
QString sharedFilesSavedMessage(int count);

}  // namespace platform
