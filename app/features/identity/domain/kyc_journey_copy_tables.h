#pragma once

#include <vector>

struct KycCopyRow {
    const char* key;
    const char16_t* en;
    const char16_t* ar;
};

// The built-in texts of every journey page, and the configured ones that win over them.
const std::vector<KycCopyRow>& kycFallbackCopyRows();
const std::vector<KycCopyRow>& kycConfiguredCopyRows();
