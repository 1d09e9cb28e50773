#pragma once

// The tasks repository over the loopback backend, as the tests of this folder use it.

#include <memory>

#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/features/agents/tasks/tasks_repository.h"
#include "tools/fake_backend/fake_backend.h"

inline std::shared_ptr<HttpTasksRepository> httpTasksOver(const FakeBackend& backend) {
    HttpOptions o;
    o.baseUrl = backend.baseUrl();
    return std::make_shared<HttpTasksRepository>(buildPlainClient(o));
}
