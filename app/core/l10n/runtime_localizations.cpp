#include "app/core/l10n/runtime_localizations.h"

namespace {
QString& currentCode() {
    static QString code = QStringLiteral("ar");
    return code;
}
}  // namespace

QString RuntimeLocalizations::localeCode() { return currentCode(); }

void RuntimeLocalizations::use(const QString& code) {
    const QString lang = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (lang != QStringLiteral("ar") && lang != QStringLiteral("en")) return;
    if (lang == currentCode()) return;
    currentCode() = lang;
    Q_EMIT LanguageSignal::instance().changed(lang);
}

LanguageSignal& LanguageSignal::instance() {
    static LanguageSignal s;
    return s;
}
