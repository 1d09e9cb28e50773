// Cold start of the application root to the first frame of a page, in a fresh process:
//   app_start_bench signin    first frame of the sign-in entry (nothing stored)
//   app_start_bench restore   first frame of the window's home with a stored session,
//                             restored against the loopback fake backend
// Prints "first-frame-epoch-ms=<ms>" like the host does; bench/app_start.sh compares it with
// the bare Qt window.
#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>

#include "app/app_root.h"
#include "app/core/router/app_router.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/app_update/data/app_update_repository.h"
#include "tools/fake_backend/fake_backend.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool restore = argc > 1 && QByteArray(argv[1]) == "restore";
    FakeBackend backend;
    if (!backend.start()) return 1;
    backend.on("POST", QStringLiteral("/api/v1/auth/refresh"),
               FakeReply::json(200, R"({"success":true,"data":{"access_token":"a2","refresh_token":"r2","expires_in":900}})"));
    backend.on("GET", QStringLiteral("/api/v1/auth/me"),
               FakeReply::json(200, R"({"success":true,"data":{"id":"u-1","phone":"+201001234567","role":"user","kyc_level":0}})"));
    backend.on("GET", QStringLiteral("/api/v1/account/terms"), FakeReply::json(200, R"({"success":true,"data":{"required":false}})"));
    auto store = std::make_shared<MemoryProtectedStore>();
    if (restore) {
        store->seed(QStringLiteral("corvelpay.auth.token"), QStringLiteral("a1"));
        store->seed(QStringLiteral("corvelpay.auth.refresh_token"), QStringLiteral("r1"));
        store->seed(QStringLiteral("corvelpay.auth.user"),
                    QStringLiteral(R"({"userId":"u-1","phoneNumber":"+201001234567","displayName":"Mona","userType":"individual",)"
                                   R"("countryCode":"EG","kycStatus":"notStarted","capabilities":["wallet"]})"));
    }
    const AppConfig config(backend.baseUrl(), AppEnv::staging, false, false, false);
    CorvelPayApp root(std::make_unique<di::ProviderContainer>(rootOverrides(
        config, StartArguments{AppWindow::chat, AppBrand::ovalo},
        {protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
         appUpdateRepositoryProvider.overrideWithValue(
             std::shared_ptr<AppUpdateRepository>(std::make_shared<NoopAppUpdateRepository>()))})));
    const QString target = restore ? QStringLiteral("/chat") : QStringLiteral("/auth-entry");
    bool printed = false;
    auto check = [&] {
        if (printed || root.router()->currentPath() != target) return;
        printed = true;
        root.repaint();  // the frame of the page, drawn now
        std::printf("first-frame-epoch-ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QTimer::singleShot(100, &app, &QCoreApplication::quit);
    };
    QObject::connect(root.router(), &AppRouter::changed, &root, [&] { QTimer::singleShot(0, &root, check); });
    root.resize(1180, 690);
    root.show();
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    return app.exec();
}
