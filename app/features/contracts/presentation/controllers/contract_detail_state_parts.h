#pragma once

// What the contract page's state shares between its files: wording, refusal texts, the
// flag guard and the reading of an amount.

#include <utility>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/money/money_amount.h"
#include "app/features/trades/data/http_trade_repository.h"
#include <QDateTime>
#include "app/core/network/server_refusals.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/core/di/error_report.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"

class ContractDetailState;

namespace {

inline QString detailT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// The screens' refusal texts in the current language.
inline QString detailErrorText(const QString& code) { return contractErrorMessageOf(lookupAppLocalizations(RuntimeLocalizations::localeCode()), code); }

inline std::optional<QString> detailRefusal(std::exception_ptr e) { return ServerRefusals::forError(e, RuntimeLocalizations::localeCode()); }

// Clears a flag of the page on every way out, so no button stays disabled. A template over
// the page so this header needs no more of it than its name.
template <class Owner>
class PageFlagGuard {
public:
    PageFlagGuard(QPointer<Owner> owner, bool* flag) : owner_(std::move(owner)), flag_(flag) {
        *flag_ = true;
        if (owner_) owner_->changedSignal();
    }
    ~PageFlagGuard() {
        if (!owner_) return;
        *flag_ = false;
        owner_->changedSignal();
    }
    PageFlagGuard(const PageFlagGuard&) = delete;
    PageFlagGuard& operator=(const PageFlagGuard&) = delete;

private:
    QPointer<Owner> owner_;
    bool* flag_;
};
using ContractFlagGuard = PageFlagGuard<ContractDetailState>;

inline std::optional<MinorUnits> detailPositiveMinor(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const std::optional<MinorUnits> v = parseDecimalInteger(text->trimmed());
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

}  // namespace
