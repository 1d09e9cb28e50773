#pragma once

// What the collection pages decide apart from widgets: the typed amount, the invoice status
// table (label, tone, actions), the channel rows, the instalment row texts and tones, and
// the client sheet's figures. Tested as tables.

#include <QColor>
#include <QDate>
#include <QString>

#include <optional>

#include "app/features/merchant/books/domain/collect_records.h"

namespace books {

// The amount field to minor units: trimmed, every "," dropped, then ASCII digits with an
// optional "." and one or two decimals; none for anything else or beyond 64 bits.
std::optional<qint64> typedAmountMinor(const QString& text);

// "Enter a description and a valid amount." unless the trimmed description has 3 characters
// and the amount is at least 1 minor unit.
bool collectInputAcceptable(const QString& description, const std::optional<qint64>& amountMinor);
QString collectInputRefusedText();
QString collectSaveFailedText();
// The trimmed text, none when nothing is left.
std::optional<QString> optionalField(const QString& text);

struct InvoiceActions {
    bool send = false;
    bool copy = false;
    bool cancel = false;
    bool any() const { return send || copy || cancel; }
};
// The status in words; "Unknown status" for a code the screens do not know.
QString invoiceStatusLabel(const QString& status);
bool isKnownInvoiceStatus(const QString& status);
// Teal, amber or red (bold); none for a status without a tone (grey, regular).
std::optional<QColor> invoiceStatusTone(const QString& status);
InvoiceActions invoiceActions(const MerchantInvoice& invoice);
// The status label, then " · " and the buyer name when there is one.
QString invoiceStatusLine(const MerchantInvoice& invoice);

QString channelTitle(SendChannel c);
// What a send that brought back the pay link says (the link is on the clipboard then).
QString invoiceSentWords(SendChannel c);
// "Free", or "Uses n message credits".
QString channelCreditLine(SendChannel c);
QString channelIcon(SendChannel c);
QString creditsLine(qint64 balance);

QString instalmentStatusLabel(const QString& status);
// Teal for collected, amber for overdue, grey for skipped; none otherwise.
std::optional<QColor> instalmentTone(const QString& status);
// Due part, status label and reminders part (the present ones), joined by " · ".
QString instalmentSecondLine(const InstalmentRow& row);
QString planCustomer(const InstalmentPlanDetail& plan);
QString planTitle(const InstalmentPlanDetail& plan);

// A new plan's first due day and the picker's bounds, from the sheet's opening moment.
QDate planDefaultFirstDue(const QDateTime& opened);
QDate planPickerFirst(const QDateTime& now);
QDate planPickerLast(const QDateTime& now);
// YYYY-MM-DD.
QString planDayText(const QDate& day);

// "62 / 100", "3 / 4", "5 days" (rounded half away from zero).
QString averageDelayText(double days);
QString clientSheetTitleFallback();
QColor labelColor(const ClientLabel& label);

}  // namespace books
