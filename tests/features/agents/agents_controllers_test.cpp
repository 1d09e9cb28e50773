#include <gtest/gtest.h>

#include <functional>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/agents/presentation/agents_controllers.h"
#include "app/features/agents/presentation/agents_l10n.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Answers by the functions set; counts what was asked.
class ScriptedAgentsRepository : public AgentsRepository {
public:
    // The defaults answer with empty bundles, and a submitted review comes back with its own
    // rating and comment. The function is looked up at the moment of the call, so a test may
    // replace it after the controller is built.
    std::function<NearbyAgentsBundle()> nearby = [] { return NearbyAgentsBundle{}; };
    std::function<AgentReviewsBundle()> reviews = [] { return AgentReviewsBundle{}; };
    std::function<AgentReview(const NewAgentReview&)> submitted = [](const NewAgentReview& r) { return AgentReview{r.rating, r.comment}; };
    int nearbyAsks = 0;
    int reviewAsks = 0;
    std::vector<NewAgentReview> sent;

    // Counted before the answer runs, so an ask that ends in a throw counts too. The throw happens
    // inside the coroutine and reaches whoever awaits the task.
    QCoro::Task<NearbyAgentsBundle> fetchNearby(double, double) override {
        ++nearbyAsks;
        co_return nearby();
    }
    QCoro::Task<AgentReviewsBundle> fetchReviews(QString) override {
        ++reviewAsks;
        co_return reviews();
    }
    // The review is recorded before it is answered, so a refused one stands in `sent` as well.
    QCoro::Task<AgentReview> submitReview(QString, NewAgentReview review) override {
        sent.push_back(review);
        co_return submitted(review);
    }
};

// Gives the same position at each call and counts the calls, which lets a test tell a fresh lookup
// from a remembered one.
class CountingAgentsLocation : public AgentsLocationService {
public:
    explicit CountingAgentsLocation(AgentLocation fix) : fix(fix) {}
    QCoro::Task<AgentLocation> resolve() override {
        ++asks;
        co_return AgentLocation(fix);
    }
    AgentLocation fix;
    int asks = 0;
};

// Switches to English for a scope and restores the earlier locale at its end, also when a failed
// ASSERT leaves the test early. `before` is filled in the initializer list, so it is read before
// the body changes the locale.
struct AgentsEnglish {
    AgentsEnglish() : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~AgentsEnglish() { RuntimeLocalizations::use(before); }
    QString before;
};

// A place with an id and nothing else set; a test fills in the fields it needs.
AgentPlace agentsPlace(const char* id) {
    AgentPlace p;
    p.placeId = QString::fromLatin1(id);
    return p;
}

}  // namespace

TEST(NearbyAgentsControllerTest, BlockedLocationsNeverAskTheServer) {
    // A refusal is shown with its own status. A granted fix that cannot be used turns into
    // unavailable: one with a coordinate missing, one of 95 degrees where a latitude ends at 90,
    // and one that is not a number.
    struct Case {
        AgentLocation fix;
        AgentLocationStatus shown;
    } cases[] = {
        {AgentLocation::of(AgentLocationStatus::serviceDisabled), AgentLocationStatus::serviceDisabled},
        {AgentLocation::of(AgentLocationStatus::permissionDeniedForever), AgentLocationStatus::permissionDeniedForever},
        {AgentLocation{AgentLocationStatus::granted, 30.0, std::nullopt}, AgentLocationStatus::unavailable},
        {AgentLocation::at(95.0, 31.0), AgentLocationStatus::unavailable},
        {AgentLocation::at(std::nan(""), 31.0), AgentLocationStatus::unavailable},
    };
    for (const auto& c : cases) {
        // New fakes for each case, so the counters start at zero.
        auto repo = std::make_shared<ScriptedAgentsRepository>();
        auto location = std::make_shared<CountingAgentsLocation>(c.fix);
        NearbyAgentsController controller(repo, location);
        runTask(controller.load());
        EXPECT_EQ(controller.state().phase, NearbyAgentsPhase::locationBlocked);
        EXPECT_EQ(controller.state().locationStatus, c.shown);
        // Checked before the refresh, so the zero belongs to load() alone.
        EXPECT_EQ(repo->nearbyAsks, 0);
        // Retry asks for the location again.
        runTask(controller.refresh());
        // One lookup from load() and one from refresh(). A controller that kept the first refusal
        // would stop at 1, and the user could not recover after turning location on.
        EXPECT_EQ(location->asks, 2);
    }
}

