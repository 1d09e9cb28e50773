#pragma once

// Opening links and files with the system. Links open only when https (or a scheme the
// caller names, such as tel or mailto); files open only from the private folder, and never
// a launcher or script: those are offered for saving instead. No exec bit is ever set.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/platform/private_files.h"

class QWidget;

namespace platform {

enum class OpenOutcome {
    opened,         // the system accepted it
    refused,        // not allowed (scheme, path outside the private folder)
    failed,         // the system could not open it (no handler, missing file)
    savedInstead,   // a launcher: the user saved it through the save dialog
    saveCancelled,  // a launcher: the user closed the save dialog
};

class SystemOpener {
public:
    explicit SystemOpener(std::shared_ptr<PrivateFiles> files) : files_(std::move(files)) {}
    virtual ~SystemOpener() = default;
    // `extraSchemes`: lower-case schemes the caller allows beside https.
    virtual QCoro::Task<OpenOutcome> openLink(QUrl url, QStringList extraSchemes = {}) = 0;
    // Opens a file of the private folder with its default application.
    virtual QCoro::Task<OpenOutcome> openFile(QWidget* context, QString path, QString mimeType = {}) = 0;
    // Writes the bytes to the private folder (a new folder named with `prefix`) and opens
    // that file. Throws PlatformError when the file cannot be written.
    QCoro::Task<OpenOutcome> openBytes(QWidget* context, QByteArray bytes, QString name, QString mimeType,
                                       QString prefix = QStringLiteral("open_"));
    const std::shared_ptr<PrivateFiles>& privateFiles() const { return files_; }

private:
    std::shared_ptr<PrivateFiles> files_;
};

namespace open_rules {
// True when the scheme is https or one of `extraSchemes` (compared lower-case) and the
// link has a host where the scheme needs one.
bool isAllowedLink(const QUrl& url, const QStringList& extraSchemes);
// True for launchers and scripts, by extension or by MIME type (from the name or the
// content): .desktop, .sh, .run, .AppImage, .py, .jar, .exe, ...
bool isLauncher(const QString& name, const QString& mimeType = {}, const QByteArray& head = {});
}  // namespace open_rules

}  // namespace platform
