/*
 * Carries a transfer from the entered details to a receipt, and words what can go wrong.
 * SendMoneyFlow::submit() enters run(), which holds the sending flag around steps(); steps()
 * checks the input, confirms, gets a PIN and an authorization, then sends through sendWithRetry()
 * under a key kept by transfer_. When the outcome stays unknown, lost_ offers "Check again", which
 * goes back into run() with the same input. The page may close during any wait, so the code tests
 * mounted() before it touches the UI again. The free functions give the texts, including the
 * questions about an earlier, similar payment.
 */
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_intents.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {
// One code with its two wordings. The codes are compared as Latin-1, so keep them plain ASCII; the
// texts are decoded as UTF-8.
struct SendMoneyText {
    const char* code;
    const char* en;
    const char* ar;
};

// Words for the codes of WalletSendException. "outcome_unknown" is raised by sendWithRetry() in
// this program, so its row must stay even if no server sends that code.
const SendMoneyText kSendMoneyRefusals[] = {
    {"recipient_not_found", "No Corvel Pay account is registered with this number", "لا يوجد حساب CorvelPay بهذا الرقم"},
    {"cannot_send_to_self", "You cannot transfer money to yourself", "لا يمكنك التحويل إلى نفسك"},
    {"recipient_frozen", "The recipient's account cannot receive money right now", "حساب المستلم لا يستطيع الاستقبال حاليًا"},
    {"account_frozen", "Your account is currently frozen — contact support", "حسابك مجمّد حاليًا — تواصل مع الدعم"},
    {"amount_exceeds_limit", "The amount is above your current transfer limit", "المبلغ يتجاوز الحد المسموح للتحويل حاليًا"},
    {"amount_invalid", "Enter a valid amount", "أدخل مبلغًا صحيحًا"},
    {"insufficient_funds",
     "Your «Available» balance is not enough for this transfer. Money in your «deals wallet» is never sent to another "
     "knight — it is for your deals and your own account.",
     "الرصيد في «متاح» لا يكفي لهذا التحويل. مال «محفظة الصفقات» لا يُحوَّل لفارس آخر، فهو لصفقاتك ولحسابك أنت."},
    {"aml_blocked", "This transfer was stopped for security reasons — contact support", "أُوقفت العملية لأسباب أمنية — تواصل مع الدعم"},
    {"kyc_required", "Verify your account first before you can transfer money", "أكمل توثيق حسابك أولًا لتتمكن من التحويل"},
    {"busy_retry", "The system is busy for a moment — try again now", "النظام مشغول لحظيًّا — أعد المحاولة الآن"},
    {"rate_limited", "Too many attempts — wait a moment, then try again", "محاولات كثيرة — انتظر قليلًا ثم أعد المحاولة"},
    {"authorization_failed", "The payment authorization has expired — please try again", "انتهت صلاحية اعتماد الدفع، أعد المحاولة"},
    {"unavailable", "The transfer service is unavailable right now", "خدمة التحويل غير متاحة حاليًا"},
    {"session_expired", "Your session has expired — sign in again", "انتهت الجلسة، سجّل الدخول من جديد"},
    {"server_error", "A server error occurred — check your transaction log before trying again",
     "حدث خلل في الخادم — تحقّق من سجل العمليات قبل إعادة المحاولة"},
    {"outcome_unknown",
     "The connection dropped before we learned the result of this transfer. It may already have gone through — check "
     "your transaction log before you send again",
     "انقطع الاتصال ولم تصلنا نتيجة التحويل — تحقّق من سجل العمليات قبل أي محاولة جديدة"},
};

// Words for the codes of WalletAuthException. The spelling is mixed (upper and lower case) and the
// comparison is exact, so the codes must stay as they are.
const SendMoneyText kSendMoneyAuthTexts[] = {
    {"PIN_INCORRECT", "Incorrect wallet PIN", "الرقم السرّي غير صحيح"},
    {"LOCKED", "Your wallet is temporarily locked after failed attempts. Try again later.",
     "المحفظة مقفلة مؤقتًا بعد محاولات خاطئة. حاول لاحقًا."},
    {"WEAK_PIN", "Choose a stronger wallet PIN", "اختر رقمًا سرّيًّا أقوى"},
    {"INVALID_PIN_FORMAT", "Your wallet PIN must be 6 digits", "الرقم السرّي يجب أن يكون ٦ أرقام"},
    {"PIN_NOT_SET", "You have not set a wallet PIN yet", "لم يُضبط الرقم السرّي بعد"},
    {"session_expired", "Your session has expired — sign in again", "انتهت الجلسة، سجّل الدخول من جديد"},
    {"network_error", "Connection failed — please try again", "تعذّر الاتصال، حاول مجددًا"},
};

// The table size is deduced from the array, so a row can be added without changing a count. The
// result is empty for an unknown code, which lets the callers choose different fallbacks.
template <std::size_t N>
std::optional<QString> sendMoneyLookup(const SendMoneyText (&table)[N], const QString& code) {
    for (const SendMoneyText& row : table)
        if (code == QLatin1String(row.code)) return tr2(QString::fromUtf8(row.ar), QString::fromUtf8(row.en));
    return std::nullopt;
}

// Used when the status already says the wallet is locked, before a PIN is asked. The LOCKED row
// above covers a lock reported as an error; the wording is the same, so change both.
QString sendMoneyLockedText() {
    return tr2(QStringLiteral("المحفظة مقفلة مؤقتًا بعد محاولات خاطئة. حاول لاحقًا."),
               QStringLiteral("Your wallet is temporarily locked after failed attempts. Try again later."));
}
}  // namespace

