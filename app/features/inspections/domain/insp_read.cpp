/*
 * Turns the key of a strict field holding the wrong kind into a thrown InspReadError.
 */
#include "app/features/inspections/domain/insp_read.h"

namespace insp {

InspReadError::InspReadError(const QString& key)
    : std::runtime_error("inspection record: \"" + key.toStdString() + "\" has the wrong kind") {}

void refuseInspValue(QStringView key) { throw InspReadError(key.toString()); }

}  // namespace insp
