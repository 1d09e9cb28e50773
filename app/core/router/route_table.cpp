/*
 * Matches encoded paths against an ordered list of routes, builds the page request for a matched
 * route, and turns route names back into locations. The constructor splits each pattern once into
 * compiled_, which runs parallel to routes_: index i means the same route in both, and byName_
 * stores such indexes. Matching walks the list from the front, so order decides between
 * overlapping patterns. The pointers handed out lead into routes_ and are valid only while the
 * table lives.
 */
#include "app/core/router/route_table.h"

#include <QRegularExpression>

#include "app/core/config/app_config.h"
#include "app/core/router/location_uri.h"

PageRequest AppRoute::request(const RouterState& state, const RouteTable& table) const {
    PageRequest r;
    r.routeName = name;
    r.page = page;
    r.wrappers = wrappers;
    r.extraType = extraType;
    r.extra = state.extra;
    // The arguments keep the order of the rules, and adjust runs after them so that it can change
    // the finished request. A rule without a read function would throw here.
    for (const ArgRule& a : args) r.args.append(PageArg{a.name, a.read(state, table)});
    if (adjust) adjust(state, r);
    return r;
}

RouteTable::RouteTable(std::vector<AppRoute> routes) : routes_(std::move(routes)) {
    compiled_.reserve(routes_.size());
    for (size_t i = 0; i < routes_.size(); ++i) {
        std::vector<Segment> segs;
        // Skipping empty parts turns the pattern "/" into zero segments, which is also what match
        // makes of the path "/".
        const QStringList parts = routes_[i].path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& p : parts) {
            if (p.startsWith(QLatin1Char(':'))) segs.push_back({p.mid(1), true});
            else segs.push_back({p.toLower(), false});
        }
        compiled_.push_back(std::move(segs));
        // With a repeated name the later route replaces the earlier one here, whereas match
        // prefers the earlier route.
        if (!routes_[i].name.isEmpty()) byName_.insert(routes_[i].name, i);
    }
}

std::optional<RouteMatch> RouteTable::match(const QString& rawPath) const {
    QStringView path(rawPath);
    if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
    path = path.mid(1);
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);  // "/wallet/" is "/wallet"
    QVarLengthArray<QStringView, 12> parts;
    if (!path.isEmpty()) {
        qsizetype start = 0;
        while (true) {
            const qsizetype slash = path.indexOf(QLatin1Char('/'), start);
            parts.append(path.mid(start, slash < 0 ? -1 : slash - start));
            if (slash < 0) break;
            start = slash + 1;
        }
    }
    for (size_t i = 0; i < compiled_.size(); ++i) {
        const auto& segs = compiled_[i];
        // Equal counts also keep parts[k] in range in the loops below.
        if (qsizetype(segs.size()) != parts.size()) continue;
        bool ok = true;
        for (size_t k = 0; k < segs.size() && ok; ++k) {
            const QStringView part = parts[qsizetype(k)];
            if (part.isEmpty()) ok = false;
            else if (!segs[k].parameter) ok = part.compare(segs[k].text, Qt::CaseInsensitive) == 0;
        }
        if (!ok) continue;
        RouteMatch m;
        m.route = &routes_[i];
        // Decoding comes after splitting, so an encoded slash stays inside its segment:
        // /reels/a%2Fb gives the id "a/b".
        for (size_t k = 0; k < segs.size(); ++k)
            if (segs[k].parameter)
                m.pathParameters.insert(segs[k].text, QUrl::fromPercentEncoding(parts[qsizetype(k)].toUtf8()));
        return m;
    }
    return std::nullopt;
}

const AppRoute* RouteTable::byName(const QString& name) const {
    auto it = byName_.constFind(name);
    return it == byName_.cend() ? nullptr : &routes_[*it];
}

std::optional<QString> RouteTable::locationFor(const QString& name, const QHash<QString, QString>& params,
                                               const QList<QPair<QString, QString>>& query) const {
    const AppRoute* r = byName(name);
    if (!r) return std::nullopt;
    // r points into routes_, so the subtraction gives its index, which also selects its segments.
    const auto& segs = compiled_[size_t(r - routes_.data())];
    QString path;
    // Fixed segments are taken from the pattern because compiled_ holds them in lower case.
    const QStringList original = r->path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (size_t k = 0; k < segs.size(); ++k) {
        path += QLatin1Char('/');
        if (segs[k].parameter) {
            auto it = params.constFind(segs[k].text);
            // An empty value is refused like an absent one, since match would not accept the
            // resulting empty segment.
            if (it == params.cend() || it->isEmpty()) return std::nullopt;
            path += location_uri::encodeComponent(*it);
        } else {
            path += original[qsizetype(k)];
        }
    }
    return location_uri::withQuery(path.isEmpty() ? QStringLiteral("/") : path, query);
}

bool RouteTable::isInAppLocation(const QString& location) const {
    // "//host/..." would be read as a host by a URI parser: never in-app.
    if (!location.startsWith(QLatin1Char('/')) || location.startsWith(QStringLiteral("//"))) return false;
    const QUrl uri(location, QUrl::StrictMode);
    if (!uri.isValid() || !uri.scheme().isEmpty() || !uri.host().isEmpty()) return false;
    return match(location_uri::encodedPath(uri)).has_value();
}

std::optional<QString> wellFormedAccount(const std::optional<QString>& text) {
    static const QRegularExpression pattern(QStringLiteral("\\AKX-[A-Z0-9]{3,24}\\z"));
    // Absent text becomes empty and fails the pattern, so it needs no separate case.
    const QString v = text.value_or(QString()).trimmed().toUpper();
    if (pattern.match(v).hasMatch()) return v;
    return std::nullopt;
}

RouteGroups routeGroupsFor(const AppConfig& config) {
    // The values are given by position and are all bool: swapping two would compile and silently
    // switch the wrong routes.
    return RouteGroups{config.env() != AppEnv::prod, config.additionalEsimLineEnabled(),
                       config.chatCallsEnabled()};
}
