/*
 * Shows a merchant's payment codes on two tabs: counter codes as widget cards, per-sale codes as a
 * painted list. The qr_page helpers turn a record into text, colours and yes/no answers, so
 * measuring, painting and hit testing rest on the same tests. Per-sale records go from their
 * provider into the model, the delegate measures and paints them, and the view turns a press on
 * the cancel area into a signal. Writes run as coroutines; success invalidates the provider,
 * failure shows a message. MerchantQrScreen deletes the shown list before it builds the other.
 */
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/widgets/painted_action_buttons.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/presentation/ops_list_pane.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace qr_page {

// The alias wins over the shop name. A value that is present but empty is still returned; the
// generic label appears only when both are absent.
QString staticTitle(const MerchantStaticCode& code) {
    if (code.displayAlias) return *code.displayAlias;
    if (code.shopName) return *code.shopName;
    return tr2(QStringLiteral("رمز الدفع"), QStringLiteral("Payment code"));
}

// The switch has no default, so a compiler that checks enum switches can point at a side added
// later. Until it gets a label, such a side yields an empty string.
QString feeSideLabel(FeePayerSide side) {
    switch (side) {
    case FeePayerSide::merchant: return tr2(QStringLiteral("أنا"), QStringLiteral("Me"));
    case FeePayerSide::customer: return tr2(QStringLiteral("العميل"), QStringLiteral("The customer"));
    case FeePayerSide::both: return tr2(QStringLiteral("نتقاسمها"), QStringLiteral("We split it"));
    }
    return QString();
}

// The empty optional tells qrStaticCard to leave the fee row out altogether instead of showing a
// prefix with nothing after it.
std::optional<QString> feeLine(const MerchantStaticCode& code) {
    if (!code.feePayerSide) return std::nullopt;
    return tr2(QStringLiteral("الرسوم على: "), QStringLiteral("Fee paid by: ")) + feeSideLabel(*code.feePayerSide);
}

// Looks the wire status up in a small table. The rows hold English before Arabic while tr2 takes
// Arabic first, so the two are swapped in the call.
QString statusLabel(const QString& status) {
    struct Row {
        const char* wire;
        const char16_t* en;
        const char16_t* ar;
    };
    static const Row rows[] = {
        {"ACTIVE", u"Waiting for payment", u"ينتظر الدفع"}, {"SCANNED", u"Being paid now", u"يدفع الآن"},
        {"PAID", u"Paid", u"دُفع"},                         {"CANCELLED", u"Cancelled", u"ملغى"},
        {"EXPIRED", u"Expired", u"انتهت مدّته"},
    };
    for (const Row& r : rows)
        if (status == QLatin1String(r.wire)) return tr2(QString::fromUtf16(r.ar), QString::fromUtf16(r.en));
    // A status that is not in the table is shown as it arrived, so the card's status line still
    // says something.
    return status;
}

// Paid is tested before active, and whatever is neither, such as a cancelled or expired code,
// falls through to the muted colour.
QColor statusColor(const MerchantDynamicCode& code) {
    if (code.isPaid()) return ops_look::positive();
    if (code.isActive()) return ops_look::warning();
    return ops_look::muted();
}

QString dynamicTitle(const MerchantDynamicCode& code) {
    if (code.description) return *code.description;
    if (code.operationRef) return *code.operationRef;
    return QStringLiteral("—");
}

// Joins the translated status and the operation reference: status PAID with reference A-17 reads
// "Paid · A-17" in English. Without a reference only the status is left.
QString statusLine(const MerchantDynamicCode& code) {
    QString line = statusLabel(code.status);
    if (code.operationRef) line += QStringLiteral(" · ") + *code.operationRef;
    return line;
}

// Besides the state, this checks that the payload exists and is not empty.
// DynamicCodesModel::matrix() relies on that when it dereferences the payload without a check of
// its own.
bool showsQr(const MerchantDynamicCode& code) { return code.isActive() && code.payload && !code.payload->isEmpty(); }
bool canCancel(const MerchantDynamicCode& code) { return code.isActive() && !code.requestId.isEmpty(); }
// Compares the raw wire status. sizeHint() and paint() ask this only after canCancel() has said
// no, so a card shows either the button or the note.
bool showsPayingNote(const MerchantDynamicCode& code) { return code.status == QLatin1String("SCANNED"); }

QString payingNote() {
    return tr2(QStringLiteral("عميلٌ يدفعه الآن، فلا يمكن إلغاؤه — انتظر حتى يتمّ أو تنتهي مدّته."),
               QStringLiteral("A customer is paying it right now, so it cannot be cancelled — wait for it to complete or expire."));
}

// Works on whole numbers throughout, so no floating-point rounding can shift an amount. For
// "1,250.5" the comma goes, the pattern captures 1250 and 5, the fraction becomes 50, and 1250 *
// 100 + 50 gives 125050.
std::optional<qint64> toMinor(const QString& text) {
    QString t = text.trimmed();
    // Commas are dropped wherever they stand, without a check of the grouping: "1,2" is read as
    // 12.
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    // Needs at least one digit before the point and one or two after it. So ".5", "12.", "1.234"
    // and signed numbers are refused, as are digits other than 0 to 9.
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 whole = m.captured(1).toLongLong(&ok);
    // The pattern sets no limit on the number of digits, so a whole part too long for 64 bits is
    // caught here.
    if (!ok) return std::nullopt;
    // Padding before the cut makes one digit count as tens: "5" becomes "500" and then "50". With
    // no fraction the text is "00", which gives 0.
    const qint64 fraction = (m.captured(2) + QStringLiteral("00")).left(2).toLongLong();
    qint64 out = 0;
    // The largest amount accepted is 92233720368547758.07, which is exactly the top of qint64; .08
    // overflows in the addition and returns none.
    if (__builtin_mul_overflow(whole, qint64(100), &out) || __builtin_add_overflow(out, fraction, &out)) return std::nullopt;
    return out;
}

}  // namespace qr_page

