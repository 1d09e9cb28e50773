#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/vault/domain/vault_order.h"
#include "app/features/vault/presentation/icons/vault_folder_icons.h"

namespace di {
class ProviderContainer;
}

enum class VaultFolderOutcome { none, changed, deleted };

// The folder's sheet: pin, move, picture, rename, delete. True when the folder changed or went.
QCoro::Task<bool> showVaultFolderMenu(QWidget* context, di::ProviderContainer* container, VaultFolder folder);
QCoro::Task<VaultFolderOutcome> vaultFolderAction(QWidget* context, di::ProviderContainer* container, VaultFolder folder,
                                                  QString action);
// The folder-tree picker: a folder id, "" for the top level, none when dismissed or failed.
QCoro::Task<std::optional<QString>> pickVaultFolderInTree(QWidget* context, di::ProviderContainer* container,
                                                          std::optional<QString> currentId,
                                                          std::optional<QString> movingFolder = std::nullopt);
// The sort sheet; "arrange" runs the arrange action. The chosen sort or none.
QCoro::Task<std::optional<VaultSort>> pickVaultSort(QWidget* context, VaultSort current, std::function<void()> arrange);
// The body of the folder-delete question.
QString vaultFolderDeleteBody(const VaultFolder& folder);
