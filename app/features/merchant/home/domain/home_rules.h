#pragma once

// What the merchant's home and product pages say and decide, apart from widgets, so it is
// tested as tables: money texts, plurals, the escrow block's lists, the editor's readings
// and the share texts.

#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_records.h"

namespace merchant_home {

// The product sheets' price: "EGP 1500.00" / "1500.00 ج.م".
QString productPrice(qint64 minor);
// The picture card's price: no decimals for whole pounds ("EGP 1500"), else two.
QString cardPrice(qint64 minor);
// The escrow block's amount: a text of minor units with the currency's display name; a text
// that is not a whole number is an unknown sum, shown as "—" rather than as zero.
QString escrowMoney(const QString& minorText, const QString& currency);
// The date part of an ISO time (before its first "T"); empty hides the line.
QString releaseDuePart(const std::optional<QString>& releaseDueAt);
// The deals that need the merchant: disputed, or status exactly "DeliveryOverdue".
std::vector<EscrowedDeal> dealsNeedingYou(const std::vector<EscrowedDeal>& deals);

// The home's figure tiles, in their order: label and value.
struct StatTile {
    QString label;
    QString value;
};
std::vector<StatTile> statTiles(const MerchantStats& s);
// The first-deal card shows only with a showroom address and a loaded, empty product list.
bool showsFirstDealCard(const MerchantStats& s, const std::vector<MerchantProduct>* products);
QString storeHeaderName(const MerchantStats& s);
QString storeHeaderLine(const QString& level, bool verified);

// "Visit … on Corvel Pay - link" / "زُر معرض … على CorvelPay — link".
QString showroomShareText(const QString& businessName, const QString& link);
// The shelf link and the picture card's text.
QString productShareText(const QString& title, const QString& link);
QString inviteLinkText(const QString& title, const QString& shareLink);

// Stock and delivery-day texts by the language's plural rules.
QString quantityText(qint64 n);
QString deliveryDaysText(qint64 n);
QString deliveryLabel(const std::optional<QString>& method);
// The deal card's bottom-start pill: text and whether it is the sold-out one; none without a
// stock figure.
struct StockPill {
    QString text;
    bool soldOut = false;
};
std::optional<StockPill> stockPill(const MerchantProduct& p);
QString cardVisitsLine(qint64 views, qint64 buys);
// The visits rows by product id (a later row wins).
QHash<QString, BizVisitByProductDto> visitsByProduct(const BizVisitsDto& v);

// The editor's readings. A price must come to at least one minor unit.
std::optional<qint64> editorPriceMinor(const QString& text);
qint64 editorQuantity(const QString& text);
std::optional<qint64> editorDeliveryDays(const QString& text);
// The price field's start text: "1500.00", "0.05"; empty when adding.
QString editorPriceText(qint64 minor);
// The typed characters the price field keeps: digits, "." and "٫".
QString priceFieldFiltered(const QString& typed);

// The picture card's file name: "corvel-product-" + the id's [A-Za-z0-9-] + ".png".
QString shareCardFileName(const QString& productId);

// The picker's refusal or the upload's failure as the editor's image error.
QString imageErrorText(std::exception_ptr error);

QString actionFailedText();
QString noStoreYetText();

}  // namespace merchant_home
