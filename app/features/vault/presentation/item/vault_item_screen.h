/*
 * Declares the full-screen widget for one vault item, with the state its coroutines share: what
 * has been fetched, which body is on show and whether a file is being opened. The public actions
 * return at once while no item is loaded.
 */
#pragma once

// One paper full screen, with every action on it.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/vault/domain/vault_records.h"
#include "app/features/vault/presentation/add/vault_note_screen.h"

namespace di {
class ProviderContainer;
}
class QLabel;
class QPushButton;
class QVBoxLayout;

// PDF papers show at most this many pages here; "Open the file" follows a longer one.
inline constexpr int kVaultPdfPageLimit = 60;

class VaultItemScreen : public QWidget {
    Q_OBJECT
public:
    VaultItemScreen(di::ProviderContainer& container, QString itemId, std::optional<VaultItem> item, QWidget* parent = nullptr);
    const std::optional<VaultItem>& item() const { return item_; }

    QCoro::Task<void> openWithPhone();
    QCoro::Task<void> download();
    QCoro::Task<void> pin();
    QCoro::Task<void> expiry(bool remove);
    QCoro::Task<void> rename();
    QCoro::Task<void> remove();
    QCoro::Task<void> move();
    QCoro::Task<void> more();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QCoro::Task<void> loadUrl();
    QCoro::Task<void> openVaultNoteAndReload(VaultNoteArgs args);
    void rebuild();
    QString bodyKind() const;
    QWidget* buildBody();
    // Wraps the item in a list for the share and card functions; the list is empty until an item
    // is known.
    std::vector<VaultItem> one() const { return item_ ? std::vector<VaultItem>{*item_} : std::vector<VaultItem>{}; }

    // A reference, so the container must outlive the screen.
    di::ProviderContainer& container_;
    QString itemId_;
    std::optional<VaultItem> item_;
    std::optional<QString> viewUrl_;
    std::optional<QPixmap> image_;
    // Matters only while image_ is empty, since a decoded picture is tested first.
    bool imageFailed_ = false;
    bool opening_ = false;
    QPointer<QWidget> content_;
    // The key content_ was built for; rebuild() must set the two together.
    QString bodyKind_;
    QPointer<QWidget> expiryLine_;
    QLabel* title_;
    QWidget* actions_;
    QWidget* body_;
    QWidget* bottom_;
    QVBoxLayout* bodyLayout_;
};
