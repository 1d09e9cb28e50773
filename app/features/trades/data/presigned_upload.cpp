/*
 * Builds one PUT of raw bytes to a storage address and awaits it, leaving any failure to the
 * caller.
 */
#include "app/features/trades/data/presigned_upload.h"


QCoro::Task<void> putPresigned(std::shared_ptr<HttpClient> uploadClient, QString url, QByteArray bytes,
                               QString contentType) {
    HttpRequest r;
    r.method = "PUT";
    r.path = url;
    r.headers.set("Content-Type", contentType.toUtf8());
    // Read before the move below empties `bytes`.
    r.headers.set("content-length", QByteArray::number(bytes.size()));
    r.headers.remove("Accept");
    r.rawBody = std::move(bytes);
    auto task = uploadClient->send(std::move(r));
    co_await std::move(task);
}
