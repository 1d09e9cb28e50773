#pragma once

// One shift: what went in, its operations and, for a shift that was open when the page
// opened, closing it by counting the drawer. The close sheet reports the server's
// reckoning; it corrects nothing and moves no money.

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

class CcashShiftDetailScreen : public QWidget {
    Q_OBJECT
public:
    CcashShiftDetailScreen(di::ProviderContainer& c, QString shiftId, bool isOpen, QWidget* parent = nullptr);
    // The desktop's pull to refresh: both reads fetch again, nothing waits for them.
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showSummary(const di::AsyncValue<ccash::ShiftBookSummary>& v);
    void showOperations(const di::AsyncValue<std::vector<ccash::ShiftTransaction>>& v);

    di::ProviderContainer* container_;
    QString shiftId_;
    bool isOpen_;
    QVBoxLayout* summarySlot_ = nullptr;
    QVBoxLayout* opsSlot_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* ops_ = nullptr;
    di::Bindings bindings_{this};
};

class CcashCloseShiftSheet : public QWidget {
    Q_OBJECT
public:
    CcashCloseShiftSheet(di::ProviderContainer& c, QString shiftId, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();
    const std::optional<ccash::ShiftCloseResult>& result() const { return result_; }

private:
    void rebuild();

    di::ProviderContainer* container_;
    QString shiftId_;
    QPointer<ModalOverlay> overlay_;
    QVBoxLayout* column_;
    QWidget* stage_ = nullptr;
    QLineEdit* counted_ = nullptr;
    QLabel* errorLine_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    std::optional<ccash::ShiftCloseResult> result_;
    std::optional<QString> error_;
    bool busy_ = false;
};

// Completes, without a value, once the sheet has closed.
QCoro::Task<void> openCloseShiftSheet(QWidget* context, di::ProviderContainer& c, QString shiftId);
// The texts of one operation row.
struct CcashShiftOpLine {
    QString title;
    QString subtitle;
    bool cash = false;
};
CcashShiftOpLine ccashShiftOpLine(const ccash::ShiftTransaction& t);
