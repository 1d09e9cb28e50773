#include "app/features/reels/browse/reel_browse_failures.h"

#include "app/core/network/http_types.h"
#include "app/features/reels/domain/feed_reel.h"

ReelBrowseFailure reelBrowseFailureOf(const HttpFailure& f) {
    const int status = f.status();
    if (status == 404 || status == 403) return ReelBrowseFailure::unavailable;
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) return ReelBrowseFailure::network;
    if (status > 0 && status < 500) return ReelBrowseFailure::unavailable;
    return ReelBrowseFailure::network;
}

namespace reel_browse_json {

namespace {
[[noreturn]] void reelBrowseRefuse(const char* what, const char* key, const char* must) {
    throw ReelFormatError(std::string(what) + "." + key + " must be " + must);
}
}  // namespace

qint64 requiredNumber(const json::Object& map, const char* key, const char* what) {
    const json::Value* v = map.find(key);
    const auto n = v ? reel_json::truncated(*v) : std::nullopt;
    if (!n) reelBrowseRefuse(what, key, "a number");
    return *n;
}

bool requiredBool(const json::Object& map, const char* key, const char* what) {
    const json::Value* v = map.find(key);
    if (!v || !v->isBool()) reelBrowseRefuse(what, key, "a bool");
    return v->toBool();
}

const json::Object& requiredObject(const json::Object& map, const char* key, const char* what) {
    const json::Value* v = map.find(key);
    if (!v || !v->isObject()) reelBrowseRefuse(what, key, "an object");
    return v->toObject();
}

const json::Array& requiredArray(const json::Object& map, const char* key, const char* what) {
    const json::Value* v = map.find(key);
    if (!v || !v->isArray()) reelBrowseRefuse(what, key, "a list");
    return v->toArray();
}

std::vector<json::Object> requiredObjects(const json::Object& map, const char* key, const char* what) {
    std::vector<json::Object> out;
    for (const json::Value& item : requiredArray(map, key, what)) {
        if (!item.isObject()) reelBrowseRefuse(what, key, "a list of objects");
        out.push_back(item.toObject());
    }
    return out;
}

const json::Object& bodyObject(const json::Value& body, const char* what) {
    if (!body.isObject()) throw ReelFormatError(std::string(what) + " must be an object");
    return body.toObject();
}

}  // namespace reel_browse_json
