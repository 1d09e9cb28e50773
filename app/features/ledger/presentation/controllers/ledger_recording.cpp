/*
 * Turns a chat message into a line of an account page and tells the user what came of it.
 * recordLedgerDrop takes a message dropped into a pocket, recordLedgerWord a single ledger word;
 * both choose a page, create one if none is open, and write through the repository. Drops pass
 * through ledgerRecordChecked, which may stop to ask about a similar line, while words write
 * directly and stay quiet on such refusals. The flows are coroutines taking arguments by value,
 * since a caller's references may be dead when an await resumes. The word mode at the end is
 * separate: a stored choice that starts as tap.
 */
#include "app/features/ledger/presentation/controllers/ledger_recording.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/protected_store.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/presentation/widgets/ledger_format.h"
#include "app/core/money/display_formats.h"

QString ledgerPocketDirection(LedgerPocket pocket) {
    return pocket == LedgerPocket::mine ? ledger_wire::owesMe : ledger_wire::iOwe;
}

QString ledgerAlreadyRecordedText() {
    return tr2(QStringLiteral(u"سُجّلت هذه الرسالة في الحساب من قبل"), QStringLiteral("This message is already in the account"));
}

// Only owesMe reads as "Mine"; every other direction, an empty one included, gets the "Theirs"
// label.
QString ledgerFiledUnderText(const QString& direction) {
    const bool mine = direction == ledger_wire::owesMe;
    const QString label = mine ? tr2(QStringLiteral(u"لي"), QStringLiteral("Mine")) : tr2(QStringLiteral(u"له"), QStringLiteral("Theirs"));
    return tr2(QStringLiteral(u"سُجّلت في «"), QStringLiteral("Filed under «")) + label + QStringLiteral(u"»");
}

namespace {

// An exception that carries no ledger code becomes an empty string, which matches none of the
// codes compared below and so ends in the general error path.
QString ledgerCode(const std::exception_ptr& e) { return ledgerRefusalCode(e).value_or(QString()); }

// The strings and shared pointers are copied into the coroutine frame, so the undo still has them
// after the snack that started it has closed. onUndone runs only after the delete has succeeded.
QCoro::Task<void> ledgerUndoLine(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                 QString pageId, QString lineId, std::function<void()> onUndone) {
    try {
        auto t = repo->deleteLine(pageId, lineId);
        co_await std::move(t);
    } catch (...) {
        co_return;  // a failed undo shows nothing; the line stays
    }
    ui->snack(tr2(QStringLiteral(u"أُلغي السطر"), QStringLiteral("Line removed")));
    if (onUndone) onUndone();
}

std::function<void()> ledgerUndoAction(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                       QString pageId, QString lineId, std::function<void()> onUndone) {
    // The returned task is dropped on purpose of the signature: a QCoro task starts at once and
    // runs on without its handle, which lets a plain void callback launch it.
    return [ui, repo, pageId, lineId, onUndone] { ledgerUndoLine(ui, repo, pageId, lineId, onUndone); };
}

QCoro::Task<ChatLedgerPageSummaryDto> ledgerCreateAccountPage(std::shared_ptr<ChatLedgerRepository> repo,
                                                              QString conversationId, QString currency) {
    // The title is built in the language the app shows at this moment and is sent to the
    // repository as plain text.
    const QString title = ledgerDefaultPageTitle(RuntimeLocalizations::isEnglish());
    auto t = repo->createPage(conversationId, currency, title);
    co_return co_await std::move(t);
}

bool ledgerAnyOpen(const ChatLedgerDto& ledger) {
    for (const ChatLedgerPageSummaryDto& p : ledger.pages)
        if (ledgerPageOpen(p)) return true;
    return false;
}

// Shared between recordLedgerDrop, the write callback and the sheet's save, so it lives behind a
// shared_ptr. The outcome starts as failed: a sheet closed without saving then counts as nothing
// recorded.
struct LedgerDropState {
    std::optional<ChatLedgerLineDto> written;
    LedgerRecordOutcome outcome = LedgerRecordOutcome::failed;
};

QCoro::Task<bool> ledgerSaveFromSheet(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                      ChatLedgerPageSummaryDto page, QString messageId,
                                      std::shared_ptr<LedgerDropState> state, QString direction, MinorUnits amount,
                                      QString note, std::optional<QString> dueOn) {
    std::function<void(const ChatLedgerLineDto&)> keep = [state](const ChatLedgerLineDto& l) { state->written = l; };
    // The order of arguments changes here: the sheet gives direction, amount, note, due date,
    // while ledgerRecordChecked wants amount, direction, due date, note. Note and direction are
    // both QString and convert to the optional due date, so a mix-up would still compile.
    auto t = ledgerRecordChecked(ui, amount, direction, dueOn, note, page, repo, messageId, keep);
    state->outcome = co_await std::move(t);
    // Written, approved and already all tell the sheet that the line was kept; only failed returns
    // false. A second attempt from the same sheet overwrites the outcome of the first.
    co_return state->outcome != LedgerRecordOutcome::failed;
}

}  // namespace

