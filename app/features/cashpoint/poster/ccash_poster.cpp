/*
 * Draws the poster once as a fixed-size picture and feeds that picture to the outputs: PNG bytes,
 * a PDF page, the printer or the share service. The drawing runs from top to bottom, each text
 * block giving the bottom edge from which the next position is worked out. PDF and printer share
 * one page layout and one fitting rule, so both place the picture alike. Printing and sharing are
 * coroutines that draw before they open anything, so a poster without a code fails before a dialog
 * or a file exists.
 */
#include "app/features/cashpoint/poster/ccash_poster.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTextLayout>
#include <QWidget>

#include <qcoro/qcorosignal.h>

#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/platform/page_printer.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/share_service.h"

namespace ccash {

namespace {

// Canvas pixels, tied to the 1200 px width: the square is centred because 228 + 744 + 228 = 1200,
// and the text column leaves (1200 - 1032) / 2 = 84 on each side. Change the width and these must
// follow. The margin is in points, not pixels.
constexpr qreal kPosterWrap = 1032;
constexpr qreal kPosterSquare = 744;
constexpr qreal kPosterSquareLeft = 228;
constexpr qreal kPosterMarginPt = 24;

QPageLayout posterPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kPosterMarginPt, kPosterMarginPt, kPosterMarginPt, kPosterMarginPt), QPageLayout::Point);
}

// The picture centred in `area`, scaled to fit whole.
void drawPosterFitted(QPainter& p, const QImage& picture, const QRectF& area) {
    // Scales by the tighter side. On A4 with 24 pt margins the area is about 547 x 794 points, so
    // a 1200 x 1800 picture becomes about 529 x 794, with the spare width split left and right.
    QSizeF size = picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(), size.height()), picture);
}

}  // namespace

