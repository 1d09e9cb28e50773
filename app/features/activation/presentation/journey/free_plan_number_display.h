#pragma once

#include <QString>

// A phone number as the free-line journey and the eSIM number choice show it: trimmed, with
// "+" put in front of a number made of digits only; anything else is left as written.
QString freePlanNumberDisplay(const QString& msisdn);