namespace {

QString qrCancelLabel() { return tr2(QStringLiteral("ألغِ الطلب"), QStringLiteral("Cancel the request")); }
QString qrNotYet() { return tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet")); }
QString qrConfirm() { return tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm")); }

constexpr int kQrPad = 12;
constexpr int kQrTitleH = 22;
constexpr int kQrStatusH = 20;
constexpr int kQrButtonH = 34;
// The panel is the 148 px code plus 12 px on each side, 172 in all. paint() takes the same 12 px
// off again before it draws the code.
constexpr int kQrPanel = DynamicCodeDelegate::kQrSide + 24;

// Sizes are in pixels, not points, to fit the fixed row heights above. Pixel sizes are whole
// numbers, so 12.5 becomes 12.
QFont qrFont(qreal px, int weight) {
    QFont f;
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

}  // namespace

// --- the per-sale list ---

void DynamicCodesModel::setCodes(std::vector<MerchantDynamicCode> codes) {
    // The reset makes attached views drop their old rows and indexes. The matrix cache is kept, so
    // a payload that comes back after a reload is not encoded again.
    beginResetModel();
    codes_ = std::move(codes);
    endResetModel();
}

// A flat list: a valid parent is a row, and rows have no children.
int DynamicCodesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(codes_.size()); }

// The delegate paints straight from the records, so these roles exist for readers of the model
// such as accessibility, whose text adds the status line to the title.
QVariant DynamicCodesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MerchantDynamicCode& c = code(index.row());
    if (role == Qt::DisplayRole) return qr_page::dynamicTitle(c);
    if (role == Qt::AccessibleTextRole) return qr_page::dynamicTitle(c) + QLatin1Char(' ') + qr_page::statusLine(c);
    return {};
}

// The pointer refers to an entry inside the hash. A later call may insert another entry and move
// it, so use the result at once, as paint() does, and don't store it.
const QrMatrix* DynamicCodesModel::matrix(int row) const {
    const MerchantDynamicCode& c = code(row);
    if (!qr_page::showsQr(c)) return nullptr;
    auto it = matrices_.find(*c.payload);
    if (it == matrices_.end()) {
        // A failed encoding is stored too, as an empty optional. The same bad payload is then
        // found in the cache and not tried again at each repaint.
        it = matrices_.insert(*c.payload, encodeQrMatrix(*c.payload, QrErrorLevel::low));
        ++encoded_;
    }
    return it->has_value() ? &**it : nullptr;
}

DynamicCodeDelegate::DynamicCodeDelegate(DynamicCodesModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

// Measures the wrapped note in the font that paint() uses for it. The 1000 is just a tall box that
// lets the text wrap freely; the result is the height really needed.
int DynamicCodeDelegate::noteHeight(int width) const {
    const QFontMetrics fm(qrFont(13, 500));
    return fm.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, qr_page::payingNote()).height();
}

// Adds up the same blocks that paint(), qrRect() and cancelRect() place, so a change to one must
// be made in all four. A card with QR and cancel button takes 12 + 22 + 4 + 20 = 58, then 8 + 172
// and 8 + 34 for 280, and with the bottom padding and gap 300.
QSize DynamicCodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const MerchantDynamicCode& c = model_->code(index.row());
    // The floor of 200 keeps the note from being wrapped to a tiny or negative width while the
    // view is still very narrow.
    const int width = qMax(200, option.rect.width());
    int h = kQrPad + kQrTitleH + 4 + kQrStatusH;
    // The panel is kept for every code that shows one; the code itself is encoded when first painted.
    if (qr_page::showsQr(c)) h += 8 + kQrPanel;
    if (qr_page::canCancel(c)) h += 8 + kQrButtonH;
    else if (qr_page::showsPayingNote(c)) h += 8 + noteHeight(width - 2 * kQrPad);
    // The space between cards is part of the row's height. Whoever needs the card itself must take
    // kGap off the bottom of the row, as paint() and the view do.
    return QSize(width, h + kQrPad + kGap);
}

