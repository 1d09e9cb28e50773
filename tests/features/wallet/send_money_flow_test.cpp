/*
 * Checks SendMoneyFlow from the typed form to the receipt, along with the texts and movement hints
 * around it. A submit validates the input, asks for confirmation and a PIN, has the exact amount
 * authorized, then sends under an idempotency key, with up to three attempts when the connection
 * drops. The key is what prevents a double payment: it is kept while the outcome is unknown and
 * dropped once the transfer is settled, so several tests submit twice on one flow or share one
 * MoneyIntents. Scripted fakes supply the answers and record the order of events.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/features/wallet/data/wallet_repository.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "tests/support/run_task.h"
#include "wallet_fakes.h"

using test_support::runTask;
using test_support::startTask;
using test_support::spinUntil;
using namespace wallet_test;

namespace {

// Answers each attempt with the next scripted outcome: a code, or "" for the receipt.
class ScriptedSend : public WalletSendRepository {
public:
    // Used from the front, one per attempt; once it is empty every attempt succeeds. Two network
    // errors therefore mean two failures and then a receipt.
    std::deque<QString> outcomes;
    QList<WalletSendRequest> requests;
    bool throwUnexpected = false;
    QCoro::Task<WalletSendResult> send(WalletSendRequest request) override {
        // Recorded before any failure is thrown, so the size of requests counts failed attempts as
        // well.
        requests.append(request);
        if (throwUnexpected) throw std::runtime_error("unexpected");
        const QString code = outcomes.empty() ? QString() : outcomes.front();
        if (!outcomes.empty()) outcomes.pop_front();
        if (!code.isEmpty()) throw WalletSendException(code);
        co_return WalletSendResult{QStringLiteral("TX-1"), request.amount, QStringLiteral("0"), QStringLiteral("1550"),
                                   QStringLiteral("1550"), QStringLiteral("EGP")};
    }
};

// Plays the user and the screen. Answers come from queues and every call leaves an entry in
// events, so a test can check the order of steps separately from the words shown.
class FakeSendUi : public SendMoneyUi {
public:
    bool isMounted = true;
    // One yes and one PIN, enough for a single submit. An empty queue answers null, like a dialog
    // closed from outside, so a test that submits again on the same object must refill both.
    std::deque<std::optional<bool>> confirms{std::optional<bool>(true)};
    std::deque<std::optional<QString>> pins{std::optional<QString>(QStringLiteral("482913"))};
    QStringList events;  // confirm, pin:<mode>, receipt, invalidate, leave, message:<text>
    QStringList messages;
    std::optional<WalletSendResult> receipt;
    // Holds whatever name came with the latest confirmation, or null when the number has none.
    std::optional<QString> savedNameShown;

    bool mounted() const override { return isMounted; }
    QCoro::Task<std::optional<bool>> confirmTransfer(QString phone, QString amount, std::optional<QString> saved) override {
        events << QStringLiteral("confirm:") + phone + QLatin1Char(':') + amount;
        savedNameShown = saved;
        std::optional<bool> a = confirms.empty() ? std::nullopt : confirms.front();
        if (!confirms.empty()) confirms.pop_front();
        co_return a;
    }
    QCoro::Task<std::optional<QString>> askPin(WalletPinMode mode) override {
        events << (mode == WalletPinMode::create ? QStringLiteral("pin:create") : QStringLiteral("pin:enter"));
        std::optional<QString> p = pins.empty() ? std::nullopt : pins.front();
        if (!pins.empty()) pins.pop_front();
        co_return p;
    }
    QCoro::Task<> showReceipt(WalletSendResult r) override {
        events << QStringLiteral("receipt");
        receipt = r;
        co_return;
    }
    void showMessage(const QString& text) override {
        events << QStringLiteral("message");
        messages << text;
    }
    void invalidateWallet() override { events << QStringLiteral("invalidate"); }
    void leave() override { events << QStringLiteral("leave"); }
};

class SendMoneyFlowTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeLocalizations::use(QStringLiteral("en")); }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }

    // Builds a flow over the fixture's current fakes. The flow takes send and ui as they are at
    // this moment, so a test that replaces them must do so before calling this. The lambdas
    // capture the fixture, so a flow must not be used after the test ends.
    std::shared_ptr<SendMoneyFlow> flow() {
        SendMoneyDeps deps;
        deps.auth = auth;
        deps.send = send;
        // The waits between attempts: recorded with the number of attempts made so far.
        deps.sleep = [this](int ms) -> QCoro::Task<> {
            waits << qMakePair(ms, int(send->requests.size()));
            return noWait();
        };
        // Counts up before formatting: the first key is key-1, and minted is the number of keys
        // made so far.
        deps.mintKey = [this] { return QStringLiteral("key-%1").arg(++minted); };
        // Knows just the trimmed number. The default input has spaces around it, so finding Mona
        // also proves that the trimming happens before the lookup.
        deps.savedName = [](const QString& phone) -> std::optional<QString> {
            return phone == QStringLiteral("01001234567") ? std::optional<QString>(QStringLiteral("Mona")) : std::nullopt;
        };
        return std::make_shared<SendMoneyFlow>(std::move(deps), ui);
    }
    static QCoro::Task<> noWait() { co_return; }
    // Makes a new flow for each call and keeps it in last, where said() can still read its lost
    // answer. Tests about a key kept between submits hold their own flow instead.
    void submit(SendMoneyInput in) {
        last = flow();
        runTask(last->submit(std::move(in)));
    }
    // What the last flow said: its messages, then its lost answer's words.
    QStringList said() const {
        QStringList all = ui->messages;
        // A lost answer is shown by the page and not through showMessage, so ui->messages alone
        // would miss it.
        if (last && last->lostAnswer().shows() != LostAnswer::Shows::nothing) all << last->lostAnswer().words();
        return all;
    }
    std::shared_ptr<SendMoneyFlow> last;
    // The spaces around the default number are deliberate: the requests must carry it without
    // them.
    static SendMoneyInput input(const char* amount, const char* phone = " 01001234567 ", TxRail rail = TxRail::internal) {
        return SendMoneyInput{rail, QString::fromUtf8(phone), QString::fromUtf8(amount), QStringLiteral("rent")};
    }

    std::shared_ptr<FakeWalletAuth> auth = std::make_shared<FakeWalletAuth>();
    std::shared_ptr<ScriptedSend> send = std::make_shared<ScriptedSend>();
    std::shared_ptr<FakeSendUi> ui = std::make_shared<FakeSendUi>();
    QList<QPair<int, int>> waits;
    int minted = 0;
};

TEST_F(SendMoneyFlowTest, ConnectionFailuresAreRetriedWithOneKeyAndOneAuthorization) {
    // The third attempt finds the queue empty and gets the receipt.
    send->outcomes = {QStringLiteral("network_error"), QStringLiteral("network_error")};
    submit(input("15.5"));
    ASSERT_EQ(send->requests.size(), 3);
    for (const WalletSendRequest& r : send->requests) {
        EXPECT_EQ(r.idempotencyKey, QStringLiteral("key-1"));
        // One PIN gives one authorization, and all three attempts carry it.
        EXPECT_EQ(r.paymentAuthorizationToken, QStringLiteral("transfer"));
        EXPECT_EQ(r.toPhone, QStringLiteral("01001234567"));
        EXPECT_EQ(r.amount, QStringLiteral("15.5"));
        EXPECT_EQ(r.note, QStringLiteral("rent"));
    }
    // 400 ms after the first attempt, 800 ms after the second.
    EXPECT_EQ(waits, (QList<QPair<int, int>>{{400, 1}, {800, 2}}));
    EXPECT_EQ(minted, 1);
    // The authorization takes the amount in minor units: 15.5 becomes 1550, while the request
    // keeps the text 15.5.
    EXPECT_EQ(auth->calls, (QStringList{"status", "transfer:1550:482913"}));
    // The retries leave no trace for the user. The wallet is invalidated before the receipt opens,
    // and the screen is left after it.
    EXPECT_EQ(ui->events, (QStringList{"confirm:01001234567:15.5", "pin:enter", "invalidate", "receipt", "leave"}));
    EXPECT_EQ(ui->savedNameShown, QStringLiteral("Mona"));
}

TEST_F(SendMoneyFlowTest, AnUnknownOutcomeKeepsTheKeyForTheSameTransferAndAnUnreadableReplyIsDone) {
    auto f = flow();
    // Three lost answers: the outcome is unknown; sending the same transfer again repeats its key.
    send->outcomes = {QStringLiteral("network_error"), QStringLiteral("network_error"), QStringLiteral("network_error")};
    runTask(f->submit(input("20")));
    EXPECT_EQ(f->pendingKey(), QStringLiteral("key-1"));
    // The first submit used up both queues; without new answers the repeat would stop at the
    // confirmation.
    ui->confirms = {true};
    ui->pins = {QStringLiteral("482913")};
    runTask(f->submit(input("20")));
    ASSERT_EQ(send->requests.size(), 4);
    EXPECT_EQ(send->requests[3].idempotencyKey, QStringLiteral("key-1"));
    // The fourth request succeeded, so the key has done its work and must not serve a later
    // transfer.
    EXPECT_TRUE(f->pendingKey().isEmpty());

    // A changed transfer after a lost answer is a new one.
    send->outcomes = {QStringLiteral("server_error")};
    ui->confirms = {true, true};
    ui->pins = {QStringLiteral("482913"), QStringLiteral("482913")};
    runTask(f->submit(input("20")));
    runTask(f->submit(input("21")));
    EXPECT_EQ(send->requests[4].idempotencyKey, QStringLiteral("key-2"));
    EXPECT_EQ(send->requests[5].idempotencyKey, QStringLiteral("key-3"));

    // A 2xx whose body cannot be read went through.
    ui->messages.clear();
    ui->events.clear();
    // The server accepted the transfer and merely the reply is unreadable. Treating this as a
    // failure would invite a second payment, so the flow says it is done, reloads the wallet,
    // leaves and drops the key.
    send->outcomes = {QStringLiteral("malformed_response")};
    ui->confirms = {true};
    ui->pins = {QStringLiteral("482913")};
    runTask(f->submit(input("22")));
    EXPECT_EQ(ui->messages, QStringList{QStringLiteral("Transfer completed")});
    EXPECT_TRUE(ui->events.contains(QStringLiteral("invalidate")));
    EXPECT_TRUE(ui->events.contains(QStringLiteral("leave")));
    EXPECT_TRUE(f->pendingKey().isEmpty());
}

TEST_F(SendMoneyFlowTest, TheDevMockLosesTheFirstAnswerToItsSampleNumberAndRepeatsBySameKey) {
    auto mock = std::make_shared<MockWalletSendRepository>();
    SendMoneyDeps deps;
    deps.auth = auth;
    deps.send = mock;
    deps.sleep = [](int) { return noWait(); };
    deps.mintKey = [this] { return QStringLiteral("key-%1").arg(++minted); };
    auto f = std::make_shared<SendMoneyFlow>(std::move(deps), ui);
    // Keeps the bytes in a named array, since input() takes a plain char pointer that must stay
    // valid during the call.
    const QByteArray lost = MockWalletSendRepository::kLostAnswerPhone.toUtf8();
    runTask(f->submit(input("30", lost.constData())));
    EXPECT_EQ(f->lostAnswer().words(), sendMoneyRefusalText(QStringLiteral("outcome_unknown")));
    EXPECT_EQ(f->pendingKey(), QStringLiteral("key-1"));
    ui->confirms = {true};
    ui->pins = {QStringLiteral("482913")};
    // The same number, amount and note, so the flow reuses key-1 and mints nothing.
    runTask(f->submit(input("30", lost.constData())));
    ASSERT_TRUE(ui->receipt);
    EXPECT_EQ(mock->transfers(), 1);  // the repeat found the first transfer, nothing moved twice
    EXPECT_EQ(minted, 1);
    // Asked again by the same key, the mock still has the first answer to give.
    WalletSendRequest again;
    again.toPhone = MockWalletSendRepository::kLostAnswerPhone;
    again.amount = QStringLiteral("30");
    again.idempotencyKey = QStringLiteral("key-1");
    const WalletSendResult first = runTask(mock->send(again));
    const WalletSendResult second = runTask(mock->send(again));
    EXPECT_EQ(first.serialCode, QStringLiteral("MOCK-0001"));
    // The two replies are equal as whole values, not just in their serial code.
    EXPECT_EQ(second, first);
    EXPECT_EQ(mock->transfers(), 1);
}

// In "dev" the lost answer's transfer shows in the wallet's movements, as on the server. The
// reload only points at it: the outcome stays unknown, and "Check again" sends the transfer under
// its kept key with a new authorization, which the server answers with the first outcome.
TEST_F(SendMoneyFlowTest, TheMovementsHintAtALostTransferAndCheckAgainGetsItsAnswer) {
    auto wallet = std::make_shared<MockWalletRepository>();
    // The mock writes into this wallet, and the flow reads the same object through deps.wallet;
    // with two separate wallets the lost transfer would never show up in the movements.
    auto mock = std::make_shared<MockWalletSendRepository>(wallet);
    SendMoneyDeps deps;
    deps.auth = auth;
    deps.send = mock;
    deps.wallet = wallet;
    // Shared with the test so it can see from outside whether a transfer is still open.
    auto intents = std::make_shared<MoneyIntents>();
    deps.intents = intents;
    deps.sleep = [](int) { return noWait(); };
    deps.mintKey = [this] { return QStringLiteral("key-%1").arg(++minted); };
    auto f = std::make_shared<SendMoneyFlow>(std::move(deps), ui);
    const QByteArray lost = MockWalletSendRepository::kLostAnswerPhone.toUtf8();
    runTask(f->submit(input("30", lost.constData())));
    ASSERT_EQ(f->lostAnswer().shows(), LostAnswer::Shows::unknown);
    const QStringList said{f->lostAnswer().words(), f->lostAnswer().hint()};
    EXPECT_EQ(said[0], sendMoneyRefusalText(QStringLiteral("outcome_unknown")));
    // Checked by its beginning and its end, since the time between them depends on when the test
    // runs. The number appears only as its first three digits.
    EXPECT_TRUE(bidi::plain(said[1]).startsWith(QStringLiteral("A transfer of 30.00 EGP to 010\u2026 at "))) << said[1].toStdString();
    EXPECT_TRUE(said[1].endsWith(QStringLiteral(" is in your movements."))) << said[1].toStdString();
    EXPECT_EQ(f->pendingKey(), QStringLiteral("key-1")) << "the hint settles nothing";
    // Finding a similar movement is a hint and no proof, so the transfer still counts as unknown.
    EXPECT_TRUE(intents->hasUnknown());

    ui->events.clear();
    // Only the PIN is refilled. The confirmation queue is empty, so a check that asked for
    // confirmation again would get null and stop there.
    ui->pins = {QStringLiteral("482913")};
    ASSERT_TRUE(f->lostAnswer().canCheck());
    auto checked = startTask(f->lostAnswer().check());
    ASSERT_TRUE(spinUntil([&] { return ui->receipt.has_value() && checked->done; }));
    EXPECT_EQ(ui->events, (QStringList{"pin:enter", "invalidate", "receipt", "leave"})) << "no second confirmation, a new PIN";
    EXPECT_EQ(mock->transfers(), 1) << "nothing moved twice";
    // One from the submit and one from the check, both for 30, that is 3000 minor units.
    EXPECT_EQ(auth->calls.count(QStringLiteral("transfer:3000:482913")), 2) << "a new authorization for the repeat";
    EXPECT_FALSE(intents->hasUnknown());
    // Next week's transfer to the same number is a new one.
    ui->confirms = {true};
    ui->pins = {QStringLiteral("482913")};
    runTask(f->submit(input("30", lost.constData())));
    // The check settled key-1, so an identical transfer now gets key-2 and really moves money
    // again.
    EXPECT_EQ(minted, 2);
    EXPECT_EQ(mock->transfers(), 2);
}

TEST_F(SendMoneyFlowTest, EveryFormOfOneNumberIsOneTransferAndAWaitedPressWithNoEndIsUnknown) {
    auto intents = std::make_shared<MoneyIntents>();
    SendMoneyDeps deps;
    deps.auth = auth;
    deps.send = send;
    deps.intents = intents;
    deps.sleep = [](int) { return noWait(); };
    deps.mintKey = [this] { return QStringLiteral("key-%1").arg(++minted); };
    // The deps are copied here, not moved, because a second flow is built from them further down
    // and must share the same intents.
    auto f = std::make_shared<SendMoneyFlow>(deps, ui);
    send->outcomes = {QStringLiteral("network_error"), QStringLiteral("network_error"), QStringLiteral("network_error")};
    // The international form, the local form and the Arabic-Indic digits all reduce to 1001234567,
    // and both 20 and 20.00 to 2000. The four parts of the intent are thus equal each time.
    runTask(f->submit(input("20", "+20 100 123 4567")));
    for (const char* other : {"01001234567", "\u0660\u0661\u0660\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667"}) {
        // Three lost answers per round keep the outcome open; a single success would settle key-1
        // and the next round would mint another.
        send->outcomes = {QStringLiteral("network_error"), QStringLiteral("network_error"), QStringLiteral("network_error")};
        ui->confirms = {true};
        ui->pins = {QStringLiteral("482913")};
        runTask(f->submit(input("20.00", other)));
        EXPECT_EQ(send->requests.last().idempotencyKey, QStringLiteral("key-1")) << other;
    }
    EXPECT_EQ(minted, 1);

    // Another step holds the same transfer and lets go with no end recorded: the press that
    // waited says the outcome is unknown (no null error is thrown) and keeps the key.
    MoneyWrite holder(intents);
    // Built from the same four parts as the flow's own transfer, so holder claims exactly that
    // one.
    holder.keyFor({QStringLiteral("send"), moneyIntentPhone(u"01001234567"), moneyIntentAmount(u"20"), QStringLiteral("rent")});
    // The claim lasts as long as this pointer does; the reset() below is what lets the waiting
    // press go on.
    std::shared_ptr<void> claim = holder.claim();
    ASSERT_TRUE(claim);
    ui->confirms = {true};
    ui->pins = {QStringLiteral("482913")};
    ui->events.clear();
    const qsizetype sent = send->requests.size();
    auto waiting = startTask(std::make_shared<SendMoneyFlow>(deps, ui)->submit(input("20", "01001234567")));
    // Releases the claim only when the press has got as far as the PIN, so that it meets a
    // transfer already held by someone else.
    ASSERT_TRUE(spinUntil([&] { return ui->events.contains(QStringLiteral("pin:enter")); }));
    claim.reset();
    ASSERT_TRUE(spinUntil([&] { return waiting->done; }));
    EXPECT_EQ(ui->events.last(), QStringLiteral("invalidate")) << "said in the page, with its lost answer";
    // The press that waited sends nothing of its own: it cannot know what the holder did.
    EXPECT_EQ(send->requests.size(), sent);
    // Looked up with the reduced forms written out, which pins down how the number and the amount
    // are normalized.
    EXPECT_EQ(intents->keptKey({QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("2000"), QStringLiteral("rent")}),
              QStringLiteral("key-1"));
}

// A movement like the transfer (money out, to that number in any form, of that amount) is only
// pointed at; the newest one is named.
TEST(SendMoneyMovements, TheHintNamesTheNewestEqualTransfer) {
    // There is no fixture here, so the test sets the language itself and restores it at the end.
    RuntimeLocalizations::use(QStringLiteral("en"));
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-12-20T14:03:00Z"), Qt::ISODate);
    const MoneyIntent intent{QStringLiteral("send"), moneyIntentPhone(u"01009998887"), moneyIntentAmount(u"200"), {}};
    // The id is the distance in minutes from the base time, so a check on the id tells which row
    // was chosen.
    const auto row = [&](const char* side, const char* amount, const char* phone, qint64 minutesAfter) {
        WalletTransactionDto d;
        d.id = QString::number(minutesAfter);
        d.side = QString::fromLatin1(side);
        d.amountEgp = QString::fromUtf8(amount);
        d.counterpartyPhone = QString::fromUtf8(phone);
        d.createdAt = at.addSecs(minutesAfter * 60);
        return d;
    };
    // Covers each part of the comparison: the side, the amount and the number. A country code or a
    // minus sign makes no difference, and neither does age, as the row from 10080 minutes earlier
    // still matches. 200.50 differs in the fraction, and the last number in its final digit.
    const struct {
        const char* name;
        WalletTransactionDto row;
        bool like;
    } cases[] = {
        {"an equal transfer", row("DEBIT", "200.00", "01009998887", 1), true},
        {"written with its country code and a minus", row("DEBIT", "-200", "+201009998887", 0), true},
        {"last week's", row("DEBIT", "200.00", "01009998887", -7 * 24 * 60), true},
        {"money in", row("CREDIT", "200.00", "01009998887", 1), false},
        {"another amount", row("DEBIT", "200.50", "01009998887", 1), false},
        {"another number", row("DEBIT", "200.00", "01009998888", 1), false},
    };
    for (const auto& c : cases) EXPECT_EQ(walletMovementLike({c.row}, intent).has_value(), c.like) << c.name;
    // The older row stands first, so simply taking the first match would return -2 and fail.
    const std::optional<WalletTransactionDto> newest =
        walletMovementLike({row("DEBIT", "200", "01009998887", -2), row("DEBIT", "200", "01009998887", 0)}, intent);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->id, QStringLiteral("0"));
    // The row lies one minute after 14:03 UTC. The expected text is converted to local time in the
    // same way, so the test holds in any time zone.
    EXPECT_EQ(bidi::plain(sendMoneyMovementHint({cases[0].row}, intent).value_or(QString())),
              QStringLiteral("A transfer of 200.00 EGP to 010\u2026 at %1 is in your movements.")
                  .arg(at.addSecs(60).toLocalTime().toString(QStringLiteral("HH:mm"))));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_TRUE(sendMoneyMovementHint({cases[0].row}, intent)->startsWith(QStringLiteral("في حركاتك تحويل بمبلغ")));
    EXPECT_FALSE(sendMoneyMovementHint({cases[3].row}, intent));
}

TEST_F(SendMoneyFlowTest, StopsAfterThreeAttemptsOrAtOnceOnOtherFailures) {
    struct Case {
        QStringList outcomes;
        int requests;
        int waits;
        const char* message;
    };
    // There is one wait fewer than there are requests, as nothing is waited for after the last
    // attempt. In the third case a dropped connection is retried and the second attempt gets a
    // clear refusal, which ends the flow with that refusal's own text.
    const Case cases[] = {
        {{"network_error", "network_error", "network_error"}, 3, 2,
         "The connection dropped before we learned the result of this transfer. It may already have gone through — check "
         "your transaction log before you send again"},
        {{"server_error"}, 1, 0, "A server error occurred — check your transaction log before trying again"},
        {{"network_error", "insufficient_funds"}, 2, 1,
         "Your «Available» balance is not enough for this transfer. Money in your «deals wallet» is never sent to another "
         "knight — it is for your deals and your own account."},
        {{"validation"}, 1, 0, "The transfer could not be completed — check the details and try again"},
    };
    for (const Case& c : cases) {
        // Replaced before submit() builds its flow, so the counts start at zero for each case.
        send = std::make_shared<ScriptedSend>();
        ui = std::make_shared<FakeSendUi>();
        waits.clear();
        for (const QString& o : c.outcomes) send->outcomes.push_back(o);
        submit(input("20"));
        EXPECT_EQ(send->requests.size(), c.requests) << c.outcomes.join(',').toStdString();
        EXPECT_EQ(waits.size(), c.waits);
        // Collects both channels, since an unknown outcome is shown in the page and a refusal as a
        // message.
        EXPECT_EQ(said(), QStringList{QString::fromUtf8(c.message)});
        // The balance is reloaded after a refusal; nothing is popped.
        EXPECT_TRUE(ui->events.contains(QStringLiteral("invalidate")));
        EXPECT_FALSE(ui->events.contains(QStringLiteral("leave")));
    }
}

TEST_F(SendMoneyFlowTest, InputErrorsStopBeforeAnyRequest) {
    struct Case {
        SendMoneyInput in;
        const char* message;
    };
    const char* valid = "Enter a valid amount";
    // The amounts fail for different reasons: 0.004 is less than the smallest unit of 0.01, a lone
    // point has no digits, and -5 is negative. The phone of three spaces is empty once trimmed.
    const Case cases[] = {
        {input("10", "01001234567", TxRail::viban), "Only internal transfers between Corvel Pay accounts are available right now"},
        {input("10", "   "), "Enter the recipient's phone number"},
        {input("0.004"), valid},
        {input("."), valid},
        {input("0"), valid},
        {input(""), valid},
        {input("-5"), valid},
    };
    for (const Case& c : cases) {
        ui = std::make_shared<FakeSendUi>();
        submit(c.in);
        EXPECT_EQ(ui->messages, QStringList{QString::fromUtf8(c.message)}) << c.in.amount.toStdString();
        // One message and nothing else: no confirmation opens and the wallet is not reloaded.
        EXPECT_EQ(ui->events, QStringList{"message"});
    }
    // Not even the PIN status is asked for while the input is invalid.
    EXPECT_TRUE(auth->calls.isEmpty());
    EXPECT_TRUE(send->requests.isEmpty());
}

TEST_F(SendMoneyFlowTest, ArabicDigitsAndCommaAreReadAsDecimals) {
    // Arabic-Indic digits with the Arabic decimal separator. Both this and the Latin comma below
    // are turned into a plain decimal point before anything is sent.
    submit(input("١٥٫٥"));
    // A new object, because the first submit has used up the default yes and PIN.
    ui = std::make_shared<FakeSendUi>();
    submit(input("1,5"));
    ASSERT_EQ(send->requests.size(), 2);
    EXPECT_EQ(send->requests[0].amount, QStringLiteral("15.5"));
    EXPECT_EQ(send->requests[1].amount, QStringLiteral("1.5"));
    // The filter drops the status calls. 15.5 is authorized as 1550 and 1.5 as 150; reading the
    // comma as a thousands mark would give a different sum.
    EXPECT_EQ(auth->calls.filter(QStringLiteral("transfer")), (QStringList{"transfer:1550:482913", "transfer:150:482913"}));
}

TEST_F(SendMoneyFlowTest, AnsweredNoOrGoneStopsSilently) {
    // A dialog closed from outside, Cancel, a closed PIN sheet, a screen gone during the
    // confirmation: nothing is sent and nothing is said.
    for (int variant = 0; variant < 4; ++variant) {
        ui = std::make_shared<FakeSendUi>();
        if (variant == 0) ui->confirms = {std::nullopt};
        if (variant == 1) ui->confirms = {false};
        if (variant == 2) ui->pins = {std::nullopt};
        if (variant == 3) {
            // Says yes but is gone by the time the answer arrives, so the flow must look at
            // mounted() again after the wait and not trust the yes alone.
            struct GoneUi : FakeSendUi {
                QCoro::Task<std::optional<bool>> confirmTransfer(QString, QString, std::optional<QString>) override {
                    isMounted = false;
                    co_return true;
                }
            };
            ui = std::make_shared<GoneUi>();
        }
        submit(input("10"));
        EXPECT_TRUE(ui->messages.isEmpty()) << variant;
    }
    EXPECT_TRUE(send->requests.isEmpty());
    // Looks just for transfer authorizations, since the variants may differ in whether the status
    // was already asked for.
    EXPECT_FALSE(auth->calls.join(',').contains(QStringLiteral("transfer")));
}

TEST_F(SendMoneyFlowTest, PinStatusDecidesTheSheet) {
    // No PIN yet: the new PIN is saved, then authorizes this very transfer.
    auth->status.hasPin = false;
    ui->pins = {QStringLiteral("731942")};
    submit(input("10"));
    // The new PIN is saved before it is used, and the user does not type it a second time. 10 is
    // authorized as 1000 minor units.
    EXPECT_EQ(auth->calls, (QStringList{"status", "setPin:731942", "transfer:1000:731942"}));
    EXPECT_TRUE(ui->events.contains(QStringLiteral("pin:create")));
    EXPECT_EQ(send->requests.size(), 1);

    // Locked: said before any sheet opens.
    auth->calls.clear();
    // Has a PIN, but is locked.
    auth->status = WalletAuthStatus{true, true, std::nullopt};
    ui = std::make_shared<FakeSendUi>();
    submit(input("10"));
    EXPECT_EQ(ui->messages, QStringList{"Your wallet is temporarily locked after failed attempts. Try again later."});
    EXPECT_FALSE(ui->events.contains(QStringLiteral("pin:enter")));

    // A wrong PIN is refused by the authorization, with its own text.
    auth->status = WalletAuthStatus{true, false, std::nullopt};
    ui = std::make_shared<FakeSendUi>();
    ui->pins = {QStringLiteral("000000")};
    submit(input("10"));
    EXPECT_EQ(ui->messages, QStringList{"Incorrect wallet PIN"});
    // Still the one request from the first part: neither the lock nor the wrong PIN let anything
    // through to the send.
    EXPECT_EQ(send->requests.size(), 1);
}

TEST_F(SendMoneyFlowTest, TextTablesInBothLanguages) {
    // The last code has no text of its own and gets the general one. The flow treats that code as
    // a completed transfer, so this checks the table alone.
    const struct {
        const char* code;
        const char* en;
        const char* ar;
    } rows[] = {
        {"recipient_not_found", "No Corvel Pay account is registered with this number", "لا يوجد حساب CorvelPay بهذا الرقم"},
        {"rate_limited", "Too many attempts — wait a moment, then try again", "محاولات كثيرة — انتظر قليلًا ثم أعد المحاولة"},
        {"malformed_response", "The transfer could not be completed — check the details and try again", "تعذّر إتمام التحويل — راجع البيانات وحاول من جديد"},
    };
    for (const auto& r : rows) {
        RuntimeLocalizations::use(QStringLiteral("en"));
        EXPECT_EQ(sendMoneyRefusalText(QString::fromLatin1(r.code)), QString::fromUtf8(r.en));
        RuntimeLocalizations::use(QStringLiteral("ar"));
        EXPECT_EQ(sendMoneyRefusalText(QString::fromLatin1(r.code)), QString::fromUtf8(r.ar));
    }
    // Auth texts: the table, else the server's own message, else the generic text.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(sendMoneyAuthText(WalletAuthException(QStringLiteral("network_error"))), QStringLiteral("تعذّر الاتصال، حاول مجددًا"));
    // OTHER is not in the table, so the server's message is shown as it came, whatever the current
    // language is.
    EXPECT_EQ(sendMoneyAuthText(WalletAuthException(QStringLiteral("OTHER"), QStringLiteral("Server says no"))), QStringLiteral("Server says no"));
    EXPECT_EQ(sendMoneyAuthText(WalletAuthException(QStringLiteral("OTHER"))), QStringLiteral("تعذّر اعتماد العملية، حاول من جديد"));
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(sendMoneyAuthText(WalletAuthException(QStringLiteral("OTHER"))), QStringLiteral("This transfer could not be authorized — please try again"));
}

// A slow PIN sheet keeps the flow open so a second press can arrive meanwhile.
class SlowPinUi : public FakeSendUi {
public:
    bool release = false;
    // Sleeps in short steps and does not block, so the event loop keeps running and the test can
    // press again while the sheet is open. It neither uses the pins queue nor adds an event.
    QCoro::Task<std::optional<QString>> askPin(WalletPinMode) override {
        while (!release) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return QStringLiteral("482913");
    }
};

TEST_F(SendMoneyFlowTest, OneFlowAtATimeAndTheFlagClearsOnEveryPath) {
    auto slow = std::make_shared<SlowPinUi>();
    ui = slow;
    auto f = flow();
    int changes = 0;
    f->onSendingChanged = [&] { ++changes; };
    auto first = startTask(f->submit(input("10")));
    // True right after the start, without spinning the loop: the flag has to be set before the
    // first wait, or a quick second press would slip in.
    EXPECT_TRUE(f->sending());
    // Returns while the first flow still waits for its PIN. A second flow that got past the flag
    // would ask for confirmation again, which the count below would show.
    runTask(f->submit(input("10")));  // the second press does nothing
    EXPECT_EQ(slow->events.count(QStringLiteral("confirm:01001234567:10")), 1);
    slow->release = true;
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_FALSE(f->sending());
    // Once on and once off; the ignored press does not notify.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(send->requests.size(), 1);

    // An unexpected failure still clears the flag, and goes on to the caller.
    send->throwUnexpected = true;
    ui = std::make_shared<FakeSendUi>();
    auto g = flow();
    EXPECT_THROW(runTask(g->submit(input("10"))), std::runtime_error);
    EXPECT_FALSE(g->sending());
}

}  // namespace
