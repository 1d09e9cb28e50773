// The deal's facts and labels, and the funding choices with their error texts.

#include <algorithm>

#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_page_content_support.h"

namespace deal_page {

// ---- facts and labels

std::optional<MinorUnits> minorOrNull(const std::optional<QString>& text) {
    // Absent and empty text both end here, so the parser sees only text that holds something. Text
    // it can't read also comes back as no value, which lets a caller treat all three cases alike.
    if (!text || text->isEmpty()) return std::nullopt;
    return parseDecimalInteger(*text);
}

// Reads the amount as an integer in minor units and shows a dash when it can't be read. EGP is the
// one currency code with a translated word; any other code is printed as it came.
QString minorLabel(const QString& minor, const QString& currency) {
    const std::optional<MinorUnits> value = parseDecimalInteger(minor);
    if (!value) return QStringLiteral("—");
    const QString word = currency == u"EGP" ? dpT("جنيه", "EGP") : currency;
    return formatMinorUnits(*value) + QLatin1Char(' ') + word;
}

// Has three outcomes: no amount gives "Not specified", a readable amount goes through minorLabel,
// and unreadable text is shown raw.
QString amountLabel(const Trade& t) {
    const QString raw = t.amountMinor.value_or(QString());
    if (raw.isEmpty()) return dpT("غير محدد", "Not specified");
    // Must come before minorLabel, which would turn the same unreadable text into a dash and hide
    // what was received. The currency code stays untranslated on this path.
    if (!parseDecimalInteger(raw)) return raw + QLatin1Char(' ') + t.currency;
    return minorLabel(raw, t.currency);
}

// An absent source has its own label. The viban case leaves the switch to reach the last return,
// which also serves a value outside the listed cases, so the function returns text on every path.
// With no default in the switch, a compiler that warns about unhandled enumerators can point here
// when one is added. The other enum labels below are built the same way.
QString fundingSourceLabel(std::optional<TradeFundingSource> source) {
    if (!source) return dpT("غير محدد", "Not specified");
    switch (*source) {
    case TradeFundingSource::escrow: return dpT("محفظة الصفقة (رصيد الضمان)", "Deal wallet (escrow balance)");
    case TradeFundingSource::meeza: return dpT("محفظة CorvelPay", "Corvel Pay wallet");
    case TradeFundingSource::viban: break;
    }
    return dpT("الحساب البنكي الافتراضي", "Virtual bank account");
}

// timeBound shares the closing return with any value the switch doesn't list, so a new trade type
// would read as a time-bound deal until it gets its own case.
QString tradeTypeLabel(TradeType type) {
    switch (type) {
    case TradeType::directSale: return dpT("منتج فعلي", "Physical product");
    case TradeType::service: return dpT("خدمة", "Service");
    case TradeType::conditional: return dpT("صفقة مشروطة", "Conditional deal");
    case TradeType::timeBound: break;
    }
    return dpT("صفقة بمهلة", "Time-bound deal");
}

// Trims and lowercases before comparing, so " Buyer " matches "buyer". Empty or unknown roles get
// the neutral party label, which is what facts relies on when myRole is absent.
QString roleLabel(const QString& role) {
    const QString r = role.trimmed().toLower();
    if (r == u"buyer") return dpT("مشتري", "Buyer");
    if (r == u"seller") return dpT("بائع", "Seller");
    return dpT("طرف في الصفقة", "Party to the deal");
}

QString deliveryLabel(TradeDeliveryType type) {
    switch (type) {
    case TradeDeliveryType::physical: return dpT("تسليم مادي", "Physical delivery");
    case TradeDeliveryType::digital: return dpT("تسليم رقمي", "Digital delivery");
    case TradeDeliveryType::service: break;
    }
    return dpT("خدمة", "Service");
}

QString deliveryMethodLabel(TradeDeliveryMethod method) {
    switch (method) {
    case TradeDeliveryMethod::shipping: return dpT("شحن وتوصيل", "Shipping and delivery");
    case TradeDeliveryMethod::inPerson: return dpT("تسليم شخصي (باليد)", "In-person handover");
    case TradeDeliveryMethod::digital: break;
    }
    return dpT("تسليم رقمي", "Digital delivery");
}

QString paymentMethodLabel(TradePaymentMethod method) {
    switch (method) {
    case TradePaymentMethod::corvelWallet: return dpT("محفظة CorvelPay", "CorvelPay wallet");
    case TradePaymentMethod::viban: return dpT("حساب بنكي إلكتروني", "Virtual bank account");
    case TradePaymentMethod::eWallet: return dpT("محفظة إلكترونية", "Digital wallet");
    case TradePaymentMethod::visa: return dpT("فيزا / بطاقة بنكية", "Visa / bank card");
    case TradePaymentMethod::instapay: return dpT("انستا باي", "InstaPay");
    case TradePaymentMethod::bankTransfer: break;
    }
    return dpT("تحويل بنكي", "Bank transfer");
}

namespace {
// Prefers the name and falls back to the account, trimming both. A name of only spaces counts as
// missing: name "  " with account " 1234 " gives "1234". No value means neither is usable, and
// facts then leaves out the whole row.
std::optional<QString> dpPartyLabel(const std::optional<QString>& name, const std::optional<QString>& account) {
    const QString n = name.value_or(QString()).trimmed();
    if (!n.isEmpty()) return n;
    const QString a = account.value_or(QString()).trimmed();
    if (!a.isEmpty()) return a;
    return std::nullopt;
}
}  // namespace

std::optional<QString> buyerLabel(const Trade& t) { return dpPartyLabel(t.buyerName, t.buyerAccount); }
std::optional<QString> sellerLabel(const Trade& t) { return dpPartyLabel(t.sellerName, t.sellerAccount); }

// True only for a viewer whose role text is exactly "seller" and whose sellerVerified equals
// false. The role is compared as it stands here, without the trimming and lowercasing of
// roleLabel.
bool identityNotice(const Trade& t) { return t.myRole.value_or(QString()) == u"seller" && t.sellerVerified == false; }

// The order of the push_back calls is the order of the rows. Amount, role and deal type are added
// for every deal, with fallback texts when the data is missing; the other rows appear only when
// their data is there.
std::vector<FactRow> facts(const Trade& t) {
    std::vector<FactRow> rows;
    rows.push_back({dpT("المبلغ", "Amount"), amountLabel(t)});
    if (t.settlement) {
        rows.push_back({dpT("عمولة CorvelPay", "Corvel Pay commission"), minorLabel(t.settlement->platformFeeMinor, t.currency)});
        // The gateway fee row depends on the flag and not on the amount, so an applied fee of zero
        // is still listed.
        if (t.settlement->pspFeeApplied)
            rows.push_back({dpT("رسوم بوابة الدفع", "Payment gateway fees"), minorLabel(t.settlement->pspFeeMinor, t.currency)});
        rows.push_back({dpT("صافي البائع", "Seller's net"), minorLabel(t.settlement->netToSellerMinor, t.currency)});
    }
    // minorOrNull folds absent, empty and unreadable fees into one case, and the comparison then
    // drops zero and negative ones. A fee of "0" adds no row, "500" does. Reaching the body also
    // proves that cancellationFeeMinor holds text, which is why it can be dereferenced there.
    if (const std::optional<MinorUnits> fee = minorOrNull(t.cancellationFeeMinor); fee && *fee > 0)
        rows.push_back({dpT("رسوم إلغاء المشتري قبل التسليم", "Buyer's pre-delivery cancellation fees"),
                        minorLabel(*t.cancellationFeeMinor, t.currency)});
    // Because of this check, the "Not specified" branch of fundingSourceLabel isn't reached from
    // here: a deal without a source has no such row.
    if (t.fundingSource) rows.push_back({dpT("مصدر التمويل", "Funding source"), fundingSourceLabel(t.fundingSource)});
    rows.push_back({dpT("دورك", "Your role"), roleLabel(t.myRole.value_or(QString()))});
    rows.push_back({dpT("نوع الصفقة", "Deal type"), tradeTypeLabel(t.tradeType)});
    if (t.deliveryMethod) rows.push_back({dpT("طريقة التسليم", "Delivery method"), deliveryMethodLabel(*t.deliveryMethod)});
    if (!t.conditionDescription.value_or(QString()).isEmpty()) rows.push_back({dpT("الشرط", "Condition"), *t.conditionDescription});
    // Terms made only of spaces add no row. value_or covers absent terms in the test, so the arrow
    // access below runs only when there is a value.
    if (!t.additionalTerms.value_or(QString()).trimmed().isEmpty())
        rows.push_back({dpT("شروط إضافية", "Additional terms"), t.additionalTerms->trimmed()});
    // The third value carries the verified mark and is passed only for the two parties. It is true
    // only when the flag equals true.
    if (auto b = buyerLabel(t)) rows.push_back({dpT("المشتري", "Buyer"), *b, t.buyerVerified == true});
    if (auto s = sellerLabel(t)) rows.push_back({dpT("البائع", "Seller"), *s, t.sellerVerified == true});
    // The separator is translated too, since Arabic uses its own comma. It is looked up once and
    // shared by both method lists through the lambda.
    const QString sep = dpT("، ", ", ");
    const auto join = [&](const std::vector<TradePaymentMethod>& list) {
        QStringList parts;
        for (TradePaymentMethod m : list) parts << paymentMethodLabel(m);
        return parts.join(sep);
    };
    // An empty list would join to an empty string, so the row is skipped instead of showing a
    // title with nothing beside it.
    if (!t.sellerReceiveMethods.empty()) rows.push_back({dpT("البائع يستقبل عبر", "Seller receives via"), join(t.sellerReceiveMethods)});
    if (!t.buyerPayMethods.empty()) rows.push_back({dpT("المشتري يدفع عبر", "Buyer pays via"), join(t.buyerPayMethods)});
    return rows;
}

// ---- funding

std::vector<FundOption> fundOptions(std::optional<TradeFundingSource> source, const std::vector<TradePaymentMethod>& receive) {
    // An empty receive list means no restriction, not that nothing is accepted: every method then
    // passes and all four choices are offered.
    const auto allows = [&](TradePaymentMethod m) {
        return receive.empty() || std::find(receive.begin(), receive.end(), m) != receive.end();
    };
    std::vector<FundOption> out;
    // One receive method opens two choices, the wallet balance and the deal wallet. A seller list
    // of only viban therefore removes both and leaves just the virtual account.
    if (allows(TradePaymentMethod::corvelWallet)) {
        // The last value marks the choice that matches the deal's source. With no source yet, this
        // one is marked, while the comparisons for escrow and viban are false on an empty
        // optional, so at most one choice carries the mark. If the matching choice isn't offered,
        // as with source viban and a list of only visa, none does.
        out.push_back({FundChoice::meeza, dpT("محفظة CorvelPay", "Corvel Pay wallet"),
                       dpT("خصم مباشر من رصيد محفظتك", "Charged directly from your wallet balance"),
                       !source || *source == TradeFundingSource::meeza});
        out.push_back({FundChoice::escrow, dpT("محفظة الصفقة (رصيد الضمان)", "Deal wallet (escrow balance)"),
                       dpT("استخدم رصيدك المتاح من صفقات سابقة", "Use your available balance from previous deals"),
                       source == TradeFundingSource::escrow});
    }
    if (allows(TradePaymentMethod::viban))
        out.push_back({FundChoice::viban, dpT("الحساب البنكي الافتراضي", "Virtual bank account"),
                       dpT("خصم من الرصيد المستقر في حسابك الافتراضي", "Charged from the settled balance in your virtual account"),
                       source == TradeFundingSource::viban});
    // The card is never marked, because none of the funding sources named in fundingSourceLabel
    // stands for it.
    if (allows(TradePaymentMethod::visa))
        out.push_back({FundChoice::card, dpT("بطاقة بنكية", "Bank card"),
                       dpT("ادفع مباشرة بالبطاقة ويُحجز المبلغ للصفقة في الضمان", "Pay directly by card and hold the deal amount in escrow"),
                       false});
    // Can be empty: a list holding only instapay, eWallet or bankTransfer matches no check above.
    // noFundingMethodText words that situation.
    return out;
}

QString noFundingMethodText() {
    return dpT("لا توجد طريقة دفع متاحة: البائع لم يفعّل طريقة تستطيع الدفع بها. راسله ليضيف طريقة.",
               "No way to pay is available: the seller has not turned on a method you can use. Message them to add one.");
}

// Splits minor units into whole and hundredths, padding the remainder to two digits: 12305 gives
// "123.05" and 5 gives "0.05", where an unpadded 5 would read as fifty hundredths. Expects zero or
// more; milestoneAmount, which accepts negatives, takes the sign off first. No currency is added.
QString cardAmountText(const MinorUnits& minor) {
    return QString::fromStdString(MinorUnits(minor / 100).str()) + QLatin1Char('.') +
           QStringLiteral("%1").arg(int(minor % 100), 2, 10, QLatin1Char('0'));
}

// Known codes come first, so their translated text wins over any server message. The server's text
// is used as it came, and only for a code not listed here; the general sentence is last. Codes are
// compared with case, so upper and lower case spellings must be kept exactly.
QString walletAuthMessage(const QString& code, const std::optional<QString>& serverMessage) {
    if (code == u"INVALID_PIN" || code == u"WALLET_PIN_INVALID") return dpT("رمز المحفظة غير صحيح", "Wrong wallet PIN");
    if (code == u"WALLET_LOCKED" || code == u"WALLET_LOCKED_RETRY")
        return dpT("رمز المحفظة موقوف مؤقتًا بعد محاولات خاطئة", "Your wallet PIN is temporarily locked after failed attempts");
    if (code == u"validation") return dpT("رمز المحفظة غير صالح", "Invalid wallet PIN");
    if (code == u"session_expired") return dpT("انتهت الجلسة — سجّل الدخول من جديد", "Your session has ended — please sign in again");
    if (code == u"network_error") return dpT("تعذّر الاتصال — تحقّق من الشبكة", "Connection failed — check your network");
    if (serverMessage && !serverMessage->isEmpty()) return *serverMessage;
    return dpT("تعذّر تأكيد رمز المحفظة", "Could not confirm your wallet PIN");
}

QString depositErrorMessage(const QString& code, const std::optional<QString>& serverMessage) {
    // English stands before Arabic in a row, the reverse of the argument order of dpT. The lookup
    // below swaps them, so a new row must keep this order or each language would show the other's
    // text.
    struct Row {
        const char* code;
        const char* en;
        const char* ar;
    };
    // Static, so the table of literal pointers isn't set up again on each call.
    static const Row rows[] = {
        {"card_unavailable", "Bank card payment is unavailable right now", "الدفع بالبطاقة البنكية غير متاح حاليًا"},
        {"not_buyer", "Only the buyer can fund the deal", "المشتري فقط يمكنه تمويل الصفقة"},
        {"trade_not_fundable", "This deal cannot be funded at its current stage", "لا يمكن تمويل هذه الصفقة في حالتها الحالية"},
        {"amount_mismatch", "Could not verify the deal amount, please try again", "تعذّر التحقق من مبلغ الصفقة، أعد المحاولة"},
        {"currency_mismatch", "The deal's currency is not supported for bank card payment", "عملة الصفقة غير مدعومة للدفع بالبطاقة البنكية"},
        {"trade_not_found", "The deal was not found", "الصفقة غير موجودة"},
        {"seller_not_ready",
         "The deal cannot be funded because the seller's account is not ready to receive the funds. Ask the seller to review their "
         "account and complete the receiving requirements, then try again.",
         "لا يمكن تمويل الصفقة الآن لأن حساب البائع غير جاهز لاستلام المبلغ. اطلب من البائع مراجعة حسابه وإكمال متطلبات الاستلام ثم أعد المحاولة."},
        {"unverified_buyer_limit_exceeded",
         "The payment could not be completed because the unverified account reached one of its allowed limits. You can verify the "
         "account to increase the limits, or try again later within the available limit.",
         "تعذر إتمام الدفع لأن الحساب غير المفعّل بلغ أحد الحدود المسموح بها. يمكنك تفعيل الحساب لزيادة الحدود، أو المحاولة لاحقًا ضمن الحد المتاح."},
        {"buyer_account_frozen",
         "Payment is unavailable because your account is currently frozen. Contact support to have the account reviewed.",
         "تعذر الدفع لأن حسابك موقوف حاليًا. تواصل مع الدعم لمراجعة الحساب."},
        {"external_payment_pending",
         "A bank card payment is pending or under review for this deal. Wait for payment or refund confirmation before trying again.",
         "يوجد دفع بالبطاقة جارٍ أو قيد المراجعة لهذه الصفقة. انتظر نتيجة الدفع أو رد المبلغ قبل بدء محاولة جديدة."},
        {"kyc_required", "You must link your SIM before using this payment method", "يلزم ربط شريحتك قبل استخدام وسيلة الدفع هذه"},
        {"session_expired", "Your session has ended, please sign in again", "انتهت الجلسة، سجّل الدخول من جديد"},
        {"rate_limited", "Too many attempts, wait a moment and try again", "محاولات كثيرة، انتظر قليلًا ثم أعد"},
        {"network_error", "Connection failed, check your internet", "تعذّر الاتصال، تحقّق من الإنترنت"},
        {"server_error", "Temporary server error, please try again", "خطأ مؤقت في الخادم، أعد المحاولة"},
    };
    // A linear search in which the first matching row wins, so a second row with the same code
    // would have no effect. An unknown code falls through to the server's message, then to the
    // general sentence, in the same order as walletAuthMessage.
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return dpT(r.ar, r.en);
    if (serverMessage && !serverMessage->isEmpty()) return *serverMessage;
    return dpT("تعذر بدء الدفع بالبطاقة البنكية", "Could not start the bank card payment");
}

}  // namespace deal_page
