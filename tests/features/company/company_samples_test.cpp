// The "dev" company samples are one world: the overview, the treasury and the deals tell the
// same figures after every money move, the wallet stays out of it, every money exit asks first
// (a cancel moving nothing), the team's owner is the signed-in person, and every text follows
// the language shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/money_exit_interceptor.h"
#include "app/core/network/server_refusals.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/payroll_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Composes the app's own module list under the dev environment, so the tests get the repositories
// that the modules choose for dev. Each call returns a separate container, which lets a test begin
// from the starting samples.
std::unique_ptr<di::ProviderContainer> devCompanyContainer() {
    const AppConfig config(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false);
    std::vector<di::Override> overrides = composeModules(config, appModules()).overrides;
    overrides.push_back(appConfigProvider.overrideWithValue(config));
    return std::make_unique<di::ProviderContainer>(std::move(overrides));
}

// What each company page reads, in minor units.
struct CompanyFigures {
    qint64 operational, escrow, settling, fees, spentToday;  // the overview's panel
    qint64 available, held, pending, feesDetail, total;      // the treasury's breakdown
    // Must equal both escrow and held, although it comes from a third repository.
    qint64 heldInDeals;                                       // the deals page's figure
};

// Reads three repositories in a row with no move between them, so the figures can be compared as
// one moment. The amounts arrive as text and are turned into integers for exact arithmetic.
CompanyFigures companyFigures(di::ProviderContainer& c) {
    const QString company = QStringLiteral("company-demo-1");
    const CompanyBalances home = runTask(c.read(companyRepositoryProvider)->fetchBalances(company));
    const DetailedBalances detail = runTask(c.read(companyTreasuryRepositoryProvider)->fetchDetailedBalances(company));
    const CompanyDeals deals = runTask(c.read(companySetupRepositoryProvider)->fetchDeals(company));
    // An absent amount counts as 0, and so does text that is not a whole number, because
    // toLongLong returns 0 when it cannot convert.
    const auto n = [](const std::optional<QString>& v) { return v.value_or(QString()).toLongLong(); };
    return {n(home.operational), n(home.escrowAllocation), n(home.settlementHolding), n(home.feeAccount), n(home.todaySpentMinor),
            detail.available.toLongLong(), detail.held.toLongLong(), detail.pending.toLongLong(), detail.fees.toLongLong(),
            detail.totalMinor.toLongLong(), deals.heldInDealsMinor.toLongLong()};
}

// Pairs each figure of the overview with its counterpart in the treasury, then checks that the
// total is the sum of the four parts. The amount spent today is left out because it counts
// movements and is not part of the balance.
void expectOneTreasury(const CompanyFigures& f) {
    EXPECT_EQ(f.available, f.operational);
    EXPECT_EQ(f.held, f.escrow);
    EXPECT_EQ(f.held, f.heldInDeals) << "escrow is what the supplier deals hold";
    EXPECT_EQ(f.pending, f.settling);
    EXPECT_EQ(f.feesDetail, f.fees);
    EXPECT_EQ(f.total, f.available + f.held + f.pending + f.feesDetail);
}

// The process's money-exit prompt for one test: records what it was asked, answers as told.
struct RecordingPin {
    // One entry for each prompt, in order, written as action:target, for example
    // TRADE_RELEASE:company-deal-3.
    QStringList asked;
    // The installed callback keeps a pointer to this object, so the object must stay where it is
    // until its destructor clears the slot. A copy or a move would leave the callback writing to
    // the first instance.
    explicit RecordingPin(bool confirm) {
        MoneyExitAuthorizerSlot::install([this, confirm](QString action, QString target) -> QCoro::Task<std::optional<QString>> {
            asked.push_back(action + QLatin1Char(':') + target);
            // The answer is passed as a parameter because a coroutine copies its parameters into
            // its own frame, while captures stay in the lambda object, which may be gone when the
            // task resumes. The outer lambda is no coroutine and uses its captures before it
            // returns the task.
            return [](bool yes) -> QCoro::Task<std::optional<QString>> {
                if (yes) co_return QStringLiteral("sample-authorization");
                // An empty result stands for the person cancelling the prompt.
                co_return std::nullopt;
            }(confirm);
        });
    }
    // Without this, a later prompt in the same process would call into a destroyed object.
    ~RecordingPin() { MoneyExitAuthorizerSlot::clear(); }
};

}  // namespace

