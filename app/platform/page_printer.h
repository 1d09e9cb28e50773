#pragma once

// Printing through the system's print dialog. Qt Print Support sits in the on-demand print
// library: these functions load it on first use (and throw OnDemandLibraryMissing when it is
// missing).

#include <QPageLayout>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// Shows the printer's set-up for `printer`; true when the user asked to print.
using PrintDialog = std::function<QCoro::Task<bool>(QWidget* context, QPrinter* printer)>;

// The system's print dialog over `context`'s window.
QCoro::Task<bool> systemPrintDialog(QWidget* context, QPrinter* printer);

struct PrintJob {
    QString docName;
    // Sets the page up before the dialog.
    std::function<void(QPagedPaintDevice& page)> setUpPage;
    // Sets it up again after the dialog (full page off), whatever the printer proposed.
    bool samePageAfterDialog = false;
    // Draws the one page; `layout` and `dpi` are the printer's.
    std::function<void(QPainter& painter, const QPageLayout& layout, int dpi)> draw;
};

enum class PrintOutcome { printed, notAsked, printerFailed };

// A high-resolution print of one page after `ask` (the system dialog when empty).
QCoro::Task<PrintOutcome> printPage(QWidget* context, PrintJob job, PrintDialog ask = {});

}  // namespace platform
