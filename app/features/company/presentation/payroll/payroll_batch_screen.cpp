/*
 * Shows one payroll batch and lets the user open the receipt of a received salary. The screen
 * watches the batch's provider, and each change runs rebuild(), which swaps the head panel and
 * refills the list's model. The delegate paints every line from that model, so "Receipt" is no
 * widget but a rectangle worked out anew for painting, for mouse hits and for the keyboard
 * buttons. Mouse and keyboard both end in receiptClicked, which leads to openReceipt() and on to
 * showPayrollReceipt(), which loads the record and puts payrollReceiptView() in a sheet.
 */
#include "app/features/company/presentation/payroll/payroll_batch_screen.h"
#include "app/core/money/display_formats.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/company/presentation/payroll/payroll_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

// Row measures in pixels, shared by sizeHint(), paint(), receiptRect() and the click test. A
// change to one of them moves the drawing and the click area together, but the sum in sizeHint()
// has to keep matching the rows paint() lays out.
constexpr int kLinePad = 12;
constexpr int kLineRow = 22;
constexpr int kLineGap = 8;
constexpr int kLineReasonRow = 18;

QString payrollReceiptWord() { return tr2(QStringLiteral("الإيصال"), QStringLiteral("Receipt")); }

}  // namespace

// The one test for a receipt, used for drawing, clicking, keyboard access and opening. Status
// alone is not enough: openReceipt() dereferences holdId on the strength of this check, so the
// null and empty tests must stay.
bool PayrollLineDelegate::hasReceipt(const PayrollLine& line) { return line.holdId && !line.holdId->isEmpty() && line.status == u"CLAIMED"; }

// `row` is the card without the gap below it, and callers have to pass the same card, direction
// and font or the click area drifts away from the drawn frame. The frame starts 10 px below the
// card's top and is 26 px high, so it reaches 2 px past the 22 px title row on both sides.
QRect PayrollLineDelegate::receiptRect(const QRect& row, const PayrollLine& line, Qt::LayoutDirection direction, const QFont& font) {
    if (!hasReceipt(line)) return {};
    const int w = QFontMetrics(font).horizontalAdvance(payrollReceiptWord()) + 20;
    QRect r(0, row.top() + kLinePad - 2, w, kLineRow + 4);
    if (direction == Qt::RightToLeft) r.moveLeft(row.left() + kLinePad);
    else r.moveRight(row.right() - kLinePad);
    return r;
}

QSize PayrollLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast is unchecked: the view must use a VectorListModel of PayrollLine directly. With a
    // proxy model in between, index.model() would be another type and this read would be
    // undefined.
    const auto* model = static_cast<const VectorListModel<PayrollLine>*>(index.model());
    const PayrollLine& line = model->items[std::size_t(index.row())];
    // Two padding strips, two text rows, 4 px between them and the gap under the card: 24 + 44 + 4
    // + 8 = 80. A line with a failure reason gets 18 more, 98 in all, which is why the list turns
    // uniform item sizes off.
    int h = kLinePad * 2 + kLineRow * 2 + 4 + kLineGap;
    if (line.failureReason && !line.failureReason->isEmpty()) h += kLineReasonRow;
    return fullWidthRowSize(parent(), h);
}

void PayrollLineDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const VectorListModel<PayrollLine>*>(index.model());
    const PayrollLine& line = model->items[std::size_t(index.row())];
    const AppPalette& palette = AppTheme::of(option.widget).palette;
    const QColor primary = QColor::fromRgba(palette.textPrimary);
    const QColor muted = QColor::fromRgba(palette.textMuted);
    const Qt::LayoutDirection dir = option.direction;
    // Sides picked by the row's direction are absolute: the painter would mirror them again.
    const Qt::Alignment start = (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    const Qt::Alignment end = (dir == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
    // The gap belongs to the item's height but stays unpainted, which separates the cards. The
    // click test and the keyboard buttons cut off the same 8 px.
    const QRect card = option.rect.adjusted(0, 0, 0, -kLineGap);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(domain_look::panelBorder(), 1));
    p->setBrush(domain_look::panelFill());
    // A 1 px pen is centred on its path, so the half pixel inset keeps the border inside the card
    // and on whole pixels.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const QRect inner = card.adjusted(kLinePad, kLinePad, -kLinePad, -kLinePad);
    QFont bold = option.font;
    bold.setBold(true);
    QRect title(inner.left(), inner.top(), inner.width(), kLineRow);
    const QRect receipt = receiptRect(card, line, dir, option.font);
    if (!receipt.isNull()) {
        p->setPen(QPen(QColor::fromRgba(domain_look::kGold), 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(receipt).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->setFont(option.font);
        p->drawText(receipt, Qt::AlignCenter, payrollReceiptWord());
        // The name gives up the receipt's width plus 8 px, and is then elided to what remains, so
        // a long name cannot run under the frame.
        if (dir == Qt::RightToLeft) title.setLeft(receipt.right() + 8);
        else title.setRight(receipt.left() - 8);
    }
    p->setFont(bold);
    p->setPen(primary);
    p->drawText(title, start, QFontMetrics(bold).elidedText(payrollPersonName(line.displayName, line.publicAccountId), Qt::ElideRight, title.width()));

    const PayrollLabel label = payrollLineLabel(line.status);
    const QRect row(inner.left(), title.bottom() + 5, inner.width(), kLineRow);
    p->setFont(option.font);
    p->setPen(QColor::fromRgba(palette.textSecondary));
    p->drawText(row, start, label.text);
    p->setFont(bold);
    // A tone without a colour of its own gives nullopt, and the amount then takes the primary text
    // colour.
    p->setPen(payrollToneColour(label.tone).value_or(primary));
    p->setLayoutDirection(Qt::LeftToRight);  // figures read left to right in either language
    p->drawText(row, end, moneyLeftToRight(moneyFromMinor(line.amountMinor, QStringLiteral("EGP"))));
    // The row's direction is put back before the failure reason is drawn, as that text may be
    // Arabic.
    p->setLayoutDirection(dir);
    if (line.failureReason && !line.failureReason->isEmpty()) {
        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        p->setFont(small);
        p->setPen(muted);
        const QRect reason(inner.left(), row.bottom() + 3, inner.width(), kLineReasonRow);
        p->drawText(reason, start, QFontMetrics(small).elidedText(*line.failureReason, Qt::ElideRight, reason.width()));
    }
    p->restore();
}

// Turns a left button release inside the receipt frame into receiptClicked and reports the event
// as handled. A release elsewhere on the card, or with another button, returns false, while other
// event types go to the base class. The rectangle is computed again from the line as it is now, so
// nothing has to be remembered from the last paint.
bool PayrollLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const auto* lines = static_cast<const VectorListModel<PayrollLine>*>(model);
    const QRect r = receiptRect(option.rect.adjusted(0, 0, 0, -kLineGap), lines->items[std::size_t(index.row())], option.direction, option.font);
    if (r.isNull() || !r.contains(mouse->position().toPoint())) return false;
    Q_EMIT receiptClicked(index.row());
    return true;
}

PayrollLineList::PayrollLineList(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("payrollLineList"));
    setAccessibleName(tr2(QStringLiteral("سطور الرواتب"), QStringLiteral("Payroll lines")));
    // The first function gives a row its readable name, the same one paint() draws; the second
    // gives it a name built from the line's id. Model and delegate are children of the list and
    // are deleted with it.
    model_ = new VectorListModel<PayrollLine>([](const PayrollLine& l) { return payrollPersonName(l.displayName, l.publicAccountId); },
                                              [](const PayrollLine& l) { return QStringLiteral("payrollLine_") + l.id; }, this);
    // The parent matters beyond ownership: sizeHint() hands parent() to fullWidthRowSize() to work
    // out the row's width.
    delegate_ = new PayrollLineDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);  // rows follow the width when the window narrows
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // A line's "Receipt" reached by Tab and by a screen reader.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            std::vector<PaintedAction> out;
            const PayrollLine& line = model_->items[std::size_t(index.row())];
            // Takes the view's own direction and font where paint() takes them from the style
            // option. A font set on single rows would make this rectangle differ from the painted
            // one.
            const QRect r = PayrollLineDelegate::receiptRect(rowRect.adjusted(0, 0, 0, -kLineGap), line, layoutDirection(), font());
            if (!r.isNull()) out.push_back({QStringLiteral("payrollReceipt_") + line.id, payrollReceiptWord(), r, true});
            return out;
        },
        [this](const QModelIndex& index, const QString&) { Q_EMIT delegate_->receiptClicked(index.row()); });
}

