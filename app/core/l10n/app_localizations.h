#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class QWidget;

// The supported language codes, Arabic first.
namespace AppLanguage {
inline constexpr const char* kArabic = "ar";
inline constexpr const char* kEnglish = "en";
// "ar", "en" in this order.
const QStringList& codes();
bool isSupported(QStringView code);
// "English" for "en", "العربية" for anything else.
QString nativeName(QStringView code);
// The language part of a locale name in lower case: "en_US" and "EN-gb" give "en".
QString languageOf(QStringView locale);
}  // namespace AppLanguage

// The texts of one language. Features keep their own texts beside their code and pick
// between them by isEnglish(); only the shared parametrised texts live here.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    // "ar" or "en".
    virtual QString localeName() const = 0;
    bool isEnglish() const { return localeName() == QLatin1String(AppLanguage::kEnglish); }

    // Remaining time of a deal countdown of at least one day; clock is "hh:mm:ss".
    virtual QString tradeCountdownDays(int days, const QString& clock) const = 0;
    // Key "m1" to "m12"; any other key gives "".
    virtual QString chatMonthName(QStringView key) const = 0;

    // The texts for a widget: those of a locale set on it or an ancestor when that
    // language is supported, otherwise the active language's (the root applies it).
    static const AppLocalizations& of(const QWidget* context);
};

class AppLocalizationsAr final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ar"); }
    QString tradeCountdownDays(int days, const QString& clock) const override;
    QString chatMonthName(QStringView key) const override;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
    QString tradeCountdownDays(int days, const QString& clock) const override;
    QString chatMonthName(QStringView key) const override;
};

// The table for the locale's language; throws std::invalid_argument naming the locale
// for any language but Arabic and English.
const AppLocalizations& lookupAppLocalizations(QStringView locale);
