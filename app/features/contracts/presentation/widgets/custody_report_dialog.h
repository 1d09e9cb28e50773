#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

#include "app/features/contracts/data/custody_repository.h"

class ModalOverlay;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The incident report dialog: a type (damage, loss, return; damage first) and an optional
// description. "Submit report" closes it with the input exactly as typed; "Cancel", Escape
// or a tap outside close it with nothing. Without an overlay (a screenshot) the buttons do nothing.
class CustodyReportDialog : public QWidget {
    Q_OBJECT
public:
    explicit CustodyReportDialog(ModalOverlay* overlay);
    QComboBox* typeBox() const { return type_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QPushButton* submitButton() const { return submit_; }
    QPushButton* cancelButton() const { return cancel_; }
    NewIncidentInput input() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QComboBox* type_;
    QPlainTextEdit* description_;
    QPushButton* cancel_;
    QPushButton* submit_;
};

ModalOverlay* openCustodyReportDialog(QWidget* context);
// The input, or nothing when the dialog closed without one.
std::optional<NewIncidentInput> custodyReportInputOf(const std::optional<QVariant>& result);
QCoro::Task<std::optional<NewIncidentInput>> showCustodyReportDialog(QWidget* context);
