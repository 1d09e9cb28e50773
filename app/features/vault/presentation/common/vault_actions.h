#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <any>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/features/vault/data/vault_repository.h"

class AppRouter;
class VaultUnlockController;
class QHBoxLayout;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// A paper about to be saved, as every way of adding one passes it on.
struct VaultDraft {
    QByteArray bytes;
    QString contentType;
    QString name;
    QString source;
    std::optional<QByteArray> thumb;
    std::optional<int> pageCount;
    std::optional<QString> sha256;
    std::optional<VaultDuplicate> duplicate;
};

// True when the language code begins with "ar" (the active one without an argument).
bool vaultArabic(const QString& languageCode);
bool vaultArabic();

// The text for a failed vault action: the server's refusal text, else the generic one.
QString vaultFailText(std::exception_ptr error);
// Shows that text; nothing when `context` is gone.
void vaultFail(QWidget* context, std::exception_ptr error);

// "Moved to Deleted" with an Undo that restores `ids`. It stays until dismissed, used or
// replaced; Undo works after the screen that showed it has gone.
void showVaultTrashedSnack(QWidget* context, di::ProviderContainer& container, QStringList ids);
void showVaultMovedSnack(QWidget* context);

// Keeps the auto-lock from closing the vault while it lives: taken around system dialogs and
// editors, whose input never reaches the guarded screen. Given back on every path out.
class VaultLockHold {
public:
    explicit VaultLockHold(di::ProviderContainer& container);
    ~VaultLockHold();
    VaultLockHold(const VaultLockHold&) = delete;
    VaultLockHold& operator=(const VaultLockHold&) = delete;

private:
    std::shared_ptr<VaultUnlockController> lock_;
};

// True only when "Delete" was pressed.
QCoro::Task<bool> confirmVaultDelete(QWidget* context, QString body, QString title);
// The trimmed text, none when cancelled or empty.
QCoro::Task<std::optional<QString>> askVaultName(QWidget* context, QString hint, QString first, int maxLength,
                                                 QString title);

// The error page: the refusal text or "The vault is not available now", and Retry.
QWidget* vaultErrorView(std::exception_ptr error, std::function<void()> retry, QWidget* parent = nullptr);

// Router helpers; null router in scenes and tests.
AppRouter* vaultRouter(di::ProviderContainer& container);
// Pushes a location and runs `onReturn` once that page has left the stack, while `guard` lives.
void vaultPushThen(di::ProviderContainer& container, const QString& location, QObject* guard,
                   std::function<void()> onReturn, std::any extra = {});
void vaultPop(di::ProviderContainer& container);

// Small building blocks of vault pages.
QLabel* vaultLabel(const QString& text, int size, int weight, const QColor& color, bool wrap = false);
QPushButton* vaultTextButton(const QString& text, const QString& key, std::function<void()> action,
                             QWidget* guard);
// A button drawn in the chat look's text and face colours, following a look change.
void vaultChatLookButton(QAbstractButton* button);
// The pages' add button: "Add" with a plus, dark ink on the product's gold, as the chat's own.
QPushButton* vaultAddFab(const QString& key, std::function<void()> action, QWidget* guard);
QWidget* vaultCentred(const QString& text, QWidget* parent = nullptr);
QWidget* vaultSpinner(QWidget* parent = nullptr);
void vaultClearLayout(QLayout* layout);

// The title bar of a vault page: a leading button, the title and trailing controls.
class VaultAppBar : public QWidget {
    Q_OBJECT
public:
    explicit VaultAppBar(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    // "back" or "close"; the action runs on a click.
    void setLeading(const QString& kind, std::function<void()> action);
    QHBoxLayout* trailing() const { return trailing_; }

private:
    QPushButton* leading_;
    QLabel* title_;
    QHBoxLayout* trailing_;
    std::function<void()> leadingAction_;
};
