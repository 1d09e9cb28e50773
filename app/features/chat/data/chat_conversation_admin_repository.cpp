/*
 * Carries out conversation housekeeping over HTTP and, in a second implementation, on sample data.
 * Each HTTP method builds a request, sends it through sendAdmin, and then inspects the body,
 * because a reply that arrived can still carry a refusal. Transport failures and refusals both
 * reach the caller as ChatAdminException, with a short code saying which. The mock passes changes
 * to the dev chat when it was given one and otherwise falls back on its own small state. Reads
 * treat an empty body as a failure, while most writes accept it.
 */
#include "app/features/chat/data/chat_conversation_admin_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_accounts.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/data/chat_http_support.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/domain/chat_key_readers.h"
#include "app/core/network/mapped_send.h"

namespace {

ChatAdminException adminError(const char* code) { return ChatAdminException(QString::fromLatin1(code)); }

// The exception type and code go to the segment helper so that a problem with the id is reported
// in the same family as a rejected request, not as a foreign exception. Callers append the action,
// such as "/pin", after this prefix.
QString adminConversationPath(const QString& id) {
    return QStringLiteral("/api/v1/chat/conversations/") + chatnet::segment<ChatAdminException>(id, "admin_rejected");
}

QString adminUserPath(const QString& publicAccountId) {
    return QStringLiteral("/api/v1/chat/users/") + chatnet::segment<ChatAdminException>(publicAccountId, "admin_rejected") +
           QStringLiteral("/block");
}

// A body left at nullopt and an empty json::Object are different requests: the first sets no body,
// the second sends an empty object. Callers choose deliberately, so blockUser passes an object and
// unblockUser passes nothing.
HttpRequest adminRequest(QByteArray method, QString path, std::optional<json::Value> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Returns the task of sendMapped directly, with a lambda that captures nothing and turns an
// HttpFailure into the exception to raise.
QCoro::Task<HttpResponse> sendAdmin(std::shared_ptr<HttpClient> client, HttpRequest req) {
    return sendMapped(std::move(client), std::move(req), [](const HttpFailure& f) {
        // These two statuses must be tested before the general 4xx check, which would also match
        // them. A 404 gives "admin_unavailable", a 422 gives "admin_rejected", and a failure that
        // matches none of the tests ends as "admin_failed".
        if (f.status() == 403 || f.status() == 404) return adminError("admin_unavailable");
        if (chatnet::is4xx(f.status())) return adminError("admin_rejected");
        if (chatnet::isNetworkKind(f)) return adminError("admin_network_error");
        return adminError("admin_failed");
    });
}

// An empty body is a success for these; a refusal gets the operation's code.
void adminRefusedAs(const json::Value& body, const char* code) {
    // The null test comes first, so a reply without content never counts as a refusal. Methods
    // that need data from the reply cannot use this helper and test for null themselves.
    if (!body.isNull() && chatnet::isRefusal(body)) throw adminError(code);
}

// Stands for the other person when the mock has no dev chat. Its account id is repeated in the
// mock's blockUser, so the two must change together or a blocked demo person loses the name.
ChatParticipant adminDemoParticipant() {
    ChatParticipant p;
    p.publicAccountId = QStringLiteral("KX-N7R4HD");
    p.displayName = p.safeName = tr2(QStringLiteral("نور حسن"), QStringLiteral("Nour Hassan"));
    return p;
}

}  // namespace

QCoro::Task<std::vector<ChatParticipant>> HttpChatConversationAdminRepository::fetchParticipants(QString conversationId) {
    // Keeps the repository alive while the coroutine is suspended, since a member coroutine holds
    // only a bare this pointer. It must be taken before the first co_await; the other HTTP methods
    // do the same.
    auto self = shared_from_this();
    HttpRequest req = adminRequest("GET", adminConversationPath(conversationId));
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    // A read has nothing to show without a body, so null is an error here, unlike in the writes
    // that go through adminRefusedAs.
    if (r.body.isNull() || chatnet::isRefusal(r.body)) throw adminError("admin_unavailable");
    const json::Value& list = ContractRead::objectDataOf(r.body)["participants"];
    std::vector<ChatParticipant> out;
    // A reply whose participants are missing or not an array yields an empty list, not an
    // exception.
    if (!list.isArray()) co_return out;
    for (const json::Value& e : list.toArray()) {
        if (!e.isObject()) continue;
        // The try is inside the loop so that one entry the parser rejects costs only itself: of
        // three entries with a malformed second one, the first and third are still returned in
        // order.
        try {
            out.push_back(ChatParticipant::fromJson(e));
        } catch (const std::exception&) {
        }
    }
    co_return out;
}

QCoro::Task<std::vector<BlockedUser>> HttpChatConversationAdminRepository::fetchBlockedUsers() {
    auto self = shared_from_this();
    HttpRequest req = adminRequest("GET", QStringLiteral("/api/v1/chat/users/blocked"));
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    if (r.body.isNull() || chatnet::isRefusal(r.body)) throw adminError("admin_unavailable");
    co_return BlockedUsersPage::fromJson(r.body).users;
}

QCoro::Task<> HttpChatConversationAdminRepository::blockUser(QString publicAccountId) {
    auto self = shared_from_this();
    // Blocking and unblocking share one path and differ by method: POST with an empty object
    // blocks, DELETE without a body unblocks.
    HttpRequest req = adminRequest("POST", adminUserPath(publicAccountId), json::Object{});
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_rejected");
}

QCoro::Task<> HttpChatConversationAdminRepository::unblockUser(QString publicAccountId) {
    auto self = shared_from_this();
    HttpRequest req = adminRequest("DELETE", adminUserPath(publicAccountId));
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_rejected");
}

QCoro::Task<> HttpChatConversationAdminRepository::reportConversation(QString conversationId, ConversationReportCategory category,
                                                                      std::optional<QString> reason) {
    auto self = shared_from_this();
    json::Object body{{QStringLiteral("category"), conversationReportCategoryWire(category)}};
    // The reason is optional twice over: it may be unset, or blank after trimming, and both leave
    // the key out. "  spam " is sent as "spam", while "   " sends the category alone.
    if (reason && !reason->trimmed().isEmpty()) body.insert(QStringLiteral("reason"), reason->trimmed());
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/report"), body);
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_rejected");
}

QCoro::Task<> HttpChatConversationAdminRepository::deleteConversationForMe(QString conversationId) {
    auto self = shared_from_this();
    HttpRequest req = adminRequest("DELETE", adminConversationPath(conversationId));
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    // A refusal in the body is reported as "admin_failed" here, whereas blocking, unblocking and
    // reporting use "admin_rejected". A 4xx status never gets this far, because sendAdmin has
    // already turned it into its own code.
    adminRefusedAs(r.body, "admin_failed");
}

QCoro::Task<> HttpChatConversationAdminRepository::setConversationPinned(QString conversationId, bool pinned) {
    auto self = shared_from_this();
    // The wanted state travels in the body, so one endpoint both pins and unpins, and repeating a
    // call sends the same state again instead of toggling it.
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/pin"),
                                                               json::Object{{QStringLiteral("pinned"), pinned}});
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_failed");
}

