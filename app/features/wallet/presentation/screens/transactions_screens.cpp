/*
 * Builds the wallet's transaction views: the empty-activity message, the detail of one transaction
 * as a sheet or as a page, and the paged list of transactions. Both pages watch the wallet
 * snapshot and answer a change by making a new body and swapping it for the old one under a header
 * that stays. A row pressed in the list opens the detail sheet, whose content widget is the same
 * one the detail page uses. From there the user can go on to the deal behind the transaction. The
 * list page also watches the contact names, which it lays over the snapshot's rows.
 */
#include "app/features/wallet/presentation/screens/transactions_screens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/core/widgets/app_symbols.h"

// The widget is returned without a parent: the caller has to put it into a layout or card, which
// then owns it.
QWidget* walletEmptyActivity() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("walletEmptyActivity"));
    auto* col = new QVBoxLayout(w);
    AppText* title = wallet_ui::text(tr2(QStringLiteral("لا يوجد نشاط بعد"), QStringLiteral("No activity yet")), 15, 700);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    AppText* body = wallet_ui::text(
        tr2(QStringLiteral("حين تدفع في صفقة، أو يصلك ثمن ما بعته، أو يحوّل لك فارس مالًا، تظهر الحركة هنا ومنها تفتح صفقتها."),
            QStringLiteral("When you pay in a deal, receive the price of something you sold, or a knight sends you "
                           "money, it shows here, and you can open its deal from it.")),
        13, 400, 4);
    body->setAlignment(Qt::AlignCenter);
    body->setFallbackColor(AppText::ColorRole::textMuted);
    col->addWidget(body);
    return w;
}

// Optional facts add a row only when they are present, while the rail is added without a
// condition, so the result is never empty. A transfer with a contact name and a phone but no other
// optional fact gives three rows: contact, phone number, rail.
std::vector<std::pair<QString, QString>> transactionDetailRows(const TxItem& tx) {
    std::vector<std::pair<QString, QString>> rows;
    if (tx.isDeal() && tx.dealName && !tx.dealName->isEmpty())
        rows.emplace_back(tr2(QStringLiteral("الصفقة"), QStringLiteral("Deal")), *tx.dealName);
    if (tx.contactName && !tx.contactName->isEmpty())
        rows.emplace_back(tr2(QStringLiteral("جهة الاتصال"), QStringLiteral("Contact")), *tx.contactName);
    if (auto label = tx.counterpartyLabel()) rows.emplace_back(tr2(QStringLiteral("الطرف الآخر"), QStringLiteral("Other party")), *label);
    // The phone number is shown for plain transfers only; on a deal it is left out even when the
    // item carries one.
    if (!tx.isDeal() && tx.counterpartyPhone && !tx.counterpartyPhone->isEmpty())
        rows.emplace_back(tr2(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone number")),
                          walletLtr(formatWalletNumber(*tx.counterpartyPhone)));
    rows.emplace_back(tr2(QStringLiteral("القناة"), QStringLiteral("Rail")), txRailLabel(tx.rail));
    if (tx.metadata && tx.metadata->holdReason)
        rows.emplace_back(tr2(QStringLiteral("سبب التحفظ"), QStringLiteral("Hold reason")), txHoldReasonLabel(*tx.metadata->holdReason));
    if (tx.metadata && tx.metadata->settlement)
        rows.emplace_back(tr2(QStringLiteral("حالة التسوية"), QStringLiteral("Settlement")), txSettlementLabel(*tx.metadata->settlement));
    if (tx.metadata && tx.metadata->source)
        rows.emplace_back(tr2(QStringLiteral("المصدر"), QStringLiteral("Source")), txSourceLabel(*tx.metadata->source));
    return rows;
}

// The layout is built once from the stored copy of the item and is not refreshed afterwards. The
// detail page makes a new content widget for a new snapshot, while a sheet keeps the item it was
// opened with.
TransactionDetailContent::TransactionDetailContent(di::ProviderContainer& container, TxItem tx, bool inSheet, QWidget* parent)
    : QWidget(parent), container_(container), tx_(std::move(tx)), inSheet_(inSheet) {
    setObjectName(QStringLiteral("transactionDetailContent"));
    const AppPalette& pal = AppTheme::of(this).palette;
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 12, 20, 24);
    col->setSpacing(12);
    // The grab handle and the heading belong to the sheet; on the page the header already carries
    // the same title.
    if (inSheet_) {
        auto* handle = new QFrame;
        handle->setFixedSize(40, 4);
        handle->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 2px; }").arg(QColor::fromRgba(pal.borderStrong).name()));
        col->addWidget(handle, 0, Qt::AlignHCenter);
        AppText* heading = wallet_ui::text(tr2(QStringLiteral("تفاصيل العملية"), QStringLiteral("Transaction details")), 13, 600);
        heading->setFallbackColor(AppText::ColorRole::textSecondary);
        col->addWidget(heading);
    }
    // The direction picks the arrow and the colours. Inbound money takes the positive colour for
    // both the arrow and the amount; outbound takes the secondary text colour for the arrow and
    // the primary one for the amount.
    const bool inbound = tx_.direction == TxDirection::inbound;
    auto* head = new QHBoxLayout;
    auto* dir = new QLabel;
    symbols::setGlyph(dir, inbound ? u"call_received" : u"call_made", 22);
    dir->setFixedSize(44, 44);
    dir->setAlignment(Qt::AlignCenter);
    const QColor accent = QColor::fromRgba(inbound ? pal.positive : pal.textSecondary);
    // The tile's background is the accent at 0.16 opacity. It has to be written with HexArgb,
    // since the plain colour name drops the alpha and would paint the tile solid, hiding the arrow
    // drawn in the same colour.
    dir->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; font-size: 20px; }")
                           .arg(accent.name(), withOpacity(accent.rgba(), 0.16).name(QColor::HexArgb)));
    head->addWidget(dir);
    auto* names = new QVBoxLayout;
    names->addWidget(wallet_ui::text(tx_.title, 16, 700, 2));
    AppText* sub = wallet_ui::text(tx_.subtitle, 13);
    sub->setFallbackColor(AppText::ColorRole::textSecondary);
    names->addWidget(sub);
    head->addLayout(names, 1);
    col->addLayout(head);
    auto* amount = new QLabel(transactionSignedAmount(tx_));
    amount->setObjectName(QStringLiteral("txDetailAmount"));
    // The amount keeps a left-to-right direction in the Arabic layout too, so that its sign and
    // digits are not reordered.
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 28px; font-weight: 800; }")
                              .arg(QColor::fromRgba(inbound ? pal.positive : pal.textPrimary).name()));
    col->addWidget(amount);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("txDetailRows"));
    // The style is bound to the object name so that the border stays on this box; a bare QFrame
    // rule would reach the divider frames and the labels inside it as well, since QLabel is a
    // QFrame.
    box->setStyleSheet(QStringLiteral("#txDetailRows { border: 1px solid %1; border-radius: 14px; }").arg(QColor::fromRgba(pal.border).name()));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(14, 6, 14, 6);
    const auto detail = transactionDetailRows(tx_);
    for (std::size_t i = 0; i < detail.size(); ++i) {
        auto* r = new QHBoxLayout;
        AppText* label = wallet_ui::text(detail[i].first, 13);
        label->setFallbackColor(AppText::ColorRole::textSecondary);
        r->addWidget(label);
        r->addStretch();
        // on the row's end in either language, a phone number too (a label aligns plain text by its first letter)
        auto* value = new QLabel(bidi::onReadingSide(detail[i].second, layoutDirection()));
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        r->addWidget(value, 1);
        rows->addLayout(r);
        // A divider goes between rows and not after the last one: three rows get two lines.
        if (i + 1 < detail.size()) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(pal.divider).name()));
            rows->addWidget(line);
        }
    }
    col->addWidget(box);
    // The button depends on the trade id alone, so openDeal is reached only for an item that has
    // one.
    if (tx_.tradeId && !tx_.tradeId->isEmpty()) {
        auto* open = new IconLabelButton(u"swap_horiz", tr2(QStringLiteral("افتح الصفقة"), QStringLiteral("Open the deal")));
        open->setObjectName(QStringLiteral("txOpenDeal"));
        connect(open, &QPushButton::clicked, this, &TransactionDetailContent::openDeal);
        col->addWidget(open);
    }
}

