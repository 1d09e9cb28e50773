/*
 * Checks when the wallet snapshot is fetched again, and how contact names are loaded and laid over
 * transaction rows. The fixture swaps the repository and the other refresh steps for fakes that
 * write to one shared log, so both the count and the order of reloads can be read from a single
 * list. The sign-in state comes from a notifier that the tests set by hand.
 */
#include <gtest/gtest.h>

#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

class CountingWalletRepository : public WalletRepository {
public:
    // Borrowed from the fixture, which must set it before the container is built, because the
    // first fetch already writes through it.
    QStringList* log = nullptr;
    QCoro::Task<WalletSnapshot> fetchSnapshot() override {
        log->append(QStringLiteral("wallet"));
        co_return WalletSnapshot::notProvisioned();
    }
};

class TestAuthNotifier : public di::StateNotifier<AuthState> {
public:
    TestAuthNotifier() : di::StateNotifier<AuthState>(AuthState::initial()) {}
    void put(AuthState s) { setState(std::move(s)); }
};
const di::StateNotifierProvider<TestAuthNotifier> testAuthProvider{"testAuthProvider",
                                                                   [](di::Ref&) { return std::make_shared<TestAuthNotifier>(); }};

// submitting lets a test change the state while the user id stays the same.
AuthState signedIn(const char* id, bool submitting = false) {
    AuthState s;
    s.status = AuthStatus::authenticated;
    s.user = AuthUser{QString::fromLatin1(id), QStringLiteral("+20100"), QStringLiteral("M")};
    s.isSubmitting = submitting;
    return s;
}

class WalletStateTest : public ::testing::Test {
protected:
    WalletStateTest() {
        repo->log = &log;
        const auto step = [this](const char* name) {
            return MoneyViewStep([this, name](di::ProviderContainer&) { log << QString::fromLatin1(name); });
        };
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            walletRepositoryProvider.overrideWithValue(repo),
            currentAuthStateProvider.overrideWith([](di::Ref& ref) { return ref.watch(testAuthProvider); }),
            merchantBooksRefreshProvider.overrideWithValue(step("merchant")),
            merchantShowroomRefreshProvider.overrideWithValue(step("showroom")),
            dealListRefreshProvider.overrideWithValue(step("deals")),
            moneyViewsRefresherProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<MoneyViewsRefresher> {
                return std::make_shared<WalletMoneyViewsRefresher>(&ref.container(), ref.buildToken());
            }),
        });
        // Listening builds the controller, which fetches straight away, so the log already holds
        // one "wallet" when a test body starts.
        watching = container->listen<di::AsyncValue<WalletSnapshot>>(walletControllerProvider, [](auto*, auto&) {}, true);
    }
    // Members are destroyed in reverse, so the subscription and the container go before the
    // repository and the log that their callbacks write to. Keep this order.
    QStringList log;
    std::shared_ptr<CountingWalletRepository> repo = std::make_shared<CountingWalletRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    di::Subscription watching;
};

TEST_F(WalletStateTest, RefreshReloadsTheWalletThenTheOtherViewsInOrder) {
    // Drops the fetch made by the fixture's listener.
    log.clear();
    container->read(moneyViewsRefresherProvider)->refresh();
    EXPECT_EQ(log, (QStringList{"wallet", "merchant", "showroom", "deals"}));
}

TEST_F(WalletStateTest, SnapshotFollowsTheUserIdOnly) {
    auto auth = container->read(testAuthProvider.notifier);
    EXPECT_EQ(log, (QStringList{"wallet"}));
    auth->put(signedIn("u1"));
    EXPECT_EQ(log.size(), 2);
    auth->put(signedIn("u1", true));  // another change of the sign-in state: same user
    EXPECT_EQ(log.size(), 2);
    auth->put(signedIn("u2"));
    EXPECT_EQ(log.size(), 3);
    // Signing out changes the id from u2 to none, so it fetches too.
    auth->put(AuthState::initial());
    EXPECT_EQ(log.size(), 4);
}

TEST(WalletContactNames, LoadOnceAndOverlay) {
    auto book = std::make_shared<platform::fakes::FakeAddressBook>();
    book->mode = platform::fakes::FakeAddressBook::Mode::missing;  // this desktop: no address book
    // A failed load is final for this controller: the second ensureLoaded does not ask for access
    // again, and the name map stays empty.
    ContactNamesController failing(platform::createContactsDirectory(book));
    runTask(failing.ensureLoaded());
    runTask(failing.ensureLoaded());
    EXPECT_EQ(book->accessRequests, 1);
    EXPECT_TRUE(failing.state().isEmpty());

    book->mode = platform::fakes::FakeAddressBook::Mode::granted;
    book->entries = {{QStringLiteral(" Mona "), {QStringLiteral("+201001112223")}}, {QStringLiteral("Shop"), {QStringLiteral("7788")}}};
    auto contacts = platform::createContactsDirectory(book);
    // A fresh controller is needed, since the first has spent its one load.
    ContactNamesController c(contacts);
    runTask(c.ensureLoaded());
    EXPECT_EQ(c.state().size(), 2);

    const auto row = [](const char* id, std::optional<QString> phone) {
        TxItem t;
        t.id = QString::fromLatin1(id);
        t.counterpartyPhone = std::move(phone);
        return t;
    };
    // Row a matches through the country form: 01001112223 and +201001112223 are one number. Row b
    // matches the stored text, row c has no phone, and 0109 is in no entry.
    const std::vector<TxItem> rows{row("a", QStringLiteral("01001112223")), row("b", QStringLiteral("7788")),
                                   row("c", std::nullopt), row("d", QStringLiteral("0109"))};
    const auto out = overlayContactNames(rows, c.state());
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].contactName, QStringLiteral("Mona"));  // 0… matches the +20 form
    EXPECT_EQ(out[1].contactName, QStringLiteral("Shop"));  // as written
    EXPECT_FALSE(out[2].contactName);
    EXPECT_FALSE(out[3].contactName);
    EXPECT_EQ(out[0].id, QStringLiteral("a"));
    // With no names the rows come back equal to the input.
    EXPECT_EQ(overlayContactNames(rows, {}), rows);
}

}  // namespace
