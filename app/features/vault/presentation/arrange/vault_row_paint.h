#pragma once

#include <QObject>
#include <QPointer>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class VaultThumbCache;

// The leading square of a painted vault row: the cached thumbnail filling it, else the
// content type's icon on the muted surface; clipped to radius 10. A thumbnail not in memory
// is asked for once and `onReady` runs when it arrives; a failed one keeps the icon.
class VaultThumbPainter {
public:
    VaultThumbPainter(std::shared_ptr<VaultThumbCache> cache, QObject* guard);
    void paint(QPainter* p, const QRectF& r, const std::optional<QString>& thumbUrl, const QString& contentType) const;
    std::function<void()> onReady;

private:
    std::shared_ptr<VaultThumbCache> cache_;
    QPointer<QObject> guard_;
    mutable QSet<QString> asked_;
};

// A folder's square: the folder glyph in the soft accent on the muted accent, radius 10.
void vaultPaintFolderSquare(QPainter* p, const QRectF& r);

// Text that fits `lines` lines of `width`, the last one cut with an ellipsis.
QString vaultElideLines(const QString& text, const QFont& font, int width, int lines);

// A list row's bold title over its secondary line, each elided, in the reading direction.
void vaultPaintTitleAndLine(QPainter* p, const QRect& text, Qt::Alignment along, QFont f, const QString& title,
                            const QString& line);
