/*
 * Drives sendMapped through a plain client against a fake backend and checks what reaches the
 * awaiting caller. A 2xx reply comes back as the response, while an HttpFailure goes to the mapper
 * first. An error the mapper returns is thrown in the failure's place, and a mapper that returns
 * nothing leaves the HttpFailure as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/network/mapped_send.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {

struct MappedSendError {
    int status;
    std::string path;
};

HttpRequest mappedSendRequest(const char* path) {
    HttpRequest r;
    r.method = "GET";
    r.path = QString::fromLatin1(path);
    return r;
}

class MappedSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

TEST_F(MappedSendTest, ARepliedExchangeComesBackAndAFailedOneAsTheMappedError) {
    backend->on("GET", "/ok", FakeReply::json(200, R"({"data":{"n":1}})"));
    backend->on("GET", "/refused", FakeReply::json(409, R"({"error":{"code":"taken"}})"));
    // Built from the failure alone, so the path check below also shows that HttpFailure carries
    // the request that was sent.
    const auto toError = [](const HttpFailure& f) {
        return MappedSendError{f.status(), f.request().path.toStdString()};
    };

    const HttpResponse ok = runTask(sendMapped(client, mappedSendRequest("/ok"), toError));
    EXPECT_EQ(ok.body["data"]["n"].toInt64(), 1);

    try {
        runTask(sendMapped(client, mappedSendRequest("/refused"), toError));
        // Reached only when nothing was thrown; without it a send that wrongly succeeded would
        // pass unnoticed.
        ADD_FAILURE() << "a 409 must fail";
    } catch (const MappedSendError& e) {
        EXPECT_EQ(e.status, 409);
        EXPECT_EQ(e.path, "/refused");
    }
}

TEST_F(MappedSendTest, AMapperThatThrowsItselfIsHeardAndOneThatReturnsLetsTheFailureGoOn) {
    backend->on("GET", "/gone", FakeReply::json(404, "{}"));
    // The lambda returns void, so it has no error to hand back: on 404 its own runtime_error comes
    // out, on 503 it just returns.
    const auto throwing = [](const HttpFailure& f) {
        if (f.status() == 404) throw std::runtime_error("not_found");
    };
    try {
        runTask(sendMapped(client, mappedSendRequest("/gone"), throwing));
        ADD_FAILURE() << "a 404 must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not_found");
    }

    backend->on("GET", "/busy", FakeReply::json(503, "{}"));
    EXPECT_THROW(runTask(sendMapped(client, mappedSendRequest("/busy"), throwing)), HttpFailure);
}

}  // namespace
