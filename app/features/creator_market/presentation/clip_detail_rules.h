#pragma once

// What the clip page shows for a listing and its viewer, apart from widgets (tested as tables).

#include <QDateTime>
#include <QString>

#include "app/features/creator_market/domain/creator_records.h"

namespace clip_detail {

// Which boxes the page shows, in page order.
struct Boxes {
    bool statusNote = false;
    bool purchase = false;
    bool buy = false;        // the full buy box
    bool upgrade = false;    // the buy box of a copy owner: the exclusive upgrade only
    bool owner = false;
};
Boxes boxesFor(const ClipDetail& d);

bool buyable(const ClipDetail& d);
// The purchase is held and its hold ends after `now`.
bool complaintOpen(const ClipMyPurchase& p, const QDateTime& now);
// The owner may edit prices and visibility.
bool ownerControls(const QString& status);
// The offer has a counter price to accept.
bool countered(const ClipMyOffer& o);

QString title(const ClipDetail& d);
QString metaLine(const ClipCard& c);
QString statusNote(const ClipCard& c);
QString historyLabel(const ClipHistoryItem& item);
QString copyExplanation();
QString exclusiveExplanation(qint64 copiesSold);
QString escrowNote();

}  // namespace clip_detail
