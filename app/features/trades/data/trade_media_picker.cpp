#include "app/features/trades/data/trade_media_picker.h"

#include <QFile>

#include "app/features/trades/domain/trade_exception.h"

PickedTradeInspectionMedia ImagePickerTradeInspectionMediaPicker::fromFile(const PickedFile& file,
                                                                           TradeInspectionMediaType type) {
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly)) throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    const QString name = inspection_media::safeFilename(file.path, type);
    const std::optional<QString> mime = inspection_media::mimeFor(type, file.mimeType.value_or(QString()), name);
    if (!mime) throw TradeInspectionException(QStringLiteral("inspection_media_unsupported"));
    PickedTradeInspectionMedia m;
    m.filename = name;
    m.contentType = *mime;
    m.sizeBytes = bytes.size();
    m.bytes = std::move(bytes);
    return m;
}

QCoro::Task<std::optional<PickedTradeInspectionMedia>> ImagePickerTradeInspectionMediaPicker::capture(
    TradeInspectionMediaType type) {
    std::shared_ptr<TradeMediaSource> source = source_;
    std::optional<PickedFile> file;
    try {
        auto task = source->capture(type);
        file = co_await std::move(task);
    } catch (...) {
        throw TradeInspectionException(QStringLiteral("inspection_capture_failed"));
    }
    if (!file) co_return std::nullopt;
    co_return fromFile(*file, type);
}
