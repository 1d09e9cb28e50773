/*
 * Shows the archive history of a sealed deal from canned HTTP replies and compares the accessible
 * names of its lines in English and Arabic. Each language gets a fresh container and window
 * against the same backend, which is started once with all replies registered before any screen
 * asks.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"

using test_support::spinUntil;

namespace {

// The history lines of the archive panel, as a reader hears them.
QStringList sealHistoryNames(QWidget& window) {
    // Picks the lines by the bullet that starts their accessible name, so other labels in the
    // window are left out; the order is that of the widget tree.
    QStringList names;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->accessibleName().startsWith(QStringLiteral("• "))) names << l->accessibleName();
    return names;
}

}  // namespace

// A tampered version is heard once as altered, never as the drawn mark and the word together,
// in both languages; an intact one is heard without either.
TEST(DealSealScreenHistory, ATamperedVersionIsHeardAlteredOnce) {
    auto backend = test_support::startFakeBackend();
    backend->on("GET", "/api/v1/contracts/t1/archive",
                FakeReply::json(200, R"({"data":{"version":3,"contentHash":"ab12","integrity":"OK"}})"));
    // The versions carry only a number and, for the second, the tampered flag, so the place after
    // the dot reads as a dash in the expected lines.
    backend->on("GET", "/api/v1/contracts/t1/archive/versions",
                FakeReply::json(200, R"({"data":{"versions":[{"version":1},{"version":2,"tampered":true},{"version":3}]}})"));
    backend->on("GET", "/api/v1/contracts/t1/seal", FakeReply::json(200, R"({"data":null})"));
    backend->on("GET", "/api/v1/contracts/t1/obligations", FakeReply::json(200, R"({"data":{"obligations":[]}})"));
    struct Case {
        const char* language;
        QStringList heard;
    } cases[] = {
        {"en", {"• Version 1 · —", "• Version 2 · — (altered)", "• Version 3 · —"}},
        {"ar", {"• النسخة 1 · —", "• النسخة 2 · — (عُدّلت)", "• النسخة 3 · —"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the screen is built, so its texts are made in the language under test.
        RuntimeLocalizations::use(QString::fromLatin1(c.language));
        di::ProviderContainer container({
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            dealSealRepositoryProvider.overrideWithValue(std::make_shared<DealSealRepository>(sharedClientFor(backend->baseUrl()))),
        });
        QWidget window;
        window.resize(420, 900);
        // The window owns the screen and is destroyed before the container, which was declared
        // earlier, so the screen never outlives its providers.
        new DealSealScreen(container, QStringLiteral("t1"), true, &window);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return sealHistoryNames(window).size() == 3; }, 5000));
        EXPECT_EQ(sealHistoryNames(window), c.heard);
        // U+26A0 is the warning sign. It may be drawn, but in an accessible name it would be read
        // out besides the word for altered.
        for (const QString& name : sealHistoryNames(window)) EXPECT_FALSE(name.contains(QChar(0x26A0))) << name.toStdString();
    }
    // The last case already leaves Arabic in use; this keeps it so if cases are added or
    // reordered.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
