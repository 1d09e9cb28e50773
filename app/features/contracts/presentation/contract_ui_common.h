#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

#include "app/features/contracts/domain/contract.h"

class AppLocalizations;

// A refusal code as a text in the screen's language: the feature's table, then what the
// server taught for the code, then a generic try-again text.
QString contractErrorMessageOf(const AppLocalizations& l10n, const QString& code);
// The same from the feature's own texts, in the application's current language.
QString contractErrorMessageAr(const QString& code);
// "07/03/2027" in local time; "—" for none.
QString contractDateLabel(const std::optional<QDateTime>& value);
QColor contractStatusTone(ContractStatus status);
// "2,500.00 EGP"; nothing for an absent, blank or unreadable amount.
std::optional<QString> contractAmountLabelOf(const AppLocalizations& l10n, const std::optional<QString>& amountMinor);
std::optional<QString> contractAmountLabel(const std::optional<QString>& amountMinor);
