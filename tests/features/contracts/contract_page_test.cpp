/*
 * Checks the contract page's rules and its state object against scripted doubles in memory. The
 * rule tests pass plain records to free functions such as flagsOf, sectionsOf and escrowViewOf and
 * compare the sections, buttons and texts that come back. The flow tests build a PageRig, script
 * its repositories and its UI, run load() and then one action at a time through runTask, and read
 * what the doubles recorded. Expected texts are English while the runtime language is shared by
 * the whole process, so PageRig switches to English when built and to Arabic when destroyed.
 */
#include <gtest/gtest.h>

#include "app/core/money/money_intents.h"
#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/network_providers.h"
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_detail_state.h"
#include "app/features/contracts/presentation/widgets/contract_proof_file_card.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using namespace contract_page;

namespace {

const QString kMe = QStringLiteral("me");
const QString kOther = QStringLiteral("other");

// The id kMe is party A and kOther is party B, and the tables below rely on that. Passing false
// for withAmount leaves the amount unset, which makes a contract with nothing to hold in escrow.
Contract pageContract(ContractStatus status, bool withAmount = true) {
    Contract c;
    c.id = QStringLiteral("c-1");
    c.contractNumber = QStringLiteral("KC-1");
    c.title = QStringLiteral("Boxes");
    c.status = status;
    c.templateCode = QStringLiteral("SUPPLY");
    if (withAmount) c.amountMinor = QStringLiteral("125000");
    c.partyAId = kMe;
    c.partyBId = kOther;
    return c;
}

// The party records copy their user ids from the contract. A test that clears partyBId must do so
// before calling this, and then gets a detail whose party B has no user either.
ContractDetail pageDetail(const Contract& c, const QString& creator = kMe) {
    ContractDetail d;
    d.contract = c;
    d.creatorId = creator;
    d.body = QStringLiteral("Body text");
    ContractParty a{ContractPartyRole::partyA, QStringLiteral("A"), std::nullopt, c.partyAId, std::nullopt};
    ContractParty b{ContractPartyRole::partyB, QStringLiteral("B"), std::nullopt, c.partyBId, std::nullopt};
    d.parties = {a, b};
    return d;
}

// Tells only whether a section is present. Where the order or the full set matters, a test
// compares the whole vector instead.
bool has(const std::vector<Section>& s, Section x) { return std::find(s.begin(), s.end(), x) != s.end(); }

// The page's repository: a detail to answer with, failures a test sets and the calls it counts.
class PageContracts : public MockContractRepository {
public:
    // Read afresh on every fetch, so a change made here between two loads shows up at the next
    // reload.
    ContractDetail detail;
    // A test takes this count after load() and compares it later to see whether an action reloaded
    // the page.
    int fetches = 0;
    std::optional<QString> milestoneFailure;
    // The id of the deal behind the contract. While it is unset ensureEscrow throws, so a rig that
    // does not set it goes through the failed escrow load.
    std::optional<QString> ensureAnswer;
    int ensures = 0;
    // The fee deal's id and the price the server really asks. The price starts equal to the one
    // fetchWitnessService gives, so a test changes priceMinor here to make the two differ.
    CertifiedWitnessRequest certified{QStringLiteral("fee-1"), QStringLiteral("9900"), QStringLiteral("Certified")};
    // Runs inside fetchContract, after the count and before the answer, which lets a test look at
    // the page's state in the middle of a reload.
    std::function<void()> onFetch;
    QCoro::Task<ContractDetail> fetchContract(QString) override {
        ++fetches;
        if (onFetch) onFetch();
        co_return ContractDetail(detail);
    }
    QCoro::Task<void> updateMilestone(QString, QString, QString) override {
        if (milestoneFailure) throw ContractException(*milestoneFailure);
        co_return;
    }
    QCoro::Task<QString> proposeAmendment(QString, QString, QString) override { co_return QStringLiteral("c-9"); }
    QCoro::Task<std::optional<QString>> ensureEscrow(QString) override {
        ++ensures;
        if (!ensureAnswer) throw ContractException(QStringLiteral("contract_network_error"));
        co_return std::optional<QString>(ensureAnswer);
    }
    QCoro::Task<WitnessServiceInfo> fetchWitnessService() override {
        co_return WitnessServiceInfo{true, QStringLiteral("9900"), QStringLiteral("Certified")};
    }
    QCoro::Task<CertifiedWitnessRequest> requestCertifiedWitness(QString) override { co_return CertifiedWitnessRequest(certified); }
    QStringList terminationKeys;
    std::optional<MoneyOutcome> terminationFails;
    // The key is noted before the failure is thrown, so a failed attempt counts too and its key
    // can be compared with the key of the retry.
    QCoro::Task<void> acceptTermination(QString, QString key) override {
        terminationKeys << key;
        if (terminationFails) throw ContractException(QStringLiteral("contract_failed"), terminationFails);
        co_return;
    }
};

// Puts failures and key records on top of the mock deals. The deals themselves live in the base
// class: a test opens one there, and a call that is not made to fail is passed on to it.
class PageDeals : public MockContractEscrowDeals {
public:
    QStringList keys;
    std::optional<QString> fundFailure;
    // Read only when fundFailure is set. It tells the page whether the payment was surely refused
    // or its fate is unknown, and that decides what happens to the key.
    MoneyOutcome fundOutcome = MoneyOutcome::refused;
    bool readBackFails = false;
    QStringList confirmKeys;
    std::optional<MoneyOutcome> confirmFails;  // refused, unknown, or done with a failed read-back
    QCoro::Task<Trade> confirmProduct(QString id, QString key) override {
        confirmKeys << key;
        // Unlike the read-back failure in fundTrade, this one throws without calling the base
        // class, so the stored deal keeps its status although the page is told that the write went
        // through.
        if (confirmFails == MoneyOutcome::done) throw TradeRefetchFailed(QStringLiteral("trade_failed"));
        if (confirmFails) throw TradeException(QStringLiteral("trade_failed"), confirmFails);
        auto t = MockContractEscrowDeals::confirmProduct(id, key);
        co_return co_await std::move(t);
    }
    QCoro::Task<Trade> fundTrade(QString id, QString key, QString token) override {
        keys << key;
        if (fundFailure) throw TradeException(*fundFailure, fundOutcome);
        // The base class pays first and the exception comes afterwards: the stored deal really is
        // funded and only the answer is lost. Throwing before the call would test a different
        // case.
        if (readBackFails) {
            auto t = MockContractEscrowDeals::fundTrade(id, key, token);
            co_await std::move(t);
            throw TradeRefetchFailed(QStringLiteral("trade_failed"));
        }
        auto t = MockContractEscrowDeals::fundTrade(id, key, token);
        co_return co_await std::move(t);
    }
};

class PageWallet : public MockWalletAuthRepository {
public:
    // The first value says whether a PIN exists and the second whether it is locked: {true, true}
    // stops a payment, and {false, false} leads to creating a PIN.
    WalletAuthStatus status{true, false, std::nullopt};
    QStringList pinsSet;
    std::optional<QString> issueFailure;
    QCoro::Task<WalletAuthStatus> fetchStatus() override { co_return WalletAuthStatus(status); }
    // Only records the PIN. The status stays as the test set it, so a later fetchStatus still
    // reports no PIN unless the test changes it.
    QCoro::Task<> setPin(QString pin) override {
        pinsSet << pin;
        co_return;
    }
    // Ignores the amount, the ids and the PIN it is given, so a wrong PIN has to be played through
    // issueFailure.
    QCoro::Task<QString> issueTradePayAuthorization(MinorUnits, QString, QString) override {
        if (issueFailure) throw WalletAuthException(*issueFailure);
        co_return QStringLiteral("token");
    }
};

// Plays the user. Every question is answered at once from values set beforehand, so a flow runs to
// its end without waiting, and the messages, dialog titles and opened contracts are kept in order
// for the checks.
class PageUi : public ContractDetailUi {
public:
    QStringList snacks;
    QStringList dialogs;
    std::vector<bool> answers;  // confirm answers in order; yes when run out
    // Resetting it plays a user who closes the PIN sheet without entering anything.
    std::optional<QString> pin = QStringLiteral("123456");
    // One entry for each time the PIN sheet opens, true when it asks for a new PIN. An empty list
    // therefore proves that a flow stopped before the sheet.
    std::vector<bool> pinModes;
    std::optional<ContractAmendmentInput> amendment;
    QStringList opened;
    void showSnack(const QString& t) override { snacks << t; }
    // The title is recorded even when the answer is no, so the size of dialogs counts questions
    // asked, not questions accepted.
    QCoro::Task<bool> confirm(ContractPageDialog d) override {
        dialogs << d.title;
        if (answers.empty()) co_return true;
        const bool a = answers.front();
        answers.erase(answers.begin());
        co_return a;
    }
    // The sheets that no test here drives answer as if the user had dismissed them: this one, the
    // termination reason, signing and the invitation.
    QCoro::Task<std::optional<QString>> askWitnessPhone() override { co_return std::nullopt; }
    QCoro::Task<std::optional<ContractAmendmentInput>> askAmendment(QString) override { co_return std::optional<ContractAmendmentInput>(amendment); }
    QCoro::Task<std::optional<QString>> askTerminationReason() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> enterWalletPin(bool create) override {
        pinModes.push_back(create);
        co_return std::optional<QString>(pin);
    }
    QCoro::Task<std::optional<ContractSignOutcome>> signSheet(QString, QString) override { co_return std::nullopt; }
    QCoro::Task<bool> inviteSheet(QString, QString, QString, std::optional<QString>) override { co_return false; }
    QCoro::Task<void> verifyIdentity(QString) override { co_return; }
    QCoro::Task<void> share(QString) override { co_return; }
    QCoro::Task<void> presentPrintCopy(QString, QString) override { co_return; }
    void openContract(const QString& id) override { opened << id; }
    void openTrade(const Trade&) override {}
    void changed() override {}
};

// Wires one page to its doubles. The state holds a plain pointer to ui, so it is declared last:
// members are destroyed in reverse order, and the state goes while ui and the repositories still
// exist.
struct PageRig {
    std::shared_ptr<PageContracts> contracts = std::make_shared<PageContracts>();
    std::shared_ptr<PageDeals> deals = std::make_shared<PageDeals>();
    std::shared_ptr<PageWallet> wallet = std::make_shared<PageWallet>();
    PageUi ui;
    ContractDetailDeps deps;
    std::unique_ptr<ContractDetailState> state;

