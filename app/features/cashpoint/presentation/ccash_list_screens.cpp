/*
 * Shows the cash point's book, customers and shifts as three list screens on one shared page, plus
 * today's summary with a CSV export and a sheet for the shift setting. Each screen binds a
 * provider, turns its value into tile rows and tells the page to show rows, loading or an error.
 * Refreshing only invalidates the provider; the binding does the redrawing. Tapped rows are found
 * again by key in the screen's own copy of the last loaded list. The coroutines take window,
 * container handle and texts before they suspend, because the widget may be gone when they resume.
 */
#include "app/features/cashpoint/presentation/ccash_list_screens.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_debts.h"
#include "app/features/cashpoint/presentation/ccash_record_sheet.h"
#include "app/core/di/live_container.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

using namespace ccash;

namespace {

QString listsExportText() { return tr2(QStringLiteral("صدّر الدفتر"), QStringLiteral("Export the book")); }

}  // namespace

namespace ccash {

// Builds a row from an entry whose fields are largely optional. The title falls back from the type
// label to the raw type and then to a dash.
CcashTileRow bookRow(const CcashBookEntry& e, int index) {
    CcashTileRow r;
    // The key is the entry's position in the loaded list, so the same entry can have another key
    // after a reload. Don't use it as a lasting identity.
    r.key = QStringLiteral("bookEntry_%1").arg(index);
    r.title = e.typeLabel.value_or(e.type.value_or(QStringLiteral("—")));
    // Only the parts that exist are joined, so an entry with just a date or just notes shows no
    // stray separator, and one with neither has an empty subtitle.
    QStringList parts;
    if (e.at) parts << datePart(*e.at);
    if (e.notes) parts << *e.notes;
    r.subtitle = parts.join(QStringLiteral(" · "));
    // A missing amount shows a dash rather than zero, which would read as a real amount.
    if (!e.amountMinor) {
        r.trailing = QStringLiteral("—");
    } else {
        // "out" gets the minus sign U+2212, "in" a plus, and other or missing directions no sign.
        // The sign is joined to the amount before moneyRun, so both are handled as one piece of
        // text.
        const QString sign = e.direction == QStringLiteral("out") ? QString(QChar(0x2212)) : e.direction == QStringLiteral("in") ? QStringLiteral("+") : QString();
        r.trailing = moneyRun(sign + moneyFromMinor(e.amountMinor));
    }
    // Only "cash" gets the banknote icon; a missing or different kind falls to the phone icon.
    r.icon = e.moneyKind == QStringLiteral("cash") ? QStringLiteral("payments") : QStringLiteral("smartphone");
    return r;
}

CcashTileRow customerRow(const CcashCustomer& c) {
    CcashTileRow r;
    // The tap handler of the customers screen rebuilds this same prefix plus id to find the
    // customer, so both places must change together.
    r.key = QStringLiteral("ccashCustomer_") + c.id;
    r.title = c.name.value_or(c.phone.value_or(QStringLiteral("—")));
    r.subtitle = c.phone.value_or(QString());
    // Debts are compared as text: a missing debt and exactly "0" leave the trailing text unset,
    // while "2500" shows the word for owing followed by the formatted amount.
    if (c.debtMinor && *c.debtMinor != QLatin1String("0")) r.trailing = tr2(QStringLiteral("عليه"), QStringLiteral("Owes")) + QLatin1Char(' ') + moneyInTextFromMinor(c.debtMinor);
    r.icon = QStringLiteral("person_outline");
    // Statuses other than late and debtor keep the default colour of the row.
    if (c.status == QStringLiteral("late")) r.color = QColor::fromRgba(ccash_ui::kDanger);
    else if (c.status == QStringLiteral("debtor")) r.color = QColor::fromRgba(ccash_ui::kWarning);
    // Without an id there is no customer to look up, so the row takes no taps; the tap handler
    // skips empty ids as well.
    r.tappable = !c.id.isEmpty();
    return r;
}

CcashTileRow shiftRow(const CcashShift& s) {
    CcashTileRow r;
    r.key = QStringLiteral("shift_") + s.id;
    // The id stands in both when the opening time is missing and when it can't be formatted. The
    // closing time below works the same way but falls back to an empty subtitle.
    r.title = (s.openedAt ? displayDateTimeOf(*s.openedAt) : std::nullopt).value_or(s.id);
    r.subtitle = (s.closedAt ? displayDateTimeOf(*s.closedAt) : std::nullopt).value_or(QString());
    // The closing cash wins once it exists. A shift with opening cash "50000" and no closing cash
    // shows 50000 minor units; after closing with "72000" it shows that instead.
    r.trailing = moneyFromMinor(s.closingCashMinor ? s.closingCashMinor : s.openingCashMinor);
    r.icon = s.status.toUpper() == QLatin1String("OPEN") ? QStringLiteral("play_circle_outline") : QStringLiteral("check_circle_outline");
    if (s.isOpen()) r.color = QColor::fromRgba(ccash_ui::kSuccess);
    r.tappable = !s.id.isEmpty();
    return r;
}

// Takes several spellings of one field and falls back to "0", so a figure absent from the summary
// is shown as zero, not left blank.
QString summaryAmount(const json::Object& summary, std::initializer_list<const char*> keys) {
    return textForm(summary, keys, QStringLiteral("0"));
}

// Reports the outcome as a value: nullopt when sharing went through, otherwise the message to
// show. The services are passed as shared pointers by value, so the coroutine frame keeps them
// alive while the share is pending.
QCoro::Task<std::optional<QString>> shareBookCsv(std::shared_ptr<platform::PrivateFiles> files, std::shared_ptr<platform::ShareService> share,
                                                 QPointer<QWidget> host, QString csv) {
    const QString shareText = listsExportText();
    const QString fallback = tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
    QString path;
    // The catch block only stores the exception, so the removal of the file below runs once for
    // both outcomes.
    std::exception_ptr failure;
    try {
        // Names and phones of customers: an owner-only copy, never a fixed name in the shared temp folder.
        path = files->write(QStringLiteral("ccash-book"), QStringLiteral("corvel-cash-book.csv"), csv.toUtf8());
        auto t = share->shareFiles(host, {platform::SharedFile{path, QStringLiteral("text/csv"), QStringLiteral("corvel-cash-book.csv")}}, shareText);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    // The path is still empty if the write itself threw, and then there is nothing to remove.
    // Removal waits until the share task has ended, since the file must exist while it is being
    // shared.
    if (!path.isEmpty()) files->remove(path);
    if (!failure) co_return std::nullopt;
    di::reportError(failure, QStringLiteral("ccash book export"));
    co_return fallback;
}

}  // namespace ccash

// --- The frame ---

CcashListPage::CcashListPage(di::ProviderContainer& c, CcashListOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    // The scaffold gets one content widget for good; later changes happen inside slot_, so title,
    // refresh action and floating button stay in place while the content is swapped.
    auto* content = new QWidget;
    slot_ = new QVBoxLayout(content);
    slot_->setContentsMargins(0, 0, 0, 0);
    QToolButton* again = workspace_ui::refreshAction(this, QStringLiteral("ccashListRefresh"), [this] { options_.refresh(); });
    WorkspaceScaffoldOptions o;
    o.title = options_.title;
    o.body = content;
    o.actions = {again};
    o.floatingActionButton = options_.floatingButton;
    o.currentKey = options_.currentKey;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, std::move(o)));
    // Comes last because it needs slot_. The page therefore has content before the owning screen
    // binds its provider.
    showLoading();
}

