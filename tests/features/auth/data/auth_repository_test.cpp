/*
 * Checks how sign-in, restore and logout respond to server replies, and how failures become short
 * error codes. The HTTP tests share a fixture: a fake backend holds scripted replies, the
 * repository reaches it through a client and a refresher that use one in-memory session storage,
 * and the test then inspects the result or thrown code, the storage and the request log. Queued
 * replies are used up in order, so the order of calls in a test matters. The other tests cover the
 * error table, the device key, the choice of repository per environment and the mock repository.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/auth/data/auth_error_mapper.h"
#include "app/features/auth/data/auth_repository_provider.h"
#include "app/features/auth/data/auth_exceptions.h"
#include "app/features/auth/data/http_auth_repository.h"
#include "app/features/auth/data/mock_auth_repository.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Status 0 stands for a failure with no response at all, so the body is ignored and not parsed.
// Any other status wraps the parsed body in a response, which lets a mapper see both the status
// and the error code.
HttpFailure failure(HttpFailure::Kind kind, int status, const char* body) {
    if (status == 0) return HttpFailure(kind, {}, std::nullopt, {});
    HttpResponse r;
    r.status = status;
    r.body = json::parse(body).value;
    return HttpFailure(kind, {}, r, {});
}

// Each row runs one mapper on a built failure and names the code expected. The status can outrank
// the body: for send-otp, OTP_RATE_LIMITED gives rate_limited at 429 but network_error at 503. One
// body can also mean different things per call: VALIDATION_ERROR is invalid_phone for send-otp,
// invalid_otp for verify-otp and pin_incorrect for the PIN login. A 404 means session_expired to
// forMe but unknown_error to forRefresh.
TEST(AuthErrorMapper, Table) {
    using K = HttpFailure::Kind;
    using M = QString (*)(const HttpFailure&);
    struct Case {
        // A plain function pointer, so that rows for different calls fit in one table.
        M mapper;
        K kind;
        int status;
        const char* body;
        const char* code;
    };
    const auto refusal = [](const char* code) {
        static std::vector<std::string> keep;
        keep.push_back(std::string(R"({"success":false,"error":{"code":")") + code + "\"}}");
        return keep.back().c_str();
    };
    // One send-otp row pairs success true with VALIDATION_ERROR and expects unknown_error: the
    // error code counts only in a body that reports failure.
    const Case cases[] = {
        {&AuthErrorMapper::forSendOtp, K::ReceiveTimeout, 0, "", "network_error"},
        {&AuthErrorMapper::forSendOtp, K::ConnectionError, 0, "", "network_error"},
        {&AuthErrorMapper::forSendOtp, K::BadResponse, 503, refusal("OTP_RATE_LIMITED"), "network_error"},
        {&AuthErrorMapper::forSendOtp, K::BadResponse, 429, refusal("OTP_RATE_LIMITED"), "rate_limited"},
        {&AuthErrorMapper::forSendOtp, K::BadResponse, 400, refusal("VALIDATION_ERROR"), "invalid_phone"},
        {&AuthErrorMapper::forSendOtp, K::BadResponse, 400, R"({"success":true,"error":{"code":"VALIDATION_ERROR"}})", "unknown_error"},
        {&AuthErrorMapper::forVerifyOtp, K::BadResponse, 400, refusal("OTP_INVALID_OR_EXPIRED"), "invalid_otp"},
        {&AuthErrorMapper::forVerifyOtp, K::BadResponse, 400, refusal("SOMETHING_ELSE"), "unknown_error"},
        {&AuthErrorMapper::forVerifyOtp, K::BadResponse, 403, refusal("ACCOUNT_FROZEN"), "account_frozen"},
        {&AuthErrorMapper::forVerifyOtp, K::BadResponse, 422, refusal("VALIDATION_ERROR"), "invalid_otp"},
        {&AuthErrorMapper::forLoginPin, K::BadResponse, 400, refusal("PIN_INCORRECT"), "pin_incorrect"},
        {&AuthErrorMapper::forLoginPin, K::BadResponse, 423, refusal("LOCKED"), "pin_locked"},
        {&AuthErrorMapper::forLoginPin, K::BadResponse, 400, refusal("LOGIN_CHALLENGE_INVALID"), "login_expired"},
        {&AuthErrorMapper::forLoginPin, K::BadResponse, 400, refusal("VALIDATION_ERROR"), "pin_incorrect"},
        {&AuthErrorMapper::forMe, K::BadResponse, 401, "{}", "session_expired"},
        {&AuthErrorMapper::forMe, K::BadResponse, 404, refusal("ANYTHING"), "session_expired"},
        {&AuthErrorMapper::forMe, K::BadResponse, 403, "{}", "unknown_error"},
        {&AuthErrorMapper::forRefresh, K::BadResponse, 401, "{}", "session_expired"},
        {&AuthErrorMapper::forRefresh, K::BadResponse, 404, "{}", "unknown_error"},
        {&AuthErrorMapper::forRefresh, K::BadResponse, 500, "{}", "network_error"},
    };
    // The status and body are streamed because all rows share this one expectation; without them a
    // failure would not show which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(c.mapper(failure(c.kind, c.status, c.body)), QString::fromLatin1(c.code)) << c.status << ' ' << c.body;
}

// The reply carries no name and a kyc_level of 1. The verify test relies on both: the name has to
// come from the draft, and level 1 has to read as verified.
const char* kSignedIn = R"({"success":true,"data":{"is_new":false,"access_token":"a1","refresh_token":"r1",
    "expires_in":900,"pin_set":false,"user":{"id":"u-9","phone":"+201001234567","role":"user","kyc_level":1}}})";

// GoogleTest builds a new fixture object for each test, so scripted replies, stored tokens and
// device keys do not carry over from one test to the next.
class HttpAuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        storage = std::make_shared<MemorySessionStorage>();
        // The refresher gets a plain client of its own, apart from the one the repository uses,
        // but shares the storage with it, so tokens it rotates are the ones later requests carry.
        auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage);
        client = buildDioClient(apiClientOptions(backend->baseUrl()), std::make_shared<ForcedLogoutSignal>(), [] {},
                                storage, refresher);
        keys = std::make_shared<MemoryProtectedStore>();
        repo = std::make_shared<HttpAuthRepository>(client, storage, std::make_shared<SecureLoginDeviceKeyStore>(keys));
    }
    // Runs the task to its end and turns a thrown AuthException into its code. A task that
    // finishes normally gives "(none)", so a missing refusal shows up as a readable mismatch.
    // Exceptions of other types pass through and fail the test.
    QString codeOf(QCoro::Task<AuthSession> task) {
        try {
            runTask(std::move(task));
        } catch (const AuthException& e) {
            return e.code();
        }
        return QStringLiteral("(none)");
    }
    // Declared first and therefore destroyed last, after the fixture has let go of the client and
    // repository that talk to it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemorySessionStorage> storage;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MemoryProtectedStore> keys;
    std::shared_ptr<HttpAuthRepository> repo;
};

// The resulting user is put together from two sources: id and check status from the server reply,
// name and user type from the registration draft. The request body is checked too, since the draft
// name and the device key must reach the server.
TEST_F(HttpAuthTest, VerifyOtpStoresTheSessionInOneWriteAndSendsTheDeviceKey) {
    backend->on("POST", "/api/v1/auth/verify-otp", FakeReply::json(200, kSignedIn));
    RegistrationDraft draft{QStringLiteral("Mona Adel"), UserType::merchant, QStringLiteral("01001234567"), CountryCode::eg};
    const AuthSession s = runTask(repo->verifyOtp(QStringLiteral("123456"), CountryCode::eg, draft, QStringLiteral("01001234567")));
    EXPECT_FALSE(s.pinSet);
    EXPECT_EQ(s.user.userId, QStringLiteral("u-9"));
    EXPECT_EQ(s.user.displayName, QStringLiteral("Mona Adel"));
    EXPECT_EQ(s.user.userType, UserType::merchant);
    EXPECT_EQ(s.user.kycStatus, KycStatus::verified);
    EXPECT_EQ(storage->calls.last(), QStringLiteral("writeSession"));
    EXPECT_EQ(storage->token, QStringLiteral("a1"));

    const json::Value sent = json::parse(backend->log().last().body).value;
    EXPECT_EQ(sent["otp"].toString(), QStringLiteral("123456"));
    EXPECT_EQ(sent["name"].toString(), QStringLiteral("Mona Adel"));
    EXPECT_FALSE(sent.toObject().contains(u"device_label"));
    // The key sent must be 64 lower-case hex digits and equal to what the protected store now
    // holds; otherwise a later sign-in would present a different key from the one the server saw.
    const QString key = sent["device_key"].toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(key).hasMatch());
    EXPECT_EQ(keys->value(QString::fromLatin1(SecureLoginDeviceKeyStore::kKey)), key);
}

// Five queued replies meet five calls in order. The same error code gives invalid_otp at 400 but
// network_error at 503, and a 200 whose body does not hold a usable result also counts as
// network_error, not as a session.
TEST_F(HttpAuthTest, VerifyOtpRefusalsAndPinChallenges) {
    backend->queue("POST", "/api/v1/auth/verify-otp",
                   FakeReply::json(400, R"({"success":false,"error":{"code":"OTP_INVALID_OR_EXPIRED"}})"));
    backend->queue("POST", "/api/v1/auth/verify-otp", FakeReply::json(503, R"({"success":false,"error":{"code":"OTP_INVALID_OR_EXPIRED"}})"));
    backend->queue("POST", "/api/v1/auth/verify-otp", FakeReply::json(200, R"({"success":true,"data":{"pin_required":true,"login_challenge":""}})"));
    backend->queue("POST", "/api/v1/auth/verify-otp", FakeReply::json(200, R"({"success":false})"));
    backend->queue("POST", "/api/v1/auth/verify-otp", FakeReply::json(401, R"({"success":false})"));
    // Starts a new task on each call, because codeOf takes the task over and runs it to its end.
    const auto verify = [&] { return repo->verifyOtp(QStringLiteral("1"), CountryCode::eg, std::nullopt, QStringLiteral("01001234567")); };
    EXPECT_EQ(codeOf(verify()), QStringLiteral("invalid_otp"));
    EXPECT_EQ(codeOf(verify()), QStringLiteral("network_error"));
    EXPECT_EQ(codeOf(verify()), QStringLiteral("network_error"));
    EXPECT_EQ(codeOf(verify()), QStringLiteral("network_error"));
    EXPECT_EQ(codeOf(verify()), QStringLiteral("unknown_error"));  // an auth path: never refreshed
    EXPECT_EQ(backend->count("POST", "/api/v1/auth/refresh"), 0);

    // With the queue used up, this standing reply answers. The PIN challenge arrives as a 200 but
    // must surface as LoginPinRequired, carrying ch-1 for the PIN step, and ADD_FAILURE catches a
    // call that returns normally.
    backend->on("POST", "/api/v1/auth/verify-otp",
                FakeReply::json(200, R"({"success":true,"data":{"pin_required":true,"login_challenge":"ch-1"}})"));
    try {
        runTask(verify());
        ADD_FAILURE();
    } catch (const LoginPinRequired& e) {
        EXPECT_EQ(e.challenge(), QStringLiteral("ch-1"));
    }
    // The PIN is still outstanding at this point, so no token may have been stored.
    EXPECT_FALSE(storage->token);
}

// The cases run in sequence on one fixture and lean on what earlier ones left: the second uses the
// session the first kept, and the success case reuses the 200 refresh reply set up for the 404
// case. Reordering them needs new seeds and replies.
TEST_F(HttpAuthTest, RestoreSessionCases) {
    // The stored phone and status differ on purpose from the /me reply below, so the success case
    // can tell which side each field came from.
    const QString user = QString::fromUtf8(json::serialize(AuthUser{QStringLiteral("u-9"), QStringLiteral("+20100"),
                                                                    QStringLiteral("Mona"), UserType::individual,
                                                                    CountryCode::eg, KycStatus::notStarted,
                                                                    signInCapabilities()}
                                                               .toJson()));
    const char* me = R"({"success":true,"data":{"id":"u-9","phone":"+201001234567","role":"user","kyc_level":2}})";
    const char* tokens = R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})";

    // Unreachable: transient, nothing deleted.
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"), user);
    // A 502 says nothing about whether the refresh token is still good. Restore therefore throws,
    // which a caller can tell apart from the empty result that means signed out.
    backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(502, "{}"));
    EXPECT_THROW(runTask(repo->restoreSession()), RestoreTransientException);
    EXPECT_TRUE(storage->hasSession());

    // Refused refresh: cleared.
    backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(401, "{}"));
    EXPECT_FALSE(runTask(repo->restoreSession()));
    EXPECT_FALSE(storage->token || storage->refreshToken || storage->user);

    // /me answering 404: cleared.
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"), user);
    backend->on("POST", "/api/v1/auth/refresh", FakeReply::json(200, tokens));
    // The refresh succeeds here and only /me refuses, so fresh tokens alone must not keep the
    // session.
    backend->on("GET", "/api/v1/auth/me", FakeReply::json(404, "{}"));
    EXPECT_FALSE(runTask(repo->restoreSession()));
    EXPECT_FALSE(storage->hasSession());

    // No stored user: cleared without a request.
    backend->clearLog();
    // Tokens alone cannot restore a session, as the /me reply holds no display name. The empty log
    // shows that this is decided before any request goes out.
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    storage->user.reset();
    EXPECT_FALSE(runTask(repo->restoreSession()));
    EXPECT_FALSE(storage->refreshToken);
    EXPECT_TRUE(backend->log().isEmpty());

    // Success: new tokens, the server's id, phone and check status over the stored name.
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"), user);
    backend->on("GET", "/api/v1/auth/me", FakeReply::json(200, me));
    const auto s = runTask(repo->restoreSession());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->user.displayName, QStringLiteral("Mona"));
    EXPECT_EQ(s->user.phoneNumber, QStringLiteral("+201001234567"));
    EXPECT_EQ(s->user.kycStatus, KycStatus::verified);
    EXPECT_EQ(storage->refreshToken, QStringLiteral("r2"));
    // The last request is /me, and it must carry the token from the refresh just made, not the
    // seeded a1.
    EXPECT_EQ(backend->log().last().header("Authorization").value_or(""), "Bearer a2");
}

// A 401 on refresh normally clears the session, as in the cases above. Here the store already
// holds r2 when the refusal of r1 arrives, so the refusal concerns a token that is no longer
// current; clearing would sign out a user whose session is still good.
TEST_F(HttpAuthTest, RestoreKeepsASessionThatAnotherRefresherRotated) {
    const QString user = QString::fromUtf8(json::serialize(AuthUser{QStringLiteral("u-9"), QStringLiteral("+20100"),
                                                                    QStringLiteral("Mona"), UserType::individual,
                                                                    CountryCode::eg, KycStatus::notStarted,
                                                                    signInCapabilities()}
                                                               .toJson()));
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"), user);
    // r1 was used elsewhere; its successor reaches the store while our refresh is out.
    backend->on("POST", "/api/v1/auth/refresh", FakeBackend::Handler([this](const FakeRequest&) {
                    storage->refreshToken = QStringLiteral("r2");
                    storage->token = QStringLiteral("a2");
                    return FakeReply::json(401, "{}");
                }));
    backend->on("GET", "/api/v1/auth/me",
                FakeReply::json(200, R"({"success":true,"data":{"id":"u-9","phone":"+2010","role":"user","kyc_level":0}})"));
    const auto s = runTask(repo->restoreSession());
    ASSERT_TRUE(s);
    EXPECT_TRUE(storage->hasSession());
    EXPECT_EQ(storage->refreshToken, QStringLiteral("r2"));
}

// Three logouts: with a stored session, with none, and with the connection dropped. Local data
// must be gone after the first and the last, whatever the server answered.
TEST_F(HttpAuthTest, LogoutPostsWhatIsStoredAndAlwaysClears) {
    backend->on("POST", "/api/v1/auth/logout", FakeReply::json(200, "{}"));
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    runTask(repo->logout());
    EXPECT_EQ(backend->log().last().body, R"({"refresh_token":"r1"})");
    EXPECT_FALSE(storage->token || storage->refreshToken);

    // Nothing is stored any more, yet the request still goes out, with an empty object in place of
    // the refresh token.
    runTask(repo->logout());
    EXPECT_EQ(backend->log().last().body, "{}");

    backend->on("POST", "/api/v1/auth/logout", FakeReply::drop());
    storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
    runTask(repo->logout());
    EXPECT_FALSE(storage->hasSession());
}

TEST_F(HttpAuthTest, SendOtpReadsTheDevelopmentCodeOnlyFromAWholeRecord) {
    backend->queue("POST", "/api/v1/auth/send-otp",
                   FakeReply::json(200, R"({"success":true,"data":{"message":"sent","phone":"+20100","dev_otp":"123456"}})"));
    backend->queue("POST", "/api/v1/auth/send-otp", FakeReply::json(200, R"({"success":true,"data":{"message":"sent","phone":"+20100"}})"));
    // This reply has a dev_otp but no message, so the record is not whole and the code is ignored.
    // The caller sees the same empty result as for the reply before it, which has no code at all.
    backend->queue("POST", "/api/v1/auth/send-otp", FakeReply::json(200, R"({"success":true,"data":{"phone":"+20100","dev_otp":"1"}})"));
    backend->queue("POST", "/api/v1/auth/send-otp",
                   FakeReply::json(429, R"({"success":false,"error":{"code":"OTP_RATE_LIMITED"}})"));
    EXPECT_EQ(runTask(repo->requestOtp(CountryCode::eg, QStringLiteral("01001234567"))), QStringLiteral("123456"));
    EXPECT_EQ(runTask(repo->requestOtp(CountryCode::eg, QStringLiteral("01001234567"))), std::nullopt);
    EXPECT_EQ(runTask(repo->requestOtp(CountryCode::eg, QStringLiteral("01001234567"))), std::nullopt);
    try {
        runTask(repo->requestOtp(CountryCode::eg, QStringLiteral("01001234567")));
        ADD_FAILURE();
    } catch (const AuthException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("rate_limited"));
        EXPECT_STREQ(e.what(), "AuthException(rate_limited)");
    }
    // The number was typed in local form. For Egypt the leading zero gives way to +20, so
    // 01001234567 must be sent as +201001234567.
    EXPECT_EQ(json::parse(backend->log().first().body).value["phone"].toString(), QStringLiteral("+201001234567"));
}

// The seeded key has the right length but upper-case digits, which is enough to reject it. The
// replacement must also be written back, or the next start would find the bad key again.
TEST(LoginDeviceKey, AnUpperCaseStoredKeyIsReplacedAndTheIdIsStable) {
    auto store = std::make_shared<MemoryProtectedStore>();
    store->seed(QString::fromLatin1(SecureLoginDeviceKeyStore::kKey), QString(64, QLatin1Char('A')));
    auto keys = std::make_shared<SecureLoginDeviceKeyStore>(store);
    const QString key = runTask(keys->readOrCreate());
    EXPECT_NE(key, QString(64, QLatin1Char('A')));
    EXPECT_EQ(runTask(keys->readOrCreate()), key);
    EXPECT_EQ(runTask(keys->readOrCreate()), key);  // the held key is handed out, never moved out
    EXPECT_EQ(store->value(QString::fromLatin1(SecureLoginDeviceKeyStore::kKey)), key);
    // The id must depend on the key alone: two calls with one key give the same 64 hex digits.
    EXPECT_EQ(loginDeviceIdOf(key), loginDeviceIdOf(key));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(loginDeviceIdOf(key)).hasMatch());

    auto broken = std::make_shared<MemoryProtectedStore>();
    // Even when the store fails, readOrCreate must still hand out a full-length key instead of
    // passing the storage error on.
    broken->failAll();
    EXPECT_EQ(runTask(std::make_shared<SecureLoginDeviceKeyStore>(broken)->readOrCreate()).size(), 64);
}

// A new container per environment keeps a repository built for one from being handed out for the
// next. Both casts are checked, so staging and prod must get the HTTP repository and not merely
// something other than the mock.
TEST(AuthRepositoryProvider, TheMockIsChosenOnlyInDev) {
    for (AppEnv env : {AppEnv::dev, AppEnv::staging, AppEnv::prod}) {
        SCOPED_TRACE(appEnvName(env).toStdString());
        di::ProviderContainer container(
            {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example.com"), env, false,
                                                           false, false)),
             protectedStoreProvider.overrideWithValue(
                 std::shared_ptr<ProtectedStore>(std::make_shared<MemoryProtectedStore>()))});
        const auto repo = container.read(authRepositoryProvider);
        EXPECT_EQ(dynamic_cast<MockAuthRepository*>(repo.get()) != nullptr, env == AppEnv::dev);
        EXPECT_EQ(dynamic_cast<HttpAuthRepository*>(repo.get()) != nullptr, env != AppEnv::dev);
    }
}

// Walks one mock account through its life: request a code, sign in, restore, log out. The pattern
// limits codes to 100000 through 999999, so there is no leading zero to lose.
TEST(MockAuth, CodesAreSingleUseAndBoundToThePhone) {
    auto storage = std::make_shared<MemorySessionStorage>();
    auto mock = std::make_shared<MockAuthRepository>(storage);
    const QString code = *runTask(mock->requestOtp(CountryCode::eg, QStringLiteral("0100")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]{5}$")).match(code).hasMatch());
    // The wrong phone is refused without using the code up: the next line signs in with the same
    // code and the right phone. Only that success spends it, which is why the third attempt
    // throws.
    EXPECT_THROW(runTask(mock->verifyOtp(code, CountryCode::eg, std::nullopt, QStringLiteral("0101"))), AuthException);
    const AuthSession s = runTask(mock->verifyOtp(code, CountryCode::eg, std::nullopt, QStringLiteral("0100")));
    // No draft was passed, so the mock has no name to use and falls back to the placeholder.
    EXPECT_EQ(s.user.displayName, placeholderDisplayName());
    EXPECT_TRUE(storage->hasSession());
    EXPECT_THROW(runTask(mock->verifyOtp(code, CountryCode::eg, std::nullopt, QStringLiteral("0100"))), AuthException);
    EXPECT_TRUE(runTask(mock->restoreSession()));
    // A phone of spaces only is refused before a code is issued.
    EXPECT_THROW(runTask(mock->requestOtp(CountryCode::eg, QStringLiteral("  "))), AuthException);
    runTask(mock->logout());
    EXPECT_FALSE(runTask(mock->restoreSession()));
}

}  // namespace
