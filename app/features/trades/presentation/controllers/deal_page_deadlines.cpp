// The deal's deadline chip, its remaining time and the grace period after it.

#include "app/core/l10n/counted_words.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// ---- deadlines

std::optional<DealDeadline> DealDeadline::of(const Trade& t, const QDateTime& now) {
    const bool running = dpIn(t.status, {TradeStatus::active, TradeStatus::fundedAwaitingCommitment});
    // Must come before the delivery branch, which matches the same statuses and would show a date
    // already past. With delivery due at 12:00 and refunds unlocking the next day at 12:00, 18:00
    // today gives the grace period. Once the unlock time is reached, the result is the delivery
    // deadline again, now overdue.
    if (running && t.deliveryDeadlineAt && *t.deliveryDeadlineAt < now && t.refundUnlocksAt && *t.refundUnlocksAt > now)
        return DealDeadline{DealDeadlineKind::grace, dpT("مهلة السماح", "Grace period"), *t.refundUnlocksAt};
    if (dpIn(t.status, {TradeStatus::pendingAcceptance, TradeStatus::awaitingFunding})) {
        if (!t.expiresAt) return std::nullopt;
        return DealDeadline{DealDeadlineKind::acceptPay, dpT("مهلة القبول والدفع", "Acceptance and payment deadline"), *t.expiresAt};
    }
    if (running) {
        if (!t.deliveryDeadlineAt) return std::nullopt;
        return DealDeadline{DealDeadlineKind::delivery, dpT("موعد التسليم", "Delivery deadline"), *t.deliveryDeadlineAt};
    }
    if (dpIn(t.status, {TradeStatus::inDelivery, TradeStatus::conditionProofSubmitted})) {
        if (!t.deliveredAt) return std::nullopt;
        // 259200 seconds are three days of 86400, counted from the delivery time. Without that
        // time there is no deadline to show.
        return DealDeadline{DealDeadlineKind::inspection, dpT("مهلة الفحص", "Inspection period"), t.deliveredAt->addSecs(259200)};
    }
    return std::nullopt;
}

QString formatDealRemaining(qint64 seconds) {
    if (seconds <= 0) return dpT("انقضت المهلة", "Deadline passed");
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Hours are taken modulo 24 because whole days are written separately. 93784 seconds give 1
    // day and 02:03:04; below 86400 the day part is left out.
    const QString time = two((seconds / 3600) % 24) + QLatin1Char(':') + two((seconds / 60) % 60) + QLatin1Char(':') + two(seconds % 60);
    const qint64 days = seconds / 86400;
    if (days == 0) return time;
    if (RuntimeLocalizations::isEnglish())
        return QString::number(days) + (days == 1 ? QStringLiteral(" day · ") : QStringLiteral(" days · ")) + time;
    // Arabic changes the noun's form with the number, so the count goes through countedWords
    // instead of a plain singular and plural.
    return countedWords(days, CountedNoun::day, false) + QStringLiteral(" · ") + time;
}

QString explainDeadline(DealDeadlineKind kind) {
    switch (kind) {
    case DealDeadlineKind::acceptPay: return dpT("تنتهي صلاحية الصفقة إن لم تكتمل هذه الخطوة", "The deal expires if this step is not completed");
    case DealDeadlineKind::delivery: return dpT("الموعد المتّفق عليه للتسليم", "The agreed delivery date");
    case DealDeadlineKind::grace: return dpT("بعدها يستطيع المشتري استرداد مبلغه كاملًا", "Afterwards the buyer can recover the full amount");
    case DealDeadlineKind::inspection: break;
    }
    return dpT("التأكيد التلقائي وتحويل المبلغ للبائع إن لم تعترض",
               "The product is confirmed automatically and the seller is paid if you do not object");
}

Tone chipTone(qint64 remainingSeconds) {
    if (remainingSeconds <= 0) return Tone::danger;
    // Whole minutes are compared: 3599 seconds make 59 and give a warning, 3600 make 60 and do
    // not.
    if (remainingSeconds / 60 < 60) return Tone::warning;
    return Tone::secondary;
}

std::optional<MercyView> mercy(const Trade& t, bool buyer, const QDateTime& now) {
    if (!buyer || !dpIn(t.status, {TradeStatus::fundedAwaitingCommitment, TradeStatus::active})) return std::nullopt;
    // The offer starts at the very moment the delivery deadline is reached; without a deadline
    // there is nothing to be late for.
    if (!t.deliveryDeadlineAt || *t.deliveryDeadlineAt > now) return std::nullopt;
    MercyView v;
    // A missing unlock time counts as a grace period already over, so the refund is offered at
    // once. The else branch below depends on this test when it dereferences refundUnlocksAt.
    v.graceOver = !t.refundUnlocksAt || !(*t.refundUnlocksAt > now);
    if (v.graceOver) {
        v.body = dpT("لم يسلّم البائع في الموعد ولا في مهلة السماح. أمهله وقتًا إضافيًّا أو استرد مبلغك كاملًا.",
                     "The seller didn't deliver by the date or within the grace period. Give them more time or take a full refund.");
        v.refundLabel = dpT("استرد فلوسي", "Refund my money");
    } else {
        QString grace;
        const qint64 left = now.secsTo(*t.refundUnlocksAt);
        if (left >= 0) {
            // Both units round down: 5400 seconds read as 1 hour and 3540 as 59 minutes. Minutes
            // are used only when less than a full hour is left.
            const qint64 hours = left / 3600;
            grace = hours < 1 ? dpT("يتاح الاسترداد بعد ", "Refund available in ") + QString::number(left / 60) + dpT(" دقيقة", " min")
                              : dpT("يتاح الاسترداد بعد ", "Refund available in ") + QString::number(hours) + dpT(" ساعة", " h");
        }
        v.body = dpT("لم يسلّم البائع في الموعد. يمكنك إمهاله الآن — ", "The seller didn't deliver on time. You can give them more time now — ") +
                 grace + QLatin1Char('.');
        v.refundLabel = dpT("الاسترداد بعد مهلة السماح", "Refund after the grace period");
    }
    return v;
}

}  // namespace deal_page
