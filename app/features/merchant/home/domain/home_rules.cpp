/*
 * Turns store records into the texts and small decisions of the merchant's home and product pages,
 * and reads the product editor's typed fields back into numbers. The functions keep no state of
 * their own; wording is chosen through tr2 from an Arabic and an English form, so a text has to be
 * built again after a language change. Amounts arrive as minor units and become decimal text only
 * for display. Editor input that cannot be used becomes nullopt or a fixed fallback, not an
 * exception.
 */
#include "app/features/merchant/home/domain/home_rules.h"

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/presentation/showroom/showroom_texts.h"
#include "app/features/profile/account/domain/picked_image.h"

namespace merchant_home {

QString productPrice(qint64 minor) { return egpMarkedAmount(plainMoneyText(MinorUnits(minor))); }

QString cardPrice(qint64 minor) {
    // Whole amounts lose their decimals to keep the card short: 15000 becomes "150", while 15050
    // goes through plainMoneyText. The division is exact because the remainder was just checked.
    return egpMarkedAmount(minor % 100 == 0 ? QString::number(minor / 100) : plainMoneyText(MinorUnits(minor)));
}

QString escrowMoney(const QString& minorText, const QString& currency) {
    const std::optional<MinorUnits> n = parseDecimalInteger(minorText.trimmed());
    // Text that is not a whole number shows a dash, so an unreadable amount cannot be mistaken for
    // a balance of zero.
    if (!n) return QStringLiteral("—");
    return plainMoneyText(*n) + QLatin1Char(' ') + displayCurrency(currency);
}

QString releaseDuePart(const std::optional<QString>& releaseDueAt) {
    if (!releaseDueAt) return QString();
    // Cuts the text at the first "T" and does no time zone conversion, so the day shown is the one
    // written in the value. Text without a "T" is returned whole.
    const qsizetype t = releaseDueAt->indexOf(QLatin1Char('T'));
    return t < 0 ? *releaseDueAt : releaseDueAt->left(t);
}

// Returns copies in the order of the input. A deal that is both disputed and overdue is listed
// once, since one condition covers both.
std::vector<EscrowedDeal> dealsNeedingYou(const std::vector<EscrowedDeal>& deals) {
    std::vector<EscrowedDeal> out;
    for (const EscrowedDeal& d : deals)
        if (d.disputed || d.status == u"DeliveryOverdue") out.push_back(d);
    return out;
}

std::vector<StatTile> statTiles(const MerchantStats& s) {
    const QString percent = tr2(QStringLiteral("٪"), QStringLiteral("%"));
    // The tiles appear in the order written here. A missing rating shows a dash instead of 0.0,
    // and the cancellation rate is already a percentage: 12.5 reads "12.5%", with no multiplying
    // by 100.
    return {
        {tr2(QStringLiteral("صفقات مكتملة"), QStringLiteral("Completed deals")), QString::number(s.completedTrades)},
        {tr2(QStringLiteral("إجمالي الصفقات"), QStringLiteral("Total deals")), QString::number(s.totalTrades)},
        {tr2(QStringLiteral("نزاعات"), QStringLiteral("Disputes")), QString::number(s.disputedTrades)},
        {tr2(QStringLiteral("التقييم"), QStringLiteral("Rating")), s.avgRating ? QString::number(*s.avgRating, 'f', 1) : QStringLiteral("—")},
        {tr2(QStringLiteral("المراجعات"), QStringLiteral("Reviews")), QString::number(s.reviewCount)},
        {tr2(QStringLiteral("نسبة الإلغاء"), QStringLiteral("Cancellation rate")), QString::number(s.cancellationRatePct, 'f', 1) + percent},
    };
}

bool showsFirstDealCard(const MerchantStats& s, const std::vector<MerchantProduct>* products) {
    // A null pointer stands for a product list that is not available, which differs from an empty
    // one: the card needs a list known to be empty, so it does not flash up while products load.
    // It also needs a showroom address.
    return products && products->empty() && s.businessSlug && !s.businessSlug->isEmpty();
}

QString storeHeaderName(const MerchantStats& s) {
    return s.businessName.isEmpty() ? tr2(QStringLiteral("نشاطي"), QStringLiteral("Business")) : s.businessName;
}

QString storeHeaderLine(const QString& level, bool verified) {
    return tr2(QStringLiteral("مستوى التاجر"), QStringLiteral("Merchant level")) + QStringLiteral(": ") + level + QStringLiteral(" · ") +
           (verified ? tr2(QStringLiteral("موثّق"), QStringLiteral("Verified")) : tr2(QStringLiteral("غير موثّق"), QStringLiteral("Not verified")));
}

QString showroomShareText(const QString& businessName, const QString& link) {
    return tr2(QStringLiteral("زُر معرض ") + businessName + QStringLiteral(" على CorvelPay — ") + link,
               QStringLiteral("Visit ") + businessName + QStringLiteral(" on Corvel Pay - ") + link);
}

QString productShareText(const QString& title, const QString& link) {
    return tr2(QStringLiteral("«") + title + QStringLiteral("» متاح عندي على CorvelPay، اشترِه بالضمان من هنا: ") + link,
               QStringLiteral("«") + title + QStringLiteral("» is available from me on Corvel Pay — buy it with protection here: ") + link);
}

QString inviteLinkText(const QString& title, const QString& shareLink) {
    return tr2(QStringLiteral("دعوةٌ لصفقة «") + title + QStringLiteral("» على CorvelPay:\n") + shareLink,
               QStringLiteral("An invitation to the deal «") + title + QStringLiteral("» on CorvelPay:\n") + shareLink);
}

namespace {

bool homeArabicFew(qint64 n) {
    // Arabic takes its "few" plural from the last two digits: 103 gives 3 and qualifies, 111 gives
    // 11 and does not, and 100 gives 0 and does not.
    const qint64 last2 = n % 100;
    return last2 >= 3 && last2 <= 10;
}

}  // namespace

QString quantityText(qint64 n) {
    const QString d = QString::number(n);
    if (n == 0) return tr2(QStringLiteral("نفدت"), QStringLiteral("Sold out"));
    if (n == 1) return tr2(QStringLiteral("متبقّية واحدة"), QStringLiteral("1 left"));
    if (n == 2) return tr2(QStringLiteral("متبقّيتان"), d + QStringLiteral(" left"));
    // From 3 up the Arabic wording is the same for every count, so homeArabicFew is not consulted
    // here as it is for days.
    return tr2(QStringLiteral("متبقٍّ ") + d, d + QStringLiteral(" left"));
}

QString deliveryDaysText(qint64 n) {
    const QString d = QString::number(n);
    if (n == 1) return tr2(QStringLiteral("يوم واحد"), QStringLiteral("1 day"));
    if (n == 2) return tr2(QStringLiteral("يومان"), d + QStringLiteral(" days"));
    // 1 and 2 have their own Arabic words and are handled above. 5 and 105 take the "few" form
    // here, while 11 and 100 fall to the last line.
    if (n != 0 && homeArabicFew(n)) return tr2(d + QStringLiteral(" أيّام"), d + QStringLiteral(" days"));
    return tr2(d + QStringLiteral(" يومًا"), d + QStringLiteral(" days"));
}

QString deliveryLabel(const std::optional<QString>& method) {
    if (method && (*method == u"SHIPPING" || *method == u"PHYSICAL")) return tr2(QStringLiteral("شحن"), QStringLiteral("Shipping"));
    if (method && *method == u"DIGITAL") return tr2(QStringLiteral("رقميّ"), QStringLiteral("Digital"));
    // A missing method and any code not matched above both read as in person, so a new delivery
    // code needs its own branch here.
    return tr2(QStringLiteral("يدويّ"), QStringLiteral("In person"));
}

std::optional<StockPill> stockPill(const MerchantProduct& p) {
    // No count means no pill at all, rather than a pill claiming stock or the lack of it.
    if (!p.availableQty) return std::nullopt;
    const qint64 q = *p.availableQty;
    if (q > 0) {
        // The card has no "few" form of its own: every other count reads "متبقٍّ n".
        const QString d = QString::number(q);
        if (q == 1) return StockPill{tr2(QStringLiteral("متبقّية واحدة"), QStringLiteral("1 left")), false};
        if (q == 2) return StockPill{tr2(QStringLiteral("متبقّيتان"), d + QStringLiteral(" left")), false};
        return StockPill{tr2(QStringLiteral("متبقٍّ ") + d, d + QStringLiteral(" left")), false};
    }
    // Reached with a count of zero or less; the flag is true only for these sold-out pills. The
    // number waiting is shown only here: count 0 with 3 waiting reads "Sold out · 3 waiting", but
    // count 4 with 3 waiting reads "4 left".
    if (p.restockWaiting <= 0) return StockPill{tr2(QStringLiteral("نفدت"), QStringLiteral("Sold out")), true};
    const QString n = QString::number(p.restockWaiting);
    return StockPill{tr2(QStringLiteral("نفدت · ") + n + QStringLiteral(" ينتظرون"), QStringLiteral("Sold out · ") + n + QStringLiteral(" waiting")), true};
}

QString cardVisitsLine(qint64 views, qint64 buys) {
    const QString v = QString::number(views), b = QString::number(buys);
    return tr2(v + QStringLiteral(" زيارة · ") + b + QStringLiteral(" اشترِ"), v + QStringLiteral(" views · ") + b + QStringLiteral(" buy"));
}

QHash<QString, BizVisitByProductDto> visitsByProduct(const BizVisitsDto& v) {
    QHash<QString, BizVisitByProductDto> out;
    // insert replaces an existing key, so if an id appears twice the later row wins. Products
    // without a row have no entry, so look them up with a default.
    for (const BizVisitByProductDto& row : v.byProduct) out.insert(row.id, row);
    return out;
}

std::optional<qint64> editorPriceMinor(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The showroom's reading: "٫" as ".", at most one point, and never less than one minor unit.
    return showroom::proposedTotalMinor(t);
}

qint64 editorQuantity(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Empty text, letters, a negative number or one too large for 64 bits all become 1. A typed
    // "0" is kept, because zero is a real stock level.
    return ok && n >= 0 ? n : 1;
}

std::optional<qint64> editorDeliveryDays(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Unlike the quantity, unusable text gives no value instead of a default. "0" gives nullopt,
    // "14" gives 14 and "400" is capped at 365.
    if (!ok || n < 1) return std::nullopt;
    return std::min<qint64>(n, 365);
}

QString editorPriceText(qint64 minor) { return books::money(minor); }

QString priceFieldFiltered(const QString& typed) {
    QString out;
    for (QChar c : typed)
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == QChar(0x066B)) out.append(c);
    return out;
}