// The top lies 66 px below the card's top: 12 padding, 22 title, 4, 20 status and 8. An empty
// rectangle means that the row has no QR, and callers test for that.
QRect DynamicCodeDelegate::qrRect(const QRect& card, int row) const {
    if (!qr_page::showsQr(model_->code(row))) return QRect();
    const int top = card.top() + kQrPad + kQrTitleH + 4 + kQrStatusH + 8;
    return QRect(card.center().x() - kQrPanel / 2, top, kQrPanel, kQrPanel);
}

// Used for painting, hit testing and the accessible button alike, so they cannot drift apart. The
// button starts 66 px below the card's top, or at 246 when the 172 px panel and its 8 px gap come
// first.
QRect DynamicCodeDelegate::cancelRect(const QRect& card, Qt::LayoutDirection direction, int row) const {
    if (!qr_page::canCancel(model_->code(row))) return QRect();
    int top = card.top() + kQrPad + kQrTitleH + 4 + kQrStatusH + 8;
    if (qr_page::showsQr(model_->code(row))) top += kQrPanel + 8;
    const QFontMetrics fm(qrFont(13, 700));
    // The width follows the translated label, measured in the bold font it is painted with, plus
    // fixed room for the icon and the padding.
    const int w = fm.horizontalAdvance(qrCancelLabel()) + 18 + 8 + 24;
    const QRect ltr(card.left() + kQrPad, top, w, kQrButtonH);
    // The rectangle is worked out for left-to-right and then mirrored inside the card, which puts
    // the button on the right in Arabic.
    return QStyle::visualRect(direction, card, ltr);
}

void DynamicCodeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int row = index.row();
    const MerchantDynamicCode& c = model_->code(row);
    const Qt::LayoutDirection dir = option.direction;
    // Takes off the gap that sizeHint() added, which leaves it unpainted between two cards.
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(domain_look::panelBorder(), 1));
    p->setBrush(domain_look::panelFill());
    // The half-pixel inset centres the 1 px border on whole pixels; on the edge itself
    // antialiasing would smear it over two.
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const QRect inner = card.adjusted(kQrPad, kQrPad, -kQrPad, -kQrPad);
    // The amount keeps its left-to-right order at the row's end.
    const QString amount = moneyFromMinor(c.amountMinor, c.currency);
    p->setFont(qrFont(15, 800));
    const int amountW = p->fontMetrics().horizontalAdvance(amount) + 4;
    // QRect::right() is the last pixel inside, hence the + 1 to get a box exactly amountW wide.
    // The box is then mirrored for right-to-left.
    const QRect amountBox = QStyle::visualRect(dir, inner, QRect(inner.right() - amountW + 1, inner.top(), amountW, kQrTitleH));
    p->setPen(domain_look::textMain());
    p->setLayoutDirection(Qt::LeftToRight);
    p->drawText(amountBox, Qt::AlignVCenter | Qt::AlignHCenter, amount);
    p->setLayoutDirection(dir);
    p->setFont(qrFont(14, 700));
    // The amount is measured first and the title gets what is left, less 8 px. A long title is
    // therefore elided and does not run into the amount.
    const QRect titleBox = QStyle::visualRect(dir, inner, QRect(inner.left(), inner.top(), inner.width() - amountW - 8, kQrTitleH));
    const QString title = p->fontMetrics().elidedText(qr_page::dynamicTitle(c), Qt::ElideRight, titleBox.width());
    p->drawText(titleBox, Qt::AlignVCenter | ops_ui::startAlign(dir), title);

    int y = inner.top() + kQrTitleH + 4;
    p->setFont(qrFont(12.5, 600));
    p->setPen(qr_page::statusColor(c));
    const QRect statusBox(inner.left(), y, inner.width(), kQrStatusH);
    p->drawText(statusBox, Qt::AlignVCenter | ops_ui::startAlign(dir),
                p->fontMetrics().elidedText(qr_page::statusLine(c), Qt::ElideRight, statusBox.width()));
    y += kQrStatusH + 8;

    if (const QRect panel = qrRect(card, row); !panel.isEmpty()) {
        // A payload the encoder refuses leaves its place empty.
        if (const QrMatrix* m = model_->matrix(row)) {
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::white);
            p->drawRoundedRect(QRectF(panel), 12, 12);
            paintQrMatrix(*p, *m, QRectF(panel.adjusted(12, 12, -12, -12)));
        }
        // The space is skipped even when nothing was drawn in it, because sizeHint() counted it.
        // bottom() is the last row inside the panel, so + 1 gives its true end.
        y = panel.bottom() + 1 + 8;
    }
    if (qr_page::canCancel(c)) {
        const QRect b = cancelRect(card, dir, row);
        QColor edge = ops_look::danger();
        edge.setAlphaF(0.6);
        p->setPen(QPen(edge, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), kQrButtonH / 2.0, kQrButtonH / 2.0);
        p->setFont(qrFont(13, 700));
        p->setPen(ops_look::danger());
        symbols::paintWithText(*p, u"close", qrCancelLabel(), QRectF(b), 18, dir);
    } else if (qr_page::showsPayingNote(c)) {
        p->setFont(qrFont(13, 500));
        p->setPen(ops_look::warning());
        // The inner width equals the width that sizeHint() passed to noteHeight(), so the text
        // wraps the same way and fits the reserved height.
        p->drawText(QRect(inner.left(), y, inner.width(), noteHeight(inner.width())),
                    Qt::TextWordWrap | ops_ui::startAlign(dir), qr_page::payingNote());
    }
    p->restore();
}

DynamicCodesView::DynamicCodesView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("dynamicCodesList"));
    setAccessibleName(tr2(QStringLiteral("الرموز المتغيّرة"), QStringLiteral("Dynamic codes")));
    // Model and delegate are children of the view and go with it. The delegate keeps a plain
    // pointer to the model, so the model is created first.
    model_ = new DynamicCodesModel(this);
    delegate_ = new DynamicCodeDelegate(model_, this);
    setModel(model_);
    setItemDelegate(delegate_);
    // Cards differ in height with their QR, button or note, so the view has to ask for each row's
    // size and may not reuse the first one.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Room under the last card for the floating button.
    setViewportMargins(0, 0, 0, 96);
    // A card's code and its "Cancel the request" reached by Tab and by a screen reader.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect&) {
            std::vector<PaintedAction> out;
            const QRect r = cancelRectOf(index.row());
            const MerchantDynamicCode& code = model_->code(index.row());
            // Removes the gap just as paint() does, so the rectangle reported for the code matches
            // the painted panel.
            const QRect qr = delegate_->qrRect(visualRect(index).adjusted(0, 0, 0, -DynamicCodeDelegate::kGap), index.row());
            if (!qr.isEmpty())
                out.push_back({QStringLiteral("dynQr_") + code.requestId,
                               tr2(QStringLiteral("رمز الدفع الذي يمسحه العميل"), QStringLiteral("The payment code the customer scans")), qr, true, true});
            if (!r.isEmpty()) out.push_back({QStringLiteral("cancelDyn_") + code.requestId, qrCancelLabel(), r, true});
            return out;
        },
        [this](const QModelIndex& index, const QString&) {
            // Asks for the button's rectangle again when the action fires. If the row's code can
            // no longer be cancelled, the rectangle is empty and nothing is emitted.
            if (!cancelRectOf(index.row()).isEmpty()) Q_EMIT cancelRequested(model_->code(index.row()));
        });
}

