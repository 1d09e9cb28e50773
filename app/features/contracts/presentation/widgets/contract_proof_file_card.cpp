/*
 * Shows the court proof files of one contract and lets the user buy a new one or open an issued
 * one. load() fetches the list and rebuild() draws the whole card from that list and the two
 * progress markers, requesting_ and openingId_. A purchase runs from the identity check through
 * the price question, the payment and a reload to the opening of the new file; open() downloads
 * the HTML and passes it to the document sheet. Each of these steps can outlive the card, so every
 * coroutine tests a QPointer after an await before it touches members.
 */
#include "app/features/contracts/presentation/widgets/contract_proof_file_card.h"
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/money/display_formats.h"

#include "app/core/money/money_intents.h"
#include <QLocale>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"
#include "app/core/network/reply_envelope.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/contracts/presentation/widgets/contract_document_handoff.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/l10n/shown_numbers.h"

namespace {

QString proofT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QString proofIdentityText() {
    return proofT("ملفّ الإثبات للفارس الموثّق: وثّق هويّتك أوّلًا ليحمل الملفّ اسمك ورقمك القومي.",
                  "The proof file is for verified knights: verify your identity first so the file carries your name and national ID.");
}

QString proofFailedText() { return proofT("تعذّر إصدار الملفّ، حاول مرّة أخرى", "Could not issue the file — try again"); }

// Clears a card flag on every way out.
struct ContractProofFlag {
    // Tested before the flag is written, because the flag is a field of the card and its address
    // is invalid once the card is destroyed.
    QPointer<ContractProofFileCard> owner;
    bool* flag;
    std::function<void()> after;
    ~ContractProofFlag() {
        if (owner) {
            *flag = false;
            // Runs after the flag is cleared, so the rebuild it triggers already draws an active
            // button.
            after();
        }
    }
};

}  // namespace

// Reads a price sent as text in minor units. Text that is not a whole number and negative amounts
// give no label, and callers treat that as "cannot be bought"; "0" is a valid price.
std::optional<QString> contractProofPriceLabel(const QString& priceMinor) {
    const std::optional<MinorUnits> v = parseDecimalInteger(priceMinor.trimmed());
    if (!v || *v < 0) return std::nullopt;
    return displayMoney(*v);
}

std::optional<QString> contractProofRefusalCode(std::exception_ptr failure) {
    // An exception_ptr can only be examined by throwing it again. It must hold an exception, since
    // rethrowing a null one is undefined; request() calls this only when failure is set.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpFailure& f) {
        // A request that got no response has no body to read a code from and falls through to the
        // empty result.
        if (f.response()) return envelope::errorCode(f.response()->body);
    } catch (const CodedError& e) {
        return e.code();
    } catch (...) {
    }
    return std::nullopt;
}

ContractProofFileCard::ContractProofFileCard(di::ProviderContainer& container, QString contractId, bool identityVerified, QWidget* parent)
    : QWidget(parent), container_(container), contractId_(std::move(contractId)), identityVerified_(identityVerified) {
    setObjectName(QStringLiteral("proof-") + contractId_);
    proofPay_.useIntents(container.read(moneyIntentsProvider));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // There is no list yet, so this draws nothing. The constructor does not start load(); the card
    // stays blank until someone calls it.
    rebuild();
}

std::shared_ptr<ContractProofFileRepository> ContractProofFileCard::repository() const {
    return container_.read(contractProofFileRepositoryProvider);
}

// Errors end inside this coroutine, so callers can await it after a payment without a try block of
// their own.
QCoro::Task<void> ContractProofFileCard::load() {
    QPointer<ContractProofFileCard> self(this);
    try {
        auto t = repository()->fetchList(contractId_);
        std::optional<ContractProofFilesDto> loaded = co_await std::move(t);
        // An empty answer is treated like a failure: the list already shown is kept.
        if (!self || !loaded) co_return;
        list_ = std::move(loaded);
        rebuild();
    } catch (...) {
        // The card keeps what it had.
    }
}

