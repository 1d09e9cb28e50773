/*
 * Follows a free plan decision from sign-in to the screen: the prefetch controller reacts to auth
 * changes, runs the device's eSIM check, asks the decision repository and holds the answer. The
 * controller tests use a slow repository, so that auth changes can arrive while a question is
 * still open. The HTTP repository is checked on a fake backend for its request, its replies and
 * its error codes. The remaining tests cover the desktop eSIM check, the wording of its
 * diagnostics and the controller behind the eSIM screen. Some tests switch the process-wide
 * language and have to set it back before they end.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/l10n/bidi_text.h"
#include "app/features/activation/data/free_plan_decision_repository.h"
#include "app/features/activation/presentation/activation_screens.h"
#include "app/features/activation/presentation/journey/free_plan_copy.h"
#include <qcoro/qcorotimer.h>

#include "support/fake_backend.h"

using test_support::runTask;

namespace {

// Answers after a delay, counting the questions and naming the answer after the call.
class SlowDecisionRepository : public FreePlanDecisionRepository {
public:
    int calls = 0;
    bool fail = false;
    QCoro::Task<FreePlanActivationDecision> prefetchDecision(DeviceEsimEligibilityResult) override {
        // The number and the fail flag are read before the sleep, so the outcome is settled when
        // the question is asked. A test that wants a failure must set fail before the sign-in.
        const int n = ++calls;
        const bool failing = fail;
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        if (failing) throw FreePlanEligibilityException(QStringLiteral("session_expired"));
        co_return FreePlanActivationDecision{FreePlanDecision::chooseEsimNumber, true, QStringLiteral("answer %1").arg(n)};
    }
};

AuthState prefetchAuth(AuthStatus status, const char* user = nullptr) {
    AuthState s;
    s.status = status;
    // Without a user id the state's user stays unset, as for a signed-out or restoring session.
    if (user) {
        AuthUser u;
        u.userId = QString::fromLatin1(user);
        s.user = u;
    }
    return s;
}

struct PrefetchFixture {
    // Declared before the controller, whose initialiser copies this pointer. Controller and test
    // therefore share one repository, and the test can read its call count.
    std::shared_ptr<SlowDecisionRepository> repo = std::make_shared<SlowDecisionRepository>();
    // The controller receives a function that yields its two services. Each call makes a new eSIM
    // service but hands out the same decision repository, so the count runs on across prefetches.
    FreePlanPrefetchController c{[r = repo] {
        return std::make_pair(std::static_pointer_cast<EsimEligibilityService>(std::make_shared<PlatformChannelEsimEligibilityService>()),
                              std::static_pointer_cast<FreePlanDecisionRepository>(r));
    }};
    // Gives false when the wait runs out with a prefetch still open, so callers wrap it in an
    // ASSERT.
    bool settle() {
        return test_support::spinUntil([&] { return !c.inFlight(); });
    }
};

}  // namespace

TEST(FreePlanPrefetch, FollowsSignInAndHoldsTheDecision) {
    PrefetchFixture f;
    // A session still being restored has no user to ask for, so nothing starts.
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::restoring));
    EXPECT_EQ(f.c.state().phase, FreePlanPrefetchPhase::idle);
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u1"));
    // Read right after the sign-in without a spin. The desktop eSIM check finishes at once, so the
    // controller is already waiting for the repository.
    EXPECT_EQ(f.c.state().phase, FreePlanPrefetchPhase::sendingToBackendDecision);
    f.c.ensurePrefetched();  // one at a time
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.c.state().phase, FreePlanPrefetchPhase::ready);
    EXPECT_EQ(f.repo->calls, 1);
    // The same user with a decision in hand causes no new question, whether through an auth change
    // or a direct request.
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u1"));
    f.c.ensurePrefetched();
    EXPECT_EQ(f.repo->calls, 1);
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::unauthenticated));
    // Signing out clears the decision too, not just the phase.
    EXPECT_EQ(f.c.state(), FreePlanPrefetchState{});
    f.repo->fail = true;
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u2"));
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.c.state().phase, FreePlanPrefetchPhase::failed);
    // A failed prefetch still holds a decision, the fallback, so a reader of the state has
    // something to act on.
    EXPECT_EQ(f.c.state().decision, FreePlanActivationDecision::safeFallback());
}

TEST(FreePlanPrefetch, ALateAnswerForAnotherUserIsDropped) {
    PrefetchFixture f;
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u1"));
    // Arrives while the answer for u1 is still in its 30 ms wait, so two questions overlap.
    f.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u2"));
    ASSERT_TRUE(test_support::spinUntil([&] { return f.c.state().phase == FreePlanPrefetchPhase::ready; }));
    // The first answer belonged to u1; u2 got a prefetch of its own.
    EXPECT_EQ(f.repo->calls, 2);
    // The repository numbers its answers by call, so "answer 2" proves that the decision came from
    // u2's question.
    EXPECT_EQ(f.c.state().decision->message, QStringLiteral("answer 2"));

    PrefetchFixture out;
    out.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::authenticated, "u1"));
    out.c.onAuthChanged(nullptr, prefetchAuth(AuthStatus::unauthenticated));
    // Waits for the open question to finish before looking. Checked earlier, the state would be
    // empty even if the late answer were about to be stored.
    ASSERT_TRUE(out.settle());
    EXPECT_EQ(out.c.state(), FreePlanPrefetchState{});
    EXPECT_EQ(out.repo->calls, 1);
}

TEST(FreePlanPrefetch, DecisionOnTheFakeBackend) {
    auto backend = test_support::startFakeBackend();
    HttpFreePlanDecisionRepository repo(buildPlainClient(apiClientOptions(backend->baseUrl())));
    const QString path = QStringLiteral("/api/v1/free-plan/eligibility");
    // Uses a set UTC time with 6 milliseconds, so that the checked_at text in the request can be
    // compared exactly, down to .006Z.
    const auto device = DeviceEsimEligibilityResult::unknown(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::UTC),
                                                             QStringLiteral("unsupported_platform"), QStringLiteral("windows"));
    struct Case {
        const char* body;
        FreePlanDecision decision;
        bool showEsim;
    };
    // The eSIM option is shown when the decision is choose_esim_number and the server also sets
    // the flag; the flag alone does nothing for manual_review. Decision names are case-sensitive,
    // so MANUAL_REVIEW is unknown and falls back to asking for a location or address.
    for (const auto& c : std::vector<Case>{{R"({"decision":"choose_esim_number"})", FreePlanDecision::chooseEsimNumber, false},
                                          {R"({"decision":"choose_esim_number","show_esim_option":true})", FreePlanDecision::chooseEsimNumber, true},
                                          {R"({"decision":"manual_review","show_esim_option":true})", FreePlanDecision::manualReview, false},
                                          {R"({"decision":"MANUAL_REVIEW"})", FreePlanDecision::provideLocationOrAddress, false}}) {
        backend->on("POST", path, FakeReply::json(200, QByteArray(R"({"success":true,"data":)") + c.body + "}"));
        const auto d = runTask(repo.prefetchDecision(device));
        EXPECT_EQ(d.decision, c.decision) << c.body;
        EXPECT_EQ(d.showEsim, c.showEsim) << c.body;
    }
    // The rows above sent the same device, so the last request stands for them. Values the device
    // does not know go out as explicit nulls and are not left out.
    EXPECT_EQ(json::parse(backend->log().last().body).value,
              json::parse(R"({"device_esim_eligibility":{"status":"unknown","confidence":"low","platform":"windows","os_version":null,"device_model":null,"detection_method":"unsupported_platform","checked_at":"2026-01-02T03:04:05.006Z"}})")
                  .value);
    // The server's Arabic message in Arabic; the local text in English.
    backend->on("POST", path, FakeReply::json(200, R"({"success":true,"data":{"decision":"manual_review","message_ar":"رسالة"}})"));
    EXPECT_EQ(runTask(repo.prefetchDecision(device)).message, QStringLiteral("رسالة"));
    // Set directly rather than through a scope guard, so Arabic has to be put back by hand below;
    // the language outlives this test.
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(runTask(repo.prefetchDecision(device)).message, FreePlanCopy::unknownSafeMessage());
    RuntimeLocalizations::use(QStringLiteral("ar"));
    // A 200 without data is handled like the 404, as no eligibility answer, while a 500 counts as
    // a network error.
    for (const auto& [reply, code] : std::vector<std::pair<FakeReply, const char*>>{{FakeReply::json(401, "{}"), "session_expired"},
                                                                                   {FakeReply::json(404, "{}"), "eligibility_unavailable"},
                                                                                   {FakeReply::json(500, "{}"), "eligibility_network_error"},
                                                                                   {FakeReply::json(200, R"({"success":true})"), "eligibility_unavailable"}}) {
        backend->on("POST", path, reply);
        try {
            runTask(repo.prefetchDecision(device));
            // Reached only if the call did not throw; without it a reply wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << code;
        } catch (const FreePlanEligibilityException& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(code));
        }
    }
}

TEST(FreePlanPrefetch, DesktopEsimCheckIsUnknownAtOnce) {
    const QDateTime at(QDate(2026, 5, 1), QTime(9, 0));
    // The clock is passed in, which makes checkedAt an exact value to compare.
    PlatformChannelEsimEligibilityService service([at] { return at; });
    auto task = service.check();
    const auto r = runTask(std::move(task), 1);
    EXPECT_EQ(r.status, EsimEligibilityStatus::unknown);
    EXPECT_EQ(r.confidence, EsimEligibilityConfidence::low);
    EXPECT_EQ(r.platform, QStringLiteral("windows"));
    EXPECT_EQ(r.detectionMethod, QStringLiteral("unsupported_platform"));
    EXPECT_EQ(r.checkedAt, at);
    EXPECT_FALSE(r.osVersion);
    EXPECT_EQ(r.toString(), QStringLiteral("DeviceEsimEligibilityResult(unknown, low, request_backend_decision, platform: windows, method: unsupported_platform)"));
    // The temporary repository lives until the end of this full expression, which covers the whole
    // run of its task.
    EXPECT_EQ(runTask(MockFreePlanDecisionRepository().prefetchDecision(r)).decision, FreePlanDecision::provideLocationOrAddress);
}

// The screen keeps every diagnostic value but says it in the reader's words, not as wire codes.
TEST(FreePlanPrefetch, EsimDiagnosticsSpeakTheReadersLanguage) {
    // Kept so that the last line can restore the language the test began with, whichever it was.
    const QString before = RuntimeLocalizations::localeCode();
    // The result a desktop gives, from which the phone below is copied.
    DeviceEsimEligibilityResult desktop = DeviceEsimEligibilityResult::unknown(QDateTime(QDate(2026, 5, 1), QTime(9, 0)),
                                                                               QStringLiteral("unsupported_platform"), QStringLiteral("windows"));
    struct Case {
        const char* lang;
        QStringList lines;
    } cases[] = {
        {"en",
         {QStringLiteral("Status: Unknown"), QStringLiteral("Confidence: Low"), QStringLiteral("Next step: The backend decides"),
          QStringLiteral("Platform: Windows"), QStringLiteral("Check method: The phone cannot be checked from this platform")}},
        {"ar",
         {QStringLiteral("الحالة: غير معروفة"), QStringLiteral("درجة التأكد: منخفضة"), QStringLiteral("الخطوة التالية: قرار الباك إند"),
          QStringLiteral("المنصة: ويندوز"), QStringLiteral("طريقة الفحص: لا يمكن فحص الهاتف من هذه المنصة")}},
    };
    for (const Case& c : cases) {
        RuntimeLocalizations::use(QString::fromLatin1(c.lang));
        EXPECT_EQ(esim_eligibility_copy::diagnostics(desktop), c.lines) << c.lang;
    }
    // A value the screen has no words for is still shown, as sent; the optional ones follow.
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Changes the copy field by field and leaves the next step alone, which is why that line still
    // reads as it does for the desktop.
    DeviceEsimEligibilityResult phone = desktop;
    phone.status = EsimEligibilityStatus::supported;
    phone.confidence = EsimEligibilityConfidence::high;
    phone.platform = QStringLiteral("tizen");
    phone.detectionMethod = QStringLiteral("euicc_probe");
    phone.osVersion = QStringLiteral("14.2");
    phone.deviceModel = QStringLiteral("Pixel 9");
    QStringList shown;
    // Goes through bidi::plain so that the visible text is compared, without direction marks
    // around the raw values.
    for (const QString& line : esim_eligibility_copy::diagnostics(phone)) shown << bidi::plain(line);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Status: Supported"), QStringLiteral("Confidence: High"), QStringLiteral("Next step: The backend decides"),
                                  QStringLiteral("Platform: tizen"), QStringLiteral("Check method: euicc_probe"),
                                  QStringLiteral("System version: 14.2"), QStringLiteral("Device: Pixel 9")}));
    // Reached even when a check above fails, since those are EXPECTs; an ASSERT would return early
    // and leave the language on English.
    RuntimeLocalizations::use(before);
}

TEST(FreePlanPrefetch, EsimScreenCheckRunsOnceAtATime) {
    // Sleeps for 20 ms, so that the first check is still open when the second one is asked for.
    struct Slow : EsimEligibilityService {
        int calls = 0;
        QCoro::Task<DeviceEsimEligibilityResult> check() override {
            ++calls;
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            co_return DeviceEsimEligibilityResult::unknown(QDateTime::currentDateTime(), QStringLiteral("m"), QStringLiteral("p"));
        }
    };
    auto service = std::make_shared<Slow>();
    EsimEligibilityController c(service);
    auto first = test_support::startTask(c.check());
    EXPECT_EQ(c.state().phase, EsimEligibilityPhase::checking);
    // No result may show while the check runs, so the screen cannot mistake an unfinished check
    // for an answer.
    EXPECT_FALSE(c.state().result);
    // The second check returns while the first is still open and must not reach the service, so
    // the count stays at one.
    runTask(c.check());
    EXPECT_EQ(service->calls, 1);
    // The first check was only started, not awaited, so it has to finish here before its result is
    // read.
    ASSERT_TRUE(test_support::spinUntil([&] { return first->done; }));
    EXPECT_EQ(c.state().phase, EsimEligibilityPhase::done);
    ASSERT_TRUE(c.state().result);
}
