/*
 * Builds the page of saved bills and the two sheets opened from it, and sends their save and
 * delete requests to the bills repository. The widgets bind to savedBillsProvider and
 * billTypesProvider and redraw from the latest value, so the list changes by invalidating a
 * provider, not by editing cards. Save, delete and add run as coroutines that can outlive their
 * widget; they keep a QPointer to it and test it after the wait. A finished save or delete closes
 * the overlay and shows its message on the overlay's parent.
 */
#include "app/features/wallet/presentation/screens/bills_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/error_report.h"
#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {
QString billsPayingSoonText() {
    return tr2(QStringLiteral("احفظ فواتيرك الآن — رقم العدّاد أو الاشتراك مرّةً واحدة فقط. وحين تُفعَّل قناة الدفع لن تحتاج أن تكتب شيئًا من جديد."),
               QStringLiteral("Save your bills now — the meter or subscription number, once only. When the payment "
                              "channel goes live you will not have to type anything again."));
}
QString billsLoadFailedText() { return tr2(QStringLiteral("تعذّر تحميل فواتيرك."), QStringLiteral("Could not load your bills.")); }
QString billsSaveFailedText() { return tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")); }

// Loading and failure both count as not enabled, so the page and the detail sheet keep the notice
// until a loaded value says otherwise. The error is tested first, so a value still held beside an
// error is ignored.
bool billsPayingEnabled(const di::AsyncValue<BillTypes>& types) {
    const BillTypes* t = types.hasError() ? nullptr : types.valueOrNull();
    return t && t->payingEnabled;
}

// A click toggles a checkable button by itself, but the chip handlers rebuild their whole row, so
// the checked state follows the sheet's stored choice. Clicking the chosen chip again therefore
// leaves it chosen.
QPushButton* billsChip(const QString& label, bool selected, const QString& key) {
    auto* b = new QPushButton(label);
    b->setObjectName(key);
    b->setCheckable(true);
    b->setChecked(selected);
    return b;
}

// Last stop for exceptions of tasks started from a button, whose result nobody awaits: without it
// they would be lost in the dropped task. `what` is read after the wait, so pass a string literal
// or other text that lives as long.
QCoro::Task<> billsRun(QCoro::Task<> task, const char* what) {
    try {
        co_await std::move(task);
    } catch (...) {
        di::reportError(std::current_exception(), QString::fromLatin1(what));
    }
}
}  // namespace

QString billsDeleteFailedText() {
    return tr2(QStringLiteral("تعذّر حذف الفاتورة. حاول مرّة أخرى."), QStringLiteral("Could not delete the bill. Try again."));
}

QString billIcon(const QString& code) {
    // Built on the first call and shared by later ones. Codes match exactly, including case:
    // "WATER" finds water_drop, while "water" would get the fallback.
    static const QHash<QString, QString> icons{
        {QStringLiteral("ELECTRICITY_CARD"), QStringLiteral("credit_card")}, {QStringLiteral("ELECTRICITY_METER"), QStringLiteral("bolt")},
        {QStringLiteral("WATER"), QStringLiteral("water_drop")},           {QStringLiteral("GAS"), QStringLiteral("local_fire_department")},
        {QStringLiteral("LANDLINE"), QStringLiteral("phone")},             {QStringLiteral("INTERNET"), QStringLiteral("wifi")},
        {QStringLiteral("MOBILE_TOPUP"), QStringLiteral("smartphone")},    {QStringLiteral("SCHOOL"), QStringLiteral("school")}};
    return icons.value(code, QStringLiteral("receipt_long"));
}

QString billNumberTyping(const QString& text) {
    QString out;
    // Compares with '0' to '9' instead of using QChar::isDigit, which also accepts digits of other
    // scripts. "12-34 a5" becomes "12345", and an Arabic-Indic digit is dropped, not converted.
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
    return out;
}

QCoro::Task<> showAddBillSheet(QWidget* context, di::ProviderContainer& container) {
    // The sheet keeps a reference to this container, so the container has to outlive the sheet,
    // not just this call.
    di::ProviderContainer* c = &container;
    auto t = showAppBottomSheet(context, [c](ModalOverlay* o) -> QWidget* { return new AddBillSheet(*c, o, o); });
    co_await std::move(t);
}

