#pragma once

#include <QString>

// The ledger tests' Arabic texts, written as UTF-16 literals.
inline QString u(const char16_t* s) { return QString::fromUtf16(s); }
