// Feeds arbitrary text to the amount readers and checks what they promise: no crash,
// and every accepted amount formats and parses back to itself.
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString normalized = normalizeAmountInput(text);
    if (const auto minor = parseMajorToMinorUnits(normalized)) {
        if (*minor < 0) std::abort();
        QString shown = formatMinorUnits(*minor);
        shown.remove(QLatin1Char(','));
        if (parseMajorToMinorUnits(shown) != minor) std::abort();
    }
    if (const auto asInt = parseDecimalInteger(text)) {
        if (parseDecimalInteger(QString::fromStdString(asInt->str())) != asInt) std::abort();
    }
    (void)tryParseMinorUnits(json::Value(text));
    const auto parsed = json::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (parsed.ok()) (void)tryParseMinorUnits(parsed.value);
    (void)splitMoneyParts(text);
    return 0;
}