QCoro::Task<void> ContractProofFileCard::request() {
    // The price comes from the list, so nothing can be bought before it has loaded. The flag stops
    // a second purchase while one is in progress.
    if (!list_ || requesting_) co_return;
    QPointer<ContractProofFileCard> self(this);
    // Ends after the identity sheet instead of going on to the payment; identityVerified_ is not
    // changed here.
    if (!identityVerified_) {
        auto v = showVerifyIdentitySheet(this, proofIdentityText());
        co_await std::move(v);
        co_return;
    }
    std::optional<QString> price = contractProofPriceLabel(list_->priceMinor);
    if (!price) co_return;
    price = moneyRun(*price);
    // The raw price text is copied now because load() can replace the list while the dialog is
    // open. The request thus carries the same price the user was asked to accept.
    const QString expected = list_->priceMinor;
    // The button stays disabled from the question until the new file's sheet is closed.
    requesting_ = true;
    rebuild();
    // Declared after the flag is set, so each co_return below and any exception clears it and
    // redraws the card.
    ContractProofFlag flag{self, &requesting_, [self] {
                               if (self) self->rebuild();
                           }};
    AppConfirmDialogOptions o;
    o.title = proofT("ملفّ الإثبات أمام القضاء", "Court proof file");
    o.message = tr2(QStringLiteral("يُخصم ") + *price + QStringLiteral(" من محفظتك بعد رمزك أو بصمتك، ويصدر الملفّ فورًا ويبقى عندك تفتحه متى شئت بلا رسوم."),
                    *price + QStringLiteral(" is taken from your wallet after your PIN or fingerprint. The file is issued at once and stays with you to open any time at no cost."));
    o.cancelLabel = proofT("إلغاء", "Cancel");
    o.confirmLabel = proofT("ادفع واحصل على الملفّ", "Pay and get the file");
    auto ask = showAppConfirmDialog(this, o);
    const bool yes = co_await std::move(ask);
    if (!self || !yes) co_return;
    // One request key per purchase at this price, kept while its outcome is unknown, so the
    // retry after a lost answer cannot pay twice.
    std::shared_ptr<ContractProofFileRepository> repo = repository();
    const QString contractId = contractId_;
    // Captures the repository and copies of the id and price but not the card, so the call does
    // not depend on the card still existing.
    auto write = [repo, contractId, expected](QString key) { return repo->request(contractId, key, expected); };
    proofPay_.setNewPaymentWords(&contractNewPaymentWords);
    // The contract id and the price are part of what names the payment, so a purchase at a changed
    // price counts as a different one.
    auto run = proofPay_.run<std::optional<ContractProofFileIssued>>({QStringLiteral("proof_file"), contractId, expected}, write);
    const MoneyWriteResult<std::optional<ContractProofFileIssued>> r = co_await std::move(run);
    // A silent result ends the purchase without any message.
    if (!self || r.silent) co_return;
    const std::exception_ptr failure = r.done() ? std::exception_ptr() : r.error;
    // Flattens two levels of optional: the write may have no value, and a completed write may
    // still carry no file details.
    const std::optional<ContractProofFileIssued> issued = r.value ? *r.value : std::nullopt;
    // Handled before the failure branch, because an unknown outcome is not a refusal: the money
    // may have been taken. The reload brings in the file if it was issued after all.
    if (r.unknown()) {
        showAppSnack(this, moneyOutcomeUnknownText());
        auto reload = load();
        co_await std::move(reload);
        co_return;
    }
    if (failure) {
        // The server's own wording for the refusal is preferred, with the general text as the
        // fallback.
        showAppSnack(this, ServerRefusals::forError(failure, RuntimeLocalizations::localeCode()).value_or(proofFailedText()));
        const std::optional<QString> code = contractProofRefusalCode(failure);
        // An empty code equals neither constant, so a failure without a code ends after its
        // message. This branch is for a card that was built as verified while the server
        // disagrees.
        if (code == QLatin1String("CONTRACT_IDENTITY_REQUIRED")) {
            auto v = showVerifyIdentitySheet(this, proofIdentityText());
            // Only fetches the new price. The payment is not repeated by itself, so the user sees
            // the new amount and has to agree to it.
            co_await std::move(v);
        } else if (code == QLatin1String("PROOF_FILE_PRICE_CHANGED")) {
            auto reload = load();
            co_await std::move(reload);
        }
        co_return;
    }
    // Reloading first puts the new file among the rows, where it can still be opened if the answer
    // carried no id.
    auto reload = load();
    co_await std::move(reload);
    if (!self) co_return;
    showAppSnack(this, proofT("صدر ملفّ الإثبات", "Proof file issued"));
    if (issued && !issued->id.isEmpty()) {
        auto o2 = open(issued->id, issued->proofNumber);
        co_await std::move(o2);
    }
}

