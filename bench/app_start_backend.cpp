// The backend of the start benchmark, in a process of its own as a real backend is: the
// loopback fake backend with the replies a restored session asks for. Prints
// "backend-url=<address>" once it listens and serves until it is ended.
//   APP_START_BACKEND=$(app_start_backend | head -1 | cut -d= -f2) app_start_bench restore
// (bench/app_start.sh starts one for all its runs.)
#include <QCoreApplication>

#include <cstdio>

#include "tools/fake_backend/fake_backend.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeBackend backend;
    if (!backend.start()) return 1;
    backend.on("POST", QStringLiteral("/api/v1/auth/refresh"),
               FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})"));
    backend.on("GET", QStringLiteral("/api/v1/auth/me"),
               FakeReply::json(200, R"({"success":true,"data":{"id":"u-1","phone":"+201001234567","role":"user","kyc_level":0}})"));
    backend.on("GET", QStringLiteral("/api/v1/account/terms"), FakeReply::json(200, R"({"success":true,"data":{"required":false}})"));
    std::printf("backend-url=%s\n", backend.baseUrl().toUtf8().constData());
    std::fflush(stdout);
    return app.exec();
}
