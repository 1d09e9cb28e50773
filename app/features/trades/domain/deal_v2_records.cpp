/*
 * Builds small deal records from reply objects, filling gaps with defaults. Whole numbers go
 * through Strict and texts mostly through ContractRead. Amounts stay as text in minor units, so
 * nothing is rounded here.
 */
#include "app/features/trades/domain/deal_v2_records.h"

#include "app/core/contracts/contract_read.h"

namespace {

// Passed to StrictRead as a template argument, which ties its refusals to DealRecordTypeError. It
// must leave by throwing: returning from a noreturn function is undefined behaviour.
[[noreturn]] void refuseDeal(QStringView key) { throw DealRecordTypeError(key.toString()); }
using Strict = StrictRead<&refuseDeal>;

}  // namespace

TradeTimelineEvent TradeTimelineEvent::fromJson(const json::Object& j) {
    return {ContractRead::str(j, u"event_type"), ContractRead::dateTime(j, u"at")};
}

TradeProductImage TradeProductImage::fromJson(const json::Object& j) {
    // A missing position becomes 0, so several images may share it.
    return {ContractRead::str(j, u"media_id"), Strict::fittingWhole(j, u"position").value_or(0),
            ContractRead::str(j, u"image_url")};
}

TradeMilestone TradeMilestone::fromJson(const json::Object& j) {
    TradeMilestone m;
    m.milestoneNum = Strict::fittingWhole(j, u"milestone_num").value_or(0);
    m.totalMilestones = Strict::fittingWhole(j, u"total_milestones").value_or(0);
    m.grossMinor = ContractRead::strOrNull(j, u"gross_minor").value_or(QStringLiteral("0"));
    m.status = ContractRead::strOrNull(j, u"status").value_or(QStringLiteral("PENDING"));
    const json::Value& title = j.value(u"title");
    // Null leaves the title unset and text is kept as it is, even when empty. Another type, such
    // as the number 5, throws an error naming the key.
    if (!title.isNull() && !title.isString()) throw DealRecordTypeError(QStringLiteral("title"));
    if (title.isString()) m.title = title.toString();
    return m;
}

TradeFundingLimit TradeFundingLimit::fromJson(const json::Object& j) {
    TradeFundingLimit f;
    f.usedTodayMinor = ContractRead::strOrNull(j, u"used_today_minor").value_or(QStringLiteral("0"));
    f.usedPct = Strict::fittingWhole(j, u"used_pct").value_or(0);
    const json::Value& fits = j.value(u"fits");
    // Anything but a JSON true, including the text "true", means the amount does not fit.
    f.fits = fits.isBool() && fits.toBool();
    f.singleTxLimitMinor = ContractRead::strOrNull(j, u"single_tx_limit_minor");
    f.dailyLimitMinor = ContractRead::strOrNull(j, u"daily_limit_minor");
    f.remainingTodayMinor = ContractRead::strOrNull(j, u"remaining_today_minor");
    return f;
}

TradeFeesPreview TradeFeesPreview::fromJson(const json::Object& j) {
    TradeFeesPreview p;
    p.platformFeeMinor = ContractRead::strOrNull(j, u"platform_fee_minor").value_or(QStringLiteral("0"));
    p.netToSellerMinor = ContractRead::strOrNull(j, u"net_to_seller_minor").value_or(QStringLiteral("0"));
    const json::Value& applies = j.value(u"psp_fee_applies");
    // As with `fits`, only a JSON true turns the fee on.
    p.pspFeeApplies = applies.isBool() && applies.toBool();
    p.pspFeeMinor = ContractRead::strOrNull(j, u"psp_fee_minor");
    p.netAfterPspMinor = ContractRead::strOrNull(j, u"net_to_seller_after_psp_minor");
    return p;
}
