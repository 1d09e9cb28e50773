#pragma once

// Papers leaving the vault: share links, files handed to other applications or into a
// chat, note texts and plain copied links.

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/data/vault_repository.h"

namespace di {
class ProviderContainer;
}
namespace platform {
struct SharedFile;
}

// At most this many papers become files in one action.
inline constexpr int kVaultShareFileLimit = 30;

QString vaultShareTitle(const std::optional<VaultFolder>& folder, const std::vector<VaultItem>& items);
QString vaultShareMessage(bool english, const QString& title, const QString& link);
// The lifetime and password the link is made with (blank passwords are none).
std::optional<QString> vaultSharePassword(const QString& typed);
// What the user is told when more papers were chosen than one action hands on.
std::optional<QString> vaultShareLimitText(int total);

QCoro::Task<QString> vaultNotesText(std::shared_ptr<VaultRepository> repo, std::vector<VaultItem> items);
QCoro::Task<void> vaultMarkSent(di::ProviderContainer* container, std::vector<VaultItem> items);
// Every paper of a folder, page after page.
QCoro::Task<std::vector<VaultItem>> vaultFolderItems(std::shared_ptr<VaultRepository> repo, QString folderId);
// The first 30 papers as files in a new private folder (stamped when a mark is given).
QCoro::Task<QList<platform::SharedFile>> vaultTempFiles(di::ProviderContainer* container, std::vector<VaultItem> items,
                                                        std::optional<QString> markText);

QCoro::Task<void> vaultShareToApps(QWidget* context, std::vector<VaultItem> items);
QCoro::Task<void> vaultSendToKnight(QWidget* context, std::vector<VaultItem> items);
QCoro::Task<void> vaultCopyLink(QWidget* context, std::vector<VaultItem> items);
QCoro::Task<void> showVaultShareSheet(QWidget* context, std::optional<VaultFolder> folder, std::vector<VaultItem> items);
QWidget* buildVaultShareSheet(QWidget* overlay, di::ProviderContainer& container, std::optional<VaultFolder> folder,
                              std::vector<VaultItem> items);
