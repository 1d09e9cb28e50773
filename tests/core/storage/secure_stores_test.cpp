/*
 * Runs the session, hint and locale stores over an in-memory protected store and checks which keys
 * and values reach it. The test holds the same shared store as the object under test, so it can
 * seed values, inject failures and read the call log behind that object's back. The session store
 * passes failures on to its caller, while the hint and locale stores absorb them and answer as if
 * nothing were stored. The last test builds all three through the provider container and checks
 * that they share one protected store.
 */
#include <gtest/gtest.h>

#include "app/core/storage/memory_protected_store.h"
#include "app/core/storage/secure_hint_prefs_store.h"
#include "app/core/storage/secure_locale_preferences_store.h"
#include "app/core/storage/secure_session_storage.h"
#include "tests/core/storage/run_task.h"

using Op = MemoryProtectedStore::Op;

namespace {

// The keys are spelled out here instead of taken from the stores, so a changed key fails these
// tests; values already saved under the old key would no longer be found.
const QString kToken = "corvelpay.auth.token";
const QString kRefreshKey = "corvelpay.auth.refresh_token";
const QString kUser = "corvelpay.auth.user";
const QString kHint = "corvelpay.hints.dismissed.expert_report_video";
const QString kLanguage = "corvelpay.app.language_code";

}  // namespace

TEST(SecureSessionStorage, KeepsEachValueUnderItsKey) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    SecureSessionStorage session(mem);
    EXPECT_EQ(storage_test::run(session.readToken()), std::nullopt);
    storage_test::run(session.writeToken("access"));
    storage_test::run(session.writeRefreshToken("refresh"));
    storage_test::run(session.writeUser(R"({"id":"u1"})"));
    EXPECT_EQ(mem->values(), (QMap<QString, QString>{{kToken, "access"}, {kRefreshKey, "refresh"}, {kUser, R"({"id":"u1"})"}}));
    EXPECT_EQ(storage_test::run(session.readToken()), QString("access"));
    EXPECT_EQ(storage_test::run(session.readRefreshToken()), QString("refresh"));
    EXPECT_EQ(storage_test::run(session.readUser()), QString(R"({"id":"u1"})"));
}

// A sign-in and a token rotation are one store write each: a failure (or a crash) never
// leaves a new access token beside a spent refresh token.
TEST(SecureSessionStorage, ASessionIsOneStoreWrite) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    SecureSessionStorage session(mem);
    storage_test::run(session.writeSession("a1", "r1", R"({"id":"u1"})"));
    storage_test::run(session.writeTokens("a2", "r2"));
    // A batch is one log entry naming its keys in write order, so two entries prove two store
    // writes for five values.
    EXPECT_EQ(mem->calls(), (QStringList{"batch:" + kToken + "," + kRefreshKey + "," + kUser,
                                         "batch:" + kToken + "," + kRefreshKey}));
    // The rotation replaces both tokens and leaves the user from the sign-in as it was.
    EXPECT_EQ(mem->values(), (QMap<QString, QString>{{kToken, "a2"}, {kRefreshKey, "r2"}, {kUser, R"({"id":"u1"})"}}));

    // Each key of the pair fails in turn. With the refresh token failing, the access token comes
    // earlier in the batch, so finding "a2" still there shows that no part of a failed batch is
    // kept.
    for (const QString& failing : {kToken, kRefreshKey}) {
        SCOPED_TRACE(failing.toStdString());
        mem->clearFailures();
        mem->failOn(Op::Write, failing);
        EXPECT_THROW(storage_test::run(session.writeTokens("a3", "r3")), ProtectedStoreError);
        EXPECT_THROW(storage_test::run(session.writeSession("a3", "r3", "{}")), ProtectedStoreError);
        EXPECT_EQ(mem->value(kToken), QString("a2"));
        EXPECT_EQ(mem->value(kRefreshKey), QString("r2"));
        EXPECT_EQ(mem->value(kUser), QString(R"({"id":"u1"})"));
    }
}