QRect DynamicCodesView::cancelRectOf(int row) const {
    // The card and direction the list paints the row with, so the press lands where it is drawn.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return delegate_->cancelRect(visualRect(model_->index(row)).adjusted(0, 0, 0, -DynamicCodeDelegate::kGap), option.direction, row);
}

std::optional<QPoint> DynamicCodesView::cancelPoint(int row) const {
    const QRect r = cancelRectOf(row);
    // An empty rectangle also has a centre, so the missing button must be told apart before
    // center() is taken.
    if (r.isEmpty()) return std::nullopt;
    return r.center();
}

// The position of the release decides. Inside a cancel button the event ends here with the signal;
// anywhere else, also below the last card, it goes on to QListView.
void DynamicCodesView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        if (cancelRectOf(index.row()).contains(event->position().toPoint())) {
            Q_EMIT cancelRequested(model_->code(index.row()));
            return;
        }
    }
    QListView::mouseReleaseEvent(event);
}

void DynamicCodesView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Row heights depend on the width (the note wraps).
    scheduleDelayedItemsLayout();
}

// --- writes of the cards ---

namespace {

// Asks before a write; only "Confirm" goes on.
QCoro::Task<bool> qrAsk(QWidget* context, QString title, QString message, QColor confirmColor, QString confirmKey = QString()) {
    // The parameters are taken by value because the coroutine stays suspended while the dialog is
    // open, and its frame must own the texts until then.
    AppConfirmDialogOptions o;
    o.confirmKey = confirmKey;
    o.title = title;
    o.message = message;
    o.cancelLabel = qrNotYet();
    o.confirmLabel = qrConfirm();
    o.confirmColor = confirmColor;
    auto ask = showAppConfirmDialog(context, o);
    const bool yes = co_await std::move(ask);
    co_return yes;
}

// Runs one write of a card: "Could not save" on any failure, `done` after success.
QCoro::Task<bool> qrWrite(QPointer<QWidget> snackHost, QCoro::Task<void> write) {
    // An exception kept in the write's task comes out at the co_await, so this one handler serves
    // the three writes. The caller gets false and skips its success steps.
    try {
        co_await std::move(write);
    } catch (...) {
        // The window may have been closed while the write ran; the QPointer is then null and the
        // message is dropped.
        if (snackHost) showAppSnack(snackHost, ops_text::saveFailed());
        co_return false;
    }
    co_return true;
}

// Turns the reissue call into the Task<void> that qrWrite() takes. The shared pointer and the id
// are held in this coroutine's frame, so both last until the call is done.
QCoro::Task<void> qrRegenerateWrite(std::shared_ptr<MerchantQrRepository> repo, QString codeId) {
    auto t = repo->regenerateStatic(codeId);
    co_await std::move(t);  // the new payload shows when the list reloads
}

// Runs without a question first, since a second press turns the code back on. It sends the
// opposite of the state in the copy that the card was built from.
QCoro::Task<> qrToggleStatic(QPointer<QWidget> context, di::ProviderContainer* c, MerchantStaticCode code) {
    const di::LiveContainer live(c);
    std::shared_ptr<MerchantQrRepository> repo = c->read(merchantQrRepositoryProvider);
    // Messages go to the window and not to the card, because the card is deleted when the user
    // changes tab while the write is still running.
    QPointer<QWidget> snackHost = context ? context->window() : nullptr;
    auto write = repo->setStaticActive(code.codeId, !code.active);
    auto t = qrWrite(snackHost, std::move(write));
    const bool done = co_await std::move(t);
    // After a failure the list is left as it is, and the card goes on showing the state it had.
    if (done) live.invalidate(merchantStaticCodesProvider);
}

QCoro::Task<> qrRegenerateStatic(QPointer<QWidget> context, di::ProviderContainer* c, MerchantStaticCode code) {
    auto ask = qrAsk(context, tr2(QStringLiteral("أعد إصداره"), QStringLiteral("Reissue")),
                         tr2(QStringLiteral("سيُصدر رمزٌ جديد وتتوقّف كلّ النسخ المطبوعة عن العمل فورًا. افعلها إن تسرّبت صورة رمزك، وأعِد الطباعة بعدها."),
                             QStringLiteral("A new code is issued and every printed copy stops working immediately. Do this if a photo of your code "
                                            "leaked, and reprint afterwards.")),
                         ops_look::warning(), QStringLiteral("confirmRegen"));
    const bool yes = co_await std::move(ask);
    // The card can be gone by the time the dialog is answered. Its QPointer is then null and the
    // flow stops before it touches the window or the container.
    if (!yes || !context) co_return;
    QPointer<QWidget> snackHost = context->window();
    std::shared_ptr<MerchantQrRepository> repo = c->read(merchantQrRepositoryProvider);
    const di::LiveContainer live(c);
    auto write = qrRegenerateWrite(repo, code.codeId);
    auto t = qrWrite(snackHost, std::move(write));
    const bool done = co_await std::move(t);
    if (!done) co_return;
    // Invalidating makes the list load again, which replaces the card that started this. From here
    // on only the window pointer is used, and it is checked.
    live.invalidate(merchantStaticCodesProvider);
    if (snackHost) showAppSnack(snackHost, tr2(QStringLiteral("صدر رمزٌ جديد — أعِد الطباعة"), QStringLiteral("A new code was issued — reprint it")));
}

QCoro::Task<> qrCancelDynamic(QPointer<QWidget> context, di::ProviderContainer* c, MerchantDynamicCode code) {
    // Taken before the first suspension and used after the last one to invalidate the provider.
    const di::LiveContainer live(c);
    auto ask = qrAsk(context, qrCancelLabel(),
                         tr2(QStringLiteral("هذا يلغي طلب الدفع فقط — لم يُؤخذ من أحدٍ شيءٌ بعد."),
                             QStringLiteral("This cancels the payment request only — nothing has been taken from anyone yet.")),
                         ops_look::danger(), QStringLiteral("confirmCancelDyn"));
    const bool yes = co_await std::move(ask);
    // The context here is the whole pane, not a row. Switching tabs deletes it, and a "Confirm"
    // that arrives afterwards cancels nothing.
    if (!yes || !context) co_return;
    QPointer<QWidget> snackHost = context->window();
    std::shared_ptr<MerchantQrRepository> repo = c->read(merchantQrRepositoryProvider);
    auto write = repo->cancelDynamic(code.requestId);
    auto t = qrWrite(snackHost, std::move(write));
    const bool done = co_await std::move(t);
    if (done) live.invalidate(merchantDynamicCodesProvider);
}

QWidget* qrStaticCard(di::ProviderContainer& c, const MerchantStaticCode& code) {
    const bool live = code.active;
    AppText* state = ops_ui::text(live ? tr2(QStringLiteral("يعمل"), QStringLiteral("Live")) : tr2(QStringLiteral("موقوف"), QStringLiteral("Off")),
                                  13, 700, live ? ops_look::positive() : ops_look::muted(), 1);
    auto* panel = new DomainPanel(qr_page::staticTitle(code), state);
    panel->setObjectName(QStringLiteral("staticCode_") + code.codeId);
    QVBoxLayout* b = panel->body();
    auto* qr = new QrCodeView(168);
    qr->setObjectName(QStringLiteral("qrImage_") + code.codeId);
    qr->setPayload(code.payload);
    qr->setFaded(!live);
    // The view has no parent until it is added to the layout. When the payload gives no code it
    // must be deleted by hand, or it would leak.
    if (qr->hasCode()) b->addWidget(qr, 0, Qt::AlignHCenter);
    else delete qr;
    if (!live) {
        b->addWidget(ops_ui::text(tr2(QStringLiteral("موقوف — لن يستطيع أحد الدفع بمسحه."), QStringLiteral("Off — nobody can pay by scanning it.")),
                                  13, 500, ops_look::muted(), 2));
    }
    if (const auto fee = qr_page::feeLine(code)) b->addWidget(ops_ui::text(*fee, 13, 500, domain_look::textSecondary(), 1));
    auto* row = new QHBoxLayout;
    auto* toggle = new IconLabelButton(live ? QStringLiteral("pause") : QStringLiteral("play_arrow"), live ? tr2(QStringLiteral("أوقفه"), QStringLiteral("Turn off")) : tr2(QStringLiteral("شغّله"), QStringLiteral("Turn on")));
    toggle->setObjectName(QStringLiteral("toggleCode_") + code.codeId);
    auto* regen = new IconLabelButton(QStringLiteral("autorenew"), tr2(QStringLiteral("أعد إصداره"), QStringLiteral("Reissue")));
    regen->setObjectName(QStringLiteral("regenCode_") + code.codeId);
    regen->setStyleSheet(QStringLiteral("QPushButton { color: #FFAB40; }"));
    for (QPushButton* btn : {toggle, regen}) {
        btn->setCursor(Qt::PointingHandCursor);
        btn->setMinimumHeight(36);
        row->addWidget(btn, 1);
    }
    b->addLayout(row);
    di::ProviderContainer* container = &c;
    // The buttons' coroutines can outlast the panel, so they get a QPointer that turns null
    // instead of a plain pointer.
    QPointer<QWidget> ctx = panel;
    QObject::connect(toggle, &QPushButton::clicked, panel, [ctx, container, code] {
        // A QCoro task starts when it is called and runs on after its handle is dropped. Its
        // parameters are its own copies, so it also survives the deletion of this lambda and the
        // panel.
        auto t = qrToggleStatic(ctx, container, code);
        Q_UNUSED(t);
    });
    QObject::connect(regen, &QPushButton::clicked, panel, [ctx, container, code] {
        auto t = qrRegenerateStatic(ctx, container, code);
        Q_UNUSED(t);
    });
    return panel;
}

QWidget* qrStaticList(di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    return new BooksAsyncSection<std::vector<MerchantStaticCode>>(
        c, merchantStaticCodesProvider, [container](const di::AsyncValue<std::vector<MerchantStaticCode>>& v) -> QWidget* {
            // An error counts only once loading has stopped. During a retry the old error is
            // passed over, and the tab shows earlier data if there is any, else the loading state.
            if (v.hasError() && !v.isLoading())
                return new DomainMessage(ops_text::loadFailed(), [container] { container->invalidate(merchantStaticCodesProvider); },
                                         QStringLiteral("cloud_off"));
            if (!v.hasData()) return ops_ui::loading(QStringLiteral("staticCodesLoading"));
            // An empty list is a successful load, so it gets a hint on how to begin and no retry
            // action.
            if (v.data()->empty())
                return new DomainMessage(tr2(QStringLiteral("لا رمز لمحلّك بعد. أنشئ واحدًا واطبعه وعلّقه على المنضدة."),
                                             QStringLiteral("No code for your shop yet. Create one, print it, and put it on the counter.")),
                                         {}, QStringLiteral("qr_code_2"));
            QVBoxLayout* col = nullptr;
            QScrollArea* page = workspace_ui::scrollPage(&col);
            page->setObjectName(QStringLiteral("staticCodesList"));
            col->setContentsMargins(16, 8, 16, 8);
            col->setSpacing(12);
            for (const MerchantStaticCode& code : *v.data()) col->addWidget(qrStaticCard(*container, code));
            // Extra space at the end, as in the per-sale list, lets the last card scroll clear of
            // the floating button.
            col->addSpacing(96);
            col->addStretch();
            return page;
        });
}

// The per-sale tab: the painted list, its messages, and the cancel flow.
QWidget* qrDynamicPane(di::ProviderContainer& c) {
    auto* view = new DynamicCodesView;
    OpsListPane<MerchantDynamicCode>::Options o;
    o.provider = &merchantDynamicCodesProvider;
    o.list = view;
    // Each new set of records replaces the model's whole content; the model's cache keeps this
    // from encoding known payloads again.
    o.show = [view](const std::vector<MerchantDynamicCode>& codes) { view->codes()->setCodes(codes); };
    o.emptyText = [] { return tr2(QStringLiteral("لم تُنشئ رمزًا لبيعة بعد."), QStringLiteral("You have not raised a per-sale code yet.")); };
    o.emptyIcon = QStringLiteral("point_of_sale");
    o.refreshKey = false;  // the page's own key reloads the shown tab
    auto* pane = new OpsListPane<MerchantDynamicCode>(c, std::move(o));
    QPointer<QWidget> self = pane;
    di::ProviderContainer* container = &c;
    QObject::connect(view, &DynamicCodesView::cancelRequested, pane, [self, container](const MerchantDynamicCode& code) {
        // The signal passes a reference to a record inside the model, which a reload may replace
        // while the dialog is open. The coroutine takes the code by value and so works on its own
        // copy.
        auto t = qrCancelDynamic(self, container, code);
        Q_UNUSED(t);
    });
    return pane;
}

}  // namespace

