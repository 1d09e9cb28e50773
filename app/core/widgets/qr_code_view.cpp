#include "app/core/widgets/qr_code_view.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

namespace {

QRecLevel qrLibraryLevel(QrErrorLevel level) {
    switch (level) {
    case QrErrorLevel::low: return QR_ECLEVEL_L;
    case QrErrorLevel::medium: return QR_ECLEVEL_M;
    case QrErrorLevel::quartile: return QR_ECLEVEL_Q;
    case QrErrorLevel::high: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_L;
}

constexpr int kQrQuietModules = 4;
constexpr int kQrPanelMargin = 12;

}  // namespace

std::optional<QrMatrix> encodeQrMatrix(const QString& text, QrErrorLevel level) {
    if (text.isEmpty()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    // Version 0: the library picks the smallest version that holds the bytes.
    QRcode* code = QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
                                     qrLibraryLevel(level));
    if (!code) return std::nullopt;
    QrMatrix m;
    m.size = code->width;
    m.dark.resize(std::size_t(m.size) * std::size_t(m.size));
    for (int i = 0; i < m.size * m.size; ++i) m.dark[std::size_t(i)] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}

void paintQrMatrix(QPainter& p, const QrMatrix& m, const QRectF& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(target, Qt::white);
    const int n = m.size + 2 * kQrQuietModules;
    const qreal module = qMin(target.width(), target.height()) / n;
    const QPointF origin = target.topLeft() + QPointF((target.width() - module * n) / 2, (target.height() - module * n) / 2);
    QPainterPath dark;
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x)
            if (m.at(x, y))
                dark.addRect(QRectF(origin.x() + (x + kQrQuietModules) * module, origin.y() + (y + kQrQuietModules) * module, module, module));
    p.fillPath(dark, Qt::black);
    p.restore();
}

QImage qrCodeImage(const QrMatrix& matrix, int pixels) {
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintQrMatrix(p, matrix, QRectF(0, 0, pixels, pixels));
    return image;
}

QImage qrCodeImage(const QString& text, int pixels, QrErrorLevel level) {
    const std::optional<QrMatrix> m = encodeQrMatrix(text, level);
    if (!m) return QImage();
    return qrCodeImage(*m, pixels);
}

QrCodeView::QrCodeView(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(sizeHint());
}

QSize QrCodeView::sizeHint() const { return QSize(side_ + 2 * kQrPanelMargin, side_ + 2 * kQrPanelMargin); }

void QrCodeView::setPayload(const QString& payload) {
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
    if (!matrix_) return;
    QPainter p(this);
    p.setOpacity(faded_ ? 0.35 : 1.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // The code's own quiet zone sits inside the panel's margin.
    paintQrMatrix(p, *matrix_, QRectF(kQrPanelMargin, kQrPanelMargin, side_, side_));
}