// A caller must learn that the session could not be read, saved or cleared, so these errors are
// not turned into an empty answer.
TEST(SecureSessionStorage, PassesStoreFailuresOn) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    mem->failAll();
    SecureSessionStorage session(mem);
    EXPECT_THROW(storage_test::run(session.readToken()), ProtectedStoreError);
    EXPECT_THROW(storage_test::run(session.writeRefreshToken("r")), ProtectedStoreError);
    EXPECT_THROW(storage_test::run(session.readUser()), ProtectedStoreError);
    EXPECT_THROW(storage_test::run(session.clear()), ProtectedStoreError);
}

// Clearing removes the token, then the refresh token, then the user, one call each, and is not a
// batch. If the refresh token fails, the token is already gone, the refresh token and user stay,
// and the user's removal is never tried.
TEST(SecureSessionStorage, ClearDeletesInOrderAndStopsAtTheFirstFailure) {
    const struct {
        const char* name;
        std::optional<QString> failingKey;
        QStringList calls;
        // Listed in QMap's sorted key order, not removal order: "refresh_token" comes before
        // "token".
        QStringList left;
    } cases[] = {
        {"no failure", std::nullopt, {"remove:" + kToken, "remove:" + kRefreshKey, "remove:" + kUser}, {}},
        {"token fails", kToken, {"remove:" + kToken}, {kRefreshKey, kToken, kUser}},
        {"refresh fails", kRefreshKey, {"remove:" + kToken, "remove:" + kRefreshKey}, {kRefreshKey, kUser}},
        {"user fails", kUser, {"remove:" + kToken, "remove:" + kRefreshKey, "remove:" + kUser}, {kUser}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mem = std::make_shared<MemoryProtectedStore>(
            QMap<QString, QString>{{kToken, "a"}, {kRefreshKey, "r"}, {kUser, "{}"}, {kLanguage, "en"}});
        mem->setDelay(std::chrono::milliseconds(2));  // each deletion really waits
        if (c.failingKey) mem->failOn(Op::Remove, *c.failingKey);
        SecureSessionStorage session(mem);
        if (c.failingKey) {
            EXPECT_THROW(storage_test::run(session.clear()), ProtectedStoreError);
        } else {
            EXPECT_NO_THROW(storage_test::run(session.clear()));
        }
        // The call that failed is logged too, so it is the last entry in the failing cases.
        EXPECT_EQ(mem->calls(), c.calls);
        QStringList left = mem->values().keys();
        left.removeAll(kLanguage);  // other stores' keys are never touched
        EXPECT_EQ(left, c.left);
        EXPECT_TRUE(mem->contains(kLanguage));
    }
}

// Signing out twice, or before any sign-in, must not raise an error.
TEST(SecureSessionStorage, ClearWithNothingStoredSucceeds) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    SecureSessionStorage session(mem);
    EXPECT_NO_THROW(storage_test::run(session.clear()));
    EXPECT_TRUE(mem->values().isEmpty());
}

TEST(SecureSessionStorage, AnOperationOutlivesTheStorageObject) {
    auto mem = std::make_shared<MemoryProtectedStore>(QMap<QString, QString>{{kToken, "a"}, {kUser, "{}"}});
    mem->setDelay(std::chrono::milliseconds(5));
    auto session = std::make_unique<SecureSessionStorage>(mem);
    // With a 5 ms wait on each removal, work is still to be done when the session object goes on
    // the next line. The task must therefore hold what it needs itself and not reach back into
    // that object. The refresh token is absent here, which must not stop the user's removal.
    auto clearing = session->clear();
    session.reset();
    EXPECT_NO_THROW(storage_test::run(std::move(clearing)));
    EXPECT_TRUE(mem->values().isEmpty());
}