    explicit PageRig(ContractDetail detail) {
        RuntimeLocalizations::use(QStringLiteral("en"));
        // The detail has to be in place before the first load. The constructor does not load
        // anything itself, so each test calls load() when its script is ready.
        contracts->detail = std::move(detail);
        deps.contracts = contracts;
        deps.center = std::make_shared<ContractCenterController>(contracts);
        deps.trades = deals;
        deps.walletAuth = wallet;
        deps.user = {kMe, QStringLiteral("+201000000111")};
        // Kept in deps and not in the page state, so the same object serves the state that
        // reopen() builds. That is what a payment key needs to outlive a closed page.
        deps.intents = std::make_shared<MoneyIntents>();
        state = std::make_unique<ContractDetailState>(QStringLiteral("c-1"), std::nullopt, deps, &ui);
    }
    // The page closed and opened again in the same session.
    void reopen() {
        // Everything held only by the old state is lost here, while deps and the doubles stay.
        // Whatever is still known after this call was kept outside the page.
        state = std::make_unique<ContractDetailState>(QStringLiteral("c-1"), std::nullopt, deps, &ui);
        runTask(state->load());
    }
    ~PageRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

// Which sections and buttons a (status, role) pair gets.
TEST(ContractPageRules, SectionsByStatusAndRole) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // One contract status seen by one user, with the signing button and the sections or flags
    // expected for that pair.
    struct Row {
        ContractStatus status;
        QString user;
        bool creatorIsUser;
        SigningButton signing;
        bool escrow, witnessRow, cancel, amendment, termination, proof;
    };
    // The id "witness" belongs to neither party, so its rows show what an outsider gets: on an
    // active contract the escrow section but no amendment, termination or proof files. The two
    // party rows for a draft differ by creator, who signs and sends while the other side just
    // signs. Completed keeps escrow and proof files but drops the changes, and cancelled keeps
    // only the proof files among the sections checked here.
    const Row rows[] = {
        {ContractStatus::draft, kMe, true, SigningButton::signAndSend, false, true, true, false, false, false},
        {ContractStatus::draft, kOther, false, SigningButton::sign, false, true, true, false, false, false},
        {ContractStatus::draft, QStringLiteral("witness"), false, SigningButton::none, false, true, false, false, false, false},
        {ContractStatus::pending, kOther, false, SigningButton::sign, false, true, true, false, false, true},
        {ContractStatus::active, kMe, true, SigningButton::none, true, false, false, true, true, true},
        {ContractStatus::active, QStringLiteral("witness"), false, SigningButton::none, true, false, false, false, false, false},
        {ContractStatus::completed, kOther, false, SigningButton::none, true, false, false, false, false, true},
        {ContractStatus::cancelled, kMe, true, SigningButton::none, false, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        // Both traces are needed to find a failing row, because draft and active appear with more
        // than one user.
        SCOPED_TRACE(int(r.status));
        SCOPED_TRACE(r.user.toStdString());
        const Contract c = pageContract(r.status);
        // When the row's user is not the creator, the creator is a third id, so being a party
        // cannot be mistaken for having created the contract.
        PageInputs in{c, pageDetail(c, r.creatorIsUser ? r.user : QStringLiteral("someone")), {r.user, {}}, std::nullopt, false};
        // The amount text fits the contract's 125000 minor units: divided by 100 that is 1,250.00.
        const Flags f = flagsOf(c, in.detail, in.user, ContractRoleLabels::forTemplate(c.templateCode), QStringLiteral("1,250.00 EGP"));
        const std::vector<Section> s = sectionsOf(in, f);
        EXPECT_EQ(signingButtonOf(f), r.signing);
        EXPECT_EQ(has(s, Section::escrow), r.escrow);
        EXPECT_EQ(has(s, Section::witnessRow), r.witnessRow);
        // Read from the flags, since this column is about a permission and not about a section of
        // its own.
        EXPECT_EQ(f.canCancelOrDecline, r.cancel);
        EXPECT_EQ(has(s, Section::proposeAmendment), r.amendment);
        EXPECT_EQ(has(s, Section::terminationNormal), r.termination);
        EXPECT_EQ(has(s, Section::proofFiles), r.proof);
    }
}

// Covers states that a status and a role alone do not settle: a missing second party, a detail
// that has not arrived, an amendment under way and a termination request from either side.
TEST(ContractPageRules, AwaitingPartyPendingAmendmentAndIncomingTermination) {
    Contract draft = pageContract(ContractStatus::draft);
    // Done before pageDetail runs, so the contract and the party record agree that nobody holds
    // the second role yet.
    draft.partyBId.reset();
    const ContractRoleLabels labels = ContractRoleLabels::forTemplate(draft.templateCode);
    PageInputs in{draft, pageDetail(draft), {kMe, {}}, std::nullopt, false};
    Flags f = flagsOf(draft, in.detail, in.user, labels, std::nullopt);
    EXPECT_TRUE(f.awaitsParty);
    EXPECT_EQ(f.missingRoleLabel, labels.partyB);
    EXPECT_EQ(signingButtonOf(f), SigningButton::none);  // nobody signs before the party joined
    EXPECT_TRUE(has(sectionsOf(in, f), Section::awaitsParty));

    // Before the detail arrives only what the list record shows.
    PageInputs bare{draft, std::nullopt, {kMe, {}}, std::nullopt, false};
    const std::vector<Section> bareSections = sectionsOf(bare, flagsOf(draft, std::nullopt, bare.user, labels, std::nullopt));
    // Compares the full vector, so an extra section or a changed order fails here as well.
    EXPECT_EQ(bareSections, (std::vector<Section>{Section::header, Section::signatures}));

    const Contract active = pageContract(ContractStatus::active);
    ContractDetail d = pageDetail(active);
    d.pendingAmendment = ContractLink{QStringLiteral("c-2"), QStringLiteral("KC-2"), std::nullopt};
    // The leading false means that the other party asked. That request moves the termination card
    // to the top, where the user is expected to answer it.
    d.terminationRequest = ContractTerminationRequest{false, QStringLiteral("we agree to stop")};
    PageInputs in2{active, d, {kMe, {}}, std::nullopt, false};
    f = flagsOf(active, d, in2.user, labels, QStringLiteral("x"));
    const std::vector<Section> s = sectionsOf(in2, f);
    EXPECT_TRUE(has(s, Section::pendingAmendment));
    EXPECT_FALSE(has(s, Section::proposeAmendment));
    EXPECT_TRUE(has(s, Section::terminationTop));
    EXPECT_FALSE(has(s, Section::terminationNormal));
    // The one who asked sees the card in its normal place.
    d.terminationRequest->requestedByMe = true;
    // sectionsOf reads the detail from in2 while flagsOf takes it as an argument, so the changed
    // record must reach both or they would judge different requests.
    in2.detail = d;
    f = flagsOf(active, d, in2.user, labels, QStringLiteral("x"));
    EXPECT_TRUE(has(sectionsOf(in2, f), Section::terminationNormal));
}

TEST(ContractPageRules, EscrowHintsAndButtons) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Row {
        TradeStatus status;
        bool payer;
        EscrowAction action;
        Tone tone;
    };
    // Where a step is open it belongs to one side: the payer funds and later confirms, and the
    // other side commits and delivers in between. The side that waits gets no action, but its tone
    // can differ, as with awaitingFunding: neutral for the payer, warning for the one waiting for
    // the money.
    const Row rows[] = {
        {TradeStatus::awaitingFunding, true, EscrowAction::fund, Tone::neutral},
        {TradeStatus::awaitingFunding, false, EscrowAction::none, Tone::warning},
        {TradeStatus::fundedAwaitingCommitment, false, EscrowAction::commit, Tone::success},
        {TradeStatus::fundedAwaitingCommitment, true, EscrowAction::none, Tone::success},
        {TradeStatus::active, false, EscrowAction::deliver, Tone::neutral},
        {TradeStatus::active, true, EscrowAction::none, Tone::neutral},
        {TradeStatus::inDelivery, true, EscrowAction::confirm, Tone::warning},
        {TradeStatus::conditionProofSubmitted, false, EscrowAction::none, Tone::warning},
        {TradeStatus::completed, true, EscrowAction::none, Tone::success},
        {TradeStatus::disputed, true, EscrowAction::none, Tone::danger},
        {TradeStatus::cancelled, false, EscrowAction::none, Tone::muted},
    };
    for (const Row& r : rows) {
        Trade t;
        t.status = r.status;
        // The arguments are, in order, whether the contract is frozen, the deal, whether loading
        // the deal failed and whether the user is the payer.
        const EscrowView v = escrowViewOf(false, t, false, r.payer);
        EXPECT_EQ(v.action, r.action) << int(r.status) << r.payer;
        EXPECT_EQ(v.tone, r.tone) << int(r.status) << r.payer;
        EXPECT_TRUE(v.openDeal);
    }
    Trade t;
    t.status = TradeStatus::awaitingFunding;
    // The same deal and payer gave a fund button in the first row. Freezing takes the action away
    // but keeps the way to the deal.
    const EscrowView frozen = escrowViewOf(true, t, false, true);
    EXPECT_EQ(frozen.action, EscrowAction::none);
    EXPECT_TRUE(frozen.openDeal);
    // Without a deal the failure flag decides: true offers a retry, and false shows the hint that
    // the deal is still being prepared.
    EXPECT_EQ(escrowViewOf(false, std::nullopt, true, true).action, EscrowAction::retry);
    EXPECT_EQ(escrowViewOf(false, std::nullopt, false, true).hint, QStringLiteral("Preparing the escrow deal behind this contract…"));
    EXPECT_EQ(escrowErrorMessage(QStringLiteral("INSUFFICIENT_BALANCE")),
              QStringLiteral("Your wallet balance does not cover the contract value — top up first, then pay"));
    // A code with no text of its own falls back to the server's message, while a known code has
    // its own text and needs none.
    EXPECT_EQ(walletAuthMessage(QStringLiteral("SOMETHING"), QStringLiteral("Server says no")), QStringLiteral("Server says no"));
    EXPECT_EQ(walletAuthMessage(QStringLiteral("WALLET_PIN_INVALID"), std::nullopt), QStringLiteral("Incorrect wallet PIN"));
    // The limit is 16 characters: a text of exactly 16 comes back whole, and one of 17 loses its
    // last character.
    EXPECT_EQ(annexFingerprint(QStringLiteral("0123456789abcdef")), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(annexFingerprint(QStringLiteral("0123456789abcdefX")), QStringLiteral("0123456789abcdef"));
    // Blanks at the ends do not count towards the minimum of 10. The first text has 10 digits
    // inside its blanks and passes; the second is 12 characters long but has only 9 digits.
    EXPECT_TRUE(longEnough(QStringLiteral("  0123456789 ")));
    EXPECT_FALSE(longEnough(QStringLiteral("012345678   ")));
}

TEST(ContractPageFlows, RunBusyShowsOneMessageAndReloadsOnlyOnSuccess) {
    PageRig rig(pageDetail(pageContract(ContractStatus::active)));
    runTask(rig.state->load());
    // Taken after load(), so the checks below measure only the fetches that the milestone action
    // causes.
    const int fetches = rig.contracts->fetches;
    rig.contracts->milestoneFailure = QStringLiteral("MILESTONE_SELF_APPROVAL");
    runTask(rig.state->moveMilestone(QStringLiteral("m-1"), QStringLiteral("APPROVED")));
    // Comparing the whole list, not just its last entry, proves that a failure shows exactly one
    // message.
    EXPECT_EQ(rig.ui.snacks, QStringList{QStringLiteral("Whoever delivered cannot approve it — approval belongs to the other party.")});
    EXPECT_EQ(rig.contracts->fetches, fetches);
    EXPECT_FALSE(rig.state->busy());

    rig.ui.snacks.clear();
    rig.contracts->milestoneFailure.reset();
    runTask(rig.state->moveMilestone(QStringLiteral("m-1"), QStringLiteral("APPROVED")));
    EXPECT_EQ(rig.ui.snacks, QStringList{QStringLiteral("Milestone updated.")});
    EXPECT_EQ(rig.contracts->fetches, fetches + 1);
    EXPECT_FALSE(rig.state->busy());
}

TEST(ContractPageFlows, EscrowLoadAsksForTheDealOnceAndShowsTheFailure) {
    PageRig rig(pageDetail(pageContract(ContractStatus::active)));
    runTask(rig.state->load());
    // One load asks once even though the request failed; another attempt is not made on its own.
    EXPECT_EQ(rig.contracts->ensures, 1);
    EXPECT_TRUE(rig.state->escrowLoadFailed());
    EXPECT_FALSE(rig.state->escrowDeal());

    // A contract without an amount never asks for a deal, and that must not be shown as a failed
    // load.
    PageRig noValue(pageDetail(pageContract(ContractStatus::active, false)));
    runTask(noValue.state->load());
    EXPECT_EQ(noValue.contracts->ensures, 0);
    EXPECT_FALSE(noValue.state->escrowLoadFailed());
}

TEST(ContractPageFlows, PaymentBranches) {
    PageRig rig(pageDetail(pageContract(ContractStatus::active)));
    rig.contracts->ensureAnswer = QStringLiteral("t-1");
    // The deal must be open before load() runs, since loading asks for t-1 and reads that deal.
    // The later steps need it in the state.
    rig.deals->open(QStringLiteral("t-1"), QStringLiteral("125000"));
    runTask(rig.state->load());
    ASSERT_TRUE(rig.state->escrowDeal());

    // Locked: stops before the PIN sheet.
    rig.wallet->status = {true, true, std::nullopt};
    runTask(rig.state->fundEscrow());
    EXPECT_TRUE(rig.ui.pinModes.empty());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("Your wallet PIN is temporarily locked — try again later"));

