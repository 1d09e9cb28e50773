/*
 * Turns the text typed into the create-deal form into checked values, a draft and bilingual
 * messages. Validators return an error text, or nothing when the field passes. Amounts are parsed
 * to minor units, multiplied there and formatted back without separators, so the total shown,
 * checked against the cancellation fee and sent is the same figure. buildDraft calls none of the
 * validators, so they have to pass before it runs. The functions keep no state between calls; the
 * texts depend on the current language through tr2.
 */
#include "app/features/trades/domain/create_deal_rules.h"
#include "app/core/money/display_formats.h"

#include <QRegularExpression>

#include "app/core/l10n/bidi_text.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/counted_words.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"

namespace create_deal {

namespace {

// The shape is checked before parsing, so text that isMoneyText refuses gives nothing, whatever
// the parser itself would accept.
std::optional<MinorUnits> createDealMinor(const QString& text) {
    const QString t = text.trimmed();
    if (!isMoneyText(t)) return std::nullopt;
    return parseMajorToMinorUnits(t);
}

// The grouping commas have to go: isMoneyText refuses them, so a total such as "2,501.00" passed
// to validateCancellationFee would read as unreadable and its comparison would be skipped.
QString createDealPlain(const MinorUnits& minor) { return formatMinorUnits(minor).remove(QLatin1Char(',')); }

// Whole values lose their decimals, others get two: 1500.0 gives "1500", 1250.5 gives "1250.50".
QString createDealNumber(double value) {
    if (value == double(qint64(value))) return QString::number(qint64(value));
    return QString::number(value, 'f', 2);
}

}  // namespace

// Does not trim, so callers do that first. "12", "12.5" and "12.50" match; "12.", ".5", "1,250"
// and "12.505" do not, nor does an empty text.
bool isMoneyText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    // \d would also take other scripts' digits; only ASCII ones are money here.
    for (QChar c : text)
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    return re.match(text).hasMatch();
}

// A filter, not a check: "1,250.50" becomes "1250.50", but "1.2.3" passes unchanged and is left
// for isMoneyText to refuse.
QString keepMoneyCharacters(const QString& typed) {
    QString out;
    for (QChar c : typed)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) out += c;
    return out;
}

QString noun(bool service) {
    return service ? tr2(QStringLiteral("الخدمة"), QStringLiteral("Service")) : tr2(QStringLiteral("المنتج"), QStringLiteral("Product"));
}
// For use inside a sentence. Arabic has no letter case, so its words are the same as in noun and
// just the English differs.
QString nounLower(bool service) {
    return service ? tr2(QStringLiteral("الخدمة"), QStringLiteral("service")) : tr2(QStringLiteral("المنتج"), QStringLiteral("product"));
}

std::optional<QString> validateName(const QString& text, bool service) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return tr2(QStringLiteral("اكتب اسم ") + nounLower(service), QStringLiteral("Enter the ") + nounLower(service) + QStringLiteral(" name"));
    // Measured after trimming, so one letter padded with spaces is still too short.
    if (t.size() < 2)
        return tr2(QStringLiteral("اسم ") + nounLower(service) + QStringLiteral(" قصير جدًا"),
                   QStringLiteral("The ") + nounLower(service) + QStringLiteral(" name is too short"));
    return std::nullopt;
}

std::optional<QString> validatePrice(const QString& text) {
    if (isMoneyText(text.trimmed())) return std::nullopt;
    return tr2(QStringLiteral("أدخل مبلغا صحيحا"), QStringLiteral("Enter a valid amount"));
}

std::optional<QString> validateDescription(const QString& text) {
    if (text.trimmed().size() > 500) return tr2(QStringLiteral("الوصف طويل جدا"), QStringLiteral("The description is too long"));
    return std::nullopt;
}

std::optional<QString> validateCancellationFee(const QString& text, const QString& dealAmount) {
    const QString t = text.trimmed();
    // The fee is optional: a blank field is valid and means no fee, which is also how buildDraft
    // treats it.
    if (t.isEmpty()) return std::nullopt;
    if (!isMoneyText(t))
        return tr2(QStringLiteral("أدخل مبلغا صحيحا أو اترك الخانة فارغة"), QStringLiteral("Enter a valid amount or leave the field empty"));
    const MinorUnits fee = createDealMinor(t).value_or(0);
    const MinorUnits amount = createDealMinor(dealAmount).value_or(0);
    // Compared in minor units, so the limit is exact: on a deal of 100.00 a fee of 99.99 passes
    // and 100 is refused. An unreadable deal amount counts as 0 and skips this check, because that
    // error belongs to the price field and not to the fee.
    if (amount > 0 && fee >= amount)
        return tr2(QStringLiteral("رسوم الإلغاء يجب أن تكون أقل من مبلغ الصفقة"),
                   QStringLiteral("The cancellation fee must be less than the deal amount"));
    return std::nullopt;
}