// Only a pointer to `c` is kept, so the container has to outlive the screen. An empty reference is
// allowed and gives the general title.
PayrollBatchScreen::PayrollBatchScreen(di::ProviderContainer& c, QString batchId, QString reference, QWidget* parent)
    : QWidget(parent), container_(&c), batchId_(std::move(batchId)), reference_(std::move(reference)) {
    setObjectName(QStringLiteral("payrollBatchScreen"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    headLayout_ = new QVBoxLayout;
    headLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(headLayout_);
    list_ = new PayrollLineList;
    column->addWidget(list_, 1);
    connect(list_->lineDelegate(), &PayrollLineDelegate::receiptClicked, this, [this](int row) { openReceipt(row); });
    const QString title = reference_.isEmpty() ? tr2(QStringLiteral("تفاصيل الكشف"), QStringLiteral("Payroll details")) : reference_;
    // Refresh only invalidates the provider. It does not call rebuild() itself, but leaves that to
    // the binding made below.
    frameCompanyScreen(this, c, {title, body, QStringLiteral("company.payroll"), QStringLiteral("payrollBatchRefresh"), [this] {
                                     container_->invalidate(payrollBatchDetailProvider(batchId_));
                                 }});
    // Bound last, because rebuild() uses headLayout_ and list_ without a null check.
    di::bindTo<di::AsyncValue<PayrollBatchDetail>>(bindings_, c, payrollBatchDetailProvider(batchId_), [this](const auto&) { rebuild(); });
}

// Draws the provider's current state: head panel and lines for data, a message for an error, a
// spinner otherwise. Data is tested first, so a state that holds both data and an error still
// shows the lines.
void PayrollBatchScreen::rebuild() {
    const auto& value = container_->read(payrollBatchDetailProvider(batchId_));
    QWidget* next = nullptr;
    if (const PayrollBatchDetail* d = value.valueOrNull()) {
        auto* panel = new DomainPanel(payrollBatchStatusLabel(d->batch.status));
        panel->setObjectName(QStringLiteral("payrollBatchHead"));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")),
                                                   moneyFromMinor(d->batch.totalAmountMinor, QStringLiteral("EGP"))));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("رواتب استُلمت"), QStringLiteral("Salaries received")),
                                                   payrollReceivedText(d->batch.claimedCount, d->batch.employeeCount)));
        next = panel;
        list_->lines()->reset(d->lines);
        list_->show();
    } else {
        // Only hides the list; the model keeps its earlier lines until the next data arrives and
        // resets it.
        list_->hide();
        if (value.hasError()) {
            const QString code = companyErrorCodeOf(value.error());
            auto* msg = new DomainMessage(code.isEmpty() ? tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company"))
                                                         : payrollErrorText(code),
                                          {}, QStringLiteral("cloud_off"));
            msg->setObjectName(QStringLiteral("payrollBatchError"));
            next = msg;
        } else {
            next = centredSpinner(160, AppSpinner::Look{});
        }
    }
    workspace_ui::replaceIn(headLayout_, head_, next);
}

void PayrollBatchScreen::openReceipt(int row) {
    const auto& items = list_->lines()->items;
    // This method is public and takes a bare row number, so the range is checked before the line
    // is read, and hasReceipt() before its hold is dereferenced.
    if (row < 0 || row >= int(items.size()) || !PayrollLineDelegate::hasReceipt(items[std::size_t(row)])) return;
    // The coroutine runs on after this task object is destroyed, so nobody has to wait for it. The
    // hold id is passed by value and survives a reset of the model while the receipt loads.
    auto t = showPayrollReceipt(this, container_, *items[std::size_t(row)].holdId);
    Q_UNUSED(t);
}

