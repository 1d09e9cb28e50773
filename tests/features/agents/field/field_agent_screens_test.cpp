/*
 * Checks what the field agent pages show, from the error texts and card texts up to whole screens
 * running on a repository the test controls. Screen tests build a container with overridden
 * providers, show the screen, spin the event loop until a named widget appears, and only then
 * check the rest. Widgets are found by object name, so those names are part of what is tested.
 * Expected texts depend on the process-wide locale, which a guard object at the top of each test
 * sets to English.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

#include "app/core/config/app_config.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/features/agents/field/field_agent_copy.h"
#include "app/features/agents/field/field_agent_screens.h"
#include "app/features/agents/field/field_agent_views.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// Switches to English for its own lifetime and restores the earlier locale even when an ASSERT
// leaves the test early. The old code is read in the initializer list, before the body changes it.
// Declare it first in a test, so that it is destroyed after the screen.
struct FieldScreensEnglish {
    FieldScreensEnglish() : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~FieldScreensEnglish() { RuntimeLocalizations::use(before); }
    QString before;
};

// One task as the test sets it; acknowledgements fail with the code given, if any.
class FixedFieldAgentRepository : public MockFreeLineFieldAgentRepository {
public:
    // Both fields are public because tests set them directly, also while a screen is already
    // showing. An empty ackFailure means the acknowledgement succeeds.
    FreeLineFieldAgentTaskDetail task;
    QString ackFailure;
    // The const view means the result can only be copied, so task stays intact for the next load.
    QCoro::Task<FreeLineFieldAgentTaskDetail> fetchFreeLineFieldAgentTaskDetail(QString) override { co_return std::as_const(task); }
    QCoro::Task<FreeLineFieldAgentTaskDetail> acknowledgeFreeLineDelivery(QString id, QString key) override {
        // This is a coroutine, so the exception comes out where the task is awaited, as a failing
        // real call would.
        if (!ackFailure.isEmpty()) throw FreeLineFieldAgentException(ackFailure);
        // A success is answered from the base class's samples, not from task, and task itself is
        // not changed.
        auto ack = MockFreeLineFieldAgentRepository::acknowledgeFreeLineDelivery(id, key);
        co_return co_await std::move(ack);
    }
};

// The repository must come before the container, whose initializer uses it. A screen takes the
// container by reference, so declare the rig before the screen to let it outlive it.
struct FieldScreenRig {
    std::shared_ptr<FixedFieldAgentRepository> repo = std::make_shared<FixedFieldAgentRepository>();
    // The router is overridden with a null pointer, so these tests must not trigger navigation.
    di::ProviderContainer c{{appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false)),
                             goRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>()),
                             freeLineFieldAgentRepositoryProvider.overrideWithValue(std::shared_ptr<FreeLineFieldAgentRepository>(repo))}};
};

// Pages replace their content with deleteLater: only what is still shown counts.
template <class W>
W* fieldFind(QWidget& root, const char* name) {
    // Widgets given to deleteLater remain children until that event is handled, and findChild
    // would still return them. Handling it here also means a pointer from an earlier lookup may be
    // dead after the next call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<W*>(QString::fromLatin1(name));
}

// A missing widget gives "(none)" instead of a crash, so a failed comparison shows that the label
// was absent.
QString fieldTextOf(QWidget& root, const char* name) {
    auto* t = fieldFind<AppText>(root, name);
    return t ? t->text() : QStringLiteral("(none)");
}

}  // namespace

TEST(FieldAgentCopyTest, ErrorTextsByCode) {
    FieldScreensEnglish english;
    // The last two rows show the fallback: a code without a text of its own, the empty one
    // included, reads as a temporary error.
    struct Case {
        const char* code;
        const char* text;
    } cases[] = {
        {"session_required", "Your session has expired. Sign in again to continue."},
        {"field_agent_not_authorized", "This page is available only to accredited delivery representatives."},
        {"field_agent_task_not_found", "This task is unavailable or is not assigned to you."},
        {"field_agent_network_error", "Could not connect to the server. Check your internet connection and try again."},
        {"field_agent_temporary_error", "A temporary error occurred. Try again."},
        {"malformed_response", "A temporary error occurred. Try again."},
        {"", "A temporary error occurred. Try again."},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldAgentCopy::messageForError(QString::fromLatin1(c.code)), QString::fromUtf8(c.text)) << c.code;
    // Changes the locale in mid-test; the guard above still restores the one from before the test.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(FieldAgentCopy::holderTypeLabelFor(FreeLineHolderType::representativeDelivery), QStringLiteral("توصيل بمندوب"));
    EXPECT_EQ(FieldAgentCopy::messageForError(QStringLiteral("x")), QStringLiteral("حدث خطأ مؤقت. حاول مرة أخرى."));
}

TEST(FieldAgentCardsTest, ListCardsShowOnlyWhatTheTaskHas) {
    FieldScreensEnglish english;
    // The three tasks build on each other: full is bare with every optional part filled in, and
    // noAddress is full with its preview emptied.
    FreeLineFieldAgentTask bare;
    bare.reservationId = QStringLiteral("RES-2026-000123");
    FreeLineFieldAgentTask full = bare;
    full.holderType = FreeLineHolderType::nearestAgent;
    full.status = QStringLiteral("out_for_delivery");
    full.deliveryLocationAvailable = true;
    full.locationPreview = FreeLineDeliveryLocationPreview{QStringLiteral("Downtown, Cairo")};
    full.expiresAt = QStringLiteral("2026-12-20T10:00:00Z");
    FreeLineFieldAgentTask noAddress = full;
    noAddress.locationPreview = FreeLineDeliveryLocationPreview{};

    const field_agent::TaskCardTexts b = field_agent::taskCardTexts(bare);
    // The reference is the short form, "RES-2026-000123" cut to its first four and last six
    // characters, wrapped as left-to-right text so that it keeps its order inside an Arabic
    // sentence.
    EXPECT_EQ(b.reference, QStringLiteral("Reservation reference: ") + bidi::ltr(QStringLiteral("RES-…000123")));
    EXPECT_EQ(b.holder, QStringLiteral("Not specified"));
    EXPECT_TRUE(b.status.isEmpty());
    EXPECT_FALSE(b.placeAvailable);
    EXPECT_EQ(b.place, QStringLiteral("No delivery location is available for this task."));
    EXPECT_TRUE(b.expires.isEmpty());

    const field_agent::TaskCardTexts f = field_agent::taskCardTexts(full);
    // Known stages read as words.
    EXPECT_EQ(f.status, QStringLiteral("Status: On the way to the customer"));
    EXPECT_EQ(f.place, QStringLiteral("Downtown, Cairo"));
    // The list shows the expiry as sent.
    EXPECT_EQ(f.expires, QStringLiteral("Expires on: 2026-12-20T10:00:00Z"));
    // The location is available but has no address, so the card shows a general label rather than
    // the "no location" text of the bare task.
    EXPECT_EQ(field_agent::taskCardTexts(noAddress).place, QStringLiteral("Delivery location"));
}

TEST(FieldAgentScreensTest, TheSampleListOpensItsTasks) {
    FieldScreensEnglish english;
    // The repository is not overridden here: the dev environment picks the mock, whose two samples
    // fill the list.
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false)),
                             goRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>())});
    FreeLineFieldAgentTasksScreen screen(c);
    screen.resize(420, 800);
    static_cast<QWidget&>(screen).show();
    auto* list = static_cast<field_agent::TaskListView*>(nullptr);
    // The list appears only once the load has finished, hence the waiting. The lambda stores the
    // pointer as it tests it, so list is set when the wait succeeds.
    ASSERT_TRUE(spinUntil([&] { return (list = fieldFind<field_agent::TaskListView>(screen, "fieldAgentTaskList")) != nullptr; }));
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Each row carries a name made of "fieldTask_" and the reservation id, which ties the row to
    // its task.
    EXPECT_EQ(list->model()->index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("fieldTask_RES-7302"));
    // The whole list shows inside the page: no card is cut off.
    EXPECT_GE(list->height(), list->cardHeight(0, list->viewport()->width()) + list->cardHeight(1, list->viewport()->width()));
    EXPECT_EQ(fieldTextOf(screen, "fieldAgentTasksIntro"), FieldAgentCopy::tasksIntro());
}

TEST(FieldAgentScreensTest, TaskPageSectionsFollowTheTask) {
    FieldScreensEnglish english;
    const FreeLineDeliveryLocation coordinatesOnly{30.0, 31.0, std::nullopt};
    const FreeLineDeliveryLocation addressOnly{std::nullopt, std::nullopt, QStringLiteral("12 Nile St")};
    const FreeLineDeliveryLocation nothing{};
    // The columns after handedOver say which widgets must exist. Coordinates bring directions; an
    // address alone brings the address and a note instead. An empty location is treated like none
    // at all. The acknowledgement part depends only on handedOver: either the button or the
    // confirmation, never both.
    struct Case {
        const char* name;
        std::optional<FreeLineDeliveryLocation> at;
        bool handedOver;
        bool address, note, directions, unavailable, ackButton, done;
    } cases[] = {
        {"coordinates", coordinatesOnly, false, false, false, true, false, true, false},
        {"address", addressOnly, true, true, true, false, false, false, true},
        {"empty location", nothing, false, false, false, false, true, true, false},
        {"no location", std::nullopt, false, false, false, false, true, true, false},
    };
    for (const auto& k : cases) {
        // Built anew for each row, so nothing loaded for one case can show up in the next.
        FieldScreenRig rig;
        rig.repo->task.reservationId = QStringLiteral("r");
        rig.repo->task.deliveryLocation = k.at;
        rig.repo->task.deliveryState.fieldAgentAcknowledged = k.handedOver;
        FreeLineFieldAgentTaskDetailScreen screen(rig.c, QStringLiteral("r"));
        screen.resize(420, 900);
        static_cast<QWidget&>(screen).show();
        // This section exists in every row, which makes it the sign that the page has loaded.
        // Without the wait, the checks for absent widgets would pass on a page that is still
        // empty.
        ASSERT_TRUE(spinUntil([&] { return fieldFind<QWidget>(screen, "fieldAgentAcknowledgement") != nullptr; })) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentAddress")), k.address) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentAddressOnlyNote")), k.note) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentDirections")), k.directions) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentLocationUnavailable")), k.unavailable) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentAck")), k.ackButton) << k.name;
        EXPECT_EQ(bool(fieldFind<QWidget>(screen, "fieldAgentAckDone")), k.done) << k.name;
        // Empty status and absent times: no rows for them.
        EXPECT_FALSE(fieldFind<QWidget>(screen, "fieldAgentStatus")) << k.name;
        EXPECT_FALSE(fieldFind<QWidget>(screen, "fieldAgentCreated")) << k.name;
    }
}

TEST(FieldAgentScreensTest, SummaryFormatsADateAndKeepsOtherText) {
    FieldScreensEnglish english;
    FieldScreenRig rig;
    rig.repo->task.reservationId = QStringLiteral("r");
    rig.repo->task.status = QStringLiteral("awaiting_customer");
    rig.repo->task.createdAt = QStringLiteral("2026-12-01T08:30:00Z");
    // Not a date on purpose: text that cannot be read as one must be shown as sent, not dropped.
    rig.repo->task.expiresAt = QStringLiteral("tomorrow noon");
    FreeLineFieldAgentTaskDetailScreen screen(rig.c, QStringLiteral("r"));
    screen.resize(420, 900);
    static_cast<QWidget&>(screen).show();
    ASSERT_TRUE(spinUntil([&] { return fieldFind<QWidget>(screen, "fieldAgentSummary") != nullptr; }));
    EXPECT_TRUE(fieldTextOf(screen, "fieldAgentStatusValue").contains(QStringLiteral("Waiting for the customer")));
    const QString created = fieldTextOf(screen, "fieldAgentCreatedValue");
    // Checks only that the raw timestamp is gone and the month is spelled out, which leaves the
    // exact date format free to change.
    EXPECT_FALSE(created.contains(QStringLiteral("T08:30"))) << created.toStdString();
    EXPECT_TRUE(created.contains(QStringLiteral("December"))) << created.toStdString();
    EXPECT_TRUE(fieldTextOf(screen, "fieldAgentExpiresValue").contains(QStringLiteral("tomorrow noon")));
}

TEST(FieldAgentScreensTest, AFailedHandOverShowsItsReasonAndTheButtonAgain) {
    FieldScreensEnglish english;
    FieldScreenRig rig;
    rig.repo->task.reservationId = QStringLiteral("r");
    rig.repo->ackFailure = QStringLiteral("field_agent_task_not_found");
    FreeLineFieldAgentTaskDetailScreen screen(rig.c, QStringLiteral("r"));
    screen.resize(420, 900);
    static_cast<QWidget&>(screen).show();
    QAbstractButton* ack = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (ack = fieldFind<QAbstractButton>(screen, "fieldAgentAck")) != nullptr; }));
    // The click only starts the acknowledgement; its outcome shows after the event loop has run,
    // so a wait has to follow.
    ack->click();
    ASSERT_TRUE(spinUntil([&] { return fieldFind<QWidget>(screen, "fieldAgentAckError") != nullptr; }));
    EXPECT_EQ(fieldTextOf(screen, "fieldAgentAckErrorText"), QStringLiteral("This task is unavailable or is not assigned to you."));
    // The button must return after a failure, or the user could not try again without reopening
    // the page.
    EXPECT_TRUE(fieldFind<QWidget>(screen, "fieldAgentAck"));

    // Now it goes through: the confirmed notice replaces the button and the banner.
    rig.repo->ackFailure.clear();
    // Looked up again because the page replaced its content after the failure, so the pointer from
    // the first click may refer to a deleted button.
    ASSERT_TRUE(spinUntil([&] { return (ack = fieldFind<QAbstractButton>(screen, "fieldAgentAck")) != nullptr; }));
    ack->click();
    ASSERT_TRUE(spinUntil([&] { return fieldFind<QWidget>(screen, "fieldAgentAckDone") != nullptr; }));
    EXPECT_FALSE(fieldFind<QWidget>(screen, "fieldAgentAckError"));
    EXPECT_FALSE(fieldFind<QWidget>(screen, "fieldAgentAck"));
}
