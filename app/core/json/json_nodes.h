// The out-of-line parts of values, shared by the values and the parser.
#pragma once

#include "app/core/json/json_value.h"

namespace json {

namespace detail {
struct StringNode : Node {
    QString value;
};
struct NumberNode : Node {
    QByteArray value;
};
struct ArrayNode : Node {
    Array value;
};
struct ObjectNode : Node {
    Object value;
};
}  // namespace detail


}  // namespace json
