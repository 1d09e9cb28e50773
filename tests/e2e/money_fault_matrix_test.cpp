// Every money write of the app against the loopback fake backend, under each way an answer can
// go wrong: the outcome class the page speaks from, the key a retry and a changed intent carry,
// and that one press reaches the server once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/money_write.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/money_exit_routes.h"
#include "app/core/network/server_refusals.h"
#include "app/core/network/token_refresher.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/company/data/treasury_repository.h"
#include "app/features/contracts/data/contract_escrow_deals.h"
#include "app/features/contracts/data/contract_proof_files.h"
#include "app/features/contracts/data/http_contract_repository.h"
#include "app/features/inspections/data/shipping_repository.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/trades/data/deal_seal_repository.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/http_trade_repository.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"
#include "app/features/wallet/data/loyalty_repository.h"
#include "app/features/wallet/data/wallet_send_repository.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/presentation/screens/deal_wallet_send_state.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/features/identity/presentation/controllers/sim_line_purchase_controller.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/config/app_config.h"
#include "app/core/network/money_write_interceptor.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/domain/esim_number_copy.h"
#include "app/features/identity/presentation/screens/esim_number_selection_screen.h"
#include "app/features/identity/presentation/screens/my_lines_screen.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/trades/data/trade_repository_provider.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/features/wallet/data/deposit_repository.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/platform/platform_providers.h"
#include "app/features/wallet/presentation/screens/deal_wallet_screen.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "app/features/experts/presentation/expert_report_flow.h"
#include "app/features/experts/presentation/expert_report_form.h"
#include "app/features/inspections/data/expert_repository.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/workspaces/data/domain_billing_repository.h"
#include "app/features/workspaces/presentation/widgets/domain_billing_sheets.h"
#include "tests/features/wallet/wallet_fakes.h"
#include "support/fake_backend.h"
#include "support/run_task.h"
#include "tests/core/network/memory_session_storage.h"

using test_support::runTask;

namespace {

// Turns a write of whatever result type into a task of bool, so that all rows fit one
// std::function type. The write's own value is dropped: the matrix looks at the outcome class and
// at the requests the server logged, not at what was parsed.
template <class T>
QCoro::Task<bool> matrixSent(QCoro::Task<T> write) {
    // The task is moved because a QCoro task cannot be copied. A failure thrown by the write
    // passes through this await to whoever runs the row, so true is returned just for a write that
    // ended without throwing.
    co_await std::move(write);
    co_return true;
}

// Grants every authorization at once with one fixed value, ignoring both arguments, so that a
// money exit passes the client's authorizer with no dialog or PIN in between.
QCoro::Task<std::optional<QString>> matrixAuthorize(QString, QString) { co_return QStringLiteral("act-1"); }

// Tells keyOf where a write carries its key: in the Idempotency-Key header, or in a field of the
// JSON body.
enum class KeyAt { header, body };

// One money write as the server should see it. Method and path serve twice, to script the
// backend's reply and to pick the write's requests out of its log, so they must equal exactly what
// the repository sends; with a wrong path the list of keys stays empty and the comparison fails.
struct MoneyWriteRow {
    const char* name;
    QByteArray method;
    QString path;
    KeyAt keyAt;
    const char* bodyKey;  // the body field that carries the key, when it travels there
    // Sends once under the key it is given. It may be left empty in a row that is built just to
    // read the log, since keysSent does not call it.
    std::function<QCoro::Task<bool>(QString key)> write;
};

// A reply put in front of the good one, with the outcome class the runner should draw from it.
struct MoneyFault {
    const char* name;
    FakeReply reply;
    MoneyOutcome outcome;
};

// Gives each test its own loopback server and a client with the app's session, token refresh and
// money-exit parts wired in. The fixtures further down build pages on top of this client.
class MoneyFaultMatrix : public ::testing::Test {
protected:
    void SetUp() override {
        // Refusal texts are looked up through static functions, so what an earlier test in the
        // same process left there is cleared before the first request.
        ServerRefusals::resetForTests();
        backend = test_support::startFakeBackend();
        auto storage = std::make_shared<MemorySessionStorage>();
        // The session is seeded before the client is built, and the same storage goes to the
        // client and to its token refresher, so both work from one pair of tokens.
        storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
        HttpOptions options = apiClientOptions(backend->baseUrl());
        // Short, so that the hanging reply ends as a time-out after 300 ms, well inside the 5000
        // ms that the tests give runTask for a press.
        options.receiveTimeoutMs = 300;
        // The refresher gets a plain client of its own against the same server. The last two
        // arguments decide which requests count as money exits, by the wallet's route table, and
        // who authorizes them, here matrixAuthorize.
        client = buildDioClient(options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage,
                                std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage),
                                [] { return MoneyExitAuthorizer(&matrixAuthorize); },
                                [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); });
    }

    // Builds the real repositories over the shared client and returns one row per write. The
    // lambdas capture by copy, so each row holds a shared pointer to its repository and stays
    // usable after this method has returned.
    std::vector<MoneyWriteRow> rows() {
        std::shared_ptr<TradeRepository> trades = std::make_shared<HttpTradeRepository>(client);
        // Wraps the same trade repository, which is why the escrow hold and escrow release rows
        // expect the same paths and the same body field as the direct funding and confirm rows.
        auto escrow = std::make_shared<TradeApiEscrowDeals>(trades);
        auto dealV2 = std::make_shared<HttpDealV2Repository>(client, client);
        auto walletSend = std::make_shared<HttpWalletSendRepository>(client);
        auto dealWallet = std::make_shared<HttpDealWalletSendRepository>(client);
        auto contracts = std::make_shared<HttpContractRepository>(client);
        auto proofs = std::make_shared<HttpContractProofFileRepository>(client);
        auto ledger = std::make_shared<HttpChatLedgerRepository>(client);
        auto seals = std::make_shared<DealSealRepository>(client);
        auto loyalty = std::make_shared<LoyaltyRepository>(client);
        auto treasury = std::make_shared<ApiCompanyTreasuryRepository>(client);
        auto book = std::make_shared<ccash::ApiCcashBookRepository>(client);
        auto shipping = std::make_shared<insp::ApiShippingRepository>(client, client);
        auto collect = std::make_shared<HttpMerchantCollectRepository>(client);
        // One id for trades, contracts, ledger pages, companies and shipments alike. It also
        // stands in the expected paths below, so a change here has to be made there too.
        const QString t = QStringLiteral("t1");
        return {
            {"send money", "POST", "/api/v1/wallet/send", KeyAt::body, "idempotency_key",
             [=](QString k) {
                 // Here the key is a field inside the request object, not an argument of its own,
                 // and it ends up in the JSON body; the row therefore names idempotency_key as the
                 // field to read.
                 return matrixSent(walletSend->send(WalletSendRequest{QStringLiteral("150.50"), k, {}, QStringLiteral("pay-1"),
                                                                      QStringLiteral("01009998887")}));
             }},
            {"deal-wallet send", "POST", "/api/v1/me/deal-settings/send-to-account", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(dealWallet->send(45000, k)); }},
            {"fund by wallet", "POST", "/api/v1/trades/t1/lock", KeyAt::body, "idempotency_key",
             [=](QString k) { return matrixSent(trades->fundTrade(t, k, QStringLiteral("pay-1"))); }},
            {"confirm", "POST", "/api/v1/trades/t1/confirm", KeyAt::body, "idempotency_key",
             [=](QString k) { return matrixSent(trades->confirmProduct(t, k)); }},
            {"milestone release", "POST", "/api/v1/trades/t1/milestones/2/release", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(dealV2->releaseMilestone(t, 2, k)); }},
            {"dispute", "POST", "/api/v1/disputes/t1/open", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(trades->openDispute(t, QStringLiteral("QUALITY"), QStringLiteral("scratches"), k)); }},
            {"amendment approval", "POST", "/api/v1/trades/t1/amend/approve", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(trades->approveAmendment(t, k)); }},
            {"return refund", "POST", "/api/v1/trades/t1/return-received", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(trades->returnReceived(t, k)); }},
            {"inspection-return refund", "POST", "/api/v1/trades/t1/inspection-return-received", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(trades->inspectionReturnReceived(t, k)); }},
            {"escrow hold", "POST", "/api/v1/trades/t1/lock", KeyAt::body, "idempotency_key",
             [=](QString k) { return matrixSent(escrow->fundTrade(t, k, QStringLiteral("pay-1"))); }},
            {"escrow release", "POST", "/api/v1/trades/t1/confirm", KeyAt::body, "idempotency_key",
             [=](QString k) { return matrixSent(escrow->confirmProduct(t, k)); }},
            {"contract termination", "POST", "/api/v1/contracts/t1/termination/accept", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(contracts->acceptTermination(t, k)); }},
            {"proof file", "POST", "/api/v1/contracts/t1/proof-files", KeyAt::body, "request_key",
             [=](QString k) { return matrixSent(proofs->request(t, k, QStringLiteral("15000"))); }},
            {"ledger approve", "POST", "/api/v1/chat/ledger/requests/t1/approve", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(ledger->approve(t, k)); }},
            {"ledger settle", "POST", "/api/v1/chat/ledger/pages/t1/settle", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(ledger->settle(t, k)); }},
            {"seal fee", "POST", "/api/v1/contracts/t1/seal/issue", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(seals->issue(t, k)); }},
            {"loyalty redeem", "POST", "/api/v1/loyalty/redeem", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(loyalty->redeem(LoyaltyPoints(500), k)); }},
            {"company withdrawal", "POST", "/api/v1/corporate/t1/settle", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(treasury->requestSettlement(t, 150050, QStringLiteral("EG12345"), QStringLiteral("BANK_ACCOUNT"), k)); }},
            {"dual-approval request", "POST", "/api/v1/corporate/t1/dual-approval", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(treasury->createDualApproval(t, 900000, QStringLiteral("EXTERNAL_SETTLEMENT"), json::Object{}, k)); }},
            {"cash-point book entry", "POST", "/api/v1/ccash/transactions", KeyAt::header, nullptr,
             [=](QString k) {
                 return matrixSent(book->recordTransaction(ccash::CashTxType::expense, 1500, ccash::PayChannel::meezaQr, std::nullopt, std::nullopt, k));
             }},
            {"shipment receipt", "POST", "/api/v1/shipping/t1/received", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(shipping->confirmReceived(t, k)); }},
            {"paid-message invoice", "POST", "/api/v1/merchant/invoices/t1/send", KeyAt::header, nullptr,
             [=](QString k) { return matrixSent(collect->sendInvoice(t, SendChannel::smsCorvel, k)); }},
        };
    }

    // Reads the key from a logged request. A missing header, an unreadable body or a missing field
    // gives an empty string, so a request sent without its key still takes a place in the list and
    // shows up as a mismatch.
    static QString keyOf(const MoneyWriteRow& row, const FakeRequest& r) {
        if (row.keyAt == KeyAt::header) return QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        return QJsonDocument::fromJson(r.body).object().value(QString::fromLatin1(row.bodyKey)).toString();
    }
    // The keys of this write since the log was last cleared, in the order they arrived. The list
    // has one entry per request, so its length counts requests while its content compares keys.
    // Reads and token refreshes go to other paths and are left out.
    QStringList keysSent(const MoneyWriteRow& row) const {
        QStringList keys;
        for (const FakeRequest& r : backend->log())
            if (r.method == row.method && r.path == row.path) keys << keyOf(row, r);
        return keys;
    }

    // Declared before the client, so it is destroyed after it: members go in reverse order, and
    // the server outlives the client that talks to it.
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// A good answer for every write, and the deal the trade writes read back.
const QByteArray kMatrixDone = R"({"success":true,"data":{"id":"x1","trade_id":"t1","status":"ACTIVE","net_minor":44000,
    "amount_minor":"15050","serial_code":"TX-1","creditedMinor":"500","proof_number":"PF-1","sealNumber":"S-1"}})";

