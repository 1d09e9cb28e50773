#pragma once

// What the payroll pages say and decide, apart from widgets: the error table, the state
// labels with their tones, the invitation's phone rule, the batch form's reading, the
// receipt's time and the summary's hours.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <exception>
#include <optional>
#include <vector>

#include "app/features/company/data/payroll_repository.h"

// The message of a payroll failure code; codes outside its table fall back to the company table.
QString payrollErrorText(const QString& code);
// Any failure of a payroll step as the user is told it: a company code by the table above,
// anything else the generic text (and reported).
QString payrollFailureText(std::exception_ptr error, const char* where);

QString payrollBatchStatusLabel(const QString& status);

enum class PayrollTone { plain, good, waiting, bad };
struct PayrollLabel {
    QString text;
    PayrollTone tone = PayrollTone::plain;
    bool operator==(const PayrollLabel&) const = default;
};
PayrollLabel payrollLinkLabel(const QString& status);
PayrollLabel payrollLineLabel(const QString& status);
// The colour of a tone; none for plain (the default text colour).
std::optional<QColor> payrollToneColour(PayrollTone tone);

// The name of an employee or a line: the display name, else the account, else "—".
QString payrollPersonName(const std::optional<QString>& displayName, const std::optional<QString>& publicAccountId);
// "3 of 5 received" / "استلم 3 من 5".
QString payrollReceivedText(qint64 claimed, qint64 total);
// The summary's average time: one decimal and the noun by the language's plural rule.
QString payrollHoursText(double hours);

// Who to invite, as typed: trimmed and without spaces; a phone number or an account number.
struct PayrollInvitee {
    std::optional<QString> phone;
    std::optional<QString> account;
};
// None when fewer than 4 characters remain.
std::optional<PayrollInvitee> payrollInviteeOf(const QString& typed);

// The batch form as typed: an empty amount skips that employee; any other must read as at
// least 0.01 pound. None (the form's message) when one amount is unreadable or below that,
// when nobody is paid, or when the name is shorter than 2 characters.
struct PayrollBatchDraft {
    QString reference;
    PayrollAmounts amounts;
};
std::optional<PayrollBatchDraft> payrollBatchDraftOf(const QString& name, const std::vector<std::pair<QString, QString>>& typed);

// A receipt's time in the given zone (the device's by default), "2024-03-05 09:07"; "—" for none.
QString payrollReceiptTime(const std::optional<QDateTime>& at, const QTimeZone& zone = QTimeZone::systemTimeZone());
