/*
 * Accepts a transfer address only when it parses strictly as https with a host, unless the caller
 * passes its own check, which then decides alone.
 */
#include "app/core/network/transfer_address.h"

#include <QUrl>

bool isHttpsTransferAddress(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    // "https:/file" has the right scheme but no host, so it is refused.
    return u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !u.host().isEmpty();
}

TransferAddressCheck httpsTransfersOnly() { return [](const QString& url) { return isHttpsTransferAddress(url); }; }

bool allowsTransfer(const TransferAddressCheck& check, const QString& url) {
    return check ? check(url) : isHttpsTransferAddress(url);
}

void requireTransferAddress(const TransferAddressCheck& check, const QString& url) {
    if (!allowsTransfer(check, url)) throw RefusedTransferAddress();
}
