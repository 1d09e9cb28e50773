#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"

class ModalOverlay;

// A failed ledger call as one message bar: nothing for a closed authorization prompt, else
// the server's refusal text, else the generic try-again text.
void showLedgerError(QWidget* context, std::exception_ptr error);
// The text showLedgerError would show; none for a closed prompt.
std::optional<QString> ledgerErrorText(std::exception_ptr error);
// The text of a failed load: the refusal text, else "Could not load the accounts".
QString ledgerLoadFailedText(std::exception_ptr error);

// The sheets open over `context`'s window and complete when they close.
QCoro::Task<bool> showNewLedgerPageSheet(QWidget* context, QString conversationId,
                                         std::shared_ptr<ChatLedgerRepository> repo);
QCoro::Task<bool> showAddLedgerLineSheet(QWidget* context, LedgerAddLineRequest request);
QCoro::Task<std::optional<QString>> showLedgerTextSheet(QWidget* context, QString actionLabel, QString fieldLabel,
                                                        QString title, std::optional<QString> note = std::nullopt,
                                                        bool required = true, int maxLength = 300);

// The sheets' contents, for the screenshot tool and tests (no overlay).
QWidget* buildNewLedgerPageSheet(ModalOverlay* overlay, QString conversationId, std::shared_ptr<ChatLedgerRepository> repo);
QWidget* buildAddLedgerLineSheet(ModalOverlay* overlay, LedgerAddLineRequest request);
QWidget* buildLedgerTextSheet(ModalOverlay* overlay, QString actionLabel, QString fieldLabel, QString title,
                              std::optional<QString> note, bool required, int maxLength);

// A floating bar with an action, shown for `ms` over the window's bottom edge.
void showLedgerActionBar(QWidget* context, const QString& key, const QString& text, const QString& actionLabel,
                         std::function<void()> action, int ms = 3000);

// The recording's dialogs, sheets and bars over a screen; quiet once the screen is gone.
class LedgerWidgetUi : public LedgerRecordingUi {
public:
    explicit LedgerWidgetUi(QWidget* context) : context_(context), window_(context ? context->window() : nullptr) {}
    bool isOpen() const override { return !context_.isNull(); }
    void snack(const QString& text) override;
    void showError(std::exception_ptr error) override;
    QCoro::Task<std::optional<bool>> askSimilar(QString title, QString content) override;
    QCoro::Task<bool> addLineSheet(LedgerAddLineRequest request) override;
    void undoSnack(const QString& key, const QString& text, std::function<void()> undo) override;

private:
    QPointer<QWidget> context_;
    QPointer<QWidget> window_;
};
