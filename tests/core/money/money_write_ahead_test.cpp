// A keyed write against a loopback server that books a key once: the write is in the protected
// store before its bytes leave, so a program ended hard mid-payment pays once; and a user's word
// (a yes to a new payment, "Check again") sends only for the attempt it was about.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QTimeZone>

#include "app/core/money/lost_answer.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/storage/memory_protected_store.h"
#include "tests/support/fake_backend.h"
#include "tools/fake_backend/keyed_payments.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

constexpr qint64 kAheadHour = 3600 * 1000;
const MoneyIntent kAheadPay{QStringLiteral("send"), QStringLiteral("1001234567"), QStringLiteral("20000"), QString()};
const QString kAheadPath = QStringLiteral("/api/v1/wallet/send");
const QString kAheadEntry = MoneyIntents::storeKeyOf(QStringLiteral("u1"));

class MoneyWriteAhead;

// A page of the payment: its own dialogs before its step (a confirmation), the PIN sheet inside
// its write, and its lost answer.
struct AheadPage {
    explicit AheadPage(MoneyWriteAhead* t);
    QCoro::Task<> press();
    QCoro::Task<int> send(QString key);

    MoneyWriteAhead* t;
    MoneyWrite write;
    LostAnswer lost;
    bool dialogOpen = false;  // the page's own dialog before its step
    bool pinOpen = false;     // the PIN sheet of its write, before the request goes
    std::optional<MoneyWriteResult<int>> last;
};

class MoneyWriteAhead : public ::testing::Test {
public:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        openBooks();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
        start(std::make_shared<MemoryProtectedStore>());
    }
    // The server's books, empty.
    void openBooks() {
        pay = std::make_unique<KeyedPayments>(*backend, KeyedPayments::Keeps::sinceFirst, [this] { return serverMs; });
        pay->serve("POST", kAheadPath, KeyedPayments::headerKey(), R"({"success":true,"data":{"id":"t1"}})");
        // A program ended as its request arrives keeps only the protected store as it is then.
        pay->onArrival([this](const QString&, const QString& key) {
            arrived << key;
            atArrival = store->values();
            callsAtArrival = store->calls();
        });
    }
    void TearDown() override {
        pages.clear();
        intents.reset();
    }

    // The program starts on this protected store; nothing else of an earlier run is left.
    void start(std::shared_ptr<MemoryProtectedStore> kept) {
        pages.clear();
        intents.reset();
        store = std::move(kept);
        intents = std::make_shared<MoneyIntents>(store, [] { return QStringLiteral("u1"); });
        intents->setClock([this] { return now; }, [this] { return boot; }, [] { return QStringLiteral("boot-1"); });
        intents->setSamePaymentAsk([this](SamePaymentQuestion q) -> QCoro::Task<std::optional<bool>> {
            questions.push_back(q);
            while (holdAnswer) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
            if (whileAsked) std::exchange(whileAsked, nullptr)();
            co_return answer;
        });
        runTask(intents->ready());
    }
    // Killed as the last request arrived: the next start has the store as it was then.
    void startAfterHardEnd() { start(std::make_shared<MemoryProtectedStore>(atArrival)); }

    AheadPage& page() { return *pages.emplace_back(std::make_unique<AheadPage>(this)); }
    // A press whose answer is lost after the server booked it.
    AheadPage& lostPage() {
        AheadPage& p = page();
        pay->setAnswer(KeyedPayments::Answer::lostAfterBooking);
        runTask(p.press(), 15000);
        pay->setAnswer(KeyedPayments::Answer::deliver);
        EXPECT_EQ(p.lost.shows(), LostAnswer::Shows::unknown);
        return p;
    }
    void pass(qint64 ms) {
        now = now.addMSecs(ms);
        boot += ms;
        serverMs += ms;
    }
    int booked() const { return int(pay->booked(kAheadPath).size()); }
    QString stored() const { return store->value(kAheadEntry).value_or(QString()); }
    void settleStore() { spinUntil([] { return false; }, 30); }

    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<KeyedPayments> pay;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MemoryProtectedStore> store;
    std::shared_ptr<MoneyIntents> intents;
    std::vector<std::unique_ptr<AheadPage>> pages;
    QStringList arrived;
    QMap<QString, QString> atArrival;
    QStringList callsAtArrival;
    std::vector<SamePaymentQuestion> questions;
    std::optional<bool> answer = true;
    bool holdAnswer = false;
    std::function<void()> whileAsked;  // what happens elsewhere while the question is open
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    qint64 boot = 10 * kAheadHour;
    qint64 serverMs = 0;
};

