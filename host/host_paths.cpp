/*
 * Builds the path from the program's directory, not the working directory.
 */
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "host/host_paths.h"

namespace host {
QString dataFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")); }
}