QCoro::Task<> HttpChatConversationAdminRepository::setConversationMarkedUnread(QString conversationId, bool unread) {
    auto self = shared_from_this();
    // Works like pinning: the flag states the wanted result, and false clears the mark through the
    // same path.
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/unread"),
                                                               json::Object{{QStringLiteral("unread"), unread}});
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_failed");
}

QCoro::Task<bool> HttpChatConversationAdminRepository::setConversationMuted(QString conversationId, bool muted) {
    auto self = shared_from_this();
    // The endpoint mutes by default, so muting sends an empty object and only the reverse needs a
    // key. The body never carries a "muted" field; that name appears only in the reply.
    const json::Object body = muted ? json::Object{} : json::Object{{QStringLiteral("unmute"), true}};
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/mute"), body);
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    // The result is read from the reply, so an empty body is a failure here, although the other
    // writes accept one.
    if (r.body.isNull() || chatnet::isRefusal(r.body)) throw adminError("admin_failed");
    const json::Value& flag = r.body["data"]["muted"];
    // The server's answer wins over the request. Asking for true and receiving
    // {"data":{"muted":false}} returns false, while a reply without a boolean there returns the
    // requested true.
    co_return flag.isBool() ? flag.toBool() : muted;
}

QCoro::Task<> HttpChatConversationAdminRepository::archiveConversation(QString conversationId) {
    auto self = shared_from_this();
    // Archiving sends no body at all; unarchiveConversation posts to this same path and is told
    // apart only by its "unarchive" flag.
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/archive"));
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_failed");
}

QCoro::Task<> HttpChatConversationAdminRepository::unarchiveConversation(QString conversationId) {
    auto self = shared_from_this();
    HttpRequest req = adminRequest("POST", adminConversationPath(conversationId) + QStringLiteral("/archive"),
                                                               json::Object{{QStringLiteral("unarchive"), true}});
    const HttpResponse r = co_await sendAdmin(client_, std::move(req));
    adminRefusedAs(r.body, "admin_failed");
}

QCoro::Task<std::vector<ChatParticipant>> MockChatConversationAdminRepository::fetchParticipants(QString conversationId) {
    // Without a dev chat there is no conversation to look up, so any id gets the same demo person.
    if (!list_) co_return std::vector<ChatParticipant>{adminDemoParticipant()};
    // The other person of the conversation, by the account and name its row shows; a deal chat's
    // is the deal samples' seller, Mona Adel. A group's members have no accounts in the samples.
    auto fetch = list_->fetchConversation(conversationId);
    const ChatConversation c = co_await std::move(fetch);
    // The account is settled in steps: the conversation's own id first, then the fixed seller for
    // a deal chat that has none, and otherwise an empty list. An id that is present but empty also
    // ends in the empty list, because the fallback only replaces an unset one.
    std::optional<QString> account = c.publicAccountId;
    if (!account && c.type == ChatConversationType::dealChat) account = QStringLiteral("KX-7Q4M2B");
    if (!account || account->isEmpty()) co_return std::vector<ChatParticipant>{};
    ChatParticipant p;
    p.publicAccountId = *account;
    // A named sample account takes precedence over the name on the conversation. If neither
    // supplies one, the display name stays as constructed, and safeName simply follows it.
    if (const std::optional<SampleAccount> known = sampleAccount(*account); known && !known->nameAr.isEmpty())
        p.displayName = tr2(known->nameAr, known->nameEn);
    else if (c.displayName)
        p.displayName = c.displayName;
    p.safeName = p.displayName;
    co_return std::vector<ChatParticipant>{p};
}

