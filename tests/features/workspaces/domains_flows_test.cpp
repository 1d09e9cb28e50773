/*
 * Drives the flows for joining, applying for, paying for and re-applying to a domain, without a
 * server. The first part runs them in a container whose repositories are recording fakes and whose
 * screen is a set of callbacks, so a test reads back what was asked, said and requested. The
 * payment and store sheets are real widgets over the same fakes. The second part uses the
 * development samples instead and checks that catalogue, memberships, workspaces and wallet agree
 * while calls change them. The language is process-wide, so tests that compare text hold it at
 * English through a guard.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"

#include <QApplication>
#include <QLineEdit>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_write.h"
#include "app/core/samples/sample_world.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/workspaces/domain/domains_l10n.h"
#include "app/features/workspaces/presentation/controllers/domains_controllers.h"
#include "app/features/workspaces/presentation/screens/domains_screens.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "tests/features/workspaces/workspaces_test_support.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// The development samples as offered to someone who holds none of them, counting what was asked
// and failing where told.
class CountingDomainsRepository : public MockDomainsRepository {
public:
    // Each call is logged before a failure is thrown, so an attempt that failed shows here as
    // well.
    QStringList calls;
    // Error code to throw while set. The throw happens inside a coroutine, so it reaches the code
    // that awaits the task, not the code that creates it.
    std::optional<QString> failEligibility;
    std::optional<QString> failJoin;
    QCoro::Task<DomainEligibilityBundle> fetchRequestable() override {
        calls << QStringLiteral("requestable");
        if (failEligibility) throw DomainsException(*failEligibility);
        co_return offeredSample();
    }
    QCoro::Task<UserDomainsBundle> fetchMyDomains() override {
        calls << QStringLiteral("mine");
        co_return myDomainsSample();
    }
    QCoro::Task<DomainClaimResult> claimDomain(QString type) override {
        calls << QStringLiteral("claim:") + type;
        if (failJoin) throw DomainsException(*failJoin);
        co_return claimSample(type);
    }
    QCoro::Task<DomainRequestResult> requestDomain(QString type) override {
        calls << QStringLiteral("request:") + type;
        if (failJoin) throw DomainsException(*failJoin);
        co_return requestSample(type);
    }
};

class RecordingBillingRepository : public DomainBillingRepository {
public:
    QStringList calls;
    // One payment key for each pay call, in order, refused calls included; equal neighbours mean
    // that a retry was sent as the same payment.
    QStringList keys;
    // One entry is used up by each pay call. A null entry lets that call succeed, as does an empty
    // queue.
    std::deque<std::exception_ptr> payFailures;
    // In minor units: 50000 is 500.00. Without a value the price counts as unreadable.
    std::optional<DomainQuote> quoteAnswer = DomainQuote{50000};
    QCoro::Task<std::optional<DomainQuote>> quote(QString) override { co_return std::optional<DomainQuote>(quoteAnswer); }
    QCoro::Task<> pay(QString type, QString key) override {
        calls << QStringLiteral("pay:") + type;
        keys << key;
        if (!payFailures.empty()) {
            std::exception_ptr e = payFailures.front();
            // Removed before the throw, or the next call would fail with the same entry again.
            payFailures.pop_front();
            if (e) std::rethrow_exception(e);
        }
        co_return;
    }
    QCoro::Task<QStringList> recheckPending() override {
        calls << QStringLiteral("recheck");
        co_return QStringList{};
    }
    QCoro::Task<> createStore(QString name) override {
        calls << QStringLiteral("store:") + name;
        co_return;
    }
};

struct FlowsLanguage {
    FlowsLanguage() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~FlowsLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

class DomainsFlowsTest : public ::testing::Test {
protected:
    // Declared first, so English is in force while the other members are built and until they have
    // been destroyed.
    FlowsLanguage en;
    WorkspacesFixture f;
    std::shared_ptr<CountingDomainsRepository> domains = std::make_shared<CountingDomainsRepository>();
    std::shared_ptr<RecordingBillingRepository> billing = std::make_shared<RecordingBillingRepository>();
    std::optional<bool> arbitratorSent;  // none: the default form, which hands back nothing
    std::unique_ptr<di::ProviderContainer> c;

    // What the fake screen was asked and said.
    QStringList asked;
    QStringList said;
    QStringList sheets;
    // Answers of the fake screen. They are read when a callback runs, so a test may change them
    // between two flows.
    bool confirmAnswer = true;
    bool paid = false;
    bool shown = true;
    std::vector<bool> busy;

    // Also called by tests to rebuild the container, which is the way to let arbitratorSent take
    // effect: it is read when the form's provider is built. The two fake repositories outlive the
    // container, so their logs carry on over a rebuild.
    void SetUp() override {
        std::vector<di::Override> o;
        auto d = domains;
        auto b = billing;
        o.push_back(domainsRepositoryProvider.overrideWith([d](di::Ref&) -> std::shared_ptr<DomainsRepository> { return d; }));
        o.push_back(domainBillingRepositoryProvider.overrideWith([b](di::Ref&) -> std::shared_ptr<DomainBillingRepository> { return b; }));
        o.push_back(arbitratorApplicationProvider.overrideWith([this](di::Ref& ref) -> ArbitratorApplication {
            if (!arbitratorSent) return defaultArbitratorApplication();
            const bool sent = *arbitratorSent;
            Q_UNUSED(ref);
            return [this, sent](di::ProviderContainer&) {
                asked << QStringLiteral("arbitrator form");
                return answer(sent);
            };
        }));
        // Eight equal replies cover the first workspace load and the refreshes that the flows
        // trigger. assign replaces what is left, so a second SetUp starts with eight again.
        f.repo->replies.assign(8, {{wsSample("MERCHANT")}, nullptr});
        c = std::make_unique<di::ProviderContainer>(f.overrides(std::move(o)));
    }
    // The callbacks return this task instead of being coroutines themselves. A lambda coroutine
    // reaches its captures through the lambda object, which may be gone when it resumes; here the
    // value is copied into the coroutine frame.
    static QCoro::Task<bool> answer(bool v) { co_return v; }
    DomainActionUi ui() {
        DomainActionUi u;
        u.confirm = [this](QString title, QString text) {
            asked << title + QStringLiteral(" | ") + text;
            return answer(confirmAnswer);
        };
        u.paymentSheet = [this](QString type) {
            sheets << type;
            return answer(paid);
        };
        u.cardShown = [this] { return shown; };
        u.setBusy = [this](bool b) { busy.push_back(b); };
        u.say = [this](QString m) { said << m; };
        return u;
    }
    // Finds a card in the catalogue as now loaded and returns a copy, which a later reload cannot
    // change. A type that is not there is recorded as a failure and gives an empty card, so the
    // test runs on.
    DiscoverableDomain item(const char* type) {
        const DomainsCatalogState& s = c->read(domainsCatalogControllerProvider);
        for (const DiscoverableDomain& d : s.items)
            if (d.entry.domainType == QLatin1String(type)) return d;
        ADD_FAILURE() << type;
        return {};
    }
};

TEST_F(DomainsFlowsTest, CatalogueJoinsEntriesWithEligibilityAndDecidesTheButtons) {
    auto keep = c->listen<DomainsCatalogState>(domainsCatalogControllerProvider, [](auto, auto&) {});
    const DomainsCatalogState& s = c->read(domainsCatalogControllerProvider);
    ASSERT_EQ(s.phase, DomainsPhase::ready);
    struct Case {
        const char* type;
        bool claim;
        bool request;
    };
    // The order is tested too: the cards must follow this list one by one. SUPERVISOR is listed
    // with neither button, so being listed does not imply an action.
    const Case cases[] = {{"MERCHANT", true, false},   {"FREELANCER", true, false}, {"AGENT", false, true},
                          {"SUPERVISOR", false, false}, {"COMPANY", true, false},    {"FIELD_MARKETER", false, true}};
    ASSERT_EQ(s.items.size(), std::size(cases));
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        EXPECT_EQ(s.items[i].entry.domainType, QString::fromLatin1(cases[i].type));
        EXPECT_EQ(domainCanClaim(s.items[i]), cases[i].claim) << cases[i].type;
        EXPECT_EQ(domainCanRequest(s.items[i]), cases[i].request) << cases[i].type;
    }
    // A copy of the FREELANCER card, which could be claimed. A promising outcome is not enough
    // once claimable is false.
    DiscoverableDomain notClaimable = s.items[1];
    notClaimable.eligibility->outcome = DomainEligibilityOutcome::wouldBeActive;
    notClaimable.eligibility->claimable = false;
    EXPECT_FALSE(domainCanClaim(notClaimable));

    // When eligibility fails, the cards carry none and offer neither button. The state is read
    // again through the container, because s was taken before the refresh.
    domains->failEligibility = QStringLiteral("domains_network_error");
    runTask(c->read(domainsCatalogControllerProvider.notifier)->refresh());
    for (const DiscoverableDomain& d : c->read(domainsCatalogControllerProvider).items) {
        EXPECT_FALSE(d.eligibility.has_value());
        EXPECT_FALSE(domainCanClaim(d) || domainCanRequest(d));
    }
}

TEST_F(DomainsFlowsTest, JoinAndApplyAskFirstThenSayTheResult) {
    auto keep = c->listen<DomainsCatalogState>(domainsCatalogControllerProvider, [](auto, auto&) {});
    // The last argument chooses the flow: true claims the domain, false files a request that the
    // team must approve.
    runTask(runCatalogCardAction(ui(), c.get(), item("FREELANCER"), true));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Freelancer | Join this domain?")});
    EXPECT_EQ(said, QStringList{QStringLiteral("Requested — complete ID verification to activate.")});
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_GE(f.repo->calls, 2) << "the workspace list was refreshed after the claim";

    said.clear();
    runTask(runCatalogCardAction(ui(), c.get(), item("AGENT"), false));
    EXPECT_EQ(said, QStringList{QStringLiteral("Request sent — awaiting team approval.")});

    said.clear();
    confirmAnswer = false;
    // The request just made left request:AGENT in the log, so it has to go before checking that a
    // declined question sends nothing.
    domains->calls.clear();
    runTask(runCatalogCardAction(ui(), c.get(), item("AGENT"), false));
    EXPECT_TRUE(said.isEmpty());
    EXPECT_FALSE(domains->calls.contains(QStringLiteral("request:AGENT")));

    confirmAnswer = true;
    domains->failJoin = QStringLiteral("session_required");
    runTask(runCatalogCardAction(ui(), c.get(), item("FREELANCER"), true));
    EXPECT_EQ(said, QStringList{QStringLiteral("Your session expired. Please sign in again.")});
}

TEST_F(DomainsFlowsTest, AClaimThatWaitsForPaymentOpensTheSheet) {
    auto keep = c->listen<DomainsCatalogState>(domainsCatalogControllerProvider, [](auto, auto&) {});
    // COMPANY is claimed but waits for payment, so the flow opens the sheet and words its message
    // by the sheet's answer: false leaves the claim awaiting payment, true reports the domain as
    // open.
    runTask(runCatalogCardAction(ui(), c.get(), item("COMPANY"), true));
    EXPECT_EQ(sheets, QStringList{QStringLiteral("COMPANY")});
    EXPECT_EQ(said, QStringList{QStringLiteral("Requested — awaiting payment.")});
    said.clear();
    paid = true;
    runTask(runCatalogCardAction(ui(), c.get(), item("COMPANY"), true));
    EXPECT_EQ(said, QStringList{QStringLiteral("Paid — the domain is open")});
}

TEST_F(DomainsFlowsTest, TheArbitratorApplicationComesFirst) {
    DiscoverableDomain arbitrator;
    arbitrator.entry.domainType = QStringLiteral("ARBITRATOR");
    // The form is not built: its page hands back nothing and the flow ends without a request.
    runTask(runCatalogCardAction(ui(), c.get(), arbitrator, false));
    EXPECT_FALSE(domains->calls.contains(QStringLiteral("request:ARBITRATOR")));
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(busy.empty());

    UserDomain refused;
    refused.id = QStringLiteral("d1");
    // The type is recognised as the arbitrator in lower case too, and the request carries it as
    // stored.
    refused.domainType = QStringLiteral("arbitrator");
    refused.domainClass = DomainClass::fieldOps;
    refused.status = DomainStatus::rejected;
    arbitratorSent = true;
    // The first flow has already built the form provider from an empty arbitratorSent. Dropping
    // the container and running SetUp again makes the new value count.
    c = nullptr;
    SetUp();
    runTask(runDomainReRequest(ui(), c.get(), refused));
    EXPECT_TRUE(asked.contains(QStringLiteral("arbitrator form")));
    EXPECT_TRUE(domains->calls.contains(QStringLiteral("request:arbitrator")));
    EXPECT_EQ(said.value(0), QStringLiteral("Request sent — awaiting team approval."));

    said.clear();
    // The fake is shared by both containers, so the earlier request would still be in its log.
    domains->calls.clear();
    arbitratorSent = false;
    c = nullptr;
    SetUp();
    runTask(runDomainReRequest(ui(), c.get(), refused));
    EXPECT_FALSE(domains->calls.contains(QStringLiteral("request:arbitrator")));
    EXPECT_TRUE(said.isEmpty());
}

TEST_F(DomainsFlowsTest, ACardThatLeftTheScreenSaysNothingOnReApply) {
    UserDomain refused;
    refused.id = QStringLiteral("d1");
    refused.domainType = QStringLiteral("DELIVERY_REP");
    refused.domainClass = DomainClass::fieldOps;
    refused.status = DomainStatus::rejected;
    // With cardShown false the result is not said, as the card that would show it is gone.
    shown = false;
    runTask(runDomainReRequest(ui(), c.get(), refused));
    EXPECT_TRUE(said.isEmpty());
    shown = true;
    // My domains is listened to so that it is alive and can reload. Its first load already logs
    // "mine", hence the clear that follows.
    auto keep = c->listen<MyDomainsState>(myDomainsControllerProvider, [](auto, auto&) {});
    domains->calls.clear();
    runTask(runDomainReRequest(ui(), c.get(), refused));
    EXPECT_EQ(said, QStringList{QStringLiteral("Request sent — awaiting team approval.")});
    EXPECT_TRUE(domains->calls.contains(QStringLiteral("mine"))) << "My domains reloads";
}

TEST_F(DomainsFlowsTest, MyDomainsRechecksPaymentsBeforeListing) {
    auto keep = c->listen<MyDomainsState>(myDomainsControllerProvider, [](auto, auto&) {});
    const MyDomainsState& s = c->read(myDomainsControllerProvider);
    ASSERT_EQ(s.phase, DomainsPhase::ready);
    EXPECT_EQ(billing->calls.value(0), QStringLiteral("recheck"));
    EXPECT_EQ(domains->calls.value(0), QStringLiteral("mine"));
    EXPECT_TRUE(s.bundle.hasActiveFieldOps());  // the sample carrier works in the field
    EXPECT_EQ(myDomainsTileSubtitle(0), QStringLiteral("Two free, any more on a monthly subscription."));
    EXPECT_EQ(myDomainsTileSubtitle(2), QStringLiteral("You hold 2 domain(s)."));

    MyDomainsController unavailable(std::make_shared<UnavailableDomainsRepository>(), nullptr);
    runTask(unavailable.load());
    EXPECT_TRUE(unavailable.state().isUnavailable());
}

// --- The payment sheet ---

TEST_F(DomainsFlowsTest, PaymentSheetRefusalsAndALostAnswerKeepTheKey) {
    QWidget window;
    window.resize(420, 600);
    window.show();
    int closed = 0;
    auto* sheet = new DomainPaymentSheet(*c, QStringLiteral("COMPANY"), [&] { ++closed; }, &window);
    // The fake answers the quote without suspending, so the price is there as soon as the
    // constructor returns and no event loop has to run.
    ASSERT_FALSE(sheet->isLoading());
    const auto snack = [&] {
        AppSnackBar* bar = AppSnackHost::of(&window)->current();
        return bar ? bar->message() : QString();
    };
    HttpResponse r409;
    r409.status = 409;
    // One entry for each of the four payments below. The outcome decides what happens to the key:
    // refused means no money moved, so the next attempt is a new payment with a new key; unknown
    // means it may have moved, so the next attempt repeats the old key.
    billing->payFailures = {
        std::make_exception_ptr(DomainBillingException(DomainBillingFailure::insufficientBalance, MoneyOutcome::refused)),
        std::make_exception_ptr(DomainBillingException(DomainBillingFailure::unknown, MoneyOutcome::refused)),  // prompt cancelled
        std::make_exception_ptr(DomainBillingException(DomainBillingFailure::unknown, MoneyOutcome::unknown)),  // answer lost
        nullptr,
    };
    runTask(sheet->pay());
    EXPECT_EQ(snack(), QStringLiteral("Your wallet balance is not enough."));
    EXPECT_FALSE(sheet->isPaying());
    runTask(sheet->pay());
    EXPECT_EQ(snack(), QStringLiteral("The payment could not be completed. Try again."));
    runTask(sheet->pay());
    EXPECT_EQ(snack(), moneyOutcomeUnknownText());
    EXPECT_TRUE(billing->calls.contains(QStringLiteral("recheck"))) << "a lost answer reads the truth again";
    runTask(sheet->pay());
    // Counted over all four attempts: the refusals and the lost answer left the sheet open.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(snack(), QStringLiteral("Paid — the domain is open."));
    ASSERT_EQ(billing->keys.size(), 4);
    EXPECT_NE(billing->keys[0], billing->keys[1]) << "a refusal ends the payment";
    EXPECT_EQ(billing->keys[2], billing->keys[3]) << "the retry after a lost answer is the same payment";
    EXPECT_EQ(billing->keys[2].size(), 36);
}

TEST_F(DomainsFlowsTest, PaymentSheetWithoutAReadablePriceOffersNoButton) {
    billing->quoteAnswer = std::nullopt;
    DomainPaymentSheet sheet(*c, QStringLiteral("COMPANY"), [] {});
    EXPECT_EQ(sheet.findChild<GoldCtaButton*>(QStringLiteral("domainPayConfirm")), nullptr);
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("domainPayFailure")), nullptr);
    // The first sheet keeps the answer it was built with, so a second one is made for the new
    // quote.
    billing->quoteAnswer = DomainQuote{12345};
    DomainPaymentSheet priced(*c, QStringLiteral("COMPANY"), [] {});
    EXPECT_NE(priced.findChild<GoldCtaButton*>(QStringLiteral("domainPayConfirm")), nullptr);
    // 12345 minor units read as 123.45. The escapes are Unicode isolate marks, which keep the
    // digits in order inside right-to-left text.
    EXPECT_TRUE(domainPaymentPriceText(*priced.quote()).contains(QStringLiteral(" \u2066123.45\u2069 EGP a month, charged from your wallet.")));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // A whole amount is written without decimals: 5000 is 50. The text is compared without the
    // marks.
    EXPECT_EQ(bidi::plain(domainPaymentPriceText(DomainQuote{5000})),
              QStringLiteral("هذا المجال خارج حصّتك المجانية. الاشتراك 50 جنيهًا شهريًّا، يُخصم من محفظتك."));
    RuntimeLocalizations::use(QStringLiteral("en"));
}

TEST_F(DomainsFlowsTest, StoreSetupSendsTheTrimmedNameOfTwoOrMore) {
    int done = 0;
    StoreSetupSheet sheet(*c, [&] { ++done; });
    // One character once trimmed, below the two that are needed, although the raw text has five.
    sheet.nameField()->setText(QStringLiteral("  a  "));
    EXPECT_FALSE(sheet.canSubmit());
    // submit checks the name itself, so calling it past a disabled button sends nothing.
    runTask(sheet.submit());
    EXPECT_TRUE(billing->calls.isEmpty() || !billing->calls.last().startsWith(QStringLiteral("store:")));
    sheet.nameField()->setText(QStringLiteral("  My shop "));
    EXPECT_TRUE(sheet.canSubmit());
    runTask(sheet.submit());
    EXPECT_EQ(billing->calls.last(), QStringLiteral("store:My shop"));
    EXPECT_EQ(done, 1);
}

}  // namespace

// The dev samples are one world: what the switcher offers is held and active on My domains, and the
// pending, unpaid and refused examples are on domains that offer no workspace, before and after paying.
TEST(DomainsSampleWorld, TheSwitcherOffersOnlyActiveMembershipsAndPayingOpensTheUnpaidOne) {
    const FlowsLanguage english;
    MockDomainsRepository domains;
    // Keyed by type, so it relies on one membership for each type; a second would overwrite the
    // first.
    const auto statusOf = [&](const UserDomainsBundle& b) {
        QMap<QString, DomainStatus> out;
        for (const UserDomain& d : b.domains) out.insert(d.domainType, d.status);
        return out;
    };
    const QMap<QString, DomainStatus> before = statusOf(runTask(domains.fetchMyDomains()));
    QStringList offered;
    for (const DomainWorkspace& w : MockWorkspaceRepository::sample()) {
        offered << w.domainType;
        EXPECT_EQ(before.value(w.domainType, DomainStatus::unknown), DomainStatus::active) << w.domainType.toStdString();
    }
    // Turned round to find one example for each status. If several types share a status, the last
    // in key order stays.
    QMap<DomainStatus, QString> examples;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value() != DomainStatus::active) {
            EXPECT_FALSE(offered.contains(it.key())) << it.key().toStdString();
            examples.insert(it.value(), it.key());
        }
    ASSERT_TRUE(examples.contains(DomainStatus::pendingApproval));
    ASSERT_TRUE(examples.contains(DomainStatus::rejected));
    ASSERT_TRUE(examples.contains(DomainStatus::pendingPayment));

    const QString unpaid = examples.value(DomainStatus::pendingPayment);
    domains.markPaid(unpaid, QDateTime::currentDateTimeUtc());
    const UserDomainsBundle after = runTask(domains.fetchMyDomains());
    EXPECT_EQ(statusOf(after).value(unpaid), DomainStatus::active);
    EXPECT_EQ(statusOf(after).value(examples.value(DomainStatus::rejected)), DomainStatus::rejected);
    const auto activated = [&](const UserDomainsBundle& b) {
        for (const UserDomain& d : b.domains)
            if (d.domainType == unpaid) return d.activatedAt.value_or(QString());
        return QString();
    };
    // Without a date here the final comparison would hold between two empty strings and prove
    // nothing.
    ASSERT_FALSE(activated(after).isEmpty());
    // Paid once, activated once: a later reload or a second payment keeps the time.
    domains.markPaid(unpaid, QDateTime::currentDateTimeUtc().addSecs(90));
    EXPECT_EQ(activated(runTask(domains.fetchMyDomains())), activated(after));
}

// The catalogue and My domains read one set of memberships: what the person holds is held, never
// offered again; a refused field application may be filed again, and then both show it under review.
TEST(DomainsSampleWorld, TheCatalogueShowsWhatIsHeldAsHeld) {
    const FlowsLanguage english;
    MockDomainsRepository domains;
    const UserDomainsBundle mine = runTask(domains.fetchMyDomains());
    const DomainEligibilityBundle eligibility = runTask(domains.fetchRequestable());
    // Joins a type with its eligibility to form a card. The entry is copied out, so the card stays
    // valid after the bundle is gone, as with the temporary one further down.
    const auto card = [&](const DomainEligibilityBundle& b, const QString& type) {
        DiscoverableDomain d;
        d.entry.domainType = type;
        if (const DomainEligibility* e = b.forType(type)) d.eligibility = *e;
        return d;
    };
    for (const DomainCatalogEntry& entry : runTask(domains.fetchCatalog()).entries) {
        const DiscoverableDomain d = card(eligibility, entry.domainType);
        ASSERT_TRUE(d.eligibility) << entry.domainType.toStdString();
        std::optional<DomainStatus> held;
        for (const UserDomain& m : mine.domains)
            if (m.domainType == entry.domainType) held = m.status;
        ASSERT_TRUE(held) << entry.domainType.toStdString();
        // A refused membership is the one kind here that may be applied for again; the rest must
        // show as held and offer nothing.
        if (*held == DomainStatus::rejected) {
            EXPECT_TRUE(domainCanRequest(d)) << entry.domainType.toStdString();
            continue;
        }
        EXPECT_EQ(d.eligibility->outcome, DomainEligibilityOutcome::alreadyHeld) << entry.domainType.toStdString();
        EXPECT_EQ(d.eligibility->currentStatus, held);
        EXPECT_EQ(DomainsL10n::eligibilityBadge(d.eligibility->outcome), QStringLiteral("Held"));
        EXPECT_FALSE(domainCanClaim(d) || domainCanRequest(d)) << entry.domainType.toStdString();
    }

    // Joining what is held is refused as the server refuses it.
    for (const char* type : {"FREELANCER", "COMPANY", "MERCHANT"}) {
        const DomainClaimResult r = runTask(domains.claimDomain(QString::fromLatin1(type)));
        EXPECT_EQ(r.outcome, DomainEligibilityOutcome::alreadyHeld) << type;
        EXPECT_FALSE(r.claimed);
        // alreadyHeld with claimed false reads as a refusal; with claimed true the same outcome
        // would say that the domain was joined.
        EXPECT_EQ(DomainsL10n::claimResultMessage(r), QStringLiteral("This action isn't available right now."));
    }
    EXPECT_EQ(runTask(domains.requestDomain(QStringLiteral("AGENT"))).outcome, DomainRequestOutcome::alreadyHeld);

    // The repository remembers the request: the refused membership moves to pending approval and
    // loses its reject reason, and from then on it counts as held, so a further request files
    // nothing.
    const DomainRequestResult again = runTask(domains.requestDomain(QStringLiteral("FIELD_MARKETER")));
    EXPECT_EQ(again.outcome, DomainRequestOutcome::reRequested);
    EXPECT_EQ(DomainsL10n::requestResultMessage(again), QStringLiteral("Request sent — awaiting team approval."));
    for (const UserDomain& m : runTask(domains.fetchMyDomains()).domains)
        if (m.domainType == u"FIELD_MARKETER") {
            EXPECT_EQ(m.status, DomainStatus::pendingApproval);
            EXPECT_FALSE(m.rejectReason);
        }
    const DiscoverableDomain after = card(runTask(domains.fetchRequestable()), QStringLiteral("FIELD_MARKETER"));
    EXPECT_EQ(after.eligibility->outcome, DomainEligibilityOutcome::alreadyHeld);
    EXPECT_EQ(runTask(domains.requestDomain(QStringLiteral("FIELD_MARKETER"))).requested, false) << "filed once";
}

// The sample activation dates sit on the run's clock: the newest the day before the samples start.
TEST(DomainsSampleWorld, ActivationDatesFollowTheSamplesStart) {
    // Two start days, to show that the dates shift with the samples' start. For a start on
    // 2026-12-19 the newest activation falls on 2026-12-18.
    for (const QDate startDay : {QDate(2026, 12, 19), QDate(2027, 5, 3)}) {
        const SampleWorld world(QDateTime(startDay, QTime(10, 0), Qt::UTC));
        MockDomainsRepository domains(world.daysSince(MockDomainsRepository::samplesWritten()));
        QDateTime newest;
        int dated = 0;
        for (const UserDomain& d : runTask(domains.fetchMyDomains()).domains) {
            // Memberships that were not activated carry no date and are left out of the count.
            if (!d.activatedAt) continue;
            const QDateTime at = QDateTime::fromString(*d.activatedAt, Qt::ISODate);
            ASSERT_TRUE(at.isValid()) << d.activatedAt->toStdString();
            EXPECT_LT(at, world.start());
            newest = std::max(newest, at);
            ++dated;
        }
        EXPECT_EQ(dated, 8);
        EXPECT_EQ(newest.date(), startDay.addDays(-1));
    }
}

// A domain is paid only while it waits for its payment, once; a refusal moves nothing, and the
// paid one is active from the time the wallet's activity shows.
TEST(DomainsSampleWorld, OnlyADomainAwaitingPaymentIsPaidAndOnlyOnce) {
    const FlowsLanguage english;
    auto world = std::make_shared<SampleWorld>(QDateTime::currentDateTimeUtc().addSecs(-3600));
    // Shared with the billing fake, so a payment made there shows up in the memberships read here.
    auto domains = std::make_shared<MockDomainsRepository>(world->daysSince(MockDomainsRepository::samplesWritten()));
    MockDomainBillingRepository billing(world, domains);
    const qint64 before = world->availableMinor();
    // Gives the failure, or nothing when the payment went through. Each refusal must also state
    // that no money moved. Another exception type would escape and fail the test.
    const auto failureOf = [&](const char* type) -> std::optional<DomainBillingFailure> {
        try {
            runTask(billing.pay(QString::fromLatin1(type), QStringLiteral("key")));
        } catch (const DomainBillingException& e) {
            EXPECT_EQ(e.moneyOutcome(), MoneyOutcome::refused);
            return e.failure();
        }
        return std::nullopt;
    };
    struct Case {
        const char* type;
        DomainBillingFailure failure;
    };
    // An active domain has its own answer. One that is not waiting for payment and one that does
    // not exist get the same unavailable.
    const Case refused[] = {{"COMPANY", DomainBillingFailure::alreadyActive},
                            {"AGENT", DomainBillingFailure::unavailable},
                            {"FIELD_MARKETER", DomainBillingFailure::unavailable},
                            {"NOT_A_DOMAIN", DomainBillingFailure::unavailable}};
    for (const Case& c : refused) EXPECT_EQ(failureOf(c.type), c.failure) << c.type;
    EXPECT_EQ(world->availableMinor(), before);
    EXPECT_TRUE(world->activity().empty());

    EXPECT_EQ(failureOf("SUPERVISOR"), std::nullopt);
    // 50000 minor units, or 500.00, leave the balance, and the wallet shows one entry for it.
    EXPECT_EQ(world->availableMinor(), before - 50000);
    ASSERT_EQ(world->activity().size(), 1u);
    const SampleActivity& paid = world->activity().front();
    EXPECT_EQ(paid.move, SampleMove::fee);
    std::optional<QString> activatedAt;
    for (const UserDomain& d : runTask(domains->fetchMyDomains()).domains)
        if (d.domainType == u"SUPERVISOR") {
            EXPECT_EQ(d.status, DomainStatus::active);
            activatedAt = d.activatedAt;
        }
    ASSERT_TRUE(activatedAt);
    // The activation text must equal the activity's time, in UTC and to the second, as Qt::ISODate
    // writes no milliseconds.
    EXPECT_EQ(*activatedAt, paid.at.toUTC().toString(Qt::ISODate));

    // Refused for the domain's state even though the key is the same as before; neither balance
    // nor activity changes again.
    EXPECT_EQ(failureOf("SUPERVISOR"), DomainBillingFailure::alreadyActive);
    EXPECT_EQ(world->availableMinor(), before - 50000);
    EXPECT_EQ(world->activity().size(), 1u);
}
