// Feeds arbitrary text to the ledger word finder and checks what it promises: no crash,
// phrases in text order inside the text, amounts above zero, known currencies only.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/domain/ledger_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QStringList currencies{QStringLiteral("EGP"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"),
                                        QStringLiteral("SAR"), QStringLiteral("QAR"), QStringLiteral("AED")};
    int lastStart = -1;
    for (const LedgerWord& w : findLedgerWords(text)) {
        if (text.size() > kLedgerTextLimit) std::abort();
        if (w.start < 0 || w.start >= w.end || w.end > text.size()) std::abort();
        if (w.start < lastStart) std::abort();
        lastStart = w.start;
        if (w.amountMinor <= 0) std::abort();
        if (w.currency && !currencies.contains(*w.currency)) std::abort();
    }
    if (const auto a = firstLedgerAmount(text)) {
        if (a->amountMinor <= 0) std::abort();
        if (a->currency && !currencies.contains(*a->currency)) std::abort();
    }
    (void)ledgerFold(text);
    if (const auto sum = evalLedgerAmount(text); sum && *sum <= 0) std::abort();
    (void)ledgerAmountIsSum(text);
    return 0;
}
