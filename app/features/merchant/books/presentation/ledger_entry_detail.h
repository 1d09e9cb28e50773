#pragma once

#include <QWidget>

#include "app/features/merchant/books/domain/books_records.h"

// The read-only sheet of one ledger entry: header, the detail lines and the ledger's note.
QWidget* makeLedgerEntryDetail(const MerchantLedgerEntry& entry);
// Opens it as a bottom sheet over `context`; it closes when dismissed.
void showLedgerEntryDetail(QWidget* context, const MerchantLedgerEntry& entry);
