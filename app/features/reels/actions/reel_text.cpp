/*
 * Works out a caption's language, fetches its translation and writes a rough price in the viewer's
 * currency. A price label runs from the locale's country to a currency, then to a rate held by
 * `FxDisplayRates`, and gives nothing as soon as one step has no answer. Each repository has an
 * HTTP form and a sample form, picked by the providers at the end. HTTP transport failures come
 * back as an empty result, so captions and prices simply go without the extra text.
 */
#include "app/features/reels/actions/reel_text.h"

#include <QHash>

#include <cmath>

#include "app/core/network/http_client.h"

// Digits, emoji and accented Latin letters outside A to Z count for neither side. A tie, including
// text with no letters at all, gives "ar".
QString reelTextLang(const QString& text) {
    int arabic = 0, latin = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The whole block counts, so Arabic punctuation such as "،" and Arabic-Indic digits weigh
        // in as well as letters.
        if (u >= 0x0600 && u <= 0x06FF) ++arabic;
        else if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) ++latin;
    }
    return arabic < latin ? QStringLiteral("en") : QStringLiteral("ar");
}

QCoro::Task<std::optional<QString>> HttpReelTranslateRepository::translate(QString text, QString to) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/reels/translate");
    r.body = json::Value(json::Object{{QStringLiteral("text"), text}, {QStringLiteral("to"), to}});
    HttpResponse reply;
    try {
        auto t = client_->send(std::move(r));
        // Just the transport's own failure is turned into nothing; another kind of exception would
        // still reach the caller.
        reply = co_await std::move(t);
    } catch (const HttpFailure&) {
        co_return std::nullopt;
    }
    const json::Value& translated = reply.body["data"]["translated"];
    if (!reply.body["data"].isObject() || !translated.isString()) co_return std::nullopt;
    const QString out = translated.toString().trimmed();
    // A blank translation counts as none, so a caption is not replaced by empty space.
    if (out.isEmpty()) co_return std::nullopt;
    co_return out;
}

QCoro::Task<std::optional<QString>> SampleReelTranslateRepository::translate(QString text, QString to) {
    // The sample captions and their other-language forms.
    static const QHash<QString, QString> samples{
        {QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر."),
         QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel.")},
        {QStringLiteral("حقيبة يد من جلد طبيعي"), QStringLiteral("Genuine leather handbag")},
        {QStringLiteral("A handmade genuine leather bag from Khan el-Khalili, for work and travel."),
         QStringLiteral("حقيبة جلد طبيعي مصنوعة يدويًا في خان الخليلي، تصلح للعمل والسفر.")},
        {QStringLiteral("Genuine leather handbag"), QStringLiteral("حقيبة يد من جلد طبيعي")},
    };
    const QString hit = samples.value(text.trimmed());
    // The table works in both directions, so the hit must also be in the requested language: an
    // English caption asked for in "en" finds its Arabic form and is turned down.
    if (hit.isEmpty() || reelTextLang(hit) != to) co_return std::nullopt;
    co_return hit;
}

// ---- the rough price ---------------------------------------------------------------------

QString reelLocaleCountry(const QLocale& locale) {
    // A locale without a territory gives an empty code, which has no entry in the `viewerCurrency`
    // table, so no rough price appears.
    if (locale.territory() == QLocale::AnyTerritory) return {};
    return QLocale::territoryToCode(locale.territory()).toUpper();
}

std::optional<QString> viewerCurrency(const QString& countryCode) {
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t{{"US", "USD"}, {"GB", "GBP"}, {"SA", "SAR"}, {"AE", "AED"}, {"KW", "KWD"}, {"QA", "QAR"},
                                  {"BH", "BHD"}, {"OM", "OMR"}, {"JO", "JOD"}, {"TR", "TRY"}, {"MA", "MAD"}};
        for (const char* eu : {"DE", "FR", "IT", "ES", "NL", "BE", "AT", "IE", "PT", "FI", "GR"}) t.insert(QString::fromLatin1(eu), "EUR");
        return t;
    }();
    const auto it = table.constFind(countryCode.toUpper());
    if (it == table.constEnd()) return std::nullopt;
    return *it;
}

