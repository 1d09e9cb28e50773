// What the deal page's flows ask the user: confirmations, text prompts, sheets, the wallet
// PIN, the card checkout, the amendment, shipment and date pickers.
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/widgets/choice_row_button.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/features/trades/presentation/trades_presentation_providers.h"
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/core/network/money_views_refresher.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/disputes/dispute_follow_up_card.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/reading_side_text.h"

// Puts the deal page's questions to the user and turns the answers into plain values for the flows
// that asked. Prompts built here follow one path: a builder lambda fills a sheet, a button closes
// it with a value, and the awaiting coroutine unpacks that value or returns nothing when the sheet
// ended without one. Builders capture by value, since they are handed over to the sheet. Other
// methods delegate to ready-made sheets, the router or the system opener. Where a coroutine
// touches the page after waiting, it first checks a guarded pointer, because the page may have
// been destroyed in the meantime.
void TradeDetailScreen::showSnack(const QString& text) { showAppSnack(this, text); }

// The dialog takes a single message, so the structured parts are flattened into paragraphs with a
// blank line between them. The order is fixed: warning first, then message, rows, notes and the
// closing note. Warning W and a row Fee with value 5 become W, a blank line, and Fee: 5.
QCoro::Task<bool> TradeDetailScreen::confirm(TradeDetailDialog d) {
    QStringList parts;
    if (!d.warning.isEmpty()) parts << d.warning;
    if (!d.message.isEmpty()) parts << d.message;
    // Rows and the notes after them are added without a test for emptiness, unlike the single
    // fields. An empty note would still take up a paragraph.
    for (const auto& [label, value] : d.rows) parts << label + QStringLiteral(": ") + value;
    for (const TradeDetailDialog::Note& n : d.notes) parts << n.text;
    if (!d.note.isEmpty()) parts << d.note;
    AppConfirmDialogOptions o;
    o.title = d.title;
    o.message = parts.join(QStringLiteral("\n\n"));
    o.cancelLabel = d.cancelLabel;
    o.confirmLabel = d.confirmLabel;
    // For a tone other than these three the colour is left unset, and the dialog keeps its own
    // default.
    if (d.tone == TradeDetailDialog::Tone::danger) o.confirmColor = QColor(0xE2, 0x6B, 0x6B);
    else if (d.tone == TradeDetailDialog::Tone::success) o.confirmColor = QColor(0x4D, 0xD2, 0xB5);
    else if (d.tone == TradeDetailDialog::Tone::accent) o.confirmColor = deal_page::toneColor(deal_page::Tone::accent);
    auto task = showAppConfirmDialog(this, std::move(o));
    co_return co_await std::move(task);
}

// Returns the trimmed text, the prompt's fallback for a very short answer, or nothing when the
// sheet was left without confirming. Callers must keep the last case apart from an empty string,
// which is a valid answer if the minimum length is 0.
QCoro::Task<std::optional<QString>> TradeDetailScreen::promptText(TradeDetailTextPrompt p) {
    const TradeDetailTextPrompt prompt = p;
    AppSheetBuilder build = [prompt](ModalOverlay* sheet) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(24, 16, 24, 24);
        auto* title = new QLabel(prompt.title);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title);
        if (!prompt.message.isEmpty()) {
            auto* m = new QLabel(prompt.message);
            m->setWordWrap(true);
            layout->addWidget(m);
        }
        auto* field = new QPlainTextEdit;
        field->setObjectName(prompt.fieldKey);
        alignWithReading(field);
        field->setPlaceholderText(prompt.label);
        field->setMaximumHeight(90);
        layout->addWidget(field);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton(tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")));
        auto* ok = new QPushButton(prompt.confirmLabel);
        ok->setObjectName(prompt.confirmKey);
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
        // Text over the limit is cut as it arrives, whether typed or pasted. Setting the shortened
        // text fires the same signal again, but its length then equals the limit, so the second
        // pass changes nothing and the recursion ends. With a limit of 200, a paste of 250
        // characters leaves the first 200.
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, max = prompt.maxLength] {
            if (field->toPlainText().size() > max) field->setPlainText(field->toPlainText().left(max));
        });
        if (prompt.danger)
            ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 6px 12px; }")
                                  .arg(deal_page::toneColor(deal_page::Tone::danger).name()));
        // With a fallback set, fewer than 5 characters close the sheet with the fallback, and the
        // minimum applies only from there on. For a minimum of 10, an answer of 3 characters gives
        // the fallback, 7 does nothing and leaves the sheet open, and 12 is returned. Without a
        // fallback, an answer below the minimum simply keeps the sheet open.
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, field, min = prompt.minLength, fallback = prompt.shortFallback] {
            // Length is measured after trimming, so spaces alone do not satisfy a minimum.
            const QString text = field->toPlainText().trimmed();
            if (!fallback.isEmpty() && text.size() < 5) sheet->close(fallback);
            else if (text.size() >= min) sheet->close(text);
        });
        row->addWidget(cancel);
        row->addWidget(ok);
        layout->addLayout(row);
        field->setFocus();
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> value = co_await std::move(task);
    if (!value) co_return std::nullopt;
    co_return value->toString();
}

