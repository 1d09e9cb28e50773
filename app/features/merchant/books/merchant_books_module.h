#pragma once

#include "app/core/bootstrap/feature_module.h"

// The merchant's books: the ledger pages, the reports page and today's brief card.
const FeatureModule& merchantBooksModule();