AheadPage::AheadPage(MoneyWriteAhead* t) : t(t), write(t->intents) {}

QCoro::Task<> AheadPage::press() {
    while (dialogOpen) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    auto run = write.run<int>(kAheadPay, [this](QString key) { return send(std::move(key)); });
    last = co_await std::move(run);
    lost.after(write, *last, [this] { return press(); });
}

QCoro::Task<int> AheadPage::send(QString key) {
    while (pinOpen) co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    HttpRequest r;
    r.method = "POST";
    r.path = kAheadPath;
    r.headers.set("Idempotency-Key", key.toUtf8());
    r.body = json::Object{{QStringLiteral("amount"), QStringLiteral("200.00")}};
    std::shared_ptr<HttpClient> c = t->client;
    auto sent = c->send(std::move(r));
    co_await std::move(sent);
    co_return 1;
}

// Killed with a write on its way, at each point: the next start asks about it, and the same
// payment goes under its key, booked once.
TEST_F(MoneyWriteAhead, AProgramEndedHardMidPaymentFindsItsWriteAndPaysOnce) {
    struct Row {
        const char* name;
        bool newPayment;  // the write is the new payment after a lost answer past the window
        KeyedPayments::Answer answer;
        int bookedAtTheEnd;
    };
    const Row rows[] = {
        {"ended after it left, before the server booked", false, KeyedPayments::Answer::lostBeforeBooking, 1},
        {"ended after the server booked, before the answer", false, KeyedPayments::Answer::lostAfterBooking, 1},
        // The earlier attempt booked too: two payments for the one yes to a new one, never three.
        {"a new payment ended after the server booked", true, KeyedPayments::Answer::lostAfterBooking, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openBooks();
        start(std::make_shared<MemoryProtectedStore>());
        arrived.clear();
        questions.clear();
        QString earlier;
        if (row.newPayment) {
            lostPage();
            earlier = arrived.last();
            pass(25 * kAheadHour);
            // What is written from the yes on.
            whileAsked = [this] { store->clearCalls(); };
        }
        AheadPage& p = page();
        pay->setAnswer(row.answer);
        runTask(p.press(), 15000);
        pay->setAnswer(KeyedPayments::Answer::deliver);
        const QString key = arrived.last();
        ASSERT_NE(key, earlier);
        // On disk before the bytes arrived, and a new payment's key took the earlier one's place
        // in that one write.
        ASSERT_TRUE(atArrival.value(kAheadEntry).contains(key));
        EXPECT_FALSE(!earlier.isEmpty() && atArrival.value(kAheadEntry).contains(earlier));
        if (row.newPayment) {
            EXPECT_EQ(callsAtArrival, QStringList{QStringLiteral("write:") + kAheadEntry});
        }

        startAfterHardEnd();
        EXPECT_TRUE(intents->hasUnknown());
        // "Check again" of the page opened at the start sends that key...
        AheadPage& opened = page();
        ASSERT_TRUE(opened.lost.showIfLost(opened.write, kAheadPay, [&opened] { return opened.press(); }));
        EXPECT_EQ(opened.lost.shows(), LostAnswer::Shows::unknown);
        // ...and so does a press of the payment from another page, asked first.
        questions.clear();
        answer = true;
        AheadPage& again = page();
        runTask(again.press(), 15000);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_FALSE(questions[0].newPayment);
        EXPECT_EQ(arrived.last(), key);
        EXPECT_TRUE(again.last && again.last->done());
        EXPECT_EQ(booked(), row.bookedAtTheEnd);
        // The definite answer takes the entry away.
        settleStore();
        EXPECT_FALSE(stored().contains(key));
    }
}

// The costs of a keyed write: one store write before it leaves and one after its answer; a write
// that never leaves writes nothing.
TEST_F(MoneyWriteAhead, AWriteCostsOneStoreWriteBeforeAndOneAfterAndOneThatNeverLeftNone) {
    store->clearCalls();
    AheadPage& p = page();
    runTask(p.press(), 15000);
    settleStore();
    ASSERT_TRUE(p.last && p.last->done());
    EXPECT_EQ(callsAtArrival, QStringList{QStringLiteral("write:") + kAheadEntry});
    EXPECT_EQ(store->calls(), (QStringList{QStringLiteral("write:") + kAheadEntry, QStringLiteral("remove:") + kAheadEntry}));

    // The PIN sheet closed: nothing left the client and nothing was written.
    store->clearCalls();
    const int before = booked();
    MoneyWrite closed(intents);
    auto r = runTask(closed.run<int>(kAheadPay, [](QString) -> QCoro::Task<int> {
        std::optional<HttpResponse> reply{HttpResponse{}};
        reply->status = 428;
        reply->body = json::Object{{QStringLiteral("code"), QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")}};
        throw HttpFailure(HttpFailure::Kind::BadResponse, {}, reply, {});
        co_return 0;
    }));
    EXPECT_TRUE(r.sentNothing);
    settleStore();
    EXPECT_TRUE(store->calls().isEmpty());
    EXPECT_EQ(booked(), before);

    // A store that cannot keep the write: nothing leaves.
    store->failOn(MemoryProtectedStore::Op::Write);
    AheadPage& failing = page();
    runTask(failing.press(), 15000);
    store->clearFailures();
    ASSERT_TRUE(failing.last);
    EXPECT_TRUE(failing.last->sentNothing);
    EXPECT_EQ(booked(), before);
    EXPECT_FALSE(intents->hasUnknown());
}

// A yes belongs to the attempt it answered: when a reload found that attempt made while the
// question, the page's own dialog or the PIN sheet was open, nothing is sent and its end is told.
TEST_F(MoneyWriteAhead, AYesToAnAttemptThatEndedMeanwhileSendsNothingAndTellsItsEnd) {
    enum class Step { newPaymentQuestion, noANewOne, pinSheetAfterTheYes, dialogAfterTheYesAtCheckAgain };
    struct Row {
        const char* name;
        Step step;
    };
    const Row rows[] = {
        {"the new-payment question", Step::newPaymentQuestion},
        {"\"No, a new one\" to the same-payment question", Step::noANewOne},
        {"the PIN sheet after a yes", Step::pinSheetAfterTheYes},
        {"the page's own dialog after a yes at Check again", Step::dialogAfterTheYesAtCheckAgain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(std::make_shared<MemoryProtectedStore>());
        AheadPage& first = lostPage();
        const int bookedBefore = booked();
        const qsizetype arrivedBefore = arrived.size();
        if (row.step != Step::noANewOne) pass(25 * kAheadHour);
        // As a page's reload does: the lost answers it reads the truth of, settled by it.
        const auto reloadFindsItMade = [this] {
            for (const auto& [intent, keptAt] : intents->lostAnswers(kAheadPay.action))
                if (MoneyIntents::idOf(intent) == MoneyIntents::idOf(kAheadPay)) intents->resolve(intent, true);
        };
        questions.clear();
        answer = row.step != Step::noANewOne;
        AheadPage* pressed = nullptr;
        switch (row.step) {
        case Step::newPaymentQuestion:
        case Step::noANewOne: {
            whileAsked = reloadFindsItMade;
            pressed = &page();
            runTask(pressed->press(), 15000);
            break;
        }
        case Step::pinSheetAfterTheYes: {
            pressed = &page();
            pressed->pinOpen = true;
            auto t = startTask(pressed->press());
            ASSERT_TRUE(spinUntil([&] { return !questions.empty(); }));
            spinUntil([] { return false; }, 20);
            reloadFindsItMade();
            pressed->pinOpen = false;
            ASSERT_TRUE(spinUntil([&] { return t->done; }, 15000));
            break;
        }
        case Step::dialogAfterTheYesAtCheckAgain: {
            pressed = &first;
            runTask(first.lost.check());
            ASSERT_EQ(first.lost.shows(), LostAnswer::Shows::unverifiable);
            first.dialogOpen = true;
            auto t = startTask(first.lost.check());
            ASSERT_TRUE(spinUntil([&] { return !questions.empty(); }));
            spinUntil([] { return false; }, 20);
            reloadFindsItMade();
            first.dialogOpen = false;
            ASSERT_TRUE(spinUntil([&] { return t->done; }, 15000));
            break;
        }
        }
        whileAsked = nullptr;
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(arrived.size(), arrivedBefore) << "nothing left";
        EXPECT_EQ(booked(), bookedBefore);
        ASSERT_TRUE(pressed->last);
        EXPECT_TRUE(pressed->last->done()) << "told: it went through";
        EXPECT_FALSE(intents->hasUnknown());
        answer = true;
    }
}

// "Check again" sends only the key its lost answer showed: another page's new payment, sent while
// this page's own dialog was open, is neither sent again nor shown as this one's.
TEST_F(MoneyWriteAhead, CheckAgainAfterAnotherAttemptLeftSendsNothingAndSaysItCanNoLongerBeChecked) {
    struct Row {
        const char* name;
        KeyedPayments::Answer other;  // how the other page's new payment ended
    };
    const Row rows[] = {
        {"the other attempt went through", KeyedPayments::Answer::deliver},
        {"the other attempt's answer was lost too", KeyedPayments::Answer::lostAfterBooking},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(std::make_shared<MemoryProtectedStore>());
        AheadPage& first = lostPage();
        const QString shown = arrived.last();
        // "Check again", and the page's own dialog opens before its step.
        first.dialogOpen = true;
        auto checking = startTask(first.lost.check());
        spinUntil([] { return false; }, 20);
        // Another page: "No, a new one"; its key leaves.
        answer = false;
        AheadPage& other = page();
        pay->setAnswer(row.other);
        runTask(other.press(), 15000);
        pay->setAnswer(KeyedPayments::Answer::deliver);
        const QString otherKey = arrived.last();
        ASSERT_NE(otherKey, shown);
        const qsizetype arrivedBefore = arrived.size();
        first.dialogOpen = false;
        ASSERT_TRUE(spinUntil([&] { return checking->done; }, 15000));
        EXPECT_EQ(arrived.size(), arrivedBefore) << "no key sent";
        ASSERT_TRUE(first.last);
        EXPECT_FALSE(first.last->done()) << "another attempt's receipt is not this one's";
        EXPECT_FALSE(first.last->value.has_value());
        EXPECT_EQ(first.lost.words(), lostAnswerUnverifiableText());
        answer = true;
    }
}

// A kept key whose window passes while the same-payment question or the PIN sheet stays open is
// not sent again (the server may have forgotten it and book it twice): the page says it can no
// longer be checked, and the next press asks about a new payment.
TEST_F(MoneyWriteAhead, AKeptKeyWhoseWindowPassedWhileItsPageWaitedNeverLeaves) {
    enum class Open { question, pinSheet };
    const std::pair<const char*, Open> rows[] = {{"the same-payment question", Open::question}, {"the PIN sheet", Open::pinSheet}};
    for (const auto& [name, open] : rows) {
        SCOPED_TRACE(name);
        start(std::make_shared<MemoryProtectedStore>());
        lostPage();
        const int bookedBefore = booked();
        const qsizetype arrivedBefore = arrived.size();
        questions.clear();
        answer = true;  // "Yes, the same one"
        AheadPage& again = page();
        // Opened after the lost answer, the page shows it.
        ASSERT_TRUE(again.lost.showIfLost(again.write, kAheadPay, [&again] { return again.press(); }));
        holdAnswer = open == Open::question;
        again.pinOpen = open == Open::pinSheet;
        auto t = startTask(again.press());
        ASSERT_TRUE(spinUntil([&] { return !questions.empty(); }));
        spinUntil([] { return false; }, 20);
        pass(31 * 24 * kAheadHour);
        holdAnswer = false;
        again.pinOpen = false;
        ASSERT_TRUE(spinUntil([&] { return t->done; }, 15000));
        EXPECT_EQ(arrived.size(), arrivedBefore) << "the old key left again";
        EXPECT_EQ(booked(), bookedBefore);
        ASSERT_TRUE(again.last);
        EXPECT_TRUE(again.last->unverifiable);
        EXPECT_FALSE(again.last->done());
        EXPECT_EQ(again.lost.words(), lostAnswerUnverifiableText());
        // The next press is asked about a new payment, not the same one.
        questions.clear();
        answer = false;
        runTask(page().press(), 15000);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions.front().newPayment);
        EXPECT_EQ(booked(), bookedBefore);
        answer = true;
    }
}

}  // namespace
