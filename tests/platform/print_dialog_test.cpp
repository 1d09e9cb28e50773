// The system print dialog ends the print step whichever way it closes: a sheet that waits on
// it (busy until then) becomes usable again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <QtPrintSupport/QPrinter>

#include "app/platform/page_printer.h"
#include "support/run_task.h"

namespace {

// Looks the dialog up by class name among the top-level windows, as printPage() doesn't hand it
// out. Hidden ones are skipped, so a dialog that has closed isn't taken for a new one. Returns
// null until one is showing, which makes it fit for polling.
QDialog* openPrintDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QPrintDialog") && w->isVisible()) return static_cast<QDialog*>(w);
    return nullptr;
}

TEST(PrintDialog, ThePrintStepEndsWhenTheDialogCloses) {
    struct Case {
        const char* name;
        int result;
    };
    // Both ways of closing run through the same steps with a fresh window, folder and job, so a
    // file from one round can't satisfy the other.
    for (const Case c : {Case{"cancelled", QDialog::Rejected}, Case{"accepted", QDialog::Accepted}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        platform::PrintJob job;
        job.docName = QStringLiteral("test-page");
        // The page goes to a file: a test never prints on paper.
        job.setUpPage = [pdf](QPagedPaintDevice& page) {
            // The cast relies on the print step passing a QPrinter as the paged device; output
            // format and file name are set through that class.
            auto& printer = static_cast<QPrinter&>(page);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        job.draw = [](QPainter& p, const QPageLayout&, int) { p.drawText(QPointF(10, 10), QStringLiteral("page")); };
        auto printing = test_support::startTask(platform::printPage(&window, job));
        QDialog* dialog = nullptr;
        // The task is started but not awaited, so spinning the event loop is what lets the dialog
        // appear. The condition also stores the pointer for use below.
        ASSERT_TRUE(test_support::spinUntil([&] { return (dialog = openPrintDialog()) != nullptr; }));
        EXPECT_FALSE(printing->done);
        // Ends the dialog with the wanted result directly, without a click on a button whose text
        // or place depends on the desktop.
        dialog->done(c.result);
        ASSERT_TRUE(test_support::spinUntil([&] { return printing->done; })) << "the print step never ended";
        ASSERT_FALSE(printing->error);
        if (c.result == QDialog::Rejected) {
            EXPECT_EQ(printing->value, platform::PrintOutcome::notAsked);
            // A cancelled dialog must leave no output, not even an empty file.
            EXPECT_FALSE(QFileInfo::exists(pdf));
        } else {
            EXPECT_EQ(printing->value, platform::PrintOutcome::printed);
            EXPECT_GT(QFileInfo(pdf).size(), 0);
        }
    }
}

// A window that goes while the dialog is open ends the step too, with nothing printed.
TEST(PrintDialog, AWindowClosedUnderTheDialogEndsTheStep) {
    // Created on the heap because the test itself destroys the window in the middle of the step.
    auto* window = new QWidget;
    window->show();
    platform::PrintJob job;
    QTemporaryDir dir;
    // The path is worked out now and kept inside the lambda. No draw function is set, as this job
    // should end before a page is drawn.
    job.setUpPage = [file = dir.filePath(QStringLiteral("page.pdf"))](QPagedPaintDevice& page) {
        auto& printer = static_cast<QPrinter&>(page);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    };
    auto printing = test_support::startTask(platform::printPage(window, job));
    ASSERT_TRUE(test_support::spinUntil([&] { return openPrintDialog() != nullptr; }));
    // No result is given to the dialog here, so the step has to end because its window is gone;
    // otherwise the wait below would run out.
    delete window;
    ASSERT_TRUE(test_support::spinUntil([&] { return printing->done; }));
    EXPECT_EQ(printing->value, platform::PrintOutcome::notAsked);
}

}  // namespace