QCoro::Task<LedgerRecordOutcome> ledgerRecordChecked(std::shared_ptr<LedgerRecordingUi> ui, MinorUnits amount,
                                                     QString direction, std::optional<QString> dueOn, QString note,
                                                     ChatLedgerPageSummaryDto page,
                                                     std::shared_ptr<ChatLedgerRepository> repo,
                                                     std::optional<QString> sourceMessageId,
                                                     std::function<void(const ChatLedgerLineDto&)> onWritten) {
    ChatLedgerRepository::RecordInput in;
    in.pageId = page.id;
    in.amountMinor = amount;
    in.direction = direction;
    in.dueOn = dueOn;
    in.note = note;
    in.sourceMessageId = sourceMessageId;
    // C++ forbids co_await inside a catch block, so the exception is stored here and the follow-up
    // questions and calls happen after the handler.
    std::exception_ptr refused;
    try {
        auto t = repo->record(in);
        const ChatLedgerLineDto line = co_await std::move(t);
        // The callback runs before the outcome is returned, so a caller that sees written can
        // already read the line it kept.
        if (onWritten) onWritten(line);
        co_return LedgerRecordOutcome::written;
    } catch (...) {
        refused = std::current_exception();
    }
    const QString code = ledgerCode(refused);
    if (code == QLatin1String("CHAT_LEDGER_ALREADY_RECORDED")) {
        if (ui->isOpen()) ui->snack(ledgerAlreadyRecordedText());
        co_return LedgerRecordOutcome::already;
    }
    // Only the similar-line refusal leads on to a question, and only while the screen is there to
    // show it. Any other refusal is displayed if possible and ends as failed.
    if (code != QLatin1String("CHAT_LEDGER_SIMILAR_LINE") || !ui->isOpen()) {
        if (ui->isOpen()) ui->showError(refused);
        co_return LedgerRecordOutcome::failed;
    }

    // The page is read again because the refusal itself holds no full line. A match by amount and
    // direction comes first, then the line named by the refusal's lineId replaces it if found:
    // with a match on line A and a lineId of B, B is the one shown. If reading the details throws,
    // A remains.
    std::optional<ChatLedgerLineDto> similar;
    try {
        auto t = repo->page(page.id);
        const ChatLedgerPageDto fresh = co_await std::move(t);
        similar = ledgerSimilarLine(fresh.lines, amount, direction);
        const json::Object details = ledgerRefusalDetails(refused);
        const json::Value& id = details.value(u"lineId");
        if (id.isString())
            for (const ChatLedgerLineDto& l : fresh.lines)
                if (l.id == id.toString()) similar = l;
    } catch (...) {
        // the line found so far stays the similar line
    }
    // The screen may have closed while the page was loading; without this test the question would
    // be asked on a screen that is gone.
    if (!ui->isOpen()) co_return LedgerRecordOutcome::failed;

    const bool en = RuntimeLocalizations::isEnglish();
    const QString amountText = ledgerAmountOf(amount, page.currency, en);
    const QString day = similar ? ledgerDayPhrase(similar->createdAt, en) : QString();
    const QString title = en ? QStringLiteral("The same ") + moneyRun(amountText) + QStringLiteral(" from ") + day + u'?'
                             : QStringLiteral(u"نفس الـ") + moneyRun(amountText) + QStringLiteral(u" التي ") + day + QChar(0x061F);
    // The body of the message behind the similar line is preferred; its note is used only when
    // there is no such body.
    QString content;
    if (similar) {
        if (similar->sourceMessage && similar->sourceMessage->body)
            content = *similar->sourceMessage->body;
        else
            content = similar->note.value_or(QString());
    }
    auto ask = ui->askSimilar(title, content);
    const std::optional<bool> same = co_await std::move(ask);
    // Closing the question without an answer is not the same as "no": nothing is written and no
    // error appears, yet the outcome is failed.
    if (!same || !ui->isOpen()) co_return LedgerRecordOutcome::failed;

    try {
        if (*same) {
            // "Yes, the same" has something to do only if that line still waits for this user's
            // approval. Otherwise the entry exists already and no call is made.
            if (!similar || !similar->needsMyApproval) {
                ui->snack(tr2(QStringLiteral(u"هي مكتوبة في الدفتر من قبل"), QStringLiteral("It is already in the notebook")));
                co_return LedgerRecordOutcome::already;
            }
            // The source message goes along with the approval, and the text shown afterwards
            // mentions it only when there was one.
            auto t = repo->approveLine(similar->id, sourceMessageId);
            co_await std::move(t);
            if (ui->isOpen())
                ui->snack(sourceMessageId
                              ? tr2(QStringLiteral(u"اعتمدتها، ومعها رسالتك"), QStringLiteral("Approved, with your message beside it"))
                              : tr2(QStringLiteral(u"اعتمدتها"), QStringLiteral("Approved")));
            co_return LedgerRecordOutcome::approved;
        }
        // The answer was "no", so the same input is sent once more with confirmNew set. A refusal
        // of this second attempt is not examined by code; it goes straight to showError, so the
        // question is asked at most once per call.
        in.confirmNew = true;
        auto t = repo->record(in);
        const ChatLedgerLineDto line = co_await std::move(t);
        if (onWritten) onWritten(line);
        co_return LedgerRecordOutcome::written;
    } catch (...) {
        refused = std::current_exception();
    }
    if (ui->isOpen()) ui->showError(refused);
    co_return LedgerRecordOutcome::failed;
}

