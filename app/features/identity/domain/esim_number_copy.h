#pragma once

#include <QString>

// The texts of the eSIM number choice, in the active language.
namespace EsimNumberCopy {
QString entryTitle();
QString entryHint();
QString noAddressNote();
QString availableNumbersLabel();
QString selectCta();
QString numbersError();
QString noNumbersAvailable();
QString holdSuccessTitle();
QString selectedNumberLabel();
QString holdDurationLabel();
QString paymentComingSoonCta();
QString fundingNotReady();
QString expiredReselect();
QString reselectCta();
QString errNumberTaken();
QString errReservationActive();
QString errKycRequired();
QString errGeneric();
QString intro();
QString holdMinutes(qint64 n);
QString messageForError(const QString& code);
}  // namespace EsimNumberCopy
