/*
 * Builds the invoices page: a painted list of cards, the messages that take its place, and the
 * handlers behind the card buttons. Invoices arrive through a binding on merchantInvoicesProvider,
 * and InvoicesBody::apply either hands them to the model or swaps in a message. Row height,
 * painting, mouse clicks and the keyboard buttons work from the same layout helpers, so a change
 * to a card's measures has to be made in those helpers and in the row height together. A click or
 * a key press ends in the delegate's actionClicked signal, which InvoicesBody::act turns into a
 * sheet, a clipboard copy or a cancellation. Writes are never patched into the model: a successful
 * cancellation invalidates the provider, and the new list comes back through apply.
 */
#include "app/features/merchant/books/presentation/invoices_screen.h"
#include "app/core/money/display_formats.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/collect_widgets.h"
#include "app/features/merchant/books/presentation/invoice_sheets.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/widgets/painted_action_buttons.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/gold_cta_button.h"

// The vector is taken by value and moved in as a whole. The model reset makes the view drop its
// indexes and measure the rows anew; any reference obtained from at() before this call is dangling
// afterwards.
void InvoiceListModel::setInvoices(std::vector<MerchantInvoice> invoices) {
    beginResetModel();
    rows_ = std::move(invoices);
    endResetModel();
}

// The list is flat, so a valid parent has no children.
int InvoiceListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const MerchantInvoice& i = rows_[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return i.description + QStringLiteral(" · ") + books::invoiceStatusLine(i);
    if (role == Qt::UserRole) return i.id;
    return {};
}