// For each pair of write and fault, presses once with the fault, then again with a good answer.
// After a lost answer it goes on to lose a third press and to change the amount. The keys should
// read key-1, key-2 after a definite answer, and key-1, key-1, key-2, key-3 after a lost one.
TEST_F(MoneyFaultMatrix, EveryMoneyWriteUnderEveryFault) {
    // The status line decides the class. A 200 means the server accepted the write even if its
    // body is unreadable, so that is done. A 502 comes from a gateway that cannot tell what
    // happened behind it, so it is unknown like a time-out, despite the false success flag. A 409
    // is the server's own no.
    const MoneyFault faults[] = {
        {"200 with an unreadable body", FakeReply::text(200, "<html>busy</html>", "text/html"), MoneyOutcome::done},
        {"hang past the time-out", FakeReply::hang(), MoneyOutcome::unknown},
        {"dropped connection", FakeReply::drop(), MoneyOutcome::unknown},
        {"502", FakeReply::json(502, R"({"success":false})"), MoneyOutcome::unknown},
        {"409 refusal", FakeReply::json(409, R"({"success":false,"error":{"code":"MATRIX_REFUSED",
            "display":{"ar":"رفض الخادم العملية","en":"The server refused it"}}})"), MoneyOutcome::refused},
    };
    for (const MoneyWriteRow& row : rows()) {
        for (const MoneyFault& fault : faults) {
            const std::string where = std::string(row.name) + " / " + fault.name;
            SCOPED_TRACE(where);
            // Replies and log are cleared separately, and both must go: a fault left queued or a
            // key left in the log by the previous pair would be taken for this one's.
            backend->reset();
            backend->clearLog();
            backend->on("GET", QStringLiteral("/api/v1/trades/t1"), FakeReply::json(200, kMatrixDone));
            // A queued reply is used up by one request and goes ahead of the standing one set by
            // on(). So the first press meets the fault and the next one gets the good answer
            // without more scripting.
            backend->queue(row.method, row.path, fault.reply);
            backend->on(row.method, row.path, FakeReply::json(200, kMatrixDone));
            // A new counter and a new runner for each pair make the keys predictable: the first
            // one minted is key-1, so the checks can name keys literally. Minting more often than
            // expected shows up as a higher number.
            int minted = 0;
            MoneyWrite step([&minted] { return QStringLiteral("key-%1").arg(++minted); });
            // The intent is just the identity under which the runner remembers a key. Its amount
            // of 100 is not what the row sends; the write has its own fixed amounts. That allows a
            // changed intent below without touching the write.
            const MoneyIntent intent{QString::fromLatin1(row.name), QStringLiteral("t1"), QStringLiteral("100")};

            // For these faults the runner hands back a result with an outcome and an error instead
            // of throwing, so one call covers success, refusal and a lost answer.
            const MoneyWriteResult<bool> first = runTask(step.run<bool>(intent, row.write), 5000);
            EXPECT_EQ(first.outcome, fault.outcome) << where;
            // The exact list also shows that neither the client nor the runner repeats the write
            // by itself when the connection drops or a 502 comes back.
            EXPECT_EQ(keysSent(row), QStringList{QStringLiteral("key-1")}) << where << ": one press, one request";
            // (Send money speaks its own table's texts, never the server's wording.)
            if (fault.outcome == MoneyOutcome::refused && row.path != QLatin1String("/api/v1/wallet/send")) {
                // The reply carries the wording in two languages and the lookup asks for English.
                // If no text was kept, value_or turns that into an empty string and the comparison
                // fails.
                EXPECT_EQ(ServerRefusals::forError(first.error, QStringLiteral("en")).value_or(QString()),
                          QStringLiteral("The server refused it"))
                    << where << ": the server's text";
            }

            // The same intent again: the lost answer's key, or a fresh one after a definite answer.
            const MoneyWriteResult<bool> second = runTask(step.run<bool>(intent, row.write), 5000);
            // The queued fault was used up by the first press, so this one reaches the standing
            // good reply.
            EXPECT_TRUE(second.done()) << where;
            // Done and refused both end the intent, so pressing again mints key-2. An unknown
            // outcome leaves it open and key-1 goes out again, which lets the server recognise a
            // write it may already have carried out.
            const QString again = fault.outcome == MoneyOutcome::unknown ? QStringLiteral("key-1") : QStringLiteral("key-2");
            EXPECT_EQ(keysSent(row), (QStringList{QStringLiteral("key-1"), again})) << where;

            // A changed intent after a lost answer is another payment.
            if (fault.outcome == MoneyOutcome::unknown) {
                // The second press ended as done, so the intent is closed again. This third press
                // therefore mints key-2, and the queued fault loses its answer, leaving key-2 open
                // when the amount changes.
                backend->queue(row.method, row.path, fault.reply);
                runTask(step.run<bool>(intent, row.write), 5000);
                MoneyIntent changed = intent;
                // Name and subject stay as they were; a different amount alone must be enough to
                // make it another intent. Reusing the open key-2 here could let the server take
                // the 200 for a repeat of the 100.
                changed.amount = QStringLiteral("200");
                runTask(step.run<bool>(changed, row.write), 5000);
                // A request written onto a connection the server had just closed never reaches it,
                // so key-2 may be missing from the log; the changed intent must still carry a new key.
                const QStringList tail = keysSent(row).mid(2);
                // The first two presses are already cut off, so the tail is normally key-2, key-3,
                // or key-3 alone in the case described above. The upper limit still catches a
                // key-2 that was sent twice or reused for the changed amount.
                EXPECT_LE(tail.count(QStringLiteral("key-2")), 1) << where;
                EXPECT_EQ(tail.count(QStringLiteral("key-3")), 1) << where;
                // The changed intent's request must be the last one, with nothing sent after it.
                // For an empty tail value() gives an empty string, so the check fails without
                // reading out of range.
                EXPECT_EQ(tail.value(tail.size() - 1), QStringLiteral("key-3")) << where;
                // The payment under key-1 was answered as done, so its key must not come back.
                EXPECT_FALSE(tail.contains(QStringLiteral("key-1"))) << where;
            }
        }
    }
}

