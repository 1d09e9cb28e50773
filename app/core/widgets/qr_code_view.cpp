/*
 * Turns text into a matrix of modules through an encoder looked up at run time, and paints that
 * matrix either into an image or onto the widget. Both routes end in paintQrMatrix, so the quiet
 * zone and the scaling are the same in a picture and on screen. The widget keeps its last matrix
 * and repaints from it without encoding again.
 */
#include "app/core/widgets/qr_code_view.h"

#include <QPainter>
#include <QPainterPath>

#include "app/core/loader/on_demand_library.h"

namespace {

constexpr int kQrQuietModules = 4;
constexpr int kQrPanelMargin = 12;

}  // namespace

std::optional<QrMatrix> encodeQrMatrix(const QString& text, QrErrorLevel level) {
    if (text.isEmpty()) return std::nullopt;
    using Encode = bool(const QByteArray&, QrErrorLevel, QrMatrix*);
    QrMatrix m;
    try {
        if (!loader::onDemandFunction<Encode>(loader::OnDemandLibrary::qr, "appQrEncode")(text.toUtf8(), level, &m))
            return std::nullopt;
    } catch (const loader::OnDemandLibraryMissing& e) {
        // An incomplete installation: said, and no code is drawn.
        qWarning("%s", e.what());
        return std::nullopt;
    }
    return m;
}

void paintQrMatrix(QPainter& p, const QrMatrix& m, const QRectF& target, const QColor& ink) {
    p.save();
    // Smoothing would blur module edges that fall between pixels into grey; restore() gives the
    // caller its own hints back.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(target, Qt::white);
    const int n = m.size + 2 * kQrQuietModules;
    // A 21-module code gives n = 29: in a 290 by 310 target a module is 10 wide and the code
    // starts 10 down, centred in the spare height.
    const qreal module = qMin(target.width(), target.height()) / n;
    const QPointF origin = target.topLeft() + QPointF((target.width() - module * n) / 2, (target.height() - module * n) / 2);
    QPainterPath dark;
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x)
            if (m.at(x, y))
                dark.addRect(QRectF(origin.x() + (x + kQrQuietModules) * module, origin.y() + (y + kQrQuietModules) * module, module, module));
    p.fillPath(dark, ink);
    p.restore();
}

QImage qrCodeImage(const QrMatrix& matrix, int pixels, const QColor& ink) {
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintQrMatrix(p, matrix, QRectF(0, 0, pixels, pixels), ink);
    return image;
}

QImage qrCodeImage(const QString& text, int pixels, QrErrorLevel level, const QColor& ink) {
    const std::optional<QrMatrix> m = encodeQrMatrix(text, level);
    if (!m) return QImage();
    return qrCodeImage(*m, pixels, ink);
}

QrCodeView::QrCodeView(int side, QWidget* parent) : QWidget(parent), side_(side) {
    // sizeHint() reads side_, which the initialiser list has already set.
    setFixedSize(sizeHint());
}

QSize QrCodeView::sizeHint() const { return QSize(side_ + 2 * kQrPanelMargin, side_ + 2 * kQrPanelMargin); }

void QrCodeView::setPayload(const QString& payload) {
    // A payload that failed to encode has no matrix, so setting it again tries once more.
    if (payload == payload_ && (matrix_ || payload.isEmpty())) return;
    payload_ = payload;
    matrix_ = encodeQrMatrix(payload, QrErrorLevel::low);
    update();
}

void QrCodeView::setFaded(bool faded) {
    faded_ = faded;
    update();
}

void QrCodeView::paintEvent(QPaintEvent*) {
    // Without a code not even the white panel is drawn, though the widget keeps its size.
    if (!matrix_) return;
    QPainter p(this);
    // The opacity stays in force inside paintQrMatrix, so panel and code fade together.
    p.setOpacity(faded_ ? 0.35 : 1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // The code's own quiet zone sits inside the panel's margin.
    paintQrMatrix(p, *matrix_, QRectF(kQrPanelMargin, kQrPanelMargin, side_, side_));
}
