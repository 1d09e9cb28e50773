/*
 * Shows one customer in a bottom sheet and lets the merchant add notes and labels. The customer
 * sheet stacks four sections, each following its own provider, so one that is slow or fails leaves
 * the others standing. Two smaller sheets write through the collect repository and then invalidate
 * the provider behind the section they changed, which is how the customer sheet learns of the
 * change. The writes are coroutines whose widget may be gone when the reply arrives, so they copy
 * what they need before waiting.
 */
#include "app/features/merchant/books/presentation/client_sheet.h"
#include "app/core/contracts/contract_read.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/collect_widgets.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/reading_side_text.h"

namespace {

// Prefers the wording for a refusal the server gave, in the current language, and falls back to
// the general save failure. The three submitting coroutines here share it, so their failures read
// alike.
QString clientRefusalOr(std::exception_ptr error) {
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode()).value_or(books::collectSaveFailedText());
}

QWidget* clientBlank(int height) {
    // Stands in for a panel that cannot be shown yet. A builder that returned null would hide its
    // section, whereas this keeps a small space between the neighbouring panels.
    auto* w = new QWidget;
    w->setFixedHeight(height);
    return w;
}

QToolButton* clientIconButton(const QString& icon, const QString& tip, const QString& objectName) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setToolTip(tip);
    // The button has an icon and no text, so the accessible name is what a screen reader has to
    // announce.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(symbols::icon(icon, QColor::fromRgba(domain_look::kGold)));
    return b;
}

QWidget* clientHealthPanel(const ClientHealth& h) {
    AppText* badge = domain_look::text(h.badge.value_or(QString()), 16, 400, 1, domain_look::textMain());
    auto* panel = new DomainPanel(tr2(QStringLiteral("كيف يدفع هذا العميل"), QStringLiteral("How this customer pays")), badge);
    // The reading direction is passed on because a figure such as 80/100 consists of three
    // separate parts, and their order has to suit an Arabic line as well as an English one.
    const Qt::LayoutDirection reading = RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft;
    panel->setObjectName(QStringLiteral("clientHealth"));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("درجة الالتزام"), QStringLiteral("Reliability score")),
                                               bidi::figuresAround(QString::number(h.healthScore), QStringLiteral("/"), QStringLiteral("100"), reading), books::healthTone(h.healthStatus)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("في موعدها"), QStringLiteral("On time")),
                                               bidi::figuresAround(QString::number(h.paidOnTime), QStringLiteral("/"), QString::number(h.totalPaid), reading)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("متوسّط التأخير"), QStringLiteral("Average delay")), books::averageDelayText(h.avgDelayDays)));
    // The row is left out at zero, so a customer with nothing late does not get a warning-coloured
    // "0".
    if (h.overdueCount > 0) {
        auto* late = new DomainStatRow(tr2(QStringLiteral("أقساط متأخّرة"), QStringLiteral("Overdue instalments")), QString::number(h.overdueCount),
                                       QColor(0xE5, 0x9B, 0x47));
        late->setObjectName(QStringLiteral("clientOverdue"));
        panel->body()->addWidget(late);
    }
    return panel;
}

QWidget* clientStatementPanel(const ClientStatement& s) {
    auto* panel = new DomainPanel(tr2(QStringLiteral("كشف الحساب"), QStringLiteral("Statement")));
    panel->setObjectName(QStringLiteral("clientStatement"));
    // The three totals are taken from the statement as delivered and are not added up from the
    // entries below. They need not match a sum of the rows shown.
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الإجمالي"), QStringLiteral("Total")), moneyFromMinor(s.totalMinor, s.currency)));
    panel->body()->addWidget(
        new DomainStatRow(tr2(QStringLiteral("المسدَّد"), QStringLiteral("Paid")), moneyFromMinor(s.paidMinor, s.currency), QColor(0x4D, 0xD2, 0xB5)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المتبقّي"), QStringLiteral("Remaining")), moneyFromMinor(s.remainingMinor, s.currency)));
    // Without entries the panel ends after the totals, so no rule is drawn above an empty list.
    if (s.entries.empty()) return panel;
    panel->body()->addSpacing(8);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setObjectName(QStringLiteral("clientStatementRule"));
    panel->body()->addWidget(rule);
    for (const StatementEntry& e : s.entries) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 6, 0, 6);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(domain_look::text(e.description, 12.5, 600, 1, domain_look::textMain()));
        // An entry is an invoice or an instalment: its state in words where either knows it.
        QString status = books::isKnownInvoiceStatus(e.status) ? books::invoiceStatusLabel(e.status) : books::instalmentStatusLabel(e.status);
        // Getting the code itself back from a label function is taken to mean that it has no words
        // for it. An instalment code with a label keeps that label, and any other falls through to
        // the invoice wording.
        if (status == e.status) status = books::invoiceStatusLabel(e.status);  // neither knows it
        // The date is marked as left to right on its own, so its digits and dashes keep their
        // order when an Arabic status follows on the same line.
        text->addWidget(domain_look::text(bidi::ltr(e.date) + QStringLiteral(" · ") + status, 11, 400, 1, domain_look::textMuted()));
        row->addLayout(text, 1);
        // The colour is chosen from the raw status code, not from the translated label, so it does
        // not change with the language.
        row->addWidget(domain_look::text(moneyInTextFromMinor(e.amountMinor, s.currency), 13, 800, 1,
                                         e.status == u"PAID" ? QColor(0x4D, 0xD2, 0xB5) : QColor(0xF5, 0xF7, 0xFA)));
        panel->body()->addLayout(row);
    }
    return panel;
}

