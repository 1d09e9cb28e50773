/*
 * Runs the HTTP free plan repository against a local fake backend and checks both directions of
 * the wire. Replies are registered by method and path, the repository call is run to its end, and
 * the result, the failure code or the logged request is compared. A table crosses server replies
 * with repository calls, because the same reply means different things to different calls. Further
 * tests cover the request builders, the small readers, the repository that refuses its calls, and
 * the map link.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "app/core/network/dio_client.h"
#include "app/features/activation/data/free_plan_line_repository.h"
#include "app/features/activation/data/journey_services.h"
#include "support/fake_backend.h"

using test_support::runTask;

namespace {

struct FreeLineBackend {
    // Must stay ahead of repo: members are initialised in declaration order, and repo's client is
    // built from this backend's address.
    std::unique_ptr<FakeBackend> backend = test_support::startFakeBackend();
    HttpFreePlanLineRepository repo{buildPlainClient(apiClientOptions(backend->baseUrl()))};

    // Turns the outcome of a task into a text that can be compared: the code of a
    // FreePlanLineException, or a marker when the task succeeds. An exception of another type is
    // not caught and fails the test.
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
        } catch (const FreePlanLineException& e) {
            return e.code();
        }
        return QStringLiteral("<no failure>");
    }
};

json::Object freeLineJson(const char* text) { return json::parse(text).value.toObject(); }

}  // namespace

// Each call has its own order of server code, transport and sign-in statuses.
TEST(FreePlanLineBackend, EachMapperItsOwnRule) {
    FreeLineBackend f;
    using Op = std::function<QCoro::Task<void>(HttpFreePlanLineRepository&)>;
    // The repository calls return tasks of different result types, so this drops the value to let
    // them share one table. The task goes to the inner lambda as a parameter, which moves it into
    // the coroutine frame; a capture would die with the closure while the coroutine might still
    // need it. A failure still passes through the co_await.
    const auto wrap = [](auto make) -> Op {
        return [make](HttpFreePlanLineRepository& r) -> QCoro::Task<void> { return [](auto t) -> QCoro::Task<void> { co_await std::move(t); }(make(r)); };
    };
    struct Row {
        const char* name;
        QByteArray method;
        QString path;
        Op op;
    };
    // The order here is a contract: the keys of each case are matched to these rows by index, so a
    // row added or moved needs the same change in each list of keys.
    const std::vector<Row> ops = {
        {"numbers", "GET", QStringLiteral("/api/v1/free-plan/mobile/numbers"),
         wrap([](HttpFreePlanLineRepository& r) { return r.listNumbers(FreePlanFulfillmentPath::esim, std::nullopt, std::nullopt); })},
        {"status", "GET", QStringLiteral("/api/v1/free-plan/mobile/status"), wrap([](HttpFreePlanLineRepository& r) { return r.fetchStatus(); })},
        {"reserve", "POST", QStringLiteral("/api/v1/free-plan/mobile/reservations"),
         wrap([](HttpFreePlanLineRepository& r) {
             return r.createReservation(std::nullopt, QStringLiteral("k"), QStringLiteral("inv"), std::nullopt, FreePlanFulfillmentPath::esim);
         })},
        {"hold", "POST", QStringLiteral("/api/v1/activation/reservations/res-1/confirm"),
         wrap([](HttpFreePlanLineRepository& r) { return r.confirmReservation(QStringLiteral("res-1")); })},
        {"holders", "GET", QStringLiteral("/api/v1/free-plan/mobile/fulfillment-holders"),
         wrap([](HttpFreePlanLineRepository& r) { return r.listFulfillmentHolders(std::nullopt, FreePlanFulfillmentPath::nearestAgent); })},
        {"location", "POST", QStringLiteral("/api/v1/free-plan/mobile/location"),
         wrap([](HttpFreePlanLineRepository& r) { return r.saveLocationDraft(QStringLiteral("x"), std::nullopt, std::nullopt, false); })},
        {"received", "POST", QStringLiteral("/api/v1/free-plan/mobile/customer-received"),
         wrap([](HttpFreePlanLineRepository& r) { return r.acknowledgeCustomerReceived(QStringLiteral("k"), QStringLiteral("r")); })},
    };
    // One server reply with the failure code expected from each call.
    struct Case {
        FakeReply reply;
        std::vector<const char*> keys;  // in the order of `ops`
    };
    // A bare 403 means an expired session to numbers, status, holders and location, but a
    // temporary error to reserve, hold and received. With NOT_ELIGIBLE in the body, reserve, hold,
    // holders and location let that code win over the status. The code may sit in error.code, in
    // error as a plain string, or at the top level, which is used when the nested one is blank.
    // Its case matters: lower-case not_eligible is treated as unknown. In the last row success is
    // false under a 200, and only hold, which needs nothing from the body, goes through.
    const std::vector<Case> cases = {
        {FakeReply::json(403, "{}"),
         {"session_expired", "session_expired", "free_plan_temporary_error", "free_plan_temporary_error", "session_expired", "session_expired",
          "free_plan_temporary_error"}},
        {FakeReply::json(401, "{}"), {"session_expired", "session_expired", "session_expired", "session_expired", "session_expired", "session_expired", "session_expired"}},
        {FakeReply::json(404, "{}"),
         {"free_plan_no_numbers", "free_plan_no_numbers", "free_plan_temporary_error", "free_plan_temporary_error", "free_plan_no_holders",
          "free_plan_temporary_error", "free_plan_temporary_error"}},
        {FakeReply::json(502, "{}"),
         {"free_plan_network_error", "free_plan_network_error", "free_plan_network_error", "free_plan_network_error", "free_plan_network_error",
          "free_plan_network_error", "free_plan_network_error"}},
        {FakeReply::json(422, R"({"error":{"code":"KYC_REQUIRED"}})"),
         {"free_plan_no_numbers", "free_plan_no_numbers", "free_plan_kyc_required", "free_plan_kyc_required", "free_plan_no_holders",
          "free_plan_kyc_required", "free_plan_kyc_required"}},
        {FakeReply::json(403, R"({"error":{"code":"  "},"code":"NOT_ELIGIBLE"})"),
         {"session_expired", "session_expired", "free_plan_not_eligible", "free_plan_not_eligible", "free_plan_not_eligible", "free_plan_not_eligible",
          "free_plan_temporary_error"}},
        {FakeReply::json(409, R"({"error":"RESERVATION_EXPIRED"})"),
         {"free_plan_no_numbers", "free_plan_no_numbers", "free_plan_reservation_unavailable", "free_plan_reservation_unavailable", "free_plan_no_holders",
          "free_plan_temporary_error", "free_plan_reservation_unavailable"}},
        {FakeReply::json(409, R"({"error":{"code":"not_eligible"}})"),
         {"free_plan_no_numbers", "free_plan_no_numbers", "free_plan_temporary_error", "free_plan_temporary_error", "free_plan_no_holders",
          "free_plan_temporary_error", "free_plan_temporary_error"}},
        {FakeReply::drop(),
         {"free_plan_network_error", "free_plan_network_error", "free_plan_network_error", "free_plan_network_error", "free_plan_network_error",
          "free_plan_network_error", "free_plan_network_error"}},
        {FakeReply::json(200, R"({"success":false})"),
         {"free_plan_no_numbers", "free_plan_temporary_error", "malformed_response", "<no failure>", "free_plan_no_holders", "malformed_response",
          "malformed_response"}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            // Ten replies times seven calls give 70 rounds. The backend is reset for each, so that
            // a reply registered for an earlier round does not answer this one.
            f.backend->reset();
            f.backend->on(ops[i].method, ops[i].path, c.reply);
            EXPECT_EQ(f.codeOf(ops[i].op(f.repo)), QString::fromLatin1(c.keys[i])) << ops[i].name << " " << c.reply.status << " " << c.reply.body.data();
        }
    }
}

TEST(FreePlanLineBackend, ReadersOnTheWire) {
    FreeLineBackend f;
    // Of the five entries two survive. The first is plain, and the third uses the other names
    // inventory_id and number. An empty id, a msisdn that is a number and an entry that is no
    // object are each skipped without failing the list.
    f.backend->on("GET", QStringLiteral("/api/v1/free-plan/mobile/numbers"),
                  FakeReply::json(200, R"({"success":true,"data":{"numbers":[{"id":"a","msisdn":"2010"},{"id":"","msisdn":"1"},{"inventory_id":"b","number":"011 2"},{"id":null,"inventory_id":"c","msisdn":5},"x"]}})"));
    const auto numbers = runTask(f.repo.listNumbers(FreePlanFulfillmentPath::nearestAgent, QStringLiteral("h1"), QStringLiteral("d1")));
    EXPECT_EQ(numbers, (std::vector<FreePlanNumberOption>{{QStringLiteral("a"), QStringLiteral("2010")}, {QStringLiteral("b"), QStringLiteral("011 2")}}));
    const FakeRequest& sent = f.backend->log().last();
    // Compared as raw bytes, so the order of the parameters counts too. The holder goes out as
    // agent_id because the path is nearest_agent.
    EXPECT_EQ(sent.query, QByteArray("path=nearest_agent&location_draft_id=d1&agent_id=h1"));
    f.backend->on("GET", QStringLiteral("/api/v1/free-plan/mobile/numbers"), FakeReply::json(200, R"({"success":true,"data":{"numbers":[]}})"));
    // An empty list in a successful reply is an empty result, not a failure. The esim path has no
    // holder to visit, so both ids given here are left out of the query.
    EXPECT_TRUE(runTask(f.repo.listNumbers(FreePlanFulfillmentPath::esim, QStringLiteral("h1"), QStringLiteral("d1"))).empty());
    EXPECT_EQ(f.backend->log().last().query, QByteArray("path=esim"));
    f.backend->on("GET", QStringLiteral("/api/v1/free-plan/mobile/numbers"), FakeReply::json(200, R"({"success":true,"data":{"numbers":{}}})"));
    // An object where the list should be is a failure, unlike the empty list above.
    EXPECT_EQ(f.codeOf(f.repo.listNumbers(FreePlanFulfillmentPath::esim, std::nullopt, std::nullopt)), QStringLiteral("free_plan_no_numbers"));

    f.backend->on("GET", QStringLiteral("/api/v1/free-plan/mobile/status"),
                  FakeReply::json(200, R"({"success":true,"data":{"journey_state":"HELD","reservation":{"status":"x"}}})"));
    // HELD on the wire is read as reserved. The reservation in this reply carries a status but no
    // id, so it is left empty while the rest of the status is still read.
    const auto status = runTask(f.repo.fetchStatus());
    EXPECT_EQ(status.journeyState, FreePlanLineState::reserved);
    EXPECT_FALSE(status.reservation);

    f.backend->on("POST", QStringLiteral("/api/v1/free-plan/mobile/reservations"),
                  FakeReply::json(200, R"({"success":true,"data":{"reservation":{"reservation_id":"r9","next_page_key":"x.WALLET_Provisioning_Pending.y","msisdn":"2010"}}})"));
    const auto r = runTask(f.repo.createReservation(QStringLiteral("rep-1"), QStringLiteral("free-plan-reserve-i"), QStringLiteral("i"), QStringLiteral("d"),
                                                    FreePlanFulfillmentPath::representativeDelivery));
    EXPECT_EQ(r.id, QStringLiteral("r9"));
    // The reply has no state field; the state is found as one part of the dotted next_page_key,
    // whatever its letter case.
    EXPECT_EQ(r.state, FreePlanLineState::walletProvisioningPending);
    EXPECT_EQ(r.displayNumber(), QStringLiteral("+2010"));
    // Both sides are parsed first, so key order and spacing do not matter. The holder goes out as
    // representative_id because the path is representative delivery.
    EXPECT_EQ(json::parse(f.backend->log().last().body).value,
              json::parse(R"({"inventory_id":"i","path":"representative_delivery","idempotency_key":"free-plan-reserve-i","location_draft_id":"d","representative_id":"rep-1"})").value);

    // The null under holders makes the reader turn to fulfillment_holders. The first holder has
    // its numbers written as strings, which are accepted. The last has an id but no name and is
    // dropped, so two remain.
    f.backend->on("GET", QStringLiteral("/api/v1/free-plan/mobile/fulfillment-holders"),
                  FakeReply::json(200, R"({"success":true,"data":{"holders":null,"fulfillment_holders":[
        {"holder_id":"h","display_name":"N","area_label":"A","address":"B","available_count":"4","delivery_fee":{"amount_minor":"3000","currency":"EGP"},"map_location":{"lat":"30.5","lon":31}},
        {"id":"k","name":"M","available_count":2.5,"map_location":{"latitude":95,"longitude":31}},
        {"id":"z"}]}})"));
    const auto holders = runTask(f.repo.listFulfillmentHolders(QStringLiteral("d"), FreePlanFulfillmentPath::nearestAgent));
    // An ASSERT, because the checks that follow index into the vector.
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].availableCount, 4);
    EXPECT_EQ(holders[0].deliveryFeeMinor, 3000);
    EXPECT_EQ(holders[0].mapLocation, (FreePlanHolderMapLocation{30.5, 31}));
    // A count of 2.5 is not a whole number and is left empty rather than rounded.
    EXPECT_FALSE(holders[1].availableCount);
    // A latitude of 95 is outside the range of -90 to 90, so the whole location is dropped while
    // the holder stays.
    EXPECT_FALSE(holders[1].mapLocation);
    EXPECT_EQ(f.backend->log().last().query, QByteArray("path=nearest_agent&location_draft_id=d"));
}

TEST(FreePlanLineBackend, BuildersAndSmallReaders) {
    // A blank address is left out of the body altogether, not sent as an empty string.
    EXPECT_EQ(freePlanLocationRequestBody(QStringLiteral("   "), std::nullopt, std::nullopt, false),
              (json::Object{{QStringLiteral("source"), QStringLiteral("manual_address")}}));
    EXPECT_EQ(freePlanLocationRequestBody(std::nullopt, std::nullopt, std::nullopt, true), (json::Object{{QStringLiteral("source"), QStringLiteral("gps")}}));
    // In manual mode the coordinates 1.0 and 2.0 are ignored, and the trimmed address is sent
    // under two keys. Comparing the serialized bytes also checks the key order.
    EXPECT_EQ(json::serialize(json::Value(freePlanLocationRequestBody(QStringLiteral(" Nile St "), 1.0, 2.0, false))),
              QByteArray(R"({"source":"manual_address","manual_address":"Nile St","address_text":"Nile St"})"));
    // The holder "h" is passed in, but the esim path gives it no key, so four keys remain.
    EXPECT_EQ(freePlanReservationRequestBody(QStringLiteral("h"), QStringLiteral("k"), QStringLiteral("i"), QStringLiteral("d"), FreePlanFulfillmentPath::esim)
                  .keys(),
              (QStringList{QStringLiteral("inventory_id"), QStringLiteral("path"), QStringLiteral("idempotency_key"), QStringLiteral("location_draft_id")}));
    // A reply without a status counts as confirmed. When a status is there, it has to read
    // confirmed after trimming and ignoring case.
    EXPECT_TRUE(FreePlanLocationConfirmation::fromJson(freeLineJson("{}")).confirmed);
    EXPECT_TRUE(FreePlanLocationConfirmation::fromJson(freeLineJson(R"({"status":" Confirmed "})")).confirmed);
    EXPECT_FALSE(FreePlanLocationConfirmation::fromJson(freeLineJson(R"({"status":"pending"})")).confirmed);
    EXPECT_EQ(freePlanLineStateFromWire(QStringLiteral(" waiting_customer_received ")), FreePlanLineState::waitingCustomerReceived);
    EXPECT_EQ(freePlanLineStateFromWire(std::nullopt), FreePlanLineState::unknown);
    // An id that is present but not a string is an error, even with a usable reservation_id beside
    // it. The number reader is milder: its null id falls through to inventory_id.
    EXPECT_THROW(FreePlanReservation::fromJson(freeLineJson(R"({"id":7,"reservation_id":"x"})")), FreePlanLineException);
}

TEST(FreePlanLineBackend, UnavailableRefusesWithoutSending) {
    UnavailableFreePlanLineRepository repo;
    // Here for codeOf alone; the repository under test is the one above, which is given no client.
    FreeLineBackend f;
    EXPECT_EQ(f.codeOf(repo.fetchStatus()), QStringLiteral("free_plan_temporary_error"));
    EXPECT_EQ(f.codeOf(repo.confirmReservation(QStringLiteral("x"))), QStringLiteral("free_plan_temporary_error"));
    EXPECT_EQ(f.codeOf(repo.saveLocationDraft(std::nullopt, std::nullopt, std::nullopt, true)), QStringLiteral("free_plan_temporary_error"));
}

TEST(FreePlanLineBackend, MapLink) {
    const QUrl a = freePlanMapUriForCoordinates(30.0444, 31.2357, QStringLiteral("maps.example.com"));
    EXPECT_EQ(a.scheme(), QStringLiteral("https"));
    EXPECT_EQ(a.host(), QStringLiteral("maps.example.com"));
    EXPECT_EQ(a.path(), QStringLiteral("/maps/search/"));
    EXPECT_EQ(QUrlQuery(a).queryItemValue(QStringLiteral("query")), QStringLiteral("30.0444,31.2357"));
    EXPECT_EQ(QUrlQuery(a).queryItemValue(QStringLiteral("api")), QStringLiteral("1"));
    // The host may be left out. Whole coordinates keep one decimal, so 30 is written as 30.0, and
    // the sign is kept.
    EXPECT_EQ(QUrlQuery(freePlanMapUriForCoordinates(30, -31)).queryItemValue(QStringLiteral("query")), QStringLiteral("30.0,-31.0"));
}