// The bill is taken by value and copied again into the builder, so the sheet does not depend on
// the caller's list, which a reload may replace while the sheet is open.
QCoro::Task<> showBillDetailSheet(QWidget* context, di::ProviderContainer& container, SavedBill bill) {
    di::ProviderContainer* c = &container;
    auto t = showAppBottomSheet(context, [c, bill](ModalOverlay* o) -> QWidget* { return new BillDetailSheet(*c, bill, o, o); });
    co_await std::move(t);
}

AddBillSheet::AddBillSheet(di::ProviderContainer& container, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), overlay_(overlay) {
    setObjectName(QStringLiteral("addBillSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(10);
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("أضف فاتورة"), QStringLiteral("Add a bill")), 18, 800));
    typesBox_ = new QWidget;
    typesLayout_ = new QVBoxLayout(typesBox_);
    typesLayout_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(typesBox_);
    number_ = new QLineEdit;
    number_->setObjectName(QStringLiteral("billsNumber"));
    number_->setInputMethodHints(Qt::ImhDigitsOnly);
    // textEdited fires for typing and pasting but not for setText, so the correction below does
    // not call this handler again. Text set from code is not filtered here.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = billNumberTyping(t);
        // Written back only when something was removed, because setText moves the cursor to the
        // end and would disturb an edit in the middle of the number.
        if (kept != t) number_->setText(kept);
    });
    col->addWidget(number_);
    nickname_ = new QLineEdit;
    nickname_->setObjectName(QStringLiteral("billsNickname"));
    nickname_->setMaxLength(60);
    nickname_->setToolTip(tr2(QStringLiteral("سمِّها باسمٍ تعرفه"), QStringLiteral("Give it a name you know")));
    nickname_->setPlaceholderText(tr2(QStringLiteral("مثل «بيت العيلة» — أسهل من رقمٍ طويل."),
                                      QStringLiteral("Like “The family house” — easier than a long number.")));
    col->addWidget(wallet_ui::text(nickname_->toolTip(), 13, 600));
    col->addWidget(nickname_);
    col->addWidget(wallet_ui::text(tr2(QStringLiteral("ذكّرني يوم"), QStringLiteral("Remind me on day")), 13, 600));
    daysBox_ = new QWidget;
    new QHBoxLayout(daysBox_);
    daysBox_->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(daysBox_);
    // Fills the day row for the first time, with "No reminder" checked. It needs daysBox_ and its
    // layout, so it has to stay after them.
    selectReminder(std::nullopt);
    QPointer<AddBillSheet> self(this);
    saveButton_ = new GoldCtaButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")), [self] {
        if (self) billsRun(self->save(), "bill save");
    });
    saveButton_->setObjectName(QStringLiteral("billsSave"));
    col->addWidget(saveButton_);
    // Bound last because the callback reaches typesLayout_ and number_ through rebuildTypes, and
    // neither pointer is set before the code above has run.
    di::bindTo<di::AsyncValue<BillTypes>>(bindings_, container, billTypesProvider, [this](const di::AsyncValue<BillTypes>& v) {
        types_ = v;
        rebuildTypes();
    });
}

void AddBillSheet::rebuildTypes() {
    while (QLayoutItem* item = typesLayout_->takeAt(0)) {
        // deleteLater, not delete: the rebuild may have been started by a click on one of these
        // chips, which is still emitting its signal.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    // Generic label for the number field while no type is chosen, and also while the types load or
    // have failed. Once the chosen type is found in the loop, its own hint replaces it.
    QString numberLabel = tr2(QStringLiteral("رقم الحساب"), QStringLiteral("Account number"));
    if (types_.hasError()) {
        typesLayout_->addWidget(wallet_ui::text(billsLoadFailedText(), 13));
    } else if (const BillTypes* t = types_.valueOrNull()) {
        auto* chips = new QWidget;
        auto* grid = new QGridLayout(chips);
        grid->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const BillType& type : t->types) {
            QPushButton* chip = billsChip(type.labelAr, selected_ == type.code, QStringLiteral("billType_") + type.code);
            symbols::setButtonIcon(chip, billIcon(type.code));
            // A copy for the click handler, since `type` refers into types_, which the next
            // provider value overwrites.
            const QString code = type.code;
            connect(chip, &QPushButton::clicked, this, [this, code] { selectType(code); });
            // Three chips to a row: the fifth type has i = 4 and lands in row 1, column 1.
            grid->addWidget(chip, i / 3, i % 3);
            ++i;
            if (selected_ == type.code) numberLabel = type.hintAr;
        }
        typesLayout_->addWidget(chips);
    } else {
        typesLayout_->addWidget(wallet_ui::centredProgress());
    }
    number_->setPlaceholderText(numberLabel);
    number_->setToolTip(numberLabel);
}

