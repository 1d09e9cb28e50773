#pragma once

#include <QString>

#include "app/core/money/money_amount.h"

// The texts of My lines and of the additional line purchase, in the active language.
namespace SimLineCopy {
QString entryTitle();
QString entryHint();
QString intro();
QString esimOnlyNote();
QString priceLabel();
QString priceWarningFallback();
QString buyCta();
QString confirmTitle();
QString confirmCta();
QString cancel();
QString quoteError();
QString cannotBuyMaxReached();
QString cannotBuyNoFirstLine();
QString errInsufficientBalance();
QString errPriceNotConfigured();
QString errPhysicalNotAvailable();
QString errGeneric();
QString mockMessageAr();
QString linesCount(qint64 n);
QString confirmBody(const MinorUnits& amount);
QString success(const MinorUnits& amount);
// A line bought whose charge the reply did not say.
QString successAmountUnknown();
QString amountEgp(const MinorUnits& amount);
QString messageForError(const QString& code);
}  // namespace SimLineCopy