namespace {

constexpr int kInvoiceSide = 16;
constexpr int kInvoicePad = 12;
constexpr int kInvoiceLine = 20;
constexpr int kInvoiceStatusH = 16;
constexpr int kInvoiceButtonH = 30;

// Pixel sizes are whole numbers, so the fraction is cut: 12.5 gives 12 and 11.5 gives 11.
// Measuring and painting both go through here and therefore round alike.
QFont invoiceFont(const QFont& base, qreal px, int weight) {
    QFont f = base;
    f.setPixelSize(int(px));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// At most two lines of the description, the second cut with an ellipsis.
QStringList invoiceDescLines(const QString& text, const QFont& font, qreal width) {
    QStringList out;
    // Empty text comes back as one empty line, which keeps the title row. Without any width there
    // is nothing to wrap into, so the text is returned unbroken.
    if (text.isEmpty() || width <= 0) return {text};
    QTextLayout layout(text, font);
    layout.beginLayout();
    int taken = 0;
    while (out.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The second line is cut from everything after the first, not from what the layout would
        // place on it. That way the ellipsis shows whenever text remains beyond two lines.
        if (out.size() == 1) {
            out << QFontMetricsF(font).elidedText(text.mid(taken), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
        taken = line.textStart() + line.textLength();
        // Text that fits on the first line stops here, so no empty second line is added to the row
        // height.
        if (taken >= text.size()) break;
    }
    layout.endLayout();
    return out;
}

QString invoiceAmountText(const MerchantInvoice& i) { return moneyFromMinor(i.amountMinor, i.currency); }

QString invoiceActionLabel(InvoiceCardAction a) {
    switch (a) {
    case InvoiceCardAction::send: return tr2(QStringLiteral("أرسل"), QStringLiteral("Send"));
    case InvoiceCardAction::copy: return tr2(QStringLiteral("انسخ الرابط"), QStringLiteral("Copy link"));
    case InvoiceCardAction::cancel: break;
    }
    return tr2(QStringLiteral("ألغِ"), QStringLiteral("Cancel"));
}

// The prefix of a button's key; the invoice id is appended, so id 42 gives "sendInvoice_42". The
// keyboard handler finds the action again by prefix, so no prefix may be the start of another.
QString invoiceActionKey(InvoiceCardAction a) {
    switch (a) {
    case InvoiceCardAction::send: return QStringLiteral("sendInvoice_");
    case InvoiceCardAction::copy: return QStringLiteral("copyInvoice_");
    case InvoiceCardAction::cancel: break;
    }
    return QStringLiteral("cancelInvoice_");
}

QString invoiceActionIcon(InvoiceCardAction a) {
    switch (a) {
    case InvoiceCardAction::send: return QStringLiteral("send");
    case InvoiceCardAction::copy: return QStringLiteral("link");
    case InvoiceCardAction::cancel: break;
    }
    return QStringLiteral("close");
}

// The order of the pushes is the reading order of the buttons on the card. An empty result means
// the row reserves no button strip.
std::vector<InvoiceCardAction> invoiceActionList(const MerchantInvoice& i) {
    const books::InvoiceActions a = books::invoiceActions(i);
    std::vector<InvoiceCardAction> out;
    if (a.send) out.push_back(InvoiceCardAction::send);
    if (a.copy) out.push_back(InvoiceCardAction::copy);
    if (a.cancel) out.push_back(InvoiceCardAction::cancel);
    return out;
}

struct InvoiceCardLayout {
    QRectF card;
    QRectF inner;
    qreal amountWidth = 0;
    QStringList lines;
};

// The amount is measured first and the description wraps in what is left, with a gap of 8. In a
// row 360 wide the card is 328 and the inner box 304; an amount width of 72 leaves 224 for the
// description. The height of the row does not affect the lines.
InvoiceCardLayout invoiceLayout(const QRect& row, const MerchantInvoice& i, const QFont& base) {
    InvoiceCardLayout l;
    l.card = QRectF(row).adjusted(kInvoiceSide, 4, -kInvoiceSide, -4);
    l.inner = l.card.adjusted(kInvoicePad, kInvoicePad, -kInvoicePad, -kInvoicePad);
    l.amountWidth = QFontMetricsF(invoiceFont(base, 14, 800)).horizontalAdvance(invoiceAmountText(i)) + 2;
    l.lines = invoiceDescLines(i.description, invoiceFont(base, 14, 700), l.inner.width() - l.amountWidth - 8);
    return l;
}

// Adds up the same steps that paint walks through. One description line without buttons gives 4 +
// 12 + 20 + 5 + 16 + 12 + 4 = 73; a second line adds 20 and a button strip adds 38, which makes
// 131. Change a gap here and in paint together, or the status line and the buttons will overlap or
// drift apart.
int invoiceRowHeight(const MerchantInvoice& i, const QFont& base, int width) {
    // Only the width matters for wrapping; the height of 1000 is a filler that does not enter the
    // result.
    const InvoiceCardLayout l = invoiceLayout(QRect(0, 0, width, 1000), i, base);
    int h = 4 + kInvoicePad + int(std::max<qsizetype>(1, l.lines.size())) * kInvoiceLine + 5 + kInvoiceStatusH;
    if (!invoiceActionList(i).empty()) h += 8 + kInvoiceButtonH;
    return h + kInvoicePad + 4;
}

}  // namespace

InvoiceCardDelegate::InvoiceCardDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

// The one source of button positions: paint draws into these rectangles, editorEvent tests clicks
// against them, and the keyboard buttons are placed on them. It is static and measures with the
// default font, so callers need only the row, the invoice and the direction.
std::vector<std::pair<InvoiceCardAction, QRect>> InvoiceCardDelegate::actionRects(const QRect& row, const MerchantInvoice& invoice,
                                                                                  Qt::LayoutDirection direction) {
    std::vector<std::pair<InvoiceCardAction, QRect>> out;
    const std::vector<InvoiceCardAction> actions = invoiceActionList(invoice);
    if (actions.empty()) return out;
    const QFont font = invoiceFont(QFont(), 12.5, 600);
    const QRectF card = QRectF(row).adjusted(kInvoiceSide, 4, -kInvoiceSide, -4);
    const QRectF inner = card.adjusted(kInvoicePad, kInvoicePad, -kInvoicePad, -kInvoicePad);
    const MirroredGeometry g(direction, inner);
    // Buttons are anchored to the bottom of the card, not to the text above. In a row 131 high the
    // inner box ends at 115, so they start at 85, which is 8 below a status line ending at 77.
    const qreal top = inner.bottom() - kInvoiceButtonH;
    qreal x = inner.left();
    for (InvoiceCardAction a : actions) {
        // The first 16 is the icon size that paint passes on. A label 40 wide gives a button of
        // 82, and the next one starts 84 further on. Positions run from the left here, and g
        // applies the layout direction.
        const qreal w = 16 + 6 + QFontMetricsF(font).horizontalAdvance(invoiceActionLabel(a)) + 20;
        out.emplace_back(a, g.rect(QRectF(x, top, w, kInvoiceButtonH)).toAlignedRect());
        x += w + 2;
    }
    return out;
}

QSize InvoiceCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const InvoiceListModel*>(index.model());
    if (!model) return {};
    // The height depends on where the description wraps, so the width is taken from the viewport
    // when there is a view, and from the option only without one.
    const int width = view_ ? view_->viewport()->width() : option.rect.width();
    return QSize(width, invoiceRowHeight(model->at(index.row()), option.font, width));
}

void InvoiceCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const InvoiceListModel*>(index.model());
    if (!model) return;
    const MerchantInvoice& i = model->at(index.row());
    const InvoiceCardLayout l = invoiceLayout(option.rect, i, option.font);
    // The view uses one painter for many rows, so the pen, font and render hint changed below are
    // put back by the restore at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel inwards puts the centre of the 1 pixel border on a pixel, so it is drawn sharp
    // and stays within the card.
    path.addRoundedRect(l.card.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p->fillPath(path, domain_look::panelFill());
    p->setPen(QPen(domain_look::panelBorder(), 1));
    p->drawPath(path);

    const MirroredGeometry g(option.direction, l.inner);
    const Qt::Alignment start = g.horizontal(Qt::AlignLeading);
    const Qt::Alignment end = g.horizontal(Qt::AlignTrailing);
    // Must stay the same width that invoiceLayout wrapped the lines for, otherwise they would run
    // into the amount or be clipped.
    const qreal descW = l.inner.width() - l.amountWidth - 8;
    p->setFont(invoiceFont(option.font, 14, 700));
    p->setPen(domain_look::textMain());
    qreal y = l.inner.top();
    for (const QString& line : l.lines) {
        p->drawText(g.rect(QRectF(l.inner.left(), y, descW, kInvoiceLine)), int(start | Qt::AlignVCenter) | Qt::TextSingleLine,
                    bidi::onReadingSide(line, option.direction));
        y += kInvoiceLine;
    }
    // Matches the minimum of one line in invoiceRowHeight, so the status line keeps its place even
    // with no lines to draw.
    if (l.lines.isEmpty()) y += kInvoiceLine;
    p->setFont(invoiceFont(option.font, 14, 800));
    p->drawText(g.rect(QRectF(l.inner.right() - l.amountWidth, l.inner.top(), l.amountWidth, kInvoiceLine)),
                int(end | Qt::AlignVCenter) | Qt::TextSingleLine, moneyRun(invoiceAmountText(i)));

    // A status with a tone is drawn bold in that colour; one without is drawn in regular weight
    // and grey.
    const std::optional<QColor> tone = books::invoiceStatusTone(i.status);
    p->setFont(invoiceFont(option.font, 11.5, tone ? 700 : 400));
    p->setPen(tone.value_or(QColor(0xA8, 0xB0, 0xC0)));
    const QRectF statusBox = g.rect(QRectF(l.inner.left(), y + 5, l.inner.width(), kInvoiceStatusH));
    p->drawText(statusBox, int(start | Qt::AlignVCenter) | Qt::TextSingleLine,
                QFontMetricsF(p->font()).elidedText(books::invoiceStatusLine(i), Qt::ElideRight, statusBox.width()));

    const QFont buttonFont = invoiceFont(option.font, 12.5, 600);
    for (const auto& [action, rect] : actionRects(option.rect, i, option.direction)) {
        const QColor colour = action == InvoiceCardAction::cancel ? QColor(0xE2, 0x6B, 0x6B) : QColor::fromRgba(domain_look::kGold);
        p->setFont(buttonFont);
        p->setPen(colour);
        symbols::paintWithText(*p, invoiceActionIcon(action), invoiceActionLabel(action), QRectF(rect), 16, option.direction);
    }
    p->restore();
}

// Acts on the release of the left button only; other event types go to the base class. Returning
// true marks the event as used, while a release outside the buttons returns false. The type check
// comes first because it makes the cast to QMouseEvent valid.
bool InvoiceCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* invoices = qobject_cast<const InvoiceListModel*>(model);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!invoices || mouse->button() != Qt::LeftButton) return false;
    for (const auto& [action, rect] : actionRects(option.rect, invoices->at(index.row()), option.direction)) {
        if (rect.contains(mouse->position().toPoint())) {
            Q_EMIT actionClicked(index.row(), action);
            return true;
        }
    }
    return false;
}

