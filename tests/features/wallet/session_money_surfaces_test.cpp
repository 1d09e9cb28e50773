// A session's money surfaces go with it: a sign-out, the user's own or a forced one, closes the
// payment questions, the send confirmation, the PIN sheet and the money-exit prompt unanswered,
// leaves nothing of the user on screen, and a yes given just before it counts as closed. The next
// session's surfaces answer as before. The plain dialogs of the session go the same way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/money/money_intents.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/router/route_table.h"
#include "app/core/session/sign_out_steps.h"
#include "app/core/sharing/shared_link_resume.h"
#include "app/core/sharing/shared_link_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/storage/session_storage.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/auth/auth_module.h"
#include "app/features/auth/data/auth_repository_provider.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/presentation/received_ratings_screen.h"
#include "app/features/wallet/data/wallet_device_stores.h"
#include "app/features/wallet/presentation/money_exit_prompt/money_exit_prompt.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"
#include "app/features/wallet/presentation/screens/wallet_dialogs.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "support/run_task.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/features/auth/presentation/scripted_auth_repository.h"
#include "wallet_fakes.h"

using test_support::runTask;

namespace {

// Amounts here are minor units: "20000" is the payment that the question texts must show as
// "200.00". The recipient has no leading zero, yet the new-payment question is expected to show it
// as "010…", so a change to either value must be carried into the `shows` texts of the surface
// table.
const MoneyIntent kTransfer{QStringLiteral("send"), QStringLiteral("1009998887"), QStringLiteral("20000")};

// The run's ratings, noting every appeal sent.
class AppealsSent : public MockSellerRatingRepository {
public:
    QStringList details;
    // The text is noted before the task completes and nothing is awaited, so `details` grows as
    // soon as the call is made. A longer list therefore proves that an appeal went out.
    QCoro::Task<void> submitAppeal(QString, SellerRatingAppealReason, QString text) override {
        details << text;
        co_return;
    }
};

// The fixture lasts for a whole test, not for one session: the loops sign in and out many times
// over the same container, window and fakes. Whatever one round leaves behind, such as logged
// calls, sent appeals or closed child widgets, is still there in the next and has to be cleared or
// filtered.
class SessionMoneySurfaces : public ::testing::Test {
public:
    // English must be set before a surface is built, since the tests search for English text such
    // as "Enter your secret PIN". The module's own overrides go in first, then the fakes are
    // appended to the same list.
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        std::vector<di::Override> overrides;
        authModule().addOverrides(AppConfig::developmentDefault(), overrides);
        overrides.push_back(authRepositoryProvider.overrideWith([this](di::Ref&) -> std::shared_ptr<AuthRepository> { return repo; }));
        overrides.push_back(protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)));
        overrides.push_back(sessionStorageProvider.overrideWithValue(std::make_shared<MemorySessionStorage>()));
        // An empty list of steps, so a sign-out here runs no extra step and the closing of the
        // surfaces cannot come from one.
        overrides.push_back(signOutStepsProvider.overrideWithValue(std::make_shared<const std::vector<SignOutStep>>()));
        overrides.push_back(sellerRatingRepositoryProvider.overrideWithValue(std::shared_ptr<SellerRatingRepository>(appeals)));
        container = std::make_unique<di::ProviderContainer>(std::move(overrides));
        controller = std::static_pointer_cast<AuthController>(container->read(authControllerProvider.notifier));
        // Qt reports a child as visible only when its top-level window is shown too, so without
        // show() the searches below would find nothing.
        window.resize(460, 900);
        window.show();
        // Ties the payment questions to this container's money intents and to this window.
        // askQuestion() later fetches the asking function from the same intents object, so this
        // has to run before it.
        installSamePaymentQuestion(container->read(moneyIntentsProvider), &window);
    }
    // The container goes first, while the window and the fakes its overrides refer to still exist.
    // The language is then set to Arabic, because it is process-wide and would otherwise leak into
    // the tests that follow.
    void TearDown() override {
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }

    // Queues one restore answer per call, then lets bootstrap() restore a session from it, so the
    // pair can be repeated for the next session. A failed ASSERT in this helper leaves the helper,
    // not the calling test.
    void signIn() {
        repo->restoreAnswers.push_back([] { return AuthSession{ScriptedAuthRepository::user(), true}; });
        runTask(controller->bootstrap());
        ASSERT_EQ(controller->state().status, AuthStatus::authenticated);
    }
    // Both ways start the sign-out without waiting for it, then turn the event loop until the
    // state says so. Surfaces may finish a little later than that state change, which is why the
    // tests wait for `ended` separately.
    void signOut(bool forced) {
        if (forced) container->read(forcedLogoutSignalProvider.notifier)->trigger();
        else startAuthStep(controller->logout());
        ASSERT_TRUE(test_support::spinUntil([&] { return controller->state().status == AuthStatus::unauthenticated; }));
    }

    // The shown texts of the window that hold `text`.
    QStringList shownWith(const QString& text) const {
        QStringList found;
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(text)) found << l->text();
        for (AppText* t : window.findChildren<AppText*>())
            if (t->isVisible() && t->text().contains(text)) found << t->text();
        return found;
    }
    // An overlay that has finished but is still visible does not count as open: it has already
    // given its result.
    bool anySurfaceOpen() const {
        for (ModalOverlay* o : window.findChildren<ModalOverlay*>())
            if (o->isVisible() && !o->isFinished()) return true;
        return false;
    }
    // The digits equal the default correctPin of FakeWalletAuth, so a submitted PIN would be
    // accepted. Only the visible field gets them, as a closed sheet's field may still be a child
    // of the window.
    void typePin() {
        for (QLineEdit* f : window.findChildren<QLineEdit*>(QStringLiteral("walletPinField")))
            if (f->isVisible()) QTest::keyClicks(f, QStringLiteral("482913"));
    }
    // A disabled button is passed over because click() on it does nothing. Waiting for a non-null
    // result therefore means the surface can really be answered.
    QAbstractButton* shownButton(const char* name) const {
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }

    std::shared_ptr<ScriptedAuthRepository> repo = std::make_shared<ScriptedAuthRepository>();
    std::shared_ptr<AppealsSent> appeals = std::make_shared<AppealsSent>();
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::unique_ptr<di::ProviderContainer> container;
    std::shared_ptr<AuthController> controller;
    QWidget window;
    std::shared_ptr<wallet_test::FakeWalletAuth> auth = std::make_shared<wallet_test::FakeWalletAuth>();
    // Built from `store`, so it must stay declared after it: members are initialized in order of
    // declaration.
    std::shared_ptr<MoneyExitKeyStore> keys = std::make_shared<SecureMoneyExitKeyStore>(store);
    // No device check: every prompt asks for the PIN.
    std::shared_ptr<WalletLockService> lock = std::make_shared<WalletLockService>([] {
        auto device = std::make_shared<wallet_test::FakeDeviceCheck>();
        device->supported = false;
        return device;
    }());
};