qreal posterCenteredText(QPainter& p, const QString& text, qreal top, qreal size, bool bold, QColor color, bool ltr) {
    // A QFont takes pixel sizes only as whole numbers, so a size such as 38.4 goes through points,
    // using the device's own resolution: at 96 dpi, 78 pixels become 58.5 points.
    QFont font = p.font();
    // Pixel sizes of the 1200 px canvas, fractional ones included.
    font.setPointSizeF(size * 72.0 / p.device()->logicalDpiY());
    font.setWeight(bold ? QFont::ExtraBold : QFont::Medium);
    // Line feeds start new lines inside one block.
    QString lines = text;
    // QTextLayout handles a single paragraph and breaks it at a line separator, not at a line
    // feed.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font, p.device());
    QTextOption option(Qt::AlignHCenter);
    // The text is centred either way; the direction decides how mixed runs, such as digits beside
    // Arabic, are ordered.
    option.setTextDirection(ltr ? Qt::LeftToRight : Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    // The step between lines depends on `size` alone, not on the font's own height, so the
    // returned edge is predictable: one line of size 78 from top 96 ends at 96 + 109.2 = 205.2.
    const qreal lineHeight = size * 1.4;
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(kPosterWrap);
        // The extra height of the line is shared above and below its glyphs.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    p.save();
    p.setPen(color);
    layout.draw(&p, QPointF((kPosterWidth - kPosterWrap) / 2, top));
    p.restore();
    return top + y;
}

QImage drawPointPoster(const QrPoster& poster, const PosterWords& words) {
    const QString url = poster.qrUrl.value_or(QString());
    // An absent link, an empty one and one that cannot be encoded all end in the same error. The
    // low correction level needs the fewest modules for a given text, which leaves each module
    // larger.
    const std::optional<QrMatrix> code = url.isEmpty() ? std::nullopt : encodeQrMatrix(url, QrErrorLevel::low);
    if (!code) throw PosterStateError("the poster has no code to draw");
    QImage image(kPosterWidth, kPosterHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    qreal y = posterCenteredText(p, words.headline, 96, 78, true);
    // Without a name `y` stays at the headline's edge, so the code moves up instead of leaving a
    // gap.
    if (poster.pointName && !poster.pointName->isEmpty()) y = posterCenteredText(p, *poster.pointName, y + 24, 60, true, QColor::fromRgba(0xFF8A6D3B));
    // Whole modules only, so none has a gap or a seam; the code is centred in its square.
    const int module = std::max(1, int(std::floor(kPosterSquare / code->size)));
    // For a code 33 modules wide a module is 22 pixels and the side 726, which leaves 9 pixels
    // free on each side of the 744 square.
    const qreal side = module * code->size;
    const QPointF origin(kPosterSquareLeft + (kPosterSquare - side) / 2, y + 60 + (kPosterSquare - side) / 2);
    for (int r = 0; r < code->size; ++r)
        for (int col = 0; col < code->size; ++col)
            if (code->at(col, r)) p.fillRect(QRectF(origin.x() + col * module, origin.y() + r * module, module, module), Qt::black);
    // Measured from the full square, not from the drawn code, so the words below do not shift with
    // the module count.
    qreal b = y + 60 + kPosterSquare + 60;
    if (poster.pointCode && !poster.pointCode->isEmpty()) b = posterCenteredText(p, *poster.pointCode, b, 54, true, Qt::black, true);
    if (words.instructions && !words.instructions->isEmpty()) b = posterCenteredText(p, *words.instructions, b + 30, 38.4);
    if (words.safetyPhrase && !words.safetyPhrase->isEmpty()) posterCenteredText(p, *words.safetyPhrase, b + 30, 36, false, QColor::fromRgba(0xFF555555));
    p.end();
    return image;
}

QByteArray renderPointPosterPng(const QrPoster& poster, const PosterWords& words) {
    const QImage image = drawPointPoster(poster, words);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // `out` is filled through the buffer, so a save that reports success but wrote nothing also
    // counts as a failure.
    if (!image.save(&buffer, "PNG") || out.isEmpty()) throw PosterStateError("the poster could not be encoded");
    return out;
}

QByteArray pointPosterPdf(const QImage& picture) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // Layout and resolution are set before the painter starts, since the first page takes its size
    // from them.
    pdf.setPageLayout(posterPageLayout());
    pdf.setResolution(72);  // one unit is one point
    QPainter p(&pdf);
    // The painter's origin already lies inside the margins, so the area starts at 0,0 and has the
    // size of the printable part.
    drawPosterFitted(p, picture, QRectF(QPointF(0, 0), pdf.pageLayout().paintRect(QPageLayout::Point).size()));
    // Ending the painter completes the document in `out`; returned earlier, the bytes would be an
    // unfinished PDF.
    p.end();
    return out;
}

QCoro::Task<bool> desktopPosterPrintDialog(QWidget* context, QPrinter* printer) { return platform::systemPrintDialog(context, printer); }

// The poster and words are taken by value because the coroutine outlives the call that started it;
// `context` and `c` are not copied.
QCoro::Task<void> printPointPoster(QWidget* context, di::ProviderContainer& c, QrPoster poster, PosterWords words) {
    const QImage picture = drawPointPoster(poster, words);
    PosterPrintDialog ask = c.read(posterPrintDialogProvider);
    platform::PrintJob job;
    job.docName = posterFileStem(poster);
    job.setUpPage = [](QPagedPaintDevice& page) { page.setPageLayout(posterPageLayout()); };
    // Whatever the printer proposed, the page is the same A4 page.
    job.samePageAfterDialog = true;
    // The picture is captured by value, so the job does not depend on this function's locals. The
    // area is in device pixels at the printer's `dpi`, unlike the PDF, which works in points.
    job.draw = [picture](QPainter& p, const QPageLayout& layout, int dpi) {
        drawPosterFitted(p, picture, QRectF(QPointF(0, 0), layout.paintRectPixels(dpi).size()));
    };
    auto printed = platform::printPage(context, std::move(job), std::move(ask));
    // Just this one outcome is an error; with any other, the task completes normally.
    if (co_await std::move(printed) == platform::PrintOutcome::printerFailed) throw PosterStateError("the printer did not start");
}

QCoro::Task<void> sharePointPoster(QWidget* context, di::ProviderContainer& c, QrPoster poster, PosterWords words, QString message) {
    // Rendered before the file is written, so a poster that cannot be drawn leaves nothing to
    // remove.
    const QByteArray png = renderPointPosterPng(poster, words);
    std::shared_ptr<platform::PrivateFiles> files = c.read(platform::privateFilesProvider);
    std::shared_ptr<platform::ShareService> share = c.read(platform::shareServiceProvider);
    const QString name = posterFileStem(poster) + QStringLiteral(".png");
    const QString path = files->write(QStringLiteral("poster"), name, png);
    QPointer<QWidget> host = context;
    // The error is held back so that the private copy is removed after success and failure alike,
    // and is then thrown on to the caller.
    std::exception_ptr failure;
    try {
        auto t = share->shareFiles(host, {platform::SharedFile{path, QStringLiteral("image/png"), name}}, message);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    files->remove(path);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace ccash

namespace ccash {

// Looked up on each print, so a container that overrides it changes the dialog without touching
// the printing code.
const di::Provider<PosterPrintDialog> posterPrintDialogProvider{
    "posterPrintDialogProvider", [](di::Ref&) -> PosterPrintDialog { return desktopPosterPrintDialog; }};

}  // namespace ccash
