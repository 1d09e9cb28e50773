/*
 * Drives the deal partners screen against a repository whose answers the tests hold back, fail or
 * release. One test follows the pages of the screen through loading, failure, retry and an empty
 * list; the other follows a new deal from a partner row into the router's query parameters. Each
 * fixture builds its own container around one shared repository, so a test can fill the lists
 * before the screen is made and read the recorded requests afterwards.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/trades/presentation/deals_home/deal_partners_screen.h"
#include "support/run_task.h"
#include "tests/features/trades/trades_test_support.h"

using test_support::spinUntil;

namespace {

// Switches the texts to English for one test. The destructor sets Arabic, not whatever was in use
// before, and runs even when an ASSERT leaves the test early.
struct PartnersInEnglish {
    PartnersInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~PartnersInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Answers each list once its gate opens; records which list was asked for.
class PartnersRepository : public MockTradeRepository {
public:
    std::vector<bool> asked;
    // Gates and failures are queues consumed one entry per call. An exhausted queue means no gate
    // and no failure, so a test scripts only the calls it cares about.
    std::deque<std::shared_ptr<Gate>> gates;
    std::deque<bool> failures;
    std::vector<TradePartnerDto> all, lapsed;
    QCoro::Task<std::vector<TradePartnerDto>> fetchPartners(bool lapsedOnly) override {
        // The request is recorded and its gate and failure are taken before the first suspension,
        // so entries match calls in the order they were made, even if the answers come back in
        // another order.
        asked.push_back(lapsedOnly);
        std::shared_ptr<Gate> gate;
        if (!gates.empty()) {
            gate = gates.front();
            gates.pop_front();
        }
        bool fail = false;
        if (!failures.empty()) {
            fail = failures.front();
            failures.pop_front();
        }
        auto wait = waitFor(gate);
        co_await std::move(wait);
        // Thrown only after the gate has opened, so a failing request still passes through the
        // loading page first.
        if (fail) throw TradeException(QStringLiteral("network"));
        co_return lapsedOnly ? std::vector<TradePartnerDto>(lapsed) : std::vector<TradePartnerDto>(all);
    }
};

// Builds a partner with three completed deals; account and name may each be absent, and blanks in
// the name are kept so that trimming is left to the screen.
TradePartnerDto partner(std::optional<QString> account, std::optional<QString> name) {
    TradePartnerDto p;
    p.account = std::move(account);
    p.name = std::move(name);
    p.completed = 3;
    return p;
}

// The container is declared last and so destroyed first. Screens in the tests are declared after
// the fixture, which means they go before the container they refer to.
struct PartnersFixture {
    std::shared_ptr<PartnersRepository> repo = std::make_shared<PartnersRepository>();
    std::unique_ptr<di::ProviderContainer> c;
    PartnersFixture() {
        c = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            signInStatusProvider.overrideWithValue(AuthStatus::authenticated),
            tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(repo))});
    }
};

QWidget* currentPage(DealPartnersScreen& s) { return s.findChild<QStackedWidget*>()->currentWidget(); }

// Each chip watches its own list: a first visit asks for it and shows the progress until it
// answers; a failure offers "Try again", which asks again.
TEST(DealPartnersScreen, EachFilterLoadsItsOwnListAndFailuresOfferARetry) {
    PartnersInEnglish en;
    PartnersFixture f;
    f.repo->all = {partner(QStringLiteral("KX-1"), QStringLiteral("Mona"))};
    // The script for three calls: the full list answers at once, the lapsed list waits at the gate
    // and then fails, and the retry finds no gate left and succeeds.
    f.repo->gates = {nullptr, std::make_shared<Gate>()};
    f.repo->failures = {false, true, false};
    DealPartnersScreen screen(*f.c, false);
    ASSERT_TRUE(spinUntil([&] { return currentPage(screen) == screen.findChild<QListView*>(QStringLiteral("dealPartnersList"))->parentWidget(); }));
    EXPECT_EQ(screen.model()->rowCount(), 1);
    EXPECT_EQ(f.repo->asked, std::vector<bool>{false});

    // The first load has already taken the null entry, so the front is the lapsed gate. It must be
    // copied now, because setLapsed starts the fetch that removes it from the queue.
    std::shared_ptr<Gate> lapsedGate = f.repo->gates.front();
    screen.setLapsed(true);
    // Checked without spinning: the switch to the loading page and the new request both happen
    // inside setLapsed.
    EXPECT_EQ(currentPage(screen), screen.findChild<QProgressBar*>(QStringLiteral("dealPartnersLoading"))->parentWidget());
    EXPECT_EQ(f.repo->asked, (std::vector<bool>{false, true}));
    lapsedGate->open();
    ASSERT_TRUE(spinUntil([&] { return currentPage(screen)->objectName() == u"dealPartnersError"; }));

    screen.findChild<QPushButton*>(QStringLiteral("dealPartnersRetry"))->click();
    ASSERT_TRUE(spinUntil([&] { return f.repo->asked.size() == 3u; }));
    // The retry repeats the lapsed request, not the full list.
    EXPECT_TRUE(f.repo->asked.back());
    // Searches the current page, not the screen, so the text counts only when its page is the one
    // shown. The lapsed list was never filled, hence the empty answer.
    ASSERT_TRUE(spinUntil([&] { return currentPage(screen)->findChild<QLabel*>(QStringLiteral("dealPartnersEmptyText")) != nullptr; }));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("dealPartnersEmptyText"))->text(),
              QStringLiteral("No customer has been away for more than a month."));
    EXPECT_TRUE(screen.findChild<QPushButton*>(QStringLiteral("dealPartnersLapsed"))->isChecked());
}

// "New deal" opens the create page with the account and the trimmed name; a blank name sends
// the account only, and a partner without an account has no button.
TEST(DealPartnersScreen, NewDealCarriesTheAccountAndTheTrimmedName) {
    PartnersInEnglish en;
    PartnersFixture f;
    f.repo->all = {partner(QStringLiteral("KX-4R7Q2M"), QStringLiteral("  Mona Adel ")), partner(QStringLiteral("KX-9ZP1LA"), QStringLiteral("  ")),
                   partner(std::nullopt, std::nullopt)};
    auto router = f.c->read(goRouterProvider);
    // Gives the router a page to return to, so each pop below leaves the create page and the next
    // row starts from the same place.
    router->go(QStringLiteral("/trades"));
    DealPartnersScreen screen(*f.c, false);
    ASSERT_TRUE(spinUntil([&] { return screen.model()->rowCount() == 3; }));
    // A partner with neither name nor account still gets a usable key, while its account role
    // stays invalid.
    EXPECT_EQ(screen.model()->index(2).data(DealPartnersModel::keyRole).toString(), QStringLiteral("dealPartner_Knight"));
    EXPECT_FALSE(screen.model()->index(2).data(DealPartnersModel::accountRole).isValid());

    screen.openNewDeal(0);
    EXPECT_EQ(router->currentPath(), QStringLiteral("/trades/create"));
    EXPECT_EQ(router->current().state.query(QStringLiteral("withAccount")), QStringLiteral("KX-4R7Q2M"));
    EXPECT_EQ(router->current().state.query(QStringLiteral("with")), QStringLiteral("Mona Adel"));
    router->pop();
    screen.openNewDeal(1);
    EXPECT_EQ(router->current().state.query(QStringLiteral("withAccount")), QStringLiteral("KX-9ZP1LA"));
    // The parameter must be missing altogether; one that is present but blank would fail here.
    EXPECT_FALSE(router->current().state.query(QStringLiteral("with")).has_value());
    router->pop();
    const QString before = router->currentLocation();
    // The third row has no account, so the call must leave the location as it was.
    screen.openNewDeal(2);
    EXPECT_EQ(router->currentLocation(), before);
}

}  // namespace
