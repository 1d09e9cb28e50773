// The "dev" sample world agrees with itself where two samples tell of one thing: the person's
// record counts their own sales, a quote that became a deal opens that deal, the cash point's
// map settings say what its state says, a clip's tile is headed as its page, a paid send spends its credits, an arbitration case
// carries its own file, and the store's book, the contracts, the contacts, the directory and the
// invitations tell what the rest of the world tells.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_write.h"
#include "app/core/samples/sample_world.h"
#include "app/core/session/sign_in_status.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/presentation/clip_detail_rules.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/freelance/data/freelance_repository.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/profile/reputation/data/showroom_directory.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/platform/platform_providers.h"
#include "support/run_task.h"

using test_support::runTask;

namespace {

// Each call composes the app's modules afresh for a dev config and gives the caller sole ownership
// of a new container. The override list is put together in a fixed order: the modules' own, then
// the config, then whatever the test adds.
std::unique_ptr<di::ProviderContainer> agreesWorld(std::vector<di::Override> extra = {}) {
    const AppConfig config(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false);
    std::vector<di::Override> overrides = composeModules(config, appModules()).overrides;
    overrides.push_back(appConfigProvider.overrideWithValue(config));
    // `extra` is taken by value, so its entries can be moved out without touching a list the
    // caller kept.
    for (di::Override& o : extra) overrides.push_back(std::move(o));
    return std::make_unique<di::ProviderContainer>(std::move(overrides));
}

// Signed in with `phone`, the world verified or not.
std::unique_ptr<di::ProviderContainer> agreesWorldOf(const QString& phone, int kycLevel = 0) {
    // Pins the two things the agreement checks vary: whose number is signed in, and how far that
    // person is verified. Level 0, the default, stands for an unverified person; the verified
    // world below passes 1.
    std::vector<di::Override> o;
    o.push_back(signedInPhoneProvider.overrideWithValue(phone));
    // The world is shared by pointer, so a test that reads `sampleWorldProvider` looks at the very
    // object given here. It is built on the current time, which lets checks on "today" and on
    // expiry compare with real dates.
    o.push_back(sampleWorldProvider.overrideWithValue(std::make_shared<SampleWorld>(QDateTime::currentDateTimeUtc(), kycLevel)));
    return agreesWorld(std::move(o));
}

// Open is defined by exclusion: a status not named here counts as open, so a new closing status
// has to be added or the totals in the reports and brief checks will drift. PAID is excluded
// because both callers count paid invoices separately.
bool agreesInvoiceOpen(const MerchantInvoice& i) {
    return i.status != u"DRAFT" && i.status != u"PAID" && i.status != u"CANCELLED" && i.status != u"EXPIRED";
}

// The run's language for one test, Arabic again after it.
struct AgreesInEnglish {
    // The language is a setting of the whole run, not of a container. Declare this before building
    // the world, so the samples are made in English; as a local it is also destroyed after the
    // container, and it restores Arabic even when an ASSERT leaves the test early. It goes back to
    // Arabic, not to whatever was set before.
    AgreesInEnglish() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~AgreesInEnglish() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// One person's sales figures as four places tell them: the public store page, the merchant book,
// the trust card and the reports. Taking the whole set at once lets a test compare it before and
// after an event.
struct AgreesRecord {
    qint64 storeCompleted, storeTotal, bookCompleted, bookTotal, cardCompleted, reportCompleted, reportValue;
};

// Reads the four sources one after another with nothing changed in between, so the figures belong
// to one moment. The report covers a 30-day window, while the other three are asked for without
// one.
AgreesRecord agreesRecordOf(di::ProviderContainer& c) {
    const PublicShowroom store = runTask(c.read(merchantStoreRepositoryProvider)->fetchPublicShowroom(QString::fromLatin1(kSampleOwnStoreSlug)));
    const MerchantStats book = runTask(c.read(merchantRepositoryProvider)->fetchStats());
    const TrustScoreSummary card = runTask(c.read(trustScoreRepositoryProvider)->fetchMine());
    const MerchantReports report = runTask(c.read(merchantRepositoryProvider)->fetchReports(30));
    // Filled by position, and all seven fields are `qint64`: a swapped pair would still compile
    // and compare the wrong figures, so keep this order in step with the struct.
    return {store.completedTrades, store.totalTrades, book.completedTrades, book.totalTrades, card.completedTrades, report.dealsCompleted,
            report.completedValueMinor};
}

}  // namespace

// What the person bought is the other side's sale: releasing a contract as its paying party
// leaves the store's home, its book and the trust card at the person's own sales.
TEST(SampleWorldAgrees, ThePersonsRecordCountsTheirSalesNotTheirPurchases) {
    AgreesInEnglish english;
    auto c = agreesWorld();
    const AgreesRecord before = agreesRecordOf(*c);
    // The starting point is one completed sale, not none, so "unchanged" below means a real count
    // stayed put rather than zero matching zero.
    EXPECT_EQ(before.storeCompleted, 1);
    EXPECT_EQ(before.reportValue, SampleWorld::soldAtStart().amountMinor);

    // the supply contract: the person is party A, who pays; released, the deal is complete
    const auto contracts = c->read(contractRepositoryProvider);
    // The contract's deal goes through the same steps a person would take, each depending on the
    // one before: open the escrow, fund it, the seller's commitment, delivery, then the buyer's
    // confirmation that releases the money.
    const auto escrow = c->read(contractEscrowDealsProvider);
    const std::optional<QString> deal = runTask(contracts->ensureEscrow(QStringLiteral("contract-demo-3")));
    ASSERT_TRUE(deal);
    runTask(escrow->fundTrade(*deal, QStringLiteral("k"), QStringLiteral("t")));
    runTask(escrow->acknowledgeSellerCommitment(*deal));
    runTask(escrow->markDelivered(*deal));
    runTask(escrow->confirmProduct(*deal));
    // Without this the rest could pass for the wrong reason: a deal stuck halfway would leave the
    // figures alone too, and the comparison would prove nothing.
    ASSERT_EQ(runTask(c->read(tradeRepositoryProvider)->fetchTrade(*deal)).status, TradeStatus::completed);

    // Read again from the same container, so the only difference from `before` is the released
    // purchase.
    const AgreesRecord after = agreesRecordOf(*c);
    // Totals are compared as well as completed counts, since a purchase must not appear among the
    // person's trades in the store or the book even as an unfinished one. The first pair is
    // spelled out so that the type of the braced ones after it is known.
    for (const auto& [shown, counted] : {std::pair{after.storeCompleted, before.storeCompleted}, {after.bookCompleted, before.bookCompleted},
                                         {after.cardCompleted, before.cardCompleted}, {after.reportCompleted, before.reportCompleted},
                                         {after.storeTotal, before.storeTotal}, {after.bookTotal, before.bookTotal}})
        EXPECT_EQ(shown, counted);
    // The value is checked apart from the counts: a purchase could be added to the turnover while
    // the number of deals stayed right.
    EXPECT_EQ(after.reportValue, SampleWorld::soldAtStart().amountMinor);
}

// A quote that "Became a contract" names a deal that opens, of the quote's title and amount,
// with the person on the quote's side: the freelancer sells, the client buys.
TEST(SampleWorldAgrees, AQuoteThatBecameAContractOpensItsDeal) {
    AgreesInEnglish english;
    auto c = agreesWorld();
    const auto quotes = c->read(freelancerRepositoryProvider);
    const auto deals = c->read(tradeRepositoryProvider);
    int withContract = 0;
    // Each list comes with the role its deals must show: quotes the person wrote make them the
    // seller, quotes addressed to them make them the buyer. One loop body then serves both sides.
    for (const auto& [list, role] : {std::pair{runTask(quotes->fetchQuotes()), QStringLiteral("seller")},
                                     {runTask(quotes->fetchQuotesForMe()), QStringLiteral("buyer")}})
        for (const FreelancerQuote& q : list) {
            // Quotes still without a contract have no deal to open, and `contractId` is
            // dereferenced below, so they are passed over here.
            if (!q.hasContract()) continue;
            ++withContract;
            SCOPED_TRACE(q.id.toStdString());
            Trade deal;
            // `deal` is declared outside because the macro runs its statement in a block of its
            // own. If the quote's contract id leads to no deal and the read throws, the test stops
            // here, with the trace naming the quote.
            ASSERT_NO_THROW(deal = runTask(deals->fetchTrade(*q.contractId)));
            // Missing values are read as empty text on both sides, so a quote without a title
            // agrees only with a deal whose description is empty.
            EXPECT_EQ(deal.description, q.title.value_or(QString()));
            EXPECT_EQ(deal.amountMinor.value_or(QString()), q.amountMinor.value_or(QString()));
            EXPECT_EQ(deal.myRole.value_or(QString()), role);
            // the other side has a name
            EXPECT_FALSE((role == u"seller" ? deal.buyerName : deal.sellerName).value_or(QString()).trimmed().isEmpty());
        }
    // A floor against an empty pass: if no sample quote had a contract, the loop would skip
    // everything and no check would have run.
    EXPECT_GE(withContract, 2);
}

// The cash point is open on the map only while it is live: not yet opened, the map settings
// hold it closed and refuse to open it; opened, both say so.
TEST(SampleWorldAgrees, TheCashPointsMapSettingsSayWhatItsStateSays) {
    auto c = agreesWorld();
    const auto core = c->read(ccash::ccashRepositoryProvider);
    const auto point = c->read(ccash::ccashPointRepositoryProvider);
    // The test needs a point that is not yet live, so a world that starts with a live one stops
    // here rather than failing confusingly later.
    ASSERT_FALSE(runTask(core->fetchState()).isActive());
    EXPECT_FALSE(runTask(point->fetchMapSettings()).pointOpen);
    ccash::MapSettingsChange open;
    open.pointOpen = true;
    // Asking to open the map before the point is live must be refused with an error. The read
    // after it shows that the refused change left no trace in the settings.
    EXPECT_THROW(runTask(point->saveMapSettings(open)), ccash::CcashException);
    EXPECT_FALSE(runTask(point->fetchMapSettings()).pointOpen);

    // Creating the profile is what makes the point live. With `showOnMap` set, the map opens in
    // the same step, without a separate save of the map settings.
    ccash::PointProfileDraft draft;
    draft.shopName = QStringLiteral("Kiosk");
    draft.showOnMap = true;
    runTask(point->createPointProfile(draft));
    EXPECT_TRUE(runTask(core->fetchState()).isActive());
    EXPECT_TRUE(runTask(point->fetchMapSettings()).pointOpen);
    // closed for the night: the point stays live, the map says closed
    ccash::MapSettingsChange close;
    // Live and open on the map are two separate facts: live is needed before the map can open, but
    // closing the map must not end the live state. Hence both are read again after the save.
    close.pointOpen = false;
    runTask(point->saveMapSettings(close));
    EXPECT_FALSE(runTask(point->fetchMapSettings()).pointOpen);
    EXPECT_TRUE(runTask(core->fetchState()).isActive());
}

// A send through Corvel spends what its row says it uses; one the credits cannot pay for is
// refused and spends nothing.
TEST(SampleWorldAgrees, APaidSendSpendsItsCredits) {
    auto c = agreesWorld();
    const auto collect = c->read(merchantCollectRepositoryProvider);
    // Expected figures are worked out from this first reading, so the test does not depend on how
    // many credits the sample world starts with.
    const MessageCredits start = runTask(collect->fetchCredits());
    // The first invoice is used for every send; `front()` needs the sample list to hold at least
    // one.
    const QString invoice = runTask(collect->fetchInvoices()).front().id;
    struct Step {
        SendChannel channel;
        qint64 used;
    };
    // The test keeps its own running balance and total and compares after each send, so an error
    // shows at the channel that caused it. Over the four steps the spending goes 3, 5, 5, 5: only
    // the two Corvel channels cost anything.
    qint64 balance = start.balance, spent = start.totalSpent;
    for (const Step& s : {Step{SendChannel::smsCorvel, 3}, Step{SendChannel::whatsappCorvel, 2}, Step{SendChannel::manual, 0},
                          Step{SendChannel::whatsappMerchant, 0}}) {
        runTask(collect->sendInvoice(invoice, s.channel, QStringLiteral("key")));
        // What leaves the balance must turn up in the total spent, so both move by the same amount
        // and their sum stays constant.
        balance -= s.used, spent += s.used;
        const MessageCredits now = runTask(collect->fetchCredits());
        EXPECT_EQ(now.balance, balance) << sendChannelWire(s.channel).toStdString();
        EXPECT_EQ(now.totalSpent, spent);
    }
    // Spends down until one more SMS, at 3 credits, cannot be paid for. Starting from 20, the
    // steps above leave 15 and this loop ends at 0; starting from 21, it ends at 1. The remainder
    // can be 0, 1 or 2, and each is too little.
    while (balance >= 3) {
        runTask(collect->sendInvoice(invoice, SendChannel::smsCorvel, QStringLiteral("key")));
        balance -= 3;
    }
    // A plain try is used instead of `EXPECT_THROW` because the exception's content matters: it
    // has to report the outcome as refused, meaning that nothing was spent.
    try {
        runTask(collect->sendInvoice(invoice, SendChannel::smsCorvel, QStringLiteral("key")));
        ADD_FAILURE() << "a send the credits cannot pay for went out";
    } catch (const CollectSendException& e) {
        EXPECT_EQ(e.moneyOutcome(), MoneyOutcome::refused);
    }
    // The exception alone is not enough; the balance is read again to show that the failed send
    // did not take the last one or two credits.
    EXPECT_EQ(runTask(collect->fetchCredits()).balance, balance);
}

// Every case an arbitrator takes carries its own file: its own complaint, opened when the case
// says, its messages after that and in order, the referral last.
TEST(SampleWorldAgrees, EachArbitrationCaseCarriesItsOwnFile) {
    AgreesInEnglish english;
    auto c = agreesWorld();
    const auto arbitrator = c->read(arbitration::arbitratorRepositoryProvider);
    // Offers are answered first, so that the cases taken on by saying yes are there when the list
    // of cases is read below.
    for (const arbitration::ArbitrationCase& offer : runTask(arbitrator->offers())) runTask(arbitrator->respond(offer.id, true));
    // Collects each file's complaint. `insert` reports false for a text already present, so a file
    // reused for two cases is caught at the second one; two files without any complaint would
    // collide as empty text in the same way.
    std::set<QString> complaints;
    const std::vector<arbitration::ArbitrationCase> cases = runTask(arbitrator->cases());
    // Uniqueness says little about one case, so at least three are required before the comparison
    // starts.
    ASSERT_GE(cases.size(), 3u);
    for (const arbitration::ArbitrationCase& k : cases) {
        SCOPED_TRACE(k.disputeId.toStdString());
        const arbitration::ArbitrationCaseFile f = runTask(arbitrator->openCase(k.disputeId));
        ASSERT_TRUE(f.file);
        EXPECT_TRUE(complaints.insert(f.file->disputeReason.value_or(QString())).second) << "a complaint of another case";
        EXPECT_EQ(f.file->amountMinor.value_or(QString()), k.amountMinor.value_or(QString()));
        // Both times are optional and are dereferenced next, so the test stops here if either is
        // missing.
        ASSERT_TRUE(f.file->openedAt && k.openedAt);
        // Compared as ISO text, which goes down to whole seconds: two times that differ by
        // milliseconds count as the same.
        EXPECT_EQ(f.file->openedAt->toString(Qt::ISODate), k.openedAt->toString(Qt::ISODate));
        // The walk starts from the opening time, so the first message is held to the same rule as
        // the rest: strictly later than what came before. Messages 1, 2 and 2 minutes after
        // opening would fail at the third.
        QDateTime last = *f.file->openedAt;
        for (const DisputeMessageItem& m : f.file->messages) {
            ASSERT_TRUE(m.createdAt);
            EXPECT_GT(*m.createdAt, last) << m.message.toStdString();
            last = *m.createdAt;
        }
        // `back()` on an empty list is undefined, so emptiness has to end the test first.
        ASSERT_FALSE(f.file->messages.empty());
        EXPECT_EQ(f.file->messages.back().senderRole, DisputePartyRole::admin);
    }
}

// A contract sample's words are one record whichever language the run began in: each read
// gives them in the language shown, the user's own contract's type too; a typed title stays.
TEST(SampleWorldAgrees, AContractsWordsAreTheLanguageShownWhateverTheStart) {
    // `start` is the language in which the world is built and first read, `shown` the one in which
    // it is read again. The other fields are what the second reading must give.
    struct Case {
        const char* start;
        const char* shown;
        const char* title;
        const char* type;
        const char* milestone;
        const char* heading;
    };
    // All four pairings of the two languages. The expected words depend on `shown` alone: the
    // first and third rows match although they start differently, and so do the second and fourth.
    // The headings end in a line break so that the body's first line must be exactly the heading,
    // not a longer line that begins with it.
    const Case cases[] = {
        {"ar", "en", "Supply of 200 printed packaging boxes", "Supply contract", "Full delivery", "Supply contract\n"},
        {"en", "ar", "توريد 200 علبة تغليف مطبوعة", "عقد توريد", "التوريد الكامل", "عقد توريد\n"},
        {"en", "en", "Supply of 200 printed packaging boxes", "Supply contract", "Full delivery", "Supply contract\n"},
        {"ar", "ar", "توريد 200 علبة تغليف مطبوعة", "عقد توريد", "التوريد الكامل", "عقد توريد\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " then " + k.shown);
        RuntimeLocalizations::use(QString::fromLatin1(k.start));
        auto c = agreesWorld();
        const auto contracts = c->read(contractRepositoryProvider);
        // The result is not needed, the reading is: samples that took their words at first read
        // and kept them would still be in the starting language after the switch, and the checks
        // below would show it.
        runTask(contracts->fetchContracts());
        ContractCreateDraft mine;
        mine.templateCode = QStringLiteral("SUPPLY");
        mine.title = QStringLiteral("Shelves for the shop");
        mine.fieldValues = {{QStringLiteral("goods_description"), QStringLiteral("Shelves")}, {QStringLiteral("quantity"), QStringLiteral("4")}};
        // The person's own contract is also made before the switch. Its title was typed, so it
        // must survive unchanged, while its type's name has to follow the language shown.
        const QString mineId = runTask(contracts->createContract(mine)).contractId;

        // The language changes under the same container, so nothing is rebuilt between the two
        // readings.
        RuntimeLocalizations::use(QString::fromLatin1(k.shown));
        const ContractDetail supply = runTask(contracts->fetchContract(QStringLiteral("contract-demo-3")));
        EXPECT_EQ(supply.contract.title, QString::fromUtf8(k.title));
        EXPECT_EQ(supply.contract.templateName.value_or(QString()), QString::fromUtf8(k.type));
        // Exactly two milestones are expected, and the count must hold before `back()` is used;
        // the last one is the milestone whose words are compared.
        ASSERT_EQ(supply.milestones.size(), 2u);
        EXPECT_EQ(supply.milestones.back().title, QString::fromUtf8(k.milestone));
        EXPECT_TRUE(supply.body.value_or(QString()).startsWith(QString::fromUtf8(k.heading))) << supply.body.value_or(QString()).toStdString();
        const ContractDetail own = runTask(contracts->fetchContract(mineId));
        EXPECT_EQ(own.contract.title, QStringLiteral("Shelves for the shop"));
        EXPECT_EQ(own.contract.templateName.value_or(QString()), QString::fromUtf8(k.type));
        const std::vector<ContractTemplate> templates = runTask(contracts->fetchTemplates());
        // Despite its name, `nameAr` is expected to hold the template's name in the language
        // shown: in the rows that show English it must be "Supply contract".
        EXPECT_TRUE(std::any_of(templates.begin(), templates.end(), [&](const ContractTemplate& t) { return t.nameAr == QString::fromUtf8(k.type); }));
    }
    // Sets the run back to Arabic whatever row came last, so the rows can be reordered or added to
    // without changing the language for later tests.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Where two samples tell of one thing, they tell the same, in a world signed in with the
// number the README names and in one signed in with a sample contact's number, verified or not.
TEST(SampleWorldAgrees, WhatTwoSamplesTellOfOneThingTheyTellAlike) {
    AgreesInEnglish english;
    // One claim about the samples and the code that tests it. An ASSERT inside `check` returns
    // from that function only, so the remaining agreements still run; `what` goes into the trace
    // to tell them apart.
    struct Agreement {
        const char* what;
        std::function<void(di::ProviderContainer&)> check;
    };
    const Agreement agreements[] = {
        {"the store's customers are the buyers of its sales, its invoices' and its plans' customers",
         [](di::ProviderContainer& c) {
             const std::vector<MerchantCustomer> customers = runTask(c.read(merchantRepositoryProvider)->fetchCustomers());
             // Finds a customer by name, or null when there is none. The pointer reaches into
             // `customers`, which stays unchanged for as long as it is used.
             const auto of = [&](const QString& name) -> const MerchantCustomer* {
                 for (const MerchantCustomer& m : customers)
                     if (m.clientName == name) return &m;
                 return nullptr;
             };
             // Counts per name, worked out from the pages themselves. A name met for the first
             // time starts from 0, so a buyer with two sales ends at 2. The name is the only link
             // between the samples, so entries without one are left out.
             QHash<QString, qint64> sales, invoices, plans;
             for (const Trade& t : runTask(c.read(tradeRepositoryProvider)->fetchTrades(std::nullopt)).trades)
                 if (t.myRole == QStringLiteral("seller") && t.buyerName) ++sales[*t.buyerName];
             // Only cancelled invoices are left out; drafts, paid and expired ones count towards
             // the customer's figure, unlike in the open-invoice totals of the reports.
             for (const MerchantInvoice& i : runTask(c.read(merchantCollectRepositoryProvider)->fetchInvoices()))
                 if (i.status != u"CANCELLED" && i.buyerName) ++invoices[*i.buyerName];
             for (const InstalmentPlan& p : runTask(c.read(merchantRepositoryProvider)->fetchInstalmentPlans()))
                 if (p.buyerName) ++plans[*p.buyerName];
             ASSERT_FALSE(sales.isEmpty());
             // The agreement is checked in both directions. Here each counted name must be a known
             // customer; the loop after it goes from the customers back to the counts.
             for (const QHash<QString, qint64>* counted : {&sales, &invoices, &plans})
                 for (auto it = counted->begin(); it != counted->end(); ++it) EXPECT_TRUE(of(it.key())) << it.key().toStdString() << " is not a customer";
             for (const MerchantCustomer& m : customers) {
                 const QString name = m.clientName.value_or(QString());
                 // `value` gives 0 for a name that was never counted, so a customer known only
                 // through an invoice must show 0 trades rather than any other number.
                 EXPECT_EQ(m.trades, sales.value(name)) << name.toStdString();
                 EXPECT_EQ(m.invoices, invoices.value(name)) << name.toStdString();
                 EXPECT_EQ(m.instalmentPlans, plans.value(name)) << name.toStdString();
             }
         }},
        {"the reports' invoices are the invoices page's, their instalments the plans' schedules",
         [](di::ProviderContainer& c) {
             const MerchantReports r = runTask(c.read(merchantRepositoryProvider)->fetchReports(30));
             qint64 open = 0, openMinor = 0, paid = 0, overdue = 0, overdueMinor = 0;
             for (const MerchantInvoice& i : runTask(c.read(merchantCollectRepositoryProvider)->fetchInvoices())) {
                 // Paid is taken first, then open; drafts, cancelled and expired invoices fall
                 // through both and must not appear in the report. The comma keeps count and
                 // amount in one branch, so they cannot part.
                 if (i.status == u"PAID") ++paid;
                 else if (agreesInvoiceOpen(i)) ++open, openMinor += i.amountMinor.toLongLong();
             }
             // Names of buyers who are behind, one entry per late plan and in the order of the
             // plans list; a buyer late on two plans appears twice.
             QStringList late;
             for (const InstalmentPlan& p : runTask(c.read(merchantRepositoryProvider)->fetchInstalmentPlans())) {
                 const InstalmentPlanDetail d = runTask(c.read(merchantCollectRepositoryProvider)->fetchPlan(p.id));
                 // Counted per plan as well as overall: the plan's own `overdueCount` must match
                 // its schedule, and the report must match the sum. Two plans with 1 and 2 late
                 // rows give 1 and 2 here and 3 in the report.
                 qint64 rows = 0;
                 for (const InstalmentRow& row : d.schedule)
                     if (row.isOverdue()) ++overdue, ++rows, overdueMinor += row.amountMinor.toLongLong();
                 EXPECT_EQ(p.overdueCount, rows) << p.id.toStdString();
                 if (rows > 0) late << d.buyerName.value_or(QString());
             }
             EXPECT_EQ(r.invoicesOpenCount, open);
             EXPECT_EQ(r.invoicesOpenMinor, openMinor);
             EXPECT_EQ(r.invoicesPaidCount, paid);
             EXPECT_EQ(r.instalmentsOverdueCount, overdue);
             EXPECT_EQ(r.instalmentsOverdueMinor, overdueMinor);
             // The lists are compared whole, so the report must name the late clients in the order
             // of the plans and repeat a name where the plans do.
             QStringList told;
             for (const LateClient& l : r.lateClients) told << l.name;
             EXPECT_EQ(told, late);
             // what sold best was sold: none sold more than the completed sales
             for (const TopProduct& p : r.topProducts) EXPECT_LE(p.sales, r.dealsCompleted) << p.title.toStdString();
         }},
        {"the home's brief tells what the plans' schedules and the invoices page tell",
         [](di::ProviderContainer& c) {
             const auto books = c.read(merchantRepositoryProvider);
             const DailyBrief brief = runTask(books->fetchBrief());
             // Today comes from the world's clock, in local time, because the brief speaks of the
             // person's own day; a paid invoice's moment is turned into local time before the
             // dates are compared.
             const QDate today = c.read(sampleWorldProvider)->now().toLocalTime().date();
             qint64 due = 0, dueMinor = 0, overdue = 0, overdueMinor = 0, paid = 0, paidMinor = 0;
             // Amount and name of everything that could be the largest sum still open: open
             // invoices first, then what remains on each plan.
             std::vector<std::pair<qint64, QString>> open;
             for (const MerchantInvoice& i : runTask(c.read(merchantCollectRepositoryProvider)->fetchInvoices())) {
                 // An invoice paid on another day also reaches the second branch, but
                 // `agreesInvoiceOpen` rejects PAID, so it counts nowhere.
                 if (i.status == u"PAID" && i.paidAt && QDateTime::fromString(*i.paidAt, Qt::ISODateWithMs).toLocalTime().date() == today)
                     ++paid, paidMinor += i.amountMinor.toLongLong();
                 else if (agreesInvoiceOpen(i)) open.emplace_back(i.amountMinor.toLongLong(), i.buyerName.value_or(QString()));
             }
             for (const InstalmentPlan& p : runTask(books->fetchInstalmentPlans())) {
                 const InstalmentPlanDetail d = runTask(c.read(merchantCollectRepositoryProvider)->fetchPlan(p.id));
                 for (const InstalmentRow& row : d.schedule) {
                     const qint64 amount = row.amountMinor.toLongLong();
                     // The order of the branches puts each row in one group at most: paid, else
                     // overdue, else due today. A paid row never counts as due, even if its due
                     // date is today, and a row due later adds nothing.
                     if (row.isPaid()) {
                         // Only the first ten characters, the date part of the ISO text, are read
                         // here.
                         if (row.paidAt && QDate::fromString(row.paidAt->left(10), Qt::ISODate) == today) ++paid, paidMinor += amount;
                     } else if (row.isOverdue()) {
                         ++overdue, overdueMinor += amount;
                     } else if (row.dueDate && QDate::fromString(*row.dueDate, Qt::ISODate) == today) {
                         ++due, dueMinor += amount;
                     }
                 }
                 // What remains is entered, not the plan's full price. A missing remainder becomes
                 // empty text and converts to 0, so it cannot beat a real amount.
                 open.emplace_back(p.remainingMinor.value_or(QString()).toLongLong(), p.buyerName.value_or(QString()));
             }
             // Count and total are compared as a pair, so a failure shows both figures together.
             EXPECT_EQ(std::pair(brief.dueTodayCount, brief.dueTodayTotal), std::pair(due, dueMinor));
             EXPECT_EQ(std::pair(brief.overdueCount, brief.overdueTotal), std::pair(overdue, overdueMinor));
             EXPECT_EQ(std::pair(brief.paidTodayCount, brief.paidTodayTotal), std::pair(paid, paidMinor));
             // the reports count the same late instalments
             const MerchantReports r = runTask(books->fetchReports(30));
             EXPECT_EQ(std::pair(brief.overdueCount, brief.overdueTotal), std::pair(r.instalmentsOverdueCount, r.instalmentsOverdueMinor));
             // `max_element` on an empty list returns the end, which must not be dereferenced.
             ASSERT_FALSE(open.empty());
             // Only amounts are compared, and of equal ones the first wins. With 500, 900 and 900
             // the second entry is taken, so on a tie an invoice comes before a plan.
             const auto most = *std::max_element(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
             EXPECT_EQ(brief.biggestOpenMnr, most.first);
             EXPECT_EQ(brief.biggestOpenName.value_or(QString()), most.second);
         }},
        {"a debtor has the plans the plans list shows",
         [](di::ProviderContainer& c) {
             // Plans without a buyer's name are not counted, as no debtor could be shown for them.
             // The sums are compared, not each debtor: clients with 2 and 1 plans need 3 named
             // plans.
             qint64 plans = 0;
             for (const InstalmentPlan& p : runTask(c.read(merchantRepositoryProvider)->fetchInstalmentPlans())) plans += p.buyerName ? 1 : 0;
             qint64 owed = 0;
             for (const MerchantClient& d : runTask(c.read(merchantCollectRepositoryProvider)->fetchClients(ClientSort::overdueFirst))) owed += d.totalPlans;
             EXPECT_EQ(owed, plans);
         }},
        {"the deal of the person's quote a client accepted is among their deals",
         [](di::ProviderContainer& c) {
             // Opening a deal by its id does not show that the person can find it. This looks for
             // it in the list of deals, by the id the quote carries.
             const TradeListResult mine = runTask(c.read(tradeRepositoryProvider)->fetchTrades(std::nullopt));
             int found = 0;
             for (const FreelancerQuote& q : runTask(c.read(freelancerRepositoryProvider)->fetchQuotes())) {
                 if (!q.hasContract()) continue;
                 ++found;
                 EXPECT_TRUE(std::any_of(mine.trades.begin(), mine.trades.end(), [&](const Trade& t) { return t.tradeId == *q.contractId; }))
                     << q.title.value_or(QString()).toStdString() << " is not in My deals";
             }
             EXPECT_GE(found, 1);
         }},
        {"no milestone of a contract whose value is not held is approved",
         [](di::ProviderContainer& c) {
             const auto contracts = c.read(contractRepositoryProvider);
             // Milestones are read from each contract's own detail, since the list serves here
             // only for the ids and for telling whether an escrow exists.
             for (const Contract& k : runTask(contracts->fetchContracts())) {
                 if (k.tradeId) continue;  // an escrow is opened for it
                 for (const ContractMilestone& m : runTask(contracts->fetchContract(k.id)).milestones)
                     EXPECT_NE(m.status.value_or(QString()), QStringLiteral("APPROVED")) << k.id.toStdString() << " " << m.title.toStdString();
             }
         }},
        {"the own store carries the person's verification in the directory, its showroom and its book",
         [](di::ProviderContainer& c) {
             // The world's own answer is the yardstick, so the same check serves both the verified
             // and the unverified sign-in.
             const bool verified = c.read(sampleWorldProvider)->verified();
             const auto directory = c.read(showroomDirectoryRepositoryProvider);
             const std::vector<ShowroomHit> followed = runTask(directory->following());
             const auto own = std::find_if(followed.begin(), followed.end(), [](const ShowroomHit& h) { return h.businessSlug == QLatin1String(kSampleOwnStoreSlug); });
             // The own store has to be among those followed; `own` is dereferenced from here on,
             // so not finding it ends the check.
             ASSERT_NE(own, followed.end());
             EXPECT_EQ(own->isVerified, verified);
             // A search by name may bring up other stores, so hits are picked by slug and only the
             // own store's mark is compared.
             for (const ShowroomHit& h : runTask(directory->search(own->businessName)))
                 if (h.businessSlug == QLatin1String(kSampleOwnStoreSlug)) {
                     EXPECT_EQ(h.isVerified, verified);
                 }
             EXPECT_EQ(runTask(c.read(merchantStoreRepositoryProvider)->fetchPublicShowroom(QString::fromLatin1(kSampleOwnStoreSlug))).isVerified, verified);
             EXPECT_EQ(runTask(c.read(merchantRepositoryProvider)->fetchStats()).isVerified, verified);
         }},
        {"no sample contact carries the signed-in number",
         [](di::ProviderContainer& c) {
             // Both sides pass through `moneyIntentPhone`, so numbers are compared in one form and
             // not by how each was typed.
             const QString own = moneyIntentPhone(c.read(signedInPhoneProvider));
             const QList<platform::DeviceContact> book = runTask(c.read(platform::addressBookProvider)->contacts());
             EXPECT_GE(book.size(), 3);
             for (const platform::DeviceContact& k : book) {
                 EXPECT_FALSE(k.phones.isEmpty()) << k.displayName.toStdString();
                 for (const QString& phone : k.phones) EXPECT_NE(moneyIntentPhone(phone), own) << k.displayName.toStdString();
             }
         }},
        {"a clip's tile is headed as the page it opens, in both languages",
         [](di::ProviderContainer&) {
             // A world made in each language, as a start in it makes one.
             for (const char* lang : {"ar", "en"}) {
                 // The language is set before the world is built, because this check is about
                 // words fixed at that time as well as at reading. It makes its own worlds and
                 // leaves the one passed in unused.
                 RuntimeLocalizations::use(QString::fromLatin1(lang));
                 const auto world = agreesWorld();
                 const auto market = world->read(creatorRepositoryProvider);
                 for (const char* section : {"READY_CLIP", "PRODUCT_AD"}) {
                     const std::vector<ClipCard> cards = runTask(market->market(QString::fromLatin1(section), QString(), std::nullopt, std::nullopt));
                     EXPECT_FALSE(cards.empty()) << section;
                     for (const ClipCard& card : cards)
                         EXPECT_EQ(clipTileTexts(card).title, clip_detail::title(runTask(market->detail(card.id))))
                             << lang << " " << card.id.toStdString();
                 }
             }
             // The agreements after this one run in the same test, and its language guard acts
             // only at the end, so English is put back here.
             RuntimeLocalizations::use(QStringLiteral("en"));
         }},
        {"an invitation code made now is live",
         [](di::ProviderContainer& c) {
             const auto company = c.read(companyRepositoryProvider);
             const std::vector<CompanyMembership> mine = runTask(company->fetchMine());
             ASSERT_FALSE(mine.empty());
             // The invitation is made for the first company the person belongs to, hence the check
             // above that there is one.
             const CompanyInvite invite = runTask(company->invite(mine.front().id, QStringLiteral("01112223334"), CompanyRole::viewer));
             const QDateTime until = QDateTime::fromString(invite.expiresAt.value_or(QString()), Qt::ISODate);
             // A missing or unreadable expiry gives an invalid date, which stops the check here
             // instead of being compared with the present.
             ASSERT_TRUE(until.isValid()) << invite.expiresAt.value_or(QString()).toStdString();
             EXPECT_GT(until, QDateTime::currentDateTimeUtc());
         }},
    };
    const struct {
        const char* phone;
        int kycLevel;
    } worlds[] = {{"+201001234567", 0}, {"+201112223334", 1}};
    for (const auto& w : worlds)
        for (const Agreement& a : agreements) {
            SCOPED_TRACE(std::string(a.what) + ", signed in as " + w.phone + (w.kycLevel ? ", verified" : ""));
            // A new container for each agreement in each world, 20 in all for ten agreements and
            // two worlds. A check that changes something, as the invitation does, cannot colour
            // the next.
            auto c = agreesWorldOf(QString::fromLatin1(w.phone), w.kycLevel);
            a.check(*c);
        }
}

// Money sent to one's own number is refused, however the number is typed, and nothing moves;
// to another number it goes.
TEST(SampleWorldAgrees, MoneySentToOnesOwnNumberIsRefused) {
    auto c = agreesWorldOf(QStringLiteral("+201001234567"));
    const auto send = c->read(walletSendRepositoryProvider);
    const std::shared_ptr<SampleWorld> world = c->read(sampleWorldProvider);
    const qint64 before = world->availableMinor();
    int n = 0;
    // The signed-in number in five spellings: with the leading zero, with the country code and
    // spaces, without the zero, in Arabic-Indic digits, and with 00 before the country code. A
    // comparison of the raw text would let all five through.
    for (const char* own : {"01001234567", "+20 100 123 4567", "1001234567", "٠١٠٠١٢٣٤٥٦٧", "0020 1001234567"}) {
        SCOPED_TRACE(own);
        try {
            // Each attempt gets its own mark, `self-1` to `self-5`, so no attempt repeats an
            // earlier request. The number is read as UTF-8 because one spelling is not in Latin
            // digits.
            runTask(send->send(WalletSendRequest{QStringLiteral("10"), QStringLiteral("self-%1").arg(++n), {}, QStringLiteral("t"), QString::fromUtf8(own)}));
            ADD_FAILURE() << "a send to the person's own number went through";
        } catch (const WalletSendException& e) {
            EXPECT_EQ(e.code(), QStringLiteral("cannot_send_to_self"));
            EXPECT_EQ(e.moneyOutcome(), MoneyOutcome::refused);
        }
        // Checked after each attempt and not once at the end, so the trace names the spelling that
        // moved money.
        EXPECT_EQ(world->availableMinor(), before);
    }
    // The counterpart: the same kind of request to someone else must go through, or a wallet that
    // refused everything would pass. An amount of 5 takes 500 from the balance, which is kept in
    // hundredths, and nothing on top.
    runTask(send->send(WalletSendRequest{QStringLiteral("5"), QStringLiteral("other"), {}, QStringLiteral("t"), QStringLiteral("01009998887")}));
    EXPECT_EQ(world->availableMinor(), before - 500);
}