// Keeps the choice outside the chips, so it survives their rebuild and a reload of the types. The
// rebuild also moves the check mark and changes the number hint.
void AddBillSheet::selectType(const QString& code) {
    selected_ = code;
    rebuildTypes();
}

// Redraws the row from day_. With no day, `!day_` checks the first chip and an empty optional
// equals none of the numbers; with 10, only the chip for 10 is checked.
void AddBillSheet::selectReminder(std::optional<int> day) {
    day_ = day;
    QLayout* row = daysBox_->layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    QPushButton* none = billsChip(tr2(QStringLiteral("بلا تذكير"), QStringLiteral("No reminder")), !day_, QStringLiteral("billsNoReminder"));
    connect(none, &QPushButton::clicked, this, [this] { selectReminder(std::nullopt); });
    row->addWidget(none);
    // Stops at 28, the last day that every month has.
    for (int d : {1, 5, 10, 15, 20, 25, 28}) {
        QPushButton* chip = billsChip(QString::number(d), day_ == d, QStringLiteral("billsDay_%1").arg(d));
        connect(chip, &QPushButton::clicked, this, [this, d] { selectReminder(d); });
        row->addWidget(chip);
    }
}

QCoro::Task<> AddBillSheet::save() {
    QPointer<AddBillSheet> self(this);
    // Taken before the wait because the message on success is shown after the overlay closes, and
    // needs a widget that outlasts it.
    QPointer<QWidget> host(overlay_ ? overlay_->parentWidget() : parentWidget());
    const QString number = number_->text().trimmed();
    // At least three characters after trimming: "12" is refused, "123" goes through. This also
    // guarantees that selected_ holds a value where the request is built.
    if (!selected_ || number.size() < 3) {
        showAppSnack(this, tr2(QStringLiteral("اختر نوع الفاتورة واكتب الرقم"), QStringLiteral("Pick a bill type and enter the number")));
        co_return;
    }
    // A second tap during a running save ends here, so the bill is not sent twice. The flag is
    // cleared on the failure paths only, since success closes the sheet.
    if (busy_) co_return;
    busy_ = true;
    saveButton_->setLoading(true);
    SaveBillRequest request{*selected_, number, std::nullopt, day_};
    const QString nick = nickname_->text().trimmed();
    // A nickname of nothing but spaces is empty after trimming and stays unset in the request.
    if (!nick.isEmpty()) request.nickname = nick;
    auto repository = container_.read(billsRepositoryProvider);
    try {
        auto t = repository->save(std::move(request));
        co_await std::move(t);
    } catch (const BillsException&) {
        if (!self) co_return;
        busy_ = false;
        saveButton_->setLoading(false);
        showAppSnack(this, billsSaveFailedText());
        co_return;
    } catch (...) {
        // Anything else frees the button, if the sheet still exists, and is rethrown for billsRun
        // to report. No message is shown for it here.
        if (self) {
            busy_ = false;
            saveButton_->setLoading(false);
        }
        throw;
    }
    if (!self) co_return;
    // The list is not refreshed here; BillsScreen::add does that once the sheet has closed.
    // Another caller of showAddBillSheet has to invalidate savedBillsProvider itself.
    if (overlay_) overlay_->close(true);
    if (host) showAppSnack(host, tr2(QStringLiteral("حُفظت الفاتورة — لن تكتب الرقم ثانيةً"), QStringLiteral("Saved — you will not type that number again")));
}

