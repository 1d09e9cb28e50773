/*
 * Builds the merchant's reports page from two panels: a trust summary read from a provider, and an
 * export that fetches the deals table as CSV and puts it on the clipboard. The trust part depends
 * on the provider's value alone and is handed to an async section as a builder. The export keeps
 * its state in busy_, rowCount_ and error_, and render() turns that state into widgets, so a
 * change of state has to be followed by a render(). A press goes through startExport() into the
 * coroutine run(), which may resume after the panel is gone.
 */
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/books/presentation/reports_screen.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/widgets/app_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"

namespace {

QWidget* reportsTrustPanel(const TrustLevel& t) {
    auto* panel = new DomainPanel(tr2(QStringLiteral("مستوى ثقتك"), QStringLiteral("Your trust level")));
    panel->setObjectName(QStringLiteral("merchantTrustPanel"));
    QVBoxLayout* b = panel->body();
    b->addWidget(new DomainStatRow(tr2(QStringLiteral("المستوى"), QStringLiteral("Level")), books::trustLevelLabel(t.trustLevel),
                                   books_look::green()));
    b->addWidget(new DomainStatRow(tr2(QStringLiteral("صفقاتٌ أتممتها"), QStringLiteral("Deals completed")),
                                   QString::number(t.completedTrades)));
    b->addWidget(new DomainStatRow(tr2(QStringLiteral("متوسّط تقييمك"), QStringLiteral("Average rating")),
                                   QString::number(t.avgRating, 'f', 1)));
    // The row is added for a rate above zero and left out otherwise. The value is already a
    // percentage and is not multiplied: 2.5 shows as "2.5%".
    if (t.disputeRatePct > 0) {
        b->addWidget(new DomainStatRow(tr2(QStringLiteral("نسبة النزاعات"), QStringLiteral("Dispute rate")),
                                       QString::number(t.disputeRatePct, 'f', 1) + u'%', books_look::orange()));
    }
    // The line splits two independent measures: trustLevel and its signals above, kycLevel and
    // dataVerified below. A new row belongs on the side of the measure it describes, or the note
    // under the line stops being true.
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    b->addWidget(rule);
    QWidget* note = domain_look::text(tr2(QStringLiteral("مستوى الثقة شيءٌ وتوثيق هويّتك شيءٌ آخر. أحدهما لا يُغني عن الآخر."),
                                          QStringLiteral("Trust level is one thing and identity verification is another. Neither replaces the other.")),
                                      12, 400, 4, domain_look::textMuted());
    note->setObjectName(QStringLiteral("trustNotKyc"));
    b->addWidget(note);
    b->addWidget(new DomainStatRow(tr2(QStringLiteral("درجة توثيق هويّتك"), QStringLiteral("Identity verification level")),
                                   QString::number(t.kycLevel)));
    b->addWidget(new DomainStatRow(tr2(QStringLiteral("بياناتك موثّقة"), QStringLiteral("Your data is verified")),
                                   t.dataVerified ? tr2(QStringLiteral("نعم"), QStringLiteral("Yes")) : tr2(QStringLiteral("لا"), QStringLiteral("No")),
                                   t.dataVerified ? books_look::green() : domain_look::textMuted()));
    return panel;
}

}  // namespace

QWidget* makeMerchantTrustPanel(di::ProviderContainer& c) {
    // The builder captures nothing, so it holds no reference that could go stale between two
    // values. isLoading() is tested ahead of the data, so a value that is loading gives the gap
    // whatever else it carries.
    return new BooksAsyncSection<TrustLevel>(c, merchantTrustLevelProvider, [](const di::AsyncValue<TrustLevel>& v) -> QWidget* {
        // Silent while loading and after a failure.
        if (v.isLoading() || v.hasError() || !v.hasData()) return books_ui::gap(8);
        return reportsTrustPanel(*v.data());
    });
}