TEST(CompanySamples, EveryCompanyPageTellsTheSameTreasuryAfterEachMove) {
    struct Move {
        const char* name;
        std::function<void(di::ProviderContainer&)> act;
        qint64 operational, escrow, settling, spent;  // changes, in minor units
    };
    const QString company = QStringLiteral("company-demo-1");
    // The rows run from top to bottom on one container, and each states only its own change.
    // Funding moves 4500000 from operational to escrow, so the total stays the same. The second
    // row repeats the deal and the key and must book nothing. Confirming a receipt takes 960000
    // out of escrow without touching operational or spent. Payroll lowers operational by 300000
    // with no other part rising, so the total falls.
    const std::vector<Move> moves = {
        {"supplier deal paid",
         [&](auto& c) { runTask(c.read(companySetupRepositoryProvider)->fundDeal(company, QStringLiteral("company-deal-1"), QStringLiteral("k1"))); },
         -4500000, 4500000, 0, 4500000},
        {"the same deal paid again",
         [&](auto& c) { runTask(c.read(companySetupRepositoryProvider)->fundDeal(company, QStringLiteral("company-deal-1"), QStringLiteral("k1"))); },
         0, 0, 0, 0},
        {"receipt confirmed",
         [&](auto& c) { runTask(c.read(companySetupRepositoryProvider)->confirmDeal(company, QStringLiteral("company-deal-3"), QStringLiteral("k2"))); },
         0, -960000, 0, 0},
        {"withdrawal to the bank",
         [&](auto& c) {
             // The 250000 is not gone yet: it moves from operational to settling and already
             // counts as spent today.
             runTask(c.read(companyTreasuryRepositoryProvider)
                         ->requestSettlement(company, 250000, QStringLiteral("EG380019000500000000263180002"), QStringLiteral("IBAN"), QStringLiteral("k3")));
         },
         -250000, 0, 250000, 250000},
        {"approved transfer executed",
         [&](auto& c) { runTask(c.read(companyTreasuryRepositoryProvider)->execute(QStringLiteral("approval-3"), QStringLiteral("k4"))); },
         -7500000, 0, 7500000, 7500000},
        {"payroll paid",
         [](auto& c) { runTask(c.read(payrollRepositoryProvider)->process(QStringLiteral("batch-3"), QStringLiteral("k5"))); },
         -300000, 0, 0, 300000},
        {"card top-up credited",
         [&](auto& c) {
             auto setup = c.read(companySetupRepositoryProvider);
             const CompanyTopup t = runTask(setup->createTopup(company, 50000, QStringLiteral("k")));
             // Asks until the credit is reported, since the first answers may be no; the loop has
             // no limit of its own.
             while (!runTask(setup->topupCredited(company, t.orderId))) {}
             EXPECT_TRUE(runTask(setup->topupCredited(company, t.orderId))) << "a credit is told again, never booked again";
         },
         50000, 0, 0, 0},
    };
    auto c = devCompanyContainer();
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // Stops here on a null world, which the following lines dereference.
    ASSERT_TRUE(world);
    // Must be in place before the first move, so that prompts raised by the moves are answered
    // with a yes.
    RecordingPin pin(true);
    // Read once and never updated, because no company move may change the wallet.
    const qint64 wallet = world->availableMinor();
    CompanyFigures before = companyFigures(*c);
    // Checks the starting samples first, so that a disagreement already present is not blamed on
    // the first move.
    expectOneTreasury(before);
    EXPECT_EQ(before.operational, world->treasuryMinor());
    for (const Move& m : moves) {
        // Adds the move's name to failures, including those reported from inside
        // expectOneTreasury.
        SCOPED_TRACE(m.name);
        m.act(*c);
        const CompanyFigures after = companyFigures(*c);
        expectOneTreasury(after);
        EXPECT_EQ(after.operational, world->treasuryMinor()) << "the treasury payroll is paid from";
        // Agreement between the pages is not enough, since all of them could miss a move in the
        // same way. The stated change fixes the amount: after the repeated payment, operational
        // must equal its value from before the repeat.
        EXPECT_EQ(after.operational, before.operational + m.operational);
        EXPECT_EQ(after.escrow, before.escrow + m.escrow);
        EXPECT_EQ(after.settling, before.settling + m.settling);
        EXPECT_EQ(after.spentToday, before.spentToday + m.spent);
        EXPECT_EQ(world->availableMinor(), wallet) << "the company's money is not the wallet's";
        // The next row is measured from here, which is why the table holds changes and not running
        // balances.
        before = after;
    }
}

