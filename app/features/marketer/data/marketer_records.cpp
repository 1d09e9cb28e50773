/*
 * Turns JSON objects from the server into marketer and merchant records, one fromJson per record.
 * The helpers set how forgiving a read is: the strict ones throw MarketerReadError on a value of
 * the wrong kind, the lenient ones treat it as absent, and the promotion request throws
 * MarketerException. Absent values mostly become an empty optional, a zero or the default the
 * record was constructed with. Where two spellings of a key are accepted, the snake_case one is
 * tried before the camelCase one.
 */
#include "app/features/marketer/data/marketer_records.h"

#include <cmath>
#include <limits>

#include "app/core/money/money_amount.h"

namespace {

// The first key present and not null; the second is read only when the first is absent or null.
const json::Value* mkKey(const json::Object& o, const char* first, const char* second = nullptr) {
    // A value of the wrong kind still wins here: with item_title 5 and itemTitle "A", the 5 is
    // returned and a strict read fails without trying the second key.
    if (const json::Value* v = o.find(first); v && !v->isNull()) return v;
    if (second)
        if (const json::Value* v = o.find(second); v && !v->isNull()) return v;
    return nullptr;
}

// A text or nothing; a value of another kind fails the read.
std::optional<QString> mkStrictText(const json::Object& o, const char* first, const char* second = nullptr) {
    const json::Value* v = mkKey(o, first, second);
    if (!v) return std::nullopt;
    // The error names the first spelling even when the bad value stood under the second.
    if (!v->isString()) throw MarketerReadError(first);
    return v->toString();
}

// Whatever scalar stands there, as text.
std::optional<QString> mkAsText(const json::Value* v) {
    // Objects, arrays and null have no text form here and give nothing, so callers fall back to
    // their defaults.
    if (!v) return std::nullopt;
    if (v->isString()) return v->toString();
    if (v->isNumber()) return QString::fromLatin1(v->numberText());
    if (v->isBool()) return v->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Fractions are cut toward zero, 12.9 to 12 and -12.9 to -12. The exact integer is tried first
// because a double cannot hold every 64-bit value.
std::optional<qint64> mkWholePart(const json::Value& v) {
    if (auto n = v.toInt64()) return n;
    const std::optional<double> d = v.toDouble();
    if (!d || !std::isfinite(*d)) return std::nullopt;
    const double t = std::trunc(*d);
    // The bounds differ on purpose: the minimum is exact as a double, but the maximum rounds up to
    // 2^63, which no longer fits, so equality must be refused there.
    if (t < double(std::numeric_limits<qint64>::min()) || t >= double(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(t);
}

std::optional<qint64> mkParseInteger(const QString& text) {
    const std::optional<MinorUnits> n = parseDecimalInteger(text);
    // The range is checked on the wider type before narrowing, so 9223372036854775808, one above
    // the maximum, gives nothing instead of a wrong number.
    if (!n || *n > std::numeric_limits<qint64>::max() || *n < std::numeric_limits<qint64>::min()) return std::nullopt;
    return n->convert_to<qint64>();
}

// A JSON number's whole part; absent or null gives none; any other kind fails the read.
std::optional<qint64> mkStrictInteger(const json::Object& o, const char* key) {
    const json::Value* v = mkKey(o, key);
    if (!v) return std::nullopt;
    if (!v->isNumber()) throw MarketerReadError(key);
    // A number too large for 64 bits, such as 1e30, gives none; only a value of another kind
    // throws.
    return mkWholePart(*v);
}

// The rating's counts: 0 whenever the value is not an integer.
qint64 mkCount(const json::Object& o, const char* first, const char* second) {
    const json::Value* v = mkKey(o, first, second);
    // A fractional JSON number is cut, so 3.7 counts as 3; a text goes through the integer parser
    // instead.
    if (v && v->isNumber()) return mkWholePart(*v).value_or(0);
    return mkParseInteger(mkAsText(v).value_or(QString())).value_or(0);
}

// The merchant side reads texts leniently: a value of another kind counts as absent.
std::optional<QString> mkLenientText(const json::Object& o, const char* first, const char* second = nullptr) {
    const json::Value* v = mkKey(o, first, second);
    if (v && v->isString()) return v->toString();
    return std::nullopt;
}

// Keeps the mode as text, unlike commissionModeFromWire, but with the same four names; a new mode
// has to be added in both. The match is case-sensitive.
QString mkKnownMode(const QString& mode) {
    for (const char* known : {"FIXED", "PCT", "FIXED_PCT", "TIERED_QTY"})
        if (mode == QLatin1String(known)) return mode;
    return QStringLiteral("unknown");
}

// Strictly a text: absent gives none, any other kind fails the read ("malformed").
std::optional<QString> mkRequestText(const json::Object& o, const char* key) {
    // Looks the key up directly instead of through mkKey, so an explicit null is not absent here
    // and fails the read.
    const json::Value* v = o.find(key);
    if (!v) return std::nullopt;
    if (!v->isString()) throw MarketerException(QStringLiteral("malformed"));
    return v->toString();
}

}  // namespace

// Accepts amounts sent as a number or as text: 1500, 1500.9 and "1500" all give 1500. What cannot
// be read gives none instead of an error.
std::optional<qint64> marketerLenientInteger(const json::Value* v) {
    if (!v || v->isNull()) return std::nullopt;
    if (v->isNumber()) return mkWholePart(*v);
    const std::optional<QString> text = mkAsText(v);
    return text ? mkParseInteger(*text) : std::nullopt;
}

CommissionMode commissionModeFromWire(const QString& wire) {
    if (wire == u"FIXED") return CommissionMode::fixed;
    if (wire == u"PCT") return CommissionMode::pct;
    if (wire == u"FIXED_PCT") return CommissionMode::fixedPct;
    if (wire == u"TIERED_QTY") return CommissionMode::tieredQty;
    // A mode this client does not know becomes unknown, so one new mode does not fail the whole
    // record.
    return CommissionMode::unknown;
}

QString promoChannelWire(PromoChannel c) {
    switch (c) {
    case PromoChannel::youtube: return QStringLiteral("YOUTUBE");
    case PromoChannel::tiktok: return QStringLiteral("TIKTOK");
    case PromoChannel::facebook: return QStringLiteral("FACEBOOK");
    case PromoChannel::group: return QStringLiteral("GROUP");
    case PromoChannel::paid: return QStringLiteral("PAID");
    // The custom channel leaves the switch and shares the final return, which also covers a value
    // outside the enum.
    case PromoChannel::custom: break;
    }
    return QStringLiteral("CUSTOM");
}

// Inverts promoChannelWire by trying each listed channel, so the names live in one place. A
// channel left out of kPromoChannels could not be read back, and an unknown text gives none, not
// custom.
std::optional<PromoChannel> promoChannelFromWire(const QString& text) {
    for (PromoChannel c : kPromoChannels)
        if (promoChannelWire(c) == text) return c;
    return std::nullopt;
}

Commission Commission::fromJson(const json::Object& o) {
    Commission c;
    c.mode = commissionModeFromWire(mkStrictText(o, "mode").value_or(QString()));
    c.fixedMinor = marketerLenientInteger(o.find("fixedMinor"));
    // Stricter than fixedMinor: a rate sent as the text "250" fails the read, while an amount sent
    // as text is parsed.
    c.pctBps = mkStrictInteger(o, "pctBps");
    return c;
}

Opportunity Opportunity::fromJson(const json::Object& o) {
    Opportunity p;
    p.promotableId = mkStrictText(o, "promotableId").value_or(QString());
    const json::Value* commission = o.find("commission");
    // A missing commission, or one that is not an object, is read as an empty object and ends as
    // an unknown mode without amounts.
    p.commission = Commission::fromJson(commission && commission->isObject() ? commission->toObject() : json::Object{});
    p.promotionMode = mkStrictText(o, "promotionMode").value_or(p.promotionMode);
    const json::Value* exhausted = o.find("isExhausted");
    // Only a JSON true marks the offer exhausted; the text "true" or the number 1 does not.
    p.isExhausted = exhausted && exhausted->isBool() && exhausted->toBool();
    p.title = mkStrictText(o, "title");
    p.merchantName = mkStrictText(o, "merchantName");
    p.imageUrl = mkStrictText(o, "imageUrl");
    p.priceMinor = marketerLenientInteger(o.find("priceMinor"));
    // A myLink that is not an object is passed over, but inside a real one a token or status of
    // the wrong kind still throws.
    if (const json::Value* link = o.find("myLink"); link && link->isObject()) {
        p.myLinkToken = mkStrictText(link->toObject(), "token");
        p.myLinkStatus = mkStrictText(link->toObject(), "status");
    }
    p.myRequestStatus = mkStrictText(o, "myRequestStatus");
    return p;
}

MarketerLink MarketerLink::fromJson(const json::Object& o) {
    MarketerLink l;
    l.id = mkStrictText(o, "id").value_or(QString());
    l.token = mkStrictText(o, "token").value_or(QString());
    l.status = mkStrictText(o, "status").value_or(l.status);
    l.openCount = marketerLenientInteger(mkKey(o, "open_count", "openCount")).value_or(0);
    l.itemTitle = mkStrictText(o, "item_title", "itemTitle");
    l.merchantName = mkStrictText(o, "merchant_name", "merchantName");
    return l;
}

LinkChannel LinkChannel::fromJson(const json::Object& o) {
    LinkChannel c;
    // The id and sub-token may arrive as numbers and are kept as text, so 17 becomes "17"; channel
    // must be a text and stays in its wire form.
    c.id = mkAsText(mkKey(o, "id")).value_or(QString());
    c.channel = mkStrictText(o, "channel").value_or(QString());
    c.subToken = mkAsText(mkKey(o, "sub_token", "subToken")).value_or(QString());
    c.label = mkStrictText(o, "label");
    return c;
}

MarketerCommissionRow MarketerCommissionRow::fromJson(const json::Object& o) {
    MarketerCommissionRow r;
    r.status = mkStrictText(o, "status").value_or(r.status);
    r.commissionMinor = marketerLenientInteger(mkKey(o, "commission_minor", "commissionMinor")).value_or(0);
    // Stays empty when absent, so an unknown net can be told from a net of 0; the gross amount
    // above falls back to 0.
    r.netMinor = marketerLenientInteger(mkKey(o, "net_minor", "netMinor"));
    if (const std::optional<QString> at = mkStrictText(o, "created_at", "createdAt")) {
        // Text that is not a valid time leaves createdAt unset without failing the row. For
        // example, 12:00+03:00 is stored as 09:00 universal time.
        QDateTime t = QDateTime::fromString(*at, Qt::ISODateWithMs);
        // A time with an offset is read as the universal time; one without stays as written.
        if (t.isValid() && t.timeSpec() == Qt::OffsetFromUTC) t = t.toUTC();
        if (t.isValid()) r.createdAt = t;
    }
    return r;
}

MarketerAttribution MarketerAttribution::fromJson(const json::Object& o) {
    MarketerAttribution a;
    a.status = mkStrictText(o, "status").value_or(a.status);
    // Kept as the server's text and not parsed, unlike a commission row's createdAt.
    a.attributedAt = mkStrictText(o, "attributed_at", "attributedAt");
    return a;
}

MarketerPerformance MarketerPerformance::fromJson(const json::Object& o) {
    MarketerPerformance p;
    p.visits = mkStrictInteger(o, "visits").value_or(0);
    p.completedSales = mkStrictInteger(o, "completedSales").value_or(0);
    if (const json::Value* c = mkKey(o, "conversion")) {
        if (!c->isNumber()) throw MarketerReadError("conversion");
        p.conversion = c->toDouble().value_or(0);
    }
    // The money totals stay text, so a number and a text are both accepted and no total is
    // narrowed to 64 bits.
    p.pendingMinor = mkAsText(mkKey(o, "pendingMinor")).value_or(p.pendingMinor);
    p.confirmedMinor = mkAsText(mkKey(o, "confirmedMinor")).value_or(p.confirmedMinor);
    p.paidNetMinor = mkAsText(mkKey(o, "paidNetMinor")).value_or(p.paidNetMinor);
    p.cancelledMinor = mkAsText(mkKey(o, "cancelledMinor")).value_or(p.cancelledMinor);
    p.withheldMinor = mkAsText(mkKey(o, "withheldMinor")).value_or(p.withheldMinor);
    return p;
}

MarketerRating MarketerRating::fromJson(const json::Object& o) {
    MarketerRating r;
    r.totalAttributions = mkCount(o, "total_attributions", "totalAttributions");
    r.completedSales = mkCount(o, "completed_sales", "completedSales");
    if (const std::optional<QString> text = mkAsText(mkKey(o, "quality_ratio", "qualityRatio"))) {
        bool ok = false;
        const double d = text->trimmed().toDouble(&ok);
        // The parser also accepts words such as "nan" and "inf", so the finite check is needed to
        // keep them out of the ratio.
        if (ok && std::isfinite(d)) r.qualityRatio = d;
    }
    r.paidCommissions = mkCount(o, "paid_commissions", "paidCommissions");
    r.withheldCommissions = mkCount(o, "withheld_commissions", "withheldCommissions");
    return r;
}

MarketerVisit MarketerVisit::fromJson(const json::Object& o) {
    MarketerVisit v;
    v.itemType = mkAsText(mkKey(o, "itemType")).value_or(QString());
    v.itemId = mkAsText(mkKey(o, "itemId")).value_or(QString());
    const std::optional<QString> t = mkStrictText(o, "templateId");
    // A blank id counts as none; any other is stored as sent, with its surrounding spaces.
    if (t && !t->trimmed().isEmpty()) v.templateId = t;
    return v;
}

PromoteCommission PromoteCommission::fromJson(const json::Object& o) {
    PromoteCommission c;
    c.mode = mkKnownMode(mkLenientText(o, "mode", "commissionMode").value_or(QString()));
    c.fixedMinor = marketerLenientInteger(mkKey(o, "fixed_minor", "fixedMinor"));
    // Unlike Commission, the rate may be a text here, and an unreadable one counts as absent.
    c.pctBps = marketerLenientInteger(mkKey(o, "pct_bps", "pctBps"));
    return c;
}

Promotable Promotable::fromJson(const json::Object& o) {
    Promotable p;
    p.id = mkLenientText(o, "id").value_or(QString());
    p.itemId = mkLenientText(o, "item_id", "itemId").value_or(QString());
    p.itemType = mkLenientText(o, "item_type", "itemType").value_or(p.itemType);
    p.promotionMode = mkLenientText(o, "promotion_mode", "promotionMode").value_or(p.promotionMode);
    // The commission as its own object, or flat on the offer.
    if (const json::Value* c = mkKey(o, "commission"); c && c->isObject()) {
        p.commission = PromoteCommission::fromJson(c->toObject());
    } else {
        // Reached also when commission is present but not an object. The flat keys carry the
        // commission_ prefix that the nested ones lack.
        p.commission.mode = mkKnownMode(mkLenientText(o, "commission_mode", "commissionMode").value_or(QString()));
        p.commission.fixedMinor = marketerLenientInteger(mkKey(o, "commission_fixed_minor", "commissionFixedMinor"));
        p.commission.pctBps = marketerLenientInteger(mkKey(o, "commission_pct_bps", "commissionPctBps"));
    }
    const json::Value* active = mkKey(o, "is_active", "isActive");
    // Active unless the server sends a JSON false: an absent flag, null, 0 or the text "false" all
    // leave the offer active.
    p.isActive = !(active && active->isBool() && !active->toBool());
    // None means no quantity was given, which differs from 0 left.
    p.remainingQty = marketerLenientInteger(mkKey(o, "remaining_qty", "remainingQty"));
    return p;
}

Promoter Promoter::fromJson(const json::Object& o) {
    Promoter p;
    p.id = mkLenientText(o, "id").value_or(QString());
    p.status = mkLenientText(o, "status").value_or(p.status);
    p.openCount = marketerLenientInteger(mkKey(o, "open_count", "openCount")).value_or(0);
    p.marketerName = mkLenientText(o, "marketer_name");
    // A missing name, or one that is not a text, is replaced by the account id so the row still
    // has something to show.
    if (!p.marketerName) p.marketerName = mkLenientText(o, "marketer_account_id");
    p.itemTitle = mkLenientText(o, "item_title");
    return p;
}

PromotionRequest PromotionRequest::fromJson(const json::Object& o) {
    PromotionRequest r;
    r.id = mkRequestText(o, "id").value_or(QString());
    r.status = mkRequestText(o, "status").value_or(r.status);
    r.marketerName = mkRequestText(o, "marketer_name");
    // Read even when a name is present, so a malformed account id fails the request either way.
    const auto account = mkRequestText(o, "marketer_account_id");
    if (!r.marketerName) r.marketerName = account;
    r.itemTitle = mkRequestText(o, "item_title");
    return r;
}