    // Dismissed sheet: no message, button usable again.
    rig.wallet->status = {true, false, std::nullopt};
    rig.ui.snacks.clear();
    rig.ui.pin.reset();
    runTask(rig.state->fundEscrow());
    EXPECT_TRUE(rig.ui.snacks.isEmpty());
    EXPECT_FALSE(rig.state->escrowBusy());

    // Authorization refused, then a refusal of the payment: each its own text.
    rig.ui.pin = QStringLiteral("123456");
    rig.wallet->issueFailure = QStringLiteral("INVALID_PIN");
    runTask(rig.state->fundEscrow());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("Incorrect wallet PIN"));
    rig.wallet->issueFailure.reset();
    rig.deals->fundFailure = QStringLiteral("INSUFFICIENT_FUNDS");
    // This is the first attempt that gets as far as fundTrade. The locked PIN, the dismissed sheet
    // and the refused authorization all stopped earlier and left no key.
    runTask(rig.state->fundEscrow());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("Your wallet balance does not cover the contract value — top up first, then pay"));

    // A lost answer (a time-out, a 5xx) says so and keeps the key: the next press is the same payment.
    rig.deals->fundFailure = QStringLiteral("trade_failed");
    rig.deals->fundOutcome = MoneyOutcome::unknown;
    runTask(rig.state->fundEscrow());
    EXPECT_EQ(rig.ui.snacks.back(), moneyOutcomeUnknownText());

    // No PIN yet: create one and pay with it.
    rig.deals->fundFailure.reset();
    rig.wallet->status = {false, false, std::nullopt};
    runTask(rig.state->fundEscrow());
    // True means that the sheet was opened to create a PIN, not to enter an existing one.
    EXPECT_EQ(rig.ui.pinModes.back(), true);
    EXPECT_EQ(rig.wallet->pinsSet, QStringList{QStringLiteral("123456")});
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("The contract value is held in escrow — the other party has been notified"));
    EXPECT_EQ(rig.state->escrowDeal()->status, TradeStatus::fundedAwaitingCommitment);
    // A refusal leaves nothing: the next payment had a new key, which the lost answer kept.
    ASSERT_EQ(rig.deals->keys.size(), 3);
    EXPECT_NE(rig.deals->keys[0], rig.deals->keys[1]);
    EXPECT_EQ(rig.deals->keys[1], rig.deals->keys[2]);
    EXPECT_FALSE(rig.state->escrowBusy());

    // Paid, but the deal could not be read back: shown as paid, and the next payment is a new one.
    PageRig again(pageDetail(pageContract(ContractStatus::active)));
    again.contracts->ensureAnswer = QStringLiteral("t-1");
    again.deals->open(QStringLiteral("t-1"), QStringLiteral("125000"));
    runTask(again.state->load());
    again.deals->readBackFails = true;
    runTask(again.state->fundEscrow());
    EXPECT_EQ(again.ui.snacks.back(), QStringLiteral("The contract value is held in escrow — the other party has been notified"));
    again.deals->readBackFails = false;
    runTask(again.state->fundEscrow());
    ASSERT_EQ(again.deals->keys.size(), 2);
    // A failed read-back still counts as a definite answer, so the key of the finished payment is
    // given up.
    EXPECT_NE(again.deals->keys[0], again.deals->keys[1]);
}