QIcon clientDot(const QColor& colour) {
    // The pixmap has 28 by 28 real pixels but counts as 14 by 14 because of the ratio of 2, which
    // keeps the dot sharp on dense screens. The ratio is set before the painter is opened, so the
    // ellipse is given in the 14 unit scale.
    QPixmap pm(14 * 2, 14 * 2);
    pm.setDevicePixelRatio(2);
    // A new QPixmap holds undefined pixels. Without this fill the corners around the disc could
    // show rubbish.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, 0, 14, 14));
    return QIcon(pm);
}

void openClientNote(QWidget* context, di::ProviderContainer* c, const ClientKey& key) {
    // The lambda holds its own copy of the key, and the sheet is handed its overlay so that it can
    // close itself after a successful save.
    openAppBottomSheet(context, [c, key](ModalOverlay* sheet) -> QWidget* { return new CollectNoteSheet(*c, key, sheet); }, std::nullopt, std::nullopt);
}

void openClientNewLabel(QWidget* context, di::ProviderContainer* c) {
    openAppBottomSheet(context, [c](ModalOverlay* sheet) -> QWidget* { return new CollectNewLabelSheet(*c, sheet); }, std::nullopt, std::nullopt);
}

}  // namespace

const QStringList& collectLabelColours() {
    // The list is built once and lives as long as the program, so the returned reference stays
    // valid. The same strings serve as the discs' names, as their style colours and as the value
    // sent when a label is created.
    static const QStringList colours{QStringLiteral("#4DD2B5"), QStringLiteral("#E59B47"), QStringLiteral("#E26B6B"),
                                     QStringLiteral("#D4B074"), QStringLiteral("#7FA9E0"), QStringLiteral("#6B7280")};
    return colours;
}

