/*
 * Reduces failures of the shared client to exceptions with a single code and sends the books' GET
 * requests with that mapping applied.
 */
#include "app/features/merchant/books/data/merchant_books_http.h"

#include "app/core/network/http_types.h"
#include "app/core/network/mapped_send.h"

// The server's own code comes before the status: a 404 whose error.code is "closed" gives
// "closed", while one with an empty or non-text code gives "not_found".
MerchantDataException merchantDataExceptionOf(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& error = failure.response()->body[u"error"];
        const json::Value& code = error[u"code"];
        if (error.isObject() && code.isString() && !code.toString().isEmpty()) return MerchantDataException(code.toString());
    }
    if (failure.status() == 404) return MerchantDataException(QStringLiteral("not_found"));
    return MerchantDataException(QStringLiteral("unavailable"));
}

QCoro::Task<json::Value> merchantBooksGet(std::shared_ptr<HttpClient> client, QString path,
                                          std::vector<std::pair<QString, QString>> query) {
    HttpRequest request;
    request.method = "GET";
    request.path = std::move(path);
    request.query = std::move(query);
    // The task is held in a local and moved into the await.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& e) { return merchantDataExceptionOf(e); });
    HttpResponse reply = co_await std::move(sending);
    co_return reply.body;
}