// Multiplies in minor units to avoid decimal rounding: "1250.50" is 125050, times 2 is 250100,
// which formats to "2501.00". The quantity is used as given, so its range is the caller's
// responsibility.
std::optional<QString> totalAmount(const QString& priceText, int quantity) {
    const std::optional<MinorUnits> unit = parseMajorToMinorUnits(priceText.trimmed());
    if (!unit || *unit <= 0) return std::nullopt;
    return createDealPlain(*unit * quantity);
}

QString amountText(const QString& priceText, int quantity) {
    return totalAmount(priceText, quantity).value_or(priceText.trimmed());
}

std::optional<QString> deadlineError(const std::optional<QDateTime>& deadline, const QDateTime& now) {
    if (!deadline)
        return tr2(QStringLiteral("حدّد موعد التسليم — كل صفقة مؤقتة"), QStringLiteral("Set a delivery date — every deal is time-limited"));
    // A deadline equal to now still passes. Because pickedDeadline drops the seconds, choosing
    // 14:30 at 14:30:20 counts as the past and is refused.
    if (*deadline < now) return tr2(QStringLiteral("اختر موعدًا في المستقبل"), QStringLiteral("Pick a date in the future"));
    return std::nullopt;
}

QDateTime pickedDeadline(const QDate& day, const std::optional<QTime>& time) {
    // Without a usable time the deal runs to the end of the picked day, so choosing today without
    // a time still gives a deadline ahead until 23:59.
    const QTime t = time && time->isValid() ? QTime(time->hour(), time->minute()) : QTime(23, 59);
    return QDateTime(day, t);
}

QString deadlineText(const QDateTime& deadline) {
    return deadline.toLocalTime().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" — ") +
           deadline.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString deliveryDurationText(const QDateTime& deadline, const QDateTime& now) {
    const qint64 secs = now.secsTo(deadline);
    // Has to come before the divisions: they truncate toward zero, so half an hour ago would give
    // 0 days and 0 hours and read as "less than an hour".
    if (secs < 0) return tr2(QStringLiteral("الموعد المختار في الماضي"), QStringLiteral("The date you picked is in the past"));
    const qint64 days = secs / 86400;
    // Leftover minutes are dropped, not rounded: 93600 seconds is 1 day and 2 hours, while 2 days
    // and 40 minutes reads as 2 days.
    const qint64 hours = (secs % 86400) / 3600;
    const bool en = RuntimeLocalizations::isEnglish();
    // Both follow "خلال" (the hours through "و"), so an Arabic dual is genitive.
    const QString d = countedWordsAfterPreposition(days, CountedNoun::day, en),
                  h = countedWordsAfterPreposition(hours, CountedNoun::hour, en);
    if (days > 0 && hours > 0)
        return tr2(QStringLiteral("التسليم خلال ") + d + QStringLiteral(" و") + h,
                   QStringLiteral("Delivery within ") + d + QStringLiteral(" and ") + h);
    if (days > 0) return tr2(QStringLiteral("التسليم خلال ") + d, QStringLiteral("Delivery within ") + d);
    if (hours < 1) return tr2(QStringLiteral("التسليم خلال أقل من ساعة"), QStringLiteral("Delivery within less than an hour"));
    return tr2(QStringLiteral("التسليم خلال ") + h, QStringLiteral("Delivery within ") + h);
}

