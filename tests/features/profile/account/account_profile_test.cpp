/*
 * Checks how account data is read, merged, edited and fetched below the user interface. The first
 * tests turn JSON replies into an AccountProfile and fill its gaps from the session user. The next
 * ones cover the mock repository, whose name edits live in a separate store that outlasts it. The
 * last ones run the HTTP repository against a loopback backend: a test registers a reply per
 * route, calls the repository, and then reads the resulting profile, the error code or the log of
 * requests.
 */
#include <gtest/gtest.h>

#include "app/core/contracts/public_account_id.h"
#include "app/core/network/dio_client.h"
#include "app/core/samples/sample_world.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/chat/data/presigned_transfer.h"
#include "app/features/profile/account/data/http_profile_repository.h"
#include "app/features/profile/account/data/mock_profile_repository.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

// Reports a body that isn't valid JSON as a failure of its own, so a typing error in a test can't
// pass for a refusal by the reader. It uses EXPECT because ASSERT can't be used in a function that
// returns a value.
json::Value accountJson(const char* text) {
    auto r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value;
}

// A null pointer stands for "no value expected", which keeps a missing field distinct from an
// empty text.
std::optional<QString> accountText(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

TEST(AccountProfileRead, AccountReplyFields) {
    struct Case {
        const char* body;
        // The first usable spelling counts: in row one public_account_id is blank, so
        // accountNumber is taken and trimmed to "KX-ABC123". In row two publicAccountId goes
        // before account_number, giving "KX-1".
        const char* publicId;
        // Trimmed and put in upper case, so " eg " becomes "EG". An empty or null country gives no
        // value.
        const char* iso;
        // Set only for a country the enum knows. "AE" keeps its ISO text but has no CountryCode,
        // so the two fields have to be checked separately.
        std::optional<CountryCode> country;
        // The match is exact in case: "ACTIVE" is recognised, while "active" is left unset and
        // isn't treated as an error.
        std::optional<AccountStatus> status;
        // Fractions are cut off, not rounded: 1.9 gives 1 and 2.0 gives 2. A null or missing level
        // gives 0.
        int level;
    };
    const Case cases[] = {
        {R"({"id":"a","phone":"+20","public_account_id":" ","accountNumber":"  KX-ABC123 "})", "KX-ABC123", nullptr, std::nullopt,
         std::nullopt, 0},
        {R"({"id":"a","phone":"+20","publicAccountId":"KX-1","account_number":"KX-2","country":" eg ","account_status":"ACTIVE"})", "KX-1",
         "EG", CountryCode::eg, AccountStatus::active, 0},
        {R"({"id":"a","phone":"+20","account_number":"KX-2","country":"AE","account_status":"active","kyc_level":2.0})", "KX-2", "AE",
         std::nullopt, std::nullopt, 2},
        {R"({"id":"a","phone":"+20","country":"","account_status":"CLOSURE_PENDING","kyc_level":1.9})", nullptr, nullptr, std::nullopt,
         AccountStatus::closurePending, 1},
        {R"({"id":"a","phone":"+20","country":null,"account_status":"FROZEN","kyc_level":null})", nullptr, nullptr, std::nullopt,
         AccountStatus::frozen, 0},
    };
    for (const Case& c : cases) {
        const AccountProfile p = AccountProfile::fromAccountJson(accountJson(c.body));
        EXPECT_EQ(p.publicAccountId, accountText(c.publicId)) << c.body;
        EXPECT_EQ(p.countryIso, accountText(c.iso)) << c.body;
        EXPECT_EQ(p.countryCode, c.country) << c.body;
        EXPECT_EQ(p.status, c.status) << c.body;
        EXPECT_EQ(p.kycLevel, c.level) << c.body;
        // None of the bodies names a role, so this is the default.
        EXPECT_EQ(p.role, QStringLiteral("USER"));
        EXPECT_FALSE(p.userType);
    }
}

// Optional texts are trimmed, and one that is blank after trimming is treated as missing. The
// verification flag sent as the text "true" counts as false without refusing the reply, unlike
// is_frozen, whose wrong type is refused in the next test.
TEST(AccountProfileRead, TextsTrimmedFlagsStrictAndDates) {
    const AccountProfile p = AccountProfile::fromAccountJson(accountJson(
        R"({"id":"u-1","phone":" +201 ","email":" a@b.eg ","email_verified":"true","pending_email":"  ",
            "email_verification_available":true,"display_name":"  Mona ","first_name":"","last_name":" Adel ",
            "avatar_url":"  ","account_type":" PREMIUM ","is_frozen":true,"role":"ADMIN","created_at":"2026-01-01T00:00:00.000Z"})"));
    EXPECT_EQ(p.phone, QStringLiteral(" +201 "));  // the phone is kept as sent
    EXPECT_EQ(p.email, QStringLiteral("a@b.eg"));
    EXPECT_FALSE(p.emailVerified);  // only the boolean true counts
    EXPECT_FALSE(p.pendingEmail);
    EXPECT_TRUE(p.emailVerificationAvailable);
    EXPECT_EQ(p.displayName, QStringLiteral("Mona"));
    EXPECT_FALSE(p.firstName);
    EXPECT_EQ(p.lastName, QStringLiteral("Adel"));
    EXPECT_FALSE(p.hasAvatar());
    EXPECT_EQ(p.accountType, QStringLiteral("PREMIUM"));
    EXPECT_TRUE(p.isFrozen);
    EXPECT_EQ(p.role, QStringLiteral("ADMIN"));
    ASSERT_TRUE(p.createdAt);
    EXPECT_EQ(p.createdAt->date(), QDate(2026, 1, 1));
    // A date that can't be read only leaves createdAt unset; the rest of the profile is still
    // usable.
    EXPECT_FALSE(AccountProfile::fromAccountJson(accountJson(R"({"id":"a","phone":"1","created_at":"soon"})")).createdAt);
}

// A missing or empty id, or a value of the wrong JSON type in these fields, refuses the whole
// reply instead of falling back to a default. A null is different: the first test shows it
// accepted for the country and the level.
TEST(AccountProfileRead, StrictReadersRefuseWrongTypes) {
    const char* refused[] = {
        R"({"phone":"+20"})",
        R"({"id":"","phone":"+20"})",
        R"({"id":"a","phone":5})",
        R"({"id":"a","phone":"+20","kyc_level":"2"})",
        R"({"id":"a","phone":"+20","country":20})",
        R"({"id":"a","phone":"+20","is_frozen":"no"})",
        R"({"id":"a","phone":"+20","display_name":7})",
        R"([1])",
    };
    for (const char* body : refused) EXPECT_THROW(AccountProfile::fromAccountJson(accountJson(body)), AccountProfileFormatError) << body;
    EXPECT_THROW(AccountProfile::fromMeJson(accountJson(R"({"id":"a","phone":"+20","email":1})")), AccountProfileFormatError);
}

// The body carries an account number, a display name, a verified flag and a country on purpose.
// fromMeJson must leave all of them unset, so this shorter reply can't pass for a full account.
TEST(AccountProfileRead, MeReplyKeepsTheReducedFields) {
    const AccountProfile p = AccountProfile::fromMeJson(accountJson(
        R"({"id":"a","phone":"+20","email":" x@y.eg ","role":"USER","kyc_level":1,"is_frozen":true,
            "public_account_id":"KX-1","display_name":"Mona","email_verified":true,"country":"EG"})"));
    EXPECT_EQ(p.email, QStringLiteral("x@y.eg"));
    EXPECT_EQ(p.kycLevel, 1);
    EXPECT_TRUE(p.isFrozen);
    EXPECT_FALSE(p.publicAccountId);
    EXPECT_FALSE(p.displayName);
    EXPECT_FALSE(p.emailVerified);
    EXPECT_FALSE(p.countryIso);
}

TEST(AccountProfileRead, SessionIdentityFillsOnlyWhatIsMissing) {
    AuthUser user;
    user.userId = QStringLiteral("u");
    user.displayName = QStringLiteral("Session Name");
    user.countryCode = CountryCode::sa;
    user.userType = UserType::merchant;
    // Has neither a display name nor a country, so both are taken from the session user, and the
    // user type with them.
    AccountProfile bare = AccountProfile::fromAccountJson(accountJson(R"({"id":"a","phone":"1"})"));
    const AccountProfile filled = bare.withSessionIdentity(user);
    EXPECT_EQ(filled.displayName, QStringLiteral("Session Name"));
    EXPECT_EQ(filled.countryCode, CountryCode::sa);
    EXPECT_FALSE(filled.countryIso);  // never touched by the session
    EXPECT_EQ(filled.userType, UserType::merchant);
    // The reply's own values stay. Its name "Own" and country "EG" aren't replaced by the
    // session's name and Saudi Arabia.
    const AccountProfile own = AccountProfile::fromAccountJson(accountJson(R"({"id":"a","phone":"1","display_name":"Own","country":"EG"})"));
    EXPECT_EQ(own.withSessionIdentity(user).displayName, QStringLiteral("Own"));
    EXPECT_EQ(own.withSessionIdentity(user).countryCode, CountryCode::eg);
    // Without a session user the profile comes back equal to what it was.
    EXPECT_EQ(own.withSessionIdentity(std::nullopt), own);
}

// The number depends on the id alone, so the same user has the same number in every run without
// its being stored anywhere.
TEST(MockProfileRepositoryTest, DevAccountNumberIsStableAndAValidAccountNumber) {
    const QString a = devAccountNumber(QStringLiteral("u-1"));
    EXPECT_EQ(a, devAccountNumber(QStringLiteral("u-1")));
    EXPECT_NE(a, devAccountNumber(QStringLiteral("u-2")));
    // FNV-1a of "a" is 0xE40C292C = 3826002220, written in base 28 from its lowest place.
    EXPECT_EQ(devAccountNumber(QStringLiteral("a")), QStringLiteral("KX-GWGNBY"));
    // normalizeValid must return the text unchanged. That shows two things at once: the generated
    // number passes the application's own check, and it is already in its normal form, whatever
    // the length of the id.
    for (const char* id : {"", "x", "mock-user-1", "a much longer user identifier"})
        EXPECT_EQ(PublicAccountId::normalizeValid(devAccountNumber(QString::fromLatin1(id))), devAccountNumber(QString::fromLatin1(id))) << id;
    // The sample world's person is the dev profile of "mock-user-1": one number on every page.
    const SampleWorld world(QDateTime::currentDateTime(), 0);
    EXPECT_EQ(world.me().account, devAccountNumber(world.me().id));
}

TEST(MockProfileRepositoryTest, SessionAccountAndHeldEdit) {
    AuthUser user;
    user.userId = QStringLiteral("u-7");
    // The spaces are deliberate: the mock trims the session's phone, whereas the JSON reader above
    // keeps the phone as it was sent.
    user.phoneNumber = QStringLiteral(" +201001234567 ");
    user.displayName = QStringLiteral("Mona");
    user.kycStatus = KycStatus::verified;
    // Held outside the repository and passed to each new one below, so an edit outlasts the
    // repository that made it.
    auto store = std::make_shared<MockProfileEditStore>();
    MockProfileRepository repo(user, store);
    AccountProfile p = runTask(repo.fetchCurrentAccount());
    EXPECT_EQ(p.phone, QStringLiteral("+201001234567"));
    EXPECT_EQ(p.publicAccountId, devAccountNumber(QStringLiteral("u-7")));
    // A verified KYC status in the session is presented as level 2.
    EXPECT_EQ(p.kycLevel, 2);
    EXPECT_EQ(p.status, AccountStatus::active);

    p = runTask(repo.updateProfile(QStringLiteral("  "), QStringLiteral(" Mona "), QStringLiteral("Adel")));
    EXPECT_EQ(p.displayName, QStringLiteral("Mona"));  // a blank edit keeps the built name
    EXPECT_EQ(p.firstName, QStringLiteral("Mona"));
    EXPECT_EQ(MockProfileRepository(user, store).current().lastName, QStringLiteral("Adel"));  // a new repository sees the edit
    // Edits are kept per user id. Another user on the same store doesn't see the last name, and
    // clearing the store takes it away from the first user as well.
    AuthUser other = user;
    other.userId = QStringLiteral("u-8");
    EXPECT_FALSE(MockProfileRepository(other, store).current().lastName);
    store->clear();
    EXPECT_FALSE(MockProfileRepository(user, store).current().lastName);

    // With no session user the repository serves a fixed sample account whose display name counts
    // as generic.
    const AccountProfile sample = MockProfileRepository(std::nullopt, store).current();
    EXPECT_EQ(sample.id, QStringLiteral("mock-user-1"));
    EXPECT_EQ(sample.publicAccountId, QStringLiteral("KX-N7R4HD"));
    EXPECT_TRUE(isGenericDisplayName(sample.displayName));
}

// With a keep store the name edit comes back after a restart; signing out forgets it.
TEST(MockProfileRepositoryTest, AKeptEditOutlastsARestartUntilSignOut) {
    AuthUser user;
    user.userId = QStringLiteral("u-7");
    user.phoneNumber = QStringLiteral("+201001234567");
    // Outlives the edit stores built over it, which makes it the part that remains after a
    // restart.
    const auto keep = std::make_shared<MemoryProtectedStore>();
    // Each call builds an empty edit store over the same kept data, as a new run of the program
    // would.
    const auto storeOver = [&] {
        auto store = std::make_shared<MockProfileEditStore>();
        store->keepIn(keep);
        return store;
    };
    auto first = storeOver();
    // This repository is a temporary and is gone after the statement; what it wrote is left in the
    // stores.
    runTask(MockProfileRepository(user, first).updateProfile(QStringLiteral("Mona Adel"), std::nullopt, std::nullopt));

    auto second = storeOver();  // the next run
    EXPECT_EQ(runTask(MockProfileRepository(user, second).fetchCurrentAccount()).displayName, QStringLiteral("Mona Adel"));

    // Clearing has to reach the kept data too. If it emptied only the second store's memory, the
    // third would bring "Mona Adel" back.
    second->clear();
    auto third = storeOver();
    EXPECT_NE(runTask(MockProfileRepository(user, third).fetchCurrentAccount()).displayName, QStringLiteral("Mona Adel"));
}

// The HTTP repository against the loopback backend.
class HttpProfileTest : public ::testing::Test {
protected:
    // Every test gets its own backend, so scripted replies and the request log don't carry over.
    // The loopback transfer options let uploads go to the backend's plain http address, which the
    // default options refuse, as the last test shows.
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpProfileRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())),
                                                       std::make_shared<PresignedTransferClient>(test_support::loopbackTransfers()));
    }
    QString codeOf(QCoro::Task<AccountProfile> task) {
        try {
            runTask(std::move(task));
        } catch (const ProfileException& e) {
            return e.code();
        }
        return QStringLiteral("<none>");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpProfileRepository> repo;
};

