/*
 * Runs the real thread header widget and checks what it shows and what assistive tools are told.
 * Each test attaches a container to a window, creates the header there and feeds it a state
 * through setThread. Muting goes through the admin repository, which is replaced by one that
 * grants the request or one that refuses it, to show that the header follows the answer. The
 * language is process-wide, so the tests that switch it save the old code first and put it back
 * last.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/feature_flags/presentation/feature_flags_controller.h"
#include "app/features/chat/presentation/thread_header/chat_thread_header.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using namespace chat_presentation_test;
using test_support::spinUntil;

namespace {

// The server keeps the conversation audible whatever is asked.
class StubbornAdmin : public MockChatConversationAdminRepository {
public:
    // The result is the muted state after the request, so false means still audible, even when the
    // request was to mute.
    QCoro::Task<bool> setConversationMuted(QString, bool) override { co_return false; }
};

TEST(ChatThreadHeaderWidget, MuteFollowsTheAnswerAndCallsSayTheyCannotConnect) {
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto overrides = devOverrides();
    auto admin = std::make_shared<MockChatConversationAdminRepository>();
    overrides.push_back(chatConversationAdminRepositoryProvider.overrideWithValue(std::shared_ptr<ChatConversationAdminRepository>(admin)));
    di::ProviderContainer container(overrides);
    QWidget window;
    di::ProviderScope::attach(&window, &container);
    // The header is created in the window and not deleted here. The container is declared before
    // the window, so it is still alive when the widgets are destroyed.
    auto* header = new ChatThreadHeader(container, QStringLiteral("c1"), {}, &window);
    ChatThreadHeaderState s;
    s.conversation = conversation("c1");
    s.conversation->displayName = QStringLiteral("Mona");
    s.peerOnline = true;
    header->setThread(s);
    window.resize(420, 80);
    window.show();
    EXPECT_EQ(header->titleText(), QStringLiteral("Mona"));
    EXPECT_EQ(header->subtitleText(), QStringLiteral("Online"));
    ASSERT_FALSE(header->menu()->actions().isEmpty()) << "Start a deal at least";

    header->setMuted(true);
    // The flag changes when the repository's answer arrives, not inside setMuted, so the test has
    // to wait for it.
    ASSERT_TRUE(spinUntil([&] { return header->mutedFlag(); }));
    bool unmuteOffered = false;
    for (QAction* a : header->menu()->actions()) unmuteOffered |= a->text() == QStringLiteral("Unmute");
    // The mute entry belongs to the chat tools, so "Unmute" is expected exactly when the flags
    // allow those tools. Expecting plain true would tie the test to one flag setting.
    EXPECT_EQ(unmuteOffered, container.read(featureFlagsProvider)->canShowChatTools()) << "the entry follows the answer";
    header->startCall(true);
    // Must stop the test when no message is showing, since the next check goes through that
    // pointer.
    ASSERT_TRUE(AppSnackHost::of(header)->current());
    EXPECT_EQ(AppSnackHost::of(header)->current()->message(),
              QStringLiteral("The calling service isn't available right now, try again later"));
    RuntimeLocalizations::use(before);
}

// The number of lines waiting beside "Accounts" is heard with it, and leaves its name once none wait.
TEST(ChatThreadHeaderWidget, TheAccountsButtonIsHeardWithTheLinesWaiting) {
    const QString before = RuntimeLocalizations::localeCode();
    di::ProviderContainer container(devOverrides());
    QWidget window;
    di::ProviderScope::attach(&window, &container);
    auto* header = new ChatThreadHeader(container, QStringLiteral("c1"), {}, &window);
    auto* accounts = header->findChild<QToolButton*>(QStringLiteral("chatThreadLedgerButton"));
    ASSERT_TRUE(accounts);
    // Zero comes back after one, because only a button that has already carried a number can show
    // that the number is removed. The Arabic case also uses the Arabic comma.
    const struct {
        const char* lang;
        int waiting;
        QString heard;
    } cases[] = {{"en", 0, QStringLiteral("Accounts")},
                 {"en", 1, QStringLiteral("Accounts, 1")},
                 {"en", 0, QStringLiteral("Accounts")},
                 {"ar", 3, QStringLiteral(u"الحسابات، 3")}};
    for (const auto& c : cases) {
        // The language changes before setThread on the same header, so the name has to be built
        // anew with each state and cannot be kept from construction.
        RuntimeLocalizations::use(QString::fromLatin1(c.lang));
        ChatThreadHeaderState s;
        s.conversation = conversation("c1");
        s.ledgerWaiting = c.waiting;
        header->setThread(s);
        EXPECT_EQ(accounts->accessibleName(), c.heard) << c.lang << " " << c.waiting;
    }
    RuntimeLocalizations::use(before);
}

TEST(ChatThreadHeaderWidget, TheMutedFlagIsTheServersAnswer) {
    auto overrides = devOverrides();
    overrides.push_back(chatConversationAdminRepositoryProvider.overrideWithValue(
        std::shared_ptr<ChatConversationAdminRepository>(std::make_shared<StubbornAdmin>())));
    di::ProviderContainer container(overrides);
    QWidget window;
    di::ProviderScope::attach(&window, &container);
    auto* header = new ChatThreadHeader(container, QStringLiteral("c1"), {}, &window);
    header->setThread(ChatThreadHeaderState{conversation("c1")});
    header->setMuted(true);
    // Lets the event loop run for 30 ms so the answer can arrive. A header that simply kept the
    // requested value would then read true and fail the check.
    spinUntil([] { return false; }, 30);
    EXPECT_FALSE(header->mutedFlag());
}

}  // namespace