// Builds the sheet from top to bottom as health, labels, notes and statement. The sections fetch
// and rebuild independently, and the constructor itself waits for none of them.
CollectClientSheet::CollectClientSheet(di::ProviderContainer& c, ClientKey key, const QString& title, QWidget* parent)
    : QWidget(parent), container_(&c), key_(std::move(key)) {
    setObjectName(QStringLiteral("clientSheet"));
    QVBoxLayout* col = nullptr;
    QWidget* frame = collect_ui::sheetFrame(&col);
    auto* handle = new QFrame;
    handle->setFixedSize(38, 4);
    handle->setStyleSheet(QStringLiteral("background: #5A6070; border-radius: 2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addSpacing(12);
    col->addWidget(domain_look::text(title, 15, 900, 1, domain_look::textMain()));
    col->addSpacing(12);
    di::ProviderContainer* container = container_;
    // The parameter was moved into key_ by the initialiser list and must not be read any more, so
    // the copy for the lambdas comes from the member.
    const ClientKey k = key_;
    col->addWidget(new BooksAsyncSection<ClientHealth>(c, clientHealthProvider(k), [](const di::AsyncValue<ClientHealth>& v) -> QWidget* {
        // The error is tested first. A failed health request therefore removes the panel without a
        // message, while a first load shows the progress bar.
        if (v.hasError()) return nullptr;
        if (!v.hasData()) return books_ui::progress(QStringLiteral("clientHealthLoading"));
        return clientHealthPanel(*v.data());
    }));
    col->addWidget(new BooksAsyncSection<std::vector<ClientLabel>>(
        c, clientLabelsProvider, [container, k, this](const di::AsyncValue<std::vector<ClientLabel>>& v) -> QWidget* {
            if (v.hasError() || !v.hasData()) return clientBlank(8);
            QToolButton* add = clientIconButton(QStringLiteral("add"), tr2(QStringLiteral("تصنيف جديد"), QStringLiteral("New label")), QStringLiteral("newLabel"));
            // window() is asked for at the click, not while building. During construction this
            // widget has not yet been placed in its final window, so an early answer would be the
            // wrong one.
            QObject::connect(add, &QToolButton::clicked, this, [this, container] { openClientNewLabel(window(), container); });
            auto* panel = new DomainPanel(tr2(QStringLiteral("تصنيفاته"), QStringLiteral("Their labels")), add);
            panel->setObjectName(QStringLiteral("clientLabels"));
            // With no labels the panel still appears, because its add button is the way to create
            // the first one. The hint takes the place of the chips.
            if (v.data()->empty()) {
                panel->body()->addWidget(domain_look::text(tr2(QStringLiteral("لا تصنيفات بعد. أنشئ تصنيفًا لترتّب عملاءك: جملة · متأخّر · مهمّ."),
                                                               QStringLiteral("No labels yet. Create one to sort your customers: wholesale, late, key.")),
                                                           12, 400, 4, domain_look::textMuted()));
                return panel;
            }
            panel->body()->addWidget(domain_look::text(tr2(QStringLiteral("اضغط التصنيف لتلصقه بهذا العميل، واضغط علامة الإغلاق لتنزعه."),
                                                           QStringLiteral("Tap a label to stick it on this customer; tap the × to take it off.")),
                                                       12, 400, 4, domain_look::textMuted()));
            panel->body()->addSpacing(8);
            auto* wrap = new QWidget;
            auto* flow = new FlowLayout(wrap, 8);
            // There is one chip for each label the merchant has, whether or not this customer
            // carries it. Each chip copies its label, since the provider's value is only borrowed
            // during the build.
            for (const ClientLabel& l : *v.data()) flow->addWidget(new CollectLabelChip(*container, l, k));
            panel->body()->addWidget(wrap);
            return panel;
        }));
    // Follows the provider that CollectNoteSheet invalidates after saving, so a new note appears
    // here without any direct call between the two sheets.
    col->addWidget(new BooksAsyncSection<ClientCard>(c, clientCardProvider(k), [container, k, this](const di::AsyncValue<ClientCard>& v) -> QWidget* {
        if (v.hasError() || !v.hasData()) return clientBlank(8);
        const ClientCard& card = *v.data();
        QToolButton* add = clientIconButton(QStringLiteral("note_add"), tr2(QStringLiteral("أضف ملاحظة"), QStringLiteral("Add a note")),
                                            QStringLiteral("addClientNote"));
        QObject::connect(add, &QToolButton::clicked, this, [this, container, k] { openClientNote(window(), container, k); });
        auto* panel = new DomainPanel(tr2(QStringLiteral("ملاحظاتي عنه"), QStringLiteral("My notes")), add);
        panel->setObjectName(QStringLiteral("clientNotes"));
        if (card.notes.empty()) {
            panel->body()->addWidget(domain_look::text(tr2(QStringLiteral("لا ملاحظات بعد."), QStringLiteral("No notes yet.")), 12, 400, 1, domain_look::textMuted()));
        }
        for (const ClientNote& n : card.notes) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 4, 0, 4);
            row->addWidget(domain_look::text(n.note, 12.5, 400, 6, domain_look::textSecondary()), 1);
            // A note without a time gets no date label, and its text then has the whole row. Top
            // alignment keeps the date beside the first line of a long note.
            if (n.at) row->addWidget(domain_look::text(bidi::ltr(ContractRead::datePartOf(*n.at)), 11, 400, 1, domain_look::textMuted()), 0, Qt::AlignTop);
            panel->body()->addLayout(row);
        }
        // One non-empty list is enough to show both counts. A customer with 3 deals and no
        // invoices gets the rows 3 and 0, and one with neither gets no rule and no rows.
        if (!card.trades.empty() || !card.invoices.empty()) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            panel->body()->addWidget(rule);
            auto* deals = new DomainStatRow(tr2(QStringLiteral("صفقاته معك"), QStringLiteral("Deals with you")), QString::number(card.trades.size()));
            deals->setObjectName(QStringLiteral("clientDeals"));
            panel->body()->addWidget(deals);
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("فواتيره"), QStringLiteral("Their invoices")), QString::number(card.invoices.size())));
        }
        return panel;
    }));
    col->addWidget(new BooksAsyncSection<ClientStatement>(c, clientStatementProvider(k), [](const di::AsyncValue<ClientStatement>& v) -> QWidget* {
        // Unlike the health section, this one answers a failure with a message, so the end of the
        // sheet says why there are no figures. While loading without data it takes no space.
        if (v.hasError()) {
            auto* m = new DomainMessage(tr2(QStringLiteral("لا كشف حساب لهذا العميل."), QStringLiteral("No statement for this customer.")), {},
                                        QStringLiteral("receipt"));
            m->setObjectName(QStringLiteral("clientNoStatement"));
            return m;
        }
        if (!v.hasData()) return nullptr;
        return clientStatementPanel(*v.data());
    }));
    // The stretch takes up spare height, so short content stays at the top of the frame and is not
    // spread out.
    col->addStretch();
    collect_ui::fillSheet(this, frame);
}

