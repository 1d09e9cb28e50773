#pragma once

#include <QLocale>
#include <QString>

// Qt's own texts (the file dialog, the calendar's tool tips, the text fields' menu) in the
// runtime language: Qt's Arabic catalogue (Debian's qt6-translations-l10n) is installed while
// the language is Arabic and removed for English. Calendars take the locale of the language.
namespace qt_translations {

// Installs the catalogue of the current runtime language now and after every switch.
void follow();
// The locale Qt's widgets read month and day names from: Arabic (Egypt) or English.
QLocale uiLocale(const QString& languageCode);
// Whether Qt's catalogue for `languageCode` is installed on this machine ("en" needs none).
bool available(const QString& languageCode);

}  // namespace qt_translations
