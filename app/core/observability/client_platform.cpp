#include "app/core/observability/client_platform.h"

#include <QSysInfo>

QString clientPlatformName() {
    // The kernel, not the product name: the latter is a distribution name on Linux.
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("winnt")) return QStringLiteral("windows");
    if (kernel == QLatin1String("linux")) return QStringLiteral("linux");
    if (kernel == QLatin1String("darwin")) return QStringLiteral("macos");
    return QStringLiteral("other");
}
