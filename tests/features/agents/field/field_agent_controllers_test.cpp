/*
 * Drives the field agent's task list and task detail controllers with a scripted repository and a
 * map launcher that records its calls. A test sets what the repository answers, loads a
 * controller, then acknowledges a delivery or opens the map and checks the state, the calls made
 * and the callback count. Scripts can be swapped between calls, and an acknowledgement can be held
 * halfway to look at the state in between. The last test joins the controllers through the
 * provider container, so that a hand-over also reaches the list.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

#include <functional>

#include "app/core/config/app_config.h"
#include "app/features/activation/data/journey_services.h"
#include "app/features/agents/field/field_agent_controllers.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// Answers by the functions set; an acknowledgement can be held until the test lets it go.
class ScriptedFieldAgentRepository : public FreeLineFieldAgentRepository {
public:
    std::function<std::vector<FreeLineFieldAgentTask>()> tasks = [] { return std::vector<FreeLineFieldAgentTask>{}; };
    // The default task has coordinates and is not yet acknowledged, so both the map and the
    // hand-over are possible unless a test says otherwise.
    std::function<FreeLineFieldAgentTaskDetail(const QString&)> detail = [](const QString& id) {
        FreeLineFieldAgentTaskDetail d;
        d.reservationId = id;
        d.deliveryLocation = FreeLineDeliveryLocation{30.0444, 31.2357, std::nullopt};
        return d;
    };
    std::function<FreeLineFieldAgentTaskDetail(const QString&)> acked = [](const QString& id) {
        FreeLineFieldAgentTaskDetail d;
        d.reservationId = id;
        d.deliveryState.fieldAgentAcknowledged = true;
        return d;
    };
    std::unique_ptr<QObject> hold;  // set: acknowledgements wait for its name to change
    int listAsks = 0;
    std::vector<std::pair<QString, QString>> ackSent;  // (id, key)

    QCoro::Task<std::vector<FreeLineFieldAgentTask>> fetchFreeLineFieldAgentTasks() override {
        // Counted before the script runs, so a load that fails is counted as well. A script that
        // throws does so inside the coroutine, and the exception reaches whoever awaits the task.
        ++listAsks;
        co_return tasks();
    }
    QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString id) override { co_return detail(id); }
    QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString id, QString key) override {
        // Recorded before the wait, so a test can see that the request went out while its answer
        // is still held. The answer itself is worked out after the wait, from the script set at
        // that time.
        ackSent.emplace_back(id, key);
        if (hold) co_await qCoro(hold.get(), &QObject::objectNameChanged);
        co_return acked(id);
    }
    // Qt emits the name signal only when the name really changes, so one object can release a wait
    // once. A test that wants to hold again sets a new object. Calling this without one set is not
    // allowed.
    void release() { hold->setObjectName(QStringLiteral("go")); }
};

class CountingMapLauncher : public FreePlanMapLauncher {
public:
    // Not counted, so the recorded places come from openCoordinates alone.
    QCoro::Task<bool> openHolderLocation(FreePlanHolderMapLocation) override { co_return false; }
    QCoro::Task<bool> openCoordinates(double latitude, double longitude) override {
        // The place is recorded even when the launcher is set to report failure, so a failed
        // opening can be told from one that was never tried.
        opened.emplace_back(latitude, longitude);
        co_return result;
    }
    std::vector<std::pair<double, double>> opened;
    bool result = true;
};

// Holds the fakes and the callback count for one test. The callback given to each controller
// points back at this rig, so the rig has to stay in place and outlive the controllers it makes.
struct FieldControllerRig {
    std::shared_ptr<ScriptedFieldAgentRepository> repo = std::make_shared<ScriptedFieldAgentRepository>();
    std::shared_ptr<CountingMapLauncher> map = std::make_shared<CountingMapLauncher>();
    int acknowledgedCalls = 0;
    std::shared_ptr<FieldAgentTaskDetailController> make(const QString& id = QStringLiteral("res-1")) {
        return std::make_shared<FieldAgentTaskDetailController>(id, repo, map, [this] { ++acknowledgedCalls; });
    }
    // Makes a controller and waits for its first load. A load that fails does not throw here; it
    // shows in the controller's state.
    std::shared_ptr<FieldAgentTaskDetailController> loaded(const QString& id = QStringLiteral("res-1")) {
        auto c = make(id);
        runTask(c->load());
        return c;
    }
};

}  // namespace

TEST(FieldAgentControllersTest, ListKeepsTheReplyOrderAndEveryFailureEndsInError) {
    auto repo = std::make_shared<ScriptedFieldAgentRepository>();
    repo->tasks = [] {
        std::vector<FreeLineFieldAgentTask> out(3);
        // The ids z, a, m are in no sorted order, so any sorting on the way would show.
        out[0].reservationId = QStringLiteral("z");
        out[1].reservationId = QStringLiteral("a");
        out[2].reservationId = QStringLiteral("m");
        return out;
    };
    FieldAgentTasksController list(repo);
    // The list is in the loading phase from the start, before load has been called.
    EXPECT_EQ(list.state().phase, FieldAgentTasksPhase::loading);
    runTask(list.load());
    ASSERT_EQ(list.state().phase, FieldAgentTasksPhase::ready);
    ASSERT_EQ(list.state().tasks.size(), 3u);
    EXPECT_EQ(list.state().tasks[0].reservationId, QStringLiteral("z"));
    EXPECT_EQ(list.state().tasks[2].reservationId, QStringLiteral("m"));
    EXPECT_FALSE(list.state().isEmpty());

    // An exception of the feature's own type keeps its code, and any other exception gets the
    // generic one.
    struct Case {
        std::function<std::vector<FreeLineFieldAgentTask>()> fails;
        const char* code;
    } cases[] = {
        {[]() -> std::vector<FreeLineFieldAgentTask> { throw FreeLineFieldAgentException(QStringLiteral("session_required")); }, "session_required"},
        {[]() -> std::vector<FreeLineFieldAgentTask> { throw std::runtime_error("bad shape"); }, field_agent::kGenericErrorCode},
    };
    for (const auto& c : cases) {
        repo->tasks = c.fails;
        // The first round starts from a ready list of three tasks, so it also shows that a failed
        // refresh drops the old tasks and does not leave them beside the error.
        runTask(list.refresh());
        EXPECT_EQ(list.state().phase, FieldAgentTasksPhase::error);
        EXPECT_TRUE(list.state().tasks.empty());
        EXPECT_EQ(list.state().errorCode, QString::fromLatin1(c.code));
    }
    repo->tasks = [] { return std::vector<FreeLineFieldAgentTask>{}; };
    runTask(list.load());
    // An empty reply is a success: the state counts as empty, and the error code left by the
    // failure before it is gone.
    EXPECT_TRUE(list.state().isEmpty());
    EXPECT_FALSE(list.state().errorCode);
}

TEST(FieldAgentControllersTest, DetailLoadFailuresKeepTheirCode) {
    FieldControllerRig rig;
    rig.repo->detail = [](const QString&) -> FreeLineFieldAgentTaskDetail { throw FreeLineFieldAgentException(QStringLiteral("field_agent_task_not_found")); };
    auto c = rig.loaded();
    EXPECT_EQ(c->state().phase, FieldAgentTaskDetailPhase::error);
    EXPECT_EQ(c->state().errorCode, QStringLiteral("field_agent_task_not_found"));
    rig.repo->detail = [](const QString&) -> FreeLineFieldAgentTaskDetail { throw std::logic_error("no"); };
    runTask(c->load());
    EXPECT_EQ(c->state().errorCode, QString::fromLatin1(field_agent::kGenericErrorCode));
    // A failed load offers no hand-over.
    EXPECT_FALSE(runTask(c->acknowledgeDelivery()));
    EXPECT_TRUE(rig.repo->ackSent.empty());
}

TEST(FieldAgentControllersTest, OneTapSendsOnceWithTheFixedKey) {
    FieldControllerRig rig;
    rig.repo->hold = std::make_unique<QObject>();
    auto c = rig.loaded(QStringLiteral("res/9"));
    // A QCoro task starts at once and runs up to its first real wait, so the controller is already
    // acknowledging when this returns. The task is kept so that its result can be collected later.
    auto first = c->acknowledgeDelivery();
    ASSERT_EQ(c->state().phase, FieldAgentTaskDetailPhase::acknowledging);
    // The task stays in the state while the request is under way, so a page can go on showing it.
    ASSERT_TRUE(c->state().detail);
    // Pressed again while the first is under way: nothing is sent.
    EXPECT_FALSE(runTask(c->acknowledgeDelivery()));
    ASSERT_EQ(rig.repo->ackSent.size(), 1u);
    EXPECT_EQ(rig.repo->ackSent[0].first, QStringLiteral("res/9"));
    // The key is a fixed prefix followed by the task id, taken as it stands, slash included. The
    // same task therefore sends the same key on each attempt.
    EXPECT_EQ(rig.repo->ackSent[0].second, QStringLiteral("free-line-field-agent-delivery-ack-res/9"));
    rig.repo->release();
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_EQ(c->state().phase, FieldAgentTaskDetailPhase::ready);
    EXPECT_TRUE(c->state().detail->deliveryState.fieldAgentAcknowledged);
    // The callback runs once for the one recorded hand-over; the press that was turned away did
    // not add to it.
    EXPECT_EQ(rig.acknowledgedCalls, 1);
    // Handed over: a further press sends nothing.
    EXPECT_FALSE(runTask(c->acknowledgeDelivery()));
    EXPECT_EQ(rig.repo->ackSent.size(), 1u);
}

TEST(FieldAgentControllersTest, FailedAcknowledgementKeepsTheTaskAndTheRetryClearsTheBanner) {
    FieldControllerRig rig;
    rig.repo->detail = [](const QString& id) {
        FreeLineFieldAgentTaskDetail d;
        d.reservationId = id;
        // This status is not set in the default answers, so finding it again after the failure
        // shows that the loaded task was kept.
        d.status = QStringLiteral("out_for_delivery");
        return d;
    };
    rig.repo->acked = [](const QString&) -> FreeLineFieldAgentTaskDetail { throw FreeLineFieldAgentException(QStringLiteral("field_agent_task_not_found")); };
    auto c = rig.loaded();
    EXPECT_FALSE(runTask(c->acknowledgeDelivery()));
    // The phase goes back to ready, not to error, because the task itself is still good to show.
    // The failure goes into its own field, apart from the code of a failed load.
    EXPECT_EQ(c->state().phase, FieldAgentTaskDetailPhase::ready);
    EXPECT_EQ(c->state().actionErrorCode, QStringLiteral("field_agent_task_not_found"));
    EXPECT_EQ(c->state().detail->status, QStringLiteral("out_for_delivery"));
    EXPECT_EQ(rig.acknowledgedCalls, 0);

    // The next attempt clears the banner while it runs; an unexpected failure gets the generic code.
    rig.repo->hold = std::make_unique<QObject>();
    rig.repo->acked = [](const QString&) -> FreeLineFieldAgentTaskDetail { throw std::runtime_error("odd reply"); };
    auto again = c->acknowledgeDelivery();
    EXPECT_EQ(c->state().phase, FieldAgentTaskDetailPhase::acknowledging);
    EXPECT_FALSE(c->state().actionErrorCode);
    rig.repo->release();
    EXPECT_FALSE(runTask(std::move(again)));
    EXPECT_EQ(c->state().phase, FieldAgentTaskDetailPhase::ready);
    EXPECT_EQ(c->state().actionErrorCode, QString::fromLatin1(field_agent::kGenericErrorCode));

    // Recorded, but the reply still says not handed over: the button is offered again.
    rig.repo->hold.reset();
    rig.repo->acked = [](const QString& id) {
        FreeLineFieldAgentTaskDetail d;
        d.reservationId = id;
        return d;
    };
    // The result tells whether the request went through, while the state follows the reply. So
    // this gives true and runs the callback although the flag is still false, and a later press is
    // not blocked.
    EXPECT_TRUE(runTask(c->acknowledgeDelivery()));
    EXPECT_FALSE(c->state().detail->deliveryState.fieldAgentAcknowledged);
    EXPECT_FALSE(c->state().actionErrorCode);
    EXPECT_EQ(rig.acknowledgedCalls, 1);
}

TEST(FieldAgentControllersTest, ALeftPageIsNotTouchedByALateReply) {
    FieldControllerRig rig;
    rig.repo->hold = std::make_unique<QObject>();
    auto c = rig.loaded();
    auto ack = c->acknowledgeDelivery();
    // Lets go of the test's pointer to the controller while its request is still waiting, as
    // happens when a page is closed.
    c.reset();
    rig.repo->release();
    // The hand-over went through, so the caller still gets true, but the callback is not run for a
    // page that has gone.
    EXPECT_TRUE(runTask(std::move(ack)));
    EXPECT_EQ(rig.acknowledgedCalls, 0);
}

TEST(FieldAgentControllersTest, DirectionsOnlyForAValidPlace) {
    FieldControllerRig rig;
    auto c = rig.loaded();
    EXPECT_TRUE(runTask(c->openDeliveryMap()));
    ASSERT_EQ(rig.map->opened.size(), 1u);
    // The coordinates are passed on unchanged, latitude first.
    EXPECT_EQ(rig.map->opened[0], std::make_pair(30.0444, 31.2357));
    // A launcher that cannot open the map makes the call return false; the attempt is still
    // recorded, which brings the count to two.
    rig.map->result = false;
    EXPECT_FALSE(runTask(c->openDeliveryMap()));

    rig.repo->detail = [](const QString& id) {
        FreeLineFieldAgentTaskDetail d;
        d.reservationId = id;
        // A place with only a typed text has no coordinates to open. The launcher is not called at
        // all, so the count stays at the two earlier attempts.
        d.deliveryLocation = FreeLineDeliveryLocation{std::nullopt, std::nullopt, QStringLiteral("typed by hand")};
        return d;
    };
    runTask(c->load());
    EXPECT_FALSE(runTask(c->openDeliveryMap()));
    EXPECT_EQ(rig.map->opened.size(), 2u);
}

TEST(FieldAgentProvidersTest, DirectionsOpenAnHttpsMapAndAHandOverReloadsTheList) {
    QTemporaryDir dir;
    auto opener = std::make_shared<platform::fakes::FakeSystemOpener>(std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p")));
    auto repo = std::make_shared<ScriptedFieldAgentRepository>();
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false)),
                             platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(opener)),
                             freeLineFieldAgentRepositoryProvider.overrideWithValue(std::shared_ptr<FreeLineFieldAgentRepository>(repo))});
    // Both controllers are listened to so that they stay in use during the test. The test calls no
    // load itself; the providers start them, which is why it then waits for both to become ready.
    auto listSub = c.listen<FieldAgentTasksState>(fieldAgentTasksControllerProvider, [](const FieldAgentTasksState*, const FieldAgentTasksState&) {});
    auto taskSub = c.listen<FieldAgentTaskDetailState, QString>(fieldAgentTaskDetailControllerProvider(QStringLiteral("res-1")),
                            [](const FieldAgentTaskDetailState*, const FieldAgentTaskDetailState&) {});
    ASSERT_TRUE(spinUntil([&] { return c.read(fieldAgentTasksControllerProvider).phase == FieldAgentTasksPhase::ready; }));
    ASSERT_TRUE(spinUntil([&] { return c.read(fieldAgentTaskDetailControllerProvider(QStringLiteral("res-1"))).phase == FieldAgentTaskDetailPhase::ready; }));
    EXPECT_EQ(repo->listAsks, 1);

    // The notifier gives the controller itself, whose methods can be called, where a plain read
    // gives only its state.
    auto task = c.read(fieldAgentTaskDetailControllerProvider.notifier(QStringLiteral("res-1")));
    EXPECT_TRUE(runTask(task->openDeliveryMap()));
    ASSERT_EQ(opener->openedLinks.size(), 1);
    const QUrl link = opener->openedLinks[0];
    EXPECT_EQ(link.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(link.host().isEmpty());
    // The query is compared fully decoded, so the match holds even if the comma was written as %2C
    // in the link.
    EXPECT_TRUE(link.query(QUrl::FullyDecoded).contains(QStringLiteral("30.0444,31.2357"))) << link.toString().toStdString();

    EXPECT_TRUE(runTask(task->acknowledgeDelivery()));
    // The reload of the list may still be on its way when the acknowledgement returns, so the
    // count is waited for. It goes from the one ask of the first load to two.
    EXPECT_TRUE(spinUntil([&] { return repo->listAsks == 2; }));
}