// How a surface ended: what it gave, nothing when it closed unanswered.
using Given = std::optional<QString>;

// Asks through the function installed in SetUp, with an earlier payment placed 600 seconds, ten
// minutes, in the past. `newPayment` picks both the text and the flag of the question, and the two
// must agree.
QCoro::Task<Given> askQuestion(std::shared_ptr<MoneyIntents> intents, bool newPayment) {
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    SamePaymentQuestion q{kTransfer, at, newPayment ? newPaymentQuestionText(kTransfer, at) : samePaymentQuestionText(kTransfer, at),
                          newPayment};
    auto t = intents->samePaymentAsk()(std::move(q));
    const std::optional<bool> answer = co_await std::move(t);
    if (!answer) co_return std::nullopt;
    co_return *answer ? QStringLiteral("yes") : QStringLiteral("no");
}

// The dialog takes ready display text, so number and amount are given as the user reads them:
// "01009998887" with its leading zero and "200.00" instead of 20000.
QCoro::Task<Given> confirmSend(QWidget* window) {
    auto t = wallet_ui::showWalletDialog(window, sendMoneyConfirmContent(QStringLiteral("01009998887"), QStringLiteral("200.00"),
                                                                         QStringLiteral("Karim")));
    const std::optional<bool> answer = co_await std::move(t);
    if (!answer) co_return std::nullopt;
    co_return *answer ? QStringLiteral("yes") : QStringLiteral("no");
}