// Every content change goes through here. list_ is cleared first, so it can't point at a list that
// is being replaced; showRows sets it again afterwards.
void CcashListPage::place(QWidget* next) {
    list_ = nullptr;
    workspace_ui::replaceIn(slot_, body_, next);
}

void CcashListPage::showLoading() {
    AppText* t = ccash_ui::text(QStringLiteral("…"), 16, 400, 1, domain_look::textMuted());
    t->setAlignment(Qt::AlignCenter);
    place(t);
}

void CcashListPage::showError() {
    // The message receives the same refresh callback as the toolbar action, so both lead to the
    // same reload.
    auto* m = new DomainMessage(ccash_ui::loadFailedText(), options_.refresh, QStringLiteral("cloud_off"));
    m->setObjectName(QStringLiteral("ccashListError"));
    place(m);
}

void CcashListPage::showRows(std::vector<CcashTileRow> rows) {
    // An empty list shows the message alone: the header and action button factories below are not
    // called, so what they build appears only beside rows.
    if (rows.empty()) {
        auto* m = new DomainMessage(options_.emptyText);
        m->setObjectName(QStringLiteral("ccashListEmpty"));
        place(m);
        return;
    }
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    // The list runs to the page's foot; its last row keeps room to scroll clear of the floating button.
    col->setContentsMargins(16, 16, 16, 0);
    col->setSpacing(8);
    // Both options are factories rather than widgets because each call of showRows builds a new
    // page, which needs its own button and header.
    if (options_.actionButton) col->addWidget(options_.actionButton(), 0, Qt::AlignTrailing);
    if (options_.header) col->addWidget(options_.header());
    // The row is looked up in the current list_ at the time of the tap, so no copy of the rows has
    // to be kept here. The index comes from the list itself, hence no range check.
    auto* list = new CcashTileList([this](int row) {
        if (list_ && options_.onTap) options_.onTap(list_->rows()[std::size_t(row)]);
    });
    list->setEndRoom(96);
    list->setRows(std::move(rows));
    col->addWidget(list, 1);
    place(page);
    // Must follow place, which resets list_ to null; set earlier, it would be lost and taps would
    // do nothing.
    list_ = list;
}