// Every row of the composed money-exit table, on the shared client and on the bare one: without
// its key nothing leaves; with it the write goes out once.
TEST_F(MoneyFaultMatrix, EveryMoneyExitRowRefusesAKeylessWrite) {
    // Composing the modules comes first because the table read next is the installed one; the
    // assertion below stops the test if there is none.
    composeModules(AppConfig::developmentDefault(), appModules());
    const std::shared_ptr<const MoneyExitRoutes> table = installedMoneyExitTable();
    ASSERT_TRUE(table);
    // Pins the size of the composed table. Adding or removing a money exit in a module changes it,
    // and this number has to be changed along with it.
    EXPECT_EQ(table->size(), 36u);
    // Built from the base options alone, without session, refresher or authorizer. Running the
    // same checks on it shows that the key rule does not depend on those parts.
    const std::shared_ptr<HttpClient> bare = buildPlainClient(apiClientOptions(backend->baseUrl()));
    for (const MoneyExitRoute& row : *table) {
        // "\A(?:/api/v1/trades/([^/]+)/confirm)\z" -> "/api/v1/trades/x1/confirm"
        QString path = row.pattern.pattern();
        // Takes the anchors off first; what is left is a literal path with groups for its ids.
        path.remove(QStringLiteral("\\A(?:")).remove(QStringLiteral(")\\z"));
        // The order matters. If the bare group were replaced first, a captured one would turn into
        // "(m1)" and its brackets would stay in the path. Replacing the bracketed form first
        // leaves just the uncaptured groups for the second step.
        path.replace(QStringLiteral("([^/]+)"), QStringLiteral("x1")).replace(QStringLiteral("[^/]+"), QStringLiteral("m1"));
        SCOPED_TRACE(path.toStdString());
        // Also checks the path built above: if some other pattern syntax were left in it, the
        // route would not be recognised here.
        EXPECT_TRUE(MoneyWriteInterceptor::isKeyedMoneyRoute(row.method, path));
        backend->on(row.method, path, FakeReply::json(200, R"({"success":true,"data":{}})"));
        // The log is cleared for each client, so the counts of 0 and 1 belong to that client
        // alone. The scripted 200 stays in place for both.
        for (const std::shared_ptr<HttpClient>& c : {client, bare}) {
            backend->clearLog();
            HttpRequest keyless;
            keyless.method = row.method;
            keyless.path = path;
            keyless.body = json::Object{{QStringLiteral("amountMinor"), qint64(500)}};
            try {
                // Must throw. If the send comes back normally the next line records a failure, but
                // the loop goes on with the remaining clients and rows.
                runTask(c->send(keyless), 3000);
                ADD_FAILURE() << "a keyless money exit was sent";
            } catch (const HttpFailure& f) {
                EXPECT_EQ(f.kind(), HttpFailure::Kind::Unknown);
            }
            // The server is scripted to answer 200, so a zero count shows that the refusal came
            // from the client before anything was sent.
            EXPECT_EQ(backend->count(row.method, path), 0);
            // A copy of the refused request, so that the key header is the one difference between
            // what is stopped and what goes out.
            HttpRequest keyed = keyless;
            keyed.headers.set("Idempotency-Key", "k-1");
            runTask(c->send(keyed), 3000);
            EXPECT_EQ(backend->count(row.method, path), 1);
        }
    }
    // A read of the same path is no write.
    EXPECT_FALSE(MoneyWriteInterceptor::isKeyedMoneyRoute("GET", QStringLiteral("/api/v1/wallet/withdraw")));
}

// Takes the place of the pause between attempts, so that a retry schedule runs through at once.
QCoro::Task<> matrixNoWait(int) { co_return; }

// Runs the retry helper directly, without a page or a runner around it, to fix how many requests
// one send makes when no answer arrives.
TEST_F(MoneyFaultMatrix, SendMoneysRetryScheduleIsWhatTheServerSees) {
    // Every attempt dropped: three requests, one key, and the outcome is unknown.
    backend->on("POST", QStringLiteral("/api/v1/wallet/send"), FakeReply::drop());
    auto repository = std::make_shared<HttpWalletSendRepository>(client);
    const WalletSendRequest request{QStringLiteral("150.50"), QStringLiteral("key-1"), {}, QStringLiteral("pay-1"),
                                    QStringLiteral("01009998887")};
    try {
        // The key is already in the request when the helper gets it, so all attempts share it; a
        // key minted per attempt would let one send book several transfers.
        runTask(sendWithRetry(repository, request, &matrixNoWait));
        ADD_FAILURE() << "three dropped attempts came back as done";
    } catch (const WalletSendException& e) {
        // After the last dropped attempt the failure must carry the code for an unknown outcome,
        // since any of the three requests may have been carried out.
        EXPECT_EQ(e.code(), QStringLiteral("outcome_unknown"));
    }
    // Has no write function; the row is there so that keysSent can read the key from the right
    // body field.
    const MoneyWriteRow row{"send money", "POST", "/api/v1/wallet/send", KeyAt::body, "idempotency_key", {}};
    EXPECT_EQ(keysSent(row), QStringList(3, QStringLiteral("key-1")));
}

// The withdrawal sheet over the real repository and client, the server on loopback.
class MoneyFaultMatrixSheets : public MoneyFaultMatrix {
protected:
    // Prepares what a withdrawal sheet needs before it is built: server and client from the base,
    // English texts, a signed-in user, a loaded company and a visible window.
    void SetUp() override {
        // First, because the treasury repository below is built over the client that the base
        // creates.
        MoneyFaultMatrix::SetUp();
        RuntimeLocalizations::use(QStringLiteral("en"));
        AuthUser user;
        user.userId = QStringLiteral("mock-user-1");
        // The membership comes from sample data, while the treasury repository is the real one. A
        // press on the sheet therefore travels as HTTP to the loopback server.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            companyRepositoryProvider.overrideWith(
                [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(true); }),
            companyTreasuryRepositoryProvider.overrideWithValue(
                std::shared_ptr<CompanyTreasuryRepository>(std::make_shared<ApiCompanyTreasuryRepository>(client))),
            currentUserProvider.overrideWithValue(std::optional<AuthUser>(user)),
        });
        window = std::make_unique<QWidget>();
        window->resize(420, 1200);
        // The window has to be shown: in Qt a child of a hidden window is not visible either, and
        // the tests judge the sheet by isVisible().
        window->show();
        // Listening starts the company provider and keeps it in use; the callback has nothing to
        // do. The wait after it makes sure that a sheet opened later finds the company loaded.
        company = container->listen<di::AsyncValue<std::optional<CompanyMembership>>>(currentCompanyProvider, [](auto*, auto&) {});
        test_support::spinUntil([&] { return !container->read(currentCompanyProvider).isLoading(); });
        backend->on("GET", QStringLiteral("/api/v1/corporate/company-demo-1/balances/detailed"), FakeReply::json(200, R"({"data":{}})"));
    }
    void TearDown() override {
        // The window goes first because its sheets hold a reference to the container. Then the
        // subscription is closed, and the container it belongs to goes last.
        window.reset();
        company.close();
        container.reset();
        // The language is process-wide, so it is set back to Arabic for the tests that follow.
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // Opens a filled-in sheet. The fields get real key strokes, so their input handling runs,
    // including the thousands comma: 1,500.5 pounds is 150050 minor units, the amount in the
    // approvals served further down. Typing the same values each time makes a reopened sheet stand
    // for the same intent.
    SettleSheet* openSheet() {
        // The window owns the sheet as its parent. The tests also delete it themselves, which is
        // how they close it, and Qt then takes it off the parent.
        auto* sheet = new SettleSheet(*container, window.get());
        sheet->resize(420, 1200);
        sheet->show();
        QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleAmount")), QStringLiteral("1,500.5"));
        QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("settleRef")), QStringLiteral("EG12345"));
        return sheet;
    }
    // "Withdraw", then "Yes, withdraw", then the answer.
    void withdraw(SettleSheet* sheet) {
        // Remembered so that the wait at the end looks for one more request than before. This lets
        // a test press twice on the same sheet without clearing the log.
        const int before = settleKeys().size();
        sheet->findChild<QPushButton*>(QStringLiteral("doSettle"))->click();
        ModalOverlay* dialog = nullptr;
        ASSERT_TRUE(test_support::spinUntil([&] { return (dialog = ModalOverlay::topmostOver(window.get())) != nullptr; }));
        QAbstractButton* yes = nullptr;
        // The dialog may be up before its button can be found, so the button is waited for on its
        // own.
        ASSERT_TRUE(test_support::spinUntil([&] { return (yes = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmSettle"))) != nullptr; }));
        yes->click();
        // Both halves are needed. The request is logged before the sheet has dealt with the
        // answer, and a sheet that is not busy may simply not have started yet.
        ASSERT_TRUE(test_support::spinUntil([&] { return settleKeys().size() > before && !sheet->busy(); }, 5000));
    }
    // Borrows keysSent with a row that has no write function, as the sheet itself does the
    // sending.
    QStringList settleKeys() const {
        const MoneyWriteRow row{"withdrawal", "POST", QStringLiteral("/api/v1/corporate/company-demo-1/settle"), KeyAt::header, nullptr, {}};
        return keysSent(row);
    }
    std::unique_ptr<di::ProviderContainer> container;
    di::Subscription company;
    // Declared last, so that even without TearDown it would be destroyed before the subscription
    // and the container.
    std::unique_ptr<QWidget> window;
};

// Takes one sheet through a lost answer, an unreadable 2xx and a refusal. The standing good reply
// is set once; clearing the log between the parts leaves it in place, so each part queues just its
// fault.
TEST_F(MoneyFaultMatrixSheets, TheWithdrawalSheetUnderEveryFault) {
    const QString path = QStringLiteral("/api/v1/corporate/company-demo-1/settle");
    const QByteArray done = R"({"success":true,"data":{"confirmDeadline":"2026-12-20T10:00:00Z"}})";

    // A dropped answer, the sheet closed and opened again: the same key, sent once more.
    backend->queue("POST", path, FakeReply::drop());
    backend->on("POST", path, FakeReply::json(200, done));
    SettleSheet* sheet = openSheet();
    withdraw(sheet);
    // The sheet must use the wording for an unknown outcome, not an error text, because the
    // withdrawal may have been made.
    EXPECT_EQ(sheet->lostAnswer().words(), moneyOutcomeUnknownText());
    ASSERT_EQ(settleKeys().size(), 1);
    // Deleting the sheet drops everything it held itself. The container lives on, and the next
    // sheet has to find the open intent and its key through it.
    delete sheet;
    sheet = openSheet();
    withdraw(sheet);
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("settleRequested"))->isVisible());
    // Builds a list of two copies of the first key and compares it with the log, which checks the
    // number of requests and the equality of the keys in one go.
    EXPECT_EQ(settleKeys(), QStringList(2, settleKeys().value(0)));
    delete sheet;

    // A 2xx whose body cannot be read: the withdrawal was made.
    backend->clearLog();
    backend->queue("POST", path, FakeReply::text(200, "<html>busy</html>", "text/html"));
    sheet = openSheet();
    withdraw(sheet);
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("settleRequested"))->isVisible());
    // Shown as requested and without an error: the unreadable body must not leave a failure text
    // next to the success view.
    EXPECT_FALSE(sheet->error());
    delete sheet;

    // A refusal, then a retry: a new key.
    backend->clearLog();
    // The refusal carries a code but no display text, so the sentence checked below has to come
    // from the sheet's own wording for that code.
    backend->queue("POST", path, FakeReply::json(403, R"({"success":false,"error":{"code":"FORBIDDEN"}})"));
    sheet = openSheet();
    withdraw(sheet);
    EXPECT_EQ(sheet->error(), QString("Withdrawal is for the owner and the finance officer only."));
    // Pressed again on the same sheet, without closing it: the refusal has to leave the form
    // usable. This time the standing good reply answers.
    withdraw(sheet);
    const QStringList keys = settleKeys();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[0], keys[1]);
    delete sheet;
}