QString shareCardFileName(const QString& productId) {
    // Only ASCII letters, digits and hyphens are kept, so an id cannot bring a path separator or
    // an extra dot into the file name: "a/b_1" becomes "ab1".
    QString safe;
    for (QChar c : productId)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-') safe.append(c);
    return QStringLiteral("corvel-product-") + safe + QStringLiteral(".png");
}

QString imageErrorText(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind an exception_ptr is found. The null check is required,
        // since rethrowing a null pointer is undefined behaviour. The catch-all below swallows
        // other types so that they go on to the ServerRefusals lookup.
        if (error) std::rethrow_exception(error);
    } catch (const AccountAvatarException& e) {
        // Only the size code has its own wording; every other code of this exception asks for a
        // supported format.
        if (e.code() == u"avatar_too_large") return tr2(QStringLiteral("الصورة أكبر من خمسة ميغابايت."), QStringLiteral("The image is larger than 5 MB."));
        return tr2(QStringLiteral("اختر صورة JPG أو PNG أو WEBP."), QStringLiteral("Choose a JPG, PNG or WEBP image."));
    } catch (...) {
    }
    // The server's own refusal text comes first, and the general upload message is used only when
    // there is none.
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode())
        .value_or(tr2(QStringLiteral("تعذّر رفع الصورة."), QStringLiteral("Could not upload the image.")));
}

// Borrows the showroom's wording, so a failed action reads the same in both places.
QString actionFailedText() { return showroom::actionFailureText(); }

QString noStoreYetText() { return tr2(QStringLiteral("أنشئ متجرك أولًا ليظهر معرضك."), QStringLiteral("Create your store first and your showroom appears.")); }

}  // namespace merchant_home
