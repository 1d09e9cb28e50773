#pragma once

// Starts the loopback fake backend for a test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "app/core/network/transfer_address.h"
#include "support/run_task.h"
#include "tools/fake_backend/fake_backend.h"

namespace test_support {

// The transfer check of tests against a loopback server: what the application allows, plus
// plain http to 127.0.0.1.
TransferAddressCheck loopbackTransfers();

// A started backend; fails the test when no port could be had.
std::unique_ptr<FakeBackend> startFakeBackend();

}  // namespace test_support
