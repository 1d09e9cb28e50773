/*
 * Shows one shift's totals and operations, and lets an open shift be closed by counting the
 * drawer. The screen binds two providers keyed by the shift id, and each new value rebuilds just
 * its own section, so one can load or fail while the other is shown. The close button opens a
 * sheet that moves one way from entering a count to showing the differences. When the close
 * succeeds, the sheet invalidates the shift providers, and the screen underneath picks up the new
 * summary through its binding.
 */
#include "app/features/cashpoint/presentation/ccash_shift_detail.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/page_header.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

using namespace ccash;

CcashShiftOpLine ccashShiftOpLine(const ShiftTransaction& t) {
    CcashShiftOpLine line;
    // The first value present wins: customer name, then description, then type label, then a dash.
    // An entry with no customer and the description "Rent" is titled "Rent". Present means set, so
    // an empty customer name would still be chosen over the description.
    line.title = t.customerName.value_or(t.description.value_or(t.txType ? txTypeLabelOfWire(*t.txType) : QStringLiteral("—")));
    QStringList parts;
    if (t.txType) parts << txTypeLabelOfWire(*t.txType);
    if (t.paymentChannel) parts << channelLabelOfWire(*t.paymentChannel);
    if (t.createdAt) parts << datePart(*t.createdAt);
    // Missing parts are not added to the list, so no stray separators appear: with only a type and
    // a date the line has one dot between them.
    line.subtitle = parts.join(QStringLiteral(" · "));
    // Compares the wire value exactly. An entry without a channel counts as not cash and gets the
    // phone icon in the list.
    line.cash = t.paymentChannel && *t.paymentChannel == QLatin1String("CASH");
    return line;
}

CcashShiftDetailScreen::CcashShiftDetailScreen(di::ProviderContainer& c, QString shiftId, bool isOpen, QWidget* parent)
    : QWidget(parent), container_(&c), shiftId_(std::move(shiftId)), isOpen_(isOpen) {
    setObjectName(QStringLiteral("ccashShiftDetailScreen"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    PageHeader* header = workspace_ui::pageHeader(c, tr2(QStringLiteral("الوردية"), QStringLiteral("Shift")), QStringLiteral("ccashShiftBack"));
    // Reloads both sections, which makes it the way to retry the operations list, as that one has
    // no retry of its own.
    header->addAction(workspace_ui::refreshAction(this, QStringLiteral("ccashShiftRefresh"), [this] { refresh(); }));
    page->addWidget(header);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(16, 8, 16, 16);
    outer->setSpacing(12);
    page->addLayout(outer, 1);
    summarySlot_ = new QVBoxLayout;
    outer->addLayout(summarySlot_);
    // Decided once from the flag passed in, when the screen is built; later values from the
    // providers don't add or remove the button.
    if (isOpen_) {
        auto* close = new IconLabelButton(u"done_all", tr2(QStringLiteral("أغلق الوردية بالعدّ"), QStringLiteral("Close by counting")));
        close->setObjectName(QStringLiteral("closeShiftCount"));
        close->setMinimumHeight(44);
        styleAsGoldButton(close);
        connect(close, &QPushButton::clicked, this, [this] {
            // The returned task is dropped on purpose: it runs on by itself until the sheet
            // closes, and nothing here waits for its result.
            auto t = openCloseShiftSheet(this, *container_, shiftId_);
            Q_UNUSED(t);
        });
        outer->addWidget(close);
    }
    outer->addWidget(ccash_ui::text(tr2(QStringLiteral("عمليات الوردية"), QStringLiteral("Shift operations")), 15, 700));
    opsSlot_ = new QVBoxLayout;
    outer->addLayout(opsSlot_, 1);
    // Bound last, because the callbacks put widgets into summarySlot_ and opsSlot_, which must
    // exist by then.
    di::bindTo<di::AsyncValue<ShiftBookSummary>>(bindings_, c, shiftBookSummaryProvider(shiftId_),
                                                 [this](const di::AsyncValue<ShiftBookSummary>& v) { showSummary(v); });
    di::bindTo<di::AsyncValue<std::vector<ShiftTransaction>>>(
        bindings_, c, shiftTransactionsProvider(shiftId_),
        [this](const di::AsyncValue<std::vector<ShiftTransaction>>& v) { showOperations(v); });
}

// Only marks the values as stale. The screen is redrawn when the bindings deliver the loading
// state and then the new result.
void CcashShiftDetailScreen::refresh() {
    container_->invalidate(shiftBookSummaryProvider(shiftId_));
    container_->invalidate(shiftTransactionsProvider(shiftId_));
}

void CcashShiftDetailScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppColors::palette().background));
}

