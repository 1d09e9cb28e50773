/*
 * Defines the logging category that the storage code's warnings go to.
 */
#include "app/core/storage/storage_log.h"

Q_LOGGING_CATEGORY(lcStorage, "corvelpay.storage")
