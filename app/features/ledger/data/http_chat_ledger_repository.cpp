/*
 * Turns ledger actions into HTTP calls under one API prefix and parses the replies into DTOs. The
 * coroutines build a path and, where needed, a JSON body, and most hand both to send(), which
 * returns the reply's "data" object for a fromJson. Two reads, proofHtml() and excerptPreview(),
 * call the client directly because they need the raw body or a query. Exceptions pass through
 * uncaught; the free functions at the end read a refusal's code, its details or a cancelled prompt
 * back out of one.
 */
#include <QUrlQuery>

#include "app/core/money/money_write.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/domain/ledger_rules.h"

namespace {
const QString kLedgerApiBase = QStringLiteral("/api/v1/chat");

// A "data" that is absent, null or an array becomes an empty object, so the fromJson calls are
// handed an object whatever the reply held. For example {"data": [1]} yields {}.
json::Object ledgerDataOf(const json::Value& body) {
    const json::Value& d = body[u"data"];
    return d.isObject() ? d.toObject() : json::Object();
}

// Ids go through pathSegment before they join a path, here and in the helpers below; the fixed
// parts around them are added as they stand.
QString ledgerPagePath(const QString& pageId) { return kLedgerApiBase + QStringLiteral("/ledger/pages/") + pathSegment(pageId); }
QString ledgerConversationPath(const QString& conversationId) {
    return kLedgerApiBase + QStringLiteral("/conversations/") + pathSegment(conversationId);
}
QString ledgerRequestPath(const QString& requestId) {
    return kLedgerApiBase + QStringLiteral("/ledger/requests/") + pathSegment(requestId);
}
QString ledgerLinePath(const QString& lineId) { return kLedgerApiBase + QStringLiteral("/ledger/lines/") + pathSegment(lineId); }

// A note is one line of at most 200 UTF-16 units; a longer one ends in "…".
QString ledgerWireNote(const QString& note) {
    const QString folded = ledgerSquash(note);
    // The limit is checked after ledgerSquash, so a raw note over 200 units is still sent whole if
    // folding brings it down to 200.
    if (folded.size() <= 200) return folded;
    // Cutting at 199 leaves one unit for the ellipsis: a folded note of 250 units goes out as at
    // most 199 + 1 = 200.
    return ledgerCutUtf16(folded, 199) + QChar(0x2026);
}
}  // namespace

// Holds the fields of the new line but not in.pageId, which record() puts in the path.
json::Object HttpChatLedgerRepository::recordBody(const RecordInput& in) {
    json::Object body;
    body.insert(QStringLiteral("direction"), in.direction);
    // The amount travels as a decimal string, such as "50000", so no JSON reader can round a large
    // value through a double.
    body.insert(QStringLiteral("amount_minor"), QString::fromStdString(in.amountMinor.str()));
    const QString note = ledgerWireNote(in.note);
    if (!note.isEmpty()) body.insert(QStringLiteral("note"), note);
    // This key is sent in both cases, as null when the line has no source message, while note,
    // due_on and confirm_new are left out when they do not apply.
    body.insert(QStringLiteral("source_message_id"),
                in.sourceMessageId ? json::Value(*in.sourceMessageId) : json::Value(nullptr));
    if (in.dueOn) body.insert(QStringLiteral("due_on"), *in.dueOn);
    if (in.confirmNew) body.insert(QStringLiteral("confirm_new"), true);
    return body;
}

// The note is only trimmed here, not folded or shortened as in recordBody, and a blank one is left
// out. "immediate" is true for each strike sent from here.
json::Object HttpChatLedgerRepository::strikeBody(const QString& note) {
    json::Object body;
    const QString n = note.trimmed();
    if (!n.isEmpty()) body.insert(QStringLiteral("note"), n);
    body.insert(QStringLiteral("immediate"), true);
    return body;
}

// Without a message id the result is an empty object, which approveLine() still sends as a body;
// that differs from approve(), which sends no body at all.
json::Object HttpChatLedgerRepository::approveLineBody(const std::optional<QString>& confirmMessageId) {
    json::Object body;
    if (confirmMessageId) body.insert(QStringLiteral("confirm_message_id"), *confirmMessageId);
    return body;
}