TEST(NearbyAgentsControllerTest, EveryFailureEndsInTheErrorPhase) {
    // An AgentsException keeps its own code; other exceptions end under the generic code. Of these
    // codes, agents_not_authorized alone makes the state unavailable. The lambdas spell out their
    // return type because a body that just throws would deduce void, which does not fit the
    // std::function.
    struct Case {
        std::function<NearbyAgentsBundle()> answer;
        QString code;
        bool unavailable;
    } cases[] = {
        {[]() -> NearbyAgentsBundle { throw AgentsException(QStringLiteral("agents_not_authorized")); }, QStringLiteral("agents_not_authorized"), true},
        {[]() -> NearbyAgentsBundle { throw AgentsException(QStringLiteral("agents_network_error")); }, QStringLiteral("agents_network_error"), false},
        {[]() -> NearbyAgentsBundle { throw AgentsFormatError(QStringLiteral("far")); }, QString::fromLatin1(agents::kGenericErrorCode), false},
        {[]() -> NearbyAgentsBundle { throw std::runtime_error("bug"); }, QString::fromLatin1(agents::kGenericErrorCode), false},
    };
    for (const auto& c : cases) {
        auto repo = std::make_shared<ScriptedAgentsRepository>();
        repo->nearby = c.answer;
        // A usable fix, so load() gets past the location check and the outcome depends on the
        // repository.
        NearbyAgentsController controller(repo, std::make_shared<FixedAgentsLocation>(AgentLocation::at(30, 31)));
        runTask(controller.load());
        EXPECT_EQ(controller.state().phase, NearbyAgentsPhase::error);
        EXPECT_EQ(controller.state().errorCode, c.code);
        EXPECT_EQ(controller.state().isUnavailable(), c.unavailable);
    }
    // The counterpart with a good answer: the same setup reaches ready, so the error phases above
    // come from the throws.
    auto repo = std::make_shared<ScriptedAgentsRepository>();
    repo->nearby = [] { return NearbyAgentsBundle{{agentsPlace("a")}}; };
    NearbyAgentsController controller(repo, std::make_shared<FixedAgentsLocation>(AgentLocation::at(30, 31)));
    runTask(controller.load());
    EXPECT_EQ(controller.state().phase, NearbyAgentsPhase::ready);
    EXPECT_FALSE(controller.state().isEmpty());
}

TEST(AgentReviewsControllerTest, SubmitReloadsAndClearsTheBusyFlag) {
    auto repo = std::make_shared<ScriptedAgentsRepository>();
    AgentReviewsController controller(QStringLiteral("p"), repo);
    runTask(controller.load());
    // The scripted default has no reviews, so the later size of 1 must come from a second read.
    EXPECT_TRUE(controller.state().isEmpty());
    std::vector<bool> seenSubmitting;
    // Added after load(), so the first entry belongs to submit(). The flag is taken from the
    // second state handed to the listener.
    controller.addListener([&](const AgentReviewsState&, const AgentReviewsState& s) { seenSubmitting.push_back(s.submitting); });
    repo->reviews = [] { return AgentReviewsBundle{{AgentReview{5, std::nullopt}}}; };
    const AgentReview stored = runTask(controller.submit(NewAgentReview{5, std::nullopt}));
    EXPECT_EQ(stored.rating, 5);
    // One ask from load() and one from the reload inside submit().
    EXPECT_EQ(repo->reviewAsks, 2);
    EXPECT_EQ(controller.state().bundle.reviews.size(), 1u);
    EXPECT_FALSE(controller.state().submitting);
    // Checks the first notice and leaves the number of later ones open: the flag must be up before
    // the list changes.
    EXPECT_TRUE(seenSubmitting.front());

    // A refused review and a broken one both leave the list as it was and clear the flag.
    for (auto fail : std::vector<std::function<AgentReview(const NewAgentReview&)>>{
             [](const NewAgentReview&) -> AgentReview { throw AgentsException(QStringLiteral("agents_review_duplicate")); },
             [](const NewAgentReview&) -> AgentReview { throw std::runtime_error("bug"); }}) {
        repo->submitted = fail;
        // The failure is passed on to the caller of submit() and is not turned into an error
        // phase, so the list already on screen stays usable.
        EXPECT_ANY_THROW(runTask(controller.submit(NewAgentReview{})));
        EXPECT_FALSE(controller.state().submitting);
        EXPECT_EQ(controller.state().phase, AgentReviewsPhase::ready);
        EXPECT_EQ(controller.state().bundle.reviews.size(), 1u);
    }
    // A reload that fails after a stored review still gives the review.
    repo->submitted = [](const NewAgentReview& r) { return AgentReview{r.rating, r.comment}; };
    repo->reviews = []() -> AgentReviewsBundle { throw AgentsException(QStringLiteral("agents_network_error")); };
    // Sending and reloading fail differently. The review is already stored here, so submit()
    // returns its rating of 3 and the reload's failure shows in the state alone; throwing would
    // invite the user to send it twice.
    EXPECT_EQ(runTask(controller.submit(NewAgentReview{3, std::nullopt})).rating, 3);
    EXPECT_EQ(controller.state().phase, AgentReviewsPhase::error);
    EXPECT_EQ(controller.state().errorCode, QStringLiteral("agents_network_error"));
    EXPECT_FALSE(controller.state().submitting);
}

