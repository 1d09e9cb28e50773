/*
 * Turns the create-deal draft into a request body and reads the server's replies about creation,
 * cancelling and returning. Optional input that is blank is left out of the body instead of being
 * sent empty. Replies are read leniently: a missing field falls back to a default, and the
 * creation reply is accepted with snake_case or camelCase keys. A creation reply and the draft
 * that caused it are then joined into a provisional deal.
 */
#include "app/features/trades/domain/trade_records.h"

#include "app/core/money/money_amount.h"

#include "app/core/contracts/contract_read.h"

namespace {

bool isBlank(const std::optional<QString>& t) { return !t || t->trimmed().isEmpty(); }

// The first key whose value is text with something besides blanks (trimmed), or a number.
std::optional<QString> firstText(const json::Object& j, std::initializer_list<const char16_t*> keys) {
    // The order of the keys is their priority, and a blank text passes on to the next key: a
    // trade_id of " " with a tradeId of 42 gives "42".
    for (const char16_t* key : keys) {
        const json::Value& v = j.value(QStringView(key));
        if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
        if (v.isNumber()) return QString::fromLatin1(v.numberText());
    }
    return std::nullopt;
}

QString textOr(const json::Object& j, QStringView key, const QString& fallback) {
    return ContractRead::strOrNull(j, key).value_or(fallback);
}

}  // namespace

json::Object TradeInstallmentDraft::toJson() const {
    json::Object o;
    // A missing or blank label leaves the key out, while the amount is written even when it is
    // empty.
    if (!isBlank(label)) o.insert(QStringLiteral("label"), label->trimmed());
    o.insert(QStringLiteral("amount"), amount.trimmed());
    return o;
}

json::Object TradeCreateDraft::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("creator_role"),
             creatorRole == TradePartyRole::buyer ? QStringLiteral("BUYER") : QStringLiteral("SELLER"));
    if (!counterpartyPhone.trimmed().isEmpty()) o.insert(QStringLiteral("counterparty_phone"), counterpartyPhone.trimmed());
    // Tested for emptiness only and sent untrimmed, unlike the typed fields around it.
    if (fromConversationId && !fromConversationId->isEmpty())
        o.insert(QStringLiteral("from_conversation_id"), *fromConversationId);
    o.insert(QStringLiteral("amount"), amount.trimmed());
    o.insert(QStringLiteral("currency"), currency);
    o.insert(QStringLiteral("trade_type"), trade_wire::typeToWire(tradeType));
    o.insert(QStringLiteral("delivery_type"), trade_wire::deliveryTypeToWire(deliveryType));
    o.insert(QStringLiteral("description"), description.trimmed());
    // Fixed for every creation; the draft has no field for it. toTrade() falls back to the same
    // source when the reply names none.
    o.insert(QStringLiteral("preferred_funding_source"), QStringLiteral("MEEZA"));
    if (!title.trimmed().isEmpty()) o.insert(QStringLiteral("title"), title.trimmed());
    // Converted to UTC so the text carries no local offset: 14:00 at UTC+2 is sent as
    // 12:00:00.000Z. An invalid date is treated like a missing one.
    if (deliveryDeadline && deliveryDeadline->isValid())
        o.insert(QStringLiteral("delivery_deadline"), deliveryDeadline->toUTC().toString(Qt::ISODateWithMs));
    if (!isBlank(cancellationFee)) o.insert(QStringLiteral("cancellation_fee"), cancellationFee->trimmed());
    if (deliveryMethod) o.insert(QStringLiteral("delivery_method"), trade_wire::deliveryMethodToWire(*deliveryMethod));
    if (!isBlank(additionalTerms)) o.insert(QStringLiteral("additional_terms"), additionalTerms->trimmed());
    // An empty list counts as no installments, so the key is left out instead of sending an empty
    // array.
    if (installments && !installments->empty()) {
        json::Array list;
        for (const TradeInstallmentDraft& i : *installments) list.emplace_back(i.toJson());
        o.insert(QStringLiteral("installments"), std::move(list));
    }
    // The two keys travel together or not at all: quantity 3 with a unit price sends both, whereas
    // quantity 1, or a blank unit price, sends neither and leaves only the total amount.
    if (quantity > 1 && !isBlank(unitPrice)) {
        o.insert(QStringLiteral("quantity"), qint64(quantity));
        o.insert(QStringLiteral("unit_price"), unitPrice->trimmed());
    }
    return o;
}

