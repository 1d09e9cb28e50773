// libqrencode behind encodeQrMatrix (the on-demand QR library).
#include <qrencode.h>

#include "app/core/widgets/qr_code_view.h"
#include "app/core/loader/on_demand_library.h"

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

}  // namespace

// False for bytes too long for any version.
APP_ON_DEMAND_EXPORT bool appQrEncode(const QByteArray& utf8, QrErrorLevel level, QrMatrix* out) {
    // Version 0: the library picks the smallest version that holds the bytes.
    QRcode* code = QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
                                     qrLibraryLevel(level));
    if (!code) return false;
    out->size = code->width;
    out->dark.resize(std::size_t(out->size) * std::size_t(out->size));
    for (int i = 0; i < out->size * out->size; ++i) out->dark[std::size_t(i)] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return true;
}