// Follows a request for a second approval whose answer is lost after the server booked it. Seeing
// a matching approval in the list is not proof that it is this request, so the sheet has to stay
// in doubt until the server answers the key itself.
TEST_F(MoneyFaultMatrixSheets, ALostDualApprovalRequestStaysUnknownUntilCheckAgainHearsItsKey) {
    const QString settle = QStringLiteral("/api/v1/corporate/company-demo-1/settle");
    const QString dual = QStringLiteral("/api/v1/corporate/company-demo-1/dual-approval");
    // Withdrawals here are refused with this code on each press, and that refusal is what brings
    // up the button to ask for dual approval.
    backend->on("POST", settle, FakeReply::json(409, R"({"success":false,"error":{"code":"REQUIRES_DUAL_APPROVAL"}})"));
    // A key-honouring server: each new key books one request; the first answer is lost after
    // the booking.
    QStringList booked;
    // Logs each arriving key, repeats included, while booked holds a key once. Comparing the two
    // tells a repeat that was sent from one that was booked.
    QStringList sent;
    bool dropNext = true;
    backend->on("POST", dual, [&](const FakeRequest& r) {
        const QString key = QString::fromUtf8(r.header("Idempotency-Key").value_or(QByteArray()));
        sent << key;
        if (!booked.contains(key)) booked << key;
        // True for the first request alone, as exchange clears the flag while reading it. The key
        // has been booked just above, so the server has done its work although the client hears
        // nothing; dropping before the booking would test a different case.
        if (std::exchange(dropNext, false)) return FakeReply::drop();
        return FakeReply::json(200, R"({"success":true,"data":{}})");
    });
    int approvalReads = 0;
    // The list is made from what was booked, one pending row for each key, with the amount the
    // sheet typed. So the reload after the lost answer does show a fitting request, which is the
    // tempting but insufficient evidence.
    backend->on("GET", dual, [&](const FakeRequest&) {
        ++approvalReads;
        QByteArrayList rows;
        for (int i = 0; i < booked.size(); ++i)
            rows << R"({"id":"a)" + QByteArray::number(i) + R"(","amountMinor":"150050","status":"PENDING","operationType":"EXTERNAL_SETTLEMENT"})";
        return FakeReply::json(200, R"({"success":true,"data":{"requests":[)" + rows.join(',') + "]}}");
    });
    // Makes the withdrawal that gets refused, then waits for the approval button to be visible and
    // enabled before pressing it; a button that exists but is still hidden or blocked would
    // swallow the click.
    const auto askDual = [&](SettleSheet* sheet) {
        withdraw(sheet);
        QPushButton* b = nullptr;
        ASSERT_TRUE(test_support::spinUntil([&] {
            b = sheet->findChild<QPushButton*>(QStringLiteral("openDualApproval"));
            return b && b->isVisible() && b->isEnabled();
        }));
        b->click();
    };

    // The answer is lost: the reload reads the approvals and tells what it saw there, but the
    // request stays unknown until "Check again" sends it under its key; the server answers
    // the first request and books nothing more.
    SettleSheet* sheet = openSheet();
    askDual(sheet);
    // Waits for the sheet to be idle as well as for the wording, so that the reload after the lost
    // answer is over when the checks below run.
    ASSERT_TRUE(test_support::spinUntil([&] { return !sheet->busy() && sheet->lostAnswer().words() == moneyOutcomeUnknownText(); }, 5000));
    EXPECT_GE(approvalReads, 1);
    // One pending row with the same amount has been read by now, and still the sheet must not
    // claim that the request was opened.
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("dualOpened"))->isVisible());
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("lostAnswerHint"))->isVisible());
    QPushButton* again = sheet->findChild<QPushButton*>(QStringLiteral("moneyCheckAgain"));
    ASSERT_TRUE(again && again->isVisible());
    again->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return sheet->findChild<QWidget*>(QStringLiteral("dualOpened"))->isVisible(); }, 5000));
    // Check again sent exactly one more request under the first key, and the server found that key
    // already booked: two sent, one booked.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], sent[0]);
    EXPECT_EQ(booked.size(), 1);
    delete sheet;

    // Next month's same withdrawal is a new request under a new key, and the server books it.
    sheet = openSheet();
    // Amount and reference are the same as before, yet the earlier request was answered and its
    // intent is over. A key kept from it would make the server treat this new request as a repeat,
    // and booked would stay at 1.
    askDual(sheet);
    ASSERT_TRUE(test_support::spinUntil([&] { return sheet->findChild<QWidget*>(QStringLiteral("dualOpened"))->isVisible(); }, 5000));
    EXPECT_EQ(booked.size(), 2);
    delete sheet;
}


// The pages' own controllers over the real repositories and client: closing a page drops its
// controller, opening it again makes a new one over the same session intents.
struct PageExit {
    const char* name;
    MoneyWriteRow row;  // where the write goes and where its key travels
    int requestsPerPress;  // one press sends this many while every answer is lost
    // Opens the page, presses its action once, waits for the end, closes the page; gives what
    // the page told the user.
    std::function<MoneyOutcome(std::shared_ptr<MoneyIntents>)> openPressClose;
};

// Plays the user of the send-money flow: says yes to the confirmation, gives a PIN, and notes the
// receipt and messages. It stays mounted throughout, so the flow is not cut short by a closed
// page.
class PageSendUi : public SendMoneyUi {
public:
    QStringList messages;
    bool receipt = false;
    bool mounted() const override { return true; }
    QCoro::Task<std::optional<bool>> confirmTransfer(QString, QString, std::optional<QString>) override { co_return true; }
    QCoro::Task<std::optional<QString>> askPin(WalletPinMode) override { co_return QStringLiteral("482913"); }
    QCoro::Task<> showReceipt(WalletSendResult) override {
        receipt = true;
        co_return;
    }
    void showMessage(const QString& text) override { messages << text; }
    void invalidateWallet() override {}
    void leave() override {}
};

// The sheet's open state is one flag: closeSheet sets it and isOpen reports it. The flow closes
// the sheet when the send is done, so the flag doubles as the sign of success.
class PageDealWalletUi : public DealWalletSendSheetUi {
public:
    QStringList messages;
    bool closed = false;
    bool isOpen() const override { return !closed; }
    void stateChanged() override {}
    void closeSheet() override { closed = true; }
    void showMessage(const QString& text) override { messages << text; }
    void reloadMoneyViews() override {}
};

class MoneyFaultMatrixPages : public MoneyFaultMatrix {
protected:
    void SetUp() override {
        MoneyFaultMatrix::SetUp();
        RuntimeLocalizations::use(QStringLiteral("en"));
    }
    void TearDown() override { RuntimeLocalizations::use(QStringLiteral("ar")); }

