#include "app/platform/page_printer.h"

#include "app/platform/on_demand_library.h"

namespace platform {

QCoro::Task<bool> systemPrintDialog(QWidget* context, QPrinter* printer) {
    return onDemandFunction<QCoro::Task<bool>(QWidget*, QPrinter*)>(OnDemandLibrary::print, "appPrintSystemDialog")(context, printer);
}

QCoro::Task<PrintOutcome> printPage(QWidget* context, PrintJob job, PrintDialog ask) {
    return onDemandFunction<QCoro::Task<PrintOutcome>(QWidget*, PrintJob, PrintDialog)>(OnDemandLibrary::print, "appPrintPage")(
        context, std::move(job), std::move(ask));
}

}  // namespace platform
