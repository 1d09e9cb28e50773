/*
 * Checks promptMoneyExit against fakes for the server, the device check and the sheets. The prompt
 * asks for the wallet's status, tries a stored key behind a device check, falls back to a PIN, and
 * after a PIN may enrol the device for a new key; it returns a token, or nothing when it stops.
 * The fakes share one fixture: answers are scripted before the call, and the ordered list in
 * auth->calls shows which steps ran and with which secret.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/wallet/data/wallet_device_stores.h"
#include "tests/support/run_task.h"
#include "wallet_fakes.h"

using test_support::runTask;
using namespace wallet_test;

namespace {

// GoogleTest builds a new fixture for each test, so no key or scripted answer leaks between them.
// The members are initialized in order: keys takes store and lock takes device, so those two must
// stay declared first.
class MoneyExitPromptTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }

    // Runs the coroutine to its end with a fixed action and target, which is why the fake's token
    // reads token-TRADE_RELEASE-T1 throughout.
    std::optional<QString> prompt() {
        return runTask(promptMoneyExit(QStringLiteral("TRADE_RELEASE"), ui, keys, lock, auth, QStringLiteral("T1")));
    }
    // Writes the raw value under the key store's own name, without going through the key store;
    // storedKey() reads it back the same way.
    void storeKey(const QString& key) { store->seed(QString::fromLatin1(SecureMoneyExitKeyStore::kKey), key); }
    std::optional<QString> storedKey() const { return store->value(QString::fromLatin1(SecureMoneyExitKeyStore::kKey)); }

    // The length matters: a value of 64 characters is taken as a key, while 63 characters or
    // "short" reads as none.
    const QString key = QString(64, QLatin1Char('k'));
    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<MoneyExitKeyStore> keys = std::make_shared<SecureMoneyExitKeyStore>(store);
    std::shared_ptr<FakeDeviceCheck> device = std::make_shared<FakeDeviceCheck>();
    std::shared_ptr<WalletLockService> lock = std::make_shared<WalletLockService>(device);
    std::shared_ptr<FakeWalletAuth> auth = std::make_shared<FakeWalletAuth>();
    std::shared_ptr<FakePromptUi> ui = std::make_shared<FakePromptUi>();
};

TEST_F(MoneyExitPromptTest, AcceptedKeyNeedsNoPin) {
    storeKey(key);
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    // The status comes first even when a key is stored, and a key that is accepted leads to no new
    // enrolment.
    EXPECT_EQ(auth->calls, (QStringList{"status", "action:key:" + key}));
    EXPECT_TRUE(ui->asked.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
    ASSERT_EQ(device->prompts.size(), 1);
    EXPECT_EQ(device->prompts[0].reason, QStringLiteral("Confirm before money leaves"));
    EXPECT_EQ(device->prompts[0].title, QStringLiteral("Confirm it's you"));
}

TEST_F(MoneyExitPromptTest, CancelledDeviceCheckFallsBackToThePinAndKeepsTheKey) {
    storeKey(key);
    // Turning down the device check means the key is never sent, so the server has not refused it
    // and it stays valid for the next exit.
    device->answer = false;
    ui->pins = {QStringLiteral("482913")};
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    EXPECT_EQ(ui->asked, (QList<WalletPinMode>{WalletPinMode::enter}));
    EXPECT_EQ(ui->titles, (QStringList{"Enter your secret PIN"}));
    EXPECT_EQ(auth->calls, (QStringList{"status", "action:pin:482913"}));  // not enrolled again
    EXPECT_EQ(storedKey(), key);
}

// A salary coming in, an item taken into custody or a report handed over is confirmed like a
// money exit, but the words do not say money leaves.
TEST_F(MoneyExitPromptTest, TheWordsSayMoneyLeavesOnlyWhenItDoes) {
    struct Case {
        const char* action;
        const char* reason;
        const char* subtitle;
    };
    // Three actions share the money-leaves wording, PAYROLL_CLAIM has neutral words, and the last
    // two have words of their own that deny any money leaving. The reason goes to the device check
    // and the subtitle to the PIN sheet.
    for (const Case& c : {Case{"TRADE_RELEASE", "Confirm before money leaves", "Required before money leaves."},
                          Case{"WALLET_OUT", "Confirm before money leaves", "Required before money leaves."},
                          Case{"EXPERT_FEE_PAY", "Confirm before money leaves", "Required before money leaves."},
                          Case{"PAYROLL_CLAIM", "Confirm it's you to continue", "Required to confirm this step."},
                          Case{"CUSTODY_RECEIVED", "Confirm the item reached you",
                               "Required to confirm the item is now in your hands. No money leaves your wallet."},
                          Case{"EXPERT_REPORT_DELIVER", "Confirm you deliver the report",
                               "Required to hand the report to the buyer. No money leaves your wallet."}}) {
        SCOPED_TRACE(c.action);
        storeKey(key);
        // The prompts and subtitles pile up across the loop; clearing them makes entry 0 belong to
        // this case.
        device->prompts.clear();
        device->answer = false;  // the device check is turned down, so the PIN sheet is asked too
        ui->subtitles.clear();
        ui->pins = {QStringLiteral("482913")};
        runTask(promptMoneyExit(QString::fromLatin1(c.action), ui, keys, lock, auth, QStringLiteral("T1")));
        ASSERT_EQ(device->prompts.size(), 1);
        EXPECT_EQ(device->prompts[0].reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(ui->subtitles, QStringList{QString::fromUtf8(c.subtitle)});
    }
    // The same fixture carries on in Arabic, which shows that the words are looked up when the
    // prompt runs and not when its parts are built.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    ui->subtitles.clear();
    ui->pins = {QStringLiteral("482913")};
    runTask(promptMoneyExit(QStringLiteral("PAYROLL_CLAIM"), ui, keys, lock, auth, QStringLiteral("T1")));
    EXPECT_EQ(ui->subtitles, QStringList{QStringLiteral("مطلوب لتأكيد هذه الخطوة.")});
}

TEST_F(MoneyExitPromptTest, RefusedKeyIsClearedAndThePhoneEnrolledAfresh) {
    // Any of these refusals of the key leads on to the PIN, including a mere network error. The
    // old key goes, the PIN gets the token, and the enrolment that follows stores the issued key.
    for (const char* refusal : {"DEVICE_KEY_INVALID", "network_error", "session_expired"}) {
        // Seeded in each round, since the round before left the newly issued key in the store.
        storeKey(key);
        auth->calls.clear();
        auth->keyRefusal = QString::fromLatin1(refusal);
        ui->pins = {QStringLiteral("482913")};
        EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1")) << refusal;
        EXPECT_EQ(auth->calls, (QStringList{"status", "action:key:" + key, "action:pin:482913", "enrol:482913"}));
        EXPECT_EQ(storedKey(), auth->issuedKey);
        EXPECT_TRUE(ui->messages.isEmpty());
    }
}

TEST_F(MoneyExitPromptTest, KeyRefusedAsLockedStopsWithoutAPin) {
    storeKey(key);
    // The one refusal here that does not fall back to the PIN: the lock covers the PIN as well, so
    // asking would be pointless. The key itself is not at fault and is kept.
    auth->keyRefusal = QStringLiteral("LOCKED");
    EXPECT_FALSE(prompt());
    EXPECT_TRUE(ui->asked.isEmpty());
    EXPECT_EQ(ui->messages, (QStringList{"Your PIN is locked for a while after wrong attempts. Try again in 15 minutes."}));
    EXPECT_EQ(storedKey(), key);
}

TEST_F(MoneyExitPromptTest, LockedStatusShowsTheLockText) {
    auth->status.locked = true;
    EXPECT_FALSE(prompt());
    EXPECT_TRUE(ui->asked.isEmpty());
    EXPECT_EQ(ui->messages.size(), 1);
    // A lock reported by the status ends the prompt before a key or a PIN is sent.
    EXPECT_EQ(auth->calls, (QStringList{"status"}));
}

TEST_F(MoneyExitPromptTest, WithoutAPinOneIsCreatedThenUsed) {
    auth->status.hasPin = false;
    ui->pins = {QStringLiteral("482913")};
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    EXPECT_EQ(ui->asked, (QList<WalletPinMode>{WalletPinMode::create}));
    EXPECT_EQ(ui->titles, (QStringList{"Create your secret PIN"}));
    // The PIN is typed once and serves three calls in this order: it is saved, it authorizes the
    // action, then it enrols the device.
    EXPECT_EQ(auth->calls, (QStringList{"status", "setPin:482913", "action:pin:482913", "enrol:482913"}));
    EXPECT_EQ(storedKey(), auth->issuedKey);

    // A refused new PIN shows its text and sends nothing further.
    auth->calls.clear();
    auth->setPinRefusal = QStringLiteral("WEAK_PIN");
    ui->pins = {QStringLiteral("111111")};
    EXPECT_FALSE(prompt());
    EXPECT_EQ(auth->calls, (QStringList{"status", "setPin:111111"}));
    EXPECT_EQ(ui->messages.last(), QStringLiteral("Choose a stronger passcode — avoid repeated or sequential digits"));
}

TEST_F(MoneyExitPromptTest, UnsupportedDeviceTakesThePinPathAndEnrolsNothing) {
    device->supported = false;
    storeKey(key);  // left from a time the device could check
    ui->pins = {QStringLiteral("482913")};
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    // A device that cannot check the user never gets to use a stored key, even one of the right
    // length.
    EXPECT_TRUE(device->prompts.isEmpty());
    EXPECT_EQ(auth->calls, (QStringList{"status", "action:pin:482913"}));

    // Together with an unsupported device this tells two causes apart: a missing key alone would
    // lead to enrolment after the PIN, as in the next test.
    store->seed(QString::fromLatin1(SecureMoneyExitKeyStore::kKey), QStringLiteral("short"));  // reads as no key
    auth->calls.clear();
    ui->pins = {QStringLiteral("482913")};
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    EXPECT_EQ(auth->calls, (QStringList{"status", "action:pin:482913"}));  // unsupported: no enrolment
}

TEST_F(MoneyExitPromptTest, AStoredValueOfAnotherLengthIsNoKey) {
    // One character short of a key. It is neither put to the device check nor sent, and the PIN
    // path enrols as if the store were empty.
    store->seed(QString::fromLatin1(SecureMoneyExitKeyStore::kKey), QString(63, QLatin1Char('k')));
    ui->pins = {QStringLiteral("482913")};
    EXPECT_TRUE(prompt());
    EXPECT_TRUE(device->prompts.isEmpty());
    EXPECT_EQ(auth->calls, (QStringList{"status", "action:pin:482913", "enrol:482913"}));
}

TEST_F(MoneyExitPromptTest, CancelledAndRefusedPinsGiveNothing) {
    // A null entry stands for a sheet closed without a PIN, which is a choice and not an error;
    // the wrong PIN further down does get a text.
    ui->pins = {std::nullopt};
    EXPECT_FALSE(prompt());
    EXPECT_TRUE(ui->messages.isEmpty());  // a dismissed sheet says nothing
    EXPECT_EQ(auth->calls, (QStringList{"status"}));

    ui->pins = {QStringLiteral("000000")};
    EXPECT_FALSE(prompt());
    EXPECT_EQ(ui->messages, (QStringList{"Incorrect PIN."}));
}

TEST_F(MoneyExitPromptTest, FailedEnrolmentStillGivesTheToken) {
    // Enrolment runs after the token is in hand, so its failure must not cost the user the exit.
    // Nothing is stored, and no message appears.
    auth->enrolFails = true;
    ui->pins = {QStringLiteral("482913")};
    EXPECT_EQ(prompt(), QStringLiteral("token-TRADE_RELEASE-T1"));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(storedKey());
}

TEST_F(MoneyExitPromptTest, StatusFailureShowsTheGenericText) {
    // Without a status the prompt cannot tell whether there is a PIN or a lock, so it stops with a
    // text.
    auth->statusError = QStringLiteral("network_error");
    EXPECT_FALSE(prompt());
    EXPECT_EQ(ui->messages, (QStringList{"Couldn't confirm. Please try again."}));
}

TEST_F(MoneyExitPromptTest, OwnerGoneGivesNothingWithoutAMessage) {
    // The owner disappears while the sheet is open and a PIN still comes back. The prompt has to
    // look at mounted() again after the wait, or it would send that PIN for a screen that no
    // longer exists.
    ui->unmountWhileAsking = true;
    ui->pins = {QStringLiteral("482913")};
    EXPECT_FALSE(prompt());
    EXPECT_EQ(auth->calls, (QStringList{"status"}));  // the PIN is never sent
    EXPECT_TRUE(ui->messages.isEmpty());

    ui->isMounted = false;
    ui->unmountWhileAsking = false;
    auth->calls.clear();
    EXPECT_FALSE(prompt());
    // The one entry is from the first half: an owner gone from the start is not asked at all.
    EXPECT_TRUE(ui->asked.size() == 1);
    EXPECT_TRUE(ui->messages.isEmpty());
}

}  // namespace
