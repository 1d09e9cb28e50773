#pragma once

#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/domain/books_records.h"

// Today's brief: what falls due, what is overdue, what came in today and the biggest open
// amount. Takes no space while loading, after a failure, or when nothing is due, overdue or
// collected. No actions.
QWidget* makeMerchantBriefCard(di::ProviderContainer& c);
// The card for one brief (null when it would take no space).
QWidget* merchantBriefCardFor(const DailyBrief& brief);