// A reason of blanks only is dropped, so the key is either missing or has visible text.
json::Object HttpChatLedgerRepository::rejectLineBody(const QString& reason) {
    json::Object body;
    if (!reason.trimmed().isEmpty()) body.insert(QStringLiteral("reason"), reason.trimmed());
    return body;
}

// Unlike rejectLineBody, this one keeps "reason" even when trimming leaves nothing: a reason of
// two spaces is sent as "".
json::Object HttpChatLedgerRepository::rejectBody(const QString& lineId, const QString& reason) {
    return json::Object{{QStringLiteral("line_id"), lineId}, {QStringLiteral("reason"), reason.trimmed()}};
}

// Shared path for the JSON calls. The parameters are taken by value so that they live in the
// coroutine frame until the reply arrives. Nothing is caught, so an exception from the client
// reaches the caller as it is.
QCoro::Task<json::Object> HttpChatLedgerRepository::send(QByteArray method, QString path,
                                                         std::optional<json::Value> body, QString idempotencyKey) {
    HttpRequest req;
    req.method = std::move(method);
    req.path = std::move(path);
    req.body = std::move(body);
    // An empty key means no Idempotency-Key header, rather than a header with an empty value.
    if (!idempotencyKey.isEmpty()) req.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
    auto t = client_->send(std::move(req));
    const HttpResponse r = co_await std::move(t);
    co_return ledgerDataOf(r.body);
}

