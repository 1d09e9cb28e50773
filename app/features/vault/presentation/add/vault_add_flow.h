#pragma once

// How a paper gets into the vault: the add sheet and its sources, picture preparation,
// digests and duplicates, the save sheet, and saving content shared into the application.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/data/vault_repository.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/add/vault_folder_combo.h"

struct IncomingSharePayload;
namespace platform {
struct PickedFile;
class ImageEncoder;
}  // namespace platform

// Digests of this many bytes or more run on a worker thread over a copy of the bytes.
inline constexpr qint64 kVaultHashWorkerBytes = 2097152;
inline constexpr int kVaultMaxPictureSide = 2400;

QString vaultSha256Of(const QByteArray& bytes);
bool vaultHashesOnWorker(qint64 size);
QCoro::Task<QString> vaultHash(QByteArray bytes);

// The size a picture is shrunk to before upload (its own when it fits).
QSize vaultPreparedSize(QSize size);
struct VaultPrepared {
    QByteArray bytes;
    QString mime;
};
// Shrinks to 2400 px and re-encodes as JPEG; a JPEG only when shorter; unchanged on failure.
VaultPrepared vaultPrepareImage(const platform::ImageEncoder& encoder, const QByteArray& bytes, const QString& mime);

// A draft of a chat attachment or a shared file; none for a type the vault does not keep.
std::optional<VaultDraft> vaultDraftFromChat(const platform::ImageEncoder& encoder, const QByteArray& bytes,
                                             const std::optional<QString>& fileName,
                                             const std::optional<QString>& contentType,
                                             const QString& source = QStringLiteral("CHAT"));

// Why picked files were left out.
struct VaultRefusals {
    int wrongType = 0;
    int tooLarge = 0;
    bool any() const { return wrongType + tooLarge > 0; }
};
// Drafts of picked files in order; a file over the size bound is refused before its bytes are
// read, an unknown type or an unreadable file is refused too.
std::vector<VaultDraft> vaultDraftsFromPicked(const platform::ImageEncoder& encoder,
                                              const QList<platform::PickedFile>& files, const QString& source,
                                              VaultRefusals& refused);
// The message for refused files (type refusal text, else try again; the size bound is named).
QString vaultRefusedText(const VaultRefusals& refused);

QCoro::Task<std::vector<VaultDraft>> vaultMarkDuplicates(std::shared_ptr<VaultRepository> repo,
                                                         std::vector<VaultDraft> drafts);

// The save button's label.
QString vaultSaveLabel(bool saving, bool failed, double progress);

struct VaultSaveOutcome {
    VaultItem item;
    bool expiryFailed = false;
};
// Uploads the draft and sets its end date; the end date failing does not undo the save.
QCoro::Task<VaultSaveOutcome> vaultSaveDraft(std::shared_ptr<VaultRepository> repo, VaultDraft draft,
                                             std::optional<QString> folderId, QString title,
                                             std::optional<QDate> endDate, VaultProgress onProgress);
// What the user is told after a save.
QString vaultSavedText(const VaultSaveOutcome& outcome);

// The add sheet, then the chosen source; true when a paper was saved.
QCoro::Task<bool> showVaultAddFlow(QWidget* context, std::optional<QString> folderId = std::nullopt);
// True when saved, none when closed without saving.
QCoro::Task<std::optional<bool>> showVaultSaveSheet(QWidget* context, VaultDraft draft,
                                                    std::optional<QString> folderId = std::nullopt);
// Saves content shared into the application; true when the caller may discard it.
QCoro::Task<bool> vaultSaveShared(QWidget* context, IncomingSharePayload payload);

// The built save sheet, for the screenshot tool.
QWidget* buildVaultSaveSheet(QWidget* overlay, di::ProviderContainer& container, VaultDraft draft,
                             std::optional<QString> folderId);
QWidget* buildVaultAddSheet(QWidget* overlay);

// The add flow for the vault screens' add button: runs `onAdded` when a paper was saved.
QCoro::Task<void> vaultRunAddFlow(QPointer<QWidget> context, std::optional<QString> folderId, std::function<void()> onAdded);
