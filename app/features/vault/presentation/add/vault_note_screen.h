#pragma once

// Notes: the editor, its title that follows the text, and the page behind the first link.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/vault/domain/vault_records.h"
#include "app/features/vault/presentation/add/vault_link_web.h"

namespace di {
class ProviderContainer;
}
class VaultFullPage;

struct VaultNoteArgs {
    std::optional<QString> folderId;
    std::optional<VaultItem> item;
    QString source = QStringLiteral("NOTE");
    QString text;
    QString title;
};

// Pushes the note editor; true when it saved.
QCoro::Task<bool> openVaultNote(QWidget* context, VaultNoteArgs args);


QString vaultNoteTitleFrom(const QString& text);
std::optional<QString> vaultFirstLink(const QString& text);
std::optional<QString> vaultMeta(const QString& html, const QString& key);
QString vaultUnescape(QString text);

struct VaultLinkPage {
    std::optional<QString> title;
    std::optional<QByteArray> picture;
};

// The editor; `known` is the page of the text's link when it was read before (the screenshot tool).
QWidget* buildVaultNoteScreen(class VaultFullPage* page, di::ProviderContainer& container, VaultNoteArgs args,
                              std::optional<VaultLinkPage> known = std::nullopt);

// True when the address is http or https and, unless allowed, its host is no loopback,
// private, link-local or unspecified address (a name is resolved and every address checked).
QCoro::Task<bool> vaultLinkAllowed(QUrl url, VaultLinkRules rules);
// Reads the page's title and picture; none when it cannot be read.
QCoro::Task<std::optional<VaultLinkPage>> vaultReadLink(QString url, VaultLinkRules rules = {});