TEST(ContractPageFlows, EscrowReleaseAndTerminationKeepTheirKeyUntilADefiniteAnswer) {
    const QString released = QStringLiteral("The contract is complete — the funds were released to the other party");
    // Unknown is the only outcome that leaves the release open. Done and refused both settle it,
    // so for those two the second attempt has to carry a fresh key.
    for (MoneyOutcome first : {MoneyOutcome::unknown, MoneyOutcome::done, MoneyOutcome::refused}) {
        PageRig rig(pageDetail(pageContract(ContractStatus::active)));
        rig.contracts->ensureAnswer = QStringLiteral("t-1");
        rig.deals->open(QStringLiteral("t-1"), QStringLiteral("125000"));
        runTask(rig.state->load());
        const int fetches = rig.contracts->fetches;
        rig.deals->confirmFails = first;
        // After a lost answer the release stays blocked until the page has read the deal again.
        std::optional<bool> blockedWhileReloading;
        rig.contracts->onFetch = [&] { blockedWhileReloading = rig.state->escrowBusy(); };
        runTask(rig.state->confirmEscrow());
        // Removed so that the hook sees only the reload made by confirmEscrow and not the one that
        // reopen() makes below.
        rig.contracts->onFetch = nullptr;
        if (first == MoneyOutcome::unknown) { EXPECT_EQ(blockedWhileReloading, std::optional<bool>(true)); }
        // A lost answer says so; a write whose read-back failed is a release; both reload the page.
        if (first == MoneyOutcome::unknown) { EXPECT_EQ(rig.ui.snacks.back(), moneyOutcomeUnknownText()); }
        if (first == MoneyOutcome::done) { EXPECT_EQ(rig.ui.snacks.back(), released); }
        // A refusal changed nothing, so the page stays as it is. The other two outcomes may have
        // moved the deal and cost one more fetch.
        EXPECT_EQ(rig.contracts->fetches, fetches + (first == MoneyOutcome::refused ? 0 : 1));
        rig.deals->confirmFails.reset();
        // The condition is never true, so this only lets time pass. Two separate keys made within
        // the same millisecond could otherwise come out equal and fail the check for done and
        // refused.
        test_support::spinUntil([] { return false; }, 3);  // the key's format counts milliseconds
        // The second attempt comes from a new page state, so a key that is still the same was not
        // kept in the page itself.
        rig.reopen();
        runTask(rig.state->confirmEscrow());
        ASSERT_EQ(rig.deals->confirmKeys.size(), 2);
        EXPECT_TRUE(rig.deals->confirmKeys[0].startsWith(QStringLiteral("mobile-confirm-t-1-")));
        // One check for all three outcomes: the keys must be equal after unknown and must differ
        // after done and refused.
        EXPECT_EQ(rig.deals->confirmKeys[0] == rig.deals->confirmKeys[1], first == MoneyOutcome::unknown);
        EXPECT_FALSE(rig.state->escrowBusy());
    }

    // No deal id is set here, so the escrow load fails. Ending the contract by agreement has to
    // work regardless.
    PageRig rig(pageDetail(pageContract(ContractStatus::active)));
    runTask(rig.state->load());
    rig.contracts->terminationFails = MoneyOutcome::unknown;
    runTask(rig.state->acceptTermination());
    EXPECT_EQ(rig.ui.snacks.back(), moneyOutcomeUnknownText());
    rig.contracts->terminationFails.reset();
    rig.reopen();
    runTask(rig.state->acceptTermination());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("The contract was ended by agreement"));
    ASSERT_EQ(rig.contracts->terminationKeys.size(), 2);
    EXPECT_EQ(rig.contracts->terminationKeys[0], rig.contracts->terminationKeys[1]);
    EXPECT_FALSE(rig.state->busy());
}

