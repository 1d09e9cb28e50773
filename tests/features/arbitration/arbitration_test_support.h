/*
 * Gives the arbitration tests their fixtures: parsed JSON objects, a scoped language switch, an
 * HTTP client with a short receive timeout, and a provider container whose arbitrator repository
 * comes from the test and whose protected store lives in memory.
 */
#pragma once

// What the arbitration tests share: JSON from text, the language switch, a plain client over
// the fake backend, and a container over the sample service.

#include <QString>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/data/arbitration_samples.h"

namespace arb_test {

inline json::Object arbObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

struct ArbLanguage {
    // The member initialiser reads the current locale before the body switches it. The destructor
    // puts that value back, so a test that returns early does not leave its language to the next
    // one.
    explicit ArbLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~ArbLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

inline std::shared_ptr<HttpClient> arbClient(const QString& baseUrl) {
    HttpOptions o;
    o.baseUrl = baseUrl;
    o.receiveTimeoutMs = 1500;
    return buildPlainClient(o);
}

inline std::unique_ptr<di::ProviderContainer> arbContainer(std::shared_ptr<arbitration::ArbitratorRepository> repo,
                                                           std::vector<di::Override> more = {}) {
    std::vector<di::Override> o{
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        arbitration::arbitratorRepositoryProvider.overrideWithValue(std::move(repo)),
    };
    // Caller overrides go in after the two defaults, so a test adds providers without repeating
    // these.
    for (auto& m : more) o.push_back(std::move(m));
    return std::make_unique<di::ProviderContainer>(std::move(o));
}

}  // namespace arb_test