QString sendMoneyRefusalText(const QString& code) {
    if (auto t = sendMoneyLookup(kSendMoneyRefusals, code)) return *t;
    return tr2(QStringLiteral("تعذّر إتمام التحويل — راجع البيانات وحاول من جديد"),
               QStringLiteral("The transfer could not be completed — check the details and try again"));
}

// Known codes come first, then the exception's own message unless it is blank, then a general
// sentence. The code's wording wins because it exists in both languages.
QString sendMoneyAuthText(const WalletAuthException& e) {
    if (auto t = sendMoneyLookup(kSendMoneyAuthTexts, e.code())) return *t;
    if (e.message() && !e.message()->trimmed().isEmpty()) return *e.message();
    return tr2(QStringLiteral("تعذّر اعتماد العملية، حاول من جديد"),
               QStringLiteral("This transfer could not be authorized — please try again"));
}

// Sends up to three times, and repeats only after "network_error". The same request, and so the
// same key, goes out each time, which makes the attempts one transfer and not three.
QCoro::Task<WalletSendResult> sendWithRetry(std::shared_ptr<WalletSendRepository> repository, WalletSendRequest request,
                                            SendMoneySleep sleep) {
    for (int i = 0;; ++i) {
        try {
            auto t = repository->send(request);
            co_return co_await std::move(t);
        } catch (const WalletSendException& e) {
            // Any other code goes to the caller at once, without a repeat.
            if (e.code() != QStringLiteral("network_error")) throw;
            // The third lost connection does not prove that the transfer failed, because an
            // earlier attempt may have arrived. The code therefore changes from a network error to
            // an unknown outcome.
            if (i == 2) throw WalletSendException(QStringLiteral("outcome_unknown"));
        }
        // The waits are 400 and then 800; there is none after the third attempt. The wait stands
        // outside the handler because co_await is not allowed inside a catch block.
        auto wait = sleep((i + 1) * 400);
        co_await std::move(wait);
    }
}

// The callback runs on a real change only, so setting the same state twice does not notify twice.
void SendMoneyFlow::setSending(bool on) {
    if (sending_ == on) return;
    sending_ = on;
    if (onSendingChanged) onSendingChanged();
}

// A second press during a transfer is ignored. shared_from_this() keeps the flow alive until the
// transfer ends, so the flow must be owned by a shared_ptr.
QCoro::Task<> SendMoneyFlow::submit(SendMoneyInput input) {
    if (sending_) co_return;
    auto t = run(shared_from_this(), std::move(input), false);
    co_await std::move(t);
}

QCoro::Task<> SendMoneyFlow::run(std::shared_ptr<SendMoneyFlow> self, SendMoneyInput input, bool again) {
    self->setSending(true);
    // The flag clears on every way out, an unexpected failure included (which goes on).
    struct SendingReset {
        // A plain pointer is enough: `self` is a parameter of the coroutine and is destroyed after
        // its local variables.
        SendMoneyFlow* flow;
        ~SendingReset() {
            // With the page gone the flag is cleared directly, because setSending() would call
            // onSendingChanged for a screen that no longer exists.
            if (flow->ui_->mounted()) flow->setSending(false);
            else flow->sending_ = false;
        }
    } reset{self.get()};
    auto t = steps(self, std::move(input), again);
    co_await std::move(t);
}

