#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

class ModalOverlay;

namespace wallet_ui {

struct DialogContent {
    QString objectName;
    QString title;
    bool titleCheckMark = false;  // a check mark before the title (a completed transfer)
    std::vector<std::pair<QString, QString>> rows;  // label, value (end-aligned)
    QString note;
    QString noteKey;
    QString cancelLabel;  // no cancel button when empty
    QString confirmLabel;
    bool barrierCloses = true;
};

// The dialog's panel; its buttons close `overlay` (nothing happens without one).
QWidget* walletDialogPanel(const DialogContent& content, ModalOverlay* overlay);
// A centred dialog; true for the confirm button, false for cancel, nothing when closed
// from outside.
ModalOverlay* openWalletDialog(QWidget* context, const DialogContent& content);
QCoro::Task<std::optional<bool>> showWalletDialog(QWidget* context, DialogContent content);

}  // namespace wallet_ui
