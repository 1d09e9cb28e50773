#pragma once

// The language a caption is written in, its machine translation, and a product price's rough
// value in the viewer's currency (for orientation only: nothing is charged with these rates).

#include <QLocale>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

#include <functional>
#include <vector>

#include "app/features/reels/data/feed_repository.h"

// "en" when the basic Latin letters outnumber the Arabic block's characters, else "ar".
QString reelTextLang(const QString& text);

class ReelTranslateRepository {
public:
    virtual ~ReelTranslateRepository() = default;
    // The translation into "ar" or "en", or nothing when none usable came back (never throws
    // for a transport failure).
    virtual QCoro::Task<std::optional<QString>> translate(QString text, QString to) = 0;
};

class HttpReelTranslateRepository : public ReelTranslateRepository {
public:
    explicit HttpReelTranslateRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::optional<QString>> translate(QString text, QString to) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// "dev": the sample captions come back marked as translated.
class SampleReelTranslateRepository : public ReelTranslateRepository {
public:
    QCoro::Task<std::optional<QString>> translate(QString text, QString to) override;
};

// The country of a locale upper-cased, or empty when it has none.
QString reelLocaleCountry(const QLocale& locale);
// The currency of the viewer's country, or nothing (Egypt and unlisted countries).
std::optional<QString> viewerCurrency(const QString& countryCode);
// "≈ 31 USD"; nothing without a currency, a rate or a price of at least one piastre.
std::optional<QString> approxPriceLabel(qint64 priceMinor, const QMap<QString, double>& rates, const QString& countryCode);
// The rates map out of a reply body: positive decimal numbers only.
QMap<QString, double> readFxRates(const json::Value& body);

class FxRatesRepository {
public:
    virtual ~FxRatesRepository() = default;
    // Never fails: an empty map.
    virtual QCoro::Task<QMap<QString, double>> fetchRates() = 0;
};

class HttpFxRatesRepository : public FxRatesRepository {
public:
    explicit HttpFxRatesRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<QMap<QString, double>> fetchRates() override;

private:
    std::shared_ptr<HttpClient> client_;
};

class SampleFxRatesRepository : public FxRatesRepository {
public:
    QCoro::Task<QMap<QString, double>> fetchRates() override;
};

// The rates fetched once per run, on first use; an empty map until they arrive.
class FxDisplayRates : public std::enable_shared_from_this<FxDisplayRates> {
public:
    explicit FxDisplayRates(std::shared_ptr<FxRatesRepository> repo) : repo_(std::move(repo)) {}
    // Starts the fetch on first use; `loaded` runs once the rates are in (not when they
    // already were).
    const QMap<QString, double>& rates(std::function<void()> loaded = {});
    bool isLoaded() const { return loaded_; }

private:
    static QCoro::Task<> load(std::weak_ptr<FxDisplayRates> self, std::shared_ptr<FxRatesRepository> repo);
    std::shared_ptr<FxRatesRepository> repo_;
    QMap<QString, double> rates_;
    bool started_ = false;
    bool loaded_ = false;
    std::vector<std::function<void()>> waiting_;
};

extern const di::Provider<std::shared_ptr<ReelTranslateRepository>> reelTranslateRepositoryProvider;

extern const di::Provider<std::shared_ptr<FxDisplayRates>> fxDisplayRatesProvider;

// The viewer's country: the locale's territory, a provider so tests and scenes can pick one.
extern const di::Provider<QString> reelViewerCountryProvider;