BillDetailSheet::BillDetailSheet(di::ProviderContainer& container, SavedBill bill, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), bill_(std::move(bill)), overlay_(overlay) {
    setObjectName(QStringLiteral("billDetailSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 24);
    col->setSpacing(10);
    auto* kind = new QLabel;
    symbols::setGlyph(kind, billIcon(bill_.billType), 28);
    col->addWidget(kind, 0, Qt::AlignLeading);
    col->addWidget(wallet_ui::text(bill_.label(), 20, 800));
    AppText* num = wallet_ui::text(bill_.accountNumber, 14);
    num->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(num);
    auto* pay = new QWidget;
    payBox_ = new QVBoxLayout(pay);
    payBox_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(pay);
    auto* del = new IconLabelButton(u"delete", tr2(QStringLiteral("احذف الفاتورة"), QStringLiteral("Delete bill")));
    del->setObjectName(QStringLiteral("billsDelete"));
    // Both %1 markers take the same colour, so text and border match. QColor::name() gives
    // #rrggbb, without the alpha part.
    del->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 12px; padding: 10px; }")
                           .arg(QColor::fromRgba(AppTheme::of(this).palette.negative).name()));
    QPointer<BillDetailSheet> self(this);
    connect(del, &QPushButton::clicked, this, [self] {
        if (self) billsRun(self->remove(), "bill delete");
    });
    col->addWidget(del);
    // The callback fills payBox_, so the binding has to come after that layout is created.
    di::bindTo<di::AsyncValue<BillTypes>>(bindings_, container, billTypesProvider, [this](const di::AsyncValue<BillTypes>& v) { rebuild(v); });
}

// Replaces whatever payBox_ holds, so a change in the bill types while the sheet is open switches
// between the button and the notice without touching the rest.
void BillDetailSheet::rebuild(const di::AsyncValue<BillTypes>& types) {
    while (QLayoutItem* item = payBox_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    if (billsPayingEnabled(types)) {
        auto* pay = new GoldCtaButton(tr2(QStringLiteral("ادفع الآن"), QStringLiteral("Pay now")), [] {});
        pay->setObjectName(QStringLiteral("billsPay"));
        payBox_->addWidget(pay);
    } else {
        AppText* t = wallet_ui::text(billsPayingSoonText(), 13, 400, 4);
        t->setFallbackColor(AppText::ColorRole::textSecondary);
        payBox_->addWidget(t);
    }
}

QCoro::Task<> BillDetailSheet::remove() {
    QPointer<BillDetailSheet> self(this);
    QPointer<QWidget> host(overlay_ ? overlay_->parentWidget() : parentWidget());
    // The container pointer, `live` and the repository are locals taken before the wait, so the
    // steps after it do not read them through a sheet that may be gone.
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    auto repository = c->read(billsRepositoryProvider);
    try {
        auto t = repository->remove(bill_.id);
        co_await std::move(t);
    } catch (const BillsException&) {
        // The sheet stays open after a failure, so the user can try again. Other exceptions leave
        // this coroutine and are reported by billsRun.
        if (self) showAppSnack(self, billsDeleteFailedText());
        co_return;
    }
    // Not tied to `self`: the bill is deleted even if the user closed the sheet meanwhile, and the
    // list has to drop it all the same.
    live.invalidate(savedBillsProvider);
    if (self && overlay_) overlay_->close(true);
    if (host) showAppSnack(host, tr2(QStringLiteral("حُذفت الفاتورة"), QStringLiteral("Bill deleted")));
}

BillsScreen::BillsScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("BillsScreen"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container;
    auto* reload = new QPushButton();
    symbols::setGlyph(reload, u"refresh", 20);
    reload->setObjectName(QStringLiteral("billsReload"));
    reload->setFixedSize(36, 36);
    // Reloads both sources, so the same button retries a failed list and a failed load of the bill
    // types. The handler uses only the container, not the screen.
    connect(reload, &QPushButton::clicked, reload, [c] {
        c->invalidate(savedBillsProvider);
        c->invalidate(billTypesProvider);
    });
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("فواتيري"), QStringLiteral("My bills")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("home")); }, reload));
    auto* add = new GoldCtaButton(QStringLiteral("+ ") + tr2(QStringLiteral("أضف فاتورة"), QStringLiteral("Add a bill")),
                                  [self = QPointer<BillsScreen>(this)] {
                                      if (self) billsRun(self->add(), "bills add");
                                  });
    add->setObjectName(QStringLiteral("billsAdd"));
    // Each binding stores its own value and redraws the whole body from both, so the two sources
    // may arrive in either order.
    di::bindTo<di::AsyncValue<std::vector<SavedBill>>>(bindings_, container, savedBillsProvider, [this](const di::AsyncValue<std::vector<SavedBill>>& v) {
        saved_ = v;
        rebuild();
    });
    di::bindTo<di::AsyncValue<BillTypes>>(bindings_, container, billTypesProvider, [this](const di::AsyncValue<BillTypes>& v) {
        types_ = v;
        rebuild();
    });
    auto* foot = new QWidget;
    auto* fl = new QHBoxLayout(foot);
    fl->setContentsMargins(16, 8, 16, 16);
    fl->addStretch();
    fl->addWidget(add);
    // The header sits at index 0 and this row comes last; rebuild() relies on that when it inserts
    // the body at index 1.
    root_->addWidget(foot);
}