TEST(CompanySamples, SupplierDealMoneyAsksFirstAndACancelMovesNothing) {
    const QString company = QStringLiteral("company-demo-1");
    // The text is both the prompt expected from the action beside it and the label shown in
    // failures.
    const std::vector<std::pair<const char*, std::function<void(di::ProviderContainer&)>>> exits = {
        {"CORPORATE_DEAL_PAY:company-deal-1",
         [&](auto& c) { runTask(c.read(companySetupRepositoryProvider)->fundDeal(company, QStringLiteral("company-deal-1"), QStringLiteral("k"))); }},
        {"TRADE_RELEASE:company-deal-3",
         [&](auto& c) { runTask(c.read(companySetupRepositoryProvider)->confirmDeal(company, QStringLiteral("company-deal-3"), QStringLiteral("k"))); }},
    };
    for (const auto& [asked, act] : exits) {
        SCOPED_TRACE(asked);
        // A new container for each exit keeps the two cases independent of each other.
        auto c = devCompanyContainer();
        const CompanyFigures before = companyFigures(*c);
        // Answers every prompt with a cancel, and lives only for this round of the loop.
        RecordingPin pin(false);
        try {
            act(*c);
            // Records the failure without leaving the test, so the prompt and the figures are
            // still checked below.
            ADD_FAILURE() << "went through without the PIN";
        } catch (const CodedError& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(kSampleMoneyExitCancelled));
        }
        // Comparing the whole list proves that the prompt came exactly once, with this action and
        // this target.
        EXPECT_EQ(pin.asked, QStringList{QString::fromLatin1(asked)});
        const CompanyFigures after = companyFigures(*c);
        EXPECT_EQ(after.operational, before.operational);
        EXPECT_EQ(after.escrow, before.escrow);
        EXPECT_EQ(after.heldInDeals, before.heldInDeals);
    }
}

// The team's owner is the signed-in person: their one name (the one they set included) and number.
TEST(CompanySamples, TheTeamsOwnerIsTheSignedInPerson) {
    auto c = devCompanyContainer();
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // Renaming before the fetch shows that the list takes the name from the world and not from a
    // fixed sample text.
    world->rename(QStringLiteral("Salma Nabil"));
    const std::vector<CompanyMember> members = runTask(c->read(companyRepositoryProvider)->fetchMembers(QStringLiteral("company-demo-1")));
    std::vector<CompanyMember> owners;
    for (const CompanyMember& m : members)
        if (m.role == QStringLiteral("COMPANY_OWNER")) owners.push_back(m);
    // Exactly one owner is allowed, and front() below needs the list to be non-empty.
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners.front().id, world->me().id);
    EXPECT_EQ(owners.front().name, QStringLiteral("Salma Nabil"));
    EXPECT_EQ(owners.front().phone, world->me().phone);
}

