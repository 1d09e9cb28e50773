#pragma once

// The one way a repository sends: one exchange through the client, a failed one thrown as what
// the repository makes of it (`toError`, the feature's own error), so its callers see only that.

#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "app/core/network/http_client.h"
#include "app/core/network/http_types.h"

// `toError(failure)` gives the error to throw, or throws it itself; a failure it lets through
// goes on as it came.
template <class ToError>
QCoro::Task<HttpResponse> sendMapped(std::shared_ptr<HttpClient> client, HttpRequest request, ToError toError) {
    try {
        auto sending = client->send(std::move(request));
        co_return co_await std::move(sending);
    } catch (const HttpFailure& failure) {
        if constexpr (std::is_void_v<std::invoke_result_t<ToError&, const HttpFailure&>>) {
            toError(failure);
            throw;
        } else {
            throw toError(failure);
        }
    }
}