// --- The three screens ---

CcashBookScreen::CcashBookScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccashBookScreen"));
    // The callbacks below keep this pointer and run long after the constructor, so the container
    // has to outlive the screen.
    di::ProviderContainer* cp = &c;
    auto* record = new IconLabelButton(u"add", tr2(QStringLiteral("سجّل عملية"), QStringLiteral("Record an operation")));
    record->setObjectName(QStringLiteral("recordOperation"));
    record->setMinimumHeight(44);
    connect(record, &QPushButton::clicked, this, [this, cp] {
        auto t = showRecordOperationSheet(this, *cp);
        Q_UNUSED(t);
    });
    CcashListOptions o;
    o.title = tr2(QStringLiteral("الدفتر"), QStringLiteral("Book"));
    o.currentKey = QStringLiteral("ccash.book");
    o.emptyText = ccash_ui::noEntriesText();
    o.refresh = [cp] { cp->invalidate(ccashBookProvider); };
    o.header = [cp]() -> QWidget* { return new CcashBookSummaryHeader(*cp); };
    o.floatingButton = record;
    // Created before the binding, whose callback uses page_ without a null check.
    page_ = new CcashListPage(c, std::move(o));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<std::vector<CcashBookEntry>>>(bindings_, c, ccashBookProvider, [this](const di::AsyncValue<std::vector<CcashBookEntry>>& v) {
        // Loading outranks both data and error: a value that still holds 20 entries but is loading
        // again fails this test and the next, and ends in showLoading. Old rows are thus not shown
        // as if they were current. The other two screens follow the same order.
        if (v.hasData() && !v.isLoading() && !v.hasError()) {
            std::vector<CcashTileRow> rows;
            int i = 0;
            // The counter only feeds the row keys: bookEntry_0, bookEntry_1 and so on, in the
            // order the provider delivers.
            for (const CcashBookEntry& e : *v.data()) rows.push_back(bookRow(e, i++));
            page_->showRows(std::move(rows));
        } else if (v.hasError() && !v.isLoading()) {
            page_->showError();
        } else {
            page_->showLoading();
        }
    });
}