TEST(ContractPageFlows, InvalidEscrowAmountStopsBeforeThePin) {
    // Zero is a readable number but nothing to pay, and the other two do not read as numbers. All
    // of them must end in the same message.
    for (const char* amount : {"0", "", "abc"}) {
        PageRig rig(pageDetail(pageContract(ContractStatus::active)));
        rig.contracts->ensureAnswer = QStringLiteral("t-1");
        // The bad amount sits on the deal while the contract still says 125000, so the check has
        // to look at the amount that would really be paid.
        rig.deals->open(QStringLiteral("t-1"), QString::fromLatin1(amount));
        runTask(rig.state->load());
        runTask(rig.state->fundEscrow());
        EXPECT_TRUE(rig.ui.pinModes.empty()) << amount;
        EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("Invalid escrow amount"));
    }
}

TEST(ContractPageFlows, CertifiedWitnessPaysTheServerPriceOnlyAfterConfirmingIt) {
    PageRig rig(pageDetail(pageContract(ContractStatus::pending)));
    runTask(rig.state->load());
    // load() brings the service and its shown price of 9900. The cases below compare the server's
    // price with that one.
    ASSERT_TRUE(rig.state->witnessService());

    // A price that does not read charges nothing.
    rig.contracts->certified.priceMinor = QStringLiteral("abc");
    runTask(rig.state->requestCertifiedWitness());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("The witness fee could not be read from the server"));
    EXPECT_TRUE(rig.ui.pinModes.empty());

    // A changed price is asked again; declining stops before the PIN.
    rig.contracts->certified.priceMinor = QStringLiteral("12000");
    rig.ui.dialogs.clear();
    // Yes to the shown price of 9900, then no to the changed price of 12000. Both answers are used
    // up here, so the last case falls back to yes.
    rig.ui.answers = {true, false};
    runTask(rig.state->requestCertifiedWitness());
    EXPECT_EQ(rig.ui.dialogs.size(), 2);
    EXPECT_TRUE(rig.ui.pinModes.empty());
    EXPECT_FALSE(rig.state->certifiedRequesting());

    // The shown price: one question, then the payment of the fee deal.
    rig.contracts->certified.priceMinor = QStringLiteral("9900");
    // The fee is paid through an escrow deal of its own, so a deal with the id from the request
    // has to exist before the payment.
    rig.deals->open(QStringLiteral("fee-1"), QStringLiteral("9900"));
    rig.ui.dialogs.clear();
    runTask(rig.state->requestCertifiedWitness());
    EXPECT_EQ(rig.ui.dialogs.size(), 1);
    // Counts over the whole test, so it also proves that the unreadable price and the declined
    // price never reached a payment.
    EXPECT_EQ(rig.deals->keys.size(), 1);
    EXPECT_TRUE(rig.ui.snacks.back().startsWith(QStringLiteral("The fee was paid and is held — Certified")));
}

