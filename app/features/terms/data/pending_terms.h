#pragma once

#include <optional>

#include "app/core/di/provider.h"
#include "app/features/terms/data/terms_repository.h"

// The document keys that can hold the app, in the order they are asked.
inline const QStringList& blockingTermsDocs() {
    static const QStringList docs{QStringLiteral("TERMS"), QStringLiteral("PRIVACY")};
    return docs;
}

// The first document that is required and has a version; nothing when none is, or at
// once when a fetch fails.
QCoro::Task<std::optional<PendingTerms>> findPendingTerms(std::shared_ptr<TermsRepository> repository,
                                                          QString languageCode);

// Asks again on sign-in, on a language change and when invalidated after an acceptance.
QCoro::Task<std::optional<PendingTerms>> buildPendingTerms(di::Ref& ref);
extern const di::FutureProvider<std::optional<PendingTerms>> pendingTermsProvider;