CcashCustomersScreen::CcashCustomersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccashCustomersScreen"));
    di::ProviderContainer* cp = &c;
    CcashListOptions o;
    o.title = tr2(QStringLiteral("العملاء"), QStringLiteral("Customers"));
    o.currentKey = QStringLiteral("ccash.customers");
    o.emptyText = tr2(QStringLiteral("لا عملاء بعد"), QStringLiteral("No customers yet"));
    o.refresh = [cp] { cp->invalidate(ccashCustomersProvider); };
    o.header = [cp]() -> QWidget* { return new CcashDebtsPanel(*cp); };
    o.onTap = [this, cp](const CcashTileRow& row) {
        // Matches by key instead of row position, so a tap can't open a neighbour's statement. If
        // no customer matches, nothing happens.
        for (const CcashCustomer& who : customers_) {
            if (QStringLiteral("ccashCustomer_") + who.id != row.key || who.id.isEmpty()) continue;
            auto t = showCustomerStatementSheet(this, *cp, who);
            Q_UNUSED(t);
            return;
        }
    };
    page_ = new CcashListPage(c, std::move(o));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<std::vector<CcashCustomer>>>(bindings_, c, ccashCustomersProvider,
                                                           [this](const di::AsyncValue<std::vector<CcashCustomer>>& v) {
                                                               if (v.hasData() && !v.isLoading() && !v.hasError()) {
                                                                   // Replaced before the rows are built, so each key on
                                                                   // display has its customer in customers_. Loading
                                                                   // and errors leave the old copy alone, which does no
                                                                   // harm because no rows are shown then.
                                                                   customers_ = *v.data();
                                                                   std::vector<CcashTileRow> rows;
                                                                   for (const CcashCustomer& who : customers_) rows.push_back(customerRow(who));
                                                                   page_->showRows(std::move(rows));
                                                               } else if (v.hasError() && !v.isLoading()) {
                                                                   page_->showError();
                                                               } else {
                                                                   page_->showLoading();
                                                               }
                                                           });
}

CcashShiftsScreen::CcashShiftsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccashShiftsScreen"));
    di::ProviderContainer* cp = &c;
    CcashListOptions o;
    o.title = tr2(QStringLiteral("الورديات"), QStringLiteral("Shifts"));
    o.currentKey = QStringLiteral("ccash.shifts");
    o.emptyText = tr2(QStringLiteral("لا ورديات بعد"), QStringLiteral("No shifts yet"));
    o.refresh = [cp] { cp->invalidate(ccashShiftsProvider); };
    // Runs for each new page of rows and returns a button without a parent; adding it to the page
    // layout gives it one. The click is connected with the screen as context, and the sheet opens
    // over the screen.
    o.actionButton = [this, cp]() -> QWidget* {
        auto* settings = new QToolButton;
        settings->setObjectName(QStringLiteral("shiftSettings"));
        settings->setAutoRaise(true);
        symbols::setGlyph(settings, u"settings", 22);
        settings->setToolTip(tr2(QStringLiteral("إعدادات الوردية"), QStringLiteral("Shift settings")));
        connect(settings, &QToolButton::clicked, this, [this, cp] {
            ccash_ui::openSheet(this, [cp](ModalOverlay* sheet) -> QWidget* { return new CcashShiftSettingsSheet(*cp, sheet); });
        });
        return settings;
    };
    // Finds the shift by the key set in shiftRow, then opens its route. With no router available
    // the tap is simply dropped.
    o.onTap = [this, cp](const CcashTileRow& row) {
        for (const CcashShift& s : shifts_) {
            if (QStringLiteral("shift_") + s.id != row.key || s.id.isEmpty()) continue;
            if (AppRouter* r = workspace_ui::router(*cp)) r->push(AppRoutes::ccashShiftPath(s.id, s.status.toUpper() == QLatin1String("OPEN")));
            return;
        }
    };
    page_ = new CcashListPage(c, std::move(o));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);
    di::bindTo<di::AsyncValue<std::vector<CcashShift>>>(bindings_, c, ccashShiftsProvider, [this](const di::AsyncValue<std::vector<CcashShift>>& v) {
        if (v.hasData() && !v.isLoading() && !v.hasError()) {
            // The tap handler reads this copy, so it has to be in step with the rows shown below.
            shifts_ = *v.data();
            std::vector<CcashTileRow> rows;
            for (const CcashShift& s : shifts_) rows.push_back(shiftRow(s));
            page_->showRows(std::move(rows));
        } else if (v.hasError() && !v.isLoading()) {
            page_->showError();
        } else {
            page_->showLoading();
        }
    });
}

