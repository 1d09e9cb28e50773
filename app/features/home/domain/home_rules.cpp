/*
 * Decides what the home says and suggests, as plain functions of their arguments and the active
 * language, with no widget involved. The header name falls from the account's name to the
 * session's and then to a stock phrase. The overview texts go through early returns from no data
 * to a full wallet, so each later step may rely on what the earlier ones ruled out. Translated
 * texts are fixed when a function runs, so a language change needs a new call.
 */
#include "app/features/home/domain/home_rules.h"
#include "app/core/l10n/bidi_text.h"

#include <QRegularExpression>

#include "app/core/l10n/runtime_localizations.h"

std::optional<QString> accountHumanName(const std::optional<AccountProfile>& profile) {
    if (!profile) return std::nullopt;
    // A generic display name counts as no name, which lets the first and last name take over
    // below.
    if (profile->displayName && !isGenericDisplayName(profile->displayName->trimmed()))
        return profile->displayName->trimmed();
    QStringList parts;
    // Blank parts are left out before joining, so " Mona " with a blank last name gives "Mona"
    // without a trailing space.
    for (const std::optional<QString>& part : {profile->firstName, profile->lastName})
        if (part && !part->trimmed().isEmpty()) parts.push_back(part->trimmed());
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

QString homeHeaderName(const std::optional<AuthUser>& user, const std::optional<AccountProfile>& profile) {
    if (!user) return tr2(QStringLiteral("CorvelPay"), QStringLiteral("Corvel Pay"));
    // The account is read after the sign-in, so a name the person set later wins over the one
    // the session started with.
    if (auto name = accountHumanName(profile)) return *name;
    if (!isGenericDisplayName(user->displayName.trimmed())) return user->displayName.trimmed();
    return tr2(QStringLiteral("من فرسان CorvelPay"), QStringLiteral("A Knight of Corvel Pay"));
}

QString homeAvatarInitial(const QString& name, bool rightToLeft) {
    const QString t = name.trimmed();
    if (t.isEmpty()) return rightToLeft ? QStringLiteral("؟") : QStringLiteral("?");
    // A surrogate pair is one character.
    return t.at(0).isHighSurrogate() && t.size() > 1 ? t.left(2) : t.left(1);
}

// For example 0 gives none, 99 gives "99" and 100 gives "99+".
std::optional<QString> homeBadgeText(int count) {
    if (count < 1) return std::nullopt;
    if (count >= 100) return QStringLiteral("99+");
    return QString::number(count);
}

HomeOverviewTexts homeOverviewTexts(HomeWalletPhase phase, const WalletSnapshot* s, bool visible) {
    HomeOverviewTexts t;
    // Loading with an earlier snapshot does not stop here, so the figures stay up during a reload.
    if (phase == HomeWalletPhase::loading && !s) {
        t.headline = tr2(QStringLiteral("جارِ تحميل رصيدك…"), QStringLiteral("Loading your balance…"));
        t.caption = {tr2(QStringLiteral("لحظات ويظهر رصيدك هنا."), QStringLiteral("Your balance will appear here in a moment."))};
        return t;
    }
    // Without a snapshot, a failed phase and a loaded phase get the same texts.
    if (!s) {
        t.headline = tr2(QStringLiteral("محفظتك قيد التجهيز"), QStringLiteral("Your wallet is being prepared"));
        t.caption = {tr2(QStringLiteral("تعذّر تحميل الرصيد — افتح المحفظة لإعادة المحاولة."),
                         QStringLiteral("Could not load your balance — open the wallet to try again."))};
        return t;
    }
    if (!s->provisioned) {
        t.headline = tr2(QStringLiteral("محفظتك بانتظار خطك"), QStringLiteral("Your wallet is waiting for your line"));
        t.caption = {tr2(QStringLiteral("احجز خطك المجاني واستلمه — تُفعَّل محفظتك تلقائيًّا لحظة الاستلام."),
                         QStringLiteral("Reserve and receive your free line — your wallet activates automatically upon receipt."))};
        return t;
    }
    // The mask has a fixed length, so it does not hint at how large the amount is.
    const QString hidden = QStringLiteral("••••••");
    t.amountHeadline = true;
    t.headline = visible ? s->totalText : hidden;
    // In a line of words the amount is one left-to-right run.
    const auto amount = [&](const QString& a) { return visible ? bidi::ltr(a) : hidden; };
    t.caption.push_back(tr2(QStringLiteral("متاح للاستخدام "), QStringLiteral("Available to use ")) + amount(s->spendableText));
    if (s->dealWalletText)
        t.caption.push_back(tr2(QStringLiteral("في محفظة الصفقات "), QStringLiteral("In the deal wallet ")) +
                            amount(*s->dealWalletText));
    // Amounts are texts here, so zero is judged by the digits: "0.00" has no match and its line is
    // dropped, "0.50" matches and keeps it. The test reads the real text even when balances are
    // hidden, so hiding them masks a line's amount but does not change which lines appear.
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    if (s->lockedText.contains(nonZero))
        t.caption.push_back(tr2(QStringLiteral("في الضمان "), QStringLiteral("In escrow ")) + amount(s->lockedText));
    // What is on its way in is part of the total too: without its line the card's lines would not
    // add up to the figure above them. Named as the wallet's own tile names it.
    if (s->pendingText.contains(nonZero))
        t.caption.push_back(tr2(QStringLiteral("معلّق "), QStringLiteral("Pending ")) + amount(s->pendingText));
    return t;
}

// The order matters to HomeSuggestedSteps, which picks each icon by position: bills, deal, then
// identity. A verified user gets the first two, so the optional step has to stay last.
std::vector<HomeStep> homeSuggestedSteps(bool verified) {
    std::vector<HomeStep> steps{
        {tr2(QStringLiteral("ادفع فواتيرك"), QStringLiteral("Pay your bills")), 0xFFAF8B3A,
         QStringLiteral("/bills")},
        {tr2(QStringLiteral("ابدأ صفقة آمنة"), QStringLiteral("Start a safe deal")), 0xFFD4B074,
         QStringLiteral("/trades/create")},
    };
    if (!verified)
        steps.push_back({tr2(QStringLiteral("وثّق هويتك"), QStringLiteral("Verify your identity")),
                         0xFF4DD2B5, QStringLiteral("/kyc-documents")});
    return steps;
}