// --- the page ---

MerchantQrScreen::MerchantQrScreen(di::ProviderContainer& c, QPushButton* fab, QWidget* parent) : QWidget(parent), c_(&c), fab_(fab) {
    setObjectName(QStringLiteral("merchantQrBody"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 8, 0, 0);
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("qrTabPicker"));
    auto* seg = new QHBoxLayout(picker);
    seg->setContentsMargins(16, 0, 16, 8);
    seg->setSpacing(0);
    // The position in this array is the tab number, which the object names, setTab() and segments_
    // share: 0 is the counter code, 1 the per-sale code.
    const QString labels[] = {tr2(QStringLiteral("رمز المحلّ"), QStringLiteral("Counter code")), tr2(QStringLiteral("رمز بيعة"), QStringLiteral("Per-sale code"))};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(labels[i]);
        b->setObjectName(QStringLiteral("qrTab_") + QString::number(i));
        b->setCheckable(true);
        b->setMinimumHeight(38);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, i] { setTab(i); });
        seg->addWidget(b, 1);
        segments_.push_back(b);
    }
    col->addWidget(picker);
    listSlot_ = new QVBoxLayout;
    listSlot_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(listSlot_, 1);
    // The button is created outside this widget, but the connection ends with this widget.
    // openSheet() looks up the tab at the time of the press.
    connect(fab_, &QPushButton::clicked, this, [this] { openSheet(); });
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] {
        // Reloads just the shown tab; the other tab has no list watching its provider.
        if (tab_ == 0) c_->invalidate(merchantStaticCodesProvider);
        else c_->invalidate(merchantDynamicCodesProvider);
    });
    // Comes last because buildList() uses both segment buttons, the list slot and the floating
    // button.
    buildList();
}