// Only the router path waits. Without a router the named route is pushed from the widget and the
// task finishes at once, so a caller cannot count on the settings page being closed when this
// returns.
QCoro::Task<void> TradeDetailScreen::openDealSettings() {
    AppRouter* r = router();
    if (!r) {
        pushNamedRoute(this, QStringLiteral("deal-settings"));
        co_return;
    }
    auto waiting = deal_nav::pushNamedAndWait(r, QStringLiteral("deal-settings"));
    co_await std::move(waiting);
}

// Does nothing when there is no router. The cards use this for their links, so they need no test
// of their own.
void TradeDetailScreen::pushLocation(const QString& location) {
    if (AppRouter* r = router()) r->push(location);
}

void TradeDetailScreen::replaceLocation(const QString& location) {
    AppRouter* r = router();
    if (!r) return;
    // The current page is popped before the new one is pushed, so going back does not return to
    // it. When nothing can be popped, the new page is pushed on top and the current one stays
    // beneath.
    if (r->canPop()) r->pop();
    r->push(location);
}

// Goes by route name with the chat id as a parameter, so the path itself is known only to the
// route table.
void TradeDetailScreen::openDealChat(const QString& dealChatId) {
    if (AppRouter* r = router()) r->pushNamed(QStringLiteral("chat-deal"), {{QStringLiteral("dealChatId"), dealChatId}});
}

// Finishes without suspending. It is still a task so that callers can await sharing like the other
// prompts.
QCoro::Task<void> TradeDetailScreen::share(QString text) {
    // The desktop's share sheet is the clipboard.
    QApplication::clipboard()->setText(text);
    showAppSnack(this, tr2(QStringLiteral("نُسخ رابط الدعوة"), QStringLiteral("Invitation link copied")));
    co_return;
}

QCoro::Task<bool> TradeDetailScreen::inviteCounterparty(QString tradeId) {
    auto sheet = showDealInviteSheet(this, container_, tradeId);
    co_return co_await std::move(sheet);
}

QCoro::Task<void> TradeDetailScreen::openDispute() {
    QPointer<TradeDetailScreen> self(this);
    auto wizard = showDisputeWizard(this, container_);
    std::optional<DisputeWizardResult> answers = co_await std::move(wizard);
    // Two ways to stop: the page was destroyed while the wizard was open, or the wizard gave no
    // answers. The page has to be checked before state_ is used, since state_ is read through it.
    if (!self || !answers) co_return;
    // The answers are moved out, so they must not be read after this call.
    auto open = state_->openDisputeWith(std::move(*answers));
    co_await std::move(open);
}

QCoro::Task<void> TradeDetailScreen::addDisputeEvidence() {
    // Until a trade is loaded there is nothing to attach evidence to, and the dereference below
    // depends on this test.
    if (!state_->trade()) co_return;
    auto add = addDisputeEvidenceFromDealPage(this, container_, *state_->trade());
    co_await std::move(add);
}

QCoro::Task<void> TradeDetailScreen::openDisputeFile() {
    AppRouter* r = router();
    if (!r) co_return;
    QPointer<TradeDetailScreen> self(this);
    // The dispute page gets a copy of the trade when one is loaded. Otherwise the value stays
    // empty and only the trade id in the route parameters identifies the deal.
    std::any extra;
    if (state_->trade()) extra = *state_->trade();
    auto waiting = deal_nav::pushNamedAndWait(r, QStringLiteral("trade-dispute"), {{QStringLiteral("tradeId"), state_->tradeId()}}, {},
                                              std::move(extra));
    co_await std::move(waiting);
    // The wait can last as long as the user stays on the dispute page, and this page may be gone
    // by then. If it still exists, the trade is loaded again to pick up what was changed there.
    if (!self) co_return;
    auto reload = state_->load();
    co_await std::move(reload);
}