// Describes a movement that resembles the intent, or returns nothing when there is none. The
// amount in the intent is a whole number of minor units as text; if it cannot be parsed, the text
// is shown as it is.
std::optional<QString> sendMoneyMovementHint(const std::vector<WalletTransactionDto>& rows, const MoneyIntent& intent) {
    const std::optional<WalletTransactionDto> seen = walletMovementLike(rows, intent);
    if (!seen) return std::nullopt;
    const std::optional<MinorUnits> minor = parseDecimalInteger(intent.amount);
    const QString money = minor ? moneyInText(*minor) : intent.amount;
    const QString to = sendMoneyShortPhone(intent.target);
    // A movement without a creation time gives an empty string, and the sentence without a time is
    // chosen below.
    const QString time = seen->createdAt ? seen->createdAt->toLocalTime().toString(QStringLiteral("HH:mm")) : QString();
    if (time.isEmpty())
        return tr2(QStringLiteral("في حركاتك تحويل بمبلغ %1 إلى %2.").arg(money, to),
                   QStringLiteral("A transfer of %1 to %2 is in your movements.").arg(money, to));
    // The three values are filled in by one arg() call, so a percent sign inside one of them is
    // not taken for a placeholder of the next.
    return tr2(QStringLiteral("في حركاتك تحويل بمبلغ %1 إلى %2 الساعة %3.").arg(money, to, time),
               QStringLiteral("A transfer of %1 to %2 at %3 is in your movements.").arg(money, to, time));
}

// Looks for a similar movement after a lost answer and leaves the sentence in `hint`. The hint is
// shared, so it can be written whatever happens to the flow meanwhile. A failed read leaves it
// unchanged.
QCoro::Task<> sendMoneyReconcile(std::shared_ptr<WalletRepository> wallet, MoneyIntent intent, std::shared_ptr<std::optional<QString>> hint) {
    std::vector<WalletTransactionDto> rows;
    try {
        auto read = wallet->fetchMovements();
        rows = co_await std::move(read);
    } catch (...) {
        co_return;  // nothing read, nothing to point at
    }
    // An equal transfer in the list may be another one (two bills, a limit split in two): it is
    // said, never taken for this one's answer. Only this key sent again can tell.
    *hint = sendMoneyMovementHint(rows, intent);
}

// Shortens a recipient so that a message does not show the whole number. "1001234567" has ten
// digits and starts with 1, so it becomes "0" + "10" + "…", that is "010…".
QString sendMoneyShortPhone(const QString& target) {
    // The ten national digits are shown as the number is dialled at home: "010…".
    if (target.size() == 10 && target.at(0) == u'1') return QStringLiteral("0") + target.left(2) + QChar(0x2026);
    // Any other target keeps its first three characters: "442071234567" becomes "442…".
    return target.left(3) + QChar(0x2026);
}

// Asks whether the transfer is the one made at `at`. The time is turned to the user's local time
// first, and an amount that cannot be parsed is shown as stored.
QString sendMoneySameTransferText(const MoneyIntent& intent, const QDateTime& at) {
    const QString time = at.toLocalTime().toString(QStringLiteral("HH:mm"));
    const QString to = sendMoneyShortPhone(intent.target);
    const std::optional<MinorUnits> minor = parseDecimalInteger(intent.amount);
    const QString money = minor ? moneyInText(*minor) : intent.amount;
    return tr2(QStringLiteral("ربما تمّ بالفعل تحويل بمبلغ %1 إلى %2 الساعة %3. هل هذا التحويل نفسه؟").arg(money, to, time),
               QStringLiteral("A transfer of %1 to %2 at %3 may already have gone through. Is this the same transfer?").arg(money, to, time));
}

