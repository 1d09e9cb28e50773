/*
 * Decides which legal document, if any, must be accepted before the app can be used. The provider
 * reads the environment, sign-in state and language, and only then hands over to a coroutine that
 * asks the repository document by document.
 */
#include "app/features/terms/data/pending_terms.h"

#include "app/core/config/app_config.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/session/sign_in_status.h"

QCoro::Task<std::optional<PendingTerms>> findPendingTerms(std::shared_ptr<TermsRepository> repository,
                                                          QString languageCode) {
    for (const QString& doc : blockingTermsDocs()) {
        std::optional<AccountTermsDto> terms;
        try {
            auto task = repository->fetch(languageCode, doc);
            terms = co_await std::move(task);
        } catch (...) {
            co_return std::nullopt;
        }
        // A required document without a version is passed over, since an acceptance has to name
        // one. With TERMS not required and PRIVACY required at version "3", the result is PRIVACY;
        // had TERMS qualified, PRIVACY would not be fetched.
        if (terms->required && terms->version) co_return PendingTerms{doc, *terms};
    }
    co_return std::nullopt;
}

namespace {
QCoro::Task<std::optional<PendingTerms>> pendingTermsNothing() { co_return std::nullopt; }
}  // namespace

// All four values are watched before the first return, so an early "nothing" still depends on each
// of them.
QCoro::Task<std::optional<PendingTerms>> buildPendingTerms(di::Ref& ref) {
    const AppEnv env = ref.watch(appConfigProvider).env();
    const AuthStatus status = ref.watch(signInStatusProvider);
    const QString locale = ref.watch(activeLocaleProvider);
    auto repository = ref.watch(termsRepositoryProvider);
    if (env != AppEnv::staging && env != AppEnv::prod) return pendingTermsNothing();
    if (status != AuthStatus::authenticated) return pendingTermsNothing();
    // Any language other than "en" asks for the Arabic text.
    return findPendingTerms(repository, locale == QStringLiteral("en") ? QStringLiteral("en") : QStringLiteral("ar"));
}

const di::FutureProvider<std::optional<PendingTerms>> pendingTermsProvider{"pendingTermsProvider",
                                                                                  buildPendingTerms};
