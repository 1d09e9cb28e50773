#pragma once

// The invoices screen's two sheets: writing a new invoice, and sending one by a channel.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/domain/collect_records.h"

class CollectChannelPicker;
class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;

class CollectCreateInvoiceSheet : public QWidget {
    Q_OBJECT
public:
    CollectCreateInvoiceSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> submit();
    bool busy() const { return busy_; }

private:
    void refresh();
    di::ProviderContainer& container_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* description_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLabel* error_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    bool busy_ = false;
};

// The new-payment question of an invoice's paid send: the invoice's amount, its buyer and the
// channel, never the invoice's id.
QString invoiceSendNewPaymentWords(const MerchantInvoice& invoice, const MoneyIntent& intent, const QDateTime& at);

class CollectSendInvoiceSheet : public QWidget {
    Q_OBJECT
public:
    CollectSendInvoiceSheet(di::ProviderContainer& c, MerchantInvoice invoice, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> send(SendChannel channel);

private:
    MoneyIntent intentOf(SendChannel channel) const;

    di::ProviderContainer& container_;
    MerchantInvoice invoice_;
    QPointer<ModalOverlay> overlay_;
    CollectChannelPicker* picker_ = nullptr;
    // A paid message's key, kept with the invoice and channel until a definite answer.
    MoneyWrite send_;
    LostAnswer lost_;  // the send whose answer was lost
};

ModalOverlay* openCreateInvoiceSheet(QWidget* context, di::ProviderContainer& c);
ModalOverlay* openSendInvoiceSheet(QWidget* context, di::ProviderContainer& c, const MerchantInvoice& invoice);
