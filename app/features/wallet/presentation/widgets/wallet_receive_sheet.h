#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;
class QTimer;
namespace di {
class ProviderContainer;
}

// "Receive money": the user's own number with copy and share; completes when it closes.
QCoro::Task<> showReceiveSheet(QWidget* context, di::ProviderContainer& container);
// The share text of the receive sheet for a stored number.
QString receiveShareText(const QString& phone);

// The sheet's content, built from the signed-in user's stored number.
class WalletReceiveSheet : public QWidget {
    Q_OBJECT
public:
    WalletReceiveSheet(di::ProviderContainer& container, QWidget* parent = nullptr);
    QPushButton* copyButton() const { return copy_; }
    QPushButton* shareButton() const { return share_; }

private:
    void copyNumber();
    QCoro::Task<> shareNumber();
    di::ProviderContainer& container_;
    QString phone_;
    QPushButton* copy_;
    QPushButton* share_;
};

// The wallet's virtual bank account number with copy and share.
class WalletVibanCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCopiedMs = 1200;
    WalletVibanCard(di::ProviderContainer& container, QString iban, QWidget* parent = nullptr);
    bool copied() const { return copied_; }
    QPushButton* copyButton() const { return copy_; }
    void copyIban();

private:
    void setCopied(bool on);
    di::ProviderContainer& container_;
    QString iban_;
    QPushButton* copy_;
    QTimer* reset_;
    bool copied_ = false;
};