TEST_F(SessionMoneySurfaces, EverySignOutClosesThemUnansweredAndALateYesCountsAsClosed) {
    struct Surface {
        const char* name;
        std::function<QCoro::Task<Given>(SessionMoneySurfaces&)> open;
        QString shows;    // what of the user it shows
        const char* yes;  // the button that answers it
        bool pin;         // answered by a typed PIN
    };
    // Five surfaces, two kinds of sign-out and two answers make twenty rounds, and a round signs
    // in twice. The openers capture nothing and get the fixture as an argument, so a suspended
    // surface does not depend on a temporary closure.
    const Surface surfaces[] = {
        {"the same-payment question", [](SessionMoneySurfaces& f) { return askQuestion(f.container->read(moneyIntentsProvider), false); },
         QStringLiteral("200.00"), "samePaymentYes", false},
        {"the new-payment question", [](SessionMoneySurfaces& f) { return askQuestion(f.container->read(moneyIntentsProvider), true); },
         QStringLiteral("010…"), "newPaymentYes", false},
        {"the send confirmation", [](SessionMoneySurfaces& f) { return confirmSend(&f.window); }, QStringLiteral("Karim"),
         "sendMoneyConfirmConfirm", false},
        {"the PIN sheet",
         [](SessionMoneySurfaces& f) { return showWalletPinSheet(&f.window, WalletPinMode::enter, QStringLiteral("Send EGP 200.00 to Karim")); },
         QStringLiteral("Karim"), "walletPinSubmit", true},
        {"the money-exit prompt",
         [](SessionMoneySurfaces& f) {
             // `f.keys` and `f.auth` outlive the sessions, so the prompt would still have a
             // working backend after the sign-out. That makes the check for "action:" entries
             // meaningful.
             return promptMoneyExit(QStringLiteral("TRADE_RELEASE"), std::make_shared<WidgetMoneyExitPromptUi>(&f.window), f.keys, f.lock,
                                    f.auth, QStringLiteral("T1"));
         },
         QStringLiteral("Enter your secret PIN"), "walletPinSubmit", true},
    };
    enum class Answer { none, yesJustBefore };
    for (const Surface& s : surfaces) {
        for (bool forced : {false, true}) {
            for (Answer answer : {Answer::none, Answer::yesJustBefore}) {
                SCOPED_TRACE(std::string(s.name) + (forced ? ", a forced sign-out" : ", the user's sign-out") +
                             (answer == Answer::yesJustBefore ? ", a yes just before it" : ""));
                signIn();
                // The previous round ended with a successful answer, which for the money-exit
                // prompt logs "action:pin:482913". Left in place, it would fail this round's check
                // that nothing was authorized.
                auth->calls.clear();
                // Two levels of optional: an empty outer one means the surface is still waiting,
                // an empty inner one means it closed unanswered. Waiting looks at the outer level,
                // the expectations at the inner one.
                std::optional<Given> ended;
                // Captures nothing and takes pointers, which are copied into the coroutine, so
                // what they point to must live until it ends. `ended` is written when the surface
                // gives its result.
                auto run = [](SessionMoneySurfaces* f, const Surface* s, std::optional<Given>* out) -> QCoro::Task<> {
                    auto t = s->open(*f);
                    *out = co_await std::move(t);
                };
                auto task = run(this, &s, &ended);
                // The button and the user's text must both be on screen first. Otherwise the later
                // check that the text is gone could pass for a surface that had not yet drawn it.
                ASSERT_TRUE(test_support::spinUntil([&] { return shownButton(s.yes) != nullptr && !shownWith(s.shows).isEmpty(); }))
                    << "it shows";
                // The sign-out may delete the button, and QPointer then turns null instead of
                // dangling.
                QPointer<QAbstractButton> yes = shownButton(s.yes);
                // The PIN is typed in both answer cases, so even without a click the sheet holds a
                // complete PIN when the sign-out comes, and must still give nothing.
                if (s.pin) typePin();
                // The test does not turn the event loop between this click and the sign-out, so
                // the yes is still on its way when the session ends.
                if (answer == Answer::yesJustBefore) yes->click();
                signOut(forced);
                ASSERT_TRUE(test_support::spinUntil([&] { return ended.has_value(); })) << "it ends with the session";
                EXPECT_EQ(*ended, std::nullopt) << "closed: nothing given";
                EXPECT_FALSE(anySurfaceOpen());
                EXPECT_EQ(shownWith(s.shows), QStringList()) << "nothing of the user stays";
                EXPECT_TRUE(yes.isNull() || !yes->isVisible()) << "a yes cannot be given";
                // The prefix covers authorizations by PIN and by device key alike. Other logged
                // calls, such as "status", are allowed.
                EXPECT_FALSE(auth->calls.join(' ').contains(QStringLiteral("action:"))) << "nothing authorized";

                // The next session's surface answers as before.
                signIn();
                // Without this reset the value from the closed surface would satisfy the wait
                // below at once.
                ended.reset();
                auto again = run(this, &s, &ended);
                ASSERT_TRUE(test_support::spinUntil([&] { return shownButton(s.yes) != nullptr; }));
                if (s.pin) typePin();
                shownButton(s.yes)->click();
                ASSERT_TRUE(test_support::spinUntil([&] { return ended.has_value(); }));
                // The inner value differs by surface: "yes" for the questions and the
                // confirmation, the PIN for the sheet, a token for the prompt. Just its presence
                // is checked.
                EXPECT_TRUE(ended->has_value()) << "the next session's answer is heard";
                // Waits for the logout to complete, so that the next round's signIn() starts from
                // a signed-out controller.
                runTask(controller->logout());
            }
        }
    }
}