// The chip does not know whether its label is attached, so it offers both actions at all times:
// the name attaches and the cross removes. Object names carry the label's id, which tells the
// chips apart.
CollectLabelChip::CollectLabelChip(di::ProviderContainer& c, ClientLabel label, ClientKey key, QWidget* parent)
    : QWidget(parent), container_(&c), label_(std::move(label)), key_(std::move(key)) {
    setObjectName(QStringLiteral("labelChip_") + label_.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* tap = new IconLabelButton(label_.name);
    tap->setObjectName(QStringLiteral("label_") + label_.id);
    tap->setIcon(clientDot(books::labelColor(label_)));
    tap->setIconSize(QSize(14, 14));
    tap->setFlat(true);
    tap->setCursor(Qt::PointingHandCursor);
    tap->setStyleSheet(QStringLiteral("QPushButton { font-size: 12px; padding: 4px 6px; }"));
    auto* off = new QToolButton;
    off->setObjectName(QStringLiteral("labelRemove_") + label_.id);
    off->setAutoRaise(true);
    off->setCursor(Qt::PointingHandCursor);
    off->setIcon(symbols::icon(u"close", domain_look::textSecondary()));
    off->setIconSize(QSize(15, 15));
    off->setAccessibleName(tr2(QStringLiteral("انزع"), QStringLiteral("Remove")));
    row->addWidget(tap);
    row->addWidget(off);
    // The returned task is dropped on purpose. A QCoro task starts at once and runs on to its end
    // without anyone holding it.
    connect(tap, &QPushButton::clicked, this, [this] { act(true); });
    connect(off, &QToolButton::clicked, this, [this] { act(false); });
}

// Sends one attach or remove request and reports the outcome in a snack. A rebuild of the panel
// can delete the chip during the wait, so the snack host, the repository and the name are taken
// beforehand and no member is read afterwards.
QCoro::Task<void> CollectLabelChip::act(bool attach) {
    // A QPointer becomes null if the snack host is destroyed before the reply arrives, so no
    // dangling address is kept.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    std::shared_ptr<MerchantCollectRepository> repo = container_->read(merchantCollectRepositoryProvider);
    const QString name = label_.name;
    try {
        // The call that creates the request stands inside the try block too, so an exception
        // thrown before the wait is reported in the same way as a failed reply.
        auto t = attach ? repo->assignLabel(label_.id, key_) : repo->removeLabel(label_.id, key_);
        co_await std::move(t);
    } catch (...) {
        collect_ui::say(snacks, clientRefusalOr(std::current_exception()));
        co_return;
    }
    // Nothing reloads: the panel lists all labels, not the ones this customer carries.
    collect_ui::say(snacks, attach ? tr2(QStringLiteral("أُلصق «") + name + QStringLiteral("»"), QStringLiteral("“") + name + QStringLiteral("” attached"))
                                   : tr2(QStringLiteral("نُزع «") + name + QStringLiteral("»"), QStringLiteral("“") + name + QStringLiteral("” removed")));
}

CollectNoteSheet::CollectNoteSheet(di::ProviderContainer& c, ClientKey key, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), key_(std::move(key)), overlay_(overlay) {
    setObjectName(QStringLiteral("clientNoteSheet"));
    QVBoxLayout* col = nullptr;
    QWidget* frame = collect_ui::sheetFrame(&col);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("أضف ملاحظة"), QStringLiteral("Add a note"))));
    col->addWidget(collect_ui::note(tr2(QStringLiteral("هذه ملاحظتك أنت — لا يراها العميل أبدًا."), QStringLiteral("This note is yours alone — the customer never sees it."))));
    col->addSpacing(8);
    col->addWidget(new QLabel(tr2(QStringLiteral("الملاحظة"), QStringLiteral("Note"))));
    text_ = new QPlainTextEdit;
    alignWithReading(text_);
    text_->setObjectName(QStringLiteral("clientNote"));
    text_->setAccessibleName(tr2(QStringLiteral("الملاحظة"), QStringLiteral("Note")));
    // Room for three lines of the current font plus 16 px for the margins. With a line spacing of
    // 17 px that makes 67 px.
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 3 + 16);
    col->addWidget(text_);
    counter_ = new QLabel;
    counter_->setObjectName(QStringLiteral("clientNoteCounter"));
    col->addWidget(counter_, 0, Qt::AlignTrailing);
    // Cuts the text at 500 and updates the counter. Replacing the text emits textChanged again, so
    // pasting 520 characters runs this a second time inside the first, now with 500, and that
    // nested run stops there because nothing is left to cut. Sizes are in UTF-16 units, so many
    // emoji count as two or more.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = text_->toPlainText();
        if (t.size() > 500) {
            text_->setPlainText(t.left(500));
            // setPlainText puts the cursor back at the start, so without this step further typing
            // would go in front of the text.
            text_->moveCursor(QTextCursor::End);
        }
        counter_->setText(bidi::ltr(QString::number(text_->toPlainText().size()) + QStringLiteral("/500")));
    });
    // No change signal has fired yet for the empty field, so the first count is written by hand.
    counter_->setText(bidi::ltr(QStringLiteral("0/500")));
    error_ = collect_ui::errorLine(QStringLiteral("clientNoteError"));
    col->addWidget(error_);
    submit_ = new GoldCtaButton(tr2(QStringLiteral("احفظها"), QStringLiteral("Save")));
    submit_->setObjectName(QStringLiteral("submitNote"));
    col->addWidget(submit_);
    col->addStretch();
    collect_ui::fillSheet(this, frame);
    // The button receives its click action through refresh, so this first call is needed before it
    // can submit anything.
    refresh();
}

