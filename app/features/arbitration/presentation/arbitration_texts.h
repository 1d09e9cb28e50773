#pragma once

// What the arbitrator screens say: the one table from a service code to a message, the
// recommendation status labels, the date and the party labels. Texts follow the runtime
// language (English when it is English, Arabic otherwise).

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

#include "app/features/trades/domain/dispute_file.h"

namespace arbitration {

// "Couldn't complete it. Please try again."
QString arbGenericText();
// The message of a code: the known codes, else the server's learned refusal text, else the
// generic text. Never empty.
QString arbitratorErrorText(const QString& code);
// The message of any failure: an ArbitratorException's code through the table, anything
// else the generic text.
QString arbitratorFailureText(std::exception_ptr error);
// "Draft", "Sent", "Approved"; anything else (also none) "Not written yet". Exact match.
QString recStatusText(const std::optional<QString>& status);
// Year-month-day in the zone the value carries; "—" for none.
QString arbDateText(const std::optional<QDateTime>& at);
// Buyer, seller, else the platform.
QString arbRoleText(DisputePartyRole role);
// "Refund the buyer N% of the amount".
QString arbRefundLine(qint64 percent);

}  // namespace arbitration