QColor payrollReceiptBackground() { return QColor::fromRgba(AppPalette::dark().background); }

// Builds a widget without a parent, so the caller has to take it over. Colours come from the dark
// palette whatever the theme, to match payrollReceiptBackground(); on a light sheet the text would
// be hard to read.
QWidget* payrollReceiptView(const PayrollReceipt& r) {
    const AppPalette& dark = AppPalette::dark();
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("payrollReceipt"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(20, 20, 20, 28);
    l->setSpacing(10);
    l->addWidget(domain_look::text(tr2(QStringLiteral("إيصال استلام راتب"), QStringLiteral("Salary receipt")), 17, 700, 1, QColor::fromRgba(dark.textPrimary)));
    // Adds one label and value line. With `figures` the value is kept left to right and on one
    // line, otherwise it may take two. The value's object name is the line's name plus "Value", as
    // in receiptAmountValue.
    const auto row = [&](const QString& label, const QString& value, const char* name, bool figures = false) {
        auto* line = new QWidget;
        line->setObjectName(QString::fromLatin1(name));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(domain_look::text(label, 13, 500, 1, QColor::fromRgba(dark.textSecondary)), 1);
        AppText* v = domain_look::text(figures ? moneyLeftToRight(value) : value, 13, 700, figures ? 1 : 2, QColor::fromRgba(dark.textPrimary));
        v->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
        if (figures) v->setLayoutDirection(Qt::LeftToRight);  // amounts and times read left to right
        h->addWidget(v);
        l->addWidget(line);
    };
    row(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")), moneyFromMinor(r.amountMinor, QStringLiteral("EGP")), "receiptAmount", true);
    // Company, payroll and method are optional, and a missing one leaves out its whole line rather
    // than showing an empty value.
    if (r.companyName) row(tr2(QStringLiteral("الشركة"), QStringLiteral("Company")), *r.companyName, "receiptCompany");
    if (r.reference) row(tr2(QStringLiteral("الكشف"), QStringLiteral("Payroll")), *r.reference, "receiptReference");
    row(tr2(QStringLiteral("استُلم في"), QStringLiteral("Received on")), payrollReceiptTime(r.claimedAt), "receiptTime", true);
    if (r.method) {
        // the server's method word, in the language shown where it is one we know
        const QString method = *r.method == QLatin1String("PIN") ? tr2(QStringLiteral("الرقم السري"), QStringLiteral("PIN")) : *r.method;
        row(tr2(QStringLiteral("التأكيد"), QStringLiteral("Confirmed with")), method, "receiptMethod");
    }
    auto* hold = new QLabel(r.holdId);
    hold->setObjectName(QStringLiteral("receiptHoldId"));
    hold->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    hold->setStyleSheet(QStringLiteral("color: #8A8F98; font-size: 11px;"));
    l->addWidget(hold);
    return w;
}

QCoro::Task<> showPayrollReceipt(QPointer<QWidget> context, di::ProviderContainer* c, QString holdId) {
    // The shared pointer stays in the coroutine's frame, which keeps the repository alive while
    // the call is awaited, even if its provider is rebuilt meanwhile.
    std::shared_ptr<PayrollRepository> repo = c->read(payrollRepositoryProvider);
    std::optional<PayrollReceipt> receipt;
    std::exception_ptr failure;
    try {
        auto task = repo->receipt(holdId);
        receipt = co_await std::move(task);
    } catch (...) {
        // The exception is kept instead of being handled here, so that the one check for a
        // destroyed context below covers success and failure alike.
        failure = std::current_exception();
    }
    if (!context) co_return;
    if (failure) {
        showAppSnack(context, payrollFailureText(failure, "payroll receipt"));
        co_return;
    }
    // A page the user has left (still alive under another one) opens nothing.
    if (!context->isVisible()) co_return;
    // Past the failure check the receipt is set. The builder captures its own copy and so does not
    // depend on this coroutine's locals.
    const PayrollReceipt shown = *receipt;
    auto sheet = showAppBottomSheet(context, [shown](ModalOverlay*) { return payrollReceiptView(shown); }, payrollReceiptBackground());
    co_await std::move(sheet);
}