void TradeDetailScreen::showSellerCardNotice() {
    // The page is passed as a guarded pointer, so the notice can tell if it has been destroyed
    // before there is anything to show.
    seller_card_notice::showOnce(QPointer<QWidget>(this), appEnvName(container_.read(appConfigProvider).env()), container_.read(dioProvider));
}

// Builds the list of payment sources without knowing about sheets: the choice is reported through
// the callback, and closing is left to whoever supplies it. The caller owns the returned widget.
QWidget* fundingSourceSheet(const std::vector<deal_page::FundOption>& options, std::function<void(deal_page::FundChoice)> choose) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("fundingSourceSheet"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(20, 12, 20, 16);
    col->addWidget(deal_cards::text(tr2(QStringLiteral("من أين تدفع؟"), QStringLiteral("Where will you pay from?")), box, true));
    // Indexed by the numeric value of the choice, so the names must stay in the order of the
    // enumerators. A choice with value 2 gets fundChoiceViban, and a fifth enumerator would need a
    // fifth name here.
    static const char* const keys[] = {"fundChoiceMeeza", "fundChoiceEscrow", "fundChoiceViban", "fundChoiceCard"};
    col->setSpacing(10);
    for (const deal_page::FundOption& o : options) {
        QStringList lines{o.subtitle};
        // The source picked at creation is marked twice, by an extra line of text and by a check
        // icon in place of the wallet. It can still be passed over, as the other options remain
        // buttons too.
        if (o.preferred)
            lines << tr2(QStringLiteral("المصدر المختار عند إنشاء الصفقة"), QStringLiteral("The source chosen when the deal was created"));
        auto* b = new ChoiceRowButton(o.title, lines, o.preferred ? QStringView(u"check_circle") : QStringView(u"account_balance_wallet"), box);
        b->setObjectName(QString::fromLatin1(keys[int(o.choice)]));
        // Copied out of the loop because the click comes later, when the list of options may be
        // gone.
        const deal_page::FundChoice choice = o.choice;
        QObject::connect(b, &QPushButton::clicked, box, [choose, choice] {
            if (choose) choose(choice);
        });
        col->addWidget(b);
    }
    // With no options the sheet would hold only its heading, so a notice explains why there is
    // nothing to choose.
    if (options.empty()) {
        QLabel* none = deal_cards::text(deal_page::noFundingMethodText(), box, false, deal_page::Tone::muted);
        none->setObjectName(QStringLiteral("fundingNoMethod"));
        col->addWidget(none);
    }
    return box;
}

