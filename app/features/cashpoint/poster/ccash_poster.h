#pragma once

// The point's poster: a 1200 x 1800 PNG of its payment code and words, printed on one A4 page
// through the desktop's print dialog, or handed on as a PNG file with a message.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/core/di/provider.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"

class QPainter;
class QPrinter;
class QWidget;

namespace di {
class ProviderContainer;
}

namespace ccash {

inline constexpr int kPosterWidth = 1200;
inline constexpr int kPosterHeight = 1800;

// A poster that cannot be drawn or encoded.
class PosterStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One centred block wrapped at 1032 with a line height of 1.4 x `size`, a line feed starting a
// new line; gives its bottom edge.
qreal posterCenteredText(QPainter& p, const QString& text, qreal top, qreal size, bool bold = false, QColor color = Qt::black, bool ltr = false);
// The poster drawn (PosterStateError "the poster has no code to draw" without a code).
QImage drawPointPoster(const QrPoster& poster, const PosterWords& words);
// The same as PNG bytes (PosterStateError "the poster could not be encoded" when encoding fails).
QByteArray renderPointPosterPng(const QrPoster& poster, const PosterWords& words);
// One A4 page (24 pt margins) with the picture centred and scaled to fit whole, as PDF bytes.
QByteArray pointPosterPdf(const QImage& picture);

// Opens the print dialog for `printer`; true when the user asked to print. Tests replace it.
using PosterPrintDialog = std::function<QCoro::Task<bool>(QWidget* context, QPrinter* printer)>;
QCoro::Task<bool> desktopPosterPrintDialog(QWidget* context, QPrinter* printer);
extern const di::Provider<PosterPrintDialog> posterPrintDialogProvider;

// Completes when the print dialog closed (and the page was printed when asked). Throws on any failure.
QCoro::Task<void> printPointPoster(QWidget* context, di::ProviderContainer& c, QrPoster poster, PosterWords words);
// Writes the PNG as a private copy, hands it on with `message` and removes the copy. Throws on any failure.
QCoro::Task<void> sharePointPoster(QWidget* context, di::ProviderContainer& c, QrPoster poster, PosterWords words, QString message);

}  // namespace ccash