const QByteArray kProfileReply = R"({"success":true,"data":{"id":"u-1","phone":"+201","public_account_id":"KX-AAA111"}})";

// Builds the error envelope by joining texts without escaping, so the code must not contain quotes
// or backslashes.
QByteArray profileRefusal(const char* code) {
    return QByteArray(R"({"success":false,"error":{"code":")") + code + "\"}}";
}

// Status and error code are weighed together. A 503 is a network error even when its body says
// VALIDATION_ERROR, and 401 or 403 end the session whatever the body says. A 422 needs the code in
// its body: with an empty object it is only "profile_unavailable". A 200 fails as well when
// success is false or a field has the wrong type.
TEST_F(HttpProfileTest, FetchMapsEveryRefusal) {
    struct Case {
        int status;
        QByteArray body;
        const char* code;
    };
    const Case cases[] = {
        {422, profileRefusal("VALIDATION_ERROR"), "validation_error"},
        {422, "{}", "profile_unavailable"},
        {503, profileRefusal("VALIDATION_ERROR"), "profile_network_error"},
        {409, profileRefusal("EMAIL_ALREADY_IN_USE"), "email_in_use"},
        {400, profileRefusal("ACTIVE_TRADES_EXIST"), "closure_blocked_active_deals"},
        {401, "{}", "session_expired"},
        {403, profileRefusal("SOMETHING"), "session_expired"},
        {404, profileRefusal("OTHER"), "profile_unavailable"},
        {404, "{}", "profile_unavailable"},
        {200, R"({"success":false})", "profile_unavailable"},
        {200, R"({"success":true,"data":{"id":"u","phone":"1","kyc_level":"2"}})", "profile_unavailable"},
    };
    for (const Case& c : cases) {
        // Registering the same route again replaces the reply of the previous row.
        backend->on("GET", QStringLiteral("/api/v1/account/profile"), FakeReply::json(c.status, c.body));
        EXPECT_EQ(codeOf(repo->fetchCurrentAccount()), QString::fromLatin1(c.code)) << c.status << ' ' << c.body.constData();
    }
    // No row may have asked the second route. The 404 rows matter here: without the code NOT_FOUND
    // they don't lead to the fallback.
    EXPECT_EQ(backend->count("GET", QStringLiteral("/api/v1/auth/me")), 0);
    // No HTTP reply arrives at all, and the result is the same code as for a 503.
    backend->on("GET", QStringLiteral("/api/v1/account/profile"), FakeReply::drop());
    EXPECT_EQ(codeOf(repo->fetchCurrentAccount()), QStringLiteral("profile_network_error"));
}

