#pragma once

// What the expert and shipping samples share: their words in both languages, read in the
// language shown now, and the steps that ask before money moves as the shared client does.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_words.h"
#include "app/features/inspections/data/expert_repository.h"
#include "app/features/inspections/data/shipping_repository.h"

class SampleWorld;

namespace insp {
// The sample deal the inspections stand around.
inline const char* const kSampleTradeId = "trade-demo-1";
}  // namespace insp

namespace insp::samples {

// A sample record's JSON with its words in the language of the read.
json::Object inspSampleObject(const char* text);

template <class T>
T inspSampleOf(const char* text) {
    return T::fromJson(inspSampleObject(text));
}

// The table's words with both forms remembered, whichever language a record was read in.
SampleWords& inspSampleWords();

// Each read gives the samples' words in the language shown now (the records were read in the
// language of the start), so a switch reaches the pages at once; words a person typed stay.
InspectionRequest inspFollowed(InspectionRequest r);
InspectionDetail inspFollowed(InspectionDetail d);
ExpertOffer inspFollowed(ExpertOffer o);
ExpertSearchResult inspFollowed(ExpertSearchResult e);
OpenInspectionRequest inspFollowed(OpenInspectionRequest r);
ExpertProfile inspFollowed(ExpertProfile p);
ShipmentOffer inspFollowed(ShipmentOffer o);
TrackedShipment inspFollowed(TrackedShipment s);
template <class T>
std::vector<T> inspFollowed(std::vector<T> rows) {
    for (T& r : rows) r = inspFollowed(std::move(r));
    return rows;
}

// Books a paid fee in the run's sample world, named after whom it pays, so the wallet, the
// home's card and the activity show it; without a world (unit tests) nothing is booked. A fee
// held in escrow (an expert's, until the report) names what it is held for in `heldFor`.
void inspSampleBookFee(SampleWorld* world, qint64 amountMinor, const QString& payee, const QString& heldFor = {});

QCoro::Task<void> inspSampleDone();

// What the world holds an inspection's fee under.
QString inspSampleFeeHold(const QString& requestId);

ExpertException inspSampleMissing();

// The fee, delivery and custody steps ask as the shared client asks before their HTTP call;
// a cancelled prompt refuses as the server would, and nothing moves.
template <class Refusal>
QCoro::Task<void> inspSampleAsk(QString action, QString id) {
    auto asked = sampleMoneyExitAuthorized(std::move(action), std::move(id));
    if (!co_await std::move(asked)) throw Refusal(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
}

// The deal samples the inspections stand around: the one in delivery and the one to accept.
bool isInspSampleTrade(const QString& id);

}  // namespace insp::samples
