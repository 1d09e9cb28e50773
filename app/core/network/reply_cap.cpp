/*
 * Watches a reply's declared and received sizes and aborts it once either passes the cap, telling
 * the caller through a shared flag.
 */
#include "app/core/network/reply_cap.h"

#include <QNetworkReply>

std::shared_ptr<bool> capReplyBytes(QNetworkReply* reply, qint64 capBytes) {
    auto tooLarge = std::make_shared<bool>(false);
    if (!reply || capBytes <= 0) return tooLarge;
    auto cutOff = [reply, tooLarge] {
        if (*tooLarge || reply->isFinished()) return;
        *tooLarge = true;
        // The flag is already set here because abort() emits finished() at once, and its handlers
        // may read it.
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, capBytes, cutOff] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > capBytes) cutOff();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [capBytes, cutOff](qint64 received, qint64) {
        if (received > capBytes) cutOff();
    });
    return tooLarge;
}
