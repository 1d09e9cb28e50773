#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace host {
QString dataFolder() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")); }
}