    // Each entry builds its controller, presses once, reads the verdict and lets the controller go
    // on return. The session intents passed in are the one thing two calls share, so a key found
    // again must have come from there. The number after the row is how many requests a press makes
    // when all answers are lost.
    std::vector<PageExit> pages() {
        std::shared_ptr<HttpClient> c = client;
        return {
            {"send money page", {"send money", "POST", "/api/v1/wallet/send", KeyAt::body, "idempotency_key", {}}, 3,
             [c](std::shared_ptr<MoneyIntents> intents) {
                 SendMoneyDeps deps;
                 deps.auth = std::make_shared<wallet_test::FakeWalletAuth>();
                 deps.send = std::make_shared<HttpWalletSendRepository>(c);
                 // Without this the three attempts of a lost send would wait out their real pauses
                 // within the 8000 ms limit.
                 deps.sleep = &matrixNoWait;
                 // Real random keys, unlike the counted ones of the matrix, so the page tests
                 // compare keys with each other and not with literals.
                 deps.mintKey = [] { return uuidV4(); };
                 deps.intents = std::move(intents);
                 auto ui = std::make_shared<PageSendUi>();
                 auto flow = std::make_shared<SendMoneyFlow>(std::move(deps), ui);
                 runTask(flow->submit(SendMoneyInput{TxRail::internal, QStringLiteral("01009998887"), QStringLiteral("150.50"), {}}), 8000);
                 // A receipt or the completed message counts as done. Otherwise the lost-answer
                 // words separate unknown from refused, so any other failure text falls into
                 // refused.
                 if (ui->receipt || ui->messages.contains(QStringLiteral("Transfer completed"))) return MoneyOutcome::done;
                 return flow->lostAnswer().words() == sendMoneyRefusalText(QStringLiteral("outcome_unknown")) ? MoneyOutcome::unknown
                                                                                                               : MoneyOutcome::refused;
             }},
            {"deal-wallet send sheet", {"deal-wallet send", "POST", "/api/v1/me/deal-settings/send-to-account", KeyAt::header, nullptr, {}}, 1,
             [c](std::shared_ptr<MoneyIntents> intents) {
                 auto ui = std::make_shared<PageDealWalletUi>();
                 auto state = std::make_shared<DealWalletSendState>(std::make_shared<HttpDealWalletSendRepository>(c), DealWalletSendQuote{},
                                                                    [] { return uuidV4(); }, ui);
                 // Set before the send, so that the key is kept in the session's intents and the
                 // next state built over them can find it.
                 state->useIntents(std::move(intents));
                 // The sheet starts from an empty quote, so the fee is fetched before sending. 450
                 // pounds are 45000 minor units; less the served fee of 500 that leaves 44500.
                 runTask(state->requote(QStringLiteral("450")), 5000);
                 runTask(state->send(), 5000);
                 if (ui->closed) return MoneyOutcome::done;
                 return state->lostAnswer().words() == dealWalletSendTexts_outcomeUnknown() ? MoneyOutcome::unknown : MoneyOutcome::refused;
             }},
            {"seal page", {"seal fee", "POST", "/api/v1/contracts/t1/seal/issue", KeyAt::header, nullptr, {}}, 1,
             [c](std::shared_ptr<MoneyIntents> intents) {
                 QStringList snacks;
                 DealSealFlow::Steps steps;
                 steps.confirm = [](QString) -> QCoro::Task<bool> { co_return true; };
                 steps.snack = [&snacks](const QString& t) { snacks << t; };
                 steps.intents = std::move(intents);
                 DealSealFlow flow(QStringLiteral("t1"), DealSealFlow::over(std::make_shared<DealSealRepository>(c), steps));
                 runTask(flow.seal(), 5000);
                 // The last message is the flow's verdict. With no message at all the index is -1,
                 // for which value() gives an empty string, and the result reads as refused.
                 const QString last = snacks.value(snacks.size() - 1);
                 if (last.startsWith(QStringLiteral("Sealed"))) return MoneyOutcome::done;
                 return last == moneyOutcomeUnknownText() ? MoneyOutcome::unknown : MoneyOutcome::refused;
             }},
            {"SIM line purchase page", {"sim line", "POST", "/api/v1/sim/lines", KeyAt::header, nullptr, {}}, 1,
             [c](std::shared_ptr<MoneyIntents> intents) {
                 auto controller = std::make_shared<SimLinePurchaseController>(std::make_shared<HttpSimLineRepository>(c), [] {});
                 controller->useIntents(std::move(intents));
                 // The quote is loaded before the purchase; it brings the price and the flag that
                 // buying is allowed.
                 runTask(controller->loadQuote(), 5000);
                 runTask(controller->purchase(), 5000);
                 const SimLinePurchaseState& s = controller->state();
                 if (s.phase == SimLinePhase::purchaseSuccess) return MoneyOutcome::done;
                 return s.outcomeUnknown ? MoneyOutcome::unknown : MoneyOutcome::refused;
             }},
        };
    }
    // Standing answers for what the pages read before they send. It has to be called after the
    // backend's reset, which drops scripted replies. The seal quote is a POST too, but on another
    // path than the seal itself, so it is not counted as a write.
    void serveReads() {
        backend->on("GET", QStringLiteral("/api/v1/me/deal-settings/send-to-account/quote"),
                    FakeReply::json(200, R"({"data":{"available":true,"balance_minor":90000,"min_minor":100,"amount_minor":45000,
                                    "fee_minor":500,"net_minor":44500,"account":{"masked_ref":"**12"}}})"));
        backend->on("POST", QStringLiteral("/api/v1/contracts/t1/seal/quote"), FakeReply::json(200, R"({"data":{"feeMinor":"150000"}})"));
        backend->on("GET", QStringLiteral("/api/v1/sim/lines/quote"), FakeReply::json(200, R"({"success":true,"data":{"priceMinor":7500,"canBuy":true}})"));
    }
};

// Runs each controller through a lost answer, an unreadable 2xx and a refusal, closing it after
// each press. The steps build on each other: each one ends its intent before the next begins.
TEST_F(MoneyFaultMatrixPages, EveryPageKeepsItsIntentsKeyAcrossClosingAndOpening) {
    const FakeReply refusal = FakeReply::json(409, R"({"success":false,"error":{"code":"MATRIX_REFUSED"}})");
    for (const PageExit& page : pages()) {
        SCOPED_TRACE(page.name);
        const MoneyWriteRow& row = page.row;
        // Stands for one signed-in session. It is made anew for each page, so no open key passes
        // from one page to another, and it outlives the controllers built over it.
        auto intents = std::make_shared<MoneyIntents>();

        // A dropped answer, the page closed and opened again: pressing sends the same key once.
        backend->reset();
        backend->clearLog();
        serveReads();
        // One drop for each request a press makes. With fewer, a retry of the send-money flow
        // would reach the good reply and the press would end as done.
        for (int i = 0; i < page.requestsPerPress; ++i) backend->queue(row.method, row.path, FakeReply::drop());
        backend->on(row.method, row.path, FakeReply::json(200, kMatrixDone));
        EXPECT_EQ(page.openPressClose(intents), MoneyOutcome::unknown);
        const QStringList lost = keysSent(row);
        ASSERT_EQ(lost.size(), page.requestsPerPress);
        EXPECT_EQ(page.openPressClose(intents), MoneyOutcome::done);
        // The lost requests plus the one that got through, all with the first key: 3 + 1 = 4 for
        // send money, 1 + 1 = 2 for the others.
        EXPECT_EQ(keysSent(row), QStringList(page.requestsPerPress + 1, lost.value(0)));

        // A 2xx whose body cannot be read: the page says done.
        backend->clearLog();
        backend->queue(row.method, row.path, FakeReply::text(200, "<html>busy</html>", "text/html"));
        EXPECT_EQ(page.openPressClose(intents), MoneyOutcome::done);

        // A refusal, then a retry from the page opened again: a new key.
        backend->clearLog();
        backend->queue(row.method, row.path, refusal);
        EXPECT_EQ(page.openPressClose(intents), MoneyOutcome::refused);
        EXPECT_EQ(page.openPressClose(intents), MoneyOutcome::done);
        const QStringList keys = keysSent(row);
        // Exactly two also shows that a refusal is not retried within a press, not even by send
        // money, which sends three times when answers are lost.
        ASSERT_EQ(keys.size(), 2);
        EXPECT_NE(keys[0], keys[1]);
    }
}


// The real pages and sheets, pressed as a person presses them (their buttons, their dialogs),
// over the real repositories and client with the server on loopback. Closing a page deletes its
// window; opening it again builds a new one over the same session's intents.
class MoneyFaultMatrixRealPages;

