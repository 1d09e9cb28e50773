/*
 * Exercises the contract repositories from outside: the HTTP one against a fake backend that
 * records what it receives, and the in-memory mock, both alone and feeding the deal samples. HTTP
 * tests register a reply, run the repository call to its end, then check the returned value or the
 * error code, and often the logged request as well. Errors are mostly compared as plain strings,
 * because a helper runs the task and turns its exception into a code. The mock tests need no
 * server, but two of them switch the process-wide language and set it back at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "app/features/contracts/data/contract_proof_files.h"
#include "app/features/contracts/data/custody_repository.h"
#include "app/features/contracts/data/http_contract_repository.h"
#include "app/features/contracts/data/mock_contract_repository.h"
#include "tests/core/network/memory_session_storage.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

// Status 0 builds a failure with no response at all, as a connect timeout would give. Any other
// status carries a response whose body is the parsed text, so the mapping under test sees both
// kinds.
HttpFailure contractFailureOf(int status, const char* body) {
    if (status == 0) return HttpFailure(HttpFailure::Kind::ConnectTimeout, {}, std::nullopt, {});
    HttpResponse r;
    r.status = status;
    r.body = json::parse(body).value;
    return HttpFailure(HttpFailure::Kind::BadResponse, {}, r, {});
}

// Runs the task, drops its value and returns what went wrong as text. "(none)" means it finished
// without throwing. Any other standard exception gets the "other:" prefix, so it can't equal a
// contract code and its message shows up in the failed comparison. An exception outside
// std::exception passes through to gtest.
template <class T>
QString contractCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const ContractException& e) {
        return e.code();
    } catch (const std::exception& e) {
        return QStringLiteral("other:") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("(none)");
}

// Builds the client the way the app does, with a session token already stored. The refresher and
// the client share one storage object, while the refresher sends through a plain client of its
// own. The callbacks do nothing, so a test depends only on the backend it names.
std::shared_ptr<HttpClient> contractClientFor(const QString& baseUrl) {
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->token = QStringLiteral("session-token-1");
    auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(baseUrl)), storage);
    return buildDioClient(apiClientOptions(baseUrl), std::make_shared<ForcedLogoutSignal>(), [] {}, storage, refresher,
                          [] { return MoneyExitAuthorizer(); }, nullptr);
}

}  // namespace

// The mapping is called directly on built failures, so no server or task is involved.
TEST(ContractErrorMap, ByStatusAndBody) {
    struct Case {
        int status;
        const char* body;
        const char* code;
    };
    // A string code at the top level wins over the nested one (TOP over NESTED), while a code that
    // isn't a string is skipped (5 gives NESTED). An "error" that is plain text holds no code, so
    // the 429 row falls back to its status. Server errors ignore the body: 503 with
    // CONTRACT_WRONG_STATE still reads as a network error. Statuses without a rule, and a failure
    // without a response, end as contract_failed.
    const Case cases[] = {
        {422, R"({"success":false,"error":{"code":"CONTRACT_WRONG_STATE"}})", "CONTRACT_WRONG_STATE"},
        {422, R"({"code":"TOP","error":{"code":"NESTED"}})", "TOP"},
        {400, R"({"code":5,"error":{"code":"NESTED"}})", "NESTED"},
        {401, "{}", "contract_rejected"},
        {429, R"({"error":"OTP_RATE_LIMITED"})", "contract_rejected"},
        {403, "{}", "contract_unavailable"},
        {404, R"({"error":{"code":"CONTRACT_NOT_FOUND"}})", "CONTRACT_NOT_FOUND"},
        {409, "", "contract_invalid_transition"},
        {423, "{}", "contract_invalid_transition"},
        {428, R"({"code":"ACTION_AUTHORIZATION_CANCELLED","error":{"code":"ACTION_AUTHORIZATION_CANCELLED"}})", "ACTION_AUTHORIZATION_CANCELLED"},
        {503, R"({"code":"CONTRACT_WRONG_STATE"})", "contract_network_error"},
        {500, "", "contract_network_error"},
        {418, "", "contract_failed"},
        {0, "", "contract_failed"},
    };
    for (const Case& c : cases) {
        // Names the row by status and body, since several rows expect the same code and the
        // comparison alone wouldn't tell them apart.
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        EXPECT_EQ(HttpContractRepository::mapError(contractFailureOf(c.status, c.body)), QString::fromLatin1(c.code));
    }
}

// An id is placed inside a URL path, so a value that is empty, is a dot segment or holds a
// separator throws before a path is built from it.
TEST(ContractIdSegment, RefusesIdsThatCouldLeaveTheirSegment) {
    for (const char* bad : {"", ".", "..", "a/b", "a?b", "a#b", "../wallet"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HttpContractRepository::idSegment(QString::fromLatin1(bad)), ContractException);
    }
    // Other characters are percent-encoded rather than refused. The space becomes %20 and the
    // percent sign itself %25, so text in an id that looks like an escape is not decoded into
    // something else.
    EXPECT_EQ(HttpContractRepository::idSegment(QStringLiteral("c 1%")), QStringLiteral("c%201%25"));
}

// Each test gets its own backend and repository, so routes and the request log start fresh.
class ContractHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        repo = std::make_shared<HttpContractRepository>(contractClientFor(backend->baseUrl()));
    }
    // Needs at least one logged request; calling it on an empty log is undefined. Tests that
    // expect nothing to be sent check the log itself instead.
    const FakeRequest& last() const { return backend->log().back(); }
    json::Value lastBody() const { return json::parse(last().body).value; }
    // Declared before the repository, so it is destroyed after it: members go in reverse order and
    // the server outlives the repository that calls it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpContractRepository> repo;
};

TEST_F(ContractHttpTest, EveryWriteGoesToItsPathWithItsBody) {
    // One reply serves every route, so a wrong path would still succeed here and only the checks
    // on the logged request can catch it.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
    // The space is there on purpose: each target must show it as %20, which proves that the id was
    // encoded on that route.
    const QString id = QStringLiteral("c 1");
    struct Case {
        // Held as a function so that the call is made inside the loop. Each request is then
        // finished and checked before the next one replaces it as the last in the log.
        std::function<QCoro::Task<void>()> run;
        const char* method;
        const char* target;
        const char* body;  // null: no body
    };
    // Text arguments are trimmed at the ends only: " +20 100-1 " keeps its inner space. A blank or
    // absent invite field is left out of the body instead of being sent empty, so an invite with
    // neither field sends {}. Sending a contract carries no body at all, unlike cancelling, which
    // carries an empty object.
    const Case cases[] = {
        {[&] { return repo->sendContract(id); }, "POST", "/api/v1/contracts/c%201/send", nullptr},
        {[&] { return repo->cancelContract(id); }, "POST", "/api/v1/contracts/c%201/cancel", "{}"},
        {[&] { return repo->inviteParty(id, QStringLiteral(" KX-1 "), QStringLiteral("  ")); }, "POST", "/api/v1/contracts/c%201/invite",
         R"({"account_number":"KX-1"})"},
        {[&] { return repo->inviteParty(id, std::nullopt, QStringLiteral(" +20 100-1 ")); }, "POST", "/api/v1/contracts/c%201/invite",
         R"({"phone":"+20 100-1"})"},
        {[&] { return repo->inviteParty(id, QStringLiteral(" "), std::nullopt); }, "POST", "/api/v1/contracts/c%201/invite", "{}"},
        {[&] { return repo->addWitness(id, QStringLiteral(" +2012 ")); }, "POST", "/api/v1/contracts/c%201/witnesses",
         R"({"witness_phone":"+2012"})"},
        {[&] { return repo->requestTermination(id, QStringLiteral(" late ")); }, "POST", "/api/v1/contracts/c%201/termination",
         R"({"reason":"late"})"},
        {[&] { return repo->withdrawTermination(id); }, "POST", "/api/v1/contracts/c%201/termination/withdraw", "{}"},
        {[&] { return repo->declineTermination(id); }, "POST", "/api/v1/contracts/c%201/termination/decline", "{}"},
        {[&] { return repo->acceptTermination(id); }, "POST", "/api/v1/contracts/c%201/termination/accept", "{}"},
        {[&] { return repo->updateMilestone(id, QStringLiteral("m 2"), QStringLiteral("DELIVERED")); }, "PUT",
         "/api/v1/contracts/c%201/milestones/m%202", R"({"status":"DELIVERED"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        runTask(c.run());
        EXPECT_EQ(last().method, QByteArray(c.method));
        EXPECT_EQ(last().target, QByteArray(c.target));
        // Bodies are compared as parsed JSON, so spacing doesn't matter. A row with a null body
        // needs zero bytes, and "{}" would fail it.
        if (c.body) EXPECT_EQ(lastBody(), json::parse(QByteArray(c.body)).value);
        else EXPECT_TRUE(last().body.isEmpty());
    }
}

TEST_F(ContractHttpTest, ReadsAndTheirChecks) {
    // Registering a route again replaces its reply, which the steps below rely on to try several
    // answers on one path.
    backend->on("GET", "/api/v1/contracts/templates",
                FakeReply::json(200, R"({"data":[{"code":"","name_ar":"x"},{"code":"SERVICE"},"junk"]})"));
    const std::vector<ContractTemplate> templates = runTask(repo->fetchTemplates());
    // Of the three entries, the one with a blank code and the bare string are dropped without
    // failing the whole list, which leaves SERVICE.
    ASSERT_EQ(templates.size(), 1u);
    backend->on("GET", "/api/v1/contracts/templates", FakeReply::json(200, R"({"data":[{"code":""}]})"));
    // When no usable template is left the call throws instead of returning an empty list, unlike
    // the contract list below.
    EXPECT_EQ(contractCodeOf(repo->fetchTemplates()), QStringLiteral("contract_no_templates"));

    backend->on("GET", "/api/v1/contracts", FakeReply::json(200, R"({"data":{"id":"c1"}})"));
    // An object where a list belongs reads as no contracts, not as an error.
    EXPECT_TRUE(runTask(repo->fetchContracts()).empty());
    // The route was registered without a query, yet it answers this request; the log keeps the
    // full target, so the limit can be checked.
    EXPECT_EQ(last().target, QByteArray("/api/v1/contracts?limit=50"));
    backend->on("GET", "/api/v1/contracts", FakeReply::json(200, R"({"data":[{"id":""},{"id":"c1","status":"PENDING"}]})"));
    // The row with an empty id is skipped and the other one is kept.
    EXPECT_EQ(runTask(repo->fetchContracts()).size(), 1u);

    // Fields at the top level read the same as inside "data".
    backend->on("GET", "/api/v1/contracts/c1", FakeReply::json(200, R"({"id":"c1","body":"text"})"));
    EXPECT_EQ(runTask(repo->fetchContract(QStringLiteral("c1"))).body, QStringLiteral("text"));
    // A title alone isn't enough: a contract without an id is refused as malformed.
    backend->on("GET", "/api/v1/contracts/c2", FakeReply::json(200, R"({"data":{"title":"no id"}})"));
    EXPECT_EQ(contractCodeOf(repo->fetchContract(QStringLiteral("c2"))), QStringLiteral("contract_malformed"));

    // A document of nothing but white space counts as missing.
    backend->on("GET", "/api/v1/contracts/c1/print", FakeReply::text(200, "  \n "));
    EXPECT_EQ(contractCodeOf(repo->fetchPrintDocument(QStringLiteral("c1"))), QStringLiteral("contract_malformed"));
    backend->on("GET", "/api/v1/contracts/c1/print", FakeReply::text(200, " <html></html>\n", "text/html"));
    // The blank check doesn't alter the text: the leading space and the final line break come back
    // as they were sent.
    EXPECT_EQ(runTask(repo->fetchPrintDocument(QStringLiteral("c1"))), QStringLiteral(" <html></html>\n"));

    // A 404 here is an answer, not an error: the service is reported as disabled. A 403 still goes
    // through the usual mapping and throws.
    backend->on("GET", "/api/v1/contracts/witness-service", FakeReply::json(404, "{}"));
    EXPECT_EQ(runTask(repo->fetchWitnessService()), WitnessServiceInfo::disabled());
    backend->on("GET", "/api/v1/contracts/witness-service", FakeReply::json(403, "{}"));
    EXPECT_EQ(contractCodeOf(repo->fetchWitnessService()), QStringLiteral("contract_unavailable"));

    // A crafted id never reaches the server.
    backend->clearLog();
    EXPECT_EQ(contractCodeOf(repo->acceptTermination(QStringLiteral("x/../../wallet"))), QStringLiteral("contract_invalid_id"));
    EXPECT_TRUE(backend->log().isEmpty());
}

TEST_F(ContractHttpTest, CreatingSigningAndJoining) {
    backend->on("POST", "/api/v1/contracts", FakeReply::json(201, R"({"data":{"contract_id":"c9","contract_number":"KC-9"}})"));
    ContractCreateDraft draft;
    draft.templateCode = QStringLiteral("SERVICE");
    draft.title = QStringLiteral("A title");
    const ContractCreateResult created = runTask(repo->createContract(draft));
    EXPECT_EQ(created.contractId, QStringLiteral("c9"));
    EXPECT_EQ(lastBody()[u"title"].toString(), QStringLiteral("A title"));
    // A success status isn't trusted on its own: without a contract_id in the reply, creation
    // fails as malformed.
    backend->on("POST", "/api/v1/contracts", FakeReply::json(201, R"({"data":{}})"));
    EXPECT_EQ(contractCodeOf(repo->createContract(draft)), QStringLiteral("contract_malformed"));

    backend->on("POST", "/api/v1/contracts/preview", FakeReply::json(200, R"({"data":{"body":"  "}})"));
    EXPECT_EQ(contractCodeOf(repo->previewContractText(draft)), QStringLiteral("contract_malformed"));
    // The request was logged although its reply was refused, so its body can still be read. The
    // draft has a title, but the preview request leaves it out.
    EXPECT_FALSE(lastBody().toObject().contains(u"title"));

    // A development code reaches the sheet only where dev codes are accepted.
    backend->on("POST", "/api/v1/contracts/c9/sign/otp", FakeReply::json(200, R"({"data":{"dev_otp":"123456"}})"));
    EXPECT_FALSE(runTask(repo->requestSignOtp(QStringLiteral("c9"))));
    // The second argument is the only difference between the two repositories. They get the same
    // reply from the same backend, yet only this one hands the code on.
    const auto devRepo = std::make_shared<HttpContractRepository>(contractClientFor(backend->baseUrl()), true);
    EXPECT_EQ(runTask(devRepo->requestSignOtp(QStringLiteral("c9"))), QStringLiteral("123456"));
    backend->on("POST", "/api/v1/contracts/c9/sign/otp", FakeReply::json(200, R"({"data":{"dev_otp":""}})"));
    // An empty code counts as no code, even where development codes are accepted.
    EXPECT_FALSE(runTask(devRepo->requestSignOtp(QStringLiteral("c9"))));
    backend->on("POST", "/api/v1/contracts/c9/sign", FakeReply::json(200, R"({"data":{"contract_now_active":true}})"));
    EXPECT_TRUE(runTask(repo->signContract(QStringLiteral("c9"), QStringLiteral(" 12345 "))).contractNowActive);
    // The signing code goes out exactly as typed, spaces included, unlike the trimmed invite,
    // witness and amendment texts.
    EXPECT_EQ(lastBody()[u"otp_token"].toString(), QStringLiteral(" 12345 "));
    backend->on("POST", "/api/v1/contracts/c9/sign", FakeReply::json(422, R"({"error":{"code":"OTP_INVALID_OR_EXPIRED"}})"));
    // The server's own code survives the mapping, so a caller can tell a wrong signing code from
    // other refusals.
    EXPECT_EQ(contractCodeOf(repo->signContract(QStringLiteral("c9"), QStringLiteral("000000"))), QStringLiteral("OTP_INVALID_OR_EXPIRED"));

    // The share token is one encoded segment.
    backend->on("GET", "/api/v1/contracts/share/a/b?c", FakeReply::json(200, R"({"data":{"state":" OPEN ","your_role":"party_b"}})"));
    // Unlike a contract id, a share token may hold a slash or a question mark: they are encoded,
    // not refused. The fake route is written in decoded form, while the log keeps the encoded
    // target.
    const ContractInvite invite = runTask(repo->fetchInvite(QStringLiteral("a/b?c")));
    EXPECT_EQ(last().target, QByteArray("/api/v1/contracts/share/a%2Fb%3Fc"));
    // The state arrives padded as " OPEN " and is trimmed, so callers can compare it directly.
    EXPECT_EQ(invite.state, QStringLiteral("OPEN"));
    EXPECT_EQ(invite.yourRole, ContractPartyRole::partyB);
    // A numeric contract_id is not accepted when joining, whereas a numeric amendment_id below is
    // turned into text.
    backend->on("POST", "/api/v1/contracts/share/t1/join", FakeReply::json(200, R"({"data":{"contract_id":7}})"));
    EXPECT_EQ(contractCodeOf(repo->joinByShareToken(QStringLiteral("t1"))), QStringLiteral("contract_malformed"));

    // The amendment id is read only from inside "data". Beside it, the id is not found and the
    // call ends as contract_failed, not contract_malformed.
    backend->on("POST", "/api/v1/contracts/c9/amendments", FakeReply::json(200, R"({"amendment_id":"a1","data":{}})"));
    EXPECT_EQ(contractCodeOf(repo->proposeAmendment(QStringLiteral("c9"), QStringLiteral("b"), QStringLiteral("d"))),
              QStringLiteral("contract_failed"));
    backend->on("POST", "/api/v1/contracts/c9/amendments", FakeReply::json(200, R"({"data":{"amendment_id":42}})"));
    EXPECT_EQ(runTask(repo->proposeAmendment(QStringLiteral("c9"), QStringLiteral(" b "), QStringLiteral(" d "))), QStringLiteral("42"));
    EXPECT_EQ(lastBody(), json::parse(R"({"body":"b","change_description":"d"})").value);

    // A price without the rest of the fee request is refused as malformed.
    backend->on("POST", "/api/v1/contracts/c9/witnesses/certified", FakeReply::json(200, R"({"data":{"price_minor":9900}})"));
    EXPECT_EQ(contractCodeOf(repo->requestCertifiedWitness(QStringLiteral("c9"))), QStringLiteral("contract_malformed"));
    backend->on("POST", "/api/v1/contracts/c9/escrow/ensure", FakeReply::json(200, R"({"data":{"trade_id":"t-9"}})"));
    EXPECT_EQ(runTask(repo->ensureEscrow(QStringLiteral("c9"))), QStringLiteral("t-9"));
}

// The active sample holds contract-demo-3, so the counter for new contracts has to step over it.
TEST(MockContractRepository, NewContractsNeverTakeTheActiveSamplesId) {
    MockContractRepository mock;
    mock.addActiveSample();
    ContractCreateDraft draft;
    draft.templateCode = QStringLiteral("SERVICE");
    draft.title = QStringLiteral("New");
    QStringList ids, numbers;
    // Three rounds are enough to cross the taken id: the first gets 2, the second skips 3 and gets
    // 4, the third gets 5.
    for (int i = 0; i < 3; ++i) {
        const ContractCreateResult r = runTask(mock.createContract(draft));
        ids << r.contractId;
        numbers << r.contractNumber;
    }
    EXPECT_EQ(ids, (QStringList{"contract-demo-2", "contract-demo-4", "contract-demo-5"}));
    EXPECT_FALSE(numbers.contains("KC-2026-000103"));
    const std::vector<Contract> list = runTask(mock.fetchContracts());
    // Three new contracts, the active sample and the sample that the mock starts with.
    EXPECT_EQ(list.size(), 5u);
    const ContractDetail active = runTask(mock.fetchContract(QStringLiteral("contract-demo-3")));
    EXPECT_EQ(active.contract.status, ContractStatus::active) << "the sample is still the one shown under its id";
    EXPECT_EQ(active.contract.contractNumber, QStringLiteral("KC-2026-000103"));
}

TEST(MockContractRepository, SamplesAndTheirRules) {
    MockContractRepository mock;
    ContractCreateDraft draft;
    draft.templateCode = QStringLiteral("SUPPLY");
    draft.title = QStringLiteral("Supply");
    draft.myRole = ContractPartyRole::partyB;
    const ContractCreateResult first = runTask(mock.createContract(draft));
    EXPECT_EQ(first.contractId, QStringLiteral("contract-demo-2"));
    EXPECT_EQ(first.contractNumber, QStringLiteral("KC-2026-000102"));
    // With the first and the last, this makes ten contracts. The active sample was not added here,
    // so no number is skipped and the ids run from 2 to 11. The contract number follows the same
    // counter: 2 gives 000102 and 11 gives 000111.
    for (int i = 0; i < 8; ++i) runTask(mock.createContract(draft));
    const ContractCreateResult tenth = runTask(mock.createContract(draft));
    EXPECT_EQ(tenth.contractId, QStringLiteral("contract-demo-11"));
    EXPECT_EQ(tenth.contractNumber, QStringLiteral("KC-2026-000111"));
    const std::vector<Contract> list = runTask(mock.fetchContracts());
    // The list is newest first, so the starting sample comes last.
    EXPECT_EQ(list.front().id, QStringLiteral("contract-demo-11"));
    EXPECT_EQ(list.back().id, QStringLiteral("contract-demo-1"));
    // The draft was made as party B, so the user fills that side and party A stays empty until
    // someone is invited.
    EXPECT_EQ(list.front().partyBId, QStringLiteral("mock-user"));
    EXPECT_FALSE(list.front().partyAId);

    const QString sample = QStringLiteral("contract-demo-1");
    // Signing an unknown contract with this code answers with the code refusal, not with
    // CONTRACT_NOT_FOUND as cancelling does.
    EXPECT_EQ(contractCodeOf(mock.signContract(QStringLiteral("nope"), QStringLiteral("111111"))), QStringLiteral("OTP_INVALID_OR_EXPIRED"));
    EXPECT_EQ(contractCodeOf(mock.cancelContract(QStringLiteral("nope"))), QStringLiteral("CONTRACT_NOT_FOUND"));
    // The order matters from here on: the sample has no escrow until it has been signed and is
    // active, and then its trade id is built from the contract id.
    EXPECT_FALSE(runTask(mock.ensureEscrow(sample)));
    EXPECT_TRUE(runTask(mock.signContract(sample, QStringLiteral("907315"))).contractNowActive);
    EXPECT_EQ(runTask(mock.ensureEscrow(sample)), QStringLiteral("trade-demo-escrow-contract-demo-1"));
    // Signing once more is accepted on a contract that is already active; the count below is read
    // after both signatures.
    EXPECT_TRUE(runTask(mock.signContract(sample, QStringLiteral("907315"))).contractNowActive);
    const ContractDetail detail = runTask(mock.fetchContract(sample));
    EXPECT_EQ(detail.contract.signaturesCount, 3);
    EXPECT_EQ(detail.contract.status, ContractStatus::active);
    EXPECT_EQ(detail.contract.partyBName, QStringLiteral("KX-4D8W9T"));
    // Parties read by their names: the page adds "(You)" to the user's own.
    ASSERT_EQ(detail.parties.size(), 2u);
    EXPECT_EQ(detail.parties[0].displayName, detail.contract.partyAName.value_or(QString()));
    EXPECT_EQ(detail.parties[1].displayName, QStringLiteral("KX-4D8W9T"));

    // Inviting into a fresh draft made as party B fills in party A, the side still open; the
    // user's own side keeps the user.
    runTask(mock.inviteParty(first.contractId, std::nullopt, QStringLiteral("+201234567890")));
    // Only a phone was given, so it serves as the other party's name too. The invite also moves
    // the draft to pending.
    const ContractDetail invited = runTask(mock.fetchContract(first.contractId));
    EXPECT_EQ(invited.contract.status, ContractStatus::pending);
    EXPECT_EQ(invited.contract.partyAPhone, QStringLiteral("+201234567890"));
    EXPECT_EQ(invited.contract.partyAName, QStringLiteral("+201234567890"));
    EXPECT_EQ(invited.contract.partyAId, QStringLiteral("mock-other"));
    EXPECT_EQ(invited.contract.partyBId, QStringLiteral("mock-user"));
    // Guards against the phone being written to the user's own side as well.
    EXPECT_NE(invited.contract.partyBPhone, QStringLiteral("+201234567890"));

    // The creator opening their own link is recognised as the owner, and joining through it leads
    // back to the same contract.
    const ContractInvite mine = runTask(mock.fetchInvite(first.shareToken.value()));
    EXPECT_TRUE(mine.isMine());
    EXPECT_EQ(mine.contractId, first.contractId);
    EXPECT_EQ(runTask(mock.joinByShareToken(first.shareToken.value())), first.contractId);
}

// What the wizard typed is the contract: its value is kept, and the text both sides sign holds
// the title, the typed terms, the value and the delivery method; every contract has its own link.
TEST(MockContractRepository, ANewContractKeepsItsValueItsTermsAndItsOwnLink) {
    // The expected phrases below are English, and the contract text is built in the language in
    // use at the time.
    RuntimeLocalizations::use(QStringLiteral("en"));
    ContractCreateDraft draft;
    draft.templateCode = QStringLiteral("SERVICE");
    draft.title = QStringLiteral("Shop front signage");
    draft.fieldValues = {{QStringLiteral("service_description"), QStringLiteral("A lit sign over the door")},
                         {QStringLiteral("party_a_name"), QStringLiteral("Mona Adel")}};
    draft.amountEgp = QStringLiteral("2750");
    draft.deliveryType = QStringLiteral("PHYSICAL");
    MockContractRepository mock;
    const QString preview = runTask(mock.previewContractText(draft));
    const ContractCreateResult made = runTask(mock.createContract(draft));
    const ContractDetail detail = runTask(mock.fetchContract(made.contractId));
    // The draft holds whole pounds and the contract minor units: 2750 becomes 275000, while the
    // text shows the same value as 2,750.00 EGP.
    EXPECT_EQ(detail.contract.amountMinor, QStringLiteral("275000"));
    EXPECT_EQ(detail.body, preview) << "the page shows the text the review showed";
    for (const char* part : {"Shop front signage", "Description of the required service: A lit sign over the door", "Mona Adel",
                             "Contract value: 2,750.00 EGP", "Delivery method: Physical delivery"})
        EXPECT_TRUE(preview.contains(QString::fromUtf8(part))) << part << "\n" << preview.toStdString();
    EXPECT_EQ(detail.deliveryType, QStringLiteral("PHYSICAL"));

    // A second run starts its numbering again, yet its link is not the first run's.
    MockContractRepository nextRun;
    // Numbering belongs to the instance, so the same draft gets the same contract id in both. That
    // makes the id useless for telling the two links apart.
    const ContractCreateResult again = runTask(nextRun.createContract(draft));
    EXPECT_EQ(again.contractId, made.contractId);
    // Stops the test here if either link is absent, since both are dereferenced next.
    ASSERT_TRUE(made.shareToken && again.shareToken);
    EXPECT_NE(*made.shareToken, *again.shareToken);
    EXPECT_EQ(detail.shareToken, made.shareToken);
    EXPECT_EQ(runTask(mock.joinByShareToken(*made.shareToken)), made.contractId);
    // The contract id exists in both instances, yet the other run's link finds nothing: the lookup
    // goes by the token and not by the id.
    EXPECT_EQ(contractCodeOf(mock.fetchInvite(*again.shareToken)), QStringLiteral("CONTRACT_NOT_FOUND"));
    // The language is shared by the whole process, so tests that run later would otherwise get
    // English.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The server decides who moves a milestone: on the sample where the user is the buyer (party A),
// starting or delivering is refused in words of its own, and a move it allows is kept.
TEST(MockContractRepository, MilestonesMoveOnlyByTheSideThatOwnsTheStep) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MockContractRepository mock;
    mock.addActiveSample();
    const QString id = QStringLiteral("contract-demo-3");
    // Fetches the contract anew on each call, so it sees what the mock has stored. An unknown
    // milestone or one without a status gives an empty string, which can't pass for a real status.
    const auto statusOf = [&](const char* ms) {
        for (const ContractMilestone& m : runTask(mock.fetchContract(id)).milestones)
            if (m.id == QString::fromLatin1(ms)) return m.status.value_or(QString());
        return QString();
    };
    EXPECT_EQ(contractCodeOf(mock.updateMilestone(id, QStringLiteral("ms-2"), QStringLiteral("IN_PROGRESS"))), QStringLiteral("MILESTONE_PERFORMER_ONLY"));
    EXPECT_EQ(contractCodeOf(mock.updateMilestone(id, QStringLiteral("ms-2"), QStringLiteral("DELIVERED"))), QStringLiteral("MILESTONE_PERFORMER_ONLY"));
    EXPECT_EQ(ServerRefusals::text(QStringLiteral("MILESTONE_PERFORMER_ONLY"), QStringLiteral("en")),
              QStringLiteral("The performing party starts and delivers a milestone; you approve it once they deliver it."));
    // Both refused moves left the stored status as it was.
    EXPECT_EQ(statusOf("ms-2"), QStringLiteral("PENDING"));
    // Approving belongs to the buyer's side, so the refusal has another cause than the two above:
    // the milestone is still pending.
    EXPECT_EQ(contractCodeOf(mock.updateMilestone(id, QStringLiteral("ms-2"), QStringLiteral("APPROVED"))), QStringLiteral("CONTRACT_WRONG_STATE"))
        << "nothing delivered yet";
    // An unknown milestone on a known contract gives the same code as an unknown contract.
    EXPECT_EQ(contractCodeOf(mock.updateMilestone(id, QStringLiteral("ms-9"), QStringLiteral("APPROVED"))), QStringLiteral("CONTRACT_NOT_FOUND"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// A sample contract's escrow and fee deals open in the deal samples, once each, with party A
// paying: the person buys from the contract's other side, or sells to it when they are party B.
TEST(MockContractRepository, ItsDealsOpenOnceInTheDealSamplesWithPartyAPaying) {
    MockContractRepository mock;
    mock.addActiveSample();
    MockTradeRepository deals;
    // The opener holds the deal samples by reference, so they must live as long as the mock may
    // still open deals.
    mock.useDealOpener([&deals](const MockTradeRepository::ContractDeal& d) { deals.addContractDeal(d); });
    const std::optional<QString> id = runTask(mock.ensureEscrow(QStringLiteral("contract-demo-3")));
    // The second call returns the same id, and the count below shows that it didn't add a second
    // deal.
    EXPECT_EQ(runTask(mock.ensureEscrow(QStringLiteral("contract-demo-3"))), id);
    const CertifiedWitnessRequest fee = runTask(mock.requestCertifiedWitness(QStringLiteral("contract-demo-3")));
    runTask(mock.requestCertifiedWitness(QStringLiteral("contract-demo-3")));
    // Taken after all four calls, so a deal opened twice would show up twice in the counts.
    const std::vector<Trade> list = runTask(deals.fetchTrades(std::nullopt)).trades;
    const auto count = [&](const QString& tradeId) {
        return std::count_if(list.begin(), list.end(), [&](const Trade& t) { return t.tradeId == tradeId; });
    };
    ASSERT_TRUE(id);
    EXPECT_EQ(count(*id), 1);
    EXPECT_EQ(count(fee.feeTradeId), 1);
    const Trade escrow = runTask(deals.fetchTrade(*id));
    EXPECT_EQ(escrow.status, TradeStatus::awaitingFunding);
    EXPECT_EQ(escrow.amountMinor, QStringLiteral("1250000"));
    // The user is party A in this sample, so they pay as the buyer and the contract's other side
    // is the seller.
    EXPECT_EQ(escrow.myRole, QStringLiteral("buyer"));
    EXPECT_EQ(escrow.sellerName, QStringLiteral("KX-5T7R2H"));
    // The fee deal must ask for the very price that the witness request quoted.
    EXPECT_EQ(runTask(deals.fetchTrade(fee.feeTradeId)).amountMinor, fee.priceMinor);

    // Handed straight to the deal samples, with no contract behind it, to cover the case where the
    // user is party B. The values are positional, so a change to the order of the struct's fields
    // changes what this line means.
    deals.addContractDeal({QStringLiteral("trade-as-b"), QStringLiteral("5000"), QStringLiteral("عقد"), QStringLiteral("Contract"),
                           QStringLiteral("KX-1"), QStringLiteral("KX-1"), true, false});
    const Trade performed = runTask(deals.fetchTrade(QStringLiteral("trade-as-b")));
    EXPECT_EQ(performed.myRole, QStringLiteral("seller"));
    EXPECT_EQ(performed.buyerName, QStringLiteral("KX-1"));
    EXPECT_EQ(performed.tradeType, TradeType::service);
}

// Dot segments never reach a path, whatever route they sit in: share tokens, custody lines
// and hand-offs, proof files. Nothing is sent for them.
TEST_F(ContractHttpTest, DotSegmentIdsAreRefusedUnsent) {
    // Any request that did go out would be answered with success, so a refusal can't be mistaken
    // for an unreachable route.
    backend->fallback([](const FakeRequest&) { return FakeReply::json(200, R"({"success":true,"data":{}})"); });
    auto client = contractClientFor(backend->baseUrl());
    HttpCustodyRepository custody(client);
    HttpContractProofFileRepository proofs(client);
    // Accepts any exception, because three different repositories are tried. It can't tell a
    // refusal before sending from a reply that was rejected; the empty log at the end settles
    // that.
    const auto fails = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (...) {
            return true;
        }
        return false;
    };
    for (const char* bad : {"..", ".", ""}) {
        const QString id = QString::fromLatin1(bad);
        SCOPED_TRACE(bad);
        EXPECT_TRUE(fails(repo->fetchInvite(id)));
        EXPECT_TRUE(fails(repo->joinByShareToken(id)));
        EXPECT_TRUE(fails(custody.fetchLineHistory(id)));
        EXPECT_TRUE(fails(custody.receiveHandoff(id)));
        // The contract id is valid here and only the file id is bad, so the second segment is
        // checked as well. The list call then tries the bad value as the contract id.
        EXPECT_TRUE(fails(proofs.download(QStringLiteral("c1"), id)));
        EXPECT_TRUE(fails(proofs.fetchList(id)));
    }
    EXPECT_TRUE(backend->log().isEmpty());
}
