#pragma once

// How the books' repositories talk to the shared client: one code for a failure, one GET.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/http_client.h"
#include "app/features/merchant/domain/merchant_records.h"

// A failure of the shared client as one code: the body's non-empty `error.code`, else
// "not_found" for 404, else "unavailable" (no reply included).
MerchantDataException merchantDataExceptionOf(const HttpFailure& failure);
// One GET through the shared client, its reply body; only the client's failures are mapped.
QCoro::Task<json::Value> merchantBooksGet(std::shared_ptr<HttpClient> client, QString path,
                                          std::vector<std::pair<QString, QString>> query = {});