// The order matters: checks that need no network come first, then the user's consent, then the
// PIN, then the authorization, and the money last. `ui` and `deps` are borrowed from the flow,
// which `self` keeps alive across the waits.
QCoro::Task<> SendMoneyFlow::steps(std::shared_ptr<SendMoneyFlow> self, SendMoneyInput input, bool again) {
    SendMoneyUi* ui = self->ui_.get();
    const SendMoneyDeps& deps = self->deps_;
    if (input.rail != TxRail::internal) {
        ui->showMessage(tr2(QStringLiteral("التحويل الداخلي بين حسابات CorvelPay فقط متاح حاليًا"),
                            QStringLiteral("Only internal transfers between Corvel Pay accounts are available right now")));
        co_return;
    }
    const QString phone = input.phone.trimmed();
    if (phone.isEmpty()) {
        ui->showMessage(tr2(QStringLiteral("أدخل رقم هاتف المستلم"), QStringLiteral("Enter the recipient's phone number")));
        co_return;
    }
    // The typed amount is normalized before it is parsed, and this text is also what gets
    // confirmed and sent. Zero and negative amounts are refused together with unreadable ones.
    const QString amountText = normalizeAmountInput(input.amount);
    const std::optional<MinorUnits> amount = parseMajorToMinorUnits(amountText);
    if (!amount || *amount <= 0) {
        ui->showMessage(tr2(QStringLiteral("أدخل مبلغًا صحيحًا"), QStringLiteral("Enter a valid amount")));
        co_return;
    }

    // "Check again" repeats the transfer the user confirmed; only its authorization is asked anew.
    if (!again) {
        // The lookup of a saved name is optional; without it the confirmation simply gets no name.
        const std::optional<QString> saved = deps.savedName ? deps.savedName(phone) : std::nullopt;
        auto confirm = ui->confirmTransfer(phone, amountText, saved);
        const std::optional<bool> go = co_await std::move(confirm);
        // A dialog closed without an answer gives nothing, which is not true, so it counts as a
        // refusal.
        if (!ui->mounted() || go != std::optional<bool>(true)) co_return;
    }

    QString pin;
    try {
        auto st = deps.auth->fetchStatus();
        const WalletAuthStatus status = co_await std::move(st);
        if (!ui->mounted()) co_return;
        // Tested before the PIN is asked, so a locked user does not type one in vain.
        if (status.locked) {
            ui->showMessage(sendMoneyLockedText());
            co_return;
        }
        if (status.hasPin) {
            auto ask = ui->askPin(WalletPinMode::enter);
            const std::optional<QString> entered = co_await std::move(ask);
            if (!entered || !ui->mounted()) co_return;
            pin = *entered;
        } else {
            // A user without a PIN creates one here. It has to be stored before the next step,
            // which asks for the authorization with that same PIN; if storing fails, the handler
            // below ends the transfer.
            auto ask = ui->askPin(WalletPinMode::create);
            const std::optional<QString> created = co_await std::move(ask);
            if (!created || !ui->mounted()) co_return;
            pin = *created;
            auto save = deps.auth->setPin(pin);
            co_await std::move(save);
        }
    } catch (const WalletAuthException& e) {
        if (ui->mounted()) ui->showMessage(sendMoneyAuthText(e));
        co_return;
    }

    QString token;
    try {
        // The authorization is issued for this amount in minor units, so it must come after the
        // amount is final. It is asked again for "Check again" too.
        auto issue = deps.auth->issueTransferAuthorization(*amount, pin);
        token = co_await std::move(issue);
    } catch (const WalletAuthException& e) {
        if (ui->mounted()) ui->showMessage(sendMoneyAuthText(e));
        co_return;
    }
    // One key per transfer (recipient, amount, note): kept while the outcome is unknown, so
    // sending the same transfer again cannot move the money twice. The recipient is named by
    // its national digits, so "+20 100 123 4567" and "01001234567" are one transfer.
    const MoneyIntent intent{QStringLiteral("send"), moneyIntentPhone(phone), moneyIntentAmount(input.amount), input.note};
    std::shared_ptr<WalletSendRepository> repository = deps.send;
    SendMoneySleep sleep = deps.sleep;
    // The write takes copies and not the flow, so it can finish without the page. The key comes
    // from transfer_ and stays the same through the repeats in sendWithRetry().
    auto write = [repository, phone, amountText, note = input.note, token, sleep](QString key) {
        return sendWithRetry(repository, WalletSendRequest{amountText, key, note, token, phone}, sleep);
    };
    *self->hint_ = std::nullopt;
    self->transfer_.setNewPaymentWords(&walletNewPaymentWords);
    const std::shared_ptr<MoneyIntents> intents = self->transfer_.intents();
    // Noted before the wait and compared after it: if the user signed out meanwhile, the number
    // differs and nothing is shown.
    const quint64 session = intents->session();
    auto sent = self->transfer_.run<WalletSendResult>(intent, write);
    const MoneyWriteResult<WalletSendResult> result = co_await std::move(sent);
    // The end of a session's write is kept for its user, never shown after it (no receipt over
    // the sign-in page).
    if (!ui->mounted() || result.silent || intents->session() != session) co_return;
    // The user cancelled the prompt and nothing was sent, so there is nothing to report or to read
    // again.
    if (result.sentNothing && moneyExitPromptCancelled(result.error)) co_return;
    // The wallet is read again for a refusal as well as for a success, before any message.
    ui->invalidateWallet();
    std::weak_ptr<SendMoneyFlow> weak = self;
    // "Check again" repeats the transfer the user confirmed; only its authorization is asked anew.
    self->lost_.after(self->transfer_, result, [weak, input]() -> QCoro::Task<> {
        // The flow owns lost_, and lost_ keeps this callback, so a strong pointer here would keep
        // the flow alive for ever. A flow that is gone or already sending ignores the press.
        if (std::shared_ptr<SendMoneyFlow> flow = weak.lock(); flow && !flow->sending_) {
            auto t = run(flow, input, true);
            co_await std::move(t);
        }
    });
    if (result.done() && result.value) {
        auto receipt = ui->showReceipt(*result.value);
        co_await std::move(receipt);
        // The page may have been closed while the receipt was open.
        if (ui->mounted()) ui->leave();
        co_return;
    }
    if (result.done()) {
        // It went through but the reply could not be read: no receipt to show.
        ui->showMessage(tr2(QStringLiteral("تم التحويل بنجاح"), QStringLiteral("Transfer completed")));
        ui->leave();
        co_return;
    }
    if (result.unknown()) {
        // The key stays; "Check again" sends this transfer under it once more, and a server
        // that has it answers its first outcome.
        // The transfer's own words for a lost answer it knows; the shared words otherwise (a
        // press that waited for a write whose end nobody recorded).
        QString text = moneyOutcomeUnknownText();
        // `known` tells whether the failure has been explained to the user. No error at all counts
        // as known, and the catch-all below leaves it false.
        bool known = !result.error;
        if (result.error) {
            try {
                std::rethrow_exception(result.error);
            } catch (const WalletSendException& e) {
                text = sendMoneyRefusalText(e.code());
                known = true;
            } catch (const WalletAuthException&) {
                known = true;
            } catch (...) {
            }
        }
        // The words and the hint are set before the rethrow, so the user sees them even when the
        // failure goes on to be reported.
        self->lost_.setWords(text);
        self->lost_.setHint(*self->hint_);
        // A failure of no known kind goes on to be reported.
        if (!known && result.error) std::rethrow_exception(result.error);
        co_return;
    }
    if (!result.error) {
        // Not done, not unknown and without an error: an empty code matches no row and gives the
        // general sentence.
        ui->showMessage(sendMoneyRefusalText(QString()));
        co_return;
    }
    try {
        // Refusals of the send and of its authorization each have their own table. Another type of
        // exception passes through run(), whose guard still clears the sending flag.
        std::rethrow_exception(result.error);
    } catch (const WalletSendException& e) {
        ui->showMessage(sendMoneyRefusalText(e.code()));
    } catch (const WalletAuthException& e) {
        ui->showMessage(sendMoneyAuthText(e));
    }
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString walletNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // The action text selects the question, so it must match the one the intent was made with.
    if (i.action == u"deal_wallet_send")
        return newPaymentStepWords(tr2(QStringLiteral("سحب سابق من محفظة الصفقات إلى حسابك"),
                                       QStringLiteral("An earlier withdrawal from the deal wallet to your account")),
                                   i.amount, at, tr2(QStringLiteral("هل تسحبه مرة أخرى؟"), QStringLiteral("Withdraw it again?")));
    // The amount of this action counts points, so it is put in as a plain number and not formatted
    // as money. Left-to-right marking keeps the digits in order in an Arabic sentence.
    if (i.action == u"loyalty_redeem")
        return newPaymentWordsOf(tr2(QStringLiteral("استبدال سابق لـ %1 نقطة"), QStringLiteral("An earlier redemption of %1 points"))
                                     .arg(bidi::ltr(i.amount.trimmed())),
                                 at, tr2(QStringLiteral("هل تستبدلها مرة أخرى؟"), QStringLiteral("Redeem them again?")));
    // All other actions are worded as transfers. When the amount gives no money text, the sentence
    // leaves it out instead of showing an empty place.
    QString earlier =
        newPaymentMoneyText(i.amount).isEmpty()
            ? tr2(QStringLiteral("تحويل سابق"), QStringLiteral("An earlier transfer"))
            : tr2(QStringLiteral("تحويل سابق بمبلغ %1"), QStringLiteral("An earlier transfer of %1")).arg(newPaymentMoneyText(i.amount));
    const QString to = moneyIntentTargetText(i.target);
    // The recipient is named only if the text ends with an ellipsis, the sign of a shortened
    // number. Any other target is left out of the question.
    if (to.endsWith(QChar(0x2026))) earlier += tr2(QStringLiteral(" إلى %1"), QStringLiteral(" to %1")).arg(to);
    return newPaymentWordsOf(earlier, at, tr2(QStringLiteral("هل ترسله مرة أخرى؟"), QStringLiteral("Send it again?")));
}
