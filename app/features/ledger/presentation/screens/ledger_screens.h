#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "app/core/money/money_write.h"

#include "app/features/ledger/data/chat_ledger_repository.h"

class LedgerAppBar;
class LedgerButton;
class QVBoxLayout;
class QStackedLayout;
namespace di {
class ProviderContainer;
}

// The "Accounts" screen of one conversation.
class ChatLedgerScreen : public QWidget {
    Q_OBJECT
public:
    ChatLedgerScreen(di::ProviderContainer& container, QString conversationId, QWidget* parent = nullptr);
    QCoro::Task<void> load();
    const std::optional<ChatLedgerDto>& ledger() const { return ledger_; }
    bool loading() const { return loading_; }

private:
    // Rebuilds the cards, the keyboard kept on the card it was on.
    void rebuild();
    void rebuildCards();
    void openNewPage();

    di::ProviderContainer& container_;
    QString conversationId_;
    std::optional<ChatLedgerDto> ledger_;
    std::exception_ptr error_;
    bool loading_ = true;
    LedgerAppBar* bar_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    LedgerButton* newPage_ = nullptr;
};

// Whether the request waits for my decision: pending and sent by the other person.
bool ledgerReviewCanDecide(const ChatLedgerRequestDto& request);

// The review of one approval request.
class ChatLedgerReviewScreen : public QWidget {
    Q_OBJECT
public:
    ChatLedgerReviewScreen(di::ProviderContainer& container, QString requestId, QWidget* parent = nullptr);
    QCoro::Task<void> load();
    QCoro::Task<void> approve();
    QCoro::Task<void> reject();
    const std::optional<ChatLedgerRequestDto>& request() const { return request_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& selection() const { return selection_; }
    void toggle(const QString& changeId);

private:
    void rebuild();

    di::ProviderContainer& container_;
    QString requestId_;
    std::optional<ChatLedgerRequestDto> request_;
    std::exception_ptr error_;
    bool busy_ = false;
    MoneyWrite approve_;
    std::optional<QString> selection_;
    QVBoxLayout* content_ = nullptr;
    QWidget* decisionBar_ = nullptr;
    LedgerButton* approveButton_ = nullptr;
    LedgerButton* rejectButton_ = nullptr;
};

// The box of an excerpt of chat messages (inside a message, 340 wide; on the preview, 520).
class ChatExcerptBox : public QWidget {
    Q_OBJECT
public:
    ChatExcerptBox(std::vector<ChatExcerptItemDto> items, std::optional<QString> addedByName,
                   std::optional<QDateTime> addedAt, int maxWidth, QWidget* parent = nullptr);
    // None when the value is not an object.
    static ChatExcerptBox* fromMessageExcerpt(const json::Value& excerpt, const QString& key);
    static QString kindLabel(const QString& kind);
};

// The preview of an excerpt before it is added to a deal chat.
class ChatExcerptPreviewScreen : public QWidget {
    Q_OBJECT
public:
    ChatExcerptPreviewScreen(di::ProviderContainer& container, QString conversationId, QString fromId, QString toId,
                             QWidget* parent = nullptr);
    QCoro::Task<void> load();
    QCoro::Task<void> add();
    const std::optional<QString>& chosen() const { return chosen_; }

private:
    void rebuild();

    di::ProviderContainer& container_;
    QString conversationId_, from_, to_;
    std::optional<ChatExcerptPreviewDto> preview_;
    std::exception_ptr error_;
    std::optional<QString> chosen_;
    bool busy_ = false;
    QVBoxLayout* content_ = nullptr;
    QWidget* bottom_ = nullptr;
    LedgerButton* addButton_ = nullptr;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString ledgerNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
