#pragma once

// The panel the chat home shows while shared content waits for a conversation: what is
// waiting, a close button that discards it and a button that saves it to the vault.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/core/di/provider_container.h"
#include "app/platform/incoming_share.h"

class QLabel;
class QPushButton;
class QToolButton;

class ChatIncomingShareBanner : public QWidget {
    Q_OBJECT
public:
    ChatIncomingShareBanner(std::function<void()> onDiscard, std::function<void()> onSave, QWidget* parent = nullptr);
    void setPayload(const IncomingSharePayload& payload);
    QString detailText() const;
    // "Items ready to share: N" with files, else "Text ready to share".
    static QString detailFor(const IncomingSharePayload& payload);

private:
    void restyle();
    QLabel* title_;
    QLabel* detail_;
    QToolButton* discard_;
    QPushButton* save_;
};

// Saves shared content into the vault; true when it was saved (and may be discarded).
using ChatShareVaultSaver = std::function<QCoro::Task<bool>(QWidget* context, IncomingSharePayload payload)>;
// Until a vault fills it: "coming soon", nothing saved.
ChatShareVaultSaver chatShareVaultComingSoon();
extern const di::Provider<ChatShareVaultSaver> chatShareVaultSaverProvider;
