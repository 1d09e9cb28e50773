/*
 * Checks how the custody controllers move between phases, report failures and refuse overlapping
 * actions, using a provider container with a scripted repository beneath it. A test sets the
 * repository's fields, watches providers so that their controllers load, then calls a controller
 * and checks both its published state and the repository's call counters. Calls finish straight
 * away unless a hold flag is set; a held call stays suspended until `open()` is called and the
 * event loop runs, which is what makes the in-between phases visible. Hold flags must be set
 * before the call they are meant to stop.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include <QCoro/QCoroSignal>

#include "app/core/config/app_config.h"
#include "app/features/contracts/presentation/controllers/custody_controllers.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// Answers from its fields; while `holdWrites` (or `holdReads`) is set, those calls wait
// until the test opens the gate.
class CustodyScriptedRepository : public CustodyRepository {
public:
    std::vector<CustodyLine> lines{CustodyLine{QStringLiteral("L-1"), CustodyState::withAgent, std::nullopt}};
    std::vector<CustodyHandoff> handoffs{CustodyHandoff{QStringLiteral("h-1"), QStringLiteral("L-9"), CustodyState::withAgent, {}, {}, {}, {}}};
    // Both failures stay set until a test clears them. They are looked at after the wait, so a
    // held call answers with whatever is set when the gate opens, not when the call was made.
    std::exception_ptr readFailure;
    std::exception_ptr writeFailure;
    bool holdWrites = false;
    bool holdReads = false;
    // Shared by held reads and writes: one timeout resumes the calls waiting at that moment, and a
    // call that starts waiting later needs another `open()`.
    QTimer gate;
    // Counted on entry, before the wait and the failure check, so held and failing calls count
    // too.
    int inventoryReads = 0, handoffReads = 0, historyReads = 0, receipts = 0, reports = 0;

    CustodyScriptedRepository() { gate.setSingleShot(true); }
    // A zero interval fires on a later pass of the event loop, not inside this call, so the test
    // has to spin the loop afterwards.
    void open() { gate.start(0); }

    QCoro::Task<std::vector<CustodyLine>> fetchMyInventory() override {
        ++inventoryReads;
        auto wait = waitIf(holdReads);
        co_await std::move(wait);
        if (readFailure) std::rethrow_exception(readFailure);
        co_return std::vector<CustodyLine>(lines);
    }
    QCoro::Task<std::vector<CustodyHandoff>> fetchPendingHandoffs() override {
        ++handoffReads;
        auto wait = waitIf(holdReads);
        co_await std::move(wait);
        if (readFailure) std::rethrow_exception(readFailure);
        co_return std::vector<CustodyHandoff>(handoffs);
    }
    QCoro::Task<CustodyLineHistory> fetchLineHistory(QString id) override {
        ++historyReads;
        auto wait = waitIf(holdReads);
        co_await std::move(wait);
        if (readFailure) std::rethrow_exception(readFailure);
        co_return CustodyLineHistory{CustodyLine{id, CustodyState::withAgent, std::nullopt}, {}};
    }
    QCoro::Task<void> receiveHandoff(QString) override {
        ++receipts;
        auto wait = waitIf(holdWrites);
        co_await std::move(wait);
        if (writeFailure) std::rethrow_exception(writeFailure);
    }
    QCoro::Task<void> fileIncident(QString, NewIncidentInput) override {
        ++reports;
        auto wait = waitIf(holdWrites);
        co_await std::move(wait);
        if (writeFailure) std::rethrow_exception(writeFailure);
    }

private:
    // The flag is copied when the call is made: clearing the hold flag later does not release a
    // call that is already waiting.
    QCoro::Task<void> waitIf(bool hold) {
        if (hold) co_await qCoro(&gate, &QTimer::timeout);
    }
};

struct CustodyRig {
    std::shared_ptr<CustodyScriptedRepository> repo = std::make_shared<CustodyScriptedRepository>();
    std::unique_ptr<di::ProviderContainer> container;
    // Declared last so that it is destroyed first: the subscriptions end before the container they
    // belong to.
    std::vector<di::Subscription> held;

    CustodyRig() {
        // Converted to the interface pointer for the override, while `repo` keeps the scripted
        // type so that tests can reach its fields. Both point at one object.
        std::shared_ptr<CustodyRepository> r = repo;
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            custodyRepositoryProvider.overrideWithValue(r)});
    }
    // Keeps the provider alive, as a screen watching it would.
    template <class T>
    void watch(const di::Provider<T>& p) {
        // The callback is empty because tests read the state directly. What matters is the stored
        // subscription, which lasts until `held` is cleared.
        held.push_back(container->listen<T>(p, [](const T*, const T&) {}));
    }
    template <class T, class Arg>
    void watch(const di::FamilyMember<T, Arg>& m) {
        held.push_back(container->listen<T, Arg>(m, [](const T*, const T&) {}));
    }
    // These look the controller up on each call, so after an invalidation they return the new one,
    // not the one a test saw earlier.
    std::shared_ptr<CustodyInventoryController> inventory() { return container->read(custodyInventoryControllerProvider.notifier); }
    std::shared_ptr<CustodyHandoffsController> handoffs() { return container->read(custodyHandoffsControllerProvider.notifier); }
    std::shared_ptr<CustodyItemController> item() { return container->read(custodyItemControllerProvider(QStringLiteral("L-1"))); }
};

// A null code gives a plain `std::runtime_error`, a fault with no custody code, for which the
// controllers must publish `kCustodyUnexpectedError`.
std::exception_ptr custodyFailure(const char* code) {
    if (!code) return std::make_exception_ptr(std::runtime_error("reader bug"));
    return std::make_exception_ptr(CustodyException(QString::fromLatin1(code)));
}

}  // namespace

TEST(CustodyControllers, LoadsPublishEveryFailureWithACode) {
    struct Case {
        const char* thrown;  // null: not a CustodyException
        QString code;
    };
    const Case cases[] = {{"custody_not_found", QStringLiteral("custody_not_found")},
                          {"malformed_response", QStringLiteral("malformed_response")},
                          {nullptr, kCustodyUnexpectedError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        CustodyRig rig;
        // Set before the first watch, because watching is what starts the loads.
        rig.repo->readFailure = custodyFailure(c.thrown);
        rig.watch(custodyInventoryControllerProvider);
        rig.watch(custodyHandoffsControllerProvider);
        rig.watch(custodyItemControllerProvider(QStringLiteral("L-1")));
        EXPECT_EQ(rig.inventory()->state().phase, CustodyListPhase::error);
        EXPECT_EQ(rig.inventory()->state().errorCode, c.code);
        EXPECT_EQ(rig.handoffs()->state().phase, CustodyListPhase::error);
        EXPECT_EQ(rig.handoffs()->state().errorCode, c.code);
        EXPECT_EQ(rig.item()->state().phase, CustodyItemPhase::error);
        EXPECT_EQ(rig.item()->state().errorCode, c.code);
        EXPECT_FALSE(rig.item()->state().history);

        // Retry: loading first, then the list, and the old code is gone.
        rig.repo->readFailure = nullptr;
        // Without the hold the load could end before the next check, and the loading phase would
        // never be seen.
        rig.repo->holdReads = true;
        auto retry = startTask(rig.inventory()->load());
        EXPECT_EQ(rig.inventory()->state().phase, CustodyListPhase::loading);
        EXPECT_FALSE(rig.inventory()->state().errorCode);
        rig.repo->open();
        ASSERT_TRUE(spinUntil([&] { return retry->done; }));
        EXPECT_EQ(rig.inventory()->state().phase, CustodyListPhase::ready);
        EXPECT_FALSE(rig.inventory()->state().isEmpty());
    }
}

TEST(CustodyControllers, DoublePressSendsOneReceiptAndInvalidatesTheInventory) {
    CustodyRig rig;
    rig.watch(custodyInventoryControllerProvider);
    rig.watch(custodyHandoffsControllerProvider);
    // Holding this pointer keeps the old controller alive, so the new one cannot reuse its address
    // and the inequality check below stays meaningful.
    const std::shared_ptr<CustodyInventoryController> before = rig.inventory();
    ASSERT_EQ(rig.handoffs()->state().phase, CustodyListPhase::ready);
    rig.repo->holdWrites = true;
    auto first = startTask(rig.handoffs()->receive(QStringLiteral("h-1")));
    EXPECT_TRUE(rig.handoffs()->state().submitting);
    EXPECT_EQ(rig.handoffs()->state().handoffs.size(), 1u);
    // Refused while the first receipt is suspended: it returns false without reaching the
    // repository, so the counter stays at 1.
    EXPECT_FALSE(runTask(rig.handoffs()->receive(QStringLiteral("h-1"))));
    EXPECT_EQ(rig.repo->receipts, 1);

    // Emptied before the gate opens, so the reload that follows a successful receipt finds no
    // handoffs.
    rig.repo->handoffs.clear();
    rig.repo->open();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_TRUE(*first->value);
    // One read came from the watch and one from the reload after the receipt.
    EXPECT_EQ(rig.repo->handoffReads, 2);
    EXPECT_TRUE(rig.handoffs()->state().isEmpty());
    EXPECT_FALSE(rig.handoffs()->state().submitting);
    // A fresh inventory controller loaded from scratch.
    EXPECT_NE(rig.inventory(), before);
    EXPECT_EQ(rig.repo->inventoryReads, 2);
    EXPECT_EQ(rig.inventory()->state().phase, CustodyListPhase::ready);
}

TEST(CustodyControllers, FailedReceiptClearsTheBusyFlagAndKeepsTheList) {
    struct Case {
        const char* thrown;
        QString code;
    };
    const Case cases[] = {{"custody_not_found", QStringLiteral("custody_not_found")}, {nullptr, kCustodyUnexpectedError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        CustodyRig rig;
        rig.watch(custodyInventoryControllerProvider);
        rig.watch(custodyHandoffsControllerProvider);
        rig.repo->writeFailure = custodyFailure(c.thrown);
        EXPECT_FALSE(runTask(rig.handoffs()->receive(QStringLiteral("h-1"))));
        const CustodyHandoffsState& s = rig.handoffs()->state();
        EXPECT_EQ(s.phase, CustodyListPhase::ready);
        EXPECT_FALSE(s.submitting);
        EXPECT_EQ(s.actionErrorCode, c.code);
        EXPECT_EQ(s.handoffs.size(), 1u);
        // Both counts are still those of the first loads: a failed receipt neither reloads the
        // handoffs nor invalidates the inventory.
        EXPECT_EQ(rig.repo->handoffReads, 1);
        EXPECT_EQ(rig.repo->inventoryReads, 1);
        // The next press may start again, and a refresh clears the message.
        rig.repo->writeFailure = nullptr;
        runTask(rig.handoffs()->refresh());
        EXPECT_FALSE(rig.handoffs()->state().actionErrorCode);
    }
}

TEST(CustodyControllers, ReceiptEndingAfterDisposalPublishesNothing) {
    CustodyRig rig;
    rig.watch(custodyHandoffsControllerProvider);
    // Keeps the controller object alive after the container lets it go, so that its last state can
    // still be read.
    std::shared_ptr<CustodyHandoffsController> controller = rig.handoffs();
    rig.repo->holdWrites = true;
    auto pending = startTask(controller->receive(QStringLiteral("h-1")));
    rig.held.clear();
    // The result is ignored here; the assertion on `isDisposed()` decides whether the test can go
    // on.
    spinUntil([&] { return !rig.container->exists(custodyHandoffsControllerProvider.notifier); }, 500);
    ASSERT_TRUE(controller->isDisposed());
    rig.repo->open();
    ASSERT_TRUE(spinUntil([&] { return pending->done; }));
    EXPECT_FALSE(*pending->value);
    // `submitting` was set before disposal and stays true, since no later state is published. The
    // reload is skipped as well, so the read count stays at 1.
    EXPECT_TRUE(controller->state().submitting);
    EXPECT_EQ(rig.repo->handoffReads, 1);
}

TEST(CustodyControllers, ReportsNeedAHistoryAndClearWorkingOnEveryPath) {
    CustodyRig rig;
    rig.watch(custodyInventoryControllerProvider);
    // Set after the inventory watch, so that load completes and only the item's history read is
    // held.
    rig.repo->holdReads = true;
    rig.watch(custodyItemControllerProvider(QStringLiteral("L-1")));
    EXPECT_EQ(rig.item()->state().phase, CustodyItemPhase::loading);
    EXPECT_FALSE(runTask(rig.item()->fileReport(NewIncidentInput{})));
    EXPECT_EQ(rig.repo->reports, 0);
    rig.repo->open();
    ASSERT_TRUE(spinUntil([&] { return rig.item()->state().phase == CustodyItemPhase::ready; }));
    // A successful report reads the history again. With this flag still set, that read would wait
    // for a second `open()` that never comes.
    rig.repo->holdReads = false;

    // The cast gives both list elements the type `const char*`; a bare `nullptr` would make the
    // list's element type ambiguous.
    for (const char* thrown : {"custody_invalid", static_cast<const char*>(nullptr)}) {
        rig.repo->writeFailure = custodyFailure(thrown);
        EXPECT_FALSE(runTask(rig.item()->fileReport(NewIncidentInput{IncidentReportType::loss, QString()})));
        EXPECT_EQ(rig.item()->state().phase, CustodyItemPhase::ready);
        EXPECT_TRUE(rig.item()->state().history);
        EXPECT_EQ(rig.item()->state().actionErrorCode, thrown ? QString::fromLatin1(thrown) : kCustodyUnexpectedError);
    }
    EXPECT_EQ(rig.repo->inventoryReads, 1);

    rig.repo->writeFailure = nullptr;
    rig.repo->holdWrites = true;
    auto first = startTask(rig.item()->fileReport(NewIncidentInput{}));
    EXPECT_EQ(rig.item()->state().phase, CustodyItemPhase::working);
    EXPECT_FALSE(runTask(rig.item()->fileReport(NewIncidentInput{})));
    rig.repo->open();
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    EXPECT_TRUE(*first->value);
    // Two failed reports and one successful one. The report made while loading and the one made
    // while working never got here.
    EXPECT_EQ(rig.repo->reports, 3);
    EXPECT_EQ(rig.repo->historyReads, 2);
    EXPECT_EQ(rig.repo->inventoryReads, 2);
    EXPECT_EQ(rig.item()->state().phase, CustodyItemPhase::ready);
    EXPECT_FALSE(rig.item()->state().actionErrorCode);
}
