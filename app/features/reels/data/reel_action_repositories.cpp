#include "app/features/reels/data/reel_action_repositories.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/reels/actions/reel_action_samples.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/mapped_send.h"

namespace {

// The request starts without a body; reportReel is the one caller that adds one.
HttpRequest actionRequest(const char* method, QString path) {
    HttpRequest r;
    r.method = method;
    r.path = std::move(path);
    return r;
}

// A reply without a body, or with anything but `success` false, is a success.
bool actionRejected(const HttpResponse& reply) {
    // Only a real boolean false rejects: a body with success set to 0 or to the text "false"
    // passes as accepted.
    const json::Value& success = reply.body["success"];
    return reply.body.isObject() && success.isBool() && !success.toBool();
}

// E is an exception type built from a QString code, named by the caller since it cannot be
// deduced. A failed request gives the prefix followed by the failure kind's name, while a reply
// that arrives but says no gives the rejected code alone.
template <class E>
QCoro::Task<> sendAction(std::shared_ptr<HttpClient> client, HttpRequest request, const char* failedPrefix, const char* rejected) {
    // The lambda captures by reference, which holds because failedPrefix lives in this coroutine's
    // frame until the awaited send is over. Starting the send without awaiting it here would break
    // that.
    auto sending = sendMapped(client, std::move(request), [&](const HttpFailure& f) {
        return E(QString::fromLatin1(failedPrefix) + QString::fromLatin1(HttpFailure::kindName(f.kind())));
    });
    HttpResponse reply = co_await std::move(sending);
    if (actionRejected(reply)) throw E(QString::fromLatin1(rejected));
}

// The reaction, bookmark, click, report, share and repost paths all start from this one, so the
// reel id goes through pathSegment in a single place.
QString reelsPath(const QString& reelId) { return QStringLiteral("/api/v1/reels/") + pathSegment(reelId); }

}  // namespace

// ---- reaction types --------------------------------------------------------------------

QCoro::Task<std::vector<ReactionType>> HttpReactionTypesRepository::fetchTypes() {
    // Declared outside the try because the checks after it read the body.
    HttpResponse reply;
    try {
        reply = co_await client_->send(actionRequest("GET", QStringLiteral("/api/v1/reactions/types")));
    } catch (const HttpFailure& f) {
        const int status = f.status();
        // A 403 or 404 is unavailable even when the kind is a time-out. Otherwise a time-out, a
        // lost connection, no status or 500 and above counts as network: a 503 is network, a 401
        // with another kind is unavailable.
        const bool network = status != 404 && status != 403 &&
                             (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError || status <= 0 || status >= 500);
        throw ReactionTypesException(QString::fromLatin1(network ? "reaction_types_network_error" : "reaction_types_unavailable"));
    }
    // Null and non-object bodies are told apart only by the text after the
    // malformed_reaction_types prefix, so code that sorts these errors should match the prefix and
    // not the whole string.
    if (reply.body.isNull()) throw ReactionTypesException(QStringLiteral("malformed_reaction_types: empty response body"));
    if (!reply.body.isObject())
        throw ReactionTypesException(QStringLiteral("malformed_reaction_types: the reply is not a JSON object"));
    ReactionTypesResponse response;
    try {
        // Whatever standard exception the parser throws becomes a malformed code with its message,
        // so callers have one exception type to handle.
        response = ReactionTypesResponse::fromJson(reply.body.toObject());
    } catch (const std::exception& e) {
        throw ReactionTypesException(QStringLiteral("malformed_reaction_types: ") + QString::fromUtf8(e.what()));
    }
    // A readable reply without success shares its code with a refused request, so the two look
    // alike to the caller.
    if (!response.success) throw ReactionTypesException(QStringLiteral("reaction_types_unavailable"));
    // The list is a member of a local, which is not moved implicitly, so the move avoids copying
    // it.
    co_return std::move(response.types);
}

// Builds the type at each call instead of keeping a constant, so its label follows the active
// language.
ReactionType FallbackReactionTypesRepository::like() {
    // The values are matched to the struct's fields by position, so a change in the field order
    // must be made here as well. The second code point in the icon is the variation selector that
    // asks for the colour emoji form of the heart.
    return ReactionType{kReactionLike, QStringLiteral("GENERAL"), QStringLiteral("\u2764\uFE0F"), tr2(QStringLiteral("أعجبني"), QStringLiteral("I liked it")),
                        QStringLiteral("Like"), 1, 100.0};
}

// ---- reactions and saves -----------------------------------------------------------------

QString HttpReelReactionReporter::reactionPath(const QString& reelId, const QString& code) {
    // Reel and code both sit in the path and no body is sent: reel r1 with code X gives
    // /api/v1/reels/r1/reactions/X, provided pathSegment leaves both as they are.
    return reelsPath(reelId) + QStringLiteral("/reactions/") + pathSegment(code);
}

// Adding and removing use the same path and differ only in the verb. By HTTP's rules PUT and
// DELETE are idempotent, so repeating one is meant to leave the same state as sending it once.
QCoro::Task<> HttpReelReactionReporter::addReaction(QString reelId, QString code) {
    co_await sendAction<ReelReactionException>(client_, actionRequest("PUT", reactionPath(reelId, code)), "reaction_request_failed: ",
                                               "reaction_rejected");
}

