#pragma once

#include <QHash>

#include <functional>
#include <map>
#include <vector>

#include "app/core/samples/sample_words.h"
#include "app/features/chat/domain/chat_message.h"
#include "app/features/ledger/data/chat_ledger_repository.h"

// The sample ledger of the "dev" environment: the conversations of the sample chat with a
// page each, one request from the other person, and another person who agrees: lines the
// user records are approved, and a settle request confirmed, at the next load of the page.
// Refusals are thrown as the HTTP client's failure with the server's body.
class MockChatLedgerRepository : public ChatLedgerRepository {
public:
    MockChatLedgerRepository();

    // A sample conversation as its thread shows it now: the other person's name and the
    // messages in order. A line recorded from a message quotes that message, and an excerpt is
    // the messages it spans, so the notebook and the chat never tell two stories.
    struct SampleThread {
        QString peerName;
        std::vector<ChatMessage> messages;
    };
    using ThreadOf = std::function<QCoro::Task<SampleThread>(QString conversationId)>;
    void readThreadsBy(ThreadOf of) { threadOf_ = std::move(of); }

    QCoro::Task<ChatLedgerDto> overview(QString conversationId) override;
    QCoro::Task<ChatLedgerPageDto> page(QString pageId) override;
    QCoro::Task<ChatLedgerRequestDto> request(QString requestId) override;
    QCoro::Task<ChatLedgerPageSummaryDto> createPage(QString conversationId, QString currency, QString title) override;
    QCoro::Task<void> setDefault(QString conversationId, QString pageId) override;
    QCoro::Task<void> deletePage(QString pageId) override;
    QCoro::Task<ChatLedgerLineDto> record(RecordInput input) override;
    QCoro::Task<void> deleteLine(QString pageId, QString lineId) override;
    QCoro::Task<void> strike(QString pageId, QString lineId, QString note) override;
    QCoro::Task<ChatLedgerLineDto> approveLine(QString lineId, std::optional<QString> confirmMessageId) override;
    QCoro::Task<ChatLedgerLineDto> rejectLine(QString lineId, QString reason) override;
    QCoro::Task<ChatLedgerRequestDto> approve(QString requestId, QString idempotencyKey = {}) override;
    QCoro::Task<ChatLedgerRequestDto> reject(QString requestId, QString lineId, QString reason) override;
    QCoro::Task<ChatLedgerRequestDto> cancel(QString requestId) override;
    QCoro::Task<ChatLedgerPageSummaryDto> settle(QString pageId, QString idempotencyKey = {}) override;
    QCoro::Task<ChatLedgerPageSummaryDto> cancelSettle(QString pageId) override;
    QCoro::Task<ChatLedgerProofFilesDto> proofFiles(QString pageId) override;
    QCoro::Task<ChatLedgerProofFileDto> issueProof(QString pageId) override;
    QCoro::Task<QString> proofHtml(QString pageId, QString proofId) override;
    QCoro::Task<ChatExcerptPreviewDto> excerptPreview(QString conversationId, QString fromMessageId,
                                                      QString toMessageId) override;
    QCoro::Task<json::Object> addExcerpt(QString dealChatId, QString fromMessageId, QString sourceConversationId,
                                         QString toMessageId) override;

private:
    struct Request {
        QString id;
        QString pageId;
        QString status;
        bool requestedByMe = false;
        QStringList lineIds;
        std::optional<QString> rejectReason;
    };
    ChatLedgerPageDto& pageOrThrow(const QString& pageId);
    ChatLedgerLineDto* findLine(const QString& lineId, ChatLedgerPageDto** owner = nullptr);
    void recompute(ChatLedgerPageDto& page);
    ChatLedgerPageSummaryDto summaryOf(const ChatLedgerPageDto& page) const;
    ChatLedgerRequestDto requestDto(const Request& r);
    Request& requestOrThrow(const QString& requestId);
    QString nextId(const char* prefix);
    QCoro::Task<std::optional<SampleThread>> threadOf(QString conversationId);
    // The lines with each source message as its thread shows it now.
    QCoro::Task<std::vector<ChatLedgerLineDto>> quoted(std::vector<ChatLedgerLineDto> lines, QString conversationId);

    // The samples' own words turned to the language shown; what the user typed stays.
    void followLanguage();

    ThreadOf threadOf_;
    SampleWords words_;
    std::vector<ChatLedgerPageDto> pages_;
    std::map<QString, std::optional<QString>> defaults_;  // conversation -> default page
    std::map<QString, QStringList> recorded_;             // conversation -> message ids
    std::vector<Request> requests_;
    std::map<QString, std::vector<ChatLedgerProofFileDto>> proofs_;
    int counter_ = 0;
};

// The failure the server's refusal gives, as the HTTP client throws it.
[[noreturn]] void throwLedgerRefusal(int status, const QString& code, json::Object extra = {});
