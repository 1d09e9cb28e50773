#pragma once

// What every reply-reader fuzz target shares: the input read as a reply, then each object
// and value in it handed to the target's readers. A reader may refuse what it reads (it
// throws); it may not crash, hang or touch memory it does not own.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>

#include <QObject>

#include "app/core/json/json_value.h"

namespace fuzzing {

using Readers = void (*)(const json::Value& value, const json::Object& object);

// Parses the input; hands the readers the root and every nested value (a bounded number,
// depth first), each with its object (empty for a value that is none).
int runReaders(const uint8_t* data, size_t size, Readers readers);

// What a reader gave: a widget or other object it made for its caller is deleted, as the
// caller would; values go out of scope.
template <class T>
void drop(T&& made) {
    using D = std::decay_t<T>;
    if constexpr (std::is_pointer_v<D>) {
        if constexpr (std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<D>>> &&
                      !std::is_const_v<std::remove_pointer_t<D>>)
            delete made;
    }
}

template <class F>
void attempt(F&& read) {
    try {
        read();
    } catch (const std::exception&) {
    }
}

}  // namespace fuzzing
