/*
 * Covers how an activation state is read from JSON, fetched over HTTP and turned into what the
 * screens show. The reading tests parse literal JSON through the DTO into the domain state and
 * check its step list and current step. The repository test runs the same reading behind a fake
 * server and checks which error code each bad reply becomes. The last test fills states by hand
 * and checks which home card they lead to.
 */
#include <gtest/gtest.h>

#include "app/core/network/dio_client.h"
#include "app/features/activation/data/activation_repository.h"
#include "app/features/activation/presentation/activation_screens.h"
#include "support/fake_backend.h"

using test_support::runTask;

namespace {

// Takes the same two steps as real data, DTO first and then domain. A format error from either
// passes through to the caller, which lets the tests expect it on this one call.
ActivationState activationRead(const char* data) {
    return ActivationStateApiDto::fromJson(json::parse(data).value.toObject()).toDomain();
}

}  // namespace

TEST(ActivationState, TolerantReadersAndTheFallbackJourney) {
    const ActivationState empty = activationRead("{}");
    EXPECT_EQ(empty.stage, ActivationStage::unknown);
    EXPECT_EQ(empty.kycReviewState, KycReviewState::none);
    EXPECT_EQ(empty.totalSteps(), 8);
    // The current step is the first one that is not completed, whatever its status says. In the
    // fallback journey that is the eSIM check, marked info, and not the KYC step two places later
    // that is marked current.
    ASSERT_TRUE(empty.uiCurrentStep());
    EXPECT_EQ(empty.uiCurrentStep()->key, ActivationStepKey::esimCheck);
    EXPECT_EQ(empty.uiCurrentStep()->status, ActivationStepStatus::info);
    EXPECT_EQ(empty.uiCurrentStepNumber(), 1);
    const auto steps = empty.journeySteps();
    EXPECT_EQ(steps[2], (ActivationStep{ActivationStepKey::kyc, ActivationStepStatus::current}));
    EXPECT_EQ(steps[3], (ActivationStep{ActivationStepKey::ownership, ActivationStepStatus::upcoming}));

    struct IntCase {
        const char* json;
        qint64 level;
    };
    // Numbers are read leniently: text is trimmed and parsed, hex included (0x1F is 1 * 16 + 15 =
    // 31), fractions are cut (2.9 gives 2), negatives stay, and unreadable text or null gives 0.
    for (const auto& c : std::vector<IntCase>{{R"({"kyc_level":"2"})", 2}, {R"({"kyc_level":2.9})", 2}, {R"({"kyc_level":"abc"})", 0},
                                              {R"({"kyc_level":" 0x1F "})", 31}, {R"({"kyc_level":-3})", -3}, {R"({"kyc_level":null})", 0}})
        EXPECT_EQ(activationRead(c.json).kycLevel, c.level) << c.json;
    // Flags are strict where numbers are lenient: 1 and "true" do not count, a JSON true does.
    for (const char* flag : {R"({"has_number":1})", R"({"has_number":"true"})", R"({"has_number":null})"})
        EXPECT_FALSE(activationRead(flag).hasNumber) << flag;
    EXPECT_TRUE(activationRead(R"({"has_number":true})").hasNumber);
    // Stage names are matched with their case, so lower case gives unknown. A journey that is not
    // a list is replaced by the eight fallback steps.
    EXPECT_EQ(activationRead(R"({"activation_stage":"activated"})").stage, ActivationStage::unknown);
    EXPECT_EQ(activationRead(R"({"journey":{"key":"KYC"}})").totalSteps(), 8);
    // Three entries give two steps: the bare text is dropped, while an object with a key that is
    // not known stays as an unknown step.
    EXPECT_EQ(activationRead(R"({"journey":[{"key":"KYC","status":"current"},"x",{"key":"NEW_THING"}]})").journey,
              (std::vector<ActivationStep>{{ActivationStepKey::kyc, ActivationStepStatus::current},
                                           {ActivationStepKey::unknown, ActivationStepStatus::unknown}}));
    // An unknown name is tolerated but a wrong type is not: a number where a name belongs throws
    // instead of reading as unknown.
    EXPECT_THROW(activationRead(R"({"activation_stage":5})"), ActivationFormatError);
    EXPECT_THROW(activationRead(R"({"journey":[{"key":3}]})"), ActivationFormatError);
}

