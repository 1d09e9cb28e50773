/*
 * Picks the texts for a widget from the nearest locale set on it or a parent, else from the active
 * language, also for a null context.
 */
#include <QWidget>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"

const AppLocalizations& AppLocalizations::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (!w->testAttribute(Qt::WA_SetLocale)) continue;
        const QString lang = AppLanguage::languageOf(w->locale().name());
        if (AppLanguage::isSupported(lang)) return lookupAppLocalizations(lang);
        // An unsupported nearest locale ends the search; ancestors above it are not asked.
        break;
    }
    return RuntimeLocalizations::current();
}
