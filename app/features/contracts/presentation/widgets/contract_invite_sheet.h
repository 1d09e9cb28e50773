#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class GoldCtaButton;
class ModalOverlay;
class QLineEdit;
class QPushButton;
namespace di {
class ProviderContainer;
}

// The share link of a contract: the public web origin, "/contract/" and the token.
QString contractInviteLink(const QString& shareToken);

// Inviting the other party: the share link (copy or share), or directly by phone or
// account number.
class ContractInviteSheet : public QWidget {
    Q_OBJECT
public:
    enum class Way { phone, account };

    ContractInviteSheet(di::ProviderContainer& container, QString contractId, QString title, QString roleLabel,
                        std::optional<QString> shareToken, ModalOverlay* overlay);

    QCoro::Task<void> send();
    QCoro::Task<void> pickContact();
    void copyLink();
    void shareLink();
    void setWay(Way way);
    Way way() const { return way_; }
    bool busy() const { return busy_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* accountField() const { return account_; }

private:
    void rebuild();
    void snack(const QString& message);

    di::ProviderContainer& container_;
    QString contractId_;
    QString title_;
    std::optional<QString> shareToken_;
    QPointer<ModalOverlay> overlay_;
    Way way_ = Way::phone;
    bool busy_ = false;
    QWidget* linkCard_ = nullptr;
    QPushButton* shareButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* phoneWay_ = nullptr;
    QPushButton* accountWay_ = nullptr;
    QWidget* phoneRow_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QPushButton* contacts_ = nullptr;
    QLineEdit* account_ = nullptr;
    GoldCtaButton* sendButton_ = nullptr;
    QPushButton* later_ = nullptr;
};

// True only when an invitation was sent; false for "Later" or a dismissed sheet.
QCoro::Task<bool> showContractInviteSheet(QWidget* context, di::ProviderContainer& container, QString contractId, QString title,
                                          QString roleLabel, std::optional<QString> shareToken);
