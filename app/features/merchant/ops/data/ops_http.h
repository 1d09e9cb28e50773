#pragma once

// What the store-operations and pay-code repositories share on the wire.

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/core/network/http_client.h"

namespace ops_http {

HttpRequest request(const char* method, QString path, std::optional<json::Value> body = std::nullopt);
// `data` as the single record an operation needs, else "malformed".
const json::Object& record(const json::Value& data);
// base + the id as one segment + tail; a refused id fails with the code of `codeOf`, nothing sent.
QString idPath(const QString& base, const QString& id, const QString& tail, QString (*codeOf)(const HttpFailure&));
// The reply's `data`; a failed exchange becomes MerchantDataException(codeOf(failure)).
QCoro::Task<json::Value> data(std::shared_ptr<HttpClient> client, HttpRequest request, QString (*codeOf)(const HttpFailure&));
// The plain code of a failure: the body's error.code, "not_found" for 404, else "unavailable".
QString plainCode(const HttpFailure& failure);

}  // namespace ops_http
