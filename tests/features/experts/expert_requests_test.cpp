/*
 * Runs the requests screen in a real window over the sample expert repository and checks what a
 * user would read after accepting a job or publishing its video. The fixture swaps the repository
 * and the protected store inside a provider container, and keeps its own pointer to the repository
 * so a test can change how it answers between clicks. Tests find buttons by object name, click
 * them, then wait with spinUntil for a button text or a snack message, because the results come
 * from coroutines. Language and remembered server refusals are shared beyond one test, so TearDown
 * puts them back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/experts/presentation/expert_requests_screen.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "experts_test_support.h"

using namespace experts;
using test_support::spinUntil;

namespace {

// The sample jobs; publishing and accepting fail as told.
class RequestsExperts : public insp::SampleExpertRepository {
public:
    std::optional<QString> publishRefusal;
    bool acceptFails = false;
    QCoro::Task<void> publishInspection(QString) override {
        // Read anew on each call, so one screen can meet several answers in turn. The co_return
        // below makes this a coroutine, which means the exception reaches whoever awaits the task
        // and does not leave the call itself.
        if (publishRefusal) throw insp::ExpertException(*publishRefusal);
        co_return;
    }
    QCoro::Task<void> acceptRequest(QString id) override {
        if (acceptFails) throw insp::ExpertException(QStringLiteral("not_allowed"));
        // The qualified call runs the sample's own move on the job; an unqualified one would call
        // this override again.
        auto t = SampleExpertRepository::acceptRequest(id);
        co_await std::move(t);
    }
};

class ExpertRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen before the screen is built, since the tests compare English texts.
        RuntimeLocalizations::use(QStringLiteral("en"));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
            insp::expertRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ExpertRepository>(experts)),
        });
        window.setLayout(new QVBoxLayout());
        window.resize(420, 1400);
        screen = new ExpertRequestsScreen(*container, &window);
        window.layout()->addWidget(screen);
        // button() accepts visible widgets only, so without this no test would find anything to
        // click.
        window.show();
    }
    void TearDown() override {
        // The screen was built with a reference to the container, so it goes first. Deleting it
        // here also takes it out of the window's children, and the window will not delete it a
        // second time.
        delete screen;
        container.reset();
        ServerRefusals::resetForTests();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Gives the last visible button with this name, or null when the wait runs out. Every pass
    // starts again from null, so a button seen earlier but since hidden or replaced is not
    // returned.
    QAbstractButton* button(const QString& name) {
        QAbstractButton* found = nullptr;
        spinUntil([&] {
            found = nullptr;
            for (QAbstractButton* b : screen->findChildren<QAbstractButton*>(name))
                if (b->isVisible()) found = b;
            return found != nullptr;
        });
        return found;
    }
    // True once the window's current snack shows exactly this text; a missing bar counts as not
    // yet.
    bool says(const QString& text) {
        return spinUntil([&] {
            AppSnackBar* bar = AppSnackHost::of(&window)->current();
            return bar && bar->message() == text;
        });
    }
    // Clicks publish on the finished job and then the confirm button in the overlay that opens. It
    // returns void because the ASSERT macros need that.
    void publishAndConfirm() {
        QAbstractButton* publish = button(QStringLiteral("expertPublish_job-done-1"));
        ASSERT_TRUE(publish);
        publish->click();
        ModalOverlay* overlay = nullptr;
        // The assignment inside the condition keeps the overlay that ended the wait for use below.
        ASSERT_TRUE(spinUntil([&] { return (overlay = ModalOverlay::topmostOver(&window)) != nullptr; }));
        QAbstractButton* yes = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (yes = overlay->findChild<QAbstractButton*>(QStringLiteral("expertPublishConfirm"))) != nullptr; }));
        yes->click();
    }

    std::shared_ptr<RequestsExperts> experts = std::make_shared<RequestsExperts>();
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    ExpertRequestsScreen* screen = nullptr;
};

}  // namespace

TEST_F(ExpertRequestsTest, AMoveReloadsTheListAndARefusalLeavesTheCardIdle) {
    QAbstractButton* accept = button(QStringLiteral("expertRequestAction_job-remote-1"));
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->text(), QStringLiteral("Accept the request"));
    // Actionable first: the remote job, then the report to deliver, then the rest.
    const QList<ExpertRequestCard*> cards = screen->findChildren<ExpertRequestCard*>();
    // Guards the three indexed reads that follow.
    ASSERT_GE(cards.size(), 3);
    EXPECT_EQ(cards[0]->objectName(), QStringLiteral("expertRequest_job-remote-1"));
    EXPECT_EQ(cards[1]->objectName(), QStringLiteral("expertRequest_job-ship-1"));
    EXPECT_EQ(cards[2]->objectName(), QStringLiteral("expertRequest_job-visit-1"));
    accept->click();
    // The button is looked up again on each pass because a reload may replace the card. The object
    // name stays with the job while the text goes from accepting to inspecting.
    ASSERT_TRUE(spinUntil([&] {
        QAbstractButton* b = button(QStringLiteral("expertRequestAction_job-remote-1"));
        return b && b->text() == u"Start inspecting" && b->isEnabled();
    }));

}

// The fake throws before it reaches the sample's own accept, so the job keeps its status and the
// same button must come back enabled with its old text.
TEST_F(ExpertRequestsTest, ARefusedMoveSaysSoAndLeavesTheCardIdle) {
    experts->acceptFails = true;
    QAbstractButton* accept = button(QStringLiteral("expertRequestAction_job-remote-1"));
    ASSERT_TRUE(accept);
    accept->click();
    EXPECT_TRUE(says(QStringLiteral("Could not complete the action.")));
    EXPECT_TRUE(spinUntil([&] {
        QAbstractButton* b = button(QStringLiteral("expertRequestAction_job-remote-1"));
        return b && b->isEnabled() && b->text() == u"Accept the request";
    }));
}

// Three publishes on one screen: a listed reason, a reason known only from a server reply, then
// success. The three messages differ, so a bar left from one step cannot satisfy the next.
TEST_F(ExpertRequestsTest, PublishRefusalsSpeakByTheirReason) {
    experts->publishRefusal = QStringLiteral("buyer_did_not_allow");
    publishAndConfirm();
    EXPECT_TRUE(says(QStringLiteral("The buyer did not allow this inspection to be published.")));

    // An unlisted reason the server's refusals know.
    ServerRefusals::rememberFrom(json::parse(QByteArray(
        R"({"success":false,"error":{"code":"daily_quota","display":{"ar":"نشرت ما يكفي اليوم.","en":"You published enough for today."}}})"))
                                     .value);
    // The text expected here comes from the reply remembered above, in its English form because
    // SetUp chose English.
    experts->publishRefusal = QStringLiteral("daily_quota");
    publishAndConfirm();
    EXPECT_TRUE(says(QStringLiteral("You published enough for today.")));

    experts->publishRefusal.reset();
    publishAndConfirm();
    EXPECT_TRUE(says(QStringLiteral("The inspection video is published in «Zenvar».")));
}