void CollectNoteSheet::refresh() {
    collect_ui::setSubmitting(submit_, busy_, [this] { submit(); });
}

// Validates, locks the sheet, sends the note, and then either reopens the form with an error or
// closes it. The typed text stays in place after a failure, so the merchant can try again.
QCoro::Task<void> CollectNoteSheet::submit() {
    if (busy_) co_return;
    // Trimming comes before the check, so a note made of spaces counts as empty and is refused.
    // The length test repeats the limit that the field already applies while typing.
    const QString note = text_->toPlainText().trimmed();
    if (note.isEmpty() || note.size() > 500) {
        collect_ui::setError(error_, tr2(QStringLiteral("اكتب ملاحظة لا تتجاوز ٥٠٠ حرف."), QStringLiteral("Write a note of at most 500 characters.")));
        co_return;
    }
    // The flag has to be set before refresh, which reads it to show the button as busy. It also
    // makes a second call return at the top while the first is still waiting.
    busy_ = true;
    collect_ui::setError(error_, std::nullopt);
    refresh();
    // The sheet can be closed while the request is under way. These locals live in the coroutine,
    // so the code after the wait can reach the container and the key without the widget.
    QPointer<CollectNoteSheet> self = this;
    di::ProviderContainer* c = container_;
    const ClientKey key = key_;
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    try {
        auto t = repo->addClientNote(note, key);
        co_await std::move(t);
    } catch (...) {
        const QString said = clientRefusalOr(std::current_exception());
        // With the sheet gone there is no error line left to fill, so the failure ends here
        // unseen.
        if (!self) co_return;
        busy_ = false;
        collect_ui::setError(error_, said);
        refresh();
        co_return;
    }
    // This comes before the check of `self` because the note is saved even if the sheet was closed
    // meanwhile, and the customer's card has to be fetched again in both cases.
    c->invalidate(clientCardProvider(key));
    // busy_ stays true after a success, so the note cannot be sent twice while the overlay is
    // closing.
    if (self && overlay_) overlay_->close(QVariant(true));
}

