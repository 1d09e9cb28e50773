/*
 * Holds the state of an asynchronous value, built only through the three factories and read
 * through const accessors. Data is independent of the other states: it may accompany loading or an
 * error, so readers must not take hasData() to mean success.
 */
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace di {

// Loading / data / error of an asynchronous value. While reloading it keeps the
// previous data, so screens can keep showing it beside a spinner.
template <class T>
class AsyncValue {
public:
    static AsyncValue loading(std::optional<T> previous = std::nullopt) {
        AsyncValue v;
        v.loading_ = true;
        v.data_ = std::move(previous);
        return v;
    }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.data_ = std::move(value);
        return v;
    }
    // If a reload fails with 5 as the previous value, hasError() and hasData() are both true and
    // valueOrNull() still points to 5.
    static AsyncValue error(std::exception_ptr e, QString message, std::optional<T> previous = std::nullopt) {
        AsyncValue v;
        v.error_ = std::move(e);
        v.errorMessage_ = std::move(message);
        v.data_ = std::move(previous);
        return v;
    }

    bool isLoading() const { return loading_; }
    bool hasError() const { return bool(error_); }
    bool hasData() const { return data_.has_value(); }
    // The pointer refers into this object and must not be kept after it is replaced or destroyed.
    const T* valueOrNull() const { return data_ ? &*data_ : nullptr; }
    const std::optional<T>& data() const { return data_; }
    std::exception_ptr error() const { return error_; }
    const QString& errorMessage() const { return errorMessage_; }

private:
    AsyncValue() = default;
    bool loading_ = false;
    std::optional<T> data_;
    std::exception_ptr error_;
    QString errorMessage_;
};

}  // namespace di
