/*
 * Builds the bottom sheet for one ledger entry from the record alone, without fetching anything or
 * changing it. showLedgerEntryDetail copies the entry into the sheet's builder, which calls
 * makeLedgerEntryDetail; that stacks a header, one labelled line for each fact the entry has, and
 * a closing note.
 */
#include "app/features/merchant/books/presentation/ledger_entry_detail.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"

namespace {

// The label has a fixed width so that the values of all lines start in one column, and both sides
// align to the top because a value may wrap to four lines. small is for long references that
// matter less: size 11 and normal weight instead of 13 and bold.
QWidget* entryDetailLine(const QString& label, const QString& value, bool small = false) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    AppText* l = domain_look::text(label, 13, 400, 1, domain_look::textMuted());
    l->setFixedWidth(96);
    row->addWidget(l, 0, Qt::AlignTop);
    row->addWidget(domain_look::text(value, small ? 11 : 13, small ? 400 : 700, 4, domain_look::textMain()), 1, Qt::AlignTop);
    return w;
}

// The wallets the merchant has, in words; another name the server gives is shown as sent.
QString walletTypeWords(const QString& type) {
    // The comparison is exact, so a type in other letter case falls through and is shown as sent.
    if (type == u"MERCHANT") return tr2(QStringLiteral("محفظة المتجر"), QStringLiteral("Store wallet"));
    if (type == u"ESCROW") return tr2(QStringLiteral("محفظة الصفقة"), QStringLiteral("Deal wallet"));
    return type;
}

}  // namespace

QWidget* makeLedgerEntryDetail(const MerchantLedgerEntry& e) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("ledgerEntryDetail"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    const QColor tone = books::categoryColor(e.category);
    head->addWidget(new AppIconView(symbols::icon(books::categoryIcon(e.category), tone), 18, tone), 0, Qt::AlignTop);
    head->addWidget(domain_look::text(e.title(), 16, 800, 2, domain_look::textMain()), 1);
    AppText* amount = domain_look::text(books::signedAmount(e), 18, 800, 1, e.isIncoming ? books_look::green() : books_look::orange());
    // Fixed left to right so the parts of the signed amount keep their order when the app runs in
    // Arabic.
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setObjectName(QStringLiteral("ledgerDetailAmount"));
    head->addWidget(amount, 0, Qt::AlignTop);
    col->addLayout(head);
    col->addSpacing(6);
    col->addWidget(entryDetailLine(tr2(QStringLiteral("النوع"), QStringLiteral("Type")), e.narrative));
    // The breakdown is worked out from the entry and may not exist; then the line is left out, not
    // shown blank.
    if (std::optional<QString> b = books::entryBreakdown(e)) col->addWidget(entryDetailLine(tr2(QStringLiteral("التفصيل"), QStringLiteral("Breakdown")), *b));
    // The sheet lists what is present, empty texts included.
    if (e.counterparty) col->addWidget(entryDetailLine(tr2(QStringLiteral("الطرف"), QStringLiteral("Party")), *e.counterparty));
    if (e.dealNumber) col->addWidget(entryDetailLine(tr2(QStringLiteral("الصفقة"), QStringLiteral("Deal")), bidi::ltr(*e.dealNumber)));
    if (e.sourceLabel) col->addWidget(entryDetailLine(tr2(QStringLiteral("المستند"), QStringLiteral("Document")), *e.sourceLabel));
    if (e.walletType) col->addWidget(entryDetailLine(tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet")), walletTypeWords(*e.walletType)));
    col->addWidget(entryDetailLine(tr2(QStringLiteral("الوقت"), QStringLiteral("When")), bidi::ltr(books::entryWhen(e.createdAt))));
    if (e.txGroupId) col->addWidget(entryDetailLine(tr2(QStringLiteral("مرجع القيد"), QStringLiteral("Entry reference")), bidi::ltr(*e.txGroupId), true));
    col->addSpacing(12);
    col->addWidget(domain_look::text(tr2(QStringLiteral("الدفتر لا يُحذف ولا يُعدَّل — وأيّ تصحيح يكون بقيدٍ جديد."),
                                         QStringLiteral("The ledger is never deleted or edited - a correction is always a new entry.")),
                                     12, 400, 3, domain_look::textMuted()));
    return w;
}

void showLedgerEntryDetail(QWidget* context, const MerchantLedgerEntry& entry) {
    // The builder holds its own copy of the entry. The caller's reference may point into a list
    // that the next load replaces, and the sheet must not depend on it.
    openAppBottomSheet(context, [entry](ModalOverlay*) -> QWidget* { return makeLedgerEntryDetail(entry); }, std::nullopt, std::nullopt);
}