// --- Today's summary and the export ---

CcashBookSummaryHeader::CcashBookSummaryHeader(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("ccashBookSummary"));
    slot_ = new QVBoxLayout(this);
    slot_->setContentsMargins(0, 0, 0, 0);
    // Rebuilds the whole panel for each new value. Loading and failure look alike here: both leave
    // a thin spacer and no message, and the export button exists only while a summary is shown.
    di::bindTo<di::AsyncValue<json::Object>>(bindings_, c, ccashBookSummaryProvider, [this](const di::AsyncValue<json::Object>& v) {
        QWidget* next = nullptr;
        if (v.hasData() && !v.isLoading() && !v.hasError()) {
            const json::Object& s = *v.data();
            auto* share = new QToolButton;
            share->setObjectName(QStringLiteral("exportBook"));
            share->setAutoRaise(true);
            symbols::setGlyph(share, u"share", 18);
            share->setToolTip(listsExportText());
            share->setAccessibleName(listsExportText());
            connect(share, &QToolButton::clicked, this, [this] {
                // A QCoro task starts running when it is called and goes on after its handle is
                // dropped, so the click handler needn't keep it.
                auto t = exportBook();
                Q_UNUSED(t);
            });
            auto* panel = new DomainPanel(tr2(QStringLiteral("ملخّص اليوم"), QStringLiteral("Today's summary")), share);
            // The key lists name alternative spellings for one figure. If a summary has none of
            // the three, the row shows the formatted form of "0".
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("التحصيل"), QStringLiteral("Collections")),
                                                       moneyFromMinor(summaryAmount(s, {"collectionsMinor", "collections_minor", "inMinor"})),
                                                       QColor::fromRgba(ccash_ui::kSuccess)));
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("ديون سُدِّدت"), QStringLiteral("Debts settled")),
                                                       moneyFromMinor(summaryAmount(s, {"debtsSettledMinor"}))));
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المصروفات"), QStringLiteral("Expenses")),
                                                       moneyFromMinor(summaryAmount(s, {"expensesMinor", "expenses_minor", "outMinor"}))));
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("العمولات"), QStringLiteral("Fees")),
                                                       moneyFromMinor(summaryAmount(s, {"feesMinor", "fees_minor", "barcodeFeesMinor"}))));
            next = panel;
        } else {
            // Keeps a small gap above the list, so the header slot always holds a widget.
            next = new QWidget;
            next->setFixedHeight(8);
        }
        workspace_ui::replaceIn(slot_, body_, next);
    });
}

// Loads the book as CSV, hands it to shareBookCsv and shows at most one message at the end.
// Success is silent.
QCoro::Task<> CcashBookSummaryHeader::exportBook() {
    // A second click during an export returns at once; the flag is set before the first
    // suspension, so two exports from this header can't overlap.
    if (exporting_) co_return;
    QPointer<CcashBookSummaryHeader> self = this;
    // The header is rebuilt with the rows and may vanish during the export. The window is held
    // separately, so the message can still be shown there.
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    const QString empty = ccash_ui::noEntriesText();
    const QString failedLoad = ccash_ui::loadFailedText();
    exporting_ = true;
    std::shared_ptr<CcashBookRepository> repo = c.get()->read(ccashBookRepositoryProvider);
    std::optional<QString> message;
    try {
        auto t = repo->exportBookCsv();
        const QString csv = co_await std::move(t);
        // A blank file is not worth sharing: text made only of whitespace gives the "no entries"
        // message and no file is written.
        if (csv.trimmed().isEmpty()) {
            message = empty;
        } else if (di::ProviderContainer* live = c.get()) {
            auto share = shareBookCsv(live->read(platform::privateFilesProvider), live->read(platform::shareServiceProvider), window, csv);
            message = co_await std::move(share);
        }
    } catch (const CcashException&) {
        message = failedLoad;
    }
    // Member access goes through the guarded pointer: after the waits above, this may already be
    // destroyed.
    if (self) self->exporting_ = false;
    if (message && window) showAppSnack(window, *message);
}

