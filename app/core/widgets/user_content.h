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
