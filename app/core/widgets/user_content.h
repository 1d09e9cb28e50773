#pragma once

#include <QVariant>
#include <QWidget>

// A widget showing what people wrote or named (a name, a message, an address, a file's
// own name) rather than the interface's words: it may be in any language and any form.
inline void markUserContent(QWidget* w) {
    if (w) w->setProperty("userContent", true);
}

// True when the widget or one of its parents is marked as user content.
inline bool isUserContent(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property("userContent").toBool()) return true;
    return false;
}

// A widget showing a code the product shows as it is (a key's prefix such as "ck_live_4Q7M"):
// not words of the interface, so neither its form nor its script is the interface's. Keep it
// a widget of its own, one left-to-right run, so the words around it are still judged.
inline void markShownCode(QWidget* w) {
    if (w) w->setProperty("shownCode", true);
}

inline bool isShownCode(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->property("shownCode").toBool()) return true;
    return false;
}

// A widget whose text is in one given language whatever the interface's ("English" on the
// language choice of an Arabic page): not a stray word of the other language.
inline void markTextLanguage(QWidget* w, const QString& languageCode) {
    if (w) w->setProperty("textLanguage", languageCode);
}

// The language a widget or one of its parents declares for its text; empty when none does.
inline QString textLanguageOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (const QVariant v = w->property("textLanguage"); v.isValid()) return v.toString();
    return {};
}
