#pragma once

// The English and Arabic labels of the domain model, chosen by the runtime language.

#include <QString>

#include <optional>

#include "app/features/workspaces/domain/domain_values.h"

struct DomainClaimResult;

namespace DomainsL10n {

// A catalogue name that is not blank wins (trimmed); else the built-in name of the
// upper-cased type, else the type title-cased.
QString type(const QString& domainType, const std::optional<QString>& catalogName = std::nullopt);
QString domainClass(DomainClass c);
QString status(DomainStatus s);
// None for `unknown`.
std::optional<QString> eligibilityBadge(DomainEligibilityOutcome o);
QString requestResultMessage(const DomainRequestResult& result);
QString claimResultMessage(const DomainClaimResult& result);
QString error(const std::optional<QString>& code);

// Lower-cased, split at runs of "_" and blanks, each piece capitalised, joined by blanks.
QString titlecase(const QString& text);

}  // namespace DomainsL10n
