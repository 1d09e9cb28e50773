// Feeds arbitrary text to the due-date parser: no crash, and every day it gives is a real
// calendar day at most 62 days (or the end of next month) after today.
#include <QDate>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "app/features/ledger/domain/ledger_due.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDate today(2025, 1, 31);
    if (const auto due = parseLedgerDue(text, today)) {
        const QDate d = QDate::fromString(*due, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid() || d <= today || today.daysTo(d) > 62) std::abort();
    }
    return 0;
}
