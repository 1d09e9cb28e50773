#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/router/page_request.h"
#include "app/core/router/router_state.h"

// Which conditional groups of routes are present; decided once, when the router is made.
struct RouteGroups {
    bool nonProduction = true;     // the environment is not "prod"
    bool additionalEsimLine = true;
    bool chatCalls = true;
};

class AppConfig;
// The groups of this configuration: non-production routes, the additional eSIM line, calls.
RouteGroups routeGroupsFor(const AppConfig& config);

enum class RouteGroup { always, nonProduction, additionalEsimLine, chatCalls };

class RouteTable;

// One named value of the page, computed from the router state (and the table, for
// values that must name an in-app location).
struct ArgRule {
    QString name;
    std::function<QVariant(const RouterState&, const RouteTable&)> read;
};

struct AppRoute {
    int number = 0;   // registration order
    QString path;     // pattern; ":name" segments are path parameters
    QString name;     // empty when the route has none
    QString page;
    QStringList wrappers;
    QList<ArgRule> args;
    QString extraType;
    RouteGroup group = RouteGroup::always;
    // Adjusts the request for a route whose page depends on the location.
    std::function<void(const RouterState&, PageRequest&)> adjust;

    PageRequest request(const RouterState& state, const RouteTable& table) const;
};

struct RouteMatch {
    const AppRoute* route = nullptr;
    QHash<QString, QString> pathParameters;
};

// The ordered, flat list of routes. The first route whose whole pattern matches the
// path wins; fixed segments ignore letter case, parameters keep it and match one
// non-empty segment.
class RouteTable {
public:
    explicit RouteTable(std::vector<AppRoute> routes);

    const std::vector<AppRoute>& routes() const { return routes_; }
    // `path` is the encoded path of a location (no query).
    std::optional<RouteMatch> match(const QString& path) const;
    const AppRoute* byName(const QString& name) const;
    // The location of a named route; parameters are encoded as one segment each and the
    // query as form values. Nothing when the name is unknown or a parameter is missing.
    std::optional<QString> locationFor(const QString& name, const QHash<QString, QString>& params = {},
                                       const QList<QPair<QString, QString>>& query = {}) const;
    // True for an in-app location ("/..." without scheme or host) whose path matches a
    // route; used before following a target that came from outside.
    bool isInAppLocation(const QString& location) const;

private:
    struct Segment {
        QString text;  // lower case for fixed segments, the name for parameters
        bool parameter = false;
    };
    std::vector<AppRoute> routes_;
    std::vector<std::vector<Segment>> compiled_;
    QHash<QString, size_t> byName_;
};

// The whole table of the application for the given groups, in registration order.
std::vector<AppRoute> appRouteList(const RouteGroups& groups);

// Trims and upper-cases a public account id; nothing unless it matches
// "^KX-[A-Z0-9]{3,24}$".
std::optional<QString> wellFormedAccount(const std::optional<QString>& text);