QCoro::Task<> HttpReelReactionReporter::removeReaction(QString reelId, QString code) {
    co_await sendAction<ReelReactionException>(client_, actionRequest("DELETE", reactionPath(reelId, code)),
                                               "reaction_request_failed: ", "reaction_rejected");
}

QString HttpReelBookmarkReporter::bookmarkPath(const QString& reelId) { return reelsPath(reelId) + QStringLiteral("/bookmark"); }

// Works as the reactions do, with PUT to set and DELETE to clear, but raises its own exception
// type and codes, so a caller can tell a failed save from a failed reaction.
QCoro::Task<> HttpReelBookmarkReporter::save(QString reelId) {
    co_await sendAction<ReelBookmarkException>(client_, actionRequest("PUT", bookmarkPath(reelId)), "bookmark_request_failed: ",
                                               "bookmark_rejected");
}

QCoro::Task<> HttpReelBookmarkReporter::unsave(QString reelId) {
    co_await sendAction<ReelBookmarkException>(client_, actionRequest("DELETE", bookmarkPath(reelId)), "bookmark_request_failed: ",
                                               "bookmark_rejected");
}

// ---- the viewer's actions on a member's reel ------------------------------------------------

namespace {
// The switch has no default, so a compiler that checks enum switches can point out a new code left
// without a name. The unknown case, and a value outside the enum, end at the last return.
const char* userReelCodeName(UserReelErrorCode c) {
    switch (c) {
        case UserReelErrorCode::kycRequired: return "kycRequired";
        case UserReelErrorCode::quotaExceeded: return "quotaExceeded";
        case UserReelErrorCode::durationTooLong: return "durationTooLong";
        case UserReelErrorCode::featureOff: return "featureOff";
        case UserReelErrorCode::uploadFailed: return "uploadFailed";
        case UserReelErrorCode::unknown: break;
    }
    return "unknown";
}
}  // namespace

// The text is put together once here, for example
// "UserReelException(UserReelErrorCode.quotaExceeded)".
UserReelException::UserReelException(UserReelErrorCode code)
    : code_(code), what_(std::string("UserReelException(UserReelErrorCode.") + userReelCodeName(code) + ")") {}

// The server's own code is tested before the status where both could apply: a 404 that carries the
// KYC code gives kycRequired, a bare 404 gives featureOff. A 429 gives quotaExceeded unless the
// KYC code is present, even with the duration code, as that test comes later.
UserReelException HttpUserReelRepository::mapError(const HttpFailure& f) {
    // Stays empty when no reply came or the body has no error object; no code test matches then
    // and the status alone decides.
    QString code;
    if (f.response() && f.response()->body.isObject() && f.response()->body["error"].isObject())
        code = f.response()->body["error"]["code"].toString();
    if (code == QLatin1String("USER_REEL_KYC_REQUIRED")) return UserReelException(UserReelErrorCode::kycRequired);
    if (code == QLatin1String("USER_REEL_DAILY_QUOTA_EXCEEDED") || f.status() == 429)
        return UserReelException(UserReelErrorCode::quotaExceeded);
    if (code == QLatin1String("USER_REEL_DURATION_TOO_LONG")) return UserReelException(UserReelErrorCode::durationTooLong);
    if (f.status() == 404) return UserReelException(UserReelErrorCode::featureOff);
    return UserReelException(UserReelErrorCode::unknown);
}

// Lenient by design of its checks: a field that is missing or not a string keeps its default and
// nothing is thrown here, so callers must expect a target without a type, id or slug.
ReelCtaTarget ReelCtaTarget::fromJson(const json::Object& map) {
    ReelCtaTarget t;
    t.clicked = ContractRead::isTrueOf(map[u"clicked"]);
    if (map[u"ctaType"].isString()) t.ctaType = map[u"ctaType"].toString();
    if (map[u"targetId"].isString()) t.targetId = map[u"targetId"].toString();
    if (map[u"targetSlug"].isString()) t.targetSlug = map[u"targetSlug"].toString();
    return t;
}

