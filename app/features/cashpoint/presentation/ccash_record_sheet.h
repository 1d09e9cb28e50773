#pragma once

// Writing one operation into the point's own book, with the platform's commission shown
// while the amount is typed. Recording moves no money.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/cashpoint/domain/ccash_records.h"

class GoldCtaButton;
class ModalOverlay;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The new-payment question of a book entry: its kind, channel, customer and amount, as the book
// names them.
QString ccashEntryNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);

class CcashRecordSheet : public QWidget {
    Q_OBJECT
public:
    CcashRecordSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();
    const std::optional<ccash::CommissionPreview>& preview() const { return preview_; }

    // One entry of the book, as typed.
    struct Entry {
        ccash::CashTxType type;
        qint64 amountMinor = 0;
        ccash::PayChannel channel;
        std::optional<QString> customer;
        std::optional<QString> note;
    };

    // The entry as a money intent: its kind and channel, amount, customer and note.
    static MoneyIntent intentOf(const Entry& e);

private:
    QCoro::Task<> record(Entry e);
    QCoro::Task<> askPreview(qint64 amountMinor);
    void amountChanged();
    void showPreview();
    void refreshButton();

    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QComboBox* type_;
    QLineEdit* amount_;
    QComboBox* channel_;
    QLineEdit* customer_;
    QLineEdit* note_;
    QVBoxLayout* previewSlot_;
    QWidget* previewRows_ = nullptr;
    QLabel* error_;
    GoldCtaButton* submit_;
    LostAnswer lost_;  // the entry whose answer was lost
    std::optional<ccash::CommissionPreview> preview_;
    // The entry's key, kept with the entry until a definite answer: a retried time-out records it once.
    MoneyWrite record_;
};

// Completes once the sheet has closed.
QCoro::Task<void> showRecordOperationSheet(QWidget* context, di::ProviderContainer& c);