InvoiceCardList::InvoiceCardList(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("invoiceList"));
    setAccessibleName(tr2(QStringLiteral("الفواتير"), QStringLiteral("Invoices")));
    model_ = new InvoiceListModel(this);
    delegate_ = new InvoiceCardDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setMouseTracking(true);
    // Space under the last card, so the floating button never covers it.
    setViewportMargins(0, 12, 0, 96);
    // Send, copy and cancel reached by Tab and by a screen reader, keyed as the cards name them.
    new PaintedActionButtons(
        this,
        [this](const QModelIndex& index, const QRect& rowRect) {
            std::vector<PaintedAction> out;
            const MerchantInvoice& invoice = model_->at(index.row());
            for (const auto& [action, rect] : InvoiceCardDelegate::actionRects(rowRect, invoice, layoutDirection()))
                out.push_back({invoiceActionKey(action) + invoice.id, invoiceActionLabel(action), rect, true});
            return out;
        },
        [this](const QModelIndex& index, const QString& key) {
            for (InvoiceCardAction a : {InvoiceCardAction::send, InvoiceCardAction::copy, InvoiceCardAction::cancel})
                if (key.startsWith(invoiceActionKey(a))) Q_EMIT delegate_->actionClicked(index.row(), a);
        });
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void InvoiceCardList::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    // Descriptions wrap with the width, so the rows are measured again.
    scheduleDelayedItemsLayout();
}

