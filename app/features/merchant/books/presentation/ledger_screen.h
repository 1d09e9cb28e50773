#pragma once

// The merchant's book: one workspace page with the Profit, Movements and Customers & credit
// tabs. The tab and the category filter live for the run; everything else is the tab's own
// and starts afresh whenever the tab is shown.

#include <QWidget>

#include "app/core/di/provider_container.h"

QWidget* makeMerchantLedgerScreen(di::ProviderContainer& c);
// The Profit tab: the 30-day report, the latest reviews, the trust and export panels, then
// the active days of the last 60.
QWidget* makeLedgerProfitTab(di::ProviderContainer& c);
// The third tab until the credit pages exist.
QWidget* makeLedgerCustomersTab(di::ProviderContainer& c);
