#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/money/money_amount.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"
#include "app/features/ledger/domain/ledger_words.h"

class ProtectedStore;

// The two drop targets of a lifted message.
enum class LedgerPocket { mine, theirs };
QString ledgerPocketDirection(LedgerPocket pocket);  // "OWES_ME" / "I_OWE"

enum class LedgerRecordOutcome { written, approved, already, failed };

// A message dropped into a pocket, as the chat thread builds it.
struct LedgerDrop {
    QString direction;
    QString messageId;
    std::optional<QString> body;
    bool isImage = false;
    std::optional<MinorUnits> amountMinor;  // of the pressed ledger word, when the drop began at one
    std::optional<QString> currency;
    std::optional<QString> pageName;
};

// The add-line sheet a drop without an amount opens.
struct LedgerAddLineRequest {
    QString currency;
    QString direction;
    std::optional<QString> dueOn;
    QString openBalanceMinor;
    QString note;
    QString saveLabel;
    // Runs with what the sheet holds; true when the line was kept.
    std::function<QCoro::Task<bool>(QString direction, MinorUnits amount, QString note, std::optional<QString> dueOn)> save;
};

// What a recording shows, behind one small interface so that the flows are tested without
// widgets. `isOpen` is false once the screen that started the recording has gone.
class LedgerRecordingUi {
public:
    virtual ~LedgerRecordingUi() = default;
    virtual bool isOpen() const = 0;
    virtual void snack(const QString& text) = 0;
    virtual void showError(std::exception_ptr error) = 0;
    // The similar-line question: yes, no, or none when closed without an answer.
    virtual QCoro::Task<std::optional<bool>> askSimilar(QString title, QString content) = 0;
    virtual QCoro::Task<bool> addLineSheet(LedgerAddLineRequest request) = 0;
    // A floating bar with an "Undo" action; `key` names it.
    virtual void undoSnack(const QString& key, const QString& text, std::function<void()> undo) = 0;
    virtual void haptic() {}
};

// Records with the repository's checks: an already-recorded message, and a similar line of
// the last 7 days that the user may approve instead.
QCoro::Task<LedgerRecordOutcome> ledgerRecordChecked(std::shared_ptr<LedgerRecordingUi> ui, MinorUnits amount,
                                                     QString direction, std::optional<QString> dueOn, QString note,
                                                     ChatLedgerPageSummaryDto page,
                                                     std::shared_ptr<ChatLedgerRepository> repo,
                                                     std::optional<QString> sourceMessageId,
                                                     std::function<void(const ChatLedgerLineDto&)> onWritten = {});

// A message dropped into a pocket: true unless nothing was recorded (the caller reloads).
QCoro::Task<bool> recordLedgerDrop(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                   QString conversationId, LedgerDrop drop, std::function<void()> onUndone,
                                   ChatLedgerDto ledger);

// One ledger word of one message, recorded without asking: true when a line was written.
QCoro::Task<bool> recordLedgerWord(std::shared_ptr<LedgerRecordingUi> ui, std::shared_ptr<ChatLedgerRepository> repo,
                                   QString conversationId, QString messageId, std::optional<QString> text,
                                   std::function<void()> onUndone, ChatLedgerDto ledger, bool sentByMe, ledger::LedgerWord word);

// --- the word mode ---

enum class LedgerWordMode { autoRecord, tap };

class LedgerWordModeController : public di::StateNotifier<LedgerWordMode> {
public:
    static inline const QString kKey = QStringLiteral("ledger_word_mode");
    explicit LedgerWordModeController(std::shared_ptr<ProtectedStore> store);
    QCoro::Task<void> load();
    // The state changes at once; the write follows, and its failure is swallowed.
    QCoro::Task<void> set(LedgerWordMode mode);

private:
    std::shared_ptr<ProtectedStore> store_;
};

extern const di::StateNotifierProvider<LedgerWordModeController> ledgerWordModeProvider;



// The texts of a recording, shared with the page composer.
QString ledgerFiledUnderText(const QString& direction);
QString ledgerAlreadyRecordedText();