QCoro::Task<bool> recordLedgerDrop(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                   QString conversationId, LedgerDrop drop, std::function<void()> onUndone,
                                   ChatLedgerDto ledger) {
    // Checked against the ledger passed in, before any request. A message recorded since that
    // ledger was loaded is left to the repository's own refusal.
    if (ledger.recordedMessageIds.contains(drop.messageId)) {
        ui->snack(ledgerAlreadyRecordedText());
        co_return false;
    }
    const QString text = ledgerSquash(drop.body.value_or(QString()));
    std::optional<LedgerAmountGuess> guess;
    // An amount is guessed from the text only when the drop brought none and is not an image, so a
    // caption never supplies one.
    if (!drop.amountMinor && !drop.isImage) guess = firstLedgerAmount(text);
    const std::vector<ledger::LedgerWord> words = findLedgerWords(text);
    // Each value falls back in order: what the drop states, then the guessed amount's currency,
    // then the first ledger word. If the drop has none, the guess says USD and the first word says
    // EGP, USD is used. The page name has no guess to fall back on.
    std::optional<QString> currency = drop.currency;
    if (!currency && guess) currency = guess->currency;
    if (!currency && !words.empty()) currency = words.front().currency;
    std::optional<QString> pageName = drop.pageName;
    if (!pageName && !words.empty()) pageName = words.front().pageName;

    try {
        std::optional<ChatLedgerPageSummaryDto> page = ledgerNotebookPage(ledger, currency, pageName);
        // A missing page is created only when no page is open at all. With one open EGP page and
        // no match for USD, the user is told to create the page rather than getting one unasked.
        if (!page && ledgerAnyOpen(ledger)) {
            const QString name = ledgerCurrencyName(currency.value_or(QStringLiteral("EGP")), RuntimeLocalizations::isEnglish());
            ui->snack(tr2(QStringLiteral(u"لا صفحة حساب هنا بعملة ") + name + QStringLiteral(u". أنشئها من «الحسابات»."),
                          QStringLiteral("No account page here in ") + name + QStringLiteral(". Create one from Accounts.")));
            co_return false;
        }
        if (!page) {
            auto t = ledgerCreateAccountPage(repo, conversationId, currency.value_or(QStringLiteral("EGP")));
            page = co_await std::move(t);
        }
        // Creating the page may have taken a while; if the screen closed meanwhile, nothing is
        // recorded on it.
        if (!ui->isOpen()) co_return false;

        QString note = text;
        if (note.isEmpty() && drop.isImage) note = tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer screenshot"));
        note = ledgerCutUtf16(note, 200);
        // The date is parsed from the full text, not from the note cut to 200 UTF-16 units, so a
        // date near the end of a long message still counts. Images get no due date.
        const std::optional<QString> due = drop.isImage ? std::nullopt : parseLedgerDue(text);
        std::optional<MinorUnits> amount = drop.amountMinor;
        if (!amount && guess) amount = guess->amountMinor;

        auto state = std::make_shared<LedgerDropState>();
        // A missing, zero or negative amount opens the sheet instead: a drop with amountMinor 0
        // lets the user type it in.
        if (amount && *amount > 0) {
            std::function<void(const ChatLedgerLineDto&)> keep = [state](const ChatLedgerLineDto& l) { state->written = l; };
            auto t = ledgerRecordChecked(ui, *amount, drop.direction, due, note, *page, repo, drop.messageId, keep);
            state->outcome = co_await std::move(t);
        } else {
            LedgerAddLineRequest req;
            req.currency = page->currency;
            req.direction = drop.direction;
            req.dueOn = due;
            req.openBalanceMinor = page->openBalanceMinor;
            req.note = note;
            req.saveLabel = tr2(QStringLiteral(u"سجّل في الدفتر"), QStringLiteral("Write it in the notebook"));
            const ChatLedgerPageSummaryDto target = *page;
            const QString messageId = drop.messageId;
            // This lambda is not a coroutine itself. It copies its captures into the parameters of
            // ledgerSaveFromSheet, whose frame then owns them even if the request is destroyed
            // during the save.
            req.save = [ui, repo, target, messageId, state](QString direction, MinorUnits a, QString n,
                                                            std::optional<QString> d) {
                return ledgerSaveFromSheet(ui, repo, target, messageId, state, direction, a, n, d);
            };
            auto t = ui->addLineSheet(std::move(req));
            co_await std::move(t);
        }
        // Undo is offered only for a new line; an approved or already recorded one was not created
        // here. The label takes the direction of the written line, because the sheet may have
        // returned another than the drop's.
        if (state->outcome == LedgerRecordOutcome::written && state->written) {
            ui->haptic();
            ui->undoSnack(QStringLiteral("ledgerDroppedSnack"), ledgerFiledUnderText(state->written->direction.value_or(QString())),
                          ledgerUndoAction(ui, repo, page->id, state->written->id, onUndone));
        }
        co_return state->outcome != LedgerRecordOutcome::failed;
    } catch (...) {
        if (ui->isOpen()) ui->showError(std::current_exception());
    }
    co_return false;
}

