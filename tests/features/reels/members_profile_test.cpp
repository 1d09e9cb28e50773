/*
 * Follows a member's reel profile from its JSON form through the repositories and the controller
 * to the messages shown for failures. The HTTP repository talks to a fake backend that logs each
 * request, so tests check what was sent as well as what came back. Failures travel as exceptions
 * carrying a short code, and the message tests turn those codes into text. The controller runs on
 * the mock repository with a scripted picker, and the picker's own type and size check is tested
 * alone.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/reels/members/data/reel_profile_repository.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

json::Object profileObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

// A fixed success reply. It says the same whatever was sent, so tests using it look at the logged
// request to see what the repository did with its input.
const char* kProfileReply =
    R"({"success":true,"data":{"displayName":"Nour","effectiveDisplayName":"Nour","accountDisplayName":"Nour Ali"}})";

// Four bytes with a matching size of 4, which the upload tests expect again in the intent and in
// the content-length header. The hex escape ends at P, because P is not a hex digit.
account::PickedImage profileImage() {
    return account::PickedImage{QStringLiteral("me.png"), QStringLiteral("image/png"), 4, QByteArray("\x89PNG", 4)};
}

// Each test gets its own backend with an empty log, and a repository built from two clients: one
// with the base address and session header for the API, one bare client for the upload.
class ProfileHttp : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        HttpOptions o;
        o.baseUrl = backend->baseUrl();
        o.headers.set("Authorization", "Bearer session-token");
        HttpOptions plain;
        // Keeps the hanging upload short: without a small limit that case would hold up the test.
        plain.receiveTimeoutMs = 300;
        // The third argument lets uploads go to the backend's plain-http address; a repository
        // built without it refuses such an address.
        repo = std::make_shared<HttpReelProfileRepository>(buildPlainClient(o), buildPlainClient(plain), test_support::loopbackTransfers());
    }
    // Runs the task and gives the code of its ReelProfileException, or "none" if it succeeds. An
    // exception of another type isn't caught here and fails the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const ReelProfileException& e) {
            return e.code();
        }
        return QStringLiteral("none");
    }
    // An upload intent that points at this backend's own upload address.
    void grant(const QString& objectKey) {
        // The address and key are pasted into the JSON unescaped, so a key passed to grant must
        // not contain quotes or backslashes.
        const QByteArray url = (backend->baseUrl() + QStringLiteral("/upload/me.png")).toUtf8();
        backend->on("POST", "/api/v1/reels/profile/avatar/upload-intent",
                    FakeReply::json(200, R"({"success":true,"data":{"uploadUrl":")" + url + R"(","objectKey":")" + objectKey.toUtf8() + "\"}}"));
    }
    // Counts over the whole log of the test, so a later step has to compare with an earlier count
    // instead of expecting zero.
    int count(const QByteArray& method) const {
        int n = 0;
        for (const auto& r : backend->log()) n += r.method == method ? 1 : 0;
        return n;
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpReelProfileRepository> repo;
};

// Hands out images in turn; none is a cancelled picker.
class ProfileFakePicker : public AccountAvatarPicker {
public:
    // Queue one answer per expected pick: each call takes the front entry and removes it, and
    // front() needs a list that isn't empty.
    std::vector<std::optional<account::PickedImage>> answers;
    QCoro::Task<std::optional<account::PickedImage>> pickImage(QWidget*) override {
        auto a = answers.front();
        answers.erase(answers.begin());
        co_return a;
    }
};

}  // namespace

TEST(ReelProfileRead, BlankTextsAreNoneAndWritingKeepsTheRest) {
    // Covers the ways a text can be missing: only spaces, a number in place of a string, and null.
    // Texts that remain lose their outer spaces.
    const ReelProfile p = ReelProfile::fromJson(
        profileObj(R"({"displayName":"  ","avatarUrl":" https://x/a.png ","accountDisplayName":7,"effectiveDisplayName":" Nour ","accountAvatarUrl":null})"));
    EXPECT_FALSE(p.displayName);
    // The effective name is set here, so a custom name is judged by displayName alone.
    EXPECT_FALSE(p.hasCustomName());
    EXPECT_EQ(p.avatarUrl, QStringLiteral("https://x/a.png"));
    EXPECT_TRUE(p.hasCustomAvatar());
    EXPECT_FALSE(p.accountDisplayName);
    EXPECT_EQ(p.effectiveDisplayName, QStringLiteral("Nour"));
    const json::Object back = p.toJson();
    // Only avatarUrl and effectiveDisplayName had a text; missing ones are left out instead of
    // being written as null.
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(ReelProfile::fromJson(back), p);
}

TEST_F(ProfileHttp, NamesAreTrimmedOrClearedAndRefusalsMapToTheirCodes) {
    backend->on("PATCH", "/api/v1/reels/profile", FakeReply::json(200, kProfileReply));
    // A name of only spaces is sent as null, which clears it. The result is still Nour, because
    // the repository returns the profile in the reply and not the name it sent.
    EXPECT_EQ(runTask(repo->setDisplayName(QStringLiteral("   "))).displayName, QStringLiteral("Nour"));
    EXPECT_TRUE(json::parse(backend->log().last().body).value["displayName"].isNull());
    runTask(repo->setDisplayName(std::nullopt));
    EXPECT_TRUE(json::parse(backend->log().last().body).value["displayName"].isNull());
    runTask(repo->setDisplayName(QStringLiteral("  Nour  ")));
    EXPECT_EQ(json::parse(backend->log().last().body).value["displayName"].toString(), QStringLiteral("Nour"));

    // A 422 is the only status whose reason is read: first from error.meta, then from error, then
    // from the top level, so the first row gives name_generic although error says phone_like. An
    // unknown or missing reason becomes name_length. The same reason under a 400 gives plain
    // generic. A 200 also fails when success is false, data is not an object or the body is not
    // JSON.
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(422, R"({"error":{"meta":{"reason":"generic"},"reason":"phone_like"}})"), "name_generic"},
        {FakeReply::json(422, R"({"error":{"reason":"phone_like"}})"), "name_phone"},
        {FakeReply::json(422, R"({"reason":"generic"})"), "name_generic"},
        {FakeReply::json(422, R"({"error":{"reason":"rude"}})"), "name_length"},
        {FakeReply::json(422, R"({})"), "name_length"},
        {FakeReply::json(400, R"({"error":{"reason":"phone_like"}})"), "generic"},
        {FakeReply::json(403, R"({})"), "unavailable"},
        {FakeReply::json(404, R"({})"), "unavailable"},
        {FakeReply::drop(), "network"},
        {FakeReply::json(200, R"({"success":false,"data":{}})"), "generic"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "generic"},
        {FakeReply::text(200, "nonsense"), "generic"},
    };
    for (auto& c : cases) {
        backend->on("PATCH", "/api/v1/reels/profile", c.reply);
        EXPECT_EQ(codeOf(repo->setDisplayName(QStringLiteral("Nour"))), QString::fromLatin1(c.code)) << c.code;
    }
    // The name codes belong to saving a name. The same 422 body on a read is only generic.
    backend->on("GET", "/api/v1/reels/profile/me", FakeReply::json(422, R"({"error":{"reason":"phone_like"}})"));
    EXPECT_EQ(codeOf(repo->fetchMyProfile()), QStringLiteral("generic"));
}

TEST_F(ProfileHttp, TheAvatarGoesThroughItsIntentWithoutTheSessionHeaders) {
    grant(QStringLiteral("avatars/me.png"));
    backend->on("PUT", "/upload/me.png", FakeReply::json(200, "{}"));
    backend->on("PATCH", "/api/v1/reels/profile/avatar", FakeReply::json(200, kProfileReply));
    // Three requests in a fixed order: the POST asks for an upload address and key, the PUT sends
    // the bytes to that address, and the PATCH puts the key on the profile.
    runTask(repo->uploadAvatar(profileImage()));
    const auto& log = backend->log();
    // An assert, not an expect, because the lines below index into the log.
    ASSERT_EQ(log.size(), 3);
    const json::Value intent = json::parse(log[0].body).value;
    EXPECT_EQ(intent["contentType"].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(intent["sizeBytes"].toInt64(), 4);
    EXPECT_EQ(intent["filename"].toString(), QStringLiteral("me.png"));
    EXPECT_EQ(log[1].body, QByteArray("\x89PNG", 4));
    EXPECT_EQ(log[1].header("content-length"), QByteArray("4"));
    EXPECT_EQ(log[1].header("content-type"), QByteArray("image/png"));
    // The upload goes through the bare client, so the session token that log[0] carries must not
    // appear here.
    EXPECT_FALSE(log[1].header("authorization"));
    EXPECT_EQ(log[0].header("authorization"), QByteArray("Bearer session-token"));
    // The key comes from the intent's reply, so the PATCH can't be built before the first step has
    // answered.
    EXPECT_EQ(json::parse(log[2].body).value["objectKey"].toString(), QStringLiteral("avatars/me.png"));

    // Clearing sends a null key.
    runTask(repo->clearAvatar());
    EXPECT_TRUE(json::parse(backend->log().last().body).value["objectKey"].isNull());
}

TEST_F(ProfileHttp, AvatarFailuresStopBeforeTheNextStep) {
    // No object key: nothing is uploaded.
    grant(QString());
    EXPECT_EQ(codeOf(repo->uploadAvatar(profileImage())), QStringLiteral("avatar_failed"));
    EXPECT_EQ(count("PUT"), 0);

    grant(QStringLiteral("k"));
    // A refused upload is avatar_failed, while a lost connection is network. The hanging reply
    // becomes network through the 300 ms receive limit set in SetUp.
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {{FakeReply::json(403, "{}"), "avatar_failed"}, {FakeReply::hang(), "network"}, {FakeReply::drop(), "network"}};
    for (auto& c : cases) {
        backend->on("PUT", "/upload/me.png", c.reply);
        EXPECT_EQ(codeOf(repo->uploadAvatar(profileImage())), QString::fromLatin1(c.code)) << c.code;
    }
    // None of the failed uploads may reach the last step, or the profile would point at a picture
    // that was never stored.
    EXPECT_EQ(count("PATCH"), 0);

    // A 404 on the intent means unavailable, unlike the 403 on the upload above: the code depends
    // on the step that failed.
    backend->on("POST", "/api/v1/reels/profile/avatar/upload-intent", FakeReply::json(404, "{}"));
    EXPECT_EQ(codeOf(repo->uploadAvatar(profileImage())), QStringLiteral("unavailable"));

    // With the application's own rule a plain-http upload address is refused before any byte leaves.
    HttpOptions o;
    o.baseUrl = backend->baseUrl();
    HttpReelProfileRepository strict(buildPlainClient(o), buildPlainClient(HttpOptions{}));
    // Needed again because the intent route was just set to answer 404; the refusal has to come
    // from the address and not from the intent.
    grant(QStringLiteral("k"));
    // The earlier cases already left uploads in the log, so the check is that the number doesn't
    // grow.
    const int puts = count("PUT");
    EXPECT_EQ(codeOf(strict.uploadAvatar(profileImage())), QStringLiteral("avatar_failed"));
    EXPECT_EQ(count("PUT"), puts);
}

TEST(ReelProfileMock, LengthRuleAndFallbackToTheAccountName) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockReelProfileRepository mock;
    // Length is measured after trimming: " a " has three characters but counts as one. The digits
    // are 31 characters, one over the limit.
    struct Case {
        const char* name;
        const char* code;
    } cases[] = {{"a", "name_length"}, {" a ", "name_length"}, {"1234567890123456789012345678901", "name_length"}};
    for (const Case& c : cases) {
        try {
            runTask(mock.setDisplayName(QString::fromLatin1(c.name)));
            // Reached only if the name was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const ReelProfileException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
    // The accepted ends of the range: 2 characters after trimming, and 30 in the next line.
    EXPECT_EQ(runTask(mock.setDisplayName(QStringLiteral(" ab "))).effectiveDisplayName, QStringLiteral("ab"));
    EXPECT_EQ(runTask(mock.setDisplayName(QString::fromUtf8(std::string(30, 'x').c_str()))).displayName->size(), 30);
    // An empty name is not a length error; it clears the custom name and the effective one falls
    // back to the account's.
    const ReelProfile cleared = runTask(mock.setDisplayName(QString()));
    EXPECT_FALSE(cleared.displayName);
    EXPECT_EQ(cleared.effectiveDisplayName, QStringLiteral("Corvel Knight"));
    EXPECT_EQ(runTask(mock.uploadAvatar(profileImage())).effectiveAvatarUrl, MockReelProfileRepository::kSampleAvatarUrl);
    EXPECT_FALSE(runTask(mock.clearAvatar()).avatarUrl);
}

TEST(ReelProfileController, ChangesAdoptTheAnswerAndFailuresKeepThePrevious) {
    auto mock = std::make_shared<MockReelProfileRepository>();
    auto picker = std::make_shared<ProfileFakePicker>();
    ReelProfileController controller(mock, picker);
    // The controller loads the profile by itself, so wait for the first value before reading it
    // through the pointer.
    ASSERT_TRUE(spinUntil([&] { return controller.state().valueOrNull() != nullptr; }));
    runTask(controller.saveDisplayName(QStringLiteral("Nour")));
    EXPECT_EQ(controller.state().valueOrNull()->displayName, QStringLiteral("Nour"));
    // One character is too short for the mock. The exception reaches the caller, and the state
    // still holds the name saved before.
    EXPECT_THROW(runTask(controller.saveDisplayName(QStringLiteral("x"))), ReelProfileException);
    EXPECT_EQ(controller.state().valueOrNull()->displayName, QStringLiteral("Nour"));

    // The first pick is cancelled and the second gives an image. A cancelled pick returns false
    // without an exception and leaves the avatar alone.
    picker->answers = {std::nullopt, profileImage()};
    EXPECT_FALSE(runTask(controller.pickAndUploadAvatar(nullptr)));
    EXPECT_FALSE(controller.state().valueOrNull()->hasCustomAvatar());
    EXPECT_TRUE(runTask(controller.pickAndUploadAvatar(nullptr)));
    EXPECT_TRUE(controller.state().valueOrNull()->hasCustomAvatar());
    runTask(controller.useAccountAvatar());
    EXPECT_FALSE(controller.state().valueOrNull()->hasCustomAvatar());
}

TEST(ReelProfileMessage, EveryFailureHasItsText) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Takes the exception by value as its own type: make_exception_ptr stores a copy of the static
    // type, so a base class parameter would lose the code.
    const auto of = [](auto e) { return reelProfileMessageFor(std::make_exception_ptr(e)); };
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("unavailable"))), QStringLiteral("Zenvar identity isn't available right now."));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("name_length"))), QStringLiteral("The name must be between 2 and 30 characters."));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("name_phone"))), QStringLiteral("A phone number can't be part of the name."));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("name_generic"))), QStringLiteral("This name isn't allowed."));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("avatar_failed"))), QStringLiteral("Couldn't upload the photo. Please try again."));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("network"))), QStringLiteral("Couldn't save the change. Please try again."));
    EXPECT_EQ(of(AccountAvatarException(QStringLiteral("avatar_unsupported"))), QStringLiteral("The photo must be a JPG, PNG, or WEBP image."));
    EXPECT_EQ(of(AccountAvatarException(QStringLiteral("avatar_too_large"))), QStringLiteral("The photo exceeds the 5 MB limit."));
    EXPECT_EQ(of(AccountAvatarException(QStringLiteral("avatar_failed"))), QStringLiteral("Couldn't upload the photo. Please try again."));
    // An exception of an unrelated type gets the same general text as a network failure, so its
    // what() isn't shown to the user.
    EXPECT_EQ(of(std::runtime_error("x")), QStringLiteral("Couldn't save the change. Please try again."));
    // The text is looked up at the time of the call, so the switch takes effect on the next
    // message.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(of(ReelProfileException(QStringLiteral("name_phone"))), QStringLiteral("لا يمكن وضع رقم هاتف داخل الاسم."));
}

TEST(ReelAvatarPicker, TypeAndSizeAreCheckedBeforeAnyByteIsRead) {
    // The extension is matched without regard to case, and a size exactly at the limit is still
    // accepted.
    EXPECT_NO_THROW(CheckedAvatarPicker::check(QStringLiteral("a.JPEG"), kAccountAvatarMaxBytes));
    // A bare "png" has no dot, so it is a name and not an extension. The last row is one byte over
    // the limit with a supported type, so only the size can refuse it.
    struct Case {
        const char* name;
        qint64 size;
        const char* code;
    } cases[] = {{"a.gif", 10, "avatar_unsupported"}, {"png", 10, "avatar_unsupported"}, {"a.webp", kAccountAvatarMaxBytes + 1, "avatar_too_large"}};
    for (const Case& c : cases) {
        try {
            CheckedAvatarPicker::check(QString::fromLatin1(c.name), c.size);
            ADD_FAILURE() << c.name;
        } catch (const AccountAvatarException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
}
