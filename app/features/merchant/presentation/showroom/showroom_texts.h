#pragma once

// What the showroom pages say and decide, apart from widgets, so it is tested as tables.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/domain/merchant_records.h"

namespace showroom {

// "2 Jul 2026" / "2 يوليو 2026": the one medium date of the merchant pages (Western digits).
QString mediumDate(const QDate& date);
inline QString mediumDate(const QDateTime& t) { return mediumDate(t.date()); }
// 0 Sunday to 6 Saturday, any number taken modulo 7.
QString weekdayName(qint64 day);
// Grouped digits and two decimals, left to right inside text of either direction.
QString amount(qint64 minor);
// User text kept in its own direction inside a label (first strong isolate).
QString isolated(const QString& text);

enum class Tone { muted, warning, error, success, gold };

struct Availability {
    QString text;
    Tone tone = Tone::muted;
    QString icon;
};
// Nothing without a stock figure.
std::optional<Availability> availabilityOf(const MerchantProduct& p);

struct Fact {
    QString icon;
    QString text;
    Tone tone = Tone::muted;
    QString key;  // "showroomOpenNow", "showroomClosedNow" or "showroomResponse"
};
std::vector<Fact> factsOf(const PublicShowroom& s);

QString ratingText(const std::optional<double>& rating);
QString awayNoteText(const std::optional<QString>& note);
// "3 in basket · 3,280.00" / "في السلّة 3 · 3,280.00".
QString cartBarText(const std::vector<CartLine>& lines);

// The inputs the showroom hands to the buy sheet of one offering.
struct OfferingInputs {
    QString slug;
    bool viewerIsSeller = false;
    std::optional<QString> statusId;
    std::optional<QDateTime> awayUntil;
    MerchantProduct product;
};
// Computed when the sheet opens: the status only for the offering the link named, the away
// date only while the showroom is away, the owner only when the signed-in user is its seller.
OfferingInputs offeringInputsFor(const QString& slug, const PublicShowroom* loaded, const std::optional<QString>& userId,
                                 const QString& offer, const QString& status, const MerchantProduct& product,
                                 const QDateTime& now);

// The buy sheet's main button.
QString offeringMainLabel(const OfferingInputs& in, bool proposalOpen);
bool offeringCanBuy(const OfferingInputs& in);

// The proposed total: trimmed, "٫" read as ".", digits with at most one point; rounded to
// whole minor units. Nothing for a text that does not parse or comes to less than one minor
// unit (never sent as 0). Call only with a non-empty text.
std::optional<qint64> proposedTotalMinor(const QString& text);

// What a proposal sends: nothing when it equals price times quantity.
std::optional<qint64> customAmountFor(qint64 proposedMinor, qint64 priceMinor, qint64 quantity);

QString startDealFailureText();
QString actionFailureText();
// The refusal text for a failure, else the fallback.
QString refusalOr(std::exception_ptr error, const QString& fallback);

}  // namespace showroom