// --- Shift settings ---

CcashShiftSettingsSheet::CcashShiftSettingsSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashShiftSettingsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    slot_ = new QVBoxLayout;
    outer->addLayout(slot_);
    // Each new value replaces the sheet's content, so the checkbox is created anew from the stored
    // setting and never carries over an older state.
    di::bindTo<di::AsyncValue<ShiftSettings>>(bindings_, c, shiftSettingsProvider, [this](const di::AsyncValue<ShiftSettings>& v) {
        QWidget* next = new QWidget;
        auto* col = new QVBoxLayout(next);
        col->setContentsMargins(0, 0, 0, 0);
        if (v.hasData() && !v.isLoading() && !v.hasError()) {
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("إعدادات الوردية"), QStringLiteral("Shift settings")), 16, 800));
            col->addSpacing(12);
            auto* toggle = new QCheckBox(tr2(QStringLiteral("افتح الوردية تلقائيًّا"), QStringLiteral("Open a shift automatically")));
            toggle->setObjectName(QStringLiteral("autoOpenShifts"));
            toggle->setChecked(v.data()->autoOpenShifts);
            // The switch moves only once the save has gone through.
            connect(toggle, &QCheckBox::clicked, this, [this, toggle](bool wanted) {
                // Qt has already flipped the box when clicked fires, so it is put back first. With
                // the setting off, a click gives wanted = true, the box returns to off and
                // save(true) starts. setChecked doesn't emit clicked, so this can't loop.
                toggle->setChecked(!wanted);
                auto t = save(wanted);
                Q_UNUSED(t);
            });
            col->addWidget(toggle);
            col->addWidget(ccash_ui::text(tr2(QStringLiteral("تُفتح عند أوّل عملية في اليوم"), QStringLiteral("Opens on the first operation of the day")), 12,
                                          400, 2, domain_look::textSecondary()));
        } else if (v.hasError() && !v.isLoading()) {
            AppText* t = ccash_ui::text(ccash_ui::loadFailedText(), 14, 400, 2, domain_look::textSecondary());
            t->setAlignment(Qt::AlignCenter);
            col->addWidget(t);
            next->setMinimumHeight(90);
        } else {
            // Loading shows no text, only a minimum height that keeps the sheet from collapsing
            // before the setting arrives.
            next->setMinimumHeight(90);
        }
        workspace_ui::replaceIn(slot_, body_, next);
    });
}

// Stores the setting, then closes the sheet. On a refused save the sheet stays open with the box
// in its old position, so the user can try again.
QCoro::Task<> CcashShiftSettingsSheet::save(bool value) {
    // Clicks made while a save is running are ignored; the box was already put back by the click
    // handler, so it still shows the stored value.
    if (saving_) co_return;
    QPointer<CcashShiftSettingsSheet> self = this;
    QPointer<QWidget> window = this->window();
    const di::LiveContainer c(container_);
    const QString failed = ccash_ui::saveFailedText();
    saving_ = true;
    std::shared_ptr<CcashBookRepository> repo = c.get()->read(ccashBookRepositoryProvider);
    try {
        auto t = repo->saveShiftSettings(value);
        co_await std::move(t);
    } catch (const CcashException&) {
        // The flag must be cleared on this path too, or later clicks would be ignored. The message
        // goes to the window, which can outlast the sheet.
        if (self) self->saving_ = false;
        if (window) showAppSnack(window, failed);
        co_return;
    }
    // Done before the check on self: the setting has been saved even if the sheet was closed
    // meanwhile, and other readers of the provider need the new value.
    c.invalidate(shiftSettingsProvider);
    if (!self) co_return;
    self->saving_ = false;
    // The overlay is tested on its own because it may be gone while the sheet object still exists.
    // True is passed as the result of the closed sheet.
    if (self->overlay_) self->overlay_->close(QVariant(true));
}