// The price is in minor units and the rate is per whole pound: 150000 is 1500 pounds, × 0.0206 =
// 30.9, written "≈ 31 USD". Below ten two decimals are kept, so 10000 gives "≈ 2.06 USD".
std::optional<QString> approxPriceLabel(qint64 priceMinor, const QMap<QString, double>& rates, const QString& countryCode) {
    const auto currency = viewerCurrency(countryCode);
    if (!currency) return std::nullopt;
    const auto rate = rates.constFind(*currency);
    if (rate == rates.constEnd()) return std::nullopt;
    if (priceMinor < 1) return std::nullopt;
    const double x = double(priceMinor) / 100.0 * *rate;
    // A product that lands a hair under ten through the rate's binary form still reads whole.
    const QString number = x >= 10.0 - 1e-9 ? QString::number(std::llround(x)) : QString::number(x, 'f', 2);
    return QStringLiteral("≈ ") + number + QLatin1Char(' ') + *currency;
}

// Accepts each rate as a number or as text and brings both to text, so they pass the same checks.
// An unusable entry is skipped without losing the others.
QMap<QString, double> readFxRates(const json::Value& body) {
    QMap<QString, double> out;
    const json::Value& rates = body["data"]["rates"];
    if (!body["data"].isObject() || !rates.isObject()) return out;
    for (const auto& [key, value] : rates.toObject()) {
        QString text;
        if (value.isString()) text = value.toString();
        else if (value.isNumber()) text = QString::fromLatin1(value.numberText());
        else continue;
        bool ok = false;
        const double rate = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(rate) && rate > 0) out.insert(key, rate);
    }
    return out;
}

QCoro::Task<QMap<QString, double>> HttpFxRatesRepository::fetchRates() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/fx");
    try {
        auto t = client_->send(std::move(r));
        const HttpResponse reply = co_await std::move(t);
        co_return readFxRates(reply.body);
    } catch (const HttpFailure&) {
        co_return QMap<QString, double>{};
    }
}

QCoro::Task<QMap<QString, double>> SampleFxRatesRepository::fetchRates() {
    // Each figure is the amount of that currency for one pound. A listed currency without a figure
    // here, such as KWD, gets no label.
    co_return QMap<QString, double>{{QStringLiteral("USD"), 0.0206}, {QStringLiteral("EUR"), 0.0196}, {QStringLiteral("SAR"), 0.0773},
                                    {QStringLiteral("AED"), 0.0757}, {QStringLiteral("GBP"), 0.0163}};
}

const QMap<QString, double>& FxDisplayRates::rates(std::function<void()> loaded) {
    // Queued before the fetch starts, because the sample source answers at once: the load then
    // finishes inside this call, and the callback runs before `rates` returns.
    if (!loaded_ && loaded) waiting_.push_back(std::move(loaded));
    if (!started_) {
        // Set before the load, so a callback that calls `rates` again cannot start a second fetch.
        started_ = true;
        // The object must be owned by a shared pointer; otherwise the weak pointer is empty and
        // the load drops its result.
        load(weak_from_this(), repo_);
    }
    return rates_;
}

// Static and given a weak pointer, so a fetch under way does not keep the object alive. The
// repository is passed separately because it must last through the wait.
QCoro::Task<> FxDisplayRates::load(std::weak_ptr<FxDisplayRates> self, std::shared_ptr<FxRatesRepository> repo) {
    QMap<QString, double> rates;
    try {
        auto t = repo->fetchRates();
        rates = co_await std::move(t);
    } catch (...) {
    }
    // From here the strong pointer keeps the object alive while the callbacks run, even if one of
    // them releases the last other owner.
    auto me = self.lock();
    if (!me) co_return;
    me->rates_ = std::move(rates);
    // Also set after a failed fetch, so the map then stays empty for this object's lifetime;
    // nothing asks again.
    me->loaded_ = true;
    // The list is moved out first, so callbacks that call back into this object cannot disturb the
    // loop. They find `loaded_` already set and are not queued again.
    auto waiting = std::move(me->waiting_);
    for (auto& w : waiting) w();
}

const di::Provider<std::shared_ptr<ReelTranslateRepository>> reelTranslateRepositoryProvider{
    "reelTranslateRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelTranslateRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpReelTranslateRepository>(ref.watch(dioProvider));
        return std::make_shared<SampleReelTranslateRepository>();
    }};

const di::Provider<std::shared_ptr<FxDisplayRates>> fxDisplayRatesProvider{
    "fxDisplayRatesProvider", [](di::Ref& ref) -> std::shared_ptr<FxDisplayRates> {
        // Callers share the `FxDisplayRates` wrapper rather than the repository, as the wrapper is
        // what limits fetching to one request.
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<FxDisplayRates>(std::make_shared<HttpFxRatesRepository>(ref.watch(dioProvider)));
        return std::make_shared<FxDisplayRates>(std::make_shared<SampleFxRatesRepository>());
    }};

const di::Provider<QString> reelViewerCountryProvider{"reelViewerCountryProvider",
                                                             [](di::Ref&) { return reelLocaleCountry(QLocale::system()); }};
