#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/data/vault_repository.h"

class QComboBox;

// The folder choice: "No folder" then every folder, indented by depth.
QComboBox* vaultFolderCombo(const std::vector<VaultFolder>& folders, const std::optional<QString>& selected);
std::optional<QString> vaultComboFolder(const QComboBox* combo);
// Fills the choice once the home answers (failures leave it as it is).
QCoro::Task<void> vaultFillFolderCombo(QPointer<QComboBox> combo, std::shared_ptr<VaultRepository> repo,
                                       std::optional<QString> selected);