// Only a 404 that carries the code NOT_FOUND sends the repository on to /auth/me, whose reply
// gives the reduced profile without an account number.
TEST_F(HttpProfileTest, NotFoundFallsBackToMe) {
    backend->on("GET", QStringLiteral("/api/v1/account/profile"), FakeReply::json(404, profileRefusal("NOT_FOUND")));
    backend->on("GET", QStringLiteral("/api/v1/auth/me"),
                FakeReply::json(200, R"({"success":true,"data":{"id":"u-1","phone":"+201","email":"a@b.eg","kyc_level":1,"is_frozen":true}})"));
    const AccountProfile p = runTask(repo->fetchCurrentAccount());
    EXPECT_EQ(p.id, QStringLiteral("u-1"));
    EXPECT_EQ(p.kycLevel, 1);
    EXPECT_TRUE(p.isFrozen);
    EXPECT_FALSE(p.publicAccountId);
    // When the fallback fails too, its own refusal is reported and not the first 404.
    backend->on("GET", QStringLiteral("/api/v1/auth/me"), FakeReply::json(401, "{}"));
    EXPECT_EQ(codeOf(repo->fetchCurrentAccount()), QStringLiteral("session_expired"));
}

TEST_F(HttpProfileTest, PatchSendsAllThreeNamesWithNullsForBlanks) {
    // Here the profile sits in data.profile, whereas the fetch reply has it directly in data; both
    // forms are read.
    backend->on("PATCH", QStringLiteral("/api/v1/account/profile"),
                FakeReply::json(200, R"({"success":true,"data":{"profile":{"id":"u-1","phone":"+201","first_name":"Mona"}}})"));
    const AccountProfile p = runTask(repo->updateProfile(QStringLiteral("   "), QStringLiteral(" Mona "), std::nullopt));
    EXPECT_EQ(p.firstName, QStringLiteral("Mona"));
    const json::Value sent = json::parse(backend->log().back().body).value;
    EXPECT_TRUE(sent["display_name"].isNull());
    // A null check alone may not tell an explicit null from a key that was never sent, so the key
    // is looked for as well. The blank display name and the missing last name must both go out as
    // null.
    EXPECT_TRUE(sent.toObject().contains(u"display_name"));
    EXPECT_EQ(sent["first_name"].toString(), QStringLiteral("Mona"));
    EXPECT_TRUE(sent.toObject().contains(u"last_name"));
    EXPECT_TRUE(sent["last_name"].isNull());
    // This reply lacks the phone, which the reader requires, so a write answered with 200 still
    // ends as a failure.
    backend->on("PATCH", QStringLiteral("/api/v1/account/profile"), FakeReply::json(200, R"({"success":true,"data":{"id":"u-1"}})"));
    EXPECT_EQ(codeOf(repo->updateProfile(std::nullopt, std::nullopt, std::nullopt)), QStringLiteral("profile_unavailable"));
}

