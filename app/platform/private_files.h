#pragma once

// The application's private folder for every temporary, opened, shared, dragged or
// downloaded file: one owner-only (0700) folder under the application's cache, files
// created exclusively with mode 0600 under a safe name. Emptied at sign-out and at exit;
// features never write to the shared temp folder.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class PrivateFiles {
public:
    static constexpr int kMaxNameLength = 120;

    // `root` is created on first use; empty means "<cache>/private".
    explicit PrivateFiles(QString root = {});

    // The name a file is written under: separators, reserved and control characters
    // become "_", surrounding blanks go, the end is kept when longer than 120 characters
    // (so the extension survives). Empty, "." and ".." are refused (nothing).
    static std::optional<QString> safeName(const QString& name);
    // safeName, or `fallback` when the name is refused.
    static QString safeNameOr(const QString& name, const QString& fallback);

    // The folder itself, created with mode 0700 when missing (throws PlatformError
    // "failed" when it cannot be made or is not owner-only).
    QString root() const;
    QString rootPathUnchecked() const { return root_; }

    // A new, uniquely named folder inside the private folder (mode 0700), for one action
    // that writes several files. Throws PlatformError on failure.
    QString makeFolder(const QString& prefix) const;
    // Writes `bytes` to a new file in `folder` (which must lie in the private folder) under
    // safeName(name); when that name is taken, " (2)", " (3)", ... go before the extension.
    // The file is created exclusively with mode 0600 and flushed. Returns its path.
    // Throws PlatformError ("refused" for a bad name or folder, "failed" on an I/O error).
    QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) const;
    // makeFolder(prefix) then writeFile: the usual way to hand one file on.
    QString write(const QString& prefix, const QString& name, const QByteArray& bytes) const;

    // True when `path` names something strictly inside the private folder (after resolving
    // links and "..").
    bool contains(const QString& path) const;
    // Removes a file or folder inside the private folder (and its folder when that is left
    // empty and is not the root); paths outside are ignored. True when something went.
    bool remove(const QString& path) const;
    // Removes everything inside the private folder (sign-out, exit).
    void clear() const;

private:
    QString root_;
};

// The private folder of the run; also cleared when the application quits.
std::shared_ptr<PrivateFiles> createPrivateFiles();

}  // namespace platform