// Leaves for the deal's page. The order matters: what the navigation needs is copied to locals,
// then the sheet is closed, then the page is pushed, so that the deal does not open beneath a
// sheet.
void TransactionDetailContent::openDeal() {
    di::ProviderContainer* c = &container_;  // taken first: closing the sheet deletes this widget
    // Copied for the same reason as the container: tx_ goes away with this widget. The empty
    // fallback only keeps the read valid when there is no id.
    const QString tradeId = tx_.tradeId.value_or(QString());
    if (inSheet_) {
        // Without an overlay above this widget nothing is dismissed and the navigation still goes
        // ahead.
        if (ModalOverlay* sheet = ModalOverlay::topmostOver(this)) sheet->dismiss();
    }
    wallet_ui::pushNamed(*c, QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), tradeId}});
}

// The task ends when the sheet's own task does. The container is held by pointer and must outlive
// the sheet, while the item is copied into the builder, so the list it came from may be rebuilt in
// the meantime.
QCoro::Task<> showTransactionDetailSheet(QWidget* context, di::ProviderContainer& container, TxItem tx) {
    di::ProviderContainer* c = &container;
    auto t = showAppBottomSheet(context, [c, tx](ModalOverlay*) -> QWidget* { return new TransactionDetailContent(*c, tx, true); });
    co_await std::move(t);
}

// The layout and the header are made before the binding, because rebuild adds its body to root_
// and needs it to exist. The header stays in place; only the part below it is replaced.
TransactionDetailScreen::TransactionDetailScreen(di::ProviderContainer& container, QString id, QWidget* parent)
    : QWidget(parent), container_(container), id_(std::move(id)) {
    setObjectName(QStringLiteral("TransactionDetailScreen"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("تفاصيل العملية"), QStringLiteral("Transaction details")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("wallet")); }));
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, container, walletControllerProvider,
               [this](const di::AsyncValue<WalletSnapshot>& v) { rebuild(v); });
}

