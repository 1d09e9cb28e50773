/*
 * Declares the tappable avatar widget together with the rows and message text its photo sheet
 * uses. The widget keeps its own copies of the profile and name, and run() takes the chosen
 * AccountAvatarAction as an optional, so a caller can also pass no choice at all. The work that
 * waits lives in static coroutines, while busy_ and longPressed_ hold state between input events.
 */
#pragma once

// The account page's avatar: a tap views the photo (or picks one when there is none), a long
// press, a right click or the camera badge opens the photo sheet.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/auth/domain/account_profile.h"

class ProfileAvatar;
class QTimer;

enum class AccountAvatarAction { view, choose, remove };

struct AccountPhotoSheetRow {
    QString key;
    QString icon;
    QString label;
    // The value that ties a row to AccountEditableAvatar::run(), which accepts the same enum.
    AccountAvatarAction action;
    bool destructive = false;
};
std::vector<AccountPhotoSheetRow> accountPhotoSheetRows(bool hasPhoto);
QString accountAvatarPickerMessage(const QString& code);
class ModalOverlay;
// The photo sheet's content; a row closes `sheet` with its action.
QWidget* buildAccountPhotoSheet(ModalOverlay* sheet, bool hasPhoto);

class AccountEditableAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 76;
    static inline const QString kHeroTag = QStringLiteral("account-avatar");

    AccountEditableAvatar(di::ProviderContainer& container, AccountProfile profile, std::optional<QString> name, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    bool hasPhoto() const { return profile_.hasAvatar(); }
    void onTap();
    void openSheet();
    void run(std::optional<AccountAvatarAction> action);
    ProfileAvatar* avatar() const { return avatar_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    // These coroutines are static and receive the widget as a QPointer because it can be destroyed
    // while they are suspended. The pointer then reads null, so it has to be tested after each
    // co_await before the widget is used.
    static QCoro::Task<> sheetTask(QPointer<AccountEditableAvatar> self, bool hasPhoto);
    static QCoro::Task<> viewerTask(QPointer<AccountEditableAvatar> self, QString url, QString title);
    static QCoro::Task<> chooseTask(QPointer<AccountEditableAvatar> self, std::shared_ptr<class AccountActionsController> actions);
    static QCoro::Task<> removeTask(QPointer<AccountEditableAvatar> self, std::shared_ptr<class AccountActionsController> actions);
    void choose();
    void remove();
    void openViewer();
    void setBusy(bool busy);

    // A plain pointer that does not own the container, which therefore has to outlive the widget.
    di::ProviderContainer* container_;
    AccountProfile profile_;
    std::optional<QString> name_;
    ProfileAvatar* avatar_;
    QWidget* badge_;
    QTimer* longPress_;
    bool busy_ = false;
    bool longPressed_ = false;
};
