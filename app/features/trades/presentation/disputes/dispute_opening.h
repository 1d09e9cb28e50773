#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/money/money_write.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/domain/dispute_rules.h"

class TradeCenterController;
namespace di {
class ProviderContainer;
}

// What the deal page lends the dispute steps: its message bar, its busy flag and the
// place where a returned deal is shown.
struct DisputePageHooks {
    std::function<void(const QString&)> snack;
    std::function<void(bool)> setBusy;
    std::function<void(const Trade&)> store;
};

struct DisputeOpeningDeps {
    std::shared_ptr<TradeCenterController> center;  // may be null: the repository is used directly
    std::shared_ptr<TradeRepository> trades;
    std::shared_ptr<DealV2Repository> dealV2;
    // The page's key for this dispute (it freezes the deal's money); null: a key per call. Read
    // only while `alive` says the page is still there.
    MoneyWrite* key = nullptr;
};

// Opens the dispute with the wizard's answers. The photos are sent only once the opening
// succeeded, to the dispute of the deal it returned; a refusal keeps its own text on
// screen. `alive` going away ends the steps silently. Gives the deal the opening returned.
QCoro::Task<std::optional<Trade>> openDisputeWithEvidence(DisputeOpeningDeps deps, QString tradeId,
                                                          DisputeWizardResult result, QPointer<QObject> alive,
                                                          DisputePageHooks hooks);

// Sends photos to a dispute one by one and reports how it went; the count of failures.
QCoro::Task<int> uploadDisputeEvidence(std::shared_ptr<DealV2Repository> dealV2, std::optional<QString> disputeId,
                                       std::vector<dispute_rules::EvidencePhoto> photos, QPointer<QObject> alive,
                                       std::function<void(const QString&)> snack);

// Reads picked images into evidence photos (bytes in memory, the picker's type).
QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> pickEvidencePhotos(QWidget* context, di::ProviderContainer& container,
                                                                         int maxCount);

// The three-step wizard as a bottom sheet; nothing when dismissed.
QCoro::Task<std::optional<DisputeWizardResult>> showDisputeWizard(QWidget* context, di::ProviderContainer& container);

// The deal page's "Add evidence (photo)": pick, then upload to the deal's dispute.
QCoro::Task<void> addDisputeEvidenceFromDealPage(QWidget* context, di::ProviderContainer& container, Trade trade);
