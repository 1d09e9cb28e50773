#include "app/core/network/money_exit_routes.h"

#include <QUrl>

std::optional<MoneyExit> moneyExitFor(const QByteArray& method, const QString& path,
                                      const std::vector<MoneyExitRoute>& routes) {
    const QByteArray upper = method.toUpper();
    for (const auto& route : routes) {
        if (route.method != upper) continue;
        const QRegularExpressionMatch m = route.pattern.match(path);
        if (!m.hasMatch()) continue;
        if (route.pattern.captureCount() < 1) return MoneyExit{route.action, QStringLiteral("self")};
        return MoneyExit{route.action, QUrl::fromPercentEncoding(m.captured(1).toUtf8())};
    }
    return std::nullopt;
}