QCoro::Task<std::optional<deal_page::FundChoice>> TradeDetailScreen::chooseFundingSource(std::vector<deal_page::FundOption> options) {
    AppSheetBuilder build = [options](ModalOverlay* sheet) -> QWidget* {
        // The choice crosses the sheet as an integer inside a variant, and the last line of this
        // method turns it back into the enumerator. Both conversions have to change together.
        return fundingSourceSheet(options, [sheet](deal_page::FundChoice c) { sheet->close(int(c)); });
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return deal_page::FundChoice(v->toInt());
}

QCoro::Task<std::optional<QString>> TradeDetailScreen::enterWalletPin(bool create) {
    // The flag selects between setting a new PIN and entering the existing one. The sheet's result
    // is returned unchanged.
    auto task = showWalletPinSheet(this, create ? WalletPinMode::create : WalletPinMode::enter);
    co_return co_await std::move(task);
}

// True means only that the system opened the link, not that anything was paid. The payment itself
// is followed by waitForCardCheckout.
QCoro::Task<bool> TradeDetailScreen::openCheckout(QUrl url) {
    // The shared pointer lives in the coroutine's frame and keeps the opener alive while the call
    // is pending.
    std::shared_ptr<platform::SystemOpener> opener = container_.read(platform::systemOpenerProvider);
    try {
        auto task = opener->openLink(url);
        const platform::OpenOutcome outcome = co_await std::move(task);
        co_return outcome == platform::OpenOutcome::opened;
    } catch (...) {
        // An exception from the opener is reported as a link that did not open, so callers have
        // one failure case to handle.
        co_return false;
    }
}

QCoro::Task<bool> TradeDetailScreen::waitForCardCheckout(QString tradeId) {
    // The sheet receives the repository and the app's lifecycle object, so it can follow the trade
    // on its own while the user is away in the browser. This method only passes on its answer.
    auto task = showCardCheckoutWaitingSheet(this, tradeId, container_.read(tradeRepositoryProvider),
                                             container_.read(platform::appLifecycleProvider));
    co_return co_await std::move(task);
}

void TradeDetailScreen::refreshMoneyViews() {
    // The provider may yield nothing, in which case there is nothing to refresh and the call is
    // skipped.
    if (const auto& refresher = container_.read(moneyViewsRefresherProvider)) refresher->refresh();
}

QCoro::Task<std::optional<json::Object>> TradeDetailScreen::amendSheet(Trade trade) {
    // The starting values are taken once. They fill the fields and are later passed to
    // submitAmendment beside the draft, so what the user saw at first and what the draft is
    // measured against are the same.
    const deal_page::AmendStart start = deal_page::AmendStart::of(trade);
    AppSheetBuilder build = [trade, start](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("amendSheet"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(20, 16, 20, 20);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("تعديل الصفقة"), QStringLiteral("Amend the deal")), box, true));
        col->addWidget(deal_cards::text(tr2(QStringLiteral("غيّر ما تريد ثم أعد الإرسال للطرف الآخر لاعتماده."),
                                            QStringLiteral("Change what you want, then resend it to the other party to approve.")),
                                        box, false, deal_page::Tone::secondary));
        // Adds a caption and a line edit and returns the edit for later reading. It captures by
        // reference, which holds because it is called only while the sheet is being built.
        const auto field = [&](const char* key, const QString& label, const QString& value) {
            col->addWidget(deal_cards::text(label, box, false, deal_page::Tone::muted));
            auto* e = new QLineEdit(value, box);
            e->setObjectName(QString::fromLatin1(key));
            col->addWidget(e);
            return e;
        };
        QLineEdit* amount = field("amendAmountField", tr2(QStringLiteral("المبلغ (جنيه)"), QStringLiteral("Amount (EGP)")), start.amount);
        QLineEdit* description = field("amendDescriptionField", tr2(QStringLiteral("وصف الصفقة"), QStringLiteral("Deal description")), start.description);
        // The condition field exists only for conditional trades. The pointer stays null for other
        // types, and the submit handler tests it before reading.
        QLineEdit* condition = nullptr;
        if (trade.tradeType == TradeType::conditional)
            condition = field("amendConditionField", tr2(QStringLiteral("شرط الصفقة"), QStringLiteral("Deal condition")), start.condition);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("نوع التسليم"), QStringLiteral("Delivery type")), box, false, deal_page::Tone::muted));
        auto* delivery = new QComboBox(box);
        delivery->setObjectName(QStringLiteral("amendDeliveryTypeField"));
        // The enumerator is stored as item data, so preselecting and reading back do not depend on
        // the translated labels or on their order in the list.
        for (TradeDeliveryType t : {TradeDeliveryType::physical, TradeDeliveryType::digital, TradeDeliveryType::service})
            delivery->addItem(deal_page::deliveryLabel(t), int(t));
        delivery->setCurrentIndex(delivery->findData(int(start.deliveryType)));
        col->addWidget(delivery);
        QLineEdit* fee = field("amendCancellationFeeField",
                               tr2(QStringLiteral("رسوم إلغاء المشتري قبل التسليم (جنيه — اختياري)"),
                                   QStringLiteral("Buyer's pre-delivery cancellation fees (EGP — optional)")),
                               start.cancellationFee);
        QLineEdit* reason = field("amendReasonField", tr2(QStringLiteral("سبب التعديل (مطلوب)"), QStringLiteral("Reason for the amendment (required)")), QString());
        QLabel* error = deal_cards::text(QString(), box, false, deal_page::Tone::danger);
        error->setObjectName(QStringLiteral("amendError"));
        error->hide();
        col->addWidget(error);
        auto* send = new QPushButton(tr2(QStringLiteral("إرسال التعديل"), QStringLiteral("Send the amendment")), box);
        send->setObjectName(QStringLiteral("amendSubmit"));
        col->addWidget(send);
        // Captures by value: the trade and the starting values are copied, and the field pointers
        // stay valid as long as the sheet's content does. Submitting can be repeated, since a
        // rejected draft leaves all the fields as they are.
        QObject::connect(send, &QPushButton::clicked, sheet, [=] {
            deal_page::AmendDraft d;
            d.amount = amount->text();
            d.description = description->text();
            d.condition = condition ? condition->text() : QString();
            d.cancellationFee = fee->text();
            d.deliveryType = TradeDeliveryType(delivery->currentData().toInt());
            d.reason = reason->text();
            const auto result = deal_page::submitAmendment(trade, start, d);
            // The result is either an error text or the finished object. An error is shown inside
            // the sheet and keeps it open for correction, and only an accepted draft closes it.
            if (const QString* e = std::get_if<QString>(&result)) {
                error->setText(*e);
                error->show();
                return;
            }
            sheet->close(QVariant::fromValue(std::get<json::Object>(result)));
        });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    // Besides a missing value, a value of another type also counts as no amendment, so the
    // conversion below cannot produce an empty object by mistake.
    if (!v || !v->canConvert<json::Object>()) co_return std::nullopt;
    co_return v->value<json::Object>();
}

