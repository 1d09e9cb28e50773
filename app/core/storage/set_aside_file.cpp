/*
 * Moves a file aside under a free name stamped with the current UTC second.
 */
#include "app/core/storage/set_aside_file.h"

#include <QDateTime>
#include <QFile>

std::optional<QString> setAsideFile(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = path + QStringLiteral(".corrupt-") + stamp;
    QString target = base;
    // Tries the plain name, then "-1" up to "-1000", and gives up if all are taken.
    for (int n = 1; QFile::exists(target); ++n) {
        if (n > 1000) return std::nullopt;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(path, target)) return std::nullopt;
    return target;
}
