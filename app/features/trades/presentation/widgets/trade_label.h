#pragma once

#include <QFont>
#include <QLabel>
#include <QLatin1String>
#include <QString>

// A wrapping label of the deal pages: bold when asked, in a colour when one is given.
inline QLabel* tradeLabel(const QString& text, bool bold = false, const char* color = nullptr) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    if (color) l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    return l;
}