// Builds a fresh widget for the state and swaps it in. Loading takes priority over both data and
// error, so during a reload the dots replace the old totals instead of leaving outdated figures on
// view.
void CcashShiftDetailScreen::showSummary(const di::AsyncValue<ShiftBookSummary>& v) {
    QWidget* next = nullptr;
    if (v.hasData() && !v.isLoading()) {
        const ShiftBookSummary& s = *v.data();
        auto* panel = new DomainPanel(tr2(QStringLiteral("ماذا دخل فيها"), QStringLiteral("What went in")));
        panel->setObjectName(QStringLiteral("ccashShiftSummary"));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("التحصيل"), QStringLiteral("Collections")), moneyFromMinor(s.collectionsMinor),
                                                   QColor::fromRgba(ccash_ui::kSuccess)));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("ديون سُدِّدت"), QStringLiteral("Debts settled")), moneyFromMinor(s.debtsSettledMinor)));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المصروفات"), QStringLiteral("Expenses")), moneyFromMinor(s.expensesMinor)));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("العمولات"), QStringLiteral("Fees")), moneyFromMinor(s.feesMinor)));
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        panel->body()->addWidget(line);
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("عمليات نقدية"), QStringLiteral("Cash operations")), QString::number(s.cashOps)));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("عمليات رقمية"), QStringLiteral("Digital operations")), QString::number(s.digitalOps)));
        next = panel;
    } else if (v.hasError() && !v.isLoading()) {
        // Copied into locals so that the retry callback depends on the container and the id, not
        // on this screen. It reloads the summary alone.
        di::ProviderContainer* c = container_;
        const QString id = shiftId_;
        next = new DomainMessage(ccash_ui::loadFailedText(), [c, id] { c->invalidate(shiftBookSummaryProvider(id)); }, QStringLiteral("cloud_off"));
        next->setMinimumHeight(160);
    } else {
        next = ccash_ui::text(QStringLiteral("…"), 14, 400, 1, domain_look::textMuted());
        // The cast holds because ccash_ui::text() makes an AppText; next is declared as QWidget so
        // that the three branches can share it.
        static_cast<AppText*>(next)->setAlignment(Qt::AlignHCenter);
    }
    workspace_ui::replaceIn(summarySlot_, summary_, next);
}

// Has the same three states as showSummary(), plus a message for a shift with no operations. While
// loading it shows an empty widget, since the summary above already shows that work is going on.
void CcashShiftDetailScreen::showOperations(const di::AsyncValue<std::vector<ShiftTransaction>>& v) {
    QWidget* next = nullptr;
    if (v.hasData() && !v.isLoading()) {
        if (v.data()->empty()) {
            next = ccash_ui::text(tr2(QStringLiteral("لا عمليات في هذه الوردية."), QStringLiteral("No operations in this shift.")), 13, 400, 2,
                                  domain_look::textMuted());
        } else {
            auto* list = new CcashTileList({});
            list->setObjectName(QStringLiteral("ccashShiftOps"));
            std::vector<CcashTileRow> rows;
            int i = 0;
            for (const ShiftTransaction& t : *v.data()) {
                const CcashShiftOpLine line = ccashShiftOpLine(t);
                // The object name comes from the position in the list, shiftOp_0, shiftOp_1 and so
                // on, so it identifies a place and not an operation: after a reload the same name
                // may belong to another entry.
                rows.push_back({QStringLiteral("shiftOp_%1").arg(i++), line.title, line.subtitle, moneyFromMinor(t.amountMinor),
                                line.cash ? QStringLiteral("payments") : QStringLiteral("smartphone"), std::nullopt, false});
            }
            list->setRows(std::move(rows));
            next = list;
        }
    } else if (v.hasError() && !v.isLoading()) {
        next = ccash_ui::text(ccash_ui::loadFailedText(), 13, 400, 2, domain_look::textMuted());
    } else {
        next = new QWidget;
    }
    // Whatever is shown takes up the remaining height, so the parts above keep their places when
    // the section changes state.
    next->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    workspace_ui::replaceIn(opsSlot_, ops_, next);
    // In a widget stretched this tall the text would otherwise sit halfway down. AlignLeading
    // follows the layout direction, so Arabic starts at the right. For the list and the empty
    // widget the cast gives null and nothing is done.
    if (auto* t = qobject_cast<AppText*>(next)) t->setAlignment(Qt::AlignLeading | Qt::AlignTop);
}