// Describes how to drive one real page: what the server answers, how to open the page, and how to
// tell from its widgets what it says. The test loop knows nothing else about a page.
struct RealPage {
    const char* name;
    MoneyWriteRow write;  // where the write goes and where its key travels
    QByteArray goodReply;  // the write's readable 2xx
    // The reads the page makes, answered with these replies; the first is the one the page
    // reads again after a lost answer (empty path: it reads nothing again).
    std::vector<std::tuple<QByteArray, QString, FakeReply>> reads;
    // Gives back the page as a child of the window, so that destroying the window closes the page.
    std::function<QWidget*(MoneyFaultMatrixRealPages&, QWidget* window)> open;
    // Gives null while the page cannot be pressed. It is polled, and for some pages it also does
    // what comes before the press, such as picking a number or typing an amount, so calling it
    // again must not repeat that work.
    std::function<QAbstractButton*(QWidget* page)> action;  // the button, once it can be pressed
    std::function<bool(QWidget* page)> showsDone;
    std::function<QString(QWidget* page)> said;  // the failure text the page shows
    QString unknownText;                          // what it says after a lost answer
    // False for the number hold and the card funding, whose good replies carry a reservation and a
    // checkout address; a body that cannot be read gives them neither.
    bool unreadableIsDone = true;
    QByteArray refusalCode = "MATRIX_REFUSED";  // a refusal the page words apart from a lost answer
    // Pressed in the dialogs the action opens, in order, when they come up.
    std::vector<const char*> steps = {"appConfirmConfirm"};
    std::function<void(QWidget* page)> finish{};  // ends what a done press left open
};

// The pages whose runner sends by itself (`claim`): a press that waited reads the page again
// instead of being told the other press's end.
bool matrixReadsAgainAfterWaiting(const RealPage& page) {
    // Matched by the names in pages(). Renaming an entry there without changing it here would
    // quietly put it in the other group.
    const QString name = QString::fromLatin1(page.name);
    return name == QLatin1String("eSIM number hold") || name == QLatin1String("deal card funding");
}

// Says the checkout opened, opening nothing.
class MatrixOpener : public platform::SystemOpener {
public:
    MatrixOpener() : platform::SystemOpener(nullptr) {}
    QList<QUrl> links;
    // Reports success so that the page goes on to wait for its payment, as it would after a real
    // browser opened.
    QCoro::Task<platform::OpenOutcome> openLink(QUrl url, QStringList) override {
        links << url;
        co_return platform::OpenOutcome::opened;
    }
    QCoro::Task<platform::OpenOutcome> openFile(QWidget*, QString, QString) override { co_return platform::OpenOutcome::failed; }
};

