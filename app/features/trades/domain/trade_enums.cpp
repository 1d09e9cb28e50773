#include "app/features/trades/domain/trade_enums.h"

namespace trade_wire {

namespace {

// Wire names mostly arrive as they are compared (upper-case ASCII, no blanks): those are
// compared as they are, without the Unicode case tables or a copy; any other text is
// trimmed and upper-cased into `scratch`.
QStringView upperTrimmed(const QString& text, QString& scratch) {
    const qsizetype n = text.size();
    const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
    bool plain = n > 0 && c[0] > u' ' && c[n - 1] > u' ';
    for (qsizetype i = 0; plain && i < n; ++i) plain = c[i] < 0x80 && !(c[i] >= u'a' && c[i] <= u'z');
    if (plain) return text;
    scratch = text.trimmed().toUpper();
    return scratch;
}

}  // namespace

TradeStatus statusFromWire(const json::Value& value) {
    if (!value.isString()) return TradeStatus::unknown;
    return statusFromWire(value.toString());
}

TradeStatus statusFromWire(const QString& text) {
    // Lengths counted once, not at every comparison.
    static const std::pair<QLatin1String, TradeStatus> table[] = {
        {QLatin1String("PendingAcceptance"), TradeStatus::pendingAcceptance},
        {QLatin1String("AwaitingFunding"), TradeStatus::awaitingFunding},
        {QLatin1String("FundedAwaitingCommitment"), TradeStatus::fundedAwaitingCommitment},
        {QLatin1String("Active"), TradeStatus::active},
        {QLatin1String("InDelivery"), TradeStatus::inDelivery},
        {QLatin1String("DeliveryOverdue"), TradeStatus::inDelivery},
        {QLatin1String("ConditionProofSubmitted"), TradeStatus::conditionProofSubmitted},
        {QLatin1String("BuyerConfirmed"), TradeStatus::buyerConfirmed},
        {QLatin1String("Disputed"), TradeStatus::disputed},
        {QLatin1String("UnderReview"), TradeStatus::disputed},
        {QLatin1String("Resolved"), TradeStatus::disputed},
        {QLatin1String("Completed"), TradeStatus::completed},
        {QLatin1String("Cancelled"), TradeStatus::cancelled},
        {QLatin1String("Refunded"), TradeStatus::refunded},
        {QLatin1String("PSP_Reversal"), TradeStatus::refunded},
        {QLatin1String("Expired"), TradeStatus::expired},
    };
    const QStringView t = QStringView(text).trimmed();
    for (const auto& [wire, status] : table)
        if (t == wire) return status;
    return TradeStatus::unknown;
}

bool statusNeedsAction(TradeStatus status) {
    switch (status) {
    case TradeStatus::pendingAcceptance:
    case TradeStatus::awaitingFunding:
    case TradeStatus::fundedAwaitingCommitment:
    case TradeStatus::inDelivery:
    case TradeStatus::conditionProofSubmitted: return true;
    default: return false;
    }
}

TradeType typeFromWire(const QString& text) {
    QString scratch;
    const QStringView t = upperTrimmed(text, scratch);
    if (t == u"SERVICE") return TradeType::service;
    if (t == u"CONDITIONAL") return TradeType::conditional;
    if (t == u"TIME_BOUND") return TradeType::timeBound;
    return TradeType::directSale;
}

QString typeToWire(TradeType type) {
    switch (type) {
    case TradeType::service: return QStringLiteral("SERVICE");
    case TradeType::conditional: return QStringLiteral("CONDITIONAL");
    case TradeType::timeBound: return QStringLiteral("TIME_BOUND");
    case TradeType::directSale: break;
    }
    return QStringLiteral("DIRECT_SALE");
}

TradeDeliveryType deliveryTypeFromWire(const json::Value& value) {
    if (!value.isString()) return TradeDeliveryType::physical;
    return deliveryTypeFromWire(value.toString());
}

TradeDeliveryType deliveryTypeFromWire(const QString& text) {
    QString scratch;
    const QStringView t = upperTrimmed(text, scratch);
    if (t == u"DIGITAL") return TradeDeliveryType::digital;
    if (t == u"SERVICE") return TradeDeliveryType::service;
    return TradeDeliveryType::physical;
}

QString deliveryTypeToWire(TradeDeliveryType type) {
    switch (type) {
    case TradeDeliveryType::digital: return QStringLiteral("DIGITAL");
    case TradeDeliveryType::service: return QStringLiteral("SERVICE");
    case TradeDeliveryType::physical: break;
    }
    return QStringLiteral("PHYSICAL");
}

std::optional<TradeDeliveryMethod> deliveryMethodFromWire(const json::Value& value) {
    if (!value.isString()) return std::nullopt;
    return deliveryMethodFromWire(value.toString());
}

std::optional<TradeDeliveryMethod> deliveryMethodFromWire(const QString& text) {
    QString scratch;
    const QStringView t = upperTrimmed(text, scratch);
    if (t == u"SHIPPING") return TradeDeliveryMethod::shipping;
    if (t == u"IN_PERSON") return TradeDeliveryMethod::inPerson;
    if (t == u"DIGITAL") return TradeDeliveryMethod::digital;
    return std::nullopt;
}

QString deliveryMethodToWire(TradeDeliveryMethod method) {
    switch (method) {
    case TradeDeliveryMethod::inPerson: return QStringLiteral("IN_PERSON");
    case TradeDeliveryMethod::digital: return QStringLiteral("DIGITAL");
    case TradeDeliveryMethod::shipping: break;
    }
    return QStringLiteral("SHIPPING");
}

std::optional<TradeFundingSource> fundingSourceFromWire(const json::Value& value) {
    if (!value.isString()) return std::nullopt;
    return fundingSourceFromWire(value.toString());
}

std::optional<TradeFundingSource> fundingSourceFromWire(const QString& text) {
    QString scratch;
    const QStringView t = upperTrimmed(text, scratch);
    if (t == u"ESCROW" || t == u"TRADE_WALLET") return TradeFundingSource::escrow;
    if (t == u"MEEZA") return TradeFundingSource::meeza;
    if (t == u"VIBAN") return TradeFundingSource::viban;
    return std::nullopt;
}

QString fundingSourceToWire(TradeFundingSource source) {
    switch (source) {
    case TradeFundingSource::meeza: return QStringLiteral("MEEZA");
    case TradeFundingSource::viban: return QStringLiteral("VIBAN");
    case TradeFundingSource::escrow: break;
    }
    return QStringLiteral("ESCROW");
}

std::optional<TradePaymentMethod> paymentMethodFromWire(const json::Value& value) {
    if (!value.isString()) return std::nullopt;
    return paymentMethodFromWire(value.toString());
}

std::optional<TradePaymentMethod> paymentMethodFromWire(const QString& text) {
    QString scratch;
    const QStringView t = upperTrimmed(text, scratch);
    if (t == u"CORVEL_WALLET") return TradePaymentMethod::corvelWallet;
    if (t == u"VIBAN") return TradePaymentMethod::viban;
    if (t == u"E_WALLET") return TradePaymentMethod::eWallet;
    if (t == u"VISA") return TradePaymentMethod::visa;
    if (t == u"INSTAPAY") return TradePaymentMethod::instapay;
    if (t == u"BANK_TRANSFER") return TradePaymentMethod::bankTransfer;
    return std::nullopt;
}

QString paymentMethodToWire(TradePaymentMethod method) {
    switch (method) {
    case TradePaymentMethod::viban: return QStringLiteral("VIBAN");
    case TradePaymentMethod::eWallet: return QStringLiteral("E_WALLET");
    case TradePaymentMethod::visa: return QStringLiteral("VISA");
    case TradePaymentMethod::instapay: return QStringLiteral("INSTAPAY");
    case TradePaymentMethod::bankTransfer: return QStringLiteral("BANK_TRANSFER");
    case TradePaymentMethod::corvelWallet: break;
    }
    return QStringLiteral("CORVEL_WALLET");
}

std::vector<TradePaymentMethod> paymentMethodsFromWire(const QStringList& texts) {
    std::vector<TradePaymentMethod> out;
    out.reserve(std::size_t(texts.size()));
    for (const QString& t : texts)
        if (auto m = paymentMethodFromWire(t)) out.push_back(*m);
    return out;
}

}  // namespace trade_wire
