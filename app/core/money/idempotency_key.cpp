/*
 * Draws sixteen random bytes, fixes the UUID version and variant bits, and writes them as
 * hyphenated lower-case hex.
 */
#include "app/core/money/idempotency_key.h"

#include <sodium.h>

#include <array>

QString uuidV4() {
    // sodium_init is idempotent and thread-safe; randombytes_buf draws from the OS CSPRNG.
    static const int sodiumReady = sodium_init();
    Q_UNUSED(sodiumReady);
    std::array<unsigned char, 16> b{};
    randombytes_buf(b.data(), b.size());
    // The masks keep the other bits random: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte
    // 8.
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;

    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.append(QLatin1Char('-'));
        out.append(QLatin1Char(hex[b[i] >> 4]));
        out.append(QLatin1Char(hex[b[i] & 0x0F]));
    }
    return out;
}