QCoro::Task<> BillsScreen::add() {
    QPointer<BillsScreen> self(this);
    di::ProviderContainer* c = &container_;
    auto t = showAddBillSheet(this, *c);
    co_await std::move(t);
    // Runs however the sheet was closed, so dismissing it without saving also reloads the list.
    if (self) c->invalidate(savedBillsProvider);
}

// Builds a complete new body from saved_ and types_ before the old one is taken out, so nothing in
// the old page needs updating in place.
void BillsScreen::rebuild() {
    QVBoxLayout* col = nullptr;
    QWidget* next = wallet_ui::scrollPage(&col);
    if (!billsPayingEnabled(types_)) {
        auto* n = new QWidget;
        auto* nl = new QVBoxLayout(n);
        nl->setContentsMargins(0, 0, 0, 0);
        nl->addWidget(wallet_ui::text(tr2(QStringLiteral("الدفع يبدأ قريبًا"), QStringLiteral("Paying starts soon")), 15, 800));
        AppText* t = wallet_ui::text(billsPayingSoonText(), 13, 400, 4);
        t->setFallbackColor(AppText::ColorRole::textSecondary);
        nl->addWidget(t);
        QWidget* card = wallet_ui::card(n);
        card->setObjectName(QStringLiteral("billsPayingSoon"));
        col->addWidget(card);
    }
    if (saved_.hasError()) {
        col->addWidget(wallet_ui::centredHint(billsLoadFailedText()));
    } else if (const std::vector<SavedBill>* bills = saved_.valueOrNull()) {
        // The loop below then has nothing to add, so the hint stands alone under the notice, if
        // that is shown.
        if (bills->empty()) {
            col->addWidget(wallet_ui::centredHint(
                tr2(QStringLiteral("لم تحفظ فاتورةً بعد.\nاحفظ رقم عدّادك مرّةً واحدة، ولن تكتبه ثانيةً أبدًا."),
                    QStringLiteral("No bills saved yet.\nSave your meter number once and you will never type it again."))));
        }
        for (const SavedBill& bill : *bills) {
            auto* inner = new QWidget;
            auto* row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            auto* kind = new QLabel;
            symbols::setGlyph(kind, billIcon(bill.billType), 22);
            row->addWidget(kind);
            auto* names = new QVBoxLayout;
            names->addWidget(wallet_ui::text(bill.label(), 15, 700));
            // The biller is optional: with one the line reads like "12345  ·  Name", without one
            // it is the number alone.
            QString second = bill.accountNumber;
            if (bill.billerName) second += QStringLiteral("  ·  ") + *bill.billerName;
            AppText* s = wallet_ui::text(second, 12);
            s->setFallbackColor(AppText::ColorRole::textSecondary);
            names->addWidget(s);
            if (bill.reminderDay) {
                AppText* r = wallet_ui::text(tr2(QStringLiteral("تذكير يوم ") + QString::number(*bill.reminderDay) + QStringLiteral(" من الشهر"),
                                                 QStringLiteral("Reminder on day ") + QString::number(*bill.reminderDay) + QStringLiteral(" of the month")),
                                             12);
                r->setFallbackColor(AppText::ColorRole::textMuted);
                names->addWidget(r);
            }
            row->addLayout(names, 1);
            row->addWidget(new QLabel(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›")));
            AppCardOptions o;
            QPointer<BillsScreen> self(this);
            // Holds its own copy of the bill, because a reload replaces the vector that the loop
            // variable refers to.
            o.onTap = [self, bill] {
                if (self) showBillDetailSheet(self, self->container_, bill);
            };
            auto* card = new AppCard(inner, o);
            card->setObjectName(QStringLiteral("billCard_") + bill.id);
            col->addWidget(card);
        }
    } else {
        col->addWidget(wallet_ui::centredProgress());
    }
    // Takes up the spare height, so a short list stays at the top.
    col->addStretch();
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    body_ = next;
    // Index 1 lies between header and footer, the old body having left the layout above. Stretch 1
    // gives the body the height the other two do not use.
    root_->insertWidget(1, body_, 1);
    body_->show();  // at once: a layout shows a new child of a shown page only later
}
