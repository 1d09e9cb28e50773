/*
 * Keeps header fields in a flat list that is searched from the front. The constructor and merge
 * both go through set, so a name occurs at most once whatever its case, and the later value wins.
 */
#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

// Header fields with case-insensitive names, in the order they were set.
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields) {
        for (const auto& f : fields) set(f.first, f.second);
    }

    // Replaces any field of the same name.
    void set(const QByteArray& name, const QByteArray& value) {
        for (auto& f : fields_) {
            if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
                // Only the value changes: the field keeps its place and the spelling it was first
                // set with, so setting "accept" after "Accept" still lists "Accept".
                f.second = value;
                return;
            }
        }
        fields_.emplace_back(name, value);
    }
    void remove(const QByteArray& name) {
        std::erase_if(fields_, [&](const Field& f) { return f.first.compare(name, Qt::CaseInsensitive) == 0; });
    }
    // A field set to an empty value still counts as present: the result then holds an empty array,
    // and contains gives true.
    std::optional<QByteArray> value(const QByteArray& name) const {
        for (const auto& f : fields_)
            if (f.first.compare(name, Qt::CaseInsensitive) == 0) return f.second;
        return std::nullopt;
    }
    bool contains(const QByteArray& name) const { return value(name).has_value(); }
    // Fields of `other` replace or join these.
    void merge(const HttpHeaders& other) {
        for (const auto& f : other.fields_) set(f.first, f.second);
    }
    const std::vector<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.empty(); }

private:
    std::vector<Field> fields_;
};
