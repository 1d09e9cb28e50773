/*
 * Puts the contract page's questions to the person and hands the answers back as coroutine
 * results: a confirmation, three bottom sheets laid out here, and the PIN, signing, invitation,
 * identity and document sheets that other widgets draw. In the sheets laid out here a builder
 * makes the fields, a button closes the overlay with a value, and the awaiting method turns that
 * QVariant into an optional. No value means the person left without answering, which callers must
 * keep apart from an empty answer. The methods keep nothing between calls.
 */
#include "app/core/money/money_intents.h"
#include "app/core/money/display_formats.h"
#include "app/features/contracts/presentation/screens/contract_detail_screen.h"
#include "app/core/widgets/drawn_rows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/app_icons.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/contracts/presentation/widgets/contract_document_handoff.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_proof_file_card.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"

#include "app/features/contracts/presentation/screens/contract_detail_parts.h"

using namespace contract_page;

// The dialog arrives by value, so the coroutine frame owns its texts for as long as the question
// stays open, even after the caller's copy is gone.
QCoro::Task<bool> ContractDetailScreen::confirm(ContractPageDialog dialog) {
    AppConfirmDialogOptions o;
    o.title = dialog.title;
    o.message = dialog.message;
    o.cancelLabel = dialog.cancelLabel;
    o.confirmLabel = dialog.confirmLabel;
    // For an ordinary question the colour is left alone and the options keep the one they start
    // with.
    if (dialog.danger) o.confirmColor = cdTone(Tone::danger);
    auto ask = showAppConfirmDialog(this, o);
    co_return co_await std::move(ask);
}

// Returns the field's text with the outer spaces removed, or nullopt when the sheet closes without
// a value. Typing " 01 23 " gives "01 23": the inner space stays. Pressing the button on an empty
// field gives an empty string, not nullopt.
QCoro::Task<std::optional<QString>> ContractDetailScreen::askWitnessPhone() {
    AppSheetBuilder build = [](ModalOverlay* overlay) -> QWidget* {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(20, 16, 20, 20);
        l->setSpacing(10);
        l->addWidget(contract_ui::text(cdT("أضف شاهدًا للعقد", "Add a witness to the contract"), 16, 700));
        l->addWidget(contract_ui::mutedText(cdT("الشاهد أي حساب مسجَّل في CorvelPay — يوقّع بكود تحقق مثل الطرفين، ويُذكر توقيعه في سجل العقد.",
                                                "A witness can be any registered Corvel Pay account — they sign with a verification code just like the parties, and their signature is recorded in the contract log."),
                                            13));
        auto* phone = new QLineEdit;
        phone->setObjectName(QStringLiteral("contractWitnessPhone"));
        phone->setPlaceholderText(QStringLiteral("01X XXXX XXXX"));
        phone->setLayoutDirection(Qt::LeftToRight);
        // Limits which characters can be typed, not how many or in what order: "+20 1" passes, a
        // letter is refused. The range 0-9 covers Latin digits and not Arabic-Indic ones. The
        // field is the validator's parent and deletes it.
        phone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+\\s]*")), phone));
        l->addWidget(phone);
        // The callbacks below can run after the sheet has been torn down. A QPointer turns null
        // when its widget is deleted, so a late click or timer then does nothing.
        QPointer<ModalOverlay> o(overlay);
        QPointer<QLineEdit> field(phone);
        auto* add = new GoldCtaButton(cdT("أضف الشاهد", "Add the witness"), [o, field] {
            if (o && field) o->close(field->text().trimmed());
        });
        add->setObjectName(QStringLiteral("contractWitnessAdd"));
        l->addWidget(add);
        // The box has no parent while the builder runs, so focus is asked for on the next turn of
        // the event loop, once the sheet has taken it in.
        QTimer::singleShot(0, phone, [field] {
            if (field) field->setFocus();
        });
        return box;
    };
    auto sheet = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