QCoro::Task<std::vector<BlockedUser>> MockChatConversationAdminRepository::fetchBlockedUsers() {
    // With a dev chat, its stored accounts are the whole answer and blocked_ is not consulted. An
    // account that is not among the named samples is still listed, by its id alone.
    if (list_) {
        auto read = list_->blockedAccounts();
        const QStringList accounts = co_await std::move(read);
        std::vector<BlockedUser> out;
        for (const QString& account : accounts) {
            BlockedUser u;
            u.publicAccountId = account;
            if (const std::optional<SampleAccount> known = sampleAccount(account); known && !known->nameAr.isEmpty())
                u.displayName = tr2(known->nameAr, known->nameEn);
            out.push_back(u);
        }
        co_return out;
    }
    // Hands out a copy, so the caller can change its list without touching the mock's.
    co_return std::vector<BlockedUser>(blocked_);
}

QCoro::Task<> MockChatConversationAdminRepository::blockUser(QString publicAccountId) {
    // Kept with the dev chat, so the block outlasts a restart as its other samples do.
    if (list_) {
        auto set = list_->setBlocked(publicAccountId, true);
        co_await std::move(set);
        co_return;
    }
    // Keeps at most one entry per account, so blocking the same person twice leaves one row. This
    // is reached only without a dev chat, as the branch above has already returned.
    for (const auto& u : blocked_)
        if (u.publicAccountId == publicAccountId) co_return;
    BlockedUser u;
    u.publicAccountId = publicAccountId;
    // Only the demo person has a known name in this mode; other accounts are stored with the id
    // alone.
    if (publicAccountId == u"KX-N7R4HD") u.displayName = adminDemoParticipant().displayName;
    blocked_.push_back(u);
}

QCoro::Task<> MockChatConversationAdminRepository::unblockUser(QString publicAccountId) {
    if (list_) {
        auto set = list_->setBlocked(publicAccountId, false);
        co_await std::move(set);
        co_return;
    }
    // Removing an account that was never blocked matches nothing and still succeeds.
    std::erase_if(blocked_, [&](const BlockedUser& u) { return u.publicAccountId == publicAccountId; });
    co_return;
}

QCoro::Task<> MockChatConversationAdminRepository::deleteConversationForMe(QString conversationId) {
    deleted_.insert(conversationId);
    // Deletion takes the conversation out of the dev chat altogether, whereas archiving only sets
    // a flag on it that can be cleared again.
    if (list_) list_->removeConversation(conversationId);
    // With no co_await in the body, this statement is what makes the function a coroutine and so
    // gives the caller a task that completes.
    co_return;
}

QCoro::Task<> MockChatConversationAdminRepository::setConversationPinned(QString conversationId, bool pinned) {
    // The new value is captured by copy, so the change does not refer back to this coroutine's
    // frame. Without a dev chat the call succeeds and changes no list.
    if (list_) list_->changeConversation(conversationId, [pinned](ChatConversation& c) { c.isPinned = pinned; });
    co_return;
}

QCoro::Task<> MockChatConversationAdminRepository::setConversationMarkedUnread(QString conversationId, bool unread) {
    if (list_) list_->changeConversation(conversationId, [unread](ChatConversation& c) { c.isMarkedUnread = unread; });
    co_return;
}

QCoro::Task<bool> MockChatConversationAdminRepository::setConversationMuted(QString conversationId, bool muted) {
    muted_[conversationId] = muted;
    if (list_) list_->changeConversation(conversationId, [muted](ChatConversation& c) { c.isMuted = muted; });
    // Nothing can overrule the request here, so the result is the argument, in contrast to the
    // HTTP version, where the server's flag decides.
    co_return muted;
}

QCoro::Task<> MockChatConversationAdminRepository::archiveConversation(QString conversationId) {
    archived_.insert(conversationId);
    // The conversation stays in the dev chat with the flag set, which lets unarchiveConversation
    // restore it by clearing that flag.
    if (list_) list_->changeConversation(conversationId, [](ChatConversation& c) { c.isArchivedForMe = true; });
    co_return;
}

QCoro::Task<> MockChatConversationAdminRepository::unarchiveConversation(QString conversationId) {
    archived_.remove(conversationId);
    if (list_) list_->changeConversation(conversationId, [](ChatConversation& c) { c.isArchivedForMe = false; });
    co_return;
}
