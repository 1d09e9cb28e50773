// The milestones of a staged deal and the seller's payout.

#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// ---- milestones

std::optional<std::size_t> currentMilestone(const std::vector<TradeMilestone>& milestones) {
    // Goes by position in the list, not by milestoneNum, so the list must already be in working
    // order. The result is a zero-based index: RELEASED, DELIVERED, then anything else gives 1. An
    // empty list and a fully released one both give no value.
    for (std::size_t i = 0; i < milestones.size(); ++i)
        if (milestones[i].status != u"RELEASED") return i;
    return std::nullopt;
}

QString milestoneAmount(const TradeMilestone& m, const QString& currency) {
    // Surrounding spaces are removed before parsing; text that still can't be read shows a dash,
    // as in minorLabel.
    const std::optional<MinorUnits> gross = parseDecimalInteger(m.grossMinor.trimmed());
    if (!gross) return QStringLiteral("—");
    // The sign is taken off before dividing. For -5 the whole part is 0 and would lose the minus,
    // so the magnitude 5 is split into "0" and "05" and the sign is put back in front, giving
    // "-0.05". The explicit conversion gives both branches the same type.
    const MinorUnits magnitude = *gross < 0 ? MinorUnits(-*gross) : *gross;
    return (*gross < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(MinorUnits(magnitude / 100).str()) +
           QLatin1Char('.') + QStringLiteral("%1").arg(int(magnitude % 100), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           displayCurrency(currency);
}

// Gives, for example, "Milestone 2/5 · Design". An absent or empty title leaves out the dot as
// well.
QString milestoneHeading(const TradeMilestone& m) {
    QString h = dpT("المرحلة ", "Milestone ") + QString::number(m.milestoneNum) + QLatin1Char('/') + QString::number(m.totalMilestones);
    if (!m.title.value_or(QString()).isEmpty()) h += QStringLiteral(" · ") + *m.title;
    return h;
}

// Statuses must match exactly. Anything other than the two named ones, including a status this
// code doesn't know, reads as pending.
std::pair<QString, Tone> milestoneChip(const QString& status) {
    if (status == u"RELEASED") return {dpT("حُرِّرت", "Released"), Tone::success};
    if (status == u"DELIVERED") return {dpT("بانتظار قبولك", "Awaiting your acceptance"), Tone::warning};
    return {dpT("قيد الانتظار", "Pending"), Tone::muted};
}

// Takes no server message, unlike depositErrorMessage, so any code not listed ends in the general
// sentence.
QString milestoneErrorMessage(const QString& code) {
    if (code == u"INSUFFICIENT_ROLE") return dpT("هذا الإجراء ليس من صلاحيتك", "You are not allowed to perform this action");
    if (code == u"INVALID_TRANSITION") return dpT("لا يمكن تنفيذ هذا الإجراء الآن", "This action cannot be performed now");
    if (code == u"DISPUTE_OPEN") return dpT("يوجد نزاعٌ مفتوح على الصفقة", "The deal has an open dispute");
    if (code == u"ACCOUNT_FROZEN") return dpT("الحساب موقوف", "The account is frozen");
    return dpT("تعذّر تنفيذ الإجراء", "Could not perform the action");
}

// ---- payout

PayoutView payout(const TradePayout& p) {
    PayoutView v;
    // Kept in a variable because it decides twice: the sentence here and, further down, whether a
    // destination is shown.
    const bool returned = p.status == u"RETURNED";
    if (p.status == u"DONE") {
        v.sentence = dpT("وصل ثمن صفقتك إلى حسابك.", "Your deal money reached your account.");
        v.tone = Tone::success;
    } else if (p.status == u"FAILED") {
        v.sentence = dpT("تعذّر تحويل ثمن صفقتك إلى حسابك. راجع حساب استلام أموالك، وسنعيد التحويل فور حفظه.",
                         "We could not transfer your deal money to your account. Check your payout account — we send it again as "
                         "soon as you save it.");
        v.tone = Tone::danger;
        // Set for a failed transfer alone, the one case whose sentence asks the seller to check
        // the payout account.
        v.fix = true;
    } else if (returned) {
        v.sentence = dpT("أُضيف ثمن صفقتك إلى محفظة صفقاتك في CorvelPay.", "Your deal money was added to your deal wallet in CorvelPay.");
        v.tone = Tone::lightAccent;
    } else if (p.status == u"HELD") {
        v.sentence = dpT("تحويل ثمن صفقتك قيد المراجعة، وسنُبلغك فور إتمامه.",
                         "The transfer of your deal money is under review. We will tell you as soon as it is done.");
        v.tone = Tone::warning;
    } else {
        // Also the answer for any status not named above, so a new one reads as money on its way
        // until it gets its own branch.
        v.sentence = dpT("ثمن صفقتك في الطريق إلى حسابك.", "Your deal money is on its way to your account.");
        v.tone = Tone::information;
    }
    // Returned money went to the deal wallet, not to an outside account, so destination and masked
    // reference stay unset.
    if (!returned) {
        // The issuer is tested before the destination type, so a known provider is shown by name.
        // A MOBILE_WALLET with an unknown issuer gets the general wallet label, and whatever
        // remains is called a bank account.
        if (p.issuer == u"vodafone") v.destination = dpT("فودافون كاش", "Vodafone Cash");
        else if (p.issuer == u"etisalat") v.destination = dpT("اتصالات كاش", "e& cash");
        else if (p.issuer == u"orange") v.destination = dpT("أورنج كاش", "Orange Cash");
        else if (p.issuer == u"bank_wallet") v.destination = dpT("وي باي", "WE Pay");
        else if (p.destinationType == u"MOBILE_WALLET") v.destination = dpT("محفظة إلكترونية", "Mobile wallet");
        else v.destination = dpT("حساب بنكي", "Bank account");
        v.maskedRef = p.maskedRef;
    }
    return v;
}

QString payoutAccountTypeLabel(PayoutAccountType type) {
    switch (type) {
    case PayoutAccountType::corvelWallet: return dpT("محفظة CorvelPay", "Corvel Pay wallet");
    case PayoutAccountType::mobileWallet: return dpT("محفظة إلكترونية", "Mobile wallet");
    case PayoutAccountType::bankAccount: return dpT("حساب بنكي", "Bank account");
    case PayoutAccountType::instapay: break;
    }
    return dpT("إنستا باي", "InstaPay");
}

// Looks up the institution name by code in the list that fits the account type. corvelWallet and
// instapay have no lookup, so their institution stays unset.
PayoutSummaryView payoutSummary(const PayoutAccount& a, const std::vector<PayoutWalletProvider>& providers,
                                const std::vector<PayoutBank>& banks) {
    PayoutSummaryView v;
    v.typeLabel = payoutAccountTypeLabel(a.type);
    const bool inApp = a.type == PayoutAccountType::corvelWallet;
    if (inApp)
        v.walletNote = dpT("يبقى ثمن مبيعاتك في «محفظة الصفقات» داخل التطبيق، وتدفع منه صفقاتك القادمة.",
                           "The price of what you sell stays in your «deals wallet» in the app, and you pay your next deals from it.");
    QString institution;
    if (a.type == PayoutAccountType::mobileWallet) {
        // A provider missing from the list leaves the institution empty; unlike a bank, a wallet
        // has no stored name to fall back on.
        for (const PayoutWalletProvider& p : providers)
            if (p.code == a.provider.value_or(QString())) {
                institution = p.localizedName();
                break;
            }
    } else if (a.type == PayoutAccountType::bankAccount) {
        // Tells "not listed" apart from "listed with an empty name": only a bank missing from the
        // list falls back to the name stored with the account.
        bool found = false;
        for (const PayoutBank& b : banks)
            if (b.code == a.bankCode.value_or(QString())) {
                institution = b.localizedName();
                found = true;
                break;
            }
        if (!found) institution = a.bankName.value_or(QString());
    }
    if (!institution.trimmed().isEmpty()) v.institution = institution;
    v.maskedRef = a.maskedReference();
    // Trimming is only for the test: a name of spaces is left out, while a real one is passed on
    // unchanged.
    if (!a.accountName.value_or(QString()).trimmed().isEmpty()) v.holder = *a.accountName;
    v.changeLabel = inApp ? dpT("أضف حسابًا", "Add an account") : dpT("تغيير", "Change");
    return v;
}

}  // namespace deal_page
