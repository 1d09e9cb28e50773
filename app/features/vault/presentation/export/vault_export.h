#pragma once

// Copies every paper out as files below "حافظة Corvel" in the Downloads folder, in
// sub-folders named after the vault folders; what cannot be written there is shared instead.

#include <QSet>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// Names within one run: folder names cleaned, repeated places numbered.
class VaultExportNames {
public:
    // The cleaned folder name ("" for none); none for a name that would leave the root.
    static std::optional<QString> folderName(const std::optional<QString>& folder);
    // The file name for this folder, changed with " (n)" while its place is taken.
    QString place(const QString& folder, QString fileName);

private:
    QSet<QString> used_;
};

// True when `target`, once made canonical, lies strictly inside the canonical `root`.
bool vaultExportInside(const QString& root, const QString& target);

QString vaultExportRootName();
// What the user is told once `count` papers were written below the root.
QString vaultExportSavedText(int count);
// The export run; `downloads` overrides the Downloads folder (tests).
QCoro::Task<void> vaultExportAll(QWidget* context, std::optional<QString> downloads = std::nullopt);