QCoro::Task<ReelCtaTarget> HttpUserReelRepository::recordCtaClick(QString reelId) {
    HttpResponse reply;
    try {
        auto t = client_->send(actionRequest("POST", reelsPath(reelId) + QStringLiteral("/click")));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    // The click has reached the server by now, but without a data object there is no target to
    // open, so the call still fails with unknown.
    if (!reply.body["data"].isObject()) throw UserReelException(UserReelErrorCode::unknown);
    co_return ReelCtaTarget::fromJson(reply.body["data"].toObject());
}

// Success means only that the send did not fail; the reply's body is not read, unlike in
// sendAction, where a success of false raises an error. recordShare behaves the same way.
QCoro::Task<> HttpUserReelRepository::reportReel(QString reelId, QString category) {
    HttpRequest r = actionRequest("POST", reelsPath(reelId) + QStringLiteral("/report"));
    // The category goes out as given, with no check against a list of known values here.
    r.body = json::Value(json::Object{{QStringLiteral("category"), category}});
    try {
        auto t = client_->send(std::move(r));
        co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

QCoro::Task<> HttpUserReelRepository::recordShare(QString reelId) {
    try {
        co_await client_->send(actionRequest("POST", reelsPath(reelId) + QStringLiteral("/share")));
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

// One method serves both directions: true posts the repost, false deletes it on the same path.
QCoro::Task<RepostResult> HttpUserReelRepository::setRepost(QString reelId, bool reposted) {
    HttpResponse reply;
    try {
        reply = co_await client_->send(actionRequest(reposted ? "POST" : "DELETE", reelsPath(reelId) + QStringLiteral("/repost")));
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    // This refers into reply, so reply has to outlive the reads below.
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) throw UserReelException(UserReelErrorCode::unknown);
    RepostResult out;
    // A missing count or one that is not an integer becomes 0 and does not fail the call.
    out.repostCount = data["repostCount"].toInt64().value_or(0);
    // Taken from the reply and not from the argument, so the caller learns the state the server
    // reports, which may differ from the one asked for.
    out.reposted = ContractRead::isTrueOf(data["reposted"]);
    co_return out;
}

// Succeeds without a request and fills only the clicked flag and the slug, so the type and id keep
// their defaults.
QCoro::Task<ReelCtaTarget> MockUserReelRepository::recordCtaClick(QString reelId) {
    ReelCtaTarget target;
    target.clicked = true;
    target.targetSlug = reelSampleCtaSlug(reelId);
    co_return target;
}

QCoro::Task<RepostResult> MockUserReelRepository::setRepost(QString reelId, bool reposted) {
    if (reposted) reposted_.insert(reelId);
    else reposted_.remove(reelId);
    // The count stands for this viewer's repost alone: 1 after reposting, 0 after undoing it.
    co_return RepostResult{reposted ? 1 : 0, reposted};
}

// Any exception from the share service is swallowed, so a caller can await this without a handler
// but cannot learn from it whether the share went through.
QCoro::Task<> PluginReelSharer::share(QWidget* context, QString text) {
    try {
        co_await service_->shareText(context, std::move(text));
    } catch (...) {
    }
}

const di::Provider<std::shared_ptr<ReactionTypesRepository>> reactionTypesRepositoryProvider{
    "reactionTypesRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReactionTypesRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReactionTypesRepository>(ref.watch(dioProvider));
        return std::make_shared<FallbackReactionTypesRepository>();
    }};

const di::Provider<std::shared_ptr<ReelReactionReporter>> reelReactionReporterProvider{
    "reelReactionReporterProvider", [](di::Ref& ref) -> std::shared_ptr<ReelReactionReporter> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelReactionReporter>(ref.watch(dioProvider));
        return std::make_shared<NoopReelReactionReporter>();
    }};

const di::Provider<std::shared_ptr<ReelBookmarkReporter>> reelBookmarkReporterProvider{
    "reelBookmarkReporterProvider", [](di::Ref& ref) -> std::shared_ptr<ReelBookmarkReporter> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelBookmarkReporter>(ref.watch(dioProvider));
        return std::make_shared<NoopReelBookmarkReporter>();
    }};

const di::Provider<std::shared_ptr<UserReelRepository>> userReelRepositoryProvider{
    "userReelRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<UserReelRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpUserReelRepository>(ref.watch(dioProvider));
        // The sample reels are built from the dev media and handed over when the repository is
        // made.
        return std::make_shared<MockUserReelRepository>(sampleMyUserReels(ref.watch(reelDevMediaProvider)));
    }};

namespace feed {

const di::FutureProvider<MyUserReelsPage> myUserReelsProvider{
    "feed::myUserReelsProvider",
    [](di::Ref& ref) {
        // The repository is a parameter and not a capture: parameters are moved into the
        // coroutine's frame, while captures would die with this temporary lambda at the end of the
        // statement and leave a suspended coroutine reading freed memory.
        return [](std::shared_ptr<UserReelRepository> repo) -> QCoro::Task<MyUserReelsPage> {
            auto task = repo->listMine(50);
            co_return co_await std::move(task);
        }(ref.watch(userReelRepositoryProvider));
    },
    /*autoDispose=*/true};

}  // namespace feed

const di::Provider<std::shared_ptr<ReelSharer>> reelSharerProvider{
    "reelSharerProvider",
    [](di::Ref& ref) -> std::shared_ptr<ReelSharer> { return std::make_shared<PluginReelSharer>(ref.watch(platform::shareServiceProvider)); }};

const di::FutureProvider<std::vector<ReactionType>> reactionTypesProvider{
    "reactionTypesProvider", [](di::Ref& ref) {
        // The coroutine holds the repository it runs on.
        return [](std::shared_ptr<ReactionTypesRepository> repo) -> QCoro::Task<std::vector<ReactionType>> {
            // Errors are not caught here, so a ReactionTypesException from the fetch leaves
            // through the provider's task.
            co_return co_await repo->fetchTypes();
        }(ref.watch(reactionTypesRepositoryProvider));
    }};
