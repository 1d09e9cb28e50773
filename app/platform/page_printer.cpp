/*
 * Forwards both print calls to the on-demand print library; each signature written here must match
 * the exported function's, because the look-up knows only the name.
 */
#include "app/platform/page_printer.h"

#include "app/core/loader/on_demand_library.h"

namespace platform {

QCoro::Task<bool> systemPrintDialog(QWidget* context, QPrinter* printer) {
    return loader::onDemandFunction<QCoro::Task<bool>(QWidget*, QPrinter*)>(loader::OnDemandLibrary::print, "appPrintSystemDialog")(context, printer);
}

// A plain function and no coroutine, so a failed load throws at the call, before there is a task
// to await.
QCoro::Task<PrintOutcome> printPage(QWidget* context, PrintJob job, PrintDialog ask) {
    return loader::onDemandFunction<QCoro::Task<PrintOutcome>(QWidget*, PrintJob, PrintDialog)>(loader::OnDemandLibrary::print, "appPrintPage")(
        context, std::move(job), std::move(ask));
}

}  // namespace platform
