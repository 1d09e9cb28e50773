#pragma once

// What the ways in and out of the vault share beyond the common pieces: the size bound of a
// picked file, a full-window page, the sheets' small widgets and opening a paper's screen.

#include <QByteArray>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/queued_result.h"
#include "app/features/vault/domain/vault_records.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/common/vault_files.h"

namespace di {
class ProviderContainer;
}

// Files larger than this are refused before they are read (the same bound as a chat file).
inline constexpr qint64 kVaultMaxFileBytes = 64LL * 1024 * 1024;

// Raises the vault-changed counter of the container.
void vaultBump(di::ProviderContainer& container);

// A page over the whole window that answers with a value when it closes. The content is
// given the page so it can close it; the page follows the window's size.
class VaultFullPage : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(VaultFullPage* page)>;
    static VaultFullPage* open(QWidget* context, const Builder& build);
    static di::QueuedResult<std::optional<QVariant>>::Awaiter result(VaultFullPage* page) {
        return page ? page->result_.wait() : di::QueuedResult<std::optional<QVariant>>::none();
    }
    void close(const QVariant& value);
    void dismiss();
    bool isFinished() const { return finished_; }
    // Refuses the back action while it answers false.
    void setBackAllowed(std::function<bool()> allowed) { backAllowed_ = std::move(allowed); }
    // The back action (Escape): closes without a value unless refused.
    void back();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit VaultFullPage(QWidget* window);
    void finish(std::optional<QVariant> value);
    bool finished_ = false;
    std::function<bool()> backAllowed_;
    di::QueuedResult<std::optional<QVariant>> result_;
};

// Builds small labelled widgets in the sheets' style.
namespace vault_ui {
QWidget* label(const QString& text, qreal size, int weight, const QColor& color, bool wrap = true);
QString fieldCss();
// Styles a text field in the sheets' style and keeps it in the chat look as the look changes;
// its text and hint colours go in its palette (a sheet colour would make the hint half the
// text's colour, too faint to read).
void styleField(QWidget* field);
QString buttonCss(bool primary);
// Styles a button so and keeps it in the chat look as the look changes.
void styleButton(QWidget* button, bool primary);
// A borderless text button (a sheet's side action) in the look's gold ink, kept as the look changes.
void styleLinkButton(QWidget* button);
QWidget* handle();
// The close button that leaves a full-window page, in the page's text colour.
class QPushButton* closeButton();
}  // namespace vault_ui

// Opens a paper's screen through the router.
void vaultOpenItemRoute(QWidget* context, const QString& itemId, std::optional<VaultItem> item = std::nullopt);