// Asks for the new contract text and a short note of what changed. The body is captured by value
// because the builder is handed away and must not depend on the caller's string. Both texts come
// back as typed, without trimming.
QCoro::Task<std::optional<ContractAmendmentInput>> ContractDetailScreen::askAmendment(QString body) {
    AppSheetBuilder build = [body](ModalOverlay* overlay) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("contractAmendmentSheet"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(20, 16, 20, 20);
        l->setSpacing(10);
        l->addWidget(contract_ui::text(cdT("عدّل العقد", "Amend the contract"), 16, 700));
        l->addWidget(contract_ui::mutedText(
            cdT("عدّل النص كما تحتاج واكتب في سطر واحد ما الذي تغيّر. يسري التعديل حين يوقّعه الطرفان، ويحلّ محلّ هذا العقد. لا تتغيّر قيمة العقد ولا المال المحجوز؛ لتغيير القيمة افسخ العقد بالتراضي واكتب عقدًا جديدًا.",
                "Edit the text as you need and say in one line what changed. The amendment takes effect once both parties sign it, and replaces this contract. The contract's value and its held money do not change; to change the value, end the contract by agreement and write a new one."),
            12));
        // One wording serves as the placeholder and as the error shown after a refused press, so
        // the two cannot drift apart.
        const QString hint = cdT("ما الذي تغيّر؟ (١٠ أحرف على الأقل)", "What changed? (at least 10 characters)");
        auto* change = new QLineEdit;
        change->setObjectName(QStringLiteral("contractAmendmentChange"));
        change->setPlaceholderText(hint);
        // Caps the note while it is typed or pasted, so no later cut is needed, unlike the reason
        // in the termination sheet.
        change->setMaxLength(1000);
        l->addWidget(change);
        QLabel* error = contract_ui::colouredText(QString(), 12, cdTone(Tone::danger));
        error->setObjectName(QStringLiteral("contractAmendmentError"));
        // Hidden at first, so the layout gives it no room until a press is refused.
        error->hide();
        l->addWidget(error);
        l->addWidget(contract_ui::mutedText(cdT("نص العقد بعد التعديل", "The contract text after the amendment"), 12));
        auto* text = new QPlainTextEdit(body);
        text->setObjectName(QStringLiteral("contractAmendmentBody"));
        text->setMinimumHeight(120);
        // A long contract scrolls inside this height instead of pushing the send button far down
        // the sheet.
        text->setMaximumHeight(280);
        l->addWidget(text);
        QPointer<ModalOverlay> o(overlay);
        QPointer<QLineEdit> cf(change);
        QPointer<QPlainTextEdit> tf(text);
        QPointer<QLabel> ef(error);
        auto* send = new GoldCtaButton(cdT("أرسل التعديل للتوقيع", "Send the amendment for signing"), [o, cf, tf, ef, hint] {
            if (!o || !cf || !tf) return;
            // Too short: say so here and keep what was typed.
            if (!longEnough(cf->text())) {
                // The label is checked apart from the other three pointers because it only carries
                // the message: without it the press is still refused.
                if (ef) {
                    ef->setText(hint);
                    ef->show();
                }
                return;
            }
            // The order matters: the note is item 0 and the body is item 1, and the code after the
            // await reads them by position.
            o->close(QStringList{cf->text(), tf->toPlainText()});
        });
        send->setObjectName(QStringLiteral("contractAmendmentSend"));
        l->addWidget(send);
        return box;
    };
    auto sheet = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    const QStringList parts = v->toStringList();
    // Anything but a two-item list counts as no answer. A QVariant of another kind can convert to
    // an empty list, and indexing that below would be out of range.
    if (parts.size() != 2) co_return std::nullopt;
    // The items change places here: the body was sent second but is the first value of the input,
    // and the note follows it.
    co_return ContractAmendmentInput{parts[1], parts[0]};
}

