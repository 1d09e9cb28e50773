/*
 * Declares a panel bound to the list of debts and three sheets meant to sit in a modal overlay,
 * with a free coroutine for opening each of them. The sheets keep their own copy of the debt or
 * customer they were built for, so a reload of the provider data cannot change it under them. The
 * panel and the statement sheet receive loaded values through their bindings, while the two sheets
 * that write have a submit coroutine and a busy flag.
 */
#pragma once

// The point's credit book: who owes it what, recording a payment against a debt, one
// customer's statement and a new debt. All of it only writes the point's own book.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/cashpoint/domain/ccash_records.h"

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ccash {
// The name, else the phone, else "Customer".
QString displayNameOf(const std::optional<QString>& name, const std::optional<QString>& phone);
// The second line of a debt row.
QString debtDetailLine(const CcashDebt& debt);
}  // namespace ccash

class CcashDebtsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CcashDebtsPanel(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void present(const di::AsyncValue<std::vector<ccash::CcashDebt>>& v);
    di::ProviderContainer* container_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    // As the last member it is destroyed first, so the subscriptions end while the fields above
    // still exist.
    di::Bindings bindings_{this};
};

class CcashSettleSheet : public QWidget {
    Q_OBJECT
public:
    CcashSettleSheet(di::ProviderContainer& c, ccash::CcashDebt debt, ModalOverlay* overlay, QWidget* parent = nullptr);
    // The coroutine frame holds a plain `this`, so after a suspension the sheet may already be
    // gone unless a guard taken beforehand says otherwise.
    QCoro::Task<> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    ccash::CcashDebt debt_;
    // Turns null by itself when the overlay is destroyed, so test it before each use.
    QPointer<ModalOverlay> overlay_;
    QLineEdit* amount_;
    QLabel* error_;
    GoldCtaButton* submit_;
    bool busy_ = false;
};

class CcashStatementSheet : public QWidget {
    Q_OBJECT
public:
    CcashStatementSheet(di::ProviderContainer& c, ccash::CcashCustomer customer, ModalOverlay* overlay, QWidget* parent = nullptr);

private:
    void present(const di::AsyncValue<ccash::CustomerStatement>& v);
    di::ProviderContainer* container_;
    ccash::CcashCustomer customer_;
    QPointer<ModalOverlay> overlay_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

class CcashNewDebtSheet : public QWidget {
    Q_OBJECT
public:
    CcashNewDebtSheet(di::ProviderContainer& c, ccash::CcashCustomer customer, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    ccash::CcashCustomer customer_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* amount_;
    QLineEdit* description_;
    QLabel* notice_;
    QLabel* error_;
    GoldCtaButton* submit_;
    bool busy_ = false;
};

// The debt is copied into the coroutine frame and survives suspension; `context` and `c` are not
// copied and have to be alive when they are used.
QCoro::Task<void> showSettleDebtSheet(QWidget* context, di::ProviderContainer& c, ccash::CcashDebt debt);
QCoro::Task<void> showCustomerStatementSheet(QWidget* context, di::ProviderContainer& c, ccash::CcashCustomer customer);
QCoro::Task<void> showNewDebtSheet(QWidget* context, di::ProviderContainer& c, ccash::CcashCustomer customer);