// Expects 0 or 1, as the number indexes segments_.
void MerchantQrScreen::setTab(int tab) {
    if (tab == tab_) {
        // A checkable button unchecks itself when pressed while checked. Pressing the current tab
        // would leave no tab marked, so the mark is set again.
        segments_[std::size_t(tab)]->setChecked(true);
        return;
    }
    tab_ = tab;
    buildList();
}

void MerchantQrScreen::buildList() {
    // The buttons are not in an exclusive group, so the old one has to be unchecked here by hand.
    for (int i = 0; i < 2; ++i) segments_[std::size_t(i)]->setChecked(i == tab_);
    // One floating button serves both tabs. Its object name changes along with its text and icon,
    // so code that finds it by name must know which tab is shown.
    fab_->setObjectName(tab_ == 0 ? QStringLiteral("newStaticCode") : QStringLiteral("newDynamicCode"));
    fab_->setText(tab_ == 0 ? tr2(QStringLiteral("رمز جديد للمحلّ"), QStringLiteral("New counter code")) : tr2(QStringLiteral("رمز لبيعة"), QStringLiteral("Code for a sale")));
    symbols::setButtonIcon(fab_, tab_ == 0 ? QStringLiteral("qr_code_2") : QStringLiteral("point_of_sale"));
    // Only the shown tab's list is watched: the other one's provider goes with its widget.
    if (list_) delete list_.data();
    // Flows started from the deleted list hold it through a QPointer and stop or skip their
    // messages by themselves.
    QWidget* next = tab_ == 0 ? qrStaticList(*c_) : qrDynamicPane(*c_);
    list_ = next;
    listSlot_->addWidget(next, 1);
    workspace_ui::showWithParent(next);
}

void MerchantQrScreen::openSheet() {
    if (tab_ == 0) openCreateStaticCodeSheet(this, *c_);
    else openCreateDynamicCodeSheet(this, *c_);
}

// The floating button is made first because the screen's constructor already sets its name, text
// and icon through buildList(). Button and body are then both handed to the scaffold.
QWidget* makeMerchantQrScreen(di::ProviderContainer& c) {
    auto* fab = new QPushButton;
    fab->setMinimumHeight(44);
    fab->setCursor(Qt::PointingHandCursor);
    auto* body = new MerchantQrScreen(c, fab);
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("رمز الدفع"), QStringLiteral("Payment code"));
    frame.body = body;
    frame.floatingActionButton = fab;
    frame.currentKey = QStringLiteral("merchant.qr");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantQrScreen"));
    return page;
}