// Asks for the reason and returns it, or nullopt when the person cancels or closes the sheet. Text
// of any length, even empty, comes back as a value.
QCoro::Task<std::optional<QString>> ContractDetailScreen::askTerminationReason() {
    AppSheetBuilder build = [](ModalOverlay* overlay) -> QWidget* {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(20, 16, 20, 20);
        l->setSpacing(10);
        l->addWidget(contract_ui::text(cdT("فسخ العقد بالتراضي", "End the contract by agreement"), 16, 700));
        l->addWidget(contract_ui::mutedText(cdT("إن اتفقتما على إنهاء العقد فاطلب فسخه واكتب السبب. إن قبل الطرف الآخر ينتهي العقد ويعود ما في ضمانه إلى الدافع.",
                                                "If you both agree to end the contract, ask to end it and write why. If the other party accepts, the contract ends and what is in its escrow goes back to the payer."),
                                            12));
        auto* reason = new QPlainTextEdit;
        reason->setObjectName(QStringLiteral("contractTerminationReason"));
        reason->setPlaceholderText(cdT("سبب الفسخ (١٠ أحرف على الأقل)", "Why end it (at least 10 characters)"));
        reason->setMaximumHeight(110);
        l->addWidget(reason);
        QPointer<ModalOverlay> o(overlay);
        QPointer<QPlainTextEdit> rf(reason);
        auto* row = new QHBoxLayout;
        // Cancel passes no value to the overlay, while the send button closes it with the text.
        // That is how the awaiting code tells them apart.
        row->addWidget(contract_ui::outlinedButton(cdT("إلغاء", "Cancel"), [o] {
            if (o) o->dismiss();
        }));
        auto* send = new GoldCtaButton(cdT("أرسل الطلب", "Send the request"), [o, rf] {
            // QPlainTextEdit has no length limit of its own, so the cap is applied here. The cut
            // comes before the trim: three leading spaces and 1200 letters become 1000 characters,
            // then 997 letters.
            if (o && rf) o->close(rf->toPlainText().left(1000).trimmed());
        });
        send->setObjectName(QStringLiteral("contractTerminationSend"));
        // The stretch gives the spare width of the row to the send button, and Cancel keeps its
        // natural size.
        row->addWidget(send, 1);
        l->addLayout(row);
        QTimer::singleShot(0, reason, [rf] {
            if (rf) rf->setFocus();
        });
        return box;
    };
    auto sheet = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

// The flag only chooses the sheet's mode, choosing a PIN or entering the existing one. The
// optional result is passed on untouched.
QCoro::Task<std::optional<QString>> ContractDetailScreen::enterWalletPin(bool create) {
    auto t = showWalletPinSheet(this, create ? WalletPinMode::create : WalletPinMode::enter);
    co_return co_await std::move(t);
}

// The sheet gets the same centre controller that the page's own state was given, so both work on
// one object. The id and number are by value and therefore live until the sheet is done.
QCoro::Task<std::optional<ContractSignOutcome>> ContractDetailScreen::signSheet(QString contractId, QString contractNumber) {
    auto t = showContractSignSheet(this, container_.read(contractCenterControllerProvider.notifier), contractId, contractNumber);
    co_return co_await std::move(t);
}

QCoro::Task<bool> ContractDetailScreen::inviteSheet(QString contractId, QString title, QString roleLabel, std::optional<QString> shareToken) {
    auto t = showContractInviteSheet(this, container_, contractId, title, roleLabel, shareToken);
    co_return co_await std::move(t);
}

// Gives no result, so a caller that needs to know whether the identity is now verified has to read
// that again afterwards.
QCoro::Task<void> ContractDetailScreen::verifyIdentity(QString message) {
    auto t = showVerifyIdentitySheet(this, message);
    co_await std::move(t);
}

// The try block covers both finding the share service and awaiting it, so a failure of either ends
// here and the caller carries on without being told.
QCoro::Task<void> ContractDetailScreen::share(QString text) {
    try {
        auto t = container_.read(platform::shareServiceProvider)->shareText(this, text);
        co_await std::move(t);
    } catch (...) {
        // Sharing is not essential.
    }
}

// Wraps ready HTML with the texts of the document sheet and waits for that sheet to finish. The
// document is a local of the coroutine, so it stays alive across the await.
QCoro::Task<void> ContractDetailScreen::presentPrintCopy(QString contractNumber, QString html) {
    ContractDocument doc;
    doc.sheetTitle = cdT("نسخة العقد للطباعة", "Printable contract copy");
    doc.sheetText = cdT("وثيقة رسمية كاملة: نص العقد والأطراف وكل توقيع بوقته وكوده الموثَّق. افتحها ثم اطبعها أو احفظها.",
                        "A complete official document: the contract text, the parties, and every signature with its timestamp and verified code. Open it, then print or save from your system viewer.");
    doc.openLabel = cdT("افتح للطباعة أو الحفظ", "Open to print or save");
    doc.html = html;
    // The file name goes through a cleaning helper because a contract number may hold characters a
    // file system refuses. The share text below uses the number as it is.
    doc.fileStem = QStringLiteral("contract-") + contractSafeFileStem(contractNumber);
    doc.shareText = tr2(QStringLiteral("نسخة عقد CorvelPay "), QStringLiteral("Corvel Pay contract copy ")) + contractNumber;
    auto t = presentContractDocument(this, container_, doc);
    co_await std::move(t);
}
