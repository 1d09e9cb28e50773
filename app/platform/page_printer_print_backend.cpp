// Qt Print Support behind the page printer (the on-demand print library).
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>


#include <memory>

#include "app/platform/dialog_await.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/page_printer.h"

namespace {

// Coroutines get C++ names: a C name would be given to each of their parts.
QCoro::Task<bool> qtPrintDialog(QWidget* context, QPrinter* printer) {
    auto* dialog = new QPrintDialog(printer, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // Resumes once the dialog is done, accepted, cancelled or destroyed with its window.
    platform::DialogFinished finished(dialog);
    const int result = co_await finished;
    co_return result == QDialog::Accepted;
}

QCoro::Task<platform::PrintOutcome> qtPrintPage(QWidget* context, platform::PrintJob job, platform::PrintDialog ask) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(job.docName);
    if (job.setUpPage) job.setUpPage(*printer);
    auto asked = ask ? ask(context, printer.get()) : qtPrintDialog(context, printer.get());
    const bool go = co_await std::move(asked);
    if (!go) co_return platform::PrintOutcome::notAsked;
    if (job.samePageAfterDialog) {
        printer->setFullPage(false);
        if (job.setUpPage) job.setUpPage(*printer);
    }
    QPainter p;
    if (!p.begin(printer.get())) co_return platform::PrintOutcome::printerFailed;
    if (job.draw) job.draw(p, printer->pageLayout(), printer->resolution());
    p.end();
    co_return platform::PrintOutcome::printed;
}

}  // namespace

// C linkage only keeps the names plain for the loader's look-up; both sides are C++.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
APP_ON_DEMAND_EXPORT QCoro::Task<bool> appPrintSystemDialog(QWidget* context, QPrinter* printer) { return qtPrintDialog(context, printer); }

APP_ON_DEMAND_EXPORT QCoro::Task<platform::PrintOutcome> appPrintPage(QWidget* context, platform::PrintJob job, platform::PrintDialog ask) {
    return qtPrintPage(context, std::move(job), std::move(ask));
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
