/*
 * Checks the screen that lists shared links and the screen that opens a shared page, along with
 * the subtitle and address rules behind them. LinksRepo sits on top of the in-memory repository:
 * it fails on demand and records what it was asked, so a test can judge the requests as well as
 * the display. LinksRig puts it into a provider container with a fake clipboard, and gives the
 * screens a window whose snack bar holds the messages for the user. The screens load in the
 * background, so a test waits with spinUntil before it looks at the result.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/links/vault_links_screen.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Id and title are fixed, so two shares made here differ only in views, end and lock.
VaultShare linksShare(int views, std::optional<QDateTime> ends, bool locked) {
    VaultShare s;
    s.id = QStringLiteral("s-1");
    s.title = QStringLiteral("Lease");
    s.viewCount = views;
    s.expiresAt = ends;
    s.locked = locked;
    return s;
}

// The in-memory vault with shares, shared pages and failures to order.
class LinksRepo : public MockVaultRepository {
public:
    // Counts failed calls too, so a test can tell whether a reload was tried at all.
    int sharesCalls = 0;
    // How many of the coming shares() calls throw. Each failure uses one up: with 1 the next call
    // fails and the one after it works.
    int failShares = 0;
    // Unlike failShares this stays in force until a test clears it.
    bool failStop = false;
    // Token and password of each openShared() call, in order. A password of nullopt means that
    // none was sent.
    QList<std::pair<QString, std::optional<QString>>> opened;
    QCoro::Task<std::vector<VaultShare>> shares() override {
        ++sharesCalls;
        if (failShares > 0) {
            --failShares;
            // Thrown inside a coroutine, so the caller meets the error where it awaits the task
            // and not at the call.
            throw VaultStateError(QStringLiteral("down"));
        }
        auto t = MockVaultRepository::shares();
        co_return co_await std::move(t);
    }
    QCoro::Task<void> stopShare(QString id) override {
        if (failStop) throw VaultStateError(QStringLiteral("down"));
        auto t = MockVaultRepository::stopShare(id);
        co_await std::move(t);
    }
    // "known" is open, "locked" wants the password "pw"; anything else is unknown.
    QCoro::Task<VaultSharedPage> openShared(QString token, std::optional<QString> password) override {
        // Recorded before anything can throw, so refused calls are in the list too.
        opened.append({token, password});
        VaultSharedPage p;
        p.ownerName = QStringLiteral("Sara");
        if (token == QLatin1String("locked")) {
            p.locked = true;
            // Asking without a password is no error: "locked" then gives a page that is locked and
            // not unlocked, which is the state that shows the password form. With "pw" both flags
            // are true, and another password throws.
            if (password && *password != QLatin1String("pw")) throw VaultStateError(QStringLiteral("wrong"));
            p.unlocked = password.has_value();
        } else if (token != QLatin1String("known")) {
            throw VaultStateError(QStringLiteral("not_found"));
        }
        VaultSharedItem i;
        i.title = QStringLiteral("card");
        i.contentType = QStringLiteral("image/png");
        p.items.push_back(i);
        co_return p;
    }
};

class LinksRig : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            vaultRepositoryProvider.overrideWithValue(std::shared_ptr<VaultRepository>(repo)),
            platform::clipboardServiceProvider.overrideWithValue(std::shared_ptr<platform::ClipboardService>(clipboard)),
            platform::privateFilesProvider.overrideWithValue(std::make_shared<platform::PrivateFiles>(tmp.filePath("private")))});
        window.resize(420, 640);
    }
    // The language is global to the process, so it goes back to Arabic for the tests that run
    // afterwards.
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // An empty string means that no message is showing.
    QString snack() {
        AppSnackBar* bar = AppSnackHost::of(&window)->current();
        return bar ? bar->message() : QString();
    }
    QTemporaryDir tmp;
    std::shared_ptr<LinksRepo> repo = std::make_shared<LinksRepo>();
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    std::unique_ptr<di::ProviderContainer> container;
    // Declared last and so destroyed first: the screens are its children and go while the
    // container they were given by reference still exists.
    QWidget window;
};

}  // namespace

// The parts come in a fixed order, views, end, password, and a part that does not apply is left
// out together with its dot. Arabic changes the digits as well as the words: 12 becomes ١٢.
TEST(VaultLinkTexts, SubtitlesInBothLanguages) {
    const QDateTime march5(QDate(2027, 3, 5), QTime(12, 0));
    struct Case {
        VaultShare share;
        bool arabic;
        QString expected;
    } cases[] = {
        {linksShare(0, std::nullopt, false), false, QStringLiteral("Opened 0 times")},
        {linksShare(12, std::nullopt, false), true, QStringLiteral(u"فُتح ١٢ مرّة")},
        {linksShare(3, march5, true), false, QStringLiteral("Opened 3 times · Ends Mar 5 · With password")},
        {linksShare(3, march5, true), true, QStringLiteral(u"فُتح ٣ مرّة · ينتهي ٥ مارس · بكلمة سرّ")},
        {linksShare(1, std::nullopt, true), false, QStringLiteral("Opened 1 times · With password")},
    };
    for (const Case& c : cases) EXPECT_EQ(vaultShareSubtitle(c.share, c.arabic), c.expected);
}

TEST(VaultLinkTexts, OnlyWebAddressesOfASharedPageAreFetched) {
    EXPECT_TRUE(vaultSharedUrlAllowed("https://files.example.com/a?sig=1"));
    EXPECT_TRUE(vaultSharedUrlAllowed("http://files.example.com/a"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "", "https://", "ftp://h/x", "data:image/png;base64,AA"})
        EXPECT_FALSE(vaultSharedUrlAllowed(QString::fromLatin1(bad))) << bad;
}

TEST_F(LinksRig, TapCopiesStopReloadsAndAFailedStopKeepsTheList) {
    runTask(repo->createShare(QStringList{"i-1"}, std::nullopt, std::nullopt, std::nullopt));
    // Only this second share has a password, so finding the front one locked proves that the
    // newest comes first.
    runTask(repo->createShare(std::nullopt, QStringLiteral("f-CAR"), std::nullopt, QStringLiteral("pw")));
    auto* screen = new VaultLinksScreen(*container, &window);
    ASSERT_TRUE(spinUntil([&] { return screen->shares().has_value(); }));
    ASSERT_EQ(screen->shares()->size(), 2u);
    const VaultShare newest = screen->shares()->front();
    EXPECT_TRUE(newest.locked);

    screen->copy(newest);
    EXPECT_EQ(clipboard->text(), newest.url);
    EXPECT_EQ(snack(), "Link copied");

    repo->failStop = true;
    runTask(screen->stop(newest));
    EXPECT_EQ(snack(), "Could not do that — try again");
    EXPECT_EQ(screen->shares()->size(), 2u);
    // The one call is the load made when the screen opened.
    EXPECT_EQ(repo->sharesCalls, 1);  // no reload after a failure

    repo->failStop = false;
    runTask(screen->stop(newest));
    EXPECT_EQ(snack(), "Link stopped");
    ASSERT_EQ(screen->shares()->size(), 1u);
    EXPECT_NE(screen->shares()->front().id, newest.id);

    // A failed reload keeps the list on screen.
    repo->failShares = 1;
    runTask(screen->load());
    EXPECT_EQ(screen->shares()->size(), 1u);
    // The error view is for a screen that has no list yet; once rows were loaded, an older list is
    // worth more than an error.
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("vaultErrorView")));
}

TEST_F(LinksRig, AFirstFailureShowsTheErrorViewAndNoLinksSaysSo) {
    repo->failShares = 1;
    auto* screen = new VaultLinksScreen(*container, &window);
    ASSERT_TRUE(spinUntil([&] { return screen->findChild<QPushButton*>(QStringLiteral("vaultRetry")) != nullptr; }));
    // The only ordered failure is used up, so this load succeeds. No share was made, and the empty
    // list must read as "No working links" and not as an error.
    screen->findChild<QPushButton*>(QStringLiteral("vaultRetry"))->click();
    ASSERT_TRUE(spinUntil([&] { return screen->shares().has_value(); }));
    EXPECT_TRUE(screen->shares()->empty());
    bool saysNone = false;
    for (QLabel* l : screen->findChildren<QLabel*>(QStringLiteral("vaultCentredText"))) saysNone = saysNone || l->text() == "No working links";
    EXPECT_TRUE(saysNone);
}

TEST_F(LinksRig, AnUnknownTokenShowsTheErrorViewAndRetryAsksWithoutAPassword) {
    auto* screen = new VaultSharedScreen(*container, QStringLiteral("nope"), &window);
    ASSERT_TRUE(spinUntil([&] { return !screen->busy() && screen->findChild<QPushButton*>(QStringLiteral("vaultRetry")); }));
    EXPECT_FALSE(screen->page());
    screen->findChild<QPushButton*>(QStringLiteral("vaultRetry"))->click();
    // The first call came from opening the screen, the second from the retry. The list grows as
    // soon as the repository is asked, so busy() has to end as well before the outcome can be
    // judged.
    ASSERT_TRUE(spinUntil([&] { return repo->opened.size() == 2 && !screen->busy(); }));
    EXPECT_EQ(repo->opened[1].first, "nope");
    EXPECT_FALSE(repo->opened[1].second.has_value());
}

TEST_F(LinksRig, TokensThatAreNotOnePlainSegmentNeverReachTheServer) {
    // Several of these would mean another path once put into an address: ".." steps up, "a/b" is
    // two segments, and "x%2Fy" turns into two when it is decoded.
    for (const char* token : {"..", ".", "a/b", "", "x%2Fy", "a b"}) {
        auto* screen = new VaultSharedScreen(*container, QString::fromLatin1(token), &window);
        ASSERT_TRUE(spinUntil([&] { return !screen->busy(); }));
        EXPECT_FALSE(screen->page()) << token;
        EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("vaultErrorView"))) << token;
        delete screen;
    }
    // The repository notes a call before it refuses it, so an empty list shows that no request was
    // made, not merely that each one failed.
    EXPECT_TRUE(repo->opened.isEmpty());
}

TEST_F(LinksRig, AWrongPasswordKeepsTheFormAndTellsWhy) {
    auto* screen = new VaultSharedScreen(*container, QStringLiteral("locked"), &window);
    ASSERT_TRUE(spinUntil([&] { return screen->page().has_value() && !screen->busy(); }));
    auto* field = screen->findChild<QLineEdit*>(QStringLiteral("vaultSharedPassword"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // The window is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the field would appear along with its screen.
    EXPECT_TRUE(field->isVisibleTo(screen));
    field->setText(QStringLiteral("bad"));
    auto* open = screen->findChild<QPushButton*>(QStringLiteral("vaultSharedOpen"));
    open->click();
    ASSERT_TRUE(spinUntil([&] { return repo->opened.size() == 2 && !screen->busy(); }));
    EXPECT_EQ(repo->opened[1].second.value_or(QString()), "bad");
    // The page from the first call must survive the refusal, or the form would vanish and leave
    // nowhere to try again.
    EXPECT_TRUE(screen->page()->locked && !screen->page()->unlocked);
    EXPECT_TRUE(field->isVisibleTo(screen));
    EXPECT_EQ(snack(), "Could not do that — try again");

    field->setText(QStringLiteral("pw"));
    // Emitting the signal takes the place of pressing Enter, which has to open the page just as
    // the button does.
    Q_EMIT field->returnPressed();
    ASSERT_TRUE(spinUntil([&] { return screen->page()->unlocked; }));
    EXPECT_FALSE(field->isVisibleTo(screen));
    EXPECT_EQ(screen->page()->items.size(), 1u);
}
