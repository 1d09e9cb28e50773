/*
 * Checks the cards built for nearby places and reviews, and the detail screen when it is opened
 * with a place id alone. The card test feeds hand-made records straight into the card builders and
 * compares texts, so it needs no window. The screen test builds a real widget on a provider
 * container and spins the event loop until the reviews arrive. Both run under a guard that
 * switches the shared locale to English, because the expected texts are English.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_text.h"
#include "app/features/agents/presentation/agent_detail_screen.h"
#include "app/features/agents/presentation/agents_l10n.h"
#include "app/features/agents/presentation/nearby_agents_screen.h"
#include "support/run_task.h"

namespace {

// The initializer list reads the current locale before the body switches it, and the destructor
// puts it back even when an ASSERT leaves the test early.
struct AgentsScreensEnglish {
    AgentsScreensEnglish() : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~AgentsScreensEnglish() { RuntimeLocalizations::use(before); }
    QString before;
};

}  // namespace

TEST(AgentsCardsTest, PlaceCardsShowOnlyWhatThePlaceHas) {
    AgentsScreensEnglish english;
    AgentPlace bare;
    bare.placeId = QStringLiteral("bare");
    bare.ratingAvg = 4.0;  // no ratings counted: no rating shown
    // The copy keeps the 4.0 average, so the rating count set below is what makes the rating
    // appear.
    AgentPlace full = bare;
    full.placeId = QStringLiteral("full");
    full.placeName = QStringLiteral("Shop");
    full.address = QStringLiteral("1 Nile St");
    // Rounds to one decimal: 9.96 becomes the 10.0 km expected below.
    full.distanceKm = 9.96;
    full.ratingCount = 3;
    full.hours = QStringLiteral("9 AM - 11 PM");
    full.linesAvailable = 4;
    const auto cards = agents::nearbyAgentCards(NearbyAgentsBundle{{bare, full}});
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].key, QStringLiteral("agent_bare"));
    EXPECT_EQ(cards[0].title.text, QStringLiteral("Agent"));
    EXPECT_FALSE(cards[0].trailing);
    EXPECT_TRUE(cards[0].lines.empty());
    EXPECT_EQ(cards[1].title.text, QStringLiteral("Shop"));
    EXPECT_EQ(cards[1].trailing->text, QStringLiteral("10.0 km"));
    ASSERT_EQ(cards[1].lines.size(), 3u);
    EXPECT_TRUE(cards[1].lines[1].text.contains(QStringLiteral("4.0 (3)")));
    EXPECT_TRUE(cards[1].lines[1].text.contains(QStringLiteral("9 AM - 11 PM")));
    EXPECT_EQ(cards[1].lines[2].text, QStringLiteral("4 lines available"));

    // A rating of 0 still prints as 0/5, while a missing comment leaves the card without lines.
    const auto reviews = agents::agentReviewCards(AgentReviewsBundle{{AgentReview{0, std::nullopt}, AgentReview{3, QStringLiteral("ok")}}});
    EXPECT_EQ(reviews[0].title.text, QStringLiteral("0/5"));
    EXPECT_TRUE(reviews[0].lines.empty());
    EXPECT_EQ(reviews[1].title.text, QStringLiteral("3/5"));
    EXPECT_EQ(reviews[1].lines[0].text, QStringLiteral("ok"));

    // A comment of blanks alone becomes no value; other text is trimmed at both ends.
    EXPECT_EQ(agents::agentReviewFrom(5, QStringLiteral("  \n ")).comment, std::nullopt);
    EXPECT_EQ(agents::agentReviewFrom(2, QStringLiteral(" fine ")).comment, QStringLiteral("fine"));
}

TEST(AgentsScreensTest, DetailOpenedByALink) {
    AgentsScreensEnglish english;
    // Declared before the screen, so the container is destroyed after the screen that was built
    // from it.
    di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false)),
                             goRouterProvider.overrideWithValue(std::shared_ptr<AppRouter>())});
    // A link names only the place: no header, the generic title, the place's (empty) reviews.
    agents::AgentDetailScreen screen(c, QStringLiteral("mock-place-2"), std::nullopt);
    screen.resize(420, 700);
    static_cast<QWidget&>(screen).show();
    EXPECT_FALSE(screen.findChild<QWidget*>(QStringLiteral("agentPlaceHeader")));
    EXPECT_TRUE(test_support::spinUntil([&] { return screen.findChild<QWidget*>(QStringLiteral("agentReviewsEmpty")) != nullptr; }));
    auto* title = screen.findChild<AppText*>(QStringLiteral("agentDetailTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Agent details"));
}