QCoro::Task<ChatLedgerDto> HttpChatLedgerRepository::overview(QString conversationId) {
    auto t = send("GET", ledgerConversationPath(conversationId) + QStringLiteral("/ledger"), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerDto::fromJson(data);
}

QCoro::Task<ChatLedgerPageDto> HttpChatLedgerRepository::page(QString pageId) {
    auto t = send("GET", ledgerPagePath(pageId), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerPageDto::fromJson(data);
}

QCoro::Task<ChatLedgerRequestDto> HttpChatLedgerRepository::request(QString requestId) {
    auto t = send("GET", ledgerRequestPath(requestId), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerRequestDto::fromJson(data);
}

QCoro::Task<ChatLedgerPageSummaryDto> HttpChatLedgerRepository::createPage(QString conversationId, QString currency,
                                                                           QString title) {
    // The title is trimmed but the currency is sent exactly as the caller gave it.
    json::Object body{{QStringLiteral("title"), title.trimmed()}, {QStringLiteral("currency"), currency}};
    auto t = send("POST", ledgerConversationPath(conversationId) + QStringLiteral("/ledger/pages"), json::Value(body));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerPageSummaryDto::fromJson(data);
}

QCoro::Task<void> HttpChatLedgerRepository::setDefault(QString conversationId, QString pageId) {
    json::Object body{{QStringLiteral("page_id"), pageId}};
    auto t = send("PUT", ledgerConversationPath(conversationId) + QStringLiteral("/ledger/default"), json::Value(body));
    // The reply's data is not used, but the await is still needed: it makes this task finish after
    // the request does and lets a failure reach the caller.
    co_await std::move(t);
}

QCoro::Task<void> HttpChatLedgerRepository::deletePage(QString pageId) {
    auto t = send("DELETE", ledgerPagePath(pageId), std::nullopt);
    co_await std::move(t);
}

QCoro::Task<ChatLedgerLineDto> HttpChatLedgerRepository::record(RecordInput input) {
    const json::Object body = recordBody(input);
    // The page id is read from input here, since recordBody leaves it out.
    auto t = send("POST", ledgerPagePath(input.pageId) + QStringLiteral("/record"), json::Value(body));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerLineDto::fromJson(data);
}

QCoro::Task<void> HttpChatLedgerRepository::deleteLine(QString pageId, QString lineId) {
    // Deleting and striking address a line beneath its page, so both ids are needed; approveLine()
    // and rejectLine() go through ledgerLinePath and need the line id alone.
    auto t = send("DELETE", ledgerPagePath(pageId) + QStringLiteral("/lines/") + pathSegment(lineId), std::nullopt);
    co_await std::move(t);
}

QCoro::Task<void> HttpChatLedgerRepository::strike(QString pageId, QString lineId, QString note) {
    const json::Object body = strikeBody(note);
    auto t = send("POST", ledgerPagePath(pageId) + QStringLiteral("/lines/") + pathSegment(lineId) + QStringLiteral("/strike"),
                  json::Value(body));
    co_await std::move(t);
}

QCoro::Task<ChatLedgerLineDto> HttpChatLedgerRepository::approveLine(QString lineId,
                                                                     std::optional<QString> confirmMessageId) {
    const json::Object body = approveLineBody(confirmMessageId);
    auto t = send("POST", ledgerLinePath(lineId) + QStringLiteral("/approve"), json::Value(body));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerLineDto::fromJson(data);
}

QCoro::Task<ChatLedgerLineDto> HttpChatLedgerRepository::rejectLine(QString lineId, QString reason) {
    const json::Object body = rejectLineBody(reason);
    auto t = send("POST", ledgerLinePath(lineId) + QStringLiteral("/reject"), json::Value(body));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerLineDto::fromJson(data);
}

// This call and settle() are the two that pass an idempotency key, after moneyKeyOr. A caller
// repeating the same attempt should hand in the same key, so that the repeat can be recognised as
// one action.
QCoro::Task<ChatLedgerRequestDto> HttpChatLedgerRepository::approve(QString requestId, QString idempotencyKey) {
    auto t = send("POST", ledgerRequestPath(requestId) + QStringLiteral("/approve"), std::nullopt,
                  moneyKeyOr(idempotencyKey));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerRequestDto::fromJson(data);
}

// Rejects a whole request while naming one of its lines; rejectLine() decides a single line
// outside any request path.
QCoro::Task<ChatLedgerRequestDto> HttpChatLedgerRepository::reject(QString requestId, QString lineId, QString reason) {
    const json::Object body = rejectBody(lineId, reason);
    auto t = send("POST", ledgerRequestPath(requestId) + QStringLiteral("/reject"), json::Value(body));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerRequestDto::fromJson(data);
}

QCoro::Task<ChatLedgerRequestDto> HttpChatLedgerRepository::cancel(QString requestId) {
    auto t = send("POST", ledgerRequestPath(requestId) + QStringLiteral("/cancel"), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerRequestDto::fromJson(data);
}

// Like approve(), it sends no body: the path names the page and the header carries the key.
QCoro::Task<ChatLedgerPageSummaryDto> HttpChatLedgerRepository::settle(QString pageId, QString idempotencyKey) {
    auto t = send("POST", ledgerPagePath(pageId) + QStringLiteral("/settle"), std::nullopt,
                  moneyKeyOr(idempotencyKey));
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerPageSummaryDto::fromJson(data);
}

QCoro::Task<ChatLedgerPageSummaryDto> HttpChatLedgerRepository::cancelSettle(QString pageId) {
    auto t = send("POST", ledgerPagePath(pageId) + QStringLiteral("/settle/cancel"), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerPageSummaryDto::fromJson(data);
}

QCoro::Task<ChatLedgerProofFilesDto> HttpChatLedgerRepository::proofFiles(QString pageId) {
    auto t = send("GET", ledgerPagePath(pageId) + QStringLiteral("/proof-files"), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerProofFilesDto::fromJson(data);
}

QCoro::Task<ChatLedgerProofFileDto> HttpChatLedgerRepository::issueProof(QString pageId) {
    // Same path as proofFiles(); only the POST verb makes it issue a new file instead of listing
    // the existing ones.
    auto t = send("POST", ledgerPagePath(pageId) + QStringLiteral("/proof-files"), std::nullopt);
    const json::Object data = co_await std::move(t);
    co_return ChatLedgerProofFileDto::fromJson(data);
}

// Goes to the client directly because the answer is an HTML document, while send() would keep only
// the JSON "data" object.
QCoro::Task<QString> HttpChatLedgerRepository::proofHtml(QString pageId, QString proofId) {
    HttpRequest req;
    req.method = "GET";
    req.path = ledgerPagePath(pageId) + QStringLiteral("/proof-files/") + pathSegment(proofId);
    auto t = client_->send(std::move(req));
    const HttpResponse r = co_await std::move(t);
    // Invalid UTF-8 does not fail here; QString::fromUtf8 puts replacement characters in its
    // place.
    co_return QString::fromUtf8(r.rawBody);
}

QCoro::Task<ChatExcerptPreviewDto> HttpChatLedgerRepository::excerptPreview(QString conversationId,
                                                                            QString fromMessageId,
                                                                            QString toMessageId) {
    HttpRequest req;
    req.method = "GET";
    req.path = ledgerConversationPath(conversationId) + QStringLiteral("/excerpt-preview");
    // send() has no parameter for a query, so the request is built here. The message ids are query
    // values and therefore do not pass through pathSegment.
    req.query = {{QStringLiteral("from"), fromMessageId}, {QStringLiteral("to"), toMessageId}};
    auto t = client_->send(std::move(req));
    const HttpResponse r = co_await std::move(t);
    co_return ChatExcerptPreviewDto::fromJson(ledgerDataOf(r.body));
}

// The source conversation stands between the two message ids in the parameter list. All four are
// QString, so swapped arguments still compile.
QCoro::Task<json::Object> HttpChatLedgerRepository::addExcerpt(QString dealChatId, QString fromMessageId,
                                                               QString sourceConversationId, QString toMessageId) {
    json::Object body{{QStringLiteral("source_conversation_id"), sourceConversationId},
                      {QStringLiteral("from_message_id"), fromMessageId},
                      {QStringLiteral("to_message_id"), toMessageId}};
    auto t = send("POST", kLedgerApiBase + QStringLiteral("/deal-chats/") + pathSegment(dealChatId) + QStringLiteral("/excerpts"),
                  json::Value(body));
    const json::Object data = co_await std::move(t);
    // The data object is returned unparsed; it is empty when the reply had none.
    co_return data;
}

namespace {
// The refusal body of the HTTP client's failure, when it is an object.
std::optional<json::Object> ledgerFailureBody(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so the empty case must leave first.
    if (!error) return std::nullopt;
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it is what lets the handlers
        // below tell an HttpFailure from anything else.
        std::rethrow_exception(error);
    } catch (const HttpFailure& f) {
        // A failure may carry no response, and a response may carry a body that is not an object.
        // Both count as no refusal.
        if (!f.response() || !f.response()->body.isObject()) return std::nullopt;
        return f.response()->body.toObject();
    } catch (...) {
        return std::nullopt;
    }
}
}  // namespace

// Reads error.code and keeps the part before the first space, so "SOME_CODE more text" gives
// "SOME_CODE". A missing or non-string code gives nullopt; a code that starts with a space gives
// an empty string.
std::optional<QString> ledgerRefusalCode(const std::exception_ptr& error) {
    const std::optional<json::Object> body = ledgerFailureBody(error);
    if (!body) return std::nullopt;
    const json::Value& e = body->value(u"error");
    if (!e.isObject()) return std::nullopt;
    const json::Value& code = e[u"code"];
    if (!code.isString()) return std::nullopt;
    const QString c = code.toString();
    const qsizetype blank = c.indexOf(u' ');
    return blank < 0 ? c : c.left(blank);
}

json::Object ledgerRefusalDetails(const std::exception_ptr& error) {
    const std::optional<json::Object> body = ledgerFailureBody(error);
    if (!body) return {};
    const json::Value& e = body->value(u"error");
    if (!e.isObject()) return {};
    // The order matters: the first key holding an object wins, and a null or a string under an
    // earlier key is passed over. A similar-line refusal with details {"lineId": "ll-1"} returns
    // just that inner object.
    for (const char16_t* key : {u"details", u"meta", u"context", u"data"}) {
        const json::Value& v = e[QStringView(key)];
        if (v.isObject()) return v.toObject();
    }
    // Without a nested object the error itself is returned, so fields placed beside "code" can
    // still be read.
    return e.toObject();
}

// The code may sit at the top of the body or inside "error", and either place is enough. It must
// match in full, without the cut at a space that ledgerRefusalCode makes.
bool ledgerPromptCancelled(const std::exception_ptr& error) {
    const std::optional<json::Object> body = ledgerFailureBody(error);
    if (!body) return false;
    const QString cancelled = QStringLiteral("ACTION_AUTHORIZATION_CANCELLED");
    const json::Value& own = body->value(u"code");
    if (own.isString() && own.toString() == cancelled) return true;
    const json::Value& e = body->value(u"error");
    return e.isObject() && e[u"code"].isString() && e[u"code"].toString() == cancelled;
}