// After a language switch every sample text reads in the new language, the records the run
// changed included, and the salary's wallet row names the company in both.
TEST(CompanySamples, EveryTextFollowsALanguageSwitch) {
    // The language is shared by the whole process. A destructor puts Arabic back even when an
    // assertion returns early or a call throws.
    struct Restore {
        ~Restore() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    } restore;
    // Set explicitly, so the test does not depend on the language an earlier test left behind.
    RuntimeLocalizations::use(QStringLiteral("ar"));
    auto c = devCompanyContainer();
    const QString company = QStringLiteral("company-demo-1");
    const auto payroll = c->read(payrollRepositoryProvider);
    runTask(payroll->accept(QStringLiteral("invite-token-1")));  // a hold made in Arabic
    // Fetches everything anew on each call, so running it before and after the switch compares the
    // same records in two languages. A new sample text is covered only once it is added here.
    const auto texts = [&] {
        QStringList t;
        for (const CompanyMember& m : runTask(c->read(companyRepositoryProvider)->fetchMembers(company))) t << m.name.value_or(QString());
        for (const CompanyDeal& d : runTask(c->read(companySetupRepositoryProvider)->fetchDeals(company)).deals)
            t << d.title << d.sellerName.value_or(QString()) << d.openedByName.value_or(QString());
        // The profile is dereferenced without a check, so the sample setup must contain one.
        t << runTask(c->read(companySetupRepositoryProvider)->fetchSetup()).profile->companyName;
        const auto treasury = c->read(companyTreasuryRepositoryProvider);
        for (const DualApprovalRequest& r : runTask(treasury->fetchApprovals(company))) t << r.reason.value_or(QString());
        for (const CompanyAuditEntry& e : runTask(treasury->fetchAudit(company))) t << e.summary.value_or(QString());
        for (const ApiKeyInfo& k : runTask(treasury->listApiKeys(company))) t << k.name;
        for (const PayrollEmployee& e : runTask(payroll->employees(company))) t << e.displayName.value_or(QString()) << e.jobTitle.value_or(QString());
        for (const PayrollBatch& b : runTask(payroll->batches(company))) t << b.reference;
        for (const PayrollLine& l : runTask(payroll->batchDetail(QStringLiteral("batch-1"))).lines) t << l.displayName.value_or(QString());
        const PayrollReceipt r = runTask(payroll->receipt(QStringLiteral("SH-0001-01")));
        t << r.reference.value_or(QString()) << r.companyName.value_or(QString());
        for (const SalaryHold& h : runTask(payroll->inbox())) t << h.companyName.value_or(QString()) << h.reference.value_or(QString());
        // Absent optional texts were added as empty strings and are of no interest here.
        t.removeAll(QString());
        return t;
    };
    // One Arabic letter is enough for a text to count, so half-translated texts are caught.
    // Returning the texts instead of a yes or no makes a failure print the ones left over.
    const auto arabicIn = [](const QStringList& t) {
        QStringList found;
        for (const QString& s : t)
            if (std::any_of(s.begin(), s.end(), [](QChar ch) { return ch.script() == QChar::Script_Arabic; })) found << s;
        return found;
    };
    // Gives the English check its meaning: without Arabic texts at the start, finding none after
    // the switch would prove nothing.
    EXPECT_FALSE(arabicIn(texts()).isEmpty());
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(arabicIn(texts()), QStringList{});

    // A salary received in English still reads in Arabic in the wallet after switching back.
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    // Claimed while English is in use, so the Arabic title cannot come from the current language.
    runTask(payroll->claim(QStringLiteral("SH-0201-01")));
    // The claimed salary is expected at the front of the activity, and front() on an empty list
    // would be undefined.
    ASSERT_FALSE(world->activity().empty());
    EXPECT_EQ(world->activity().front().titleEn, QStringLiteral("Delta Software Company"));
    // Both titles are read straight from the row, with the language still English.
    EXPECT_EQ(world->activity().front().titleAr, QStringLiteral("شركة الدلتا للبرمجيات"));
}
