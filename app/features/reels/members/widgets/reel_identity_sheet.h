#pragma once

// Where the member sets the name and photo shown inside reels (never the main account's).

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/core/di/provider_container.h"
#include "app/features/reels/members/data/reel_profile_repository.h"

class MemberAvatar;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class ReelIdentitySheet : public QWidget {
    Q_OBJECT
public:
    ReelIdentitySheet(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~ReelIdentitySheet() override;

    QLineEdit* nameField() const { return name_; }
    bool busy() const { return busy_; }
    bool offersAccountName() const;
    bool offersAccountPhoto() const;
    QString stateText() const;

    void saveName();
    void useAccountName();
    void useAccountPhoto();
    void pickPhoto();

private:
    void onProfile(const di::AsyncValue<ReelProfile>& value);
    void setBusy(bool busy);
    // One change at a time: busy while it runs, the success text or the failure's after.
    void run(std::function<QCoro::Task<bool>()> action, QString success);
    static QCoro::Task<> runStep(QPointer<ReelIdentitySheet> self, std::function<QCoro::Task<bool>()> action, QString success);

    std::shared_ptr<ReelProfileController> controller_;
    int listener_ = 0;
    bool busy_ = false;
    bool seeded_ = false;
    QStackedWidget* pages_;
    QLabel* error_;
    MemberAvatar* avatar_;
    QPushButton* camera_;
    QPushButton* accountPhoto_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QPushButton* save_;
    QPushButton* accountName_;
};

QCoro::Task<> showReelIdentitySheet(QWidget* context, di::ProviderContainer& container);
