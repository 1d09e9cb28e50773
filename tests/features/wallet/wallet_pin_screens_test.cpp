/*
 * Checks how a wallet PIN is chosen, entered and reset, and the banner shown after a reset. The
 * sheet tests start a coroutine, type into the sheet it opens, and read the result once the task
 * is done. The reset tests talk to a local fake backend over HTTP, so the requests sent and the
 * texts shown for its replies are both checked. Calls that wait for the user are started and then
 * spun until done, while calls that need no further input are run to their end in one step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// Supplies a shown window for the sheets to open over, as they need a host to cover.
class WalletPinUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        window.resize(420, 700);
        window.show();
        QApplication::processEvents();
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Finds a sheet anywhere below the window and returns null when there is none. It does not
    // check visibility, so a test should let one sheet go before it opens the next.
    WalletPinSheet* sheet() const { return window.findChild<WalletPinSheet*>(); }
    QWidget window;
};

TEST_F(WalletPinUiTest, CreateSheetRefusesThenGivesThePin) {
    // Only started, not run to its end: the coroutine finishes when the user gives a PIN or
    // dismisses the sheet, so waiting here would block the typing below.
    auto result = startTask(showWalletPinSheet(&window, WalletPinMode::create));
    QApplication::processEvents();
    WalletPinSheet* s = sheet();
    ASSERT_TRUE(s);
    // Letters are dropped first and the rest is cut at six digits, so these eleven keys leave
    // 123456.
    QTest::keyClicks(s->pinField(), QStringLiteral("12ab3456789"));
    EXPECT_EQ(s->pinField()->text(), QStringLiteral("123456"));
    QTest::keyClick(s->pinField(), Qt::Key_Return);  // Enter in the first field does not submit
    EXPECT_TRUE(s->errorText().isEmpty());
    QTest::keyClicks(s->confirmationField(), QStringLiteral("123456"));
    QTest::keyClick(s->confirmationField(), Qt::Key_Return);
    // The two entries match and have the right length, so it is the rising sequence alone that is
    // refused. Strength is tested only when a PIN is chosen.
    EXPECT_EQ(s->errorText(), QStringLiteral("Choose a stronger passcode — avoid repeated or sequential digits"));
    QTest::keyClick(s->confirmationField(), Qt::Key_Backspace);  // typing clears the error
    EXPECT_TRUE(s->errorText().isEmpty());

    // setText replaces both fields at once, including what the Backspace above left behind.
    s->pinField()->setText(QStringLiteral("482913"));
    s->confirmationField()->setText(QStringLiteral("482913"));
    s->submit();
    s->submit();  // a second submit after a valid one does nothing
    spinUntil([&] { return result->done; });
    ASSERT_TRUE(result->done);
    EXPECT_EQ(result->value, std::optional<QString>(QStringLiteral("482913")));
}

// The digits field has a box that reads on the dark sheet it stands on.
TEST_F(WalletPinUiTest, PinFieldEdgeReadsOnTheSheet) {
    for (AppThemeMode mode : {AppThemeMode::dark}) {
        applyApplicationPalette(mode);  // as the root does before the first page
        applyAppTheme(&window, mode);
        ModalOverlay* overlay = openWalletPinSheet(&window, WalletPinMode::enter);
        QApplication::processEvents();
        // The panel is the sheet's direct parent and supplies the background that the field's edge
        // is compared with. A wrapper placed between them would make this cast fail.
        auto* panel = qobject_cast<AppSheetPanel*>(sheet()->parentWidget());
        ASSERT_TRUE(panel);
        WalletPinField* field = sheet()->pinField();
        field->clearFocus();  // the resting edge, not the focused gold
        QApplication::processEvents();
        const QImage shot = field->grab().toImage();
        // Taken in the first column at half height, where the border runs straight. A corner pixel
        // could be rounded away and show the background instead.
        const QColor edge = shot.pixelColor(0, shot.height() / 2);
        // The edge must differ from the panel by a contrast of at least 3 to 1, or the field's box
        // is hard to make out.
        EXPECT_GE(contrastRatio(edge, panel->background()), 3.0) << int(mode) << edge.name().toStdString();
        // The overlay has to go before the window is used again, because sheet() would otherwise
        // find the old sheet.
        overlay->dismiss();
        QApplication::processEvents();
    }
}

TEST_F(WalletPinUiTest, EnterSheetSubmitsOnEnterAndDismissGivesNothing) {
    auto result = startTask(showWalletPinSheet(&window, WalletPinMode::enter, QStringLiteral("Enter your secret PIN")));
    QApplication::processEvents();
    QTest::keyClicks(sheet()->pinField(), QStringLiteral("11111"));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    EXPECT_EQ(sheet()->errorText(), QStringLiteral("The passcode must be 6 digits"));
    // The refused text stays in the field, so one more digit makes it 111111. The create sheet
    // would call that weak, but an existing PIN has to be accepted as it is.
    QTest::keyClicks(sheet()->pinField(), QStringLiteral("1"));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);  // six equal digits pass when entering
    spinUntil([&] { return result->done; });
    EXPECT_EQ(result->value, std::optional<QString>(QStringLiteral("111111")));

    auto dismissed = startTask(showWalletPinSheet(&window, WalletPinMode::enter));
    QApplication::processEvents();
    // Dismissing the overlay stands for the user leaving without an answer. The task must still
    // finish, or its caller would wait for ever.
    ModalOverlay::topmostOver(&window)->dismiss();
    spinUntil([&] { return dismissed->done; });
    // The outer optional says the task has finished with a value, and the empty inner one says
    // that value is "no PIN". Comparing with a plain empty optional would not tell this from a
    // task still running.
    EXPECT_EQ(dismissed->value, std::optional<std::optional<QString>>(std::optional<QString>()));
}

// The passcode field is told once as the sheet opens (it was told three times, once while the
// sheet was still hidden), and once the passcode is given the keyboard is back on the control
// that opened the sheet, not on the page's first control (its back arrow).
TEST_F(WalletPinUiTest, TheFieldIsToldOnceAndTheKeyboardGoesBackToTheOpener) {
    // Created before "Pay", so it comes first in the focus order. Focus that fell back to the
    // window's first control would land here and be noticed.
    auto* back = new QPushButton(QStringLiteral("Back"), &window);
    back->setGeometry(10, 10, 80, 40);
    auto* pay = new QPushButton(QStringLiteral("Pay"), &window);
    pay->setGeometry(10, 80, 80, 40);
    back->show();
    pay->show();
    // Widgets get keyboard focus only in the active window, so the window is made active before
    // the focus is set and checked.
    QApplication::setActiveWindow(&window);
    pay->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(pay->hasFocus());
    // Each time the field takes the keyboard, a reader is told of it.
    struct FocusCount : QObject {
        int told = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Counts focus arriving at a PIN field and returns false, so the event still reaches
            // the field as usual.
            if (e->type() == QEvent::FocusIn && qobject_cast<WalletPinField*>(o)) ++told;
            return false;
        }
    } count;
    // Installed on the application, because the field does not exist yet and so cannot carry a
    // filter of its own.
    qApp->installEventFilter(&count);
    auto result = startTask(showWalletPinSheet(pay, WalletPinMode::enter));
    // Several turns of the event loop let delayed focus changes happen, so a repeated one is
    // counted as well.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    // Removed before the typing starts, so that only focus changes from the opening are counted.
    qApp->removeEventFilter(&count);
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(sheet()->pinField()->hasFocus());
    EXPECT_EQ(count.told, 1);
    QTest::keyClicks(sheet()->pinField(), QStringLiteral("482913"));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    spinUntil([&] { return result->done; });
    ASSERT_TRUE(result->done);
    // Focus may return only after the result is delivered, so the loop runs once more before the
    // check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), pay);
    delete back;
    delete pay;
}

TEST_F(WalletPinUiTest, ForgotLeavesTheSheetForTheResetPage) {
    di::ProviderContainer container(
        {appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::staging, false, false, false)),
         dioProvider.overrideWithValue(buildPlainClient(apiClientOptions(QStringLiteral("https://api.example"))))});
    // The sheet is given only a widget, so the container is attached to the window, from where the
    // reset page can get its configuration and client.
    di::ProviderScope::attach(&window, &container);
    auto result = startTask(showWalletPinSheet(&window, WalletPinMode::enter));
    QApplication::processEvents();
    auto* forgot = sheet()->findChild<QAbstractButton*>(QStringLiteral("walletPinForgot"));
    ASSERT_TRUE(forgot);
    forgot->click();
    spinUntil([&] { return result->done; });
    // Leaving for the reset page ends the sheet without a PIN, just as a dismissal does, so the
    // caller is not left waiting.
    EXPECT_EQ(result->value, std::optional<std::optional<QString>>(std::optional<QString>()));
    QApplication::processEvents();
    auto* page = window.findChild<ForgotPinScreen*>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->devCodeChip()->isVisibleTo(page));
    // The reset page is closed while the local container still exists, since the window is a
    // fixture member and outlives it.
    ModalOverlay::topmostOver(&window)->dismiss();
    QApplication::processEvents();
}

// Gives each test its own fake backend and a client pointed at it. The client is declared after
// the backend and is therefore released first.
class ForgotPinTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        // The address is known only after the backend has started, so the order of these two steps
        // is fixed.
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }
    std::unique_ptr<ForgotPinScreen> screen(bool dev) {
        auto s = std::make_unique<ForgotPinScreen>(client, dev);
        s->resize(420, 700);
        s->show();
        return s;
    }
    // Fills the three fields and submits nothing, so a test can choose when resetPin() runs.
    void fill(ForgotPinScreen& s, const char* code, const char* pin, const char* confirmation) {
        s.codeField()->setText(QString::fromLatin1(code));
        s.newPinField()->setText(QString::fromLatin1(pin));
        s.confirmationField()->setText(QString::fromLatin1(confirmation));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
    const QString start = QStringLiteral("/api/v1/wallet/auth/pin/reset/start");
    const QString reset = QStringLiteral("/api/v1/wallet/auth/pin/reset");
};

TEST_F(ForgotPinTest, CodeRequestAndTheDevelopmentCode) {
    // A queued reply is used once and before the standing one set with on(). The first request is
    // thus refused with 429 and the second succeeds.
    backend->queue("POST", start, FakeReply::json(429, R"({"success":false,"error":{"code":"OTP_RATE_LIMITED"}})"));
    // The code comes as a JSON number and not as a string, yet it has to end up as the text
    // "123456" in the field.
    backend->on("POST", start, FakeReply::json(200, R"({"success":true,"data":{"dev_otp":123456}})"));
    auto s = screen(true);
    runTask(s->requestCode());
    EXPECT_EQ(s->errorText(), QStringLiteral("Too many codes requested. Wait a little and try again."));
    EXPECT_FALSE(s->codeSent());
    runTask(s->requestCode());
    EXPECT_TRUE(s->codeSent());
    EXPECT_EQ(backend->log().last().body, QByteArray("{}"));
    ASSERT_TRUE(s->devCodeChip()->isVisibleTo(s.get()));
    // Pressing the chip copies the code into the field, so it need not be typed.
    s->devCodeChip()->click();
    EXPECT_EQ(s->codeField()->text(), QStringLiteral("123456"));

    // Outside "dev" the echoed code is never shown.
    auto staging = screen(false);
    // The backend still sends the code in this reply. Only the flag given to the screen keeps the
    // chip hidden.
    runTask(staging->requestCode());
    EXPECT_FALSE(staging->devCodeChip()->isVisibleTo(staging.get()));

    // A failed second request keeps the form.
    backend->on("POST", start, FakeReply::json(500, "{}"));
    runTask(s->requestCode());
    // Once a code has been sent, a failed repeat must not take the form away, because the earlier
    // code may still be in the user's hands.
    EXPECT_TRUE(s->codeSent());
    EXPECT_EQ(s->errorText(), QStringLiteral("That could not be done right now — try again."));
}

TEST_F(ForgotPinTest, ResetValidatesThenMapsRefusals) {
    backend->on("POST", start, FakeReply::json(200, R"({"success":true,"data":{}})"));
    auto s = screen(false);
    runTask(s->requestCode());
    struct Case {
        const char* code;
        const char* pin;
        const char* confirmation;
        const char* error;
    };
    // The checks run in this order: code length, PIN length, then equality. In the second row both
    // PINs are "12345", so they match and only the length is wrong. In the third they differ in
    // the last digit.
    const Case local[] = {
        {"12345", "", "", "Enter the 6-digit verification code."},
        {"123456", "12345", "12345", "The passcode must be 6 digits"},
        {"123456", "482913", "482914", "The passcodes do not match"},
    };
    for (const Case& c : local) {
        fill(*s, c.code, c.pin, c.confirmation);
        runTask(s->resetPin());
        EXPECT_EQ(s->errorText(), QString::fromUtf8(c.error)) << c.code << ' ' << c.pin;
    }
    // None of the local refusals may reach the backend. The start path begins with this same path
    // and was called once, so the count of 0 also shows that whole paths are compared.
    EXPECT_EQ(backend->count("POST", reset), 0);

    // Two replies are queued for two calls to resetPin(), and they are served in this order.
    backend->queue("POST", reset, FakeReply::json(400, R"({"success":false,"error":{"code":"WEAK_PIN"}})"));
    backend->queue("POST", reset, FakeReply::json(400, R"({"success":false,"error":{"code":"OTP_INVALID_OR_EXPIRED"}})"));
    fill(*s, "123456", "111111", "111111");  // no strength test here: the backend decides
    runTask(s->resetPin());
    EXPECT_EQ(s->errorText(), QStringLiteral("Choose a stronger passcode — avoid repeated or sequential digits"));
    EXPECT_EQ(s->newPinField()->text(), QStringLiteral("111111"));  // the fields stay
    // Only the code and the new PIN are sent. The confirmation is compared on the screen and stays
    // there.
    EXPECT_EQ(backend->log().last().body, QByteArray(R"({"otp":"123456","pin":"111111"})"));
    // Called again without filling anything in, which works only because a refusal leaves the
    // fields as they were.
    runTask(s->resetPin());
    EXPECT_EQ(s->errorText(), QStringLiteral("The verification code is wrong or expired. Ask for a new one."));
    EXPECT_FALSE(s->busy());
}

TEST_F(ForgotPinTest, SuccessNoticeThenDone) {
    backend->on("POST", start, FakeReply::json(200, R"({"success":true,"data":{}})"));
    backend->on("POST", reset, FakeReply::json(200, R"({"success":true,"data":{}})"));
    auto s = screen(false);
    runTask(s->requestCode());
    fill(*s, "123456", "482913", "482913");
    QSignalSpy done(s.get(), &ForgotPinScreen::done);
    // Started without waiting, since resetPin() does not finish until the success notice is
    // closed.
    auto task = startTask(s->resetPin());
    spinUntil([&] { return ModalOverlay::topmostOver(s.get()) != nullptr; });
    EXPECT_TRUE(s->busy());
    // The signal must wait for the notice. If it came earlier, the page could be closed before the
    // user had read it.
    EXPECT_TRUE(done.isEmpty());
    ModalOverlay::topmostOver(s.get())->dismiss();  // a tap outside closes the notice too
    spinUntil([&] { return task->done; });
    EXPECT_EQ(done.size(), 1);
}

TEST_F(ForgotPinTest, BannerShowsTheHoldAndFreezes) {
    // Month and day are written without padding, hours and minutes with it: month 2 and day 1 give
    // 2/1, while 7:05 gives 07:05.
    EXPECT_EQ(pinResetHoldText(QDateTime(QDate(2027, 2, 1), QTime(7, 5))), QStringLiteral("2027/2/1 07:05"));
    EXPECT_EQ(pinResetHoldText(QDateTime(QDate(2027, 12, 12), QTime(23, 40))), QStringLiteral("2027/12/12 23:40"));

    const QString status = QStringLiteral("/api/v1/wallet/auth/pin/reset/status");
    const QDateTime until(QDate(2027, 2, 1), QTime(7, 5));
    // The time is sent in UTC and expected back in local time, so the test gives the same result
    // in any time zone and would notice a missing conversion.
    backend->on("GET", status,
                FakeReply::json(200, "{\"data\":{\"money_exit_hold_until\":\"" + until.toUTC().toString(Qt::ISODate).toUtf8() + "\"}}"));
    di::ProviderContainer staging({appConfigProvider.overrideWithValue(AppConfig(backend->baseUrl(), AppEnv::staging, false, false, false)),
                                   dioProvider.overrideWithValue(client)});
    QWidget window;
    window.resize(420, 600);
    // Nothing here asks the banner to load; it requests the status by itself. The window owns it,
    // and the container declared earlier outlives both.
    auto* banner = new PinResetBanner(staging, &window);
    window.show();
    spinUntil([&] { return !banner->text().isEmpty(); });
    EXPECT_EQ(banner->text(), QStringLiteral("Your wallet PIN was changed. To protect you, no money leaves your account until "
                                             "2027/2/1 07:05. If it was not you, press «It was not me»."));

    // "Cancel" sends nothing; "It was not me" freezes and asks for the status again.
    auto no = startTask(banner->notMe());
    spinUntil([&] { return ModalOverlay::topmostOver(&window) != nullptr; });
    // The dialog's buttons are found by object name, so the test does not depend on their wording.
    ModalOverlay::topmostOver(&window)->findChild<QAbstractButton*>(QStringLiteral("appConfirmCancel"))->click();
    spinUntil([&] { return no->done; });
    EXPECT_EQ(backend->count("POST", "/api/v1/wallet/auth/pin/reset/not-me"), 0);

    backend->on("POST", "/api/v1/wallet/auth/pin/reset/not-me", FakeReply::json(200, R"({"success":true,"data":{}})"));
    // Counted before the freeze, so that the later check sees only the new request and not the one
    // made when the banner appeared.
    const int statusCalls = backend->count("GET", status);
    auto yes = startTask(banner->notMe());
    spinUntil([&] { return ModalOverlay::topmostOver(&window) != nullptr; });
    ModalOverlay::topmostOver(&window)->findChild<QAbstractButton*>(QStringLiteral("appConfirmConfirm"))->click();
    // Waits for both the request and an open overlay. The first confirmation sends the freeze, and
    // a further dialog follows that uses the same button name and needs its own click before the
    // task can end.
    spinUntil([&] { return backend->count("POST", "/api/v1/wallet/auth/pin/reset/not-me") == 1 && ModalOverlay::topmostOver(&window); });
    ModalOverlay::topmostOver(&window)->findChild<QAbstractButton*>(QStringLiteral("appConfirmConfirm"))->click();
    spinUntil([&] { return yes->done; });
    // The new status request is waited for separately, as it may go out only after the task is
    // done.
    spinUntil([&] { return backend->count("GET", status) > statusCalls; });
    EXPECT_GT(backend->count("GET", status), statusCalls);

    // With mock data no status is asked for and nothing shows.
    backend->clearLog();
    di::ProviderContainer dev({appConfigProvider.overrideWithValue(AppConfig(backend->baseUrl(), AppEnv::dev, false, false, false))});
    PinResetBanner devBanner(dev);
    // Runs the event loop for the full 50 ms, so a request that should not be made would have time
    // to reach the log.
    spinUntil([] { return false; }, 50);
    EXPECT_TRUE(devBanner.text().isEmpty());
    EXPECT_TRUE(backend->log().isEmpty());
}

}  // namespace
