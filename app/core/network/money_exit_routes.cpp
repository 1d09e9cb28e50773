#include "app/core/network/money_exit_routes.h"

#include <QUrl>

namespace {
// The literal text every match of an anchored pattern starts with ("" when it cannot tell), so
// a path that does not start with it is passed over without compiling the pattern: the table
// has dozens of rows and each costs a compile on its first match, on the first request of a run.
QStringView literalStart(const QRegularExpression& pattern) {
    if (pattern.patternOptions() != QRegularExpression::NoPatternOption) return {};
    QStringView p(pattern.pattern());
    const QStringView anchored = u"\\A(?:";
    if (!p.startsWith(anchored)) return {};
    p = p.mid(anchored.size());
    if (p.contains(u'|')) return {};  // alternatives start differently
    qsizetype n = 0;
    while (n < p.size() && !QStringView(u"\\^$.|?*+()[]{}").contains(p[n])) ++n;
    // A quantifier after the last literal makes that one optional.
    if (n < p.size() && QStringView(u"?*+{").contains(p[n]) && n > 0) --n;
    return p.first(n);
}
}  // namespace

std::optional<MoneyExit> moneyExitFor(const QByteArray& method, const QString& path,
                                      const std::vector<MoneyExitRoute>& routes) {
    const QByteArray upper = method.toUpper();
    for (const auto& route : routes) {
        if (route.method != upper) continue;
        if (!path.startsWith(literalStart(route.pattern))) continue;
        const QRegularExpressionMatch m = route.pattern.match(path);
        if (!m.hasMatch()) continue;
        if (route.pattern.captureCount() < 1) return MoneyExit{route.action, QStringLiteral("self")};
        return MoneyExit{route.action, QUrl::fromPercentEncoding(m.captured(1).toUtf8())};
    }
    return std::nullopt;
}

namespace {
std::shared_ptr<const MoneyExitRoutes>& moneyExitTableSlot() {
    static std::shared_ptr<const MoneyExitRoutes> table;
    return table;
}
}  // namespace

void installMoneyExitTable(std::shared_ptr<const MoneyExitRoutes> routes) { moneyExitTableSlot() = std::move(routes); }

std::shared_ptr<const MoneyExitRoutes> installedMoneyExitTable() { return moneyExitTableSlot(); }