QCoro::Task<bool> recordLedgerWord(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                   QString conversationId, QString messageId, std::optional<QString> text,
                                   std::function<void()> onUndone, ChatLedgerDto ledger, bool sentByMe, ledger::LedgerWord word) {
    if (ledger.recordedMessageIds.contains(messageId)) co_return false;
    std::exception_ptr failed;
    try {
        std::optional<ChatLedgerPageSummaryDto> page = ledgerNotebookPage(ledger, word.currency, word.pageName);
        // Nobody asked for this recording, so a page that does not fit ends it without a message,
        // unlike a drop.
        if (!page && ledgerAnyOpen(ledger)) co_return false;
        if (!page) {
            auto t = ledgerCreateAccountPage(repo, conversationId, word.currency.value_or(QStringLiteral("EGP")));
            page = co_await std::move(t);
        }
        ChatLedgerRepository::RecordInput in;
        in.pageId = page->id;
        in.amountMinor = word.amountMinor;
        // The side named by the word is relative to the sender, so sentByMe is needed to get the
        // direction from this user's view.
        in.direction = ledgerDirectionOf(word.side, sentByMe);
        in.dueOn = parseLedgerDue(text.value_or(QString()));
        in.note = text.value_or(QString());
        in.sourceMessageId = messageId;
        auto t = repo->record(in);
        const ChatLedgerLineDto line = co_await std::move(t);
        ui->haptic();
        const QString name = ledger.peer ? ledger.peer->displayName.value_or(QString()) : QString();
        ui->undoSnack(QStringLiteral("ledgerRecordedSnack"),
                      tr2(QStringLiteral(u"سُجّلت في دفتركما، وتنتظر اعتماد ") + name,
                          QStringLiteral("In your notebook, waiting for ") + name),
                      ledgerUndoAction(ui, repo, page->id, line.id, onUndone));
        co_return true;
    } catch (...) {
        failed = std::current_exception();
    }
    const QString code = ledgerCode(failed);
    // These two refusals are expected when recording without asking, so they return false with no
    // error shown.
    const bool quiet = code == QLatin1String("CHAT_LEDGER_SIMILAR_LINE") || code == QLatin1String("CHAT_LEDGER_ALREADY_RECORDED");
    if (!quiet && ui->isOpen()) ui->showError(failed);
    co_return false;
}