namespace {

// The list, the empty text or the failure with a retry; the previous one stays while a
// reload runs. The floating "New invoice" sits at the bottom end.
class InvoicesBody : public QWidget {
public:
    // The binding comes last because apply works on col_ and list_, which must exist by then.
    explicit InvoicesBody(di::ProviderContainer& c) : container_(&c) {
        setObjectName(QStringLiteral("invoicesBody"));
        col_ = new QVBoxLayout(this);
        col_->setContentsMargins(0, 0, 0, 0);
        list_ = new InvoiceCardList;
        list_->hide();
        col_->addWidget(list_, 1);
        connect(list_->cardDelegate(), &InvoiceCardDelegate::actionClicked, this, [this](int row, InvoiceCardAction a) {
            act(list_->invoices()->at(row), a);
        });
        // Created without a parent and not added to the column: makeMerchantInvoicesScreen hands
        // it to the scaffold as the floating button.
        fab_ = new IconLabelButton(tr2(QStringLiteral("فاتورة جديدة"), QStringLiteral("New invoice")));
        fab_->setObjectName(QStringLiteral("newInvoice"));
        fab_->setCursor(Qt::PointingHandCursor);
        fab_->setMinimumHeight(44);
        styleAsGoldButton(fab_);
        symbols::setButtonIcon(fab_, u"add");
        connect(fab_, &QPushButton::clicked, this, [this] { openCreateInvoiceSheet(window(), *container_); });
        auto* refresh = new QShortcut(QKeySequence::Refresh, this);
        connect(refresh, &QShortcut::activated, this, [this] {
            container_->invalidate(merchantInvoicesProvider);
            container_->invalidate(messageCreditsProvider);
        });
        di::bindTo<di::AsyncValue<std::vector<MerchantInvoice>>>(bindings_, c, merchantInvoicesProvider,
                                                                 [this](const di::AsyncValue<std::vector<MerchantInvoice>>& v) { apply(v); });
    }

    InvoiceCardList* list() const { return list_; }
    QPushButton* fab() const { return fab_; }

private:
    // Shows exactly one of message or list. An error is tested before data, so a failed reload
    // replaces the list with the failure text even if older data is still present. Pressing retry
    // leaves that text in place until the next result, because shown_ is already true.
    void apply(const di::AsyncValue<std::vector<MerchantInvoice>>& v) {
        // A reload keeps what is shown; the indicator only while there is nothing yet.
        if (v.isLoading() && shown_) return;
        QWidget* next = nullptr;
        if (v.hasError()) {
            di::ProviderContainer* c = container_;
            next = new DomainMessage(books::loadFailureText(v.error()), [c] { c->invalidate(merchantInvoicesProvider); }, QStringLiteral("cloud_off"));
            next->setObjectName(QStringLiteral("invoicesMessage"));
        } else if (!v.hasData()) {
            next = books_ui::progress(QStringLiteral("invoicesLoading"));
        } else if (v.data()->empty()) {
            next = new DomainMessage(tr2(QStringLiteral("لم تُصدر فاتورة بعد. أنشئ واحدة وأرسلها لعميلك."),
                                         QStringLiteral("No invoices yet. Create one and send it to your customer.")),
                                     {}, QStringLiteral("receipt"));
            next->setObjectName(QStringLiteral("invoicesEmpty"));
        }
        // Becomes true with the first finished result, a failure included, or with data that
        // arrives while loading. From then on it stays true, since later loading values return at
        // the top.
        shown_ = !v.isLoading() || v.hasData();
        // Deletion waits for the event loop, so a call reached from the message's own retry click
        // would not destroy it in the middle of its signal. It is hidden at once because until
        // then it would still take up room in the column.
        if (message_) {
            message_->hide();
            message_->deleteLater();
            message_ = nullptr;
        }
        if (next) {
            list_->hide();
            message_ = next;
            col_->insertWidget(0, next, 1);
            workspace_ui::showWithParent(next);
        } else {
            list_->invoices()->setInvoices(*v.data());
            list_->show();
        }
    }