// Both fields are optional, so confirming with them blank still returns a value, namely what
// shipmentProofText makes of two empty strings. Only leaving the sheet without confirming returns
// nothing, which lets the caller tell shipped without details from not shipped.
QCoro::Task<std::optional<QString>> TradeDetailScreen::promptShipment() {
    AppSheetBuilder build = [](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("shipmentSheet"));
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(16, 16, 16, 16);
        col->addWidget(deal_cards::text(tr2(QStringLiteral("تأكيد الشحن"), QStringLiteral("Confirm the shipment")), box, true));
        col->addWidget(deal_cards::text(tr2(QStringLiteral("هذه الصفقة متّفق فيها على الشحن والتوصيل. اكتب شركة الشحن ورقم التتبّع ليتابع المشتري شحنته — وكلاهما اختياري."),
                                            QStringLiteral("This deal was agreed to be shipped and delivered. Enter the carrier and tracking "
                                                           "number so the buyer can follow the shipment — both are optional.")),
                                        box, false, deal_page::Tone::secondary));
        auto* carrier = new QLineEdit(box);
        carrier->setObjectName(QStringLiteral("tradeShipmentCarrier"));
        carrier->setPlaceholderText(tr2(QStringLiteral("شركة الشحن (اختياري)"), QStringLiteral("Carrier (optional)")));
        col->addWidget(carrier);
        auto* tracking = new QLineEdit(box);
        tracking->setObjectName(QStringLiteral("tradeShipmentTracking"));
        tracking->setPlaceholderText(tr2(QStringLiteral("رقم تتبّع الشحنة (اختياري)"), QStringLiteral("Shipment tracking number (optional)")));
        // Tracking numbers read from left to right even on an Arabic page. The direction is set
        // along with the alignment because Qt mirrors a plain left alignment in a right-to-left
        // widget.
        tracking->setLayoutDirection(Qt::LeftToRight);
        tracking->setAlignment(Qt::AlignLeft);
        col->addWidget(tracking);
        auto* shipped = new QPushButton(tr2(QStringLiteral("تم الشحن"), QStringLiteral("Shipped")), box);
        shipped->setObjectName(QStringLiteral("tradeShipmentConfirm"));
        auto* cancel = new QPushButton(tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")), box);
        cancel->setFlat(true);
        col->addWidget(shipped);
        col->addWidget(cancel);
        QObject::connect(shipped, &QPushButton::clicked, sheet,
                         [sheet, carrier, tracking] { sheet->close(deal_page::shipmentProofText(carrier->text(), tracking->text())); });
        QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

QCoro::Task<std::optional<QDate>> TradeDetailScreen::pickDeliveryDate(QDate first, QDate initial, QDate last) {
    AppSheetBuilder build = [first, initial, last](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(16, 16, 16, 16);
        auto* calendar = new QCalendarWidget(box);
        styleCalendar(calendar);
        calendar->setObjectName(QStringLiteral("deliveryDatePicker"));
        // The range is set before the selection. Calendar limits move a selected date that falls
        // outside them, so setting the initial date last makes it the one that stands. With limits
        // of the 10th and 20th and today the 5th, the calendar first jumps to the 10th and then to
        // the initial date.
        calendar->setMinimumDate(first);
        calendar->setMaximumDate(last);
        calendar->setSelectedDate(initial);
        col->addWidget(calendar);
        auto* ok = new QPushButton(tr2(QStringLiteral("تأكيد"), QStringLiteral("OK")), box);
        ok->setObjectName(QStringLiteral("deliveryDateConfirm"));
        col->addWidget(ok);
        // Clicking a day only selects it, and this button is what returns it. Confirming without
        // touching the calendar gives the initial date.
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, calendar] { sheet->close(calendar->selectedDate()); });
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(task);
    if (!v) co_return std::nullopt;
    co_return v->toDate();
}