// The match is exact: no case folding, no trimming and no other spelling of yes.
TEST(SecureHintPrefsStore, OnlyTheTextTrueMeansDismissed) {
    const struct {
        std::optional<QString> stored;
        bool dismissed;
    } cases[] = {{std::nullopt, false}, {"true", true}, {"TRUE", false}, {"True", false}, {"1", false},
                 {"", false},           {"yes", false}, {" true", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>").toStdString());
        auto mem = std::make_shared<MemoryProtectedStore>();
        // An absent value leaves the key out altogether, which keeps that case apart from the
        // stored empty text.
        if (c.stored) mem->seed(kHint, *c.stored);
        SecureHintPrefsStore hints(mem);
        EXPECT_EQ(storage_test::run(hints.isDismissed("expert_report_video")), c.dismissed);
    }
}

TEST(SecureHintPrefsStore, DismissWritesTrueAndFailuresAreAbsorbed) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    SecureHintPrefsStore hints(mem);
    storage_test::run(hints.dismiss("expert_report_video"));
    EXPECT_EQ(mem->value(kHint), QString("true"));
    EXPECT_TRUE(storage_test::run(hints.isDismissed("expert_report_video")));
    // Each hint has its own key, ending in the hint's name, so dismissing one leaves the others
    // showing.
    EXPECT_FALSE(storage_test::run(hints.isDismissed("another_hint")));

    mem->failAll();
    // The store still holds "true", but a failed read counts as not dismissed: the hint shows
    // again instead of an error reaching the caller.
    EXPECT_FALSE(storage_test::run(hints.isDismissed("expert_report_video")));
    EXPECT_NO_THROW(storage_test::run(hints.dismiss("another_hint")));
}

// Only "ar" and "en" are accepted, exactly as written: "EN" is not lowercased and "en-US" is not
// cut down to "en". Anything else reads as no choice, the same as an absent value.
TEST(SecureLocalePreferencesStore, ReadsOnlySupportedCodes) {
    const struct {
        std::optional<QString> stored;
        std::optional<QString> read;
    } cases[] = {{std::nullopt, std::nullopt}, {"ar", "ar"}, {"en", "en"}, {"fr", std::nullopt},
                 {"EN", std::nullopt},         {"", std::nullopt}, {"en-US", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>").toStdString());
        auto mem = std::make_shared<MemoryProtectedStore>();
        if (c.stored) mem->seed(kLanguage, *c.stored);
        SecureLocalePreferencesStore locale(mem);
        EXPECT_EQ(storage_test::run(locale.readLanguageCode()), c.read);
    }
}

TEST(SecureLocalePreferencesStore, WritesOnlySupportedCodesAndAbsorbsFailures) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    SecureLocalePreferencesStore locale(mem);
    storage_test::run(locale.writeLanguageCode("en"));
    EXPECT_EQ(mem->value(kLanguage), QString("en"));
    // Unsupported codes are dropped without an error and do not clear the earlier choice.
    storage_test::run(locale.writeLanguageCode("de"));
    storage_test::run(locale.writeLanguageCode(""));
    EXPECT_EQ(mem->value(kLanguage), QString("en"));
    storage_test::run(locale.writeLanguageCode("ar"));
    EXPECT_EQ(mem->value(kLanguage), QString("ar"));

    mem->failAll();
    EXPECT_EQ(storage_test::run(locale.readLanguageCode()), std::nullopt);
    EXPECT_NO_THROW(storage_test::run(locale.writeLanguageCode("en")));
    mem->clearFailures();
    // The failed write was absorbed but not kept for later: "ar" stays once the store works again.
    EXPECT_EQ(mem->value(kLanguage), QString("ar"));
}

TEST(StorageProviders, AllStoresShareTheOneProtectedStore) {
    auto mem = std::make_shared<MemoryProtectedStore>();
    // The override goes in when the container is made, before any store is read from it, so that
    // all three are built on this store.
    di::ProviderContainer container({protectedStoreProvider.overrideWithValue(mem)});
    auto session = container.read(sessionStorageProvider);
    auto hints = container.read(hintPrefsStoreProvider);
    auto locale = container.read(localePreferencesStoreProvider);
    ASSERT_TRUE(session && hints && locale);
    EXPECT_EQ(container.read(sessionStorageProvider), session);  // one for the whole run
    // The provider hands out an interface, so the cast checks which implementation is behind it.
    EXPECT_NE(dynamic_cast<SecureSessionStorage*>(session.get()), nullptr);

    storage_test::run(session->writeToken("t"));
    storage_test::run(hints->dismiss("expert_report_video"));
    storage_test::run(locale->writeLanguageCode("en"));
    // Keys come out sorted ("app", "auth", "hints"), not in the order written. Finding all three
    // in mem shows that no store was given a protected store of its own.
    EXPECT_EQ(mem->values().keys(), (QStringList{kLanguage, kToken, kHint}));
}