std::optional<QString> imageMime(const QString& mimeType, const QString& fileName) {
    const QString m = mimeType.trimmed().toLower();
    // An accepted reported type wins and the name is not looked at. Otherwise the extension
    // decides, so "application/octet-stream" with "photo.JPG" still gives image/jpeg.
    if (m == QStringLiteral("image/jpeg") || m == QStringLiteral("image/png") || m == QStringLiteral("image/webp")) return m;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is taken as the extension itself, so a bare "png" is accepted.
    const QString ext = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    if (ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg")) return QStringLiteral("image/jpeg");
    if (ext == QStringLiteral("png")) return QStringLiteral("image/png");
    if (ext == QStringLiteral("webp")) return QStringLiteral("image/webp");
    return std::nullopt;
}

QString safeUploadName(const QString& name, const QString& fallback) {
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With backslashes already turned into slashes, one search covers both kinds of path:
    // "C:\pics\a.jpg" gives "a.jpg". When there is no slash lastIndexOf returns -1, and the + 1
    // keeps the whole name.
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // ".." is refused anywhere in the base name, so "a..b.jpg" also gets the fallback. The dot
    // required here is what lets the shortening below find an extension.
    if (n.isEmpty() || n.contains(QStringLiteral("..")) || !n.contains(QLatin1Char('.'))) return fallback;
    if (n.size() <= 120) return n;
    // A 130-character name ending in ".jpg" becomes 84 characters: 80, the dot and 3. The
    // extension is kept so that the type can still be told from the name.
    return n.left(80) + QLatin1Char('.') + n.mid(n.lastIndexOf(QLatin1Char('.')) + 1);
}

// Copies the form into the draft, trimming texts and leaving optional fields unset when they are
// blank. What depends on the role is filtered here, so text left over from before a role switch is
// not sent.
TradeCreateDraft buildDraft(const CreateDealForm& form) {
    const bool service = form.type == TradeType::service;
    const bool seller = form.role == TradePartyRole::seller;
    TradeCreateDraft d;
    d.creatorRole = form.role;
    if (form.fromConversation && !form.fromConversation->isEmpty()) d.fromConversationId = form.fromConversation;
    d.amount = amountText(form.price, form.quantity);
    d.currency = form.currency;
    d.tradeType = form.type;
    // The deal type outranks the delivery method: a service is delivered as a service whatever
    // method is chosen. For the rest, a method that is digital gives digital, and any other or
    // none gives physical.
    d.deliveryType = service ? TradeDeliveryType::service
                     : form.deliveryMethod == TradeDeliveryMethod::digital ? TradeDeliveryType::digital
                                                                           : TradeDeliveryType::physical;
    d.description = form.description.trimmed();
    d.title = form.title.trimmed();
    d.deliveryDeadline = form.deadline;
    // Seller deals only; a buyer's draft leaves the fee unset even if the form still holds one.
    if (seller && !form.cancellationFee.trimmed().isEmpty()) d.cancellationFee = form.cancellationFee.trimmed();
    d.deliveryMethod = form.deliveryMethod;
    if (!form.additionalTerms.trimmed().isEmpty()) d.additionalTerms = form.additionalTerms.trimmed();
    if (seller && form.instalments) {
        std::vector<TradeInstallmentDraft> rows;
        for (const InstallmentRowText& r : form.rows) {
            // Rows without an amount are skipped even when they have a label, and if none remains
            // the instalments stay unset instead of being an empty list.
            if (r.amount.trimmed().isEmpty()) continue;
            TradeInstallmentDraft i;
            if (!r.label.trimmed().isEmpty()) i.label = r.label.trimmed();
            i.amount = r.amount.trimmed();
            rows.push_back(std::move(i));
        }
        if (!rows.empty()) d.installments = std::move(rows);
    }
    d.quantity = form.quantity;
    // The amount above is already the total, so the price of one piece goes along when there are
    // several: price 1250.50 and quantity 2 send amount "2501.00" and unit price "1250.50". For a
    // single piece the two would be the same.
    if (form.quantity > 1) d.unitPrice = form.price.trimmed();
    return d;
}

// Rows that do not parse, such as blank or half-typed ones, count as nothing, so the hint can
// follow the typing.
double installmentsSum(const std::vector<InstallmentRowText>& rows) {
    double sum = 0;
    for (const InstallmentRowText& r : rows) {
        bool ok = false;
        const double v = r.amount.trimmed().toDouble(&ok);
        if (ok) sum += v;
    }
    return sum;
}

std::optional<SumHint> installmentsSumHint(double sum, std::optional<double> dealAmount) {
    if (sum <= 0 || !dealAmount || *dealAmount <= 0) return std::nullopt;
    // Sums of doubles are rarely exact, so anything under half of the smallest 0.01 step counts as
    // equal: 33.33 + 33.33 + 33.34 matches 100, while 99.99 does not.
    const bool equal = std::abs(sum - *dealAmount) < 0.005;
    const QString s = createDealNumber(sum), a = createDealNumber(*dealAmount);
    SumHint hint;
    hint.equal = equal;
    if (equal)
        hint.text = tr2(QStringLiteral("مجموع الدفعات يساوي مبلغ الصفقة (") + s + QStringLiteral(")."),
                        QStringLiteral("The instalments add up to the deal amount (") + s + QStringLiteral(").")); 
    else
        hint.text = tr2(QStringLiteral("مجموع الدفعات ") + s + QStringLiteral(" — ومبلغ الصفقة ") + a + QStringLiteral(". اجعلهما متساويين."),
                        QStringLiteral("The instalments add up to ") + s + QStringLiteral(" — and the deal amount is ") + a +
                            QStringLiteral(". Make them equal."));
    return hint;
}

// Gives no hint unless both the commission and the seller's net parse, so no sentence appears with
// a figure missing. The seller and the buyer get the same figures in different words, as the
// commission comes out of the seller's share.
std::optional<FeeHint> feeHint(const TradeFeesPreview& p, const QString& unit, bool seller) {
    const auto fee = tryParseMinorUnits(json::Value(p.platformFeeMinor));
    const auto net = tryParseMinorUnits(json::Value(p.netToSellerMinor));
    if (!fee || !net) return std::nullopt;
    const auto money = [&unit](const MinorUnits& m) { return moneyRun(formatMinorUnits(m) + QLatin1Char(' ') + unit); };
    FeeHint h;
    h.main = seller ? tr2(QStringLiteral("عمولة CorvelPay: ") + money(*fee) + QStringLiteral(" · يصلك صافيًا: ") + money(*net),
                          QStringLiteral("Corvel Pay commission: ") + money(*fee) + QStringLiteral(" · You receive net: ") + money(*net))
                    : tr2(QStringLiteral("تدفع المبلغ كاملًا. عمولة CorvelPay ") + money(*fee) +
                              QStringLiteral(" تُخصم من مستحقّات البائع، فيصله ") + money(*net),
                          QStringLiteral("You pay the full amount. A Corvel Pay commission of ") + money(*fee) +
                              QStringLiteral(" is deducted from the seller's proceeds, so they receive ") + money(*net));
    const auto card = p.pspFeeMinor ? tryParseMinorUnits(json::Value(*p.pspFeeMinor)) : std::nullopt;
    const auto after = p.netAfterPspMinor ? tryParseMinorUnits(json::Value(*p.netAfterPspMinor)) : std::nullopt;
    // The card sentence is an extra: when the gateway fee does not apply, is zero, or either
    // figure is missing or unreadable, the main text stands alone.
    if (p.pspFeeApplies && card && *card > 0 && after) {
        h.card = seller ? tr2(QStringLiteral("لو دفع بالبطاقة: بوابة الدفع تأخذ ") + money(*card) + QStringLiteral(" أيضًا، فيصلك ") +
                                  money(*after) + QStringLiteral("."),
                              QStringLiteral("If they pay by card: the payment gateway also takes ") + money(*card) +
                                  QStringLiteral(", so you receive ") + money(*after) + QStringLiteral("."))
                        : tr2(QStringLiteral("لو دفعتَ بالبطاقة: بوابة الدفع تأخذ ") + money(*card) +
                                  QStringLiteral(" من مستحقّات البائع أيضًا، فيصله ") + money(*after) +
                                  QStringLiteral(". أنت تدفع المبلغ نفسه في الحالتين."),
                              QStringLiteral("If you pay by card: the payment gateway also takes ") + money(*card) +
                                  QStringLiteral(" from the seller's proceeds, so they receive ") + money(*after) +
                                  QStringLiteral(". You pay the same amount either way."));
    }
    return h;
}

// Finds the code by an exact, case-sensitive match; a code without a row gets the general failure
// text. To give a new code its own message, add a row with both languages.
QString createTradeErrorMessage(const QString& code) {
    struct Row {
        const char* code;
        const char* ar;
        const char* en;
    };
    static const Row rows[] = {
        {"DEAL_SETTINGS_REQUIRED", "اضبط «إعدادات صفقاتي» أولًا", "Set up “My deal settings” first"},
        {"USER_NOT_FOUND", "رقم الطرف الآخر غير موجود", "The other party's number does not exist"},
        {"COUNTERPARTY_ACCOUNT_FROZEN", "حساب الطرف الآخر موقوف", "The other party's account is suspended"},
        {"COUNTERPARTY_PHONE_REQUIRED", "رقم الطرف الآخر مطلوب", "The other party's number is required"},
        {"CONDITION_DESCRIPTION_REQUIRED", "هذه الصفقة تحتاج وصف الشرط", "This deal needs a description of the condition"},
        {"ACCOUNT_BLOCKED_RISK", "لا يمكن إنشاء صفقات جديدة لهذا الحساب حاليا", "New deals cannot be created for this account right now"},
        {"VALIDATION_ERROR", "راجع بيانات الصفقة", "Please review the deal details"},
        {"trade_rejected", "راجع بيانات الصفقة", "Please review the deal details"},
        {"trade_network_error", "تعذر الاتصال بالخادم", "Could not reach the server"},
    };
    for (const Row& r : rows)
        if (code == QLatin1String(r.code)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    return tr2(QStringLiteral("تعذر إنشاء الصفقة"), QStringLiteral("The deal could not be created"));
}

}  // namespace create_deal