    // The invoice is a reference into the model's rows, valid only until the next setInvoices.
    // Anything that outlives this call needs its own copy.
    void act(const MerchantInvoice& invoice, InvoiceCardAction a) {
        switch (a) {
        case InvoiceCardAction::send: openSendInvoiceSheet(window(), *container_, invoice); return;
        case InvoiceCardAction::copy: copyLink(invoice); return;
        // The returned task is dropped on purpose of flow: a QCoro task starts running at the call
        // and goes on after its handle is destroyed.
        case InvoiceCardAction::cancel: confirmCancel(invoice); return;
        }
    }

    void copyLink(const MerchantInvoice& invoice) {
        const std::optional<QString> link = invoice.shareLink();
        // An invoice without a share link leaves the clipboard untouched and shows no notice.
        if (!link) return;
        container_->read(platform::clipboardServiceProvider)->setText(*link);
        showAppSnack(window(), tr2(QStringLiteral("نُسخ رابط الفاتورة"), QStringLiteral("Invoice link copied")));
    }

    // Takes the invoice by value because a reload may replace the model's rows while the dialog is
    // open. What the later steps need is held in locals from the start, and no member is used
    // after the first wait, since the page may be closed by then.
    QCoro::Task<void> confirmCancel(MerchantInvoice invoice) {
        QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
        di::ProviderContainer* c = container_;
        const di::LiveContainer live(c);
        ModalOverlay* dialog = collect_ui::confirm(
            window(), tr2(QStringLiteral("ألغِ"), QStringLiteral("Cancel")),
            tr2(QStringLiteral("إلغاء فاتورة «") + invoice.description + QStringLiteral("»؟"),
                QStringLiteral("Cancel the invoice for “") + invoice.description + QStringLiteral("”?")),
            tr2(QStringLiteral("أبقِها"), QStringLiteral("Keep it")), tr2(QStringLiteral("ألغِ الفاتورة"), QStringLiteral("Cancel invoice")),
            QStringLiteral("confirmCancelInvoice"), QColor(0xE2, 0x6B, 0x6B));
        const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
        // No answer at all counts the same as "Keep it"; only an explicit true goes on to the
        // repository.
        const bool yes = answer && answer->toBool();
        if (!yes) co_return;
        std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
        try {
            auto t = repo->cancelInvoice(invoice.id);
            co_await std::move(t);
        } catch (const MerchantDataException&) {
            // On failure the list is not reloaded and the card stays as it was. The notice is
            // skipped if its host has gone in the meantime.
            if (snacks) snacks->show(books::collectSaveFailedText());
            co_return;
        }
        // Reached only after the repository accepted the cancellation; the reload then brings the
        // new status and the actions it allows.
        live.invalidate(merchantInvoicesProvider);
    }

    di::ProviderContainer* container_;
    QVBoxLayout* col_ = nullptr;
    InvoiceCardList* list_ = nullptr;
    QPushButton* fab_ = nullptr;
    // The message, progress or failure widget now in the column; null while the list is shown.
    QWidget* message_ = nullptr;
    bool shown_ = false;
    // Declared last, so it is destroyed before the other fields that apply works on.
    di::Bindings bindings_{this};
};

}  // namespace

// The body is built before the scaffold because it supplies the floating button as well as the
// content. The page is returned without a parent, so the caller has to place it in a widget tree
// or delete it.
QWidget* makeMerchantInvoicesScreen(di::ProviderContainer& c) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("الفواتير"), QStringLiteral("Invoices"));
    auto* body = new InvoicesBody(c);
    frame.body = body;
    frame.floatingActionButton = body->fab();
    frame.currentKey = QStringLiteral("merchant.invoices");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("merchantInvoicesScreen"));
    return page;
}
