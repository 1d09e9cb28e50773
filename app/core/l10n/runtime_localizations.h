#pragma once

#include <QObject>
#include <QString>

class AppLocalizations;

// The language in use for code that runs outside a screen, and the one signal that
// tells widgets to retranslate. Arabic is the default.
class RuntimeLocalizations {
public:
    // "ar" or "en".
    static QString localeCode();
    static bool isEnglish() { return localeCode() == QStringLiteral("en"); }
    // Switches the runtime language to the locale's language ("en_US" gives "en");
    // unsupported languages are ignored.
    static void use(const QString& code);
    // The texts of the runtime language.
    static const AppLocalizations& current();
    // The Arabic texts, for texts that must be Arabic whatever the language.
    static const AppLocalizations& arabic();
};

// Emits `changed` after every switch of the runtime language.
class LanguageSignal : public QObject {
    Q_OBJECT
public:
    static LanguageSignal& instance();
Q_SIGNALS:
    void changed(const QString& code);
};

// Picks the text of the active language: every text exists in Arabic and English.
inline QString tr2(const QString& ar, const QString& en) { return RuntimeLocalizations::isEnglish() ? en : ar; }