// The shared-link question (naming what the link leads to) and the seller's rating appeal with
// its typed details are plain dialogs: a sign-out closes them too, and a yes heard after it
// opens nothing.
TEST_F(SessionMoneySurfaces, EverySignOutClosesThePlainDialogsToo) {
    struct Plain {
        const char* name;
        std::function<QCoro::Task<Given>(SessionMoneySurfaces&)> open;
        const char* dialog;
        const char* yes;
        std::function<void(QWidget*)> fill;
        bool heardLater;  // its answer is heard from the event loop, after a sign-out may have come
    };
    // The link question runs four rounds and the appeal two, since the appeal skips the
    // yes-just-before case.
    const Plain dialogs[] = {
        {"the shared-link question",
         [](SessionMoneySurfaces& f) -> QCoro::Task<Given> {
             // Resume state outlives a single call, so it is reset before a round; the store is
             // new as well. The question then depends on the clipboard link alone and can appear
             // again in later rounds.
             resetSharedLinkResumeForTests();
             SharedLinkResumeDeps deps;
             deps.store = std::make_shared<SecureSharedLinkStore>(std::make_shared<MemoryProtectedStore>());
             deps.table = std::make_shared<RouteTable>(appRouteList(RouteGroups{}));
             deps.readClipboard = [] { return std::optional<QString>(QStringLiteral("https://corvelpay.com/deal/tok")); };
             // Filled by `navigate` alone, so an empty result means that no page was opened, even
             // when the button had been clicked.
             auto went = std::make_shared<Given>();
             deps.navigate = [went](const QString& l) { *went = l; };
             auto t = maybeResumeSharedLink(&f.window, deps);
             co_await std::move(t);
             co_return *went;
         },
         "sharedLinkResumeDialog", "sharedLinkResumeGo", nullptr, true},
        {"the rating appeal",
         [](SessionMoneySurfaces& f) -> QCoro::Task<Given> {
             // Parented to the window so that the dialog search finds what it opens. QPointer
             // covers the case where the screen is gone by the time the appeal ends, as deleting
             // null does nothing.
             QPointer<SellerReceivedRatingsScreen> screen = new SellerReceivedRatingsScreen(*f.container, &f.window);
             // `appeals` is shared by the rounds, so the result is judged by growth: text typed
             // but not sent leaves the count unchanged and gives nothing.
             const qsizetype before = f.appeals->details.size();
             auto t = screen->openAppeal(QStringLiteral("r-1"));
             co_await std::move(t);
             delete screen.data();
             co_return f.appeals->details.size() > before ? Given(f.appeals->details.last()) : Given();
         },
         "appealDialog", "appealSubmit",
         [](QWidget* d) {
             // Puts the user's own words in the dialog, so the sign-out meets a half-written
             // appeal and not an empty form.
             QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("appealDetails")), QStringLiteral("The parcel left on time"));
         },
         false},
    };
    // Looks for visibility as well as the name, because a dialog from an earlier round may be
    // hidden but not yet deleted.
    const auto shownDialog = [this](const char* name) -> QDialog* {
        for (QDialog* d : window.findChildren<QDialog*>(QString::fromLatin1(name)))
            if (d->isVisible()) return d;
        return nullptr;
    };
    for (const Plain& p : dialogs) {
        for (bool forced : {false, true}) {
            for (bool yesJustBefore : {false, true}) {
                // An answer heard at once has already been acted on before the sign-out starts, so
                // expecting nothing from it would be wrong.
                if (yesJustBefore && !p.heardLater) continue;
                SCOPED_TRACE(std::string(p.name) + (forced ? ", a forced sign-out" : ", the user's sign-out") +
                             (yesJustBefore ? ", a yes just before it" : ""));
                signIn();
                std::optional<Given> ended;
                auto run = [](SessionMoneySurfaces* f, const Plain* p, std::optional<Given>* out) -> QCoro::Task<> {
                    auto t = p->open(*f);
                    *out = co_await std::move(t);
                };
                auto task = run(this, &p, &ended);
                ASSERT_TRUE(test_support::spinUntil([&] { return shownDialog(p.dialog) != nullptr; })) << "it shows";
                QPointer<QDialog> dialog = shownDialog(p.dialog);
                if (p.fill) p.fill(dialog);
                if (yesJustBefore) dialog->findChild<QAbstractButton*>(QString::fromLatin1(p.yes))->click();
                signOut(forced);
                ASSERT_TRUE(test_support::spinUntil([&] { return ended.has_value(); }))
                    << "it ends with the session; dialog " << (dialog.isNull() ? "gone" : dialog->isVisible() ? "shown" : "hidden");
                EXPECT_EQ(*ended, std::nullopt) << "closed: nothing given";
                // Either ending is accepted, deleted or merely hidden; what matters is that the
                // dialog is not on screen.
                EXPECT_TRUE(dialog.isNull() || !dialog->isVisible()) << "nothing of the user stays over the sign-in page";
            }
        }
    }
}

}  // namespace