MerchantExportPanel::MerchantExportPanel(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("merchantExportPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new DomainPanel(tr2(QStringLiteral("تصدير الصفقات"), QStringLiteral("Export deals")));
    outer->addWidget(panel);
    panel->body()->addWidget(domain_look::text(tr2(QStringLiteral("يُنسخ جدول صفقاتك كاملًا لتلصقه في أيّ برنامج جداول."),
                                                   QStringLiteral("Copies your whole deals table to paste into any spreadsheet.")),
                                               13, 400, 3, domain_look::textSecondary()));
    // A layout of its own between the explanation and the button, so render() can empty it without
    // touching the rest of the panel.
    status_ = new QVBoxLayout;
    status_->setContentsMargins(0, 0, 0, 0);
    panel->body()->addLayout(status_);
    button_ = new QPushButton(tr2(QStringLiteral("انسخ الجدول"), QStringLiteral("Copy the table")));
    button_->setObjectName(QStringLiteral("exportCsv"));
    styleAsGoldOutlineButton(button_);
    button_->setMinimumHeight(40);
    button_->setCursor(Qt::PointingHandCursor);
    connect(button_, &QPushButton::clicked, this, [this] { startExport(); });
    panel->body()->addWidget(button_);
    // Has to come last: render() writes to both status_ and button_, which are null until the
    // lines above have run.
    render();
}

// Rebuilds the status lines from scratch, so calling it twice gives the same result. takeAt(0)
// hands the layout item over to the caller, and the item does not own its widget, so both are
// deleted; without the first delete the old line would stay on the panel, outside the layout.
void MerchantExportPanel::render() {
    while (QLayoutItem* item = status_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Tests whether a count exists, not its size, so an export of 0 rows still reports "0 rows
    // copied."
    if (rowCount_) {
        QWidget* lines = domain_look::text(tr2(QStringLiteral("نُسخ ") + QString::number(*rowCount_) + QStringLiteral(" سطرًا."),
                                               QString::number(*rowCount_) + QStringLiteral(" rows copied.")),
                                           13, 600, 2, books_look::green());
        lines->setObjectName(QStringLiteral("exportLines"));
        status_->addWidget(lines);
        workspace_ui::showWithParent(lines);
    }
    if (error_) {
        QWidget* e = domain_look::text(*error_, 13, 600, 3, QColor(0xFF, 0x52, 0x52));
        e->setObjectName(QStringLiteral("exportError"));
        status_->addWidget(e);
        workspace_ui::showWithParent(e);
    }
    button_->setEnabled(!busy_);
    symbols::setButtonIcon(button_, busy_ ? QStringLiteral("hourglass_top") : QStringLiteral("table_chart"));
}

// Dropping the task does not stop the work: a QCoro task starts at once and runs on without its
// handle. run() raises busy_ before its first suspension, so the flag is already up when this
// returns and the next press meets it.
void MerchantExportPanel::startExport() {
    if (busy_) return;
    auto t = run(this, container_);
    Q_UNUSED(t);
}

// Static, with a QPointer instead of this, because the panel can be deleted while the request is
// out. The pointer then reads null, whereas a member coroutine would resume on a dead object.
QCoro::Task<> MerchantExportPanel::run(QPointer<MerchantExportPanel> self, di::ProviderContainer* c) {
    self->busy_ = true;
    self->error_.reset();
    self->render();
    std::shared_ptr<MerchantReportsRepository> repository = c->read(merchantReportsRepositoryProvider);
    std::optional<QString> csv;
    // The catch blocks only note the failure and leave self alone; the panel may have gone during
    // the wait, so it is touched again after the check below.
    bool failed = false;
    try {
        auto t = repository->exportTradesCsv();
        csv = co_await std::move(t);
    } catch (const MerchantDataException&) {
        failed = true;
    } catch (...) {
        failed = true;
    }
    // Left the page: nothing is copied and nothing is shown.
    if (!self) co_return;
    self->busy_ = false;
    if (failed || !csv) {
        self->error_ = books::genericFailureText();
        self->render();
        co_return;
    }
    self->rowCount_ = books::exportRowCount(*csv);
    self->render();
    std::shared_ptr<platform::ClipboardService> clipboard = c->read(platform::clipboardServiceProvider);
    bool copied = false;
    try {
        clipboard->setText(*csv);
        // Success is judged by reading the text back and comparing it, and a throw leaves copied
        // false. The row count is already on the panel by then, so the snack alone tells whether
        // the copy worked.
        copied = clipboard->text() == *csv;
    } catch (...) {
    }
    showAppSnack(self->window(), copied ? tr2(QStringLiteral("نُسخ الجدول."), QStringLiteral("Table copied."))
                                        : tr2(QStringLiteral("صدر التقرير لكن تعذّر نسخه إلى الحافظة."),
                                              QStringLiteral("The report was produced but could not be copied to the clipboard.")));
}

QWidget* makeMerchantReportsScreen(di::ProviderContainer& c) {
    QVBoxLayout* col = nullptr;
    QScrollArea* body = workspace_ui::scrollPage(&col);
    body->setObjectName(QStringLiteral("merchantReportsList"));
    col->setContentsMargins(16, 12, 16, 12);
    col->addWidget(makeMerchantTrustPanel(c));
    col->addWidget(new MerchantExportPanel(c));
    // Room for the frame's navigation.
    col->addSpacing(72);
    col->addStretch();
    // The desktop's pull to refresh: the trust level fetches again, nothing waits for it.
    auto* refresh = new QShortcut(QKeySequence::Refresh, body);
    di::ProviderContainer* container = &c;
    // The lambda copies the container's address, so the container has to outlive the page. Passing
    // body as the context ends the connection when the page is deleted.
    QObject::connect(refresh, &QShortcut::activated, body, [container] { container->invalidate(merchantTrustLevelProvider); });
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("تقاريري"), QStringLiteral("My reports"));
    frame.body = body;
    frame.currentKey = QStringLiteral("merchant.reports");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantReportsScreen"));
    return page;
}
