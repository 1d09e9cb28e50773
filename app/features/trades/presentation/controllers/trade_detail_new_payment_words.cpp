/*
 * Words the questions asked about a deal's repeated money step, naming the step, the deal's title
 * and the amount. The intent's action selects a step name and a question, to which title and
 * amount are added when present, and newPaymentWordsOf assembles the result. The two factories at
 * the end return callables that fetch the deal each time they run, so the words follow the deal
 * shown at that moment. A missing deal only shortens the text.
 */
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/same_payment_question.h"

namespace {

// The step's own amount, else the deal's (a stage's release names its own only).
QString tradeStepMinorOf(const std::optional<Trade>& trade, const MoneyIntent& intent) {
    QString minor = intent.amount.trimmed();
    // An amount of spaces counts as none. With a blank amount and a deal of "5000", a refund gives
    // "5000", while a milestone_release stays blank, because the whole deal's sum would be wrong
    // for one stage.
    if (minor.isEmpty() && trade && intent.action != u"milestone_release") minor = trade->amountMinor.value_or(QString()).trimmed();
    return minor;
}

}  // namespace

QString tradeNewPaymentWordsOf(const std::optional<Trade>& trade, const MoneyIntent& intent, const QDateTime& at) {
    const QString a = intent.action;
    // The step as the user knows it, and its own question.
    QString step = tr2(QStringLiteral("دفعة سابقة في الصفقة"), QStringLiteral("An earlier payment on the deal"));
    QString again = tr2(QStringLiteral("هل ترسل عملية جديدة؟"), QStringLiteral("Send a new payment?"));
    // An action that none of these branches matches keeps the general words set above, so a new
    // action still gets a usable question.
    if (a == u"trade_fund" || a == u"trade_card_fund") {
        step = tr2(QStringLiteral("تمويل سابق للصفقة"), QStringLiteral("An earlier funding of the deal"));
        again = tr2(QStringLiteral("هل تموّل الصفقة مرة أخرى؟"), QStringLiteral("Fund the deal again?"));
    } else if (a == u"trade_confirm" || a == u"escrow_release") {
        step = tr2(QStringLiteral("تحرير سابق لمال الصفقة"), QStringLiteral("An earlier release of the money of the deal"));
        again = tr2(QStringLiteral("هل تحرّر المال مرة أخرى؟"), QStringLiteral("Release the money again?"));
    } else if (a == u"milestone_release") {
        // The intent's detail carries the stage number: "2" reads as stage 2. toInt() gives 0 for
        // text that is not a number.
        step = tr2(QStringLiteral("تحرير سابق لمال المرحلة %1 من الصفقة"), QStringLiteral("An earlier release of the money of stage %1 of the deal"))
                   .arg(intent.detail.toInt());
        again = tr2(QStringLiteral("هل تحرّر المال مرة أخرى؟"), QStringLiteral("Release the money again?"));
    } else if (a == u"trade_amend_approve") {
        step = tr2(QStringLiteral("موافقة سابقة على تعديل الصفقة"), QStringLiteral("An earlier approval of the amendment to the deal"));
        again = tr2(QStringLiteral("هل توافق على التعديل مرة أخرى؟"), QStringLiteral("Approve the amendment again?"));
    } else if (a.endsWith(QStringLiteral("refund"))) {
        // Matched by suffix, after the exact names, so trade_return_refund and
        // trade_inspection_return_refund share these words. A new action ending in "refund" lands
        // here unless a branch above takes it first.
        step = tr2(QStringLiteral("استرداد سابق في الصفقة"), QStringLiteral("An earlier refund on the deal"));
        again = tr2(QStringLiteral("هل تردّ المال مرة أخرى؟"), QStringLiteral("Refund the money again?"));
    } else if (a == u"seal_fee") {
        step = tr2(QStringLiteral("دفع سابق لرسوم ختم الصفقة"), QStringLiteral("An earlier payment of the deal's seal fee"));
        again = tr2(QStringLiteral("هل تدفع رسوم الختم مرة أخرى؟"), QStringLiteral("Pay the seal fee again?"));
    } else if (a == u"trade_dispute") {
        step = tr2(QStringLiteral("فتح سابق لنزاع على الصفقة"), QStringLiteral("An earlier opening of a dispute on the deal"));
        again = tr2(QStringLiteral("هل تفتح النزاع مرة أخرى؟"), QStringLiteral("Open the dispute again?"));
    } else if (a == u"escrow_hold") {
        step = tr2(QStringLiteral("حجز سابق لمال العقد في الضمان"), QStringLiteral("An earlier hold of the contract's money in escrow"));
        again = tr2(QStringLiteral("هل تحجزه مرة أخرى؟"), QStringLiteral("Hold it again?"));
    }
    // A deal that is absent or has no title passes an empty string. The next line then leaves out
    // both the title and the space before it.
    const QString title = newPaymentQuoted(trade && trade->title ? *trade->title : QString());
    QString earlier = title.isEmpty() ? step : step + QLatin1Char(' ') + title;
    const QString minor = tradeStepMinorOf(trade, intent);
    // A blank or unparsable amount is left out and the question is still asked. With an amount,
    // the text grows in the order step, title, " of" and the sum, in the deal's currency or in EGP
    // when there is no deal.
    if (const std::optional<MinorUnits> m = tryParseMinorUnits(json::Value(minor)); m && !minor.isEmpty())
        earlier += tr2(QStringLiteral(" بمبلغ %1"), QStringLiteral(" of %1")).arg(moneyInText(*m, trade ? trade->currency : QStringLiteral("EGP")));
    return newPaymentWordsOf(earlier, at, again);
}

// Differs from the new-payment words in that only the amount is settled here;
// samePaymentQuestionText does all the wording.
std::function<QString(const MoneyIntent&, const QDateTime&)> tradeSamePaymentWords(std::function<std::optional<Trade>()> shown) {
    return [shown = std::move(shown)](const MoneyIntent& intent, const QDateTime& at) {
        // A step whose intent names no amount of its own (a refund, an amendment's approval)
        // asks about the deal's.
        MoneyIntent named = intent;
        // Only the copy is changed, so the caller's intent keeps its blank amount. An empty
        // `shown` function is allowed and counts as no deal.
        named.amount = tradeStepMinorOf(shown ? shown() : std::nullopt, intent);
        return samePaymentQuestionText(named, at);
    };
}

// The deal is not captured, only the way to get it. A title or amount changed by a reload is
// therefore picked up by the next question.
std::function<QString(const MoneyIntent&, const QDateTime&)> tradeNewPaymentWords(std::function<std::optional<Trade>()> shown) {
    return [shown = std::move(shown)](const MoneyIntent& intent, const QDateTime& at) {
        return tradeNewPaymentWordsOf(shown ? shown() : std::nullopt, intent, at);
    };
}
