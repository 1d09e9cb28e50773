/*
 * Builds single route rows and merges the rows of all areas into one ordered table. The argument
 * rules are closures stored in a row and run later against a RouterState, so nothing is read from
 * a location while the table is built. appRouteList gathers the areas, sorts by row number, then
 * drops the rows whose group is switched off.
 */
#include "app/core/router/route_rows.h"

#include <algorithm>

namespace route_rows {

AppRoute row(int number, const char* path, const char* name, const char* page, RouteGroup group) {
    return row(number, path, name, page, {}, group);
}

AppRoute row(int number, const char* path, const char* name, const char* page, QList<ArgRule> args,
             RouteGroup group) {
    AppRoute r;
    r.number = number;
    r.path = QString::fromLatin1(path);
    // A null name marks a route without a name and becomes an empty string.
    r.name = name ? QString::fromLatin1(name) : QString();
    r.page = QString::fromLatin1(page);
    r.args = std::move(args);
    r.group = group;
    return r;
}

ArgRule pathArg(const char* name) {
    const QString n = QString::fromLatin1(name);
    // The closure holds its own QString copy, so it does not depend on the caller's pointer.
    return {n, [n](const RouterState& s, const RouteTable&) { return QVariant(s.pathParameter(n)); }};
}

ArgRule queryArg(const char* name) {
    const QString n = QString::fromLatin1(name);
    return {n, [n](const RouterState& s, const RouteTable&) {
                auto v = s.query(n);
                // An absent parameter gives an invalid QVariant, which stands for "nothing"; a
                // present but empty one is still a valid, empty text.
                return v ? QVariant(*v) : QVariant();
            }};
}

ArgRule flagArg(const char* name, const char* query, const char* value) {
    const QString q = QString::fromLatin1(query), v = QString::fromLatin1(value);
    // An absent parameter is an empty optional, which equals no string, so the flag is then false.
    return {QString::fromLatin1(name),
            [q, v](const RouterState& s, const RouteTable&) { return QVariant(s.query(q) == v); }};
}

AppRoute& extra(AppRoute& r, const char* type) {
    r.extraType = QString::fromLatin1(type);
    return r;
}

AppRoute& wrapped(AppRoute& r, QStringList wrappers) {
    r.wrappers = std::move(wrappers);
    return r;
}

}  // namespace route_rows

std::vector<AppRoute> appRouteList(const RouteGroups& groups) {
    std::vector<AppRoute> all;
    all.reserve(160);
    route_rows::addStartAccountMoneyDealsRows(all);
    route_rows::addChatRows(all);
    route_rows::addReelsActivationRows(all);
    route_rows::addWorkspaceRows(all);
    // The number decides the final order, whatever order the areas were added in; rows with equal
    // numbers keep the order they were added.
    std::stable_sort(all.begin(), all.end(), [](const AppRoute& a, const AppRoute& b) { return a.number < b.number; });
    std::vector<AppRoute> out;
    out.reserve(all.size());
    for (AppRoute& r : all) {
        // A row outside the "always" group needs its own flag: a chatCalls row stays only when
        // groups.chatCalls is true, whatever the other flags say.
        const bool present = r.group == RouteGroup::always ||
                             (r.group == RouteGroup::nonProduction && groups.nonProduction) ||
                             (r.group == RouteGroup::additionalEsimLine && groups.additionalEsimLine) ||
                             (r.group == RouteGroup::chatCalls && groups.chatCalls);
        if (present) out.push_back(std::move(r));
    }
    return out;
}