CollectNewLabelSheet::CollectNewLabelSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("newLabelSheet"));
    QVBoxLayout* col = nullptr;
    QWidget* frame = collect_ui::sheetFrame(&col);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("تصنيف جديد"), QStringLiteral("New label"))));
    col->addSpacing(4);
    name_ = collect_ui::field(col, QStringLiteral("labelName"), tr2(QStringLiteral("اسم التصنيف"), QStringLiteral("Label name")));
    col->addSpacing(4);
    auto* wrap = new QWidget;
    auto* flow = new FlowLayout(wrap, 8);
    for (const QString& colour : collectLabelColours()) {
        auto* disc = new QPushButton;
        disc->setObjectName(QStringLiteral("color_") + colour);
        disc->setFixedSize(30, 30);
        disc->setCursor(Qt::PointingHandCursor);
        disc->setAccessibleName(colour);
        // refresh reads this property to learn which colour a disc stands for, so discs_ can
        // remain a plain list of buttons.
        disc->setProperty("colour", colour);
        connect(disc, &QPushButton::clicked, this, [this, colour] { choose(colour); });
        discs_.push_back(disc);
        flow->addWidget(disc);
    }
    col->addWidget(wrap);
    error_ = collect_ui::errorLine(QStringLiteral("labelError"));
    col->addWidget(error_);
    submit_ = new GoldCtaButton(tr2(QStringLiteral("أنشئه"), QStringLiteral("Create")));
    submit_->setObjectName(QStringLiteral("submitLabel"));
    col->addWidget(submit_);
    col->addStretch();
    collect_ui::fillSheet(this, frame);
    // The discs have no style until refresh gives them one. This call paints them and connects the
    // submit action.
    refresh();
}

void CollectNewLabelSheet::choose(const QString& colour) {
    colour_ = colour;
    refresh();
}

// Redraws every disc from colour_, so choosing one also clears the ring of the previous choice.
// The comparison is by text, so colour_ has to be spelled exactly as in collectLabelColours,
// including upper case.
void CollectNewLabelSheet::refresh() {
    for (QPushButton* disc : discs_) {
        const QString colour = disc->property("colour").toString();
        // A radius of 15 on a 30 px button gives a circle. Unselected discs keep a transparent
        // border of the same width, so the coloured area does not change size when the choice
        // moves.
        disc->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 15px; border: 2px solid %2; }")
                                .arg(colour, colour == colour_ ? QStringLiteral("#F5F7FA") : QStringLiteral("transparent")));
    }
    collect_ui::setSubmitting(submit_, busy_, [this] { submit(); });
}

// Follows the same steps as the note sheet's submit. Only the name is checked, and the chosen
// colour is sent as it stands.
QCoro::Task<void> CollectNewLabelSheet::submit() {
    if (busy_) co_return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        collect_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا للتصنيف."), QStringLiteral("Enter a label name.")));
        co_return;
    }
    busy_ = true;
    collect_ui::setError(error_, std::nullopt);
    refresh();
    QPointer<CollectNewLabelSheet> self = this;
    di::ProviderContainer* c = container_;
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    try {
        auto t = repo->createLabel(name, colour_);
        co_await std::move(t);
    } catch (...) {
        const QString said = clientRefusalOr(std::current_exception());
        if (!self) co_return;
        busy_ = false;
        collect_ui::setError(error_, said);
        refresh();
        co_return;
    }
    // Reloads the label list, so the new label turns up as a chip in the open customer sheet. It
    // is created without being attached to the customer, which takes a tap on that chip.
    c->invalidate(clientLabelsProvider);
    if (self && overlay_) overlay_->close(QVariant(true));
}

// The lambda keeps the container's address, so the container has to outlive the sheet, while key
// and title are copied.
ModalOverlay* showClientSheet(QWidget* context, di::ProviderContainer& c, ClientKey key, const QString& title) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = openAppBottomSheet(
        context, [container, key, title](ModalOverlay*) -> QWidget* { return new CollectClientSheet(*container, key, title); }, std::nullopt,
        std::nullopt);
    // The height is capped at 85 %, so an available height of 800 px allows the sheet at most 680.
    overlay->setMaxHeightFraction(0.85);
    return overlay;
}
