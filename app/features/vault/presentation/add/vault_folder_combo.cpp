#include "app/features/vault/presentation/add/vault_folder_combo.h"

#include <QComboBox>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/vault/domain/vault_records.h"

QComboBox* vaultFolderCombo(const std::vector<VaultFolder>& folders, const std::optional<QString>& selected) {
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("vaultFolderChoice"));
    combo->addItem(tr2(QStringLiteral(u"بلا مجلّد"), QStringLiteral("No folder")), QString());
    for (const auto& [f, depth] : VaultTree(folders).flat())
        combo->addItem(QString(depth * 2, QLatin1Char(' ')) + f.name, f.id);
    if (selected) {
        const int at = combo->findData(*selected);
        if (at >= 0) {
            combo->setCurrentIndex(at);
        } else {
            combo->addItem(*selected, *selected);  // kept until the folders arrive
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    return combo;
}

std::optional<QString> vaultComboFolder(const QComboBox* combo) {
    const QString id = combo->currentData().toString();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

QCoro::Task<void> vaultFillFolderCombo(QPointer<QComboBox> combo, std::shared_ptr<VaultRepository> repo,
                                       std::optional<QString> selected) {
    try {
        auto t = repo->home();
        const VaultHome home = co_await std::move(t);
        if (!combo) co_return;
        const std::optional<QString> now = vaultComboFolder(combo);
        const std::optional<QString> keep = now ? now : selected;
        combo->clear();
        combo->addItem(tr2(QStringLiteral(u"بلا مجلّد"), QStringLiteral("No folder")), QString());
        for (const auto& [f, depth] : home.tree().flat())
            combo->addItem(QString(depth * 2, QLatin1Char(' ')) + f.name, f.id);
        if (keep) {
            const int at = combo->findData(*keep);
            if (at >= 0) combo->setCurrentIndex(at);
        }
    } catch (...) {
    }
}