TradeCreateResult TradeCreateResult::fromJson(const json::Object& j) {
    TradeCreateResult r;
    r.tradeId = firstText(j, {u"trade_id", u"tradeId"}).value_or(QString());
    r.status = trade_wire::statusFromWire(j.value(u"status"));
    r.publicTradeNumber = firstText(j, {u"public_trade_number", u"publicTradeNumber"});
    r.shareLink = firstText(j, {u"share_link", u"shareLink"});
    // The preferred source is looked for before the plain one. The first value that is not null
    // ends the search, whatever fundingSourceFromWire() makes of it, so a later key is not tried.
    for (const char16_t* key : {u"preferred_funding_source", u"preferredFundingSource", u"funding_source", u"fundingSource"}) {
        const json::Value& v = j.value(QStringView(key));
        if (v.isNull()) continue;
        r.fundingSource = trade_wire::fundingSourceFromWire(v);
        break;
    }
    r.dealChatId = firstText(j, {u"deal_chat_id", u"dealChatId"});
    r.dealChatConversationId = firstText(j, {u"deal_chat_conversation_id", u"dealChatConversationId"});
    return r;
}

// Identifiers, status and funding source come from the reply; the terms come from the draft, as
// the reply holds none of them. Trade fields not set here keep their defaults.
Trade TradeCreateResult::toTrade(const TradeCreateDraft& draft) const {
    Trade t;
    t.tradeId = tradeId;
    t.publicTradeNumber = publicTradeNumber;
    t.status = status;
    t.dealChatId = dealChatId;
    t.dealChatConversationId = dealChatConversationId;
    t.tradeType = draft.tradeType;
    t.deliveryType = draft.deliveryType;
    t.description = draft.description;
    // What the user just typed shows on the new deal's page until the server's copy is read.
    if (!draft.title.trimmed().isEmpty()) t.title = draft.title.trimmed();
    // The draft holds pounds and the deal holds minor units. When the typed amount cannot be
    // parsed, amountMinor is left as it was.
    if (const std::optional<MinorUnits> minor = parseMajorToMinorUnits(draft.amount)) t.amountMinor = QString::fromStdString(minor->str());
    t.currency = draft.currency;
    t.fundingSource = fundingSource.value_or(TradeFundingSource::meeza);
    // Lower case here, unlike the "BUYER" and "SELLER" that the request body sends.
    t.myRole = draft.creatorRole == TradePartyRole::buyer ? QStringLiteral("buyer") : QStringLiteral("seller");
    return t;
}

BuyerCancelPreview BuyerCancelPreview::fromJson(const json::Object& j) {
    BuyerCancelPreview p;
    const json::Value& c = j.value(u"cancellable");
    // Only a JSON true allows cancelling; a missing key, a null or the text "true" all read as
    // false.
    p.cancellable = c.isBool() && c.toBool();
    p.amountMinor = textOr(j, u"amount_minor", QStringLiteral("0"));
    p.penaltyMinor = textOr(j, u"penalty_minor", QStringLiteral("0"));
    p.refundMinor = textOr(j, u"refund_minor", QStringLiteral("0"));
    p.refundDestination = textOr(j, u"refund_destination", QStringLiteral("WALLET"));
    return p;
}

BuyerReturnPreview BuyerReturnPreview::fromJson(const json::Object& j) {
    const auto isTrue = [&](QStringView key) {
        const json::Value& v = j.value(key);
        return v.isBool() && v.toBool();
    };
    BuyerReturnPreview p;
    p.returnable = isTrue(u"returnable");
    p.alreadyRequested = isTrue(u"already_requested");
    p.hasOpenDispute = isTrue(u"has_open_dispute");
    // The window is the one flag that defaults the other way: it is closed only by an explicit
    // JSON false, so a reply without the key leaves it open.
    const json::Value& w = j.value(u"window_open");
    p.windowOpen = !(w.isBool() && !w.toBool());
    p.amountMinor = textOr(j, u"amount_minor", QStringLiteral("0"));
    p.shippingMinor = textOr(j, u"shipping_minor", QStringLiteral("0"));
    p.refundMinor = textOr(j, u"refund_minor", QStringLiteral("0"));
    return p;
}
