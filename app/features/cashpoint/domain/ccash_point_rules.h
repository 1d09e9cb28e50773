#pragma once

// What the point's page and its sheets say and decide: alert sentences, the transfer's typed
// amount and key, the poster's words and file stem, and the nearby points' lines.

#include <QString>

#include <optional>

#include "app/core/money/money_amount.h"

#include "app/features/cashpoint/domain/ccash_records.h"

namespace ccash {

// The one sentence the alerts panel shows for `alert`, in Arabic unless `english`.
QString alertSentence(bool english, const CcashAlert& alert);
// Whether the alert is shown in the danger colour (else the warning colour).
bool alertIsDanger(const CcashAlert& alert);


// "ccash-viban-" + the wallet id's first eight characters + "-" + amount + "-" + epoch ms.
QString mintIdempotencyKey(const QString& walletId, qint64 amountMinor, qint64 nowMs);
QString mintIdempotencyKey(const QString& walletId, qint64 amountMinor);

// The texts of a poster in the user's language.
struct PosterWords {
    QString headline;
    std::optional<QString> instructions;
    std::optional<QString> safetyPhrase;
};
PosterWords posterWordsFor(bool english, const QrPoster& poster);
// "corvel-code-" + the point code's ASCII letters, digits, "_" and "-" ("point" when none is left).
QString posterFileStem(const QrPoster& poster);
// The message that goes with a sent poster.
QString posterShareMessage(bool english, const QrPoster& poster);

// The nearby tile's title and subtitle (none when nothing is known of the point).
QString nearbyTitle(const NearbyPoint& p);
std::optional<QString> nearbySubtitle(bool english, const NearbyPoint& p);

}  // namespace ccash
