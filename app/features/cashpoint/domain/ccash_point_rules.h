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

// What the point's state lets its poster show, the same on the home and in the poster itself:
// without the point's details there is no name and no code; until its code is live the poster
// stands off with nothing to scan.
struct PosterReadiness {
    bool named = false;  // the point's name and code
    bool live = false;   // a code that takes payments
};
PosterReadiness posterReadiness(const CcashState& s);
// The poster as the point's state allows it: no name or code before the details, "Off" and no
// code to scan before the code is live.
QrPoster posterAsReady(QrPoster poster, const CcashState& s);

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
