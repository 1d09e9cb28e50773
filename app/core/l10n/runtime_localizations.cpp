/*
 * Holds the one language code shared by the whole process and announces its changes.
 */
#include "app/core/l10n/runtime_localizations.h"

#include "app/core/l10n/app_localizations.h"

namespace {
QString& currentCode() {
    static QString code = QStringLiteral("ar");
    return code;
}
}  // namespace

QString RuntimeLocalizations::localeCode() { return currentCode(); }

void RuntimeLocalizations::use(const QString& code) {
    const QString lang = AppLanguage::languageOf(code);
    if (!AppLanguage::isSupported(lang)) return;
    // Several callers may report the same switch; only the first one emits.
    if (lang == currentCode()) return;
    // Stored before the signal, so a slot that calls tr2 or localeCode already gets the new
    // language.
    currentCode() = lang;
    Q_EMIT LanguageSignal::instance().changed(lang);
}

// The tables are stateless, so "made on first use and kept" is just a lookup.
const AppLocalizations& RuntimeLocalizations::current() { return lookupAppLocalizations(currentCode()); }

const AppLocalizations& RuntimeLocalizations::arabic() { return lookupAppLocalizations(u"ar"); }

LanguageSignal& LanguageSignal::instance() {
    static LanguageSignal s;
    return s;
}
