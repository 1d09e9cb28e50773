/*
 * Lets a test keep hold of the very objects its widgets use: repositories are shared pointers that
 * go both to the test and, as provider overrides, into the container. The language is process-wide
 * state, so it is changed through a scope guard.
 */
#pragma once

// What the inspection tests share: JSON from text, the language switch, a plain client over
// the fake backend and a container over it or over the samples.

#include <QString>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/data/inspections_samples.h"

namespace insp_test {

inline json::Object inspObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }
inline json::Value inspValue(const char* text) { return json::parse(QByteArray(text)).value; }

// The old code is saved in the initializer, before the body switches language, so the destructor
// can put it back. Nested guards unwind correctly as long as they are destroyed in reverse order.
struct InspLanguage {
    explicit InspLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~InspLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

inline std::shared_ptr<HttpClient> inspClient(const QString& baseUrl) {
    HttpOptions o;
    o.baseUrl = baseUrl;
    // A short limit keeps a test against a silent backend from hanging.
    o.receiveTimeoutMs = 1500;
    return buildPlainClient(o);
}

// Fields have the sample types, but a test may store a derived fake in them before building the
// container.
struct InspSamples {
    std::shared_ptr<insp::SampleExpertRepository> expert = std::make_shared<insp::SampleExpertRepository>();
    std::shared_ptr<insp::SampleShippingRepository> shipping = std::make_shared<insp::SampleShippingRepository>();
};

inline std::unique_ptr<di::ProviderContainer> inspSampleContainer(const InspSamples& s, std::vector<di::Override> more = {}) {
    std::vector<di::Override> o{
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        insp::expertRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ExpertRepository>(s.expert)),
        insp::shippingRepositoryProvider.overrideWithValue(std::shared_ptr<insp::ShippingRepository>(s.shipping)),
    };
    // A caller's overrides go after the three defaults.
    for (auto& m : more) o.push_back(std::move(m));
    return std::make_unique<di::ProviderContainer>(std::move(o));
}

}  // namespace insp_test
