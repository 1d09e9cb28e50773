#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/trades/data/deal_v2_repository.h"

class QLineEdit;
class QPushButton;
class ModalOverlay;
namespace di {
class ProviderContainer;
}

// The invite sheet's inputs and its send, apart from the widgets.
class DealInviteModel {
public:
    enum class Mode { phone, account };
    Mode mode = Mode::phone;
    QString phone;
    QString account;
    bool sending = false;

    // Digits, "+", blanks and "-", at most 20 characters.
    static QString acceptedPhone(const QString& typed);
    // The check before sending: an error text, or nothing.
    std::optional<QString> check() const;
    // Sends what the current mode shows, once the check passed: nothing when the
    // invitation went out, else the text to show.
    static QCoro::Task<std::optional<QString>> send(std::shared_ptr<DealV2Repository> repository, QString tradeId,
                                                    Mode mode, QString value);
    QString value() const { return mode == Mode::account ? account : phone; }
};

// "Invite the other party": by phone number or account number. Closes with true once an
// invitation was sent, with false on "Cancel".
class DealInviteSheet : public QWidget {
    Q_OBJECT
public:
    DealInviteSheet(di::ProviderContainer& container, QString tradeId, ModalOverlay* overlay, QWidget* parent = nullptr);
    DealInviteModel& model() { return model_; }
    QCoro::Task<void> sendNow();
    QCoro::Task<void> pickFromContacts();

private:
    void render();
    di::ProviderContainer& container_;
    QString tradeId_;
    ModalOverlay* overlay_;
    DealInviteModel model_;
    QPushButton* phoneMode_;
    QPushButton* accountMode_;
    QLineEdit* phoneField_;
    QLineEdit* accountField_;
    QPushButton* contacts_;
    QPushButton* send_;
    QPushButton* cancel_;
};

// True only when the sheet reports an invitation sent.
QCoro::Task<bool> showDealInviteSheet(QWidget* context, di::ProviderContainer& container, QString tradeId);
