/*
 * Drives the area picker, the application form flow and the applications controller through fakes.
 * The area and availability fakes record a call and then wait on a timer that the test starts, so
 * replies can land in any chosen order or fail. The form flow takes the picker, the availability
 * answers, the photos and the UI as dependencies, and the tests watch what it sends and shows.
 * Calls are numbered by order of arrival, so adding a fetch to a scenario shifts the later
 * indexes. Tasks begun with startTask are checked while pending; runTask serves where nothing has
 * to be held back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include <deque>

#include "app/features/agents/applications/agent_application_form_flow.h"
#include "app/features/agents/applications/agent_application_l10n.h"
#include "app/features/agents/applications/geo_area_picker.h"
#include "app/features/agents/domain/agents_records.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/platform/private_files.h"
#include "support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;
using test_support::startTask;

namespace {

// A reply that comes when the test opens its gate.
class AgentAppGate : public QTimer {
public:
    // Single shot with a zero interval: once started it fires on a following turn of the event
    // loop, and a coroutine waiting on its timeout stays suspended until then.
    AgentAppGate() {
        setSingleShot(true);
        setInterval(0);
    }
};

GeoArea agentAppArea(const char* id, GeoAreaLevel level = GeoAreaLevel::city) {
    GeoArea a;
    a.id = QString::fromLatin1(id);
    a.level = level;
    a.name = QString::fromLatin1(id);
    return a;
}

// Children by parent id; every call waits for its gate; an id in `failing` fails.
class GatedGeoAreas : public GeoAreasRepository {
public:
    // The empty string is the key of the top level.
    std::map<QString, std::vector<GeoArea>> tree;
    QSet<QString> failing;
    std::vector<std::pair<QString, std::unique_ptr<AgentAppGate>>> calls;

    // The call is recorded before the wait, so a test can count requests that are still pending.
    // Failure and children are looked up after the gate opens, which lets a test change the
    // outcome until it answers.
    QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString> parentId) override {
        const QString parent = parentId.value_or(QString());
        calls.emplace_back(parent, std::make_unique<AgentAppGate>());
        // Fetched before the wait: later calls may move the vector's elements, but the timer stays
        // at its heap address.
        AgentAppGate* gate = calls.back().second.get();
        co_await qCoro(static_cast<QTimer*>(gate), &QTimer::timeout);
        if (failing.contains(parent)) throw GeoAreaException(QStringLiteral("geo_dir_network_error"));
        GeoAreasBundle b;
        if (tree.count(parent)) b.areas = tree[parent];
        co_return b;
    }
    // Opens the gate of call `i` and lets the reply land.
    void answer(size_t i) {
        // A wrong index throws from at(). Two rounds of events let the timeout fire and give work
        // it queues a turn; callers still spin until their task is done.
        calls.at(i).second->start();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

}  // namespace

// Call numbers in this test: 0 is the top level, 1 the children of g1, 2 those of g2, 3 those of
// c3, 4 the failing fetch for g1, 5 its retry, 6 the failing top level and 7 its retry.
TEST(GeoAreaPickerControllerTest, ChainStaleRepliesAndRetry) {
    auto repo = std::make_shared<GatedGeoAreas>();
    repo->tree[QString()] = {agentAppArea("g1", GeoAreaLevel::governorate), agentAppArea("g2", GeoAreaLevel::governorate)};
    repo->tree[QStringLiteral("g1")] = {agentAppArea("c1"), agentAppArea("c2")};
    repo->tree[QStringLiteral("g2")] = {agentAppArea("c3")};
    repo->tree[QStringLiteral("c1")] = {agentAppArea("d1", GeoAreaLevel::district)};
    GeoAreaPickerController picker(repo);

    auto loaded = startTask(picker.load());
    EXPECT_TRUE(picker.state().loading);
    repo->answer(0);
    ASSERT_TRUE(spinUntil([&] { return loaded->done; }));
    ASSERT_EQ(picker.state().levels.size(), 1u);
    EXPECT_FALSE(picker.state().isComplete());
    // A level outside the chain changes nothing and asks nothing.
    runTask(picker.select(1, agentAppArea("x")));
    runTask(picker.select(-1, agentAppArea("x")));
    EXPECT_EQ(repo->calls.size(), 1u);

    // g1 then, before its children arrive, g2: only g2's reply is applied, whatever the order.
    auto first = startTask(picker.select(0, repo->tree[QString()][0]));
    auto second = startTask(picker.select(0, repo->tree[QString()][1]));
    // The choice shows at once, before either reply has come.
    EXPECT_EQ(picker.state().levels[0].selected->id, QStringLiteral("g2"));
    repo->answer(2);
    ASSERT_TRUE(spinUntil([&] { return second->done; }));
    // The reply for g1 now lands last. Its task still ends, but applying it would put c1 and c2 in
    // the second level in place of c3.
    repo->answer(1);
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    ASSERT_EQ(picker.state().levels.size(), 2u);
    EXPECT_EQ(picker.state().levels[1].options.front().id, QStringLiteral("c3"));

    // Choosing an area without children completes the chain with it as the deepest choice.
    auto leaf = startTask(picker.select(1, agentAppArea("c3")));
    // Whether c3 has children is unknown until its reply, so the chain can't count as complete
    // yet.
    EXPECT_FALSE(picker.state().isComplete());
    repo->answer(3);
    ASSERT_TRUE(spinUntil([&] { return leaf->done; }));
    EXPECT_TRUE(picker.state().isComplete());
    EXPECT_EQ(picker.state().administrativeLocationId(), QStringLiteral("c3"));

    // A change at the top drops every level below; a failed fetch keeps the chain and the
    // retry asks for the children of the deepest choice again.
    repo->failing.insert(QStringLiteral("g1"));
    auto failed = startTask(picker.select(0, repo->tree[QString()][0]));
    // The second level goes as soon as the top choice changes, before the reply.
    EXPECT_EQ(picker.state().levels.size(), 1u);
    repo->answer(4);
    ASSERT_TRUE(spinUntil([&] { return failed->done; }));
    EXPECT_EQ(picker.state().error, QStringLiteral("geo_dir_network_error"));
    EXPECT_FALSE(picker.state().isComplete());
    EXPECT_EQ(picker.state().levels.size(), 1u);
    repo->failing.clear();
    auto retried = startTask(picker.retry());
    EXPECT_EQ(repo->calls.back().first, QStringLiteral("g1"));
    repo->answer(5);
    ASSERT_TRUE(spinUntil([&] { return retried->done; }));
    EXPECT_FALSE(picker.state().error);
    EXPECT_EQ(picker.state().levels.size(), 2u);

    // Without any level the retry starts from the top.
    repo->failing.insert(QString());
    // Loading again discards the two levels held so far; after the failure none are left for the
    // retry to build on.
    auto top = startTask(picker.load());
    repo->answer(6);
    ASSERT_TRUE(spinUntil([&] { return top->done; }));
    EXPECT_TRUE(picker.state().levels.empty());
    repo->failing.clear();
    auto again = startTask(picker.retry());
    EXPECT_EQ(repo->calls.back().first, QString());
    repo->answer(7);
    ASSERT_TRUE(spinUntil([&] { return again->done; }));
    EXPECT_EQ(picker.state().levels.size(), 1u);
}

TEST(GeoAreaPickerControllerTest, EmptyTopLevelAndSearch) {
    auto repo = std::make_shared<GatedGeoAreas>();
    GeoAreaPickerController picker(repo);
    auto loaded = startTask(picker.load());
    repo->answer(0);
    ASSERT_TRUE(spinUntil([&] { return loaded->done; }));
    // An empty top-level reply still gives one level with no options, and with nothing chosen the
    // chain isn't complete. Below the top, an empty reply after a choice ends the chain.
    ASSERT_EQ(picker.state().levels.size(), 1u);
    EXPECT_FALSE(picker.state().isComplete());
    // Put back by hand at the end; only EXPECT checks follow, so the last line is reached.
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(agent_app::levelName(picker.state().levels[0]), QStringLiteral("Area"));

    GeoArea maadi = agentAppArea("eg-cai-maadi");
    maadi.name = QStringLiteral("Maadi");
    maadi.nameAr = QStringLiteral("المعادي");
    GeoArea dokki = agentAppArea("eg-giz-dokki");
    dokki.name = QStringLiteral("Dokki");
    dokki.nameAr = QStringLiteral("الدقي");
    const std::vector<GeoArea> options{maadi, dokki};
    EXPECT_EQ(agent_app::matchingAreas(options, QStringLiteral("  "), QStringLiteral("en")).size(), 2u);
    // The Arabic name finds the area in English, the plain one in Arabic, in any case.
    EXPECT_EQ(agent_app::matchingAreas(options, QStringLiteral("معاد"), QStringLiteral("en")), std::vector<GeoArea>{maadi});
    // Trimmed and compared without case: DOK finds Dokki even though the display language is
    // Arabic.
    EXPECT_EQ(agent_app::matchingAreas(options, QStringLiteral(" DOK "), QStringLiteral("ar")), std::vector<GeoArea>{dokki});
    EXPECT_TRUE(agent_app::matchingAreas(options, QStringLiteral("zamalek"), QStringLiteral("en")).empty());
    RuntimeLocalizations::use(before);
}

namespace {

class AgentAppScriptedApplications : public AgentApplicationRepository {
public:
    // Each entry makes one call fail, first in first out; an empty queue means success.
    std::deque<std::exception_ptr> submitFailures;
    std::deque<std::exception_ptr> loadFailures;
    int submits = 0, loads = 0;
    std::vector<NewAgentApplication> sent;
    AgentApplicationsBundle mine;

    // Counted and stored before a scripted failure is thrown, so a refused application is in the
    // records too. The throw happens inside the coroutine and reaches whoever awaits the task.
    QCoro::Task<AgentApplication> submit(NewAgentApplication a) override {
        ++submits;
        sent.push_back(a);
        if (!submitFailures.empty()) {
            auto e = submitFailures.front();
            submitFailures.pop_front();
            std::rethrow_exception(e);
        }
        co_return AgentApplication{AgentAppStatus::submitted, {}, std::nullopt};
    }
    QCoro::Task<AgentApplicationsBundle> fetchMyApplications() override {
        ++loads;
        if (!loadFailures.empty()) {
            auto e = loadFailures.front();
            loadFailures.pop_front();
            std::rethrow_exception(e);
        }
        co_return AgentApplicationsBundle(mine);
    }
};

// Availability answers wait for their gates, so a newer check can overtake an older one.
class GatedAvailability : public AgentAreaAvailabilityRepository {
public:
    std::map<QString, AgentAreaAvailability> answers;
    std::vector<std::pair<QString, std::unique_ptr<AgentAppGate>>> checks;
    // When false, checks answer without waiting for a gate.
    bool hold = true;
    bool joinFails = false;
    std::vector<QStringList> joins;

    QCoro::Task<AgentAreaAvailability> checkAvailability(QString areaId) override {
        checks.emplace_back(areaId, std::make_unique<AgentAppGate>());
        if (hold) co_await qCoro(static_cast<QTimer*>(checks.back().second.get()), &QTimer::timeout);
        // Read after the wait, so a test may set the answer late. An area without an entry stands
        // for a network failure.
        if (!answers.count(areaId)) throw AgentAreaAvailabilityException(QStringLiteral("agent_area_network_error"));
        co_return AgentAreaAvailability(answers[areaId]);
    }
    // The arguments are stored as received, even for a join that fails. A success also marks the
    // area's answer, so a later check reports the membership.
    QCoro::Task<WaitlistJoinResult> joinWaitlist(QString areaId, QString phone, QString notes) override {
        joins.push_back({areaId, phone, notes});
        if (joinFails) throw AgentAreaAvailabilityException(QStringLiteral("agent_area_temporary_error"));
        answers[areaId].onWaitlist = true;
        co_return WaitlistJoinResult{true, QStringLiteral("waiting")};
    }
};

// A picker over this gets no area to choose, which keeps the fixture's default chain incomplete.
class NoAreas : public GeoAreasRepository {
public:
    QCoro::Task<GeoAreasBundle> fetchChildren(std::optional<QString>) override { co_return GeoAreasBundle{}; }
};

class QueuedPhotos : public AgentApplicationPhotoPicker {
public:
    // An entry without a value, like an empty queue, yields no photo.
    std::deque<std::optional<AgentApplicationPhoto>> next;
    bool fail = false;
    QCoro::Task<std::optional<AgentApplicationPhoto>> capture(QWidget*, bool) override {
        if (fail) throw AgentPhotoPickException();
        auto p = next.empty() ? std::nullopt : next.front();
        if (!next.empty()) next.pop_front();
        co_return p;
    }
};

// The same typed values are validated and handed over as inputs. Name, type and address must hold
// more than blanks; phone, hours and the rest are not checked. Snacks and counters record what the
// flow asked for.
class FakeFormUi : public AgentApplicationFormUi {
public:
    AgentApplicationFormInputs typed;
    QStringList snacks;
    int validations = 0, statusOpened = 0;
    bool validateInputs() override {
        ++validations;
        return !typed.placeName.trimmed().isEmpty() && !typed.placeType.trimmed().isEmpty() && !typed.address.trimmed().isEmpty();
    }
    AgentApplicationFormInputs inputs() const override { return typed; }
    void snack(const QString& text) override { snacks << text; }
    void openStatus() override { ++statusOpened; }
    void redraw() override {}
};

// A picker state whose deepest choice is `id`, complete or still loading.
GeoPickerState agentAppAreaState(const char* id, bool complete = true) {
    GeoPickerLevel level{{agentAppArea(id)}, agentAppArea(id)};
    // The second value is the loading flag, so an incomplete state is the same chain with a reply
    // still pending.
    return GeoPickerState{{level}, !complete, std::nullopt};
}

class AgentAppFormFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = RuntimeLocalizations::localeCode();
        RuntimeLocalizations::use(QStringLiteral("en"));
        privateFiles = std::make_shared<platform::PrivateFiles>(dir.path() + QStringLiteral("/p"));
        applications = std::make_shared<MyAgentApplicationsController>(apps);
        AgentApplicationFormFlow::Deps deps{applications, areas, availability, photos, privateFiles};
        flow = std::make_unique<AgentApplicationFormFlow>(deps, &ui);
        ui.typed.placeName = QStringLiteral("Grocery");
        ui.typed.placeType = QStringLiteral("grocery");
        ui.typed.address = QStringLiteral("5 Nile St");
    }
    void TearDown() override { RuntimeLocalizations::use(before); }
    QString before;
    QTemporaryDir dir;
    std::shared_ptr<platform::PrivateFiles> privateFiles;
    std::shared_ptr<AgentAppScriptedApplications> apps = std::make_shared<AgentAppScriptedApplications>();
    std::shared_ptr<MyAgentApplicationsController> applications;
    // Not loaded by the fixture, so its state isn't complete. A test that needs a chosen area
    // builds its own picker and flow.
    std::shared_ptr<GeoAreaPickerController> areas = std::make_shared<GeoAreaPickerController>(std::make_shared<NoAreas>());
    std::shared_ptr<GatedAvailability> availability = std::make_shared<GatedAvailability>();
    std::shared_ptr<QueuedPhotos> photos = std::make_shared<QueuedPhotos>();
    FakeFormUi ui;
    // Declared last, so it is destroyed first, while the UI it points to and the directory holding
    // its photo files still exist.
    std::unique_ptr<AgentApplicationFormFlow> flow;
};

}  // namespace

TEST_F(AgentAppFormFlowTest, OnlyTheLatestCheckIsKept) {
    AgentAreaAvailability closed{AreaAvailabilityStatus::closed, QStringLiteral("area_full"), true, false};
    availability->answers[QStringLiteral("a1")] = closed;
    availability->answers[QStringLiteral("a2")] = AgentAreaAvailability{AreaAvailabilityStatus::open, std::nullopt, false, false};

    flow->onAreaState(agentAppAreaState("a1"));
    EXPECT_TRUE(flow->checking());
    EXPECT_EQ(flow->latestCheckId(), QStringLiteral("a1"));
    // The same complete area again starts nothing new.
    flow->onAreaState(agentAppAreaState("a1"));
    EXPECT_EQ(availability->checks.size(), 1u);
    // Another area overtakes; the older answer landing afterwards is dropped.
    flow->onAreaState(agentAppAreaState("a2"));
    // Entry 1 is the check for a2, entry 0 the older one for a1. Were the older answer kept, the
    // status would end as closed instead of open.
    availability->checks[1].second->start();
    ASSERT_TRUE(spinUntil([&] { return !flow->checking(); }));
    availability->checks[0].second->start();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(flow->availability());
    EXPECT_EQ(flow->availability()->status, AreaAvailabilityStatus::open);

    // Passing through loading forgets the answer; completing the same area again checks again.
    flow->onAreaState(agentAppAreaState("a2", false));
    EXPECT_FALSE(flow->availability());
    EXPECT_FALSE(flow->latestCheckId());
    availability->hold = false;
    flow->onAreaState(agentAppAreaState("a2"));
    // Three checks come from a1, a2 and a2 again; the repeat of a1 added none.
    EXPECT_EQ(availability->checks.size(), 3u);
    // A failed check reads as unknown and blocks nothing.
    flow->onAreaState(agentAppAreaState("nowhere"));
    ASSERT_TRUE(spinUntil([&] { return !flow->checking(); }));
    EXPECT_EQ(flow->availability()->status, AreaAvailabilityStatus::unknown);
}

TEST_F(AgentAppFormFlowTest, SubmitGuardsInOrder) {
    // Every guard failing at once: the area comes first, with the field errors shown too.
    ui.typed.placeName.clear();
    // No area, no place name and no location: one snack appears, though the inputs are validated
    // once as well so their errors show.
    runTask(flow->submit());
    EXPECT_EQ(ui.validations, 1);
    EXPECT_EQ(ui.snacks, QStringList{AgentApplicationL10n::needArea()});
    EXPECT_TRUE(flow->areaErrorsShown());

    // Then the inputs (no snack of its own), then the location, then a closed area.
    availability->hold = false;
    availability->answers[QStringLiteral("a1")] = AgentAreaAvailability{AreaAvailabilityStatus::closed, std::nullopt, true, false};
    // The flow reads the picker controller's own state: make it complete at a1.
    auto completeRepo = std::make_shared<GatedGeoAreas>();
    // One area without children: reply 0 offers it and reply 1, empty, completes the chain.
    completeRepo->tree[QString()] = {agentAppArea("a1")};
    auto picker = std::make_shared<GeoAreaPickerController>(completeRepo);
    auto l = startTask(picker->load());
    completeRepo->answer(0);
    ASSERT_TRUE(spinUntil([&] { return l->done; }));
    auto s = startTask(picker->select(0, agentAppArea("a1")));
    completeRepo->answer(1);
    ASSERT_TRUE(spinUntil([&] { return s->done; }));
    ASSERT_TRUE(picker->state().isComplete());
    AgentApplicationFormFlow::Deps deps{applications, picker, availability, photos, privateFiles};
    flow = std::make_unique<AgentApplicationFormFlow>(deps, &ui);
    flow->onAreaState(picker->state());
    ASSERT_TRUE(spinUntil([&] { return flow->availability().has_value(); }));

    ui.snacks.clear();
    // The place name is still empty from the first step, so the input guard stops this attempt.
    runTask(flow->submit());
    EXPECT_TRUE(ui.snacks.isEmpty());
    ui.typed.placeName = QStringLiteral("Grocery");
    runTask(flow->submit());
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::needLocation());
    flow->setLocation(30.0444, 31.2357);
    runTask(flow->submit());
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::areaClosedSubmit());
    EXPECT_EQ(apps->submits, 0);

    // Open area: the application goes, the list reloads, the status screen replaces the form.
    availability->answers[QStringLiteral("a1")].status = AreaAvailabilityStatus::open;
    // The flow still holds the closed answer; changing the fake has no effect until a new check
    // replaces it.
    runTask(flow->checkAvailability(QStringLiteral("a1")));
    // Blank hours are sent as an empty map, not as an entry holding spaces.
    ui.typed.hours = QStringLiteral("   ");
    runTask(flow->submit());
    ASSERT_EQ(apps->submits, 1);
    EXPECT_EQ(apps->sent[0].administrativeLocationId, QStringLiteral("a1"));
    EXPECT_TRUE(apps->sent[0].hours.empty());
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::submitted());
    EXPECT_EQ(ui.statusOpened, 1);
    EXPECT_EQ(apps->loads, 1);
    EXPECT_FALSE(flow->submitting());

    // A refusal keeps the form; an open application also reloads the list; anything else
    // still ends the busy state with the generic text.
    ui.typed.hours = QStringLiteral(" Daily 9 - 5 ");
    apps->submitFailures.push_back(std::make_exception_ptr(AgentApplicationException(QStringLiteral("agent_app_open_exists"))));
    runTask(flow->submit());
    // The typed hours are trimmed and filed as one entry under a fixed Arabic key.
    EXPECT_EQ(apps->sent.back().hours, (std::map<QString, QString>{{QStringLiteral("عام"), QStringLiteral("Daily 9 - 5")}}));
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::error(QStringLiteral("agent_app_open_exists")));
    EXPECT_TRUE(spinUntil([&] { return apps->loads == 2; }));
    // An exception of another type has no code to show, yet it must not leave the form stuck as
    // submitting.
    apps->submitFailures.push_back(std::make_exception_ptr(std::runtime_error("bug")));
    runTask(flow->submit());
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::error(std::nullopt));
    EXPECT_FALSE(flow->submitting());
    EXPECT_EQ(ui.statusOpened, 1);
    // Still 2: one load after the success, one after the open application, none after the
    // unexpected error.
    EXPECT_EQ(apps->loads, 2);
}

TEST_F(AgentAppFormFlowTest, WaitlistAndPhotos) {
    availability->hold = false;
    const QString area = QStringLiteral("a1");
    availability->answers[area] = AgentAreaAvailability{AreaAvailabilityStatus::closed, QStringLiteral("area_full"), true, false};
    auto repo = std::make_shared<GatedGeoAreas>();
    repo->tree[QString()] = {agentAppArea("a1")};
    auto picker = std::make_shared<GeoAreaPickerController>(repo);
    auto l = startTask(picker->load());
    repo->answer(0);
    ASSERT_TRUE(spinUntil([&] { return l->done; }));
    auto s = startTask(picker->select(0, agentAppArea("a1")));
    repo->answer(1);
    ASSERT_TRUE(spinUntil([&] { return s->done; }));
    flow = std::make_unique<AgentApplicationFormFlow>(AgentApplicationFormFlow::Deps{applications, picker, availability, photos, privateFiles}, &ui);
    flow->onAreaState(picker->state());
    ASSERT_TRUE(spinUntil([&] { return flow->availability().has_value(); }));

    ui.typed.contactPhone = QStringLiteral(" 0100 ");
    runTask(flow->joinWaitlist());
    // The phone goes out as typed, blanks included, and the missing note as an empty string.
    EXPECT_EQ(availability->joins.back(), (QStringList{area, QStringLiteral(" 0100 "), QString()}));
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::joinedWaitlist());
    EXPECT_TRUE(flow->availability()->onWaitlist);
    EXPECT_FALSE(flow->joining());
    // Taken after the successful join, so any check that join started is already counted; the
    // failed one must add none.
    const size_t checks = availability->checks.size();
    availability->joinFails = true;
    runTask(flow->joinWaitlist());
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::joinFailed());
    EXPECT_EQ(availability->checks.size(), checks);
    EXPECT_FALSE(flow->joining());

    // Photos: appended per slot, a failure says so, a removed one and the rest lose their files.
    const auto file = [&](const char* name) { return AgentApplicationPhoto::atPath(privateFiles->write(QStringLiteral("t"), QString::fromLatin1(name), "x")); };
    const AgentApplicationPhoto a = file("a.jpg"), b = file("b.jpg"), c = file("c.jpg");
    // Picked in turn: a for the exterior, nothing, b for the interior, c for the exterior. That
    // gives a and c in one slot and b in the other.
    photos->next = {a, std::nullopt, b, c};
    runTask(flow->pickPhoto(AgentApplicationPhotoSlot::exterior, true, nullptr));
    runTask(flow->pickPhoto(AgentApplicationPhotoSlot::exterior, false, nullptr));
    runTask(flow->pickPhoto(AgentApplicationPhotoSlot::interior, false, nullptr));
    runTask(flow->pickPhoto(AgentApplicationPhotoSlot::exterior, false, nullptr));
    EXPECT_EQ(flow->photos(AgentApplicationPhotoSlot::exterior), (std::vector<AgentApplicationPhoto>{a, c}));
    EXPECT_EQ(flow->photos(AgentApplicationPhotoSlot::interior), std::vector<AgentApplicationPhoto>{b});
    // The exterior slot comes first, so c precedes b although it was picked later.
    EXPECT_EQ(flow->application().photos, (std::vector<AgentApplicationPhoto>{a, c, b}));
    photos->fail = true;
    runTask(flow->pickPhoto(AgentApplicationPhotoSlot::interior, true, nullptr));
    EXPECT_EQ(ui.snacks.takeLast(), AgentApplicationL10n::photoFailed());
    // Removing a photo deletes its file at once and leaves b on disk.
    flow->removePhoto(AgentApplicationPhotoSlot::exterior, a);
    EXPECT_FALSE(QFile::exists(a.path));
    EXPECT_TRUE(QFile::exists(b.path));
    // Destroying the flow deletes the files of the photos it still holds.
    flow.reset();
    EXPECT_FALSE(QFile::exists(b.path));
    EXPECT_FALSE(QFile::exists(c.path));
}

TEST(MyAgentApplicationsControllerTest, LoadCatchesEverything) {
    auto apps = std::make_shared<AgentAppScriptedApplications>();
    MyAgentApplicationsController c(apps);
    apps->loadFailures.push_back(std::make_exception_ptr(AgentApplicationException(QStringLiteral("agent_app_not_authorized"))));
    // That runTask returns normally shows that the failure ended up in the state instead of
    // reaching the caller.
    runTask(c.load());
    EXPECT_TRUE(c.state().isUnavailable());
    apps->loadFailures.push_back(std::make_exception_ptr(AgentsFormatError(QStringLiteral("x"))));
    runTask(c.load());
    EXPECT_EQ(c.state().phase, AgentApplicationsPhase::error);
    EXPECT_EQ(c.state().error, QString::fromLatin1(agent_app::kUnexpectedApplicationCode));
    apps->mine.applications = {AgentApplication{AgentAppStatus::rejected, {}, std::nullopt}, AgentApplication{AgentAppStatus::submitted, {}, std::nullopt}};
    runTask(c.load());
    ASSERT_TRUE(c.state().blocking());
    // The rejected one comes first in the list but doesn't block; the submitted one does.
    EXPECT_EQ(c.state().blocking()->status, AgentAppStatus::submitted);
    // A refused submit reaches the caller and reloads nothing.
    apps->submitFailures.push_back(std::make_exception_ptr(AgentApplicationException(QStringLiteral("agent_app_open_exists"))));
    const int loads = apps->loads;
    EXPECT_THROW(runTask(c.submit({})), AgentApplicationException);
    EXPECT_EQ(apps->loads, loads);
}

// The form's sections are rebuilt on every change: a replaced control must stop being drawn and
// pressed at once, not at its deferred delete, or a press aimed at its successor lands on it.
TEST(AgentAppFormSections, ReplacedControlsStopShowingBeforeTheirDelete) {
    QWidget page;
    auto* col = new QVBoxLayout(&page);
    // A QPointer turns null when the button is deleted, which tells hidden from destroyed.
    QPointer<QPushButton> old = new QPushButton(QStringLiteral("old"), &page);
    col->addWidget(old);
    // Shown first, or the button would count as invisible without clearLayout doing anything.
    page.show();
    agent_app::clearLayout(col);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(col->count(), 0);
    // Delivers the pending delete directly, without a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
}