TEST(ActivationState, CurrentStep) {
    // With both the number and the wallet there is no current step, and the step number is the
    // total, even though the stage still asks for KYC.
    ActivationState both = activationRead(R"({"activation_stage":"KYC_REQUIRED","has_number":true,"has_wallet":true})");
    EXPECT_FALSE(both.uiCurrentStep());
    EXPECT_EQ(both.uiCurrentStepNumber(), both.totalSteps());
    // A served list replaces the fallback, so the total here is 3. With all steps completed the
    // number stops there.
    ActivationState served = activationRead(
        R"({"activation_stage":"LINE_REQUIRED","journey":[{"key":"ESIM_CHECK","status":"completed"},{"key":"KYC","status":"completed"},{"key":"WALLET","status":"completed"}]})");
    EXPECT_FALSE(served.uiCurrentStep());
    EXPECT_EQ(served.uiCurrentStepNumber(), 3);
    ActivationState second = activationRead(R"({"journey":[{"key":"ESIM_CHECK","status":"completed"},{"key":"KYC","status":"upcoming"}]})");
    EXPECT_EQ(second.uiCurrentStep()->key, ActivationStepKey::kyc);
    EXPECT_EQ(second.uiCurrentStepNumber(), 2);
}

TEST(ActivationState, RepositoryOnTheFakeBackend) {
    auto backend = test_support::startFakeBackend();
    HttpActivationRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    const QString path = QStringLiteral("/api/v1/activation/state");
    backend->on("GET", path, FakeReply::json(200, R"({"success":true,"data":{"activation_stage":"LINE_REQUIRED","kyc_level":1}})"));
    const ActivationState s = runTask(repo.fetchState());
    EXPECT_EQ(s.stage, ActivationStage::lineRequired);
    EXPECT_EQ(s.kycLevel, 1);
    struct Case {
        FakeReply reply;
        const char* code;
    };
    // Three groups: 401 and 403 mean the session is gone, 503 and a dropped connection are network
    // errors, and the rest is unavailable. That last group includes replies with status 200 whose
    // body is unusable.
    const std::vector<Case> cases = {
        {FakeReply::json(403, "{}"), "session_expired"},
        {FakeReply::json(401, "{}"), "session_expired"},
        {FakeReply::json(404, "{}"), "activation_unavailable"},
        {FakeReply::json(422, "{}"), "activation_unavailable"},
        {FakeReply::json(503, "{}"), "activation_network_error"},
        {FakeReply::drop(), "activation_network_error"},
        {FakeReply::json(200, R"({"success":false,"data":{}})"), "activation_unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":[]})"), "activation_unavailable"},
        {FakeReply::json(200, R"({"success":true,"data":{"activation_stage":7}})"), "activation_unavailable"},
        {FakeReply::text(200, ""), "activation_unavailable"},
    };
    for (const auto& c : cases) {
        // Replaces the previous reply for the same path, so one server and one repository serve
        // all cases.
        backend->on("GET", path, c.reply);
        try {
            runTask(repo.fetchState());
            // A call that returns normally must fail the case, or a missing error would go
            // unnoticed.
            ADD_FAILURE() << "expected " << c.code;
        } catch (const ActivationException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        }
    }
}

TEST(ActivationState, HomeCardVariant) {
    // The states are copied from one another and changed by a field, so each case differs from a
    // fresh state just by what it tests.
    ActivationState fresh;
    fresh.stage = ActivationStage::kycRequired;
    ActivationState level = fresh;
    level.kycLevel = 1;
    ActivationState pending = fresh;
    pending.kycReviewState = KycReviewState::pending;
    ActivationState numberOnly = fresh;
    numberOnly.hasNumber = true;
    ActivationState both = numberOnly;
    both.hasWallet = true;
    ActivationState activated = fresh;
    activated.stage = ActivationStage::activated;
    using V = ActivationCardVariant;
    struct Case {
        bool dismissed;
        bool seen;
        const ActivationState* state;
        V expected;
    };
    // Hidden wins when there is no state, the reels are unseen, the account is activated, or
    // number and wallet are both there. Any partial progress then gives continueJourney, even on a
    // dismissed card. Without progress, dismissal decides between compact and full.
    const Case cases[] = {
        {false, true, nullptr, V::hidden},         {false, false, &fresh, V::hidden},     {false, true, &fresh, V::full},
        {true, true, &fresh, V::compact},          {true, true, &level, V::continueJourney}, {false, true, &pending, V::continueJourney},
        {true, true, &numberOnly, V::continueJourney}, {false, true, &both, V::hidden},  {false, true, &activated, V::hidden},
        {false, false, &pending, V::hidden},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveActivationCardVariant(c.dismissed, c.seen, c.state), c.expected);
}
