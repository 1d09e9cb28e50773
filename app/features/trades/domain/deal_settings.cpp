/*
 * Reads the deal-settings reply into value types and answers which currency, name or fee percent
 * to display. DealSettingsBundle::fromJson is the entry point: it splits the reply into settings,
 * options and fees and hands each part to its own reader. Parts that are missing or of the wrong
 * type mostly fall back to defaults, so a sparse reply still gives a usable bundle. Only
 * DealSettings is written back, through toJson. The localized getters look up the language on each
 * call, so the parsed values can outlive a language change.
 */
#include "app/features/trades/domain/deal_settings.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/domain/deal_v2_records.h"

namespace {

// The default code stands in only when the value is not an array; an empty array stays an empty
// list.
QStringList methodCodes(const json::Value& v) {
    if (!v.isArray()) return {QStringLiteral("CORVEL_WALLET")};
    // Every element as text; a null element counts as "".
    QStringList out;
    for (const json::Value& e : v.toArray()) {
        out << ContractRead::strOf(e);
    }
    return out;
}

// Accepts a JSON integer or decimal text, so 48 and "48" both give 48. Text such as "48.5" or "two
// days" gives nothing, as does a number outside the qint64 range in text form.
std::optional<qint64> decimalInteger(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.isInteger()) return v.toInt64();
    QString text = v.isString() ? v.toString() : QString::fromLatin1(v.numberText());
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

// Only a JSON boolean counts: the text "true" and the number 1 both read as false.
bool isTrue(const json::Value& v) { return v.isBool() && v.toBool(); }

const json::Object& objectOr(const json::Value& v) {
    // Static because a reference is returned; a local object would be gone by the time the caller
    // used it.
    static const json::Object empty;
    return v.isObject() ? v.toObject() : empty;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

// "175" gives 1.75. Zero gives nothing, so callers see no difference between a zero rate and a
// missing one.
std::optional<double> percentFromBps(const std::optional<QString>& bps) {
    if (!bps) return std::nullopt;
    bool ok = false;
    const qint64 n = bps->toLongLong(&ok, 10);
    if (!ok || n <= 0) return std::nullopt;
    return double(n) / 100.0;
}

DealSettings DealSettings::fromJson(const json::Object& j) {
    DealSettings s;
    s.defaultCurrency = ContractRead::strOrNull(j, u"default_currency").value_or(QStringLiteral("EGP"));
    s.sellerReceiveMethods = methodCodes(j.value(u"seller_receive_methods"));
    s.buyerPayMethods = methodCodes(j.value(u"buyer_pay_methods"));
    s.defaultExpiresHours = decimalInteger(j.value(u"default_expires_hours"));
    s.completed = isTrue(j.value(u"completed"));
    return s;
}

json::Object DealSettings::toJson() const {
    json::Array sell, buy;
    for (const QString& m : sellerReceiveMethods) sell.emplace_back(m);
    for (const QString& m : buyerPayMethods) buy.emplace_back(m);
    // `completed` is left out on purpose. Unset hours still send their key, with an empty value,
    // instead of dropping it.
    return json::Object{{QStringLiteral("default_currency"), defaultCurrency},
                        {QStringLiteral("seller_receive_methods"), std::move(sell)},
                        {QStringLiteral("buyer_pay_methods"), std::move(buy)},
                        {QStringLiteral("default_expires_hours"),
                         defaultExpiresHours ? json::Value(*defaultExpiresHours) : json::Value()}};
}

DealCurrency DealCurrency::fromJson(const json::Object& j) {
    return {ContractRead::strOrNull(j, u"code").value_or(QStringLiteral("EGP")), ContractRead::str(j, u"name_ar"),
            ContractRead::str(j, u"unit_ar"), ContractRead::str(j, u"name_en"), ContractRead::str(j, u"unit_en")};
}

DealCurrency DealCurrency::egyptianPound() {
    return {QStringLiteral("EGP"), QStringLiteral("الجنيه المصري"), QStringLiteral("جنيه"), QStringLiteral("Egyptian pound"),
            QStringLiteral("EGP")};
}

// Arabic falls back to the English name, but English does not fall back to the Arabic one: it
// tries the fixed name for EGP and then the bare code.
QString DealCurrency::localizedName() const {
    if (!RuntimeLocalizations::isEnglish()) return blank(nameAr) ? nameEn : nameAr;
    if (!blank(nameEn)) return nameEn;
    if (code.toUpper() == u"EGP") return QStringLiteral("Egyptian pound");
    return code;
}

QString DealCurrency::localizedUnit() const {
    if (!RuntimeLocalizations::isEnglish()) return blank(unitAr) ? unitEn : unitAr;
    if (!blank(unitEn)) return unitEn;
    if (code.toUpper() == u"EGP") return QStringLiteral("EGP");
    return code;
}

DealPaymentMethodInfo DealPaymentMethodInfo::fromJson(const json::Object& j) {
    DealPaymentMethodInfo m;
    m.code = ContractRead::str(j, u"code");
    m.nameAr = ContractRead::str(j, u"name_ar");
    m.nameEn = ContractRead::str(j, u"name_en");
    m.movesMoneyInApp = isTrue(j.value(u"moves_money_in_app"));
    m.pspFeeBps = ContractRead::strOrNull(j, u"psp_fee_bps");
    m.noteAr = ContractRead::str(j, u"note_ar");
    m.noteEn = ContractRead::str(j, u"note_en");
    return m;
}

std::optional<double> DealPaymentMethodInfo::pspFeePercent() const { return percentFromBps(pspFeeBps); }

QString DealPaymentMethodInfo::localizedNote() const { return RuntimeLocalizations::isEnglish() ? noteEn : noteAr; }

QString DealPaymentMethodInfo::localizedName() const {
    if (!RuntimeLocalizations::isEnglish()) return blank(nameAr) ? nameEn : nameAr;
    if (!blank(nameEn)) return nameEn;
    // English labels for known codes when the server sends no English name. The lookup ignores
    // case, so "viban" finds "Virtual bank account"; an unlisted code is shown as it came.
    static const struct {
        const char* code;
        const char* en;
    } labels[] = {{"CORVEL_WALLET", "CorvelPay wallet"}, {"VIBAN", "Virtual bank account"}, {"E_WALLET", "Digital wallet"},
                  {"VISA", "Visa / bank card"},          {"INSTAPAY", "InstaPay"},          {"BANK_TRANSFER", "Bank transfer"}};
    const QString upper = code.toUpper();
    for (const auto& l : labels)
        if (upper == QLatin1String(l.code)) return QString::fromLatin1(l.en);
    return code;
}

DealFeeDisclosure DealFeeDisclosure::fromJson(const json::Object& j) {
    DealFeeDisclosure f;
    f.platformFeeRateBps = ContractRead::strOrNull(j, u"platform_fee_rate_bps");
    f.vatRateBps = ContractRead::strOrNull(j, u"vat_rate_bps");
    f.pspFeeBps = ContractRead::strOrNull(j, u"psp_fee_bps");
    f.pspFeeApplies = isTrue(j.value(u"psp_fee_applies"));
    f.methods = ContractRead::list(j, u"methods", &DealPaymentMethodInfo::fromJson);
    return f;
}

std::optional<double> DealFeeDisclosure::platformFeePercent() const { return percentFromBps(platformFeeRateBps); }

std::vector<PayoutWalletProvider> DealSettingsBundle::defaultWalletProviders() {
    return {{QStringLiteral("VODAFONE_CASH"), {}, {}},
            {QStringLiteral("ETISALAT_CASH"), {}, {}},
            {QStringLiteral("ORANGE_CASH"), {}, {}},
            {QStringLiteral("WE_PAY"), {}, {}}};
}

DealSettingsBundle DealSettingsBundle::fromJson(const json::Object& j) {
    DealSettingsBundle b;
    b.settings = DealSettings::fromJson(objectOr(j.value(u"settings")));
    const json::Object& options = objectOr(j.value(u"options"));
    // Without an array the default pound entry stays. An empty array does empty the list, which
    // currency() has to allow for.
    if (options.value(u"currencies").isArray()) b.currencies = ContractRead::list(options, u"currencies", &DealCurrency::fromJson);
    b.fees = DealFeeDisclosure::fromJson(objectOr(j.value(u"fees")));
    const json::Value& max = objectOr(options.value(u"expires_hours")).value(u"max");
    // A missing or unreadable maximum becomes 720, matching the member's default.
    b.maxExpiresHours = decimalInteger(max).value_or(720);
    if (j.value(u"payout_account").isObject()) b.payoutAccount = PayoutAccount::fromJson(j.value(u"payout_account").toObject());
    if (options.value(u"payout_wallet_providers").isArray()) {
        // The built-in providers are cleared first so that the server's list replaces them instead
        // of being added to them. This happens even when the array is empty.
        b.walletProviders.clear();
        // An entry without a code is dropped, as with the banks below.
        for (auto& p : ContractRead::list(options, u"payout_wallet_providers", &PayoutWalletProvider::fromJson))
            if (!p.code.isEmpty()) b.walletProviders.push_back(std::move(p));
    }
    for (auto& bank : ContractRead::list(options, u"payout_banks", &PayoutBank::fromJson))
        if (!bank.code.isEmpty()) b.banks.push_back(std::move(bank));
    b.payoutDirect = isTrue(options.value(u"payout_direct"));
    return b;
}

// The match is exact. If the default is "USD" and the list holds EGP then SAR, the result is EGP,
// the first entry. The empty test must come before front(), which is undefined on an empty vector.
DealCurrency DealSettingsBundle::currency() const {
    for (const DealCurrency& c : currencies)
        if (c.code == settings.defaultCurrency) return c;
    if (currencies.empty()) return DealCurrency::egyptianPound();
    return currencies.front();
}

// An unknown code gives the user's default currency, through the same fallbacks as currency().
DealCurrency DealSettingsBundle::currencyFor(const QString& code) const {
    for (const DealCurrency& c : currencies)
        if (c.code == code) return c;
    return currency();
}

// An unset change means "keep", so this can replace the payout account but cannot remove it.
DealSettingsBundle DealSettingsBundle::copyWith(const Changes& c) const {
    DealSettingsBundle b = *this;
    if (c.settings) b.settings = *c.settings;
    if (c.payoutAccount) b.payoutAccount = *c.payoutAccount;
    return b;
}
