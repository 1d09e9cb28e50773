#pragma once

// How the expert and shipping replies are read: through core's forms, a field taking its first
// key and the second only when the first is absent or null (`ContractRead::firstOf`). A strict
// field of another kind throws InspReadError (the whole record fails), never a feature code.

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <stdexcept>

#include "app/core/contracts/contract_read.h"

namespace insp {

class InspReadError : public std::runtime_error {
public:
    explicit InspReadError(const QString& key);
};

[[noreturn]] void refuseInspValue(QStringView key);
using InspStrict = StrictRead<&refuseInspValue>;

using ReadKeys = std::initializer_list<const char*>;

}  // namespace insp