TEST(AgentsTextsTest, LocationErrorDistanceAndRatingTexts) {
    // Must live to the end of the test, since it also undoes the switch to Arabic below.
    AgentsEnglish english;
    // A status of granted and no status at all share the text of unavailable, so a caller gets a
    // sentence to show in either case.
    struct LocationCase {
        std::optional<AgentLocationStatus> status;
        const char* text;
    } locations[] = {
        {AgentLocationStatus::serviceDisabled, "Location is off. Turn it on to find the nearest agent."},
        {AgentLocationStatus::permissionDenied, "We need location permission to find the nearest agent."},
        {AgentLocationStatus::permissionDeniedForever, "Location permission is permanently denied. Enable it in system settings."},
        {AgentLocationStatus::unavailable, "Couldn't determine your location. Try again."},
        {AgentLocationStatus::granted, "Couldn't determine your location. Try again."},
        {std::nullopt, "Couldn't determine your location. Try again."},
    };
    for (const auto& c : locations) EXPECT_EQ(AgentsL10n::location(c.status), QString::fromUtf8(c.text));
    EXPECT_EQ(AgentsL10n::error(QStringLiteral("agents_review_duplicate")), QStringLiteral("You've already reviewed this interaction."));
    EXPECT_EQ(AgentsL10n::error(QString::fromLatin1(agents::kGenericErrorCode)), QStringLiteral("Something went wrong. Try again."));
    // A code without a text of its own falls back to the generic sentence.
    EXPECT_EQ(AgentsL10n::error(QStringLiteral("malformed_response")), QStringLiteral("Something went wrong. Try again."));

    // One decimal for short distances, whole kilometres for longer ones. The form is picked before
    // rounding: 9.96 takes the one-decimal form and becomes 10.0, while 10.4 becomes 10. No
    // distance gives no text.
    struct DistanceCase {
        std::optional<double> km;
        std::optional<QString> text;
    } distances[] = {{0.6, QStringLiteral("0.6 km")}, {12.34, QStringLiteral("12 km")}, {9.96, QStringLiteral("10.0 km")},
                     {10.4, QStringLiteral("10 km")}, {std::nullopt, std::nullopt}};
    for (const auto& c : distances) EXPECT_EQ(AgentsL10n::distance(c.km), c.text);

    AgentPlace p = agentsPlace("a");
    p.ratingAvg = 4.6;
    p.ratingCount = 23;
    EXPECT_EQ(AgentsL10n::rating(p), QStringLiteral("4.6 (23)"));
    // The average is still 4.6 here; a count of zero alone hides the rating.
    p.ratingCount = 0;
    EXPECT_EQ(AgentsL10n::rating(p), std::nullopt);
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // The unit follows the locale, while the digits and the decimal point stay as they are in
    // English.
    EXPECT_EQ(AgentsL10n::distance(0.6), QStringLiteral("0.6 كم"));
    EXPECT_EQ(AgentsL10n::location(AgentLocationStatus::serviceDisabled), QStringLiteral("خدمة الموقع مُعطّلة. فعّلها لإيجاد أقرب وكيل."));
}
