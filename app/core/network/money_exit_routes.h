#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A request that moves money out of the account and needs the user's action
// authorization first.
struct MoneyExit {
    QString action;
    QString targetId;  // the route's id, URI-decoded, or "self" when the route has none
    bool operator==(const MoneyExit&) const = default;
};

struct MoneyExitRoute {
    QByteArray method;           // upper case
    QRegularExpression pattern;  // matched against the URI path; group 1, when present, is the id
    QString action;
};

// The money-exit table is filled by the feature modules (FeatureModule::addMoneyExitRoutes)
// and reaches the shared client through moneyExitRoutesProvider.
using MoneyExitRoutes = std::vector<MoneyExitRoute>;

// The first route whose method equals the upper-cased method and whose pattern matches
// the path. Never fails.
std::optional<MoneyExit> moneyExitFor(const QByteArray& method, const QString& path,
                                      const std::vector<MoneyExitRoute>& routes);

// The table the application composed, for the checks that run outside any container (every
// client's transport, the bare one's too). Installed by the composition; empty until then.
void installMoneyExitTable(std::shared_ptr<const MoneyExitRoutes> routes);
std::shared_ptr<const MoneyExitRoutes> installedMoneyExitTable();
