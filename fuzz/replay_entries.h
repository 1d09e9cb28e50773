#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzEntry {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

// Ends with a row of nulls.
extern const FuzzEntry kFuzzEntries[];
