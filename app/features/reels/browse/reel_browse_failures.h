#pragma once

// How the curated lists (home sections, collections) class a transport failure: 404 and
// 403 first, then time-outs and dropped connections, then by status (below 500 refused,
// none or 500 and above the network).

#include "app/core/json/json_value.h"

class HttpFailure;

enum class ReelBrowseFailure { unavailable, network };
ReelBrowseFailure reelBrowseFailureOf(const HttpFailure& failure);

// Strict reading steps of the curated replies; each throws ReelFormatError naming `what`.
namespace reel_browse_json {
qint64 requiredNumber(const json::Object& map, const char* key, const char* what);
bool requiredBool(const json::Object& map, const char* key, const char* what);
const json::Object& requiredObject(const json::Object& map, const char* key, const char* what);
const json::Array& requiredArray(const json::Object& map, const char* key, const char* what);
// The elements of a list that must all be objects.
std::vector<json::Object> requiredObjects(const json::Object& map, const char* key, const char* what);
const json::Object& bodyObject(const json::Value& body, const char* what);
}  // namespace reel_browse_json
