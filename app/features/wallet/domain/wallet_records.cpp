/*
 * Turns wallet enums and raw entry types into titles in the runtime language, and builds the small
 * derived values of activity rows and snapshots. The enum labels are plain switches, while entry
 * types are free text and go through exact names first and name patterns after. Nothing here
 * changes a row or snapshot in place; each helper returns a new value.
 */
#include "app/features/wallet/domain/wallet_records.h"

#include "app/core/l10n/runtime_localizations.h"

QString txRailLabel(TxRail rail) {
    switch (rail) {
    case TxRail::internal: return tr2(QStringLiteral("داخلي"), QStringLiteral("Internal"));
    case TxRail::viban: return tr2(QStringLiteral("حساب افتراضي"), QStringLiteral("Virtual IBAN"));
    case TxRail::qr: return QStringLiteral("QR");
    case TxRail::bank: return tr2(QStringLiteral("بنك"), QStringLiteral("Bank"));
    case TxRail::card: return tr2(QStringLiteral("بطاقة"), QStringLiteral("Card"));
    }
    // Only a value outside the enumerators gets here. With no default case, compilers can warn
    // when a new rail has no label.
    return {};
}

QString txHoldReasonLabel(TxHoldReason) { return tr2(QStringLiteral("ضمان صفقة"), QStringLiteral("Trade escrow")); }

QString txSettlementLabel(TxSettlement) {
    return tr2(QStringLiteral("تسوية بنكية معلّقة"), QStringLiteral("Bank settlement pending"));
}

QString txSourceLabel(TxSource source) {
    switch (source) {
    case TxSource::vibanTransfer:
        return tr2(QStringLiteral("تحويل عبر الحساب البنكي الافتراضي"), QStringLiteral("Virtual IBAN transfer"));
    case TxSource::qrCollection: return tr2(QStringLiteral("تحصيل QR"), QStringLiteral("QR collection"));
    }
    return {};
}

// Blank counts as absent: a name of two spaces with the account " 0123 " gives "0123".
std::optional<QString> TxItem::counterpartyLabel() const {
    if (counterpartyName && !counterpartyName->trimmed().isEmpty()) return counterpartyName->trimmed();
    if (counterpartyAccount && !counterpartyAccount->trimmed().isEmpty()) return counterpartyAccount->trimmed();
    return std::nullopt;
}

// Either a trade id or a deal name is enough, and a present but empty string counts as none.
bool TxItem::isDeal() const { return (tradeId && !tradeId->isEmpty()) || (dealName && !dealName->isEmpty()); }

TxItem TxItem::withContactName(const QString& name) const {
    TxItem copy = *this;
    copy.contactName = name;
    return copy;
}

WalletSnapshot WalletSnapshot::notProvisioned() {
    WalletSnapshot s;
    // Optional fields stay unset and provisioned stays false, which tells this apart from a real
    // wallet holding zero.
    const QString zero = formatMinorUnits(0);
    s.totalText = s.spendableText = s.lockedText = s.pendingText = s.inboundTodayText = zero;
    return s;
}

// The first matching rule wins: exact names, then the PSP_ prefix, then the endings.
QString walletEntryLabel(const QString& entryType) {
    const QString t = entryType.trimmed().toUpper();
    // The text was upper-cased above, so names listed in these calls must be upper case to match.
    const auto is = [&t](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (t == QLatin1String(n)) return true;
        return false;
    };
    // These four titles are shared by the exact names and the endings below, so both routes give
    // the same wording.
    const QString held = tr2(QStringLiteral("حجز في الضمان"), QStringLiteral("Held in escrow"));
    const QString released = tr2(QStringLiteral("تحرير من الضمان"), QStringLiteral("Released from escrow"));
    const QString refund = tr2(QStringLiteral("استرداد"), QStringLiteral("Refund"));
    const QString fee = tr2(QStringLiteral("رسوم"), QStringLiteral("Fee"));
    if (is({"DEPOSIT", "DEPOSIT_EXTERNAL"})) return tr2(QStringLiteral("شحن المحفظة"), QStringLiteral("Wallet top-up"));
    if (is({"WITHDRAWAL"})) return tr2(QStringLiteral("سحب"), QStringLiteral("Withdrawal"));
    if (is({"TRANSFER", "PEER_TRANSFER"})) return tr2(QStringLiteral("تحويل"), QStringLiteral("Transfer"));
    if (is({"LOCK"})) return held;
    if (is({"RELEASE", "SPLIT"})) return released;
    if (is({"REFUND", "DISPUTE_AUTO_REFUND"})) return refund;
    // EXPERT_OVERRUN_DEDUCTION fits none of the endings below, so it needs this exact entry to be
    // titled as a fee.
    if (is({"FEE", "LINE_ISSUANCE_FEE", "EXPERT_OVERRUN_DEDUCTION"})) return fee;
    if (is({"LOYALTY_CASHBACK"})) return tr2(QStringLiteral("نقاط الولاء — رصيد"), QStringLiteral("Loyalty points → balance"));
    if (is({"DOMAIN_SUBSCRIPTION"})) return tr2(QStringLiteral("اشتراك مجال"), QStringLiteral("Domain subscription"));
    if (is({"CHAT_STORE_PURCHASE"}))
        return tr2(QStringLiteral("شراء من متجر الدردشة"), QStringLiteral("Chat store purchase"));
    if (is({"PLATFORM_COMPENSATION"}))
        return tr2(QStringLiteral("تعويض من CorvelPay"), QStringLiteral("Compensation from Corvel Pay"));
    if (is({"ADMIN_ADJUSTMENT"})) return tr2(QStringLiteral("تسوية من CorvelPay"), QStringLiteral("Adjustment by Corvel Pay"));
    // Tested before the endings, so PSP_REFUND is titled as coming from the card's bank and not as
    // a refund.
    if (t.startsWith(QLatin1String("PSP_"))) return tr2(QStringLiteral("من بنك البطاقة"), QStringLiteral("From the card's bank"));
    // The endings include the underscore: TRADE_HOLD matches, while a bare HOLD falls through to
    // the general title.
    if (t.endsWith(QLatin1String("_HOLD"))) return held;
    if (t.endsWith(QLatin1String("_REFUND"))) return refund;
    if (t.endsWith(QLatin1String("_RELEASE"))) return released;
    if (t.endsWith(QLatin1String("_FEE")) || t.endsWith(QLatin1String("_SETTLED_FROM_PROCEEDS"))) return fee;
    // An empty or unknown type still gets a title, so its row is never shown without one.
    return tr2(QStringLiteral("عملية"), QStringLiteral("Transaction"));
}