// An upload takes four requests in order: ask for an upload address, PUT the bytes to storage,
// PATCH the object key into the account, and GET the profile again. The log is checked at those
// positions, then single steps are made to fail.
TEST_F(HttpProfileTest, AvatarStepsAndTheirFailures) {
    // The size of 4 matches the four bytes of data and is what the intent request must announce as
    // sizeBytes.
    const account::PickedImage image{QStringLiteral("me.png"), QStringLiteral("image/png"), 4, QByteArray("\x89PNG", 4)};
    const QByteArray intent = QByteArray(R"({"success":true,"data":{"uploadUrl":")") + backend->baseUrl().toUtf8() +
                              R"(/storage/put","objectKey":"avatars/u-1.png"}})";
    backend->on("POST", QStringLiteral("/api/v1/account/avatar/upload-intent"), FakeReply::json(200, intent));
    backend->on("PUT", QStringLiteral("/storage/put"), FakeReply::json(200, "{}"));
    backend->on("PATCH", QStringLiteral("/api/v1/account/avatar"), FakeReply::json(200, R"({"success":true})"));
    backend->on("GET", QStringLiteral("/api/v1/account/profile"), FakeReply::json(200, kProfileReply));
    EXPECT_EQ(runTask(repo->updateAccountAvatar(image)).publicAccountId, QStringLiteral("KX-AAA111"));
    // A reference to the backend's own log, so entries 0 to 2 are read before further calls add to
    // it.
    const auto& log = backend->log();
    ASSERT_GE(log.size(), 4);
    const json::Value asked = json::parse(log[0].body).value;
    EXPECT_EQ(asked["contentType"].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(asked["sizeBytes"].toInt64(), 4);
    EXPECT_EQ(asked["filename"].toString(), QStringLiteral("me.png"));
    EXPECT_EQ(log[1].body, image.bytes);
    EXPECT_EQ(log[1].header("content-type"), QByteArray("image/png"));
    // The storage address is separate from the API: the upload carries the image type but must not
    // pass the session's credentials along.
    EXPECT_FALSE(log[1].header("authorization"));
    EXPECT_EQ(json::parse(log[2].body).value["objectKey"].toString(), QStringLiteral("avatars/u-1.png"));

    // The same status means different things by step. A 403 from storage is a failed upload, while
    // a 403 from the intent route below is an expired session.
    backend->on("PUT", QStringLiteral("/storage/put"), FakeReply::json(403, "{}"));
    EXPECT_EQ(codeOf(repo->updateAccountAvatar(image)), QStringLiteral("avatar_failed"));
    backend->on("PUT", QStringLiteral("/storage/put"), FakeReply::json(503, "{}"));
    EXPECT_EQ(codeOf(repo->updateAccountAvatar(image)), QStringLiteral("avatar_network_error"));
    backend->on("POST", QStringLiteral("/api/v1/account/avatar/upload-intent"), FakeReply::json(403, "{}"));
    EXPECT_EQ(codeOf(repo->updateAccountAvatar(image)), QStringLiteral("session_expired"));
    backend->on("POST", QStringLiteral("/api/v1/account/avatar/upload-intent"), FakeReply::json(413, profileRefusal("TOO_LARGE")));
    EXPECT_EQ(codeOf(repo->updateAccountAvatar(image)), QStringLiteral("avatar_rejected"));
    // An empty upload address stops the flow before the PUT. Storage is still scripted to answer
    // 503 here, which would have given "avatar_network_error", so "avatar_failed" shows that the
    // upload wasn't tried.
    backend->on("POST", QStringLiteral("/api/v1/account/avatar/upload-intent"),
                FakeReply::json(200, R"({"success":true,"data":{"uploadUrl":"","objectKey":"k"}})"));
    EXPECT_EQ(codeOf(repo->updateAccountAvatar(image)), QStringLiteral("avatar_failed"));
    backend->on("PATCH", QStringLiteral("/api/v1/account/avatar"), FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf(repo->removeAccountAvatar()), QStringLiteral("avatar_unavailable"));
}

TEST_F(HttpProfileTest, AvatarGoesOnlyToHttpsStorage) {
    // The application's own check: a plain http storage address is refused before any byte leaves.
    auto strict = std::make_shared<HttpProfileRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())),
                                                          std::make_shared<PresignedTransferClient>());
    const QByteArray intent = QByteArray(R"({"success":true,"data":{"uploadUrl":")") + backend->baseUrl().toUtf8() +
                              R"(/storage/put","objectKey":"k"}})";
    backend->on("POST", QStringLiteral("/api/v1/account/avatar/upload-intent"), FakeReply::json(200, intent));
    EXPECT_EQ(codeOf(strict->updateAccountAvatar(account::PickedImage{QStringLiteral("a.png"), QStringLiteral("image/png"), 1, "x"})),
              QStringLiteral("avatar_failed"));
    // The error code alone could also come from a failed upload; the count shows that no PUT
    // reached the backend.
    EXPECT_EQ(backend->count("PUT", QStringLiteral("/storage/put")), 0);
}

}  // namespace
