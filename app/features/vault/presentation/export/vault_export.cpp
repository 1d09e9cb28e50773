/*
 * Runs one export: it fetches the vault's entries one after another and writes their bytes below a
 * root folder in Downloads, falling back to the share service when that fails. For an entry,
 * vaultExportAll cleans the folder name, reserves a file name in the run's VaultExportNames, then
 * calls vaultExportWrite, which asks vaultExportInside about the target before opening it. The
 * first failed write moves the rest of the run to a private folder, whose files go out in one
 * share at the end. The work spans several co_await points, so the widget is held in a QPointer
 * and the container in a LiveContainer.
 */
#include "app/features/vault/presentation/export/vault_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/platform/platform_providers.h"

std::optional<QString> VaultExportNames::folderName(const std::optional<QString>& folder) {
    QString name = folder.value_or(QString());
    // Separators become spaces so that one vault folder stays one directory level: "Tax/2024"
    // gives "Tax 2024". A name made up wholly of such characters ends as "" after trimming.
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char(' ');
    name = name.trimmed();
    // "." and ".." would name the root or its parent.
    if (name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    return name;
}

// The suffix goes before the last dot of the name as it stands at that moment. With "a.pdf" taken
// the result is "a (2).pdf"; with that taken too, "a (2) (3).pdf". Names reserved in this run
// count, not files already on disk.
QString VaultExportNames::place(const QString& folder, QString fileName) {
    int n = 2;
    while (used_.contains(folder + QLatin1Char('/') + fileName)) {
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot < 0 ? fileName : fileName.left(dot);
        const QString ext = dot < 0 ? QString() : fileName.mid(dot);
        fileName = stem + QStringLiteral(" (%1)").arg(n++) + ext;
    }
    used_.insert(folder + QLatin1Char('/') + fileName);
    return fileName;
}

bool vaultExportInside(const QString& root, const QString& target) {
    const QString r = QFileInfo(root).canonicalFilePath();
    if (r.isEmpty()) return false;
    // The target may not exist yet: its folder must.
    const QFileInfo t(target);
    // Links in the folder part are resolved here, so a sub-folder that links elsewhere is compared
    // by its real place. A missing folder has an empty canonical path and is refused.
    const QString dir = QFileInfo(t.absolutePath()).canonicalFilePath();
    if (dir.isEmpty()) return false;
    if (t.fileName() == QLatin1String(".") || t.fileName() == QLatin1String("..") || t.fileName().isEmpty()) return false;
    if (t.isSymLink()) return false;
    const QString full = dir + QLatin1Char('/') + t.fileName();
    // The added slash keeps siblings out: with root /d/Vault, the target /d/Vault2/a.pdf would
    // pass a plain prefix test.
    return full.startsWith(r + QLatin1Char('/'));
}

QString vaultExportSavedText(int count) {
    const QString n = vaultDigits(count, vaultArabic());
    return tr2(QStringLiteral(u"نُزّلت ") + n + QStringLiteral(u" في التنزيلات، مجلّد «حافظة Corvel»"),
               n + QStringLiteral(" saved to Downloads, folder \"Corvel Vault\""));
}

QString vaultExportRootName() { return QStringLiteral(u"حافظة Corvel"); }

namespace {
bool vaultExportWrite(const QString& root, const QString& folder, const QString& fileName, const QByteArray& bytes) {
    QDir dir(root);
    // The folder has to be made before the check below, which refuses a target whose folder does
    // not exist.
    if (!folder.isEmpty() && !dir.mkpath(folder)) return false;
    const QString target = dir.filePath(folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName);
    if (!vaultExportInside(root, target)) return false;
    // QSaveFile writes to a temporary file and replaces the target on commit(), so an early return
    // leaves an older file of that name as it was.
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) return false;
    return f.commit();
}
}  // namespace

QCoro::Task<void> vaultExportAll(QWidget* context, std::optional<QString> downloads) {
    di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr;
    if (!c) co_return;
    QPointer<QWidget> alive(context);
    showAppSnack(context, tr2(QStringLiteral(u"جارٍ التنزيل…"), QStringLiteral(u"Downloading…")));
    auto repo = c->read(vaultRepositoryProvider);
    auto files = c->read(platform::privateFilesProvider);
    const di::LiveContainer live(c);
    QList<platform::SharedFile> toShare;
    // Declared outside the try block so that the handler can remove the folder when a fetch throws
    // halfway. Files already written to Downloads stay there.
    QString fallback;
    int count = 0;
    try {
        auto list = repo->exportAll();
        const std::vector<VaultExportEntry> entries = co_await std::move(list);
        if (entries.empty()) co_return;
        const QString base = downloads.value_or(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        const QString root = QDir(base).filePath(vaultExportRootName());
        bool below = !base.isEmpty() && QDir().mkpath(root);
        fallback = files->makeFolder(QStringLiteral("corvel_vault_all_"));
        VaultExportNames names;
        for (const VaultExportEntry& e : entries) {
            auto t = repo->fetchBytes(e.downloadUrl);
            const QByteArray bytes = co_await std::move(t);
            // A refused name such as ".." becomes "", which puts the paper directly in the root.
            const QString folder = VaultExportNames::folderName(e.folder).value_or(QString());
            const QString fileName = names.place(folder, vaultFileName(e.title, e.contentType));
            if (below && vaultExportWrite(root, folder, fileName, bytes)) {
                ++count;
                continue;
            }
            // One failure settles it for the rest of the run: later entries skip the write attempt
            // and go straight to the share list.
            below = false;
            toShare.append({files->writeFile(fallback, fileName, bytes), e.contentType, fileName});
        }
    } catch (...) {
        if (alive) vaultFail(alive, std::current_exception());
        if (!fallback.isEmpty()) files->remove(fallback);
        co_return;
    }
    // The container is read again below, after the awaits, so sharing is skipped when it is gone
    // by then.
    if (!toShare.isEmpty() && live) {
        try {
            auto t = c->read(platform::shareServiceProvider)->shareFiles(alive, toShare);
            co_await std::move(t);
        } catch (...) {
            if (alive) vaultFail(alive, std::current_exception());
        }
    }
    // The shared copies are the share service's to keep now.
    files->remove(fallback);
    // Counts papers written to Downloads; shared ones are not included, so a run that shared
    // everything shows no such message.
    if (count >= 1 && alive) showAppSnack(alive, vaultExportSavedText(count));
}
