#pragma once

// What every reply-reader fuzz target shares: the input read as a reply, then each object
// and value in it handed to the target's readers. A reader may refuse what it reads (it
// throws); it may not crash, hang or touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "app/core/json/json_value.h"

namespace fuzzing {

using Readers = void (*)(const json::Value& value, const json::Object& object);

// Parses the input; hands the readers the root and every nested value (a bounded number,
// depth first), each with its object (empty for a value that is none).
int runReaders(const uint8_t* data, size_t size, Readers readers);

template <class F>
void attempt(F&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

}  // namespace fuzzing