// --- Close by counting ---

CcashCloseShiftSheet::CcashCloseShiftSheet(di::ProviderContainer& c, QString shiftId, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), shiftId_(std::move(shiftId)), overlay_(overlay) {
    // The heading and explanation are added once and stay. What follows them in column_ is the
    // current stage, which rebuild() creates and later replaces.
    setObjectName(QStringLiteral("ccashCloseShiftSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ccash_ui::sheetBody(&column_));
    column_->addWidget(ccash_ui::text(tr2(QStringLiteral("أغلق الوردية بالعدّ"), QStringLiteral("Close by counting")), 18, 800));
    column_->addWidget(ccash_ui::text(
        tr2(QStringLiteral("عُدَّ النقد في الدرج واكتبه، فنقول لك كم كان المتوقّع وكم الفرق. لا يُصحَّح شيء ولا يتحرّك مال — الفرق خبرٌ لك لتتصرّف."),
            QStringLiteral("Count the cash in the drawer and enter it; we tell you what was expected and what the gap is. Nothing is corrected and "
                           "no money moves — the gap is information for you to act on.")),
        13, 400, 4, domain_look::textSecondary()));
    rebuild();
}

// Brings the sheet in line with busy_, error_ and result_, so callers set those first and then
// call this. An empty result_ means the entering stage; once it is set, the sheet shows the result
// and there is no way back to entering.
void CcashCloseShiftSheet::rebuild() {
    if (!result_) {
        // The entering stage is made once, so the typed count and the focus stay put.
        if (!stage_) {
            stage_ = new QWidget;
            auto* col = new QVBoxLayout(stage_);
            col->setContentsMargins(0, 0, 0, 0);
            col->setSpacing(8);
            counted_ = ccash_ui::field(col, tr2(QStringLiteral("النقد الذي عددته"), QStringLiteral("Cash you counted")), QStringLiteral("countedCash"));
            counted_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            errorLine_ = ccash_ui::errorLine();
            col->addWidget(errorLine_);
            submit_ = new GoldCtaButton(tr2(QStringLiteral("احسب الفرق"), QStringLiteral("Show the difference")));
            submit_->setObjectName(QStringLiteral("submitClose"));
            col->addWidget(submit_);
            column_->addWidget(stage_);
            workspace_ui::showWithParent(stage_);
        }
        // Runs on each call, also when the stage already exists, so an error_ that was reset
        // removes the old message from the line.
        ccash_ui::setError(errorLine_, error_);
        QPointer<CcashCloseShiftSheet> self = this;
        // The action is handed over again with each busy change. It holds a guarded pointer
        // because the button may call it after the sheet is gone.
        ccash_ui::setBusy(submit_, busy_, [self] {
            if (!self) return;
            auto t = self->submit();
            Q_UNUSED(t);
        });
        return;
    }
    auto* next = new QWidget;
    auto* col = new QVBoxLayout(next);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    const ShiftCloseResult& r = *result_;
    // The verdict text and its colour come from the cash side alone. A digital difference is
    // listed in its own row but does not change the verdict, even when it is not zero.
    const bool balanced = r.cashBalanced();
    const QColor verdictColor = QColor::fromRgba(balanced ? ccash_ui::kSuccess : ccash_ui::kWarning);
    col->addWidget(new DomainStatRow(tr2(QStringLiteral("النقد المتوقّع"), QStringLiteral("Expected cash")), moneyFromMinor(r.expectedCashMinor)));
    auto* diff = new DomainStatRow(tr2(QStringLiteral("فرق النقد"), QStringLiteral("Cash difference")), moneyFromMinor(r.cashDiffMinor), verdictColor);
    diff->setObjectName(QStringLiteral("closeCashDiff"));
    col->addWidget(diff);
    col->addWidget(new DomainStatRow(tr2(QStringLiteral("الرقميّ المتوقّع"), QStringLiteral("Expected digital")), moneyFromMinor(r.expectedDigitalMinor)));
    col->addWidget(new DomainStatRow(tr2(QStringLiteral("فرق الرقميّ"), QStringLiteral("Digital difference")), moneyFromMinor(r.digitalDiffMinor)));
    AppText* verdict = ccash_ui::text(
        balanced ? tr2(QStringLiteral("الدرج مضبوط — لا فرق في النقد."), QStringLiteral("The drawer balances — no cash difference."))
                 : tr2(QStringLiteral("هناك فرق في النقد. راجع عمليات الوردية أعلاه قبل أن تُغلق يومك."),
                       QStringLiteral("There is a cash difference. Check the shift’s operations above before you close your day.")),
        14, 700, 3, verdictColor);
    verdict->setObjectName(QStringLiteral("closeVerdict"));
    col->addWidget(verdict);
    auto* done = new GoldCtaButton(tr2(QStringLiteral("تمام"), QStringLiteral("Done")));
    done->setObjectName(QStringLiteral("closeDone"));
    // The action captures the guarded overlay pointer by value, so it needs nothing from the sheet
    // and does nothing if the overlay has already gone.
    QPointer<ModalOverlay> overlay = overlay_;
    done->setAction([overlay] {
        if (overlay) overlay->close(QVariant(true));
    });
    col->addWidget(done);
    if (stage_) {
        // Hidden at once so that both stages are never visible together. Deletion is deferred
        // because this can run while the old stage's own button is still handling the tap that led
        // here.
        stage_->hide();
        stage_->deleteLater();
    }
    // The field is a child of the stage being deleted, so the pointer would dangle. submit() also
    // reads null here as a sign that there is nothing left to enter.
    counted_ = nullptr;
    stage_ = next;
    column_->addWidget(stage_);
    workspace_ui::showWithParent(stage_);
}

// Sends the count and moves to the result stage on success. It returns at once while a close is
// running, after one has succeeded, or when there is no field to read.
QCoro::Task<> CcashCloseShiftSheet::submit() {
    if (busy_ || result_ || !counted_) co_return;
    const std::optional<qint64> counted = toMinor(counted_->text());
    // Only text that toMinor() can't read is refused. Zero goes through, unlike in the sheet for
    // recording an operation, because an empty drawer is a real count.
    if (!counted) {
        error_ = tr2(QStringLiteral("اكتب مبلغًا صحيحًا (الصفر مقبول)."), QStringLiteral("Enter a valid amount (zero is fine)."));
        rebuild();
        co_return;
    }
    QPointer<CcashCloseShiftSheet> self = this;
    const di::LiveContainer c(container_);
    const QString id = shiftId_;
    // Set before the wait, so a second tap returns at the top of submit() instead of closing the
    // shift twice. The rebuild shows the busy button and clears the last error.
    busy_ = true;
    error_.reset();
    rebuild();
    std::shared_ptr<CcashBookRepository> repo = c.get()->read(ccashBookRepositoryProvider);
    try {
        auto t = repo->closeShiftWithCount(id, *counted);
        const ShiftCloseResult r = co_await std::move(t);
        // Comes before the test of self: the shift is closed on the server even if the sheet has
        // gone, and the lists behind it must show that. The shift's operations are not reloaded,
        // as counting adds none here.
        c.invalidate(ccashShiftsProvider, ccashCurrentShiftProvider, shiftBookSummaryProvider(id));
        if (!self) co_return;
        self->busy_ = false;
        // result_ has to be set before rebuild(), which picks the stage from it; otherwise the
        // entering stage would simply be shown again.
        self->result_ = r;
        self->rebuild();
        co_return;
    } catch (...) {
        // Every failure keeps the count and offers the button again.
    }
    // Reached only after an exception, since the success path returns inside the try. With result_
    // still empty, rebuild() keeps the same field and its text, and the next tap reads the count
    // afresh.
    if (!self) co_return;
    self->busy_ = false;
    self->error_ = ccash_ui::saveFailedText();
    self->rebuild();
}

QCoro::Task<void> openCloseShiftSheet(QWidget* context, di::ProviderContainer& c, QString shiftId) {
    di::ProviderContainer* container = &c;
    // The id is captured by value so that the builder has its own copy. The container is captured
    // as a pointer and must outlive the sheet.
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container, shiftId](ModalOverlay* sheet) -> QWidget* {
        return new CcashCloseShiftSheet(*container, shiftId, sheet);
    });
    // Waits for the overlay to close and ignores its value, so a caller can't tell a finished
    // close from a dismissed sheet; the change itself arrives through the invalidated providers.
    co_await ModalOverlay::result(overlay);
}
