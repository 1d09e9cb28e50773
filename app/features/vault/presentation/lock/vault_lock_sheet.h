#pragma once

// The lock settings sheet: turning the lock on or off, the PIN it asks for, and a new
// vault PIN.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

class VaultLockSheet : public QWidget {
    Q_OBJECT
public:
    // Asks for a new PIN (twice); none when the user gave none.
    using NewPinFn = std::function<QCoro::Task<std::optional<QString>>(QWidget* context)>;
    explicit VaultLockSheet(di::ProviderContainer& container, QWidget* parent = nullptr);

    // Stores new settings. The method is the given one, else the current one; a new PIN is
    // asked when `newPin` is set, or when the lock goes on with a vault PIN that does not
    // exist yet. Nothing happens while a save runs or when no PIN was given.
    QCoro::Task<> save(bool enabled, std::optional<QString> method = std::nullopt, bool newPin = false);
    bool saving() const { return saving_; }
    void setNewPinAsker(NewPinFn ask) { askNewPin_ = std::move(ask); }

private:
    void rebuild();
    di::ProviderContainer* container_;
    NewPinFn askNewPin_;
    bool saving_ = false;
    QCheckBox* enabled_;
    QRadioButton* wallet_;
    QRadioButton* own_;
    QPushButton* changePin_;
    di::Bindings bindings_{this};
};

void showVaultLockSheet(QWidget* context, di::ProviderContainer& container);
