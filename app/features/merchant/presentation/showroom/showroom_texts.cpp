/*
 * Turns showroom data into the words, tones and decisions the showroom shows, without touching a
 * widget. Most functions depend on their arguments and on the current language, which tr2 consults
 * to pick the Arabic or the English text. Optional fields decide what appears: a missing value
 * gives no entry, a dash or a fallback sentence. Buying rules start from the OfferingInputs
 * snapshot, which the button label and the can-buy check both read. Money stays in integer minor
 * units throughout and becomes text only for display.
 */
#include "app/features/merchant/presentation/showroom/showroom_texts.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"

namespace showroom {

QString mediumDate(const QDate& date) { return shown::day(date); }

// C++ keeps the sign of the dividend in %, so 7 is added and the remainder taken again before
// indexing: -1 gives 6, Saturday, and 8 gives 1, Monday.
QString weekdayName(qint64 day) {
    static const char* const en[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char16_t* const ar[] = {u"الأحد", u"الإثنين", u"الثلاثاء", u"الأربعاء", u"الخميس", u"الجمعة", u"السبت"};
    const int i = int(((day % 7) + 7) % 7);
    return tr2(QString::fromUtf16(ar[i]), QString::fromLatin1(en[i]));
}

QString amount(qint64 minor) { return bidi::ltr(formatMinorUnits(MinorUnits(minor))); }

// U+2068 opens the isolate and U+2069 closes it. Both are needed, or the isolation would run on
// into the label text that follows.
QString isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

// Zero and negative stock both read as sold out. 1 to 3 left shows in the warning tone, 4 or more
// in the muted one.
std::optional<Availability> availabilityOf(const MerchantProduct& p) {
    if (!p.availableQty) return std::nullopt;
    const qint64 n = *p.availableQty;
    if (n <= 0) return Availability{tr2(QStringLiteral("نفد"), QStringLiteral("Sold out")), Tone::error, QStringLiteral("block")};
    const QString count = QString::number(n);
    return Availability{tr2(QStringLiteral("متبقٍ ") + count, count + QStringLiteral(" left")), n <= 3 ? Tone::warning : Tone::muted,
                        QStringLiteral("inventory_2")};
}

// Opening hours come first, then the reply time. Without openNow there is no hours entry, even if
// nextOpen is set, and both closed variants share one key.
std::vector<Fact> factsOf(const PublicShowroom& s) {
    std::vector<Fact> out;
    if (s.openNow) {
        if (*s.openNow)
            out.push_back({QStringLiteral("circle"), tr2(QStringLiteral("مفتوح الآن"), QStringLiteral("Open now")), Tone::success, QStringLiteral("showroomOpenNow")});
        else if (s.nextOpen)
            out.push_back({QStringLiteral("schedule"),
                           tr2(QStringLiteral("مغلق · يفتح "), QStringLiteral("Closed · opens ")) + weekdayName(s.nextOpen->day) +
                               QLatin1Char(' ') + bidi::ltr(s.nextOpen->at),
                           Tone::muted, QStringLiteral("showroomClosedNow")});
        else
            out.push_back({QStringLiteral("schedule"), tr2(QStringLiteral("مغلق الآن"), QStringLiteral("Closed now")), Tone::muted,
                           QStringLiteral("showroomClosedNow")});
    }
    if (s.responseBucket) {
        const QString& b = *s.responseBucket;
        // A bucket other than HOUR or FEW_HOURS reads as "within a day", the slowest promise.
        const QString text = b == u"HOUR"        ? tr2(QStringLiteral("يردّ عادةً خلال ساعة"), QStringLiteral("Usually replies within an hour"))
                             : b == u"FEW_HOURS" ? tr2(QStringLiteral("يردّ عادةً خلال ساعات"), QStringLiteral("Usually replies within hours"))
                                                 : tr2(QStringLiteral("يردّ عادةً خلال يوم"), QStringLiteral("Usually replies within a day"));
        out.push_back({QStringLiteral("bolt"), text, Tone::gold, QStringLiteral("showroomResponse")});
    }
    return out;
}

// An absent rating shows a dash, so it can't be mistaken for a rating of 0.0.
QString ratingText(const std::optional<double>& rating) {
    return rating ? QString::number(*rating, 'f', 1) : QStringLiteral("—");
}

// A note of nothing but spaces counts as absent. A real note is isolated inside the quotation
// marks, so its direction does not move them.
QString awayNoteText(const std::optional<QString>& note) {
    const QString t = note.value_or(QString()).trimmed();
    if (t.isEmpty()) return tr2(QStringLiteral("لا يستقبل التاجر طلبات جديدة حتى يعود."), QStringLiteral("The merchant takes no new orders until they are back."));
    return QStringLiteral("«") + isolated(t) + QStringLiteral("»");
}

QString cartBarText(const std::vector<CartLine>& lines) {
    const QString count = QString::number(cartItemCount(lines));
    const QString total = amount(cartTotalMinor(lines));
    return tr2(QStringLiteral("في السلّة ") + count + QStringLiteral(" · ") + total, count + QStringLiteral(" in basket · ") + total);
}

OfferingInputs offeringInputsFor(const QString& slug, const PublicShowroom* loaded, const std::optional<QString>& userId,
                                 const QString& offer, const QString& status, const MerchantProduct& product,
                                 const QDateTime& now) {
    OfferingInputs in;
    in.slug = slug;
    // Both ids must be present to match, so a signed-out viewer and a showroom without a seller id
    // do not pass as equal. With loaded null the viewer counts as a buyer and no away date is set.
    in.viewerIsSeller = loaded && userId && loaded->sellerId && *loaded->sellerId == *userId;
    if (!offer.isEmpty() && product.id == offer && !status.isEmpty()) in.statusId = status;
    if (loaded && loaded->isAway(now)) in.awayUntil = loaded->awayUntil;
    in.product = product;
    return in;
}

bool offeringCanBuy(const OfferingInputs& in) { return !in.product.soldOut() && !in.awayUntil && !in.viewerIsSeller; }

// Vacation outranks sold out, and both outrank an open proposal. Ownership does not change the
// label: a seller's preview can read "Start a deal" while offeringCanBuy is false.
QString offeringMainLabel(const OfferingInputs& in, bool proposalOpen) {
    if (in.awayUntil) return tr2(QStringLiteral("في إجازة حتى "), QStringLiteral("On vacation until ")) + mediumDate(*in.awayUntil);
    if (in.product.soldOut()) return tr2(QStringLiteral("نفد"), QStringLiteral("Sold out"));
    if (proposalOpen) return tr2(QStringLiteral("أرسل الصفقة للبائع"), QStringLiteral("Send the deal to the seller"));
    return tr2(QStringLiteral("ابدأ صفقة"), QStringLiteral("Start a deal"));
}

std::optional<qint64> proposedTotalMinor(const QString& text) {
    const QString t = text.trimmed().replace(QChar(0x066B), QLatin1Char('.'));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // A second point is still in the fraction here and rejects the text. At most 13 whole digits
    // keep the value times 100 well inside qint64.
    if (fraction.contains(QLatin1Char('.')) || whole.size() > 13) return std::nullopt;
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (c < u'0' || c > u'9') return std::nullopt;
    // Whole minor units, the third decimal rounding half up: integer arithmetic only.
    qint64 minor = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100;
    // Padding to three digits lets short fractions parse alike: "5" becomes "500", so 50 minor
    // units. "1.005" gives 100 + 0 + 1 = 101, and "1.999" gives 100 + 99 + 1 = 200, the carry
    // falling out of the addition.
    const QString digits = (fraction + QStringLiteral("000")).left(3);
    minor += digits.left(2).toLongLong();
    if (digits[2] >= u'5') minor += 1;
    if (minor < 1) return std::nullopt;
    return minor;
}

// With a price of 1500 and a quantity of 2, a proposal of 3000 returns nothing and one of 2800
// returns 2800.
std::optional<qint64> customAmountFor(qint64 proposedMinor, qint64 priceMinor, qint64 quantity) {
    if (proposedMinor == priceMinor * quantity) return std::nullopt;
    return proposedMinor;
}

QString startDealFailureText() {
    return tr2(QStringLiteral("تعذّر بدء الصفقة. قد يكون المعروض قد نفد أو أُغلق."),
               QStringLiteral("Could not start the deal. The offering may be sold out or closed."));
}

QString actionFailureText() {
    return tr2(QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."), QStringLiteral("Could not complete that. Try again."));
}

QString refusalOr(std::exception_ptr error, const QString& fallback) {
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode()).value_or(fallback);
}

}  // namespace showroom
