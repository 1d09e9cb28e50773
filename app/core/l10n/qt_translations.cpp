/*
 * Keeps at most one Qt catalogue installed, the one for the runtime language, and replaces it
 * whenever LanguageSignal fires. The application object must exist before follow is called, since
 * it owns the translator and is the context of the connection.
 */
#include "app/core/l10n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/core/l10n/runtime_localizations.h"

namespace {
// Null while no catalogue is installed: in English, or when loading failed.
QTranslator*& qtCatalogue() {
    static QTranslator* t = nullptr;
    return t;
}

QString qtCatalogueFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void installQtCatalogue(const QString& code) {
    // The old catalogue goes before the new one is tried, so a failed load leaves Qt's built-in
    // texts rather than those of the previous language.
    if (QTranslator* old = qtCatalogue()) {
        QCoreApplication::removeTranslator(old);
        delete old;
        qtCatalogue() = nullptr;
    }
    if (code == QStringLiteral("en")) return;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_ar" pulls in qtbase_ar and the module catalogues beside it.
    if (t->load(QStringLiteral("qt_") + code, qtCatalogueFolder()) ||
        t->load(QStringLiteral("qtbase_") + code, qtCatalogueFolder())) {
        QCoreApplication::installTranslator(t);
        qtCatalogue() = t;
    } else {
        delete t;
    }
}
}  // namespace

namespace qt_translations {

void follow() {
    static bool following = false;
    installQtCatalogue(RuntimeLocalizations::localeCode());
    // A repeated call refreshes the catalogue but must not connect again, or each switch would
    // reinstall it several times.
    if (following) return;
    following = true;
    QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, QCoreApplication::instance(),
                     [](const QString& code) { installQtCatalogue(code); });
}

QLocale uiLocale(const QString& languageCode) {
    return languageCode == QStringLiteral("en") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                : QLocale(QLocale::Arabic, QLocale::Egypt);
}

bool available(const QString& languageCode) {
    if (languageCode == QStringLiteral("en")) return true;
    // Loaded only as a test and never installed; the probe goes away on return.
    QTranslator probe;
    return probe.load(QStringLiteral("qtbase_") + languageCode, qtCatalogueFolder());
}

}  // namespace qt_translations
