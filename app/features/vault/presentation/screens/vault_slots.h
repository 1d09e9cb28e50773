#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/app_snack.h"

// The add flow, filled by the module that builds it: (screen, folder, run after papers
// were added). Until then it says the feature is coming.
using VaultAddFlow = std::function<void(QWidget* context, std::optional<QString> folderId, std::function<void()> onAdded)>;

extern const di::Provider<VaultAddFlow> vaultAddFlowProvider;

// "Download all my files", filled the same way.
using VaultExportAll = std::function<void(QWidget* context)>;
extern const di::Provider<VaultExportAll> vaultExportAllProvider;
