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

#include "support/run_task.h"
#include "tools/fake_backend/fake_backend.h"

namespace test_support {

// A started backend; fails the test when no port could be had.
std::unique_ptr<FakeBackend> startFakeBackend();

}  // namespace test_support
