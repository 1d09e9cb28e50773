#pragma once

// QR codes of a text, through libqrencode (in the on-demand library data/app_qr.so, loaded at
// the first code): the smallest version that holds the text, at the error-correction level
// asked (L unless said). An empty text has no code: nothing is drawn.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

enum class QrErrorLevel { low, medium, quartile, high };

// The modules of one code, row by row; true is a dark module.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[std::size_t(y * size + x)]; }
};

// None for an empty text, one too long for any version, or when the library is not installed
// (which is logged).
std::optional<QrMatrix> encodeQrMatrix(const QString& text, QrErrorLevel level = QrErrorLevel::low);
// Square modules in `ink` (black unless said) on white with a quiet zone of four modules,
// `pixels` square; a null image when there is no code.
QImage qrCodeImage(const QString& text, int pixels, QrErrorLevel level = QrErrorLevel::low, const QColor& ink = Qt::black);
QImage qrCodeImage(const QrMatrix& matrix, int pixels, const QColor& ink = Qt::black);
// Paints the code into `target` (quiet zone included), square modules on white.
class QPainter;
void paintQrMatrix(QPainter& p, const QrMatrix& matrix, const QRectF& target, const QColor& ink = Qt::black);

// One QR code of a payload inside a white rounded panel with a 12 px margin, `side` logical
// pixels square. The payload is encoded once per change; an empty one draws no code.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(int side, QWidget* parent = nullptr);
    void setPayload(const QString& payload);
    QString payload() const { return payload_; }
    bool hasCode() const { return matrix_.has_value(); }
    // Faded (35 %) for a code that is switched off.
    void setFaded(bool faded);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int side_;
    QString payload_;
    std::optional<QrMatrix> matrix_;
    bool faded_ = false;
};
