// The bare baseline of the reading benchmarks: one RapidJSON SAX pass over a reply, with the
// core parser's flags (numbers as text, UTF-8 checked), counting events and building nothing.
#pragma once

#include <QByteArray>

#include <rapidjson/reader.h>

#include <cstddef>
#include <stdexcept>

namespace bench {

struct SaxEventCounter : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SaxEventCounter> {
    std::size_t events = 0;
    bool Default() {
        ++events;
        return true;
    }
};

inline std::size_t saxPass(const QByteArray& bytes) {
    SaxEventCounter handler;
    rapidjson::Reader reader;
    rapidjson::StringStream ss(bytes.constData());
    if (reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag>(ss, handler).IsError())
        throw std::runtime_error("parse");
    return handler.events;
}

}  // namespace bench