class MoneyFaultMatrixRealPages : public MoneyFaultMatrix {
protected:
    void SetUp() override {
        MoneyFaultMatrix::SetUp();
        RuntimeLocalizations::use(QStringLiteral("en"));
        // Created here and handed to the container, so that each page opened during a test works
        // on the same intents object.
        intents = std::make_shared<MoneyIntents>();
        // Answers come back in time here (a held one included); lost ones are dropped connections.
        auto storage = std::make_shared<MemorySessionStorage>();
        storage->seed(QStringLiteral("a1"), QStringLiteral("r1"));
        HttpOptions options = apiClientOptions(backend->baseUrl());
        // Longer than the 1200 ms for which an answer is held back later. With the base fixture's
        // 300 ms that held answer would become a time-out, and the press would count as lost.
        options.receiveTimeoutMs = 8000;
        // Replaces the client made by the base fixture; the repositories below are built from this
        // one, so they have to come after it.
        client = buildDioClient(options, std::make_shared<ForcedLogoutSignal>(), [] {}, storage,
                                std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(backend->baseUrl())), storage),
                                [] { return MoneyExitAuthorizer(&matrixAuthorize); },
                                [](const QByteArray& m, const QString& p) { return moneyExitFor(m, p, walletMoneyExitRoutes()); });
        std::shared_ptr<HttpClient> c = client;
        // The pages get their usual repositories, all over the loopback client. Replacing the
        // system opener keeps the card checkout from launching a browser.
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            moneyIntentsProvider.overrideWithValue(intents),
            simLineRepositoryProvider.overrideWithValue(std::shared_ptr<SimLineRepository>(std::make_shared<HttpSimLineRepository>(c))),
            esimNumberRepositoryProvider.overrideWithValue(
                std::shared_ptr<EsimNumberRepository>(std::make_shared<HttpEsimNumberRepository>(c))),
            domainBillingRepositoryProvider.overrideWithValue(
                std::shared_ptr<DomainBillingRepository>(std::make_shared<HttpDomainBillingRepository>(c))),
            tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(std::make_shared<HttpTradeRepository>(c))),
            depositRepositoryProvider.overrideWithValue(std::shared_ptr<DepositRepository>(std::make_shared<HttpDepositRepository>(c))),
            platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(std::make_shared<MatrixOpener>())),
            dealSealRepositoryProvider.overrideWithValue(std::make_shared<DealSealRepository>(c)),
            dealWalletSendRepositoryProvider.overrideWithValue(
                std::shared_ptr<DealWalletSendRepository>(std::make_shared<HttpDealWalletSendRepository>(c))),
            insp::expertRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ExpertRepository>(std::make_shared<insp::ApiExpertRepository>(c))),
        });
    }
    void TearDown() override {
        // The pages hold references into the container, so they are destroyed before it.
        window.reset();
        container.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }

    // The message bar belongs to the window, not to the page, so it is looked up from there. No
    // bar reads as an empty string, which the checks take as nothing said.
    static QString snackOf(QWidget* page) {
        AppSnackBar* bar = AppSnackHost::of(page->window())->current();
        return bar ? bar->message() : QString();
    }
    // The shown one: a rebuilt page drops its old widgets later.
    template <class W>
    static W* visibleNamed(QWidget* page, const char* name) {
        // Several widgets can carry the same name while a rebuilt page waits to drop its old ones,
        // so taking the first match could return a hidden leftover with an outdated text or state.
        for (W* w : page->findChildren<W*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Joins the texts of a named widget and of the labels inside it. The widget itself is added
    // separately because findChildren leaves it out. Empty texts are removed, so an empty result
    // means that the widget is not shown or says nothing.
    static QString textOf(QWidget* page, const char* name) {
        auto* w = visibleNamed<QWidget>(page, name);
        if (!w) return {};
        QStringList texts;
        for (auto* label : w->findChildren<QLabel*>()) texts << label->text();
        if (auto* own = qobject_cast<QLabel*>(w)) texts << own->text();
        for (auto* t : w->findChildren<AppText*>()) texts << t->text();
        if (auto* own = qobject_cast<AppText*>(w)) texts << own->text();
        texts.removeAll(QString());
        return texts.join(QLatin1Char(' '));
    }
    static QAbstractButton* enabledButton(QWidget* page, const char* name) {
        auto* b = visibleNamed<QAbstractButton>(page, name);
        if (!b || !b->isEnabled()) return nullptr;
        // Such a button can be enabled for Qt while it is loading or has no action, and a click
        // would then do nothing. Counting both as not pressable is what lets the test see that an
        // action is blocked.
        if (auto* gold = qobject_cast<GoldCtaButton*>(b); gold && (gold->isLoading() || !gold->hasAction())) return nullptr;
        return b;
    }
    // A button of the dialog the page put up, when it asks.
    static void pressInDialog(QWidget* page, const char* name) {
        QAbstractButton* yes = nullptr;
        // Searches the topmost dialog afresh on each turn, since one dialog may close and the next
        // open meanwhile. If none comes within 300 ms the step is passed over, so a page that does
        // not ask this time still goes on.
        test_support::spinUntil([&] {
            ModalOverlay* dialog = ModalOverlay::topmostOver(page->window());
            yes = dialog ? dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
            return yes != nullptr;
        }, 300);
        if (yes) yes->click();
    }

    // The pages in their starting state, with the replies they need. An entry whose first read has
    // an empty path skips the check that the page reads again after a lost answer.
    std::vector<RealPage> pages() {
        std::shared_ptr<HttpClient> c = client;
        const auto json = [](const char* body) { return FakeReply::json(200, body); };
        const FakeReply simQuote = json(R"({"success":true,"data":{"priceMinor":7500,"canBuy":true,"lineCount":1}})");
        return {
            {"SIM line purchase (My lines)",
             {"sim line", "POST", "/api/v1/sim/lines", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{"chargedMinor":7500}})",
             {{"GET", QStringLiteral("/api/v1/sim/lines/quote"), simQuote}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* { return new MyLinesScreen(*f.container, w); },
             [](QWidget* p) { return enabledButton(p, "myLinesBuy"); },
             [](QWidget* p) { return !textOf(p, "myLinesSuccess").isEmpty(); },
             [](QWidget* p) { return textOf(p, "myLinesError"); },
             moneyOutcomeUnknownText()},
            {"eSIM number hold",
             {"esim hold", "POST", "/api/v1/activation/reservations", KeyAt::body, "idempotency_key", {}},
             R"({"success":true,"data":{"reservation":{"id":"r1","inventory_id":"inv-1","msisdn":"201001234567"}}})",
             {{"", QString(), simQuote},
              {"GET", QStringLiteral("/api/v1/activation/numbers"),
               json(R"({"success":true,"data":{"numbers":[{"id":"inv-1","msisdn":"201001234567"}]}})")},
              {"GET", QStringLiteral("/api/v1/sim/lines/quote"), simQuote},
              {"POST", QStringLiteral("/api/v1/activation/reservations/r1/confirm"),
               json(R"({"success":true,"data":{"reservation":{"id":"r1","inventory_id":"inv-1","msisdn":"201001234567"}}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* { return new EsimNumberSelectionScreen(*f.container, w); },
             [](QWidget* p) -> QAbstractButton* {
                 // The number is picked first (a tap on its tile), then reserved.
                 if (QAbstractButton* b = enabledButton(p, "esimReserveButton")) return b;
                 // Reached while the reserve button cannot be pressed. The click picks the number;
                 // if the button is not ready at once, a later poll returns it through the branch
                 // above without clicking the tile again.
                 if (auto* tile = visibleNamed<QWidget>(p, "esimNumberTile_inv-1")) {
                     QTest::mouseClick(tile, Qt::LeftButton);
                     return enabledButton(p, "esimReserveButton");
                 }
                 return nullptr;
             },
             [](QWidget* p) { return !textOf(p, "esimConfirmedCard").isEmpty(); },
             [](QWidget* p) { return textOf(p, "esimSelectionError"); },
             // Holding a number moves no money: a lost answer is the generic retry text.
             EsimNumberCopy::messageForError(QStringLiteral("esim_number_network_error")), false, "NUMBER_NOT_AVAILABLE"},
            {"domain billing (payment sheet)",
             {"domain pay", "POST", "/api/v1/user-domains/pay", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{}})",
             {{"POST", QStringLiteral("/api/v1/user-domains/recheck"), json(R"({"success":true,"data":{"promoted":[]}})")},
              {"GET", QStringLiteral("/api/v1/user-domains/price/COMPANY"), json(R"({"success":true,"data":{"quote":{"priceMinor":"12345"}}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* {
                 return new DomainPaymentSheet(*f.container, QStringLiteral("COMPANY"), [] {}, w);
             },
             [](QWidget* p) { return enabledButton(p, "domainPayConfirm"); },
             [](QWidget* p) { return snackOf(p) == QStringLiteral("Paid — the domain is open."); },
             [](QWidget* p) { return snackOf(p); },
             moneyOutcomeUnknownText()},
            {"deal card funding",
             {"card funding", "POST", "/api/v1/deposit/intent", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{"iframe_url":"https://pay.example/x"}})",
             {{"", QString(), FakeReply::json(200, "{}")},
              {"GET", QStringLiteral("/api/v1/trades/t1"),
               json(R"({"data":{"id":"t1","status":"AwaitingFunding","my_role":"buyer","amount_minor":"15000","currency":"EGP"}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* {
                 QWidget* page = buildTradeDetailScreen(*f.container, QStringLiteral("t1"), std::nullopt, true);
                 // The builder takes no parent, so the page is put into the window afterwards;
                 // only then does closing the window delete it.
                 page->setParent(w);
                 return page;
             },
             [](QWidget* p) -> QAbstractButton* {
                 // The button alone is not enough here: the page's state must also have finished
                 // loading and be free of a running action, or the press could come while it still
                 // reads the deal.
                 auto* screen = qobject_cast<TradeDetailScreen*>(p);
                 QAbstractButton* b = enabledButton(p, "tradeDetailPrimaryActionButton");
                 return screen && !screen->state()->busy() && !screen->state()->loading() ? b : nullptr;
             },
             // The secure checkout opened and the page waits for its credit.
             [](QWidget* p) { return visibleNamed<QWidget>(p->window(), "cardCheckoutWaitingSheet") != nullptr; },
             [](QWidget* p) { return snackOf(p); },
             // Asking for the checkout moves no money: a lost answer is the page's retry text.
             deal_page::depositErrorMessage(QStringLiteral("network_error"), std::nullopt), false, "INSUFFICIENT_ROLE",
             {"fundChoiceCard", "appConfirmConfirm"},
             [](QWidget* p) {
                 // Closing the waiting sheet lets the funding action end. The wait after it makes
                 // sure the state is no longer busy before the window is destroyed.
                 if (auto* close = visibleNamed<QAbstractButton>(p->window(), "cardCheckoutClose")) close->click();
                 test_support::spinUntil([&] { return !qobject_cast<TradeDetailScreen*>(p)->state()->busy(); }, 3000);
             }},
            {"expert report delivery",
             {"report delivery", "POST", "/api/v1/expert/requests/r1/deliver", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{}})",
             {{"", QString(), FakeReply::json(200, "{}")},
              {"POST", QStringLiteral("/api/v1/expert/requests/r1/report"), json(R"({"success":true,"data":{}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* {
                 // The request is built by hand and passed to the form. Its id has to be the r1 of
                 // the report and delivery paths served above.
                 insp::InspectionRequest r;
                 r.id = QStringLiteral("r1");
                 r.status = QStringLiteral("INSPECTING");
                 r.inspectionType = QStringLiteral("ITEM_SHIPPED");
                 return new experts::ExpertReportForm(*f.container, r, nullptr, false, w);
             },
             [](QWidget* p) -> QAbstractButton* {
                 // After a failed delivery the final view offers the delivery again.
                 if (QAbstractButton* again = enabledButton(p, "reportRetry")) return again;
                 // A result is chosen before the submit button is looked for. Submitting sends the
                 // report first and then delivers it, and the delivery is the write whose key is
                 // checked.
                 if (auto* good = enabledButton(p, "reportResult_GOOD")) good->click();
                 return enabledButton(p, "reportSubmit");
             },
             [](QWidget* p) { return snackOf(p) == experts::expertReportSuccessText(); },
             [](QWidget* p) { return textOf(p, "reportDoneNote"); },
             moneyOutcomeUnknownText(), true, "MATRIX_REFUSED", {}},
            {"contract seal fee",
             {"seal fee", "POST", "/api/v1/contracts/t1/seal/issue", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{"sealNumber":"S-1","status":"ACTIVE"}})",
             {{"GET", QStringLiteral("/api/v1/contracts/t1/archive"),
               json(R"({"success":true,"data":{"version":1,"contentHash":"abc","integrity":"OK"}})")},
              {"GET", QStringLiteral("/api/v1/contracts/t1/archive/versions"), json(R"({"success":true,"data":{"versions":[]}})")},
              {"GET", QStringLiteral("/api/v1/contracts/t1/seal"), json(R"({"success":true,"data":null})")},
              {"GET", QStringLiteral("/api/v1/contracts/t1/obligations"), json(R"({"success":true,"data":{"obligations":[]}})")},
              {"POST", QStringLiteral("/api/v1/contracts/t1/seal/quote"), json(R"({"success":true,"data":{"feeMinor":"150000"}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* { return new DealSealScreen(*f.container, QStringLiteral("t1"), true, w); },
             [](QWidget* p) { return enabledButton(p, "sealIssue"); },
             [](QWidget* p) { return snackOf(p).startsWith(QStringLiteral("Sealed")); },
             [](QWidget* p) { return snackOf(p); },
             moneyOutcomeUnknownText()},
            {"deal-wallet send sheet",
             {"deal-wallet send", "POST", "/api/v1/me/deal-settings/send-to-account", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{"net_minor":44500}})",
             {{"GET", QStringLiteral("/api/v1/me/deal-settings/send-to-account/quote"),
               json(R"({"data":{"available":true,"balance_minor":90000,"min_minor":100,"amount_minor":45000,
                       "fee_minor":500,"net_minor":44500,"account":{"masked_ref":"**12"}}})")}},
             [](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* {
                 // The opening quote is given by hand with the same balance, minimum and account
                 // as the served one. The typed 450 pounds, or 45000 minor units, lie between the
                 // minimum of 100 and the balance of 90000.
                 DealWalletSendQuote q;
                 q.available = true;
                 q.balanceMinor = 90000;
                 q.minMinor = 100;
                 q.maskedRef = QStringLiteral("**12");
                 return new DealWalletSendSheet(*f.container, q, nullptr, w);
             },
             [](QWidget* p) -> QAbstractButton* {
                 // The amount is typed first; Confirm works once its fee is known.
                 auto* amount = visibleNamed<QLineEdit>(p, "dealWalletSendAmount");
                 // Typed just into an empty field. This function is polled, and without the check
                 // the next poll would make 450 into 450450.
                 if (amount && amount->text().isEmpty()) QTest::keyClicks(amount, QStringLiteral("450"));
                 return enabledButton(p, "dealWalletSendConfirm");
             },
             [](QWidget* p) { return snackOf(p).startsWith(QStringLiteral("Your money is on its way")); },
             // A lost answer is told in the sheet; anything else in the message bar.
             [](QWidget* p) {
                 // The lost-answer words come first, so that a message bar shown at the same time
                 // cannot hide them.
                 auto* words = visibleNamed<AppText>(p, "lostAnswerWords");
                 return words ? words->text() : snackOf(p);
             },
             dealWalletSendTexts_outcomeUnknown(), true, "MATRIX_REFUSED", {}},
            {"deal milestone release",
             {"milestone release", "POST", "/api/v1/trades/t1/milestones/1/release", KeyAt::header, nullptr, {}},
             R"({"success":true,"data":{}})",
             {{"GET", QStringLiteral("/api/v1/trades/t1/milestones"),
               json(R"({"success":true,"data":{"milestones":[{"milestone_num":1,"total_milestones":2,"gross_minor":"5000","status":"DELIVERED"},
                       {"milestone_num":2,"total_milestones":2,"gross_minor":"5000","status":"PENDING"}]}})")}},
             [c](MoneyFaultMatrixRealPages& f, QWidget* w) -> QWidget* {
                 // The section reports its messages through a callback instead of a message bar,
                 // so they are gathered in the fixture's list. That list belongs to the fixture
                 // and outlives the window.
                 auto* section = new StagedMilestonesSection(QStringLiteral("t1"), QStringLiteral("EGP"), false, true,
                                                             std::make_shared<HttpDealV2Repository>(c, c),
                                                             [&f](const QString& t) { f.snacks << t; }, w);
                 // This widget is built without the container, so the session's intents are handed
                 // to it directly; otherwise a reopened section could not find the open key.
                 section->useIntents(f.container->read(moneyIntentsProvider));
                 return section;
             },
             [](QWidget* p) { return enabledButton(p, "milestoneReleaseButton"); },
             // Done says nothing: no text since the press, and the milestones read again.
             [this](QWidget*) { return snacks.isEmpty(); },
             [this](QWidget*) { return snacks.value(snacks.size() - 1); },
             moneyOutcomeUnknownText()},
        };
    }

    std::shared_ptr<MoneyIntents> intents;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    QStringList snacks;  // what a page without its own snack host said since the last press
};

constexpr int kHeldAnswerMs = 1200;  // an answer the server holds back while a page is reopened

// Presses each page through four situations: a lost answer, an unreadable 2xx where that applies,
// a refusal with a retry, and a second press while the first is still under way. The lambdas share
// the page on screen, and each part leaves no window open for the next.
TEST_F(MoneyFaultMatrixRealPages, EveryPagePressedThroughEveryFault) {
    for (RealPage& page : pages()) {
        SCOPED_TRACE(page.name);
        const FakeReply refusal = FakeReply::json(409, R"({"success":false,"error":{"code":")" + page.refusalCode + R"("}})");
        const MoneyWriteRow& row = page.write;
        // Null while no page is open. The read handlers test it before asking the page for its
        // action, as a read may be answered between two pages.
        QWidget* shown = nullptr;
        // Blocked while the page read its truth again after a lost answer.
        int reloadsWhileBlocked = 0;
        int reloadsWhilePressable = 0;
        bool watchReload = false;
        // Sets up the replies once for a page; later parts clear the log and queue one fault in
        // front of them.
        const auto serve = [&] {
            backend->reset();
            for (const auto& [method, path, reply] : page.reads) {
                if (path.isEmpty()) continue;
                // Compares addresses, not texts, to find the first read. This works because the
                // loop binds references into the vector; with copies no address would match and
                // the reload counters would stay at 0.
                const bool reload = &path == &std::get<1>(page.reads.front());
                // The reply and the reload flag are captured by copy because they end with this
                // turn of the inner loop. The rest is captured by reference and lives as long as
                // the work on this page.
                backend->on(method, path, [&, reply = reply, reload](const FakeRequest&) {
                    // Asks the page, at the moment its read arrives, whether the action could be
                    // pressed. A blocked button gives null and counts as blocked, anything else as
                    // pressable.
                    if (reload && watchReload && shown) (page.action(shown) ? reloadsWhilePressable : reloadsWhileBlocked)++;
                    return reply;
                });
            }
            backend->on(row.method, row.path, FakeReply::json(200, page.goodReply));
        };
        const auto open = [&] {
            window = std::make_unique<QWidget>();
            window->resize(420, 1100);
            shown = page.open(*this, window.get());
            shown->resize(420, 1100);
            window->show();
            // An open page counts as ready once its action can be pressed, so its first reads are
            // over before a test presses.
            const bool up = test_support::spinUntil([&] { return page.action(shown) != nullptr; }, 5000);
            ASSERT_TRUE(up) << "the action comes up";
        };
        const auto close = [&](bool finish = true) {
            if (finish && page.finish && shown) page.finish(shown);
            // Cleared before the window goes, so that a read answered during the closing does not
            // reach into a deleted page. The events already posted are then run before another
            // page is built.
            shown = nullptr;
            window.reset();
            QCoreApplication::processEvents();
        };
        // Presses once and waits until the page lets the action be pressed again, or shows done.
        const auto press = [&] {
            // Counted before the click, so that the wait below needs a new request; the page is
            // pressable right at the start, and without the count it would look settled at once.
            const int before = keysSent(row).size();
            QAbstractButton* b = page.action(shown);
            ASSERT_NE(b, nullptr);
            // The milestone section shows success by saying nothing, so a text left from an
            // earlier press would hide it.
            snacks.clear();
            b->click();
            for (const char* step : page.steps) pressInDialog(shown, step);
            // A settled page shows done or offers its action again. The wait covers both, and the
            // caller then checks which of them it was.
            ASSERT_TRUE(test_support::spinUntil(
                [&] { return keysSent(row).size() > before && (page.showsDone(shown) || page.action(shown)); }, 8000))
                << "the page settles";
        };

        // A dropped answer: the page says so, stays blocked while it reads again, and a press
        // from the page opened again sends the same key once.
        serve();
        backend->clearLog();
        backend->queue(row.method, row.path, FakeReply::drop());
        open();
        // Switched on after the page is open and off once it has settled, so that the reads made
        // while opening are not counted as the reload after a lost answer.
        watchReload = true;
        press();
        watchReload = false;
        EXPECT_EQ(page.said(shown).toStdString(), page.unknownText.toStdString());
        // Left out for the entries whose first read is the empty one, as nothing would count their
        // reloads.
        if (!std::get<1>(page.reads.front()).isEmpty()) {
            EXPECT_GE(reloadsWhileBlocked, 1) << "the page reads its truth again after a lost answer";
            EXPECT_EQ(reloadsWhilePressable, 0) << "and keeps the action blocked until then";
        }
        const QStringList lost = keysSent(row);
        // Must hold before going on, since the key of this single request is what the next press
        // is compared with.
        ASSERT_EQ(lost.size(), 1);
        close();
        open();
        press();
        EXPECT_TRUE(page.showsDone(shown));
        // The window and all it held are gone by now, so the equal key can only have come from the
        // session's intents. Two entries in all also show that opening the page sent nothing.
        EXPECT_EQ(keysSent(row), QStringList(2, lost.value(0)));
        close();

        // A 2xx whose body cannot be read: the money moved.
        if (page.unreadableIsDone) {
            backend->clearLog();
            backend->queue(row.method, row.path, FakeReply::text(200, "<html>busy</html>", "text/html"));
            open();
            press();
            EXPECT_TRUE(page.showsDone(shown)) << "an unreadable 2xx is done";
            close();
        }

        // A refusal, then a retry: a new key.
        backend->clearLog();
        backend->queue(row.method, row.path, refusal);
        open();
        press();
        // The page has settled without success; the next two checks then tell a refusal from a
        // lost answer and from silence. The texts are compared as std::string so that a failure
        // prints them readably.
        EXPECT_FALSE(page.showsDone(shown));
        EXPECT_NE(page.said(shown).toStdString(), page.unknownText.toStdString());
        EXPECT_FALSE(page.said(shown).isEmpty()) << "the refusal is said";
        // Pressed again on the same page, which has to offer its action once more after a refusal.
        // The standing good reply answers this time.
        press();
        EXPECT_TRUE(page.showsDone(shown));
        const QStringList keys = keysSent(row);
        ASSERT_EQ(keys.size(), 2);
        EXPECT_NE(keys[0], keys[1]) << "a refusal ends the payment";
        close();

        // A press from the page opened again while the first is still on its way sends nothing.
        backend->clearLog();
        // A good answer that arrives late, so the first payment is still open when the page is
        // closed and opened again.
        backend->queue(row.method, row.path, FakeReply::json(200, page.goodReply).after(kHeldAnswerMs));
        open();
        {
            QAbstractButton* b = page.action(shown);
            ASSERT_NE(b, nullptr);
            // Pressed by hand instead of through press(), which would wait for the page to settle
            // and so let the held answer arrive.
            b->click();
            for (const char* step : page.steps) pressInDialog(shown, step);
        }
        // The page is closed once the request is known to have reached the server; closing earlier
        // could end the press before it sent anything.
        ASSERT_TRUE(test_support::spinUntil([&] { return keysSent(row).size() == 1; }, 5000));
        // Without the finishing step, because there is no done view to end yet; the card page's
        // step would wait for an action that is still running.
        close(false);
        open();
        {
            QAbstractButton* b = page.action(shown);
            ASSERT_NE(b, nullptr);
            snacks.clear();
            b->click();
            for (const char* step : page.steps) pressInDialog(shown, step);
        }
        // The held answer lands on no page; once it is in, the second press has long settled.
        QElapsedTimer held;
        held.start();
        // Keeps the event loop turning so that the held answer can be received. The clock starts
        // after the second press, so 1200 + 300 ms reach past the moment when the first request is
        // answered.
        test_support::spinUntil([&] { return held.hasExpired(kHeldAnswerMs + 300); }, kHeldAnswerMs + 1000);
        // The press that waited is told how the first one ended, and shows it as its own.
        if (!matrixReadsAgainAfterWaiting(page))
            EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown); }, 5000)) << "the press that waited shows done";
        else
            EXPECT_TRUE(test_support::spinUntil([&] { return page.showsDone(shown) || page.action(shown); }, 5000));
        // Counted after the held answer and after the second press has settled, so a request sent
        // late by that press would still be noticed.
        EXPECT_EQ(keysSent(row).size(), 1) << "one payment under way, one request";
        close();

    }
}

}  // namespace
