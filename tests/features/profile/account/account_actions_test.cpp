/*
 * Tests the account actions and the avatar conversion with a scripted repository and a fake file
 * picker placed in a provider container. Each action goes through the controller to the
 * repository, and a successful change makes the cached profile load again. The fetch counter is
 * therefore the main evidence, and it is read only after the reload has settled. The avatar picker
 * is also tested directly, without the container.
 */
#include <gtest/gtest.h>

#include "app/features/profile/account/data/account_avatar_picker.h"
#include "app/features/profile/account/presentation/account_actions_controller.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/features/profile/account/account_test_support.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Keeps the cached profile watched and counts its loads.
struct AccountActionsFixture {
    std::shared_ptr<ScriptedProfileRepository> repo = std::make_shared<ScriptedProfileRepository>();
    std::shared_ptr<platform::fakes::FakeFilePicker> files = std::make_shared<platform::fakes::FakeFilePicker>();
    std::unique_ptr<di::ProviderContainer> c;
    // Declared after the container so that the subscription is released before the container is
    // destroyed.
    di::Subscription watch;
    AccountActionsFixture() {
        // The repository and picker are shared with the container, so a test can script them and
        // read their counters while the controller uses them.
        auto o = accountTestOverrides(repo);
        o.push_back(platform::filePickerProvider.overrideWithValue(std::shared_ptr<platform::FilePicker>(files)));
        c = std::make_unique<di::ProviderContainer>(std::move(o));
        watch = c->listen<di::AsyncValue<AccountProfile>>(accountProfileControllerProvider, [](const auto*, const auto&) {}, true);
        // Waits for the first load, so that each test starts from one fetch.
        spinUntil([this] { return !c->read(accountProfileControllerProvider).isLoading(); });
    }
    AccountActionsController& actions() { return *c->read(accountActionsControllerProvider); }
    // Returns at once when nothing is loading, so it also suits actions that are expected not to
    // reload.
    void settle() { spinUntil([this] { return !c->read(accountProfileControllerProvider).isLoading(); }, 1000); }
};

TEST(AccountActionsTest, ChangesReloadTheProfileButDeletionDoesNot) {
    AccountActionsFixture f;
    ASSERT_EQ(f.repo->fetches, 1);
    runTask(f.actions().updateProfile(QStringLiteral(" Mona "), QString(), QStringLiteral("Adel")));
    f.settle();
    EXPECT_EQ(f.repo->fetches, 2);
    EXPECT_EQ(f.repo->names.back()[0], QStringLiteral(" Mona "));  // passed on as typed
    runTask(f.actions().removeAccountAvatar());
    f.settle();
    EXPECT_EQ(f.repo->fetches, 3);
    // Asking for the code and confirming it each reload the profile, taking the count from 3 to 5.
    runTask(f.actions().requestEmailVerification(QStringLiteral("a@b.eg")));
    f.settle();
    runTask(f.actions().verifyEmail(QStringLiteral("907315")));
    f.settle();
    EXPECT_EQ(f.repo->fetches, 5);
    // The request reaches the repository, but the profile is not loaded again, so the count stays
    // at 5.
    runTask(f.actions().requestDeactivation());
    f.settle();
    EXPECT_EQ(f.repo->deactivations, 1);
    EXPECT_EQ(f.repo->fetches, 5);

    f.repo->failWrite = QStringLiteral("validation_error");
    EXPECT_THROW(runTask(f.actions().updateProfile(QStringLiteral("x"), QString(), QString())), ProfileException);
    f.settle();
    EXPECT_EQ(f.repo->fetches, 5);  // a failed change leaves the cached profile alone
}

TEST(AccountActionsTest, PhotoPickerCancelAndLimits) {
    AccountActionsFixture f;
    // No pick has been queued yet, so the fake acts like a cancelled dialog. That gives false, not
    // an exception, with no upload or reload.
    EXPECT_FALSE(runTask(f.actions().changeAccountAvatar(nullptr)));  // the dialog closed without a file
    EXPECT_EQ(f.repo->avatarUploads, 0);
    EXPECT_EQ(f.repo->fetches, 1);
    ASSERT_EQ(f.files->requests.size(), 1);
    EXPECT_EQ(f.files->requests[0].maxCount, 1);

    f.files->picks.append(QList<platform::PickedFile>{{QStringLiteral("/home/u/Me.JPEG"), QStringLiteral("Me.JPEG"), {}, 3, QByteArray("abc")}});
    EXPECT_TRUE(runTask(f.actions().changeAccountAvatar(nullptr)));
    f.settle();
    EXPECT_EQ(f.repo->avatarUploads, 1);
    EXPECT_EQ(f.repo->fetches, 2);

    // A picker error must reach the caller as the avatar exception with its own code, unlike a
    // cancel.
    f.files->failNext = true;
    try {
        runTask(f.actions().changeAccountAvatar(nullptr));
        ADD_FAILURE() << "a failing dialog must fail";
    } catch (const AccountAvatarException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("avatar_failed"));
    }
}

TEST(AccountAvatarPickerTest, TypesAndSizeLimit) {
    struct Case {
        const char* path;
        qint64 size;
        bool bytes;
        // Sharing one field lets both branches below compare against it. An unexpected success or
        // failure then shows up as a mismatch.
        const char* type;  // or the failure code
        const char* name;
    };
    // The type follows the path's extension in either case. "/p/png" has no extension and is
    // refused, as is a png without bytes. The limit is inclusive: exactly kAccountAvatarMaxBytes
    // passes and one byte more fails.
    const Case cases[] = {
        {"/p/Holiday.JPEG", 10, true, "image/jpeg", "Holiday.JPEG"},
        {"/p/a.jpg", 10, true, "image/jpeg", "a.jpg"},
        {"/p/a.webp", 10, true, "image/webp", "a.webp"},
        {"/p/a.png", kAccountAvatarMaxBytes, true, "image/png", "a.png"},
        {"/p/a.png", kAccountAvatarMaxBytes + 1, true, "avatar_too_large", nullptr},
        {"/p/a.gif", 10, true, "avatar_unsupported", nullptr},
        {"/p/png", 10, true, "avatar_unsupported", nullptr},
        {"/p/a.png", 10, false, "avatar_unsupported", nullptr},
        {"/p/back\\slash.png", 10, true, "image/png", "back\\slash.png"},  // a backslash is part of a Linux name
    };
    for (const Case& c : cases) {
        platform::PickedFile file;
        file.path = QString::fromUtf8(c.path);
        // The expected names come from the path, so this value would expose code that used the
        // picker's name instead.
        file.name = QStringLiteral("ignored");
        if (c.bytes) file.bytes = QByteArray(c.size, 'x');
        try {
            const account::PickedImage image = accountAvatarImageFrom(file);
            EXPECT_EQ(image.contentType, QString::fromLatin1(c.type)) << c.path;
            EXPECT_EQ(image.filename, QString::fromUtf8(c.name)) << c.path;
            EXPECT_EQ(image.sizeBytes, c.size);
        } catch (const AccountAvatarException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.type)) << c.path;
        }
    }
}

}  // namespace
