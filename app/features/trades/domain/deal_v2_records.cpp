#include "app/features/trades/domain/deal_v2_records.h"

#include "app/core/contracts/contract_read.h"

namespace deal_v2_read {

qint64 integer(const json::Object& j, QStringView key) {
    const json::Value& v = j.value(key);
    if (v.isNull()) return 0;
    if (!v.isNumber()) throw DealRecordTypeError(key.toString());
    return ContractRead::wholeOf(v).value_or(0);
}

std::optional<QString> textOrNull(const json::Object& j, QStringView key) { return ContractRead::strOrNull(j, key); }

QString text(const json::Object& j, QStringView key, const QString& fallback) {
    return textOrNull(j, key).value_or(fallback);
}

}  // namespace deal_v2_read

using namespace deal_v2_read;

TradeTimelineEvent TradeTimelineEvent::fromJson(const json::Object& j) {
    return {text(j, u"event_type"), ContractRead::dateTime(j, u"at")};
}

TradeProductImage TradeProductImage::fromJson(const json::Object& j) {
    return {text(j, u"media_id"), integer(j, u"position"), text(j, u"image_url")};
}

TradeMilestone TradeMilestone::fromJson(const json::Object& j) {
    TradeMilestone m;
    m.milestoneNum = integer(j, u"milestone_num");
    m.totalMilestones = integer(j, u"total_milestones");
    m.grossMinor = text(j, u"gross_minor", QStringLiteral("0"));
    m.status = text(j, u"status", QStringLiteral("PENDING"));
    const json::Value& title = j.value(u"title");
    if (!title.isNull() && !title.isString()) throw DealRecordTypeError(QStringLiteral("title"));
    if (title.isString()) m.title = title.toString();
    return m;
}

TradeFundingLimit TradeFundingLimit::fromJson(const json::Object& j) {
    TradeFundingLimit f;
    f.usedTodayMinor = text(j, u"used_today_minor", QStringLiteral("0"));
    f.usedPct = integer(j, u"used_pct");
    const json::Value& fits = j.value(u"fits");
    f.fits = fits.isBool() && fits.toBool();
    f.singleTxLimitMinor = textOrNull(j, u"single_tx_limit_minor");
    f.dailyLimitMinor = textOrNull(j, u"daily_limit_minor");
    f.remainingTodayMinor = textOrNull(j, u"remaining_today_minor");
    return f;
}

TradeFeesPreview TradeFeesPreview::fromJson(const json::Object& j) {
    TradeFeesPreview p;
    p.platformFeeMinor = text(j, u"platform_fee_minor", QStringLiteral("0"));
    p.netToSellerMinor = text(j, u"net_to_seller_minor", QStringLiteral("0"));
    const json::Value& applies = j.value(u"psp_fee_applies");
    p.pspFeeApplies = applies.isBool() && applies.toBool();
    p.pspFeeMinor = textOrNull(j, u"psp_fee_minor");
    p.netAfterPspMinor = textOrNull(j, u"net_to_seller_after_psp_minor");
    return p;
}
