/*
 * Declares the asynchronous contract for conversation ledgers and chat excerpts, its HTTP
 * implementation, and helpers that read a refusal out of a failure. Screens obtain the abstract
 * type through chatLedgerRepositoryProvider, so the sample and the HTTP version are
 * interchangeable to them. Results arrive as records once a task is awaited, and failures arrive
 * as exceptions; the helpers take an exception_ptr, which a catch block can get from
 * std::current_exception().
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/features/ledger/domain/ledger_records.h"

// A forward declaration is enough, as this header only holds the client through a shared_ptr.
class HttpClient;

// The one client of the conversation-ledger and chat-excerpt API. It keeps nothing:
// every call goes to the server, and readers reload by calling again. Failures are the
// HTTP client's HttpFailure (the mock throws the same, with a refusal body).
class ChatLedgerRepository {
public:
    virtual ~ChatLedgerRepository() = default;

    // Passed by value to record(), so the task can keep its own copy after the caller's input is
    // gone.
    struct RecordInput {
        QString pageId;
        // An integer count of the currency's smallest unit: 12.50 in a currency with two decimals
        // is 1250.
        MinorUnits amountMinor;
        QString direction;  // "OWES_ME" or "I_OWE"
        // Absent is distinct from an empty string, here and in sourceMessageId.
        std::optional<QString> dueOn;
        QString note;
        std::optional<QString> sourceMessageId;
        bool confirmNew = false;
    };

    // Ids are taken by value throughout this interface, because a task may outlive the caller's
    // temporaries while it is suspended.
    virtual QCoro::Task<ChatLedgerDto> overview(QString conversationId) = 0;
    virtual QCoro::Task<ChatLedgerPageDto> page(QString pageId) = 0;
    virtual QCoro::Task<ChatLedgerRequestDto> request(QString requestId) = 0;
    virtual QCoro::Task<ChatLedgerPageSummaryDto> createPage(QString conversationId, QString currency, QString title) = 0;
    virtual QCoro::Task<void> setDefault(QString conversationId, QString pageId) = 0;
    virtual QCoro::Task<void> deletePage(QString pageId) = 0;
    virtual QCoro::Task<ChatLedgerLineDto> record(RecordInput input) = 0;
    virtual QCoro::Task<void> deleteLine(QString pageId, QString lineId) = 0;
    // Takes a note along with the two ids, which deleteLine does not; the two are separate
    // operations on a line.
    virtual QCoro::Task<void> strike(QString pageId, QString lineId, QString note) = 0;
    // Works on a single line by its own id, without the page id that deleteLine and strike need.
    // Do not confuse it with approve(), which takes a request id; both ids are plain strings, so
    // the compiler will not catch a mix-up.
    virtual QCoro::Task<ChatLedgerLineDto> approveLine(QString lineId, std::optional<QString> confirmMessageId) = 0;
    virtual QCoro::Task<ChatLedgerLineDto> rejectLine(QString lineId, QString reason) = 0;
    // Approving and settling move money: each carries its intent's "Idempotency-Key".
    virtual QCoro::Task<ChatLedgerRequestDto> approve(QString requestId, QString idempotencyKey = {}) = 0;
    // Needs the line id as well as the request id, while approve() and cancel() act on the request
    // alone.
    virtual QCoro::Task<ChatLedgerRequestDto> reject(QString requestId, QString lineId, QString reason) = 0;
    virtual QCoro::Task<ChatLedgerRequestDto> cancel(QString requestId) = 0;
    // The key defaults to an empty string, so a call that forgets it still compiles.
    virtual QCoro::Task<ChatLedgerPageSummaryDto> settle(QString pageId, QString idempotencyKey = {}) = 0;
    virtual QCoro::Task<ChatLedgerPageSummaryDto> cancelSettle(QString pageId) = 0;
    virtual QCoro::Task<ChatLedgerProofFilesDto> proofFiles(QString pageId) = 0;
    virtual QCoro::Task<ChatLedgerProofFileDto> issueProof(QString pageId) = 0;
    // Returns the document text itself, not a record, and needs both the page and the proof id.
    virtual QCoro::Task<QString> proofHtml(QString pageId, QString proofId) = 0;
    virtual QCoro::Task<ChatExcerptPreviewDto> excerptPreview(QString conversationId, QString fromMessageId,
                                                              QString toMessageId) = 0;
    // Mind the argument order: the source conversation stands between the two message ids, unlike
    // excerptPreview, where the conversation comes first and the ids are adjacent. All four are
    // strings, so swapped arguments compile.
    virtual QCoro::Task<json::Object> addExcerpt(QString dealChatId, QString fromMessageId,
                                                 QString sourceConversationId, QString toMessageId) = 0;
};

class HttpChatLedgerRepository : public ChatLedgerRepository {
public:
    // Shares ownership of the client, which therefore lives at least as long as this repository.
    explicit HttpChatLedgerRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The request bodies, built apart so they can be checked without a server.
    static json::Object recordBody(const RecordInput& input);
    static json::Object strikeBody(const QString& note);
    // Takes the optional as it is, so the body can depend on whether a confirming message was
    // given.
    static json::Object approveLineBody(const std::optional<QString>& confirmMessageId);
    static json::Object rejectLineBody(const QString& reason);
    // Carries the line id in the body, whereas rejectLineBody has only the reason.
    static json::Object rejectBody(const QString& lineId, const QString& reason);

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
    // Default arguments follow the static type of the call, not the override that runs, so the
    // default here must match the base class's.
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
    // The body is optional: nullopt means no body, which differs from a JSON null. The key is
    // empty by default, for calls that carry no money intent.
    QCoro::Task<json::Object> send(QByteArray method, QString path, std::optional<json::Value> body, QString idempotencyKey = {});
    std::shared_ptr<HttpClient> client_;
};

// The refusal code before its first blank, when the failure carries a refusal body.
std::optional<QString> ledgerRefusalCode(const std::exception_ptr& error);
// The first object of error.details / meta / context / data, else the error object.
json::Object ledgerRefusalDetails(const std::exception_ptr& error);
// The user closed the action-authorization prompt (428 "ACTION_AUTHORIZATION_CANCELLED").
bool ledgerPromptCancelled(const std::exception_ptr& error);

// HTTP in "staging" and "prod", the sample ledger in "dev".
std::shared_ptr<ChatLedgerRepository> buildChatLedgerRepository(di::Ref& ref);
// Only declared here and defined in one source file, so all includers share the same provider
// object.
extern const di::Provider<std::shared_ptr<ChatLedgerRepository>> chatLedgerRepositoryProvider;
