#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/widgets/same_payment_question.h"

QString tradeNewPaymentWordsOf(const std::optional<Trade>& trade, const MoneyIntent& intent, const QDateTime& at) {
    const QString a = intent.action;
    QString step = tr2(QStringLiteral("دفعة سابقة في الصفقة"), QStringLiteral("An earlier payment on the deal"));
    if (a == u"trade_fund" || a == u"trade_card_fund") step = tr2(QStringLiteral("تمويل سابق للصفقة"), QStringLiteral("An earlier funding of the deal"));
    else if (a == u"trade_confirm") step = tr2(QStringLiteral("تحرير سابق لمال الصفقة"), QStringLiteral("An earlier release of the money of the deal"));
    else if (a == u"trade_amend_approve") step = tr2(QStringLiteral("موافقة سابقة على تعديل الصفقة"), QStringLiteral("An earlier approval of the amendment to the deal"));
    else if (a.endsWith(QStringLiteral("refund"))) step = tr2(QStringLiteral("استرداد سابق في الصفقة"), QStringLiteral("An earlier refund on the deal"));
    const QString title = newPaymentQuoted(trade && trade->title ? *trade->title : QString());
    QString earlier = title.isEmpty() ? step : step + QLatin1Char(' ') + title;
    // The step's own amount, else the deal's.
    QString minor = intent.amount.trimmed();
    if (minor.isEmpty() && trade) minor = trade->amountMinor.value_or(QString()).trimmed();
    if (const std::optional<MinorUnits> m = tryParseMinorUnits(json::Value(minor)); m && !minor.isEmpty())
        earlier += tr2(QStringLiteral(" بمبلغ %1"), QStringLiteral(" of %1")).arg(moneyInText(*m, trade ? trade->currency : QStringLiteral("EGP")));
    return newPaymentWordsOf(earlier, at, tr2(QStringLiteral("هل ترسل عملية جديدة؟"), QStringLiteral("Send a new payment?")));
}

std::function<QString(const MoneyIntent&, const QDateTime&)> tradeNewPaymentWords(std::function<std::optional<Trade>()> shown) {
    return [shown = std::move(shown)](const MoneyIntent& intent, const QDateTime& at) {
        return tradeNewPaymentWordsOf(shown ? shown() : std::nullopt, intent, at);
    };
}