// Chooses one of four bodies: the error text, the transaction, a not-found hint, or the progress
// indicator while there is no value yet. The error is tested first, so it wins over a value. The
// item is looked up by id in each new snapshot, so a transaction that is missing at first appears
// once a later snapshot holds it.
void TransactionDetailScreen::rebuild(const di::AsyncValue<WalletSnapshot>& v) {
    QWidget* next = nullptr;
    if (v.hasError()) next = wallet_ui::centredHint(v.errorMessage());
    else if (const WalletSnapshot* s = v.valueOrNull()) {
        if (auto tx = transactionById(*s, id_)) {
            QVBoxLayout* col = nullptr;
            next = wallet_ui::scrollPage(&col);
            col->addWidget(new TransactionDetailContent(container_, *tx, false));
            col->addStretch();
        } else {
            next = wallet_ui::centredHint(tr2(QStringLiteral("لم يتم العثور على العملية"), QStringLiteral("Transaction not found")));
        }
    } else {
        next = wallet_ui::centredProgress();
    }
    // On the first run there is no old body to take away. Later the old one leaves before the new
    // one is added, so the layout does not hold two bodies at once.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    body_ = next;
    root_->addWidget(body_, 1);
    body_->show();  // at once: a layout shows a new child of a shown page only later
}

// Both bindings store their value and call the same rebuild, so the page is correct whichever of
// the snapshot and the names arrives first: until the names come, the rows are drawn with an empty
// map.
AllTransactionsScreen::AllTransactionsScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("AllTransactionsScreen"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("كل العمليات"), QStringLiteral("All transactions")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("wallet")); }));
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, container, walletControllerProvider, [this](const di::AsyncValue<WalletSnapshot>& v) {
        wallet_ = v;
        rebuild();
    });
    di::bindTo<QMap<QString, QString>>(bindings_, container, contactNamesProvider, [this](const QMap<QString, QString>& v) {
        names_ = v;
        rebuild();
    });
    QPointer<AllTransactionsScreen> self(this);
    // Loading the names waits for the next turn of the event loop, so that it does not change a
    // provider while this page is still being constructed. The guard covers a page that is gone by
    // then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->container_.read(contactNamesProvider.notifier)->ensureLoaded();
    });
}

// Makes the body from wallet_ and names_ as they stand now. The number of rows on show is kept in
// shown_, outside the body, so a new snapshot or newly loaded names do not fold an opened list
// back to its first ten.
void AllTransactionsScreen::rebuild() {
    QWidget* next = nullptr;
    // Both pointers lead into the old body, which is about to be deleted. They stay null for the
    // error, loading and empty bodies, and the accessors return null then.
    list_ = nullptr;
    more_ = nullptr;
    if (wallet_.hasError()) next = wallet_ui::centredHint(wallet_.errorMessage());
    else if (const WalletSnapshot* s = wallet_.valueOrNull()) {
        std::vector<TxItem> rows = overlayContactNames(s->transactions, names_);
        if (rows.empty()) {
            next = walletEmptyActivity();
        } else {
            QVBoxLayout* col = nullptr;
            next = wallet_ui::scrollPage(&col);
            auto* inner = new QWidget;
            auto* il = new QVBoxLayout(inner);
            il->setContentsMargins(0, 0, 0, 8);
            list_ = new TransactionListView;
            list_->setObjectName(QStringLiteral("allTransactionsList"));
            // The count is taken before the rows are moved into the list, after which the vector
            // can no longer be relied on for its size.
            const int total = int(rows.size());
            list_->rows()->setTransactions(std::move(rows));
            list_->rows()->setLimit(shown_);
            QPointer<AllTransactionsScreen> self(this);
            list_->onOpen = [self](const TxItem& tx) {
                if (self) showTransactionDetailSheet(self, self->container_, tx);
            };
            il->addWidget(list_);
            more_ = new QPushButton(tr2(QStringLiteral("عرض المزيد"), QStringLiteral("Show more")));
            more_->setObjectName(QStringLiteral("allTransactionsMore"));
            more_->setFlat(true);
            // The button is there only while rows remain hidden. With 23 transactions it shows at
            // 10 and 20 rows; the next press raises the limit to 30 and hides it.
            more_->setVisible(total > shown_);
            // A press raises the limit on the existing list instead of rebuilding the page. The
            // total is the one this body was built with; a new snapshot makes a new button with
            // its own total.
            connect(more_, &QPushButton::clicked, this, [this, total] {
                shown_ += kPage;
                list_->rows()->setLimit(shown_);
                more_->setVisible(total > shown_);
            });
            il->addWidget(more_);
            col->addWidget(wallet_ui::card(inner, 0));
            col->addStretch();
        }
    } else {
        next = wallet_ui::centredProgress();
    }
    // The same swap as on the detail page: the old body is hidden and detached first, so its
    // button can no longer be pressed while it waits for deletion.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    body_ = next;
    root_->addWidget(body_, 1);
    body_->show();  // at once: a layout shows a new child of a shown page only later
}