TEST(ContractPageFlows, AmendmentOpensTheNewContract) {
    PageRig rig(pageDetail(pageContract(ContractStatus::active)));
    runTask(rig.state->load());
    // The description has 5 characters and the minimum is 10, so nothing is opened. The later
    // text, "price of boxes", has 14 and passes.
    rig.ui.amendment = ContractAmendmentInput{QString(), QStringLiteral("short")};
    runTask(rig.state->proposeAmendment());
    EXPECT_EQ(rig.ui.snacks.back(), QStringLiteral("What changed? (at least 10 characters)"));
    EXPECT_TRUE(rig.ui.opened.isEmpty());
    rig.ui.amendment = ContractAmendmentInput{QString(), QStringLiteral("price of boxes")};
    runTask(rig.state->proposeAmendment());
    // The page opens the id that the repository returned for the amendment, not the contract it
    // started from.
    EXPECT_EQ(rig.ui.opened, QStringList{QStringLiteral("c-9")});
}

TEST(ContractProofFiles, PriceLabelAndRefusalCode) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The price is in minor units: 250075 / 100 gives 2,500.75, with a comma between the thousands
    // and two decimals kept even when they are zero.
    EXPECT_EQ(contractProofPriceLabel(QStringLiteral("250075")), QStringLiteral("2,500.75 EGP"));
    EXPECT_EQ(contractProofPriceLabel(QStringLiteral("15000")), QStringLiteral("150.00 EGP"));
    // Unreadable: no purchase at a made-up price.
    EXPECT_FALSE(contractProofPriceLabel(QString()));
    EXPECT_FALSE(contractProofPriceLabel(QStringLiteral("abc")));
    // The code is taken out of a stored exception, which is how a failure can be passed on after
    // its catch block has ended.
    EXPECT_EQ(contractProofRefusalCode(std::make_exception_ptr(ContractException(QStringLiteral("PROOF_FILE_PRICE_CHANGED")))),
              QStringLiteral("PROOF_FILE_PRICE_CHANGED"));
    RuntimeLocalizations::use(QStringLiteral("ar"));

    // Mixes types on purpose: a flag sent as text, a price sent as a number, a list entry that is
    // not an object and a file with nothing but an id.
    const json::Value list = json::parse(QByteArrayLiteral(
        R"({"enabled":"true","price_minor":15000,"files":[{"id":"f1","proof_number":"PF-1","created_at":"2026-08-01T10:00:00Z"},7,{"id":"f2"}]})")).value;
    const ContractProofFilesDto d = ContractProofFilesDto::fromJson(list.toObject());
    EXPECT_TRUE(d.enabled);
    EXPECT_EQ(d.priceMinor, QStringLiteral("15000"));
    // The bare 7 is skipped without spoiling its neighbours, so two of the three entries remain.
    // The check is fatal because the lines below index the list.
    ASSERT_EQ(d.files.size(), 2u);
    EXPECT_TRUE(d.files[0].createdAt);
    EXPECT_FALSE(d.files[1].createdAt);
    // A missing number reads as an empty text, while a missing date stays unset.
    EXPECT_EQ(d.files[1].proofNumber, QString());
}
