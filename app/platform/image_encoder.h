#pragma once

// Picture sizes from the encoded header and re-encoding to JPEG. An encoder that is absent
// or fails gives empty bytes; callers then keep the original.

#include <QByteArray>
#include <QSize>

namespace platform {

class ImageEncoder {
public:
    virtual ~ImageEncoder() = default;
    // Width and height from the header only (the picture is not decoded); 0 x 0 when the
    // bytes are no picture this platform reads.
    virtual QSize imageSize(const QByteArray& encoded) const = 0;
    // The picture scaled to `target` (an invalid size keeps its own) and written as JPEG at
    // `quality` (0..100); empty on any failure. EXIF orientation is applied first.
    virtual QByteArray encodeJpeg(const QByteArray& encoded, QSize target, int quality) const = 0;
    // PNG of the same picture at `target`; empty on failure.
    virtual QByteArray encodePng(const QByteArray& encoded, QSize target) const = 0;
};

class QtImageEncoder : public ImageEncoder {
public:
    QSize imageSize(const QByteArray& encoded) const override;
    QByteArray encodeJpeg(const QByteArray& encoded, QSize target, int quality) const override;
    QByteArray encodePng(const QByteArray& encoded, QSize target) const override;
};

}  // namespace platform
