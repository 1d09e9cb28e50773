/*
 * Checks the contract list controller, the error texts and the display labels by running
 * coroutines to completion with runTask. The controller tests share one shape: a scripted
 * repository sits behind a ContractCenterController, a failure is armed on it, an action runs, and
 * then the controller's state and the repository's call counts are compared. Failures that are not
 * armed fall through to the mock's own behaviour, so created or signed contracts show up in later
 * fetches. The text tests instead depend on process-wide state, the runtime language and the
 * remembered server refusals, which has to be set before the lookups.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/features/contracts/data/mock_contract_repository.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// The samples, with failures that a test queues per operation and a count of calls.
class ScriptedContractRepository : public MockContractRepository {
public:
    // One entry is consumed per fetch, from the front. An empty optional scripts a fetch that
    // succeeds, and so does an exhausted queue. The other failures below are not consumed: they
    // stay armed until the test resets them.
    std::deque<std::optional<QString>> listFailures;
    std::optional<QString> createFailure;
    std::optional<QString> sendFailure;
    std::optional<QString> signFailure;
    std::optional<QString> shareToken;  // what creation answers
    bool otherError = false;
    int lists = 0;
    int sends = 0;

    QCoro::Task<std::vector<Contract>> fetchContracts() override {
        ++lists;
        std::optional<QString> failure;
        // The entry is popped before either throw, so a fetch that fails still uses up its place
        // in the queue. Because this is a coroutine, the exception reaches the caller when the
        // task is awaited, not at the call itself.
        if (!listFailures.empty()) {
            failure = listFailures.front();
            listFailures.pop_front();
        }
        // Deliberately a type other than ContractException, to reach the controller's handling of
        // unexpected errors. It takes precedence over a queued failure.
        if (otherError) throw std::runtime_error("boom");
        if (failure) throw ContractException(*failure);
        auto t = MockContractRepository::fetchContracts();
        co_return co_await std::move(t);
    }
    QCoro::Task<ContractCreateResult> createContract(ContractCreateDraft draft) override {
        if (createFailure) throw ContractException(*createFailure);
        auto t = MockContractRepository::createContract(std::move(draft));
        ContractCreateResult r = co_await std::move(t);
        // Overwrites whatever the mock answered, even with an empty optional, so the test alone
        // decides whether creation yields a token.
        r.shareToken = shareToken;
        co_return r;
    }
    QCoro::Task<void> sendContract(QString id) override {
        // Counted before the failure check, so a refused send is still an attempt.
        ++sends;
        if (sendFailure) throw ContractException(*sendFailure);
        auto t = MockContractRepository::sendContract(id);
        co_await std::move(t);
    }
    QCoro::Task<ContractSignOutcome> signContract(QString id, QString code) override {
        if (signFailure) throw ContractException(*signFailure);
        auto t = MockContractRepository::signContract(id, code);
        co_return co_await std::move(t);
    }
};

ContractCreateDraft centerDraft() {
    ContractCreateDraft d;
    d.templateCode = QStringLiteral("SERVICE");
    d.title = QStringLiteral("Logo design");
    return d;
}

}  // namespace

TEST(ContractCenter, LoadKeepsTheListThroughLoadingAndErrors) {
    auto repo = std::make_shared<ScriptedContractRepository>();
    auto center = std::make_shared<ContractCenterController>(repo);
    std::vector<ContractCenterState> seen;
    // Records each new state, since the loading state is already gone when runTask returns.
    center->addListener([&](const ContractCenterState&, const ContractCenterState& next) { seen.push_back(next); });
    runTask(center->load());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].status, ContractCenterStatus::loading);
    EXPECT_EQ(seen[1].status, ContractCenterStatus::loaded);
    EXPECT_EQ(seen[1].contracts.size(), 1u);

    // The refresh below takes the refusal and the load after it takes the empty entry, which means
    // success.
    repo->listFailures = {QStringLiteral("CONTRACT_NO_ACCESS"), std::nullopt};
    runTask(center->refresh());
    EXPECT_EQ(center->state().status, ContractCenterStatus::error);
    EXPECT_EQ(center->state().errorCode, QStringLiteral("CONTRACT_NO_ACCESS"));
    // The contract fetched earlier survives the failed refresh.
    EXPECT_EQ(center->state().contracts.size(), 1u);
    // Clearing makes seen[0] the first state of the second load. That state still carries the old
    // error code; only the successful result removes it.
    seen.clear();
    runTask(center->load());
    EXPECT_EQ(seen[0].status, ContractCenterStatus::loading);
    EXPECT_EQ(seen[0].errorCode, QStringLiteral("CONTRACT_NO_ACCESS"));
    EXPECT_FALSE(center->state().errorCode);

    repo->otherError = true;
    runTask(center->refresh());
    // An exception without a contract code is reported under this fixed code.
    EXPECT_EQ(center->state().errorCode, QStringLiteral("contract_center_failed"));
}

TEST(ContractCenter, CreateAndSendOutcomes) {
    auto repo = std::make_shared<ScriptedContractRepository>();
    auto center = std::make_shared<ContractCenterController>(repo);

    repo->shareToken = QStringLiteral("tok");
    // With a share token the flow stops after creation and waits for the invite, so no send is
    // attempted.
    ContractCreateFlowOutcome withToken = runTask(center->createAndSend(centerDraft()));
    EXPECT_FALSE(withToken.sent);
    EXPECT_TRUE(withToken.awaitsInvite());
    EXPECT_EQ(repo->sends, 0);
    // Nothing called load() on this controller, so the two contracts, one sample and one created,
    // come from the refresh inside createAndSend.
    EXPECT_EQ(center->state().contracts.size(), 2u);

    repo->shareToken.reset();
    repo->sendFailure = QStringLiteral("CONTRACT_WRONG_STATE");
    const int listsBefore = repo->lists;
    ContractCreateFlowOutcome unsent = runTask(center->createAndSend(centerDraft()));
    EXPECT_FALSE(unsent.sent);
    EXPECT_FALSE(unsent.awaitsInvite());
    // A failed send does not throw here: the contract already exists, so the flow reports it as
    // unsent and refreshes once, giving three contracts.
    EXPECT_EQ(repo->lists, listsBefore + 1);
    EXPECT_EQ(center->state().contracts.size(), 3u);

    repo->sendFailure.reset();
    EXPECT_TRUE(runTask(center->createAndSend(centerDraft())).sent);

    repo->createFailure = QStringLiteral("TEMPLATE_NOT_FOUND");
    const int lists = repo->lists;
    // A failed creation does reach the caller, and the list is not fetched because nothing
    // changed.
    EXPECT_THROW(runTask(center->createAndSend(centerDraft())), ContractException);
    EXPECT_EQ(repo->lists, lists);
}

TEST(ContractCenter, ActionsMarkBusyAndRefreshOnlyOnSuccess) {
    auto repo = std::make_shared<ScriptedContractRepository>();
    auto center = std::make_shared<ContractCenterController>(repo);
    runTask(center->load());
    const QString id = QStringLiteral("contract-demo-1");
    bool sawBusy = false;
    center->addListener([&](const ContractCenterState&, const ContractCenterState& next) {
        // The busy mark is set and removed within one action, so only a listener can observe it.
        if (next.busyContractIds.contains(id)) sawBusy = true;
    });
    repo->signFailure = QStringLiteral("OTP_INVALID_OR_EXPIRED");
    int lists = repo->lists;
    // Caught by hand, as EXPECT_THROW would not let the code be examined.
    try {
        runTask(center->signContract(id, QStringLiteral("907315")));
        FAIL() << "no failure";
    } catch (const ContractException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("OTP_INVALID_OR_EXPIRED"));
    }
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(center->state().busyContractIds.isEmpty());
    EXPECT_EQ(repo->lists, lists);

    repo->signFailure.reset();
    EXPECT_TRUE(runTask(center->signContract(id, QStringLiteral("907315"))).contractNowActive);
    EXPECT_EQ(repo->lists, lists + 1);
    EXPECT_EQ(center->state().activeCount(), 1);
    EXPECT_EQ(center->state().pendingCount(), 0);

    // The development code passes through without a refresh.
    lists = repo->lists;
    EXPECT_EQ(runTask(center->requestSignOtp(id)), QStringLiteral("907315"));
    EXPECT_EQ(repo->lists, lists);
    EXPECT_THROW(runTask(center->cancelContract(QStringLiteral("missing"))), ContractException);
    // The unknown id makes the action fail, yet its busy mark must still be cleared.
    EXPECT_TRUE(center->state().busyContractIds.isEmpty());
}

TEST(ContractCenter, AnActionAfterDisposalStillAnswersItsCaller) {
    auto repo = std::make_shared<ScriptedContractRepository>();
    auto center = std::make_shared<ContractCenterController>(repo);
    auto task = center->sendContract(QStringLiteral("contract-demo-1"));
    // Drops the test's own reference before the task is awaited. The task must still complete
    // without throwing.
    center.reset();
    runTask(std::move(task));
    EXPECT_GE(repo->sends, 1);
}

// A frozen contract counts as neither active nor pending, so four contracts give 1 and 2.
TEST(ContractCounts, ActiveAndPendingOnly) {
    ContractCenterState s;
    for (ContractStatus st : {ContractStatus::active, ContractStatus::frozen, ContractStatus::pending, ContractStatus::pending}) {
        Contract c;
        c.status = st;
        s.contracts.push_back(c);
    }
    EXPECT_EQ(s.activeCount(), 1);
    EXPECT_EQ(s.pendingCount(), 2);
}

TEST(ContractErrorTexts, TableThenTaughtThenGeneric) {
    // Remembered refusals outlive a test, so they are cleared on entry and again at the end.
    ServerRefusals::resetForTests();
    const AppLocalizationsEn en;
    const AppLocalizationsAr ar;
    struct Case {
        const char* code;
        const char* of;  // English, screen texts
        const char* own; // English, the feature's own catalogue
    };
    // A suffix after the colon is ignored, as in CONTRACT_WRONG_STATE:ACTIVE, while lookup is
    // case-sensitive, so the lowercase code gets the generic text. The two catalogues differ in
    // coverage: MILESTONE_SELF_APPROVAL has a text in the first and falls back to the generic one
    // in the second.
    const Case cases[] = {
        {"CONTRACT_WRONG_STATE:ACTIVE", "The contract's current status does not allow this action.",
         "The current contract status does not allow this action."},
        {"contract_wrong_state", "The operation could not be completed. Please try again.", "The operation could not be completed. Try again."},
        {"MILESTONE_SELF_APPROVAL", "Whoever delivered cannot approve it — approval belongs to the other party.",
         "The operation could not be completed. Try again."},
        {"OTP_RATE_LIMITED", "Too many codes requested — wait a moment and try again.",
         "You requested too many codes. Wait a moment, then try again."},
        {"CONTRACT_INVITE_TAKEN", "Someone else has already joined this contract", "The operation could not be completed. Try again."},
        {"contract_failed", "The operation could not be completed. Please try again.", "The operation could not be completed. Try again."},
        {"contract_network_error", "Could not reach the server. Please try again.", "Could not connect to the server. Try again."},
    };
    RuntimeLocalizations::use(QStringLiteral("en"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(contractErrorMessageOf(en, QString::fromLatin1(c.code)), QString::fromUtf8(c.of));
        // Despite its suffix, this function follows the runtime language, which is English here.
        EXPECT_EQ(contractErrorMessageAr(QString::fromLatin1(c.code)), QString::fromUtf8(c.own));
    }
    ServerRefusals::rememberFrom(
        json::parse(R"({"error":{"code":"CONTRACT_SEALED","display":{"ar":"مختوم","en":"Sealed"}}})").value);
    EXPECT_EQ(contractErrorMessageAr(QStringLiteral("CONTRACT_SEALED")), QStringLiteral("Sealed"));
    // The passed localization picks the display text, so Arabic is returned while the runtime
    // language is still English.
    EXPECT_EQ(contractErrorMessageOf(ar, QStringLiteral("CONTRACT_SEALED")), QStringLiteral("مختوم"));
    // The table wins over a taught text.
    ServerRefusals::rememberFrom(
        json::parse(R"({"error":{"code":"NOT_A_PARTY","display":{"ar":"س","en":"Server text"}}})").value);
    EXPECT_EQ(contractErrorMessageOf(en, QStringLiteral("NOT_A_PARTY")), QStringLiteral("You are not a party to this contract."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(contractErrorMessageOf(ar, QStringLiteral("OTP_RATE_LIMITED")), QStringLiteral("طلبت أكوادًا كثيرة — انتظر قليلًا ثم أعد المحاولة."));
    EXPECT_EQ(contractErrorMessageAr(QStringLiteral("nothing")), QStringLiteral("تعذر إتمام العملية. حاول مرة أخرى."));
    ServerRefusals::resetForTests();
}

TEST(ContractLabels, DatesAmountsAndTones) {
    EXPECT_EQ(contractDateLabel(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(contractDateLabel(QDateTime(QDate(2027, 3, 7), QTime(12, 0))), QStringLiteral("07/03/2027"));
    const AppLocalizationsEn en;
    const AppLocalizationsAr ar;
    // The amount is a whole number of hundredths: 250000 becomes 2,500.00.
    EXPECT_EQ(contractAmountLabelOf(en, QStringLiteral("250000")), QStringLiteral("2,500.00 EGP"));
    EXPECT_EQ(contractAmountLabelOf(ar, QStringLiteral("250000")), QStringLiteral("2,500.00 جنيه مصري"));
    // Text that is not a whole number gives no label at all, which includes blanks and the decimal
    // 12.5.
    for (const char* bad : {"abc", "", " ", "12.5"}) EXPECT_FALSE(contractAmountLabel(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(contractAmountLabel(std::nullopt));
    // Compares tones with each other, so the palette can change as long as these pairs stay alike.
    EXPECT_EQ(contractStatusTone(ContractStatus::frozen), contractStatusTone(ContractStatus::pending));
    EXPECT_EQ(contractStatusTone(ContractStatus::terminated), contractStatusTone(ContractStatus::unknown));
}