LedgerWordModeController::LedgerWordModeController(std::shared_ptr<ProtectedStore> store)
    : StateNotifier(LedgerWordMode::tap), store_(std::move(store)) {}

QCoro::Task<void> LedgerWordModeController::load() {
    // The token is taken before the await and tested after it, because the controller may be
    // destroyed while the store is being read and setState would then touch freed memory.
    const std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ProtectedStore> store = store_;
    std::optional<QString> value;
    try {
        if (!store) co_return;
        auto t = store->read(kKey);
        value = co_await std::move(t);
    } catch (...) {
        co_return;
    }
    if (alive.expired()) co_return;
    // Only the exact value "auto" changes the mode; a missing or unknown value leaves the initial
    // tap.
    if (value && *value == QLatin1String("auto")) setState(LedgerWordMode::autoRecord);
}

QCoro::Task<void> LedgerWordModeController::set(LedgerWordMode mode) {
    setState(mode);
    // After the write is awaited no member is touched, and this local copy keeps the store alive
    // even if the controller goes first.
    std::shared_ptr<ProtectedStore> store = store_;
    if (!store) co_return;
    try {
        auto t = store->write(kKey, mode == LedgerWordMode::autoRecord ? QStringLiteral("auto") : QStringLiteral("tap"));
        co_await std::move(t);
    } catch (...) {
        // the mode stays as set for this run
    }
}

const di::StateNotifierProvider<LedgerWordModeController> ledgerWordModeProvider{
    "ledgerWordModeProvider", [](di::Ref& ref) {
        auto c = std::make_shared<LedgerWordModeController>(ref.watch(protectedStoreProvider));
        // The load is not awaited: the provider hands out the controller at once, and listeners
        // see a later change if "auto" was stored.
        c->load();
        return c;
    }};