// The strings are taken by value because the rebuild() below clears the row whose lambda supplied
// them.
QCoro::Task<void> ContractProofFileCard::open(QString fileId, QString proofNumber) {
    // One download at a time for the whole card, whichever file it is for.
    if (openingId_) co_return;
    QPointer<ContractProofFileCard> self(this);
    openingId_ = fileId;
    rebuild();
    QString html;
    try {
        auto t = repository()->download(contractId_, fileId);
        html = co_await std::move(t);
    } catch (...) {
        // The marker is reset on this path as well; left set, it would keep every row disabled and
        // block later calls.
        if (!self) co_return;
        showAppSnack(this, ServerRefusals::forError(std::current_exception(), RuntimeLocalizations::localeCode()).value_or(proofFailedText()));
        openingId_.reset();
        rebuild();
        co_return;
    }
    if (!self) co_return;
    // Reset once the download is done and before the sheet is shown, so the rows are active again
    // while the document is being read.
    openingId_.reset();
    rebuild();
    ContractDocument doc;
    doc.sheetTitle = tr2(QStringLiteral("ملفّ الإثبات "), QStringLiteral("Proof file ")) + proofNumber;
    doc.sheetText = proofT("افتحه لتقرأه أو تطبعه، أو شاركه مع محاميك. يتحقّق منه أيّ أحد برقمه على موقع CorvelPay.",
                           "Open it to read or print, or share it with your lawyer. Anyone can check it by its number on the Corvel Pay site.");
    doc.openLabel = proofT("افتح", "Open");
    doc.html = html;
    // The number comes from the server and may hold characters unfit for a file name: "A/7" gives
    // "proof-A_7", and the share step adds ".html".
    doc.fileStem = QStringLiteral("proof-") + contractSafeFileStem(proofNumber);
    const QString verify = contractPublicWebHost() + QStringLiteral("/verify");
    doc.shareText = tr2(QStringLiteral("ملفّ إثبات من CorvelPay رقم ") + proofNumber + QStringLiteral(" — تحقّق منه على ") + verify,
                        QStringLiteral("Corvel Pay proof file ") + proofNumber + QStringLiteral(" — check it at ") + verify);
    auto present = presentContractDocument(this, container_, doc);
    co_await std::move(present);
}

// Throws away the old widgets and draws everything anew, so any change to list_, requesting_ or
// openingId_ needs a call to it before it shows.
void ContractProofFileCard::rebuild() {
    contract_ui::clearLayout(layout_);
    // When issuing is turned off the card disappears only if there are no files; files already
    // issued stay within reach.
    if (!list_ || (!list_->enabled && list_->files.empty())) return;
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(8);
    QLabel* proofTitle = contract_ui::text(QString(), 15, 700);
    symbols::setWithIcon(proofTitle, u"gavel", proofT("ملفّ الإثبات أمام القضاء", "Court proof file"));
    l->addWidget(proofTitle);
    l->addWidget(contract_ui::mutedText(
        proofT("ملفّ واحد مختوم تقدّمه للمحكمة أو المحامي: نصّ العقد وبصمته، وتوقيع كلّ طرف بوقته، وملاحق الهويّة، وسجلّ العقد خطوة بخطوة، وكلّ حركة مال فيه، "
               "ورقم يتحقّق منه أيّ أحد على موقع CorvelPay. صور البطاقة لا تُرفق، وتُسلَّم للمحكمة بطلبها الرسمي.",
               "One sealed file for a court or a lawyer: the contract text and its fingerprint, each party's signature with its time, the identity "
               "annexes, the contract's history step by step, every money movement in it, and a number anyone can check on the Corvel Pay site. ID "
               "photos are not attached; they go to a court on its official request."),
        12, nullptr, 8));
    if (list_->enabled) {
        const std::optional<QString> price = contractProofPriceLabel(list_->priceMinor);
        QPointer<ContractProofFileCard> self(this);
        auto* button = new GoldCtaButton(tr2(QStringLiteral("اطلب ملفّ الإثبات · "), QStringLiteral("Get the proof file · ")) + moneyRun(price.value_or(QStringLiteral("—"))),
                                         std::function<void()>(), requesting_);
        // Without a readable price the button shows a dash and gets no action, in line with
        // request(), which stops in the same case.
        if (price && !requesting_)
            button->setAction([self] {
                if (self) startContractPageStep(self->request());
            });
        button->setObjectName(QStringLiteral("proofFileRequest"));
        l->addWidget(button);
    }
    for (const ContractProofFileDto& f : list_->files) {
        QString label = f.proofNumber;
        // The day is taken after conversion to local time: a file stamped 23:30 UTC shows the next
        // day's date in a UTC+2 zone.
        if (f.createdAt)
            label += QStringLiteral("\n") + tr2(QStringLiteral("صدر في "), QStringLiteral("Issued ")) +
                     shown::day(f.createdAt->toLocalTime().date());
        const bool opening = openingId_ == f.id;
        QPointer<ContractProofFileCard> self(this);
        // Copied out of the list entry, because load() can replace the list while this row's
        // lambda still exists.
        const QString id = f.id;
        const QString number = f.proofNumber;
        QPushButton* row = contract_ui::outlinedButton(label + QStringLiteral("   ") + (opening ? QStringLiteral("…") : proofT("افتح", "Open")), [self, id, number] {
            if (self) startContractPageStep(self->open(id, number));
        });
        row->setObjectName(QStringLiteral("proofFileRow_") + f.id);
        symbols::setButtonIcon(row, u"description");
        // Every row is disabled during a download, while only the one being fetched shows the
        // ellipsis.
        row->setEnabled(!openingId_);
        l->addWidget(row);
    }
    auto* card = new AppCard(body);
    card->setObjectName(QStringLiteral("contractProofFileCard"));
    layout_->addWidget(card);
}
