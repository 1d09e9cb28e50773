/*
 * Gives the promotion widgets a common look through one label builder, shared colours and two
 * bilingual status texts, plus a way to empty a layout before it is refilled.
 */
#pragma once

// The small pieces the promotion pages and sheets share.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QString>

#include "app/core/l10n/runtime_localizations.h"

namespace promote {

inline const QColor kPromoteMuted(0x9A, 0xA0, 0xAE);
inline const QColor kPromoteGold(0xD4, 0xB0, 0x74);

// The label is returned without a parent, so the caller must place it in a layout or under a
// widget that will own it.
inline QLabel* promoteLabel(const QString& text, int px, int weight = 400, QColor color = QColor(), const QString& key = QString()) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    if (color.isValid()) l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    if (!key.isEmpty()) l->setObjectName(key);
    return l;
}

// Empties a layout that is filled anew, nested rows included.
inline void promoteClear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleting a layout item does not delete its widget; deleteLater also lets a widget whose
        // own signal started the refill finish its handler.
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* inner = item->layout()) promoteClear(inner);
        delete item;
    }
}

inline QString promoteStoreFailed() {
    return tr2(QStringLiteral("تعذّر جلب بيانات المتجر. حاول مرة أخرى."), QStringLiteral("Could not load your store data. Try again."));
}
inline QString promoteLoading() { return tr2(QStringLiteral("جارٍ التحميل…"), QStringLiteral("Loading…")); }

}  // namespace promote
