/*
 * Turns a requested location into a stack entry by running the redirect until it settles and then
 * matching the route table, and tells the listener and the views after a change. The navigation
 * calls share that resolving step and differ in what they do to the stack. The constructor puts in
 * one entry and popping stops at the last, so current() has an entry to return between calls. A
 * failed match still becomes an entry, with an error in place of a route.
 */
#include "app/core/router/app_router.h"

#include <QDebug>

#include "app/core/router/location_uri.h"

AppRouter::AppRouter(std::shared_ptr<const RouteTable> table, Redirect redirect, const QString& initialLocation,
                     int redirectLimit, QObject* parent)
    : QObject(parent), table_(std::move(table)), redirect_(std::move(redirect)), redirectLimit_(redirectLimit) {
    stack_.push_back(resolve(initialLocation));
}

RouterEntry AppRouter::resolve(const QString& location, std::any extra) const {
    RouterEntry e;
    e.id = nextId_++;
    e.routeTable = table_.get();
    QString loc = location;
    int redirects = 0;
    // Each answer of the redirect is put to it again until it gives nothing or the location it was
    // asked about. With a limit of 5, five changes are followed; a sixth ends the loop with an
    // error, and the entry keeps the location the fifth one reached.
    while (redirect_) {
        std::optional<QString> next;
        try {
            next = redirect_(QUrl(loc));
        } catch (const std::exception& ex) {
            qWarning() << "router: redirect failed for" << loc << ex.what();
        }
        if (!next || *next == loc) break;
        if (++redirects > redirectLimit_) {
            e.error = RouterEntry::Error::tooManyRedirects;
            break;
        }
        loc = *next;
    }
    const QUrl uri(loc);
    e.state.uri = uri;
    e.state.location = loc;
    e.state.queryParameters = location_uri::queryParameters(uri);
    e.state.extra = std::move(extra);
    if (e.error != RouterEntry::Error::none) return e;
    // Outside links that reach this point are not in-app locations.
    std::optional<RouteMatch> m;
    if (uri.scheme().isEmpty() && uri.host().isEmpty()) m = table_->match(location_uri::encodedPath(uri));
    if (!m) {
        e.error = RouterEntry::Error::notFound;
        return e;
    }
    e.route = m->route;
    e.state.pathParameters = std::move(m->pathParameters);
    return e;
}

void AppRouter::go(const QString& location, std::any extra) {
    // Resolved before the stack is cleared, because the text passed in may belong to the entry
    // about to go.
    RouterEntry e = resolve(location, std::move(extra));
    stack_.clear();
    stack_.push_back(std::move(e));
    publish();
}

void AppRouter::push(const QString& location, std::any extra) {
    stack_.push_back(resolve(location, std::move(extra)));
    publish();
}

void AppRouter::pushPage(std::function<QWidget*()> build) {
    if (!build) return;
    RouterEntry e;
    e.id = nextId_++;
    e.routeTable = table_.get();
    // The copied state makes currentPath() answer for the page beneath; the route stays null.
    e.state = current().state;
    e.page = std::move(build);
    stack_.push_back(std::move(e));
    publish();
}

bool AppRouter::goNamed(const QString& name, const QHash<QString, QString>& params,
                        const QList<QPair<QString, QString>>& query, std::any extra) {
    auto loc = table_->locationFor(name, params, query);
    if (!loc) {
        qWarning() << "router: no location for route" << name;
        return false;
    }
    go(*loc, std::move(extra));
    return true;
}

bool AppRouter::pushNamed(const QString& name, const QHash<QString, QString>& params,
                          const QList<QPair<QString, QString>>& query, std::any extra) {
    auto loc = table_->locationFor(name, params, query);
    if (!loc) {
        qWarning() << "router: no location for route" << name;
        return false;
    }
    push(*loc, std::move(extra));
    return true;
}

void AppRouter::pop() {
    if (!canPop()) return;
    stack_.pop_back();
    publish();
}

QString AppRouter::currentPath() const {
    const QUrl& u = current().state.uri;
    return u.path(QUrl::FullyEncoded);
}

void AppRouter::refresh() {
    const RouterEntry& top = current();
    RouterEntry again = resolve(top.state.location, top.state.extra);
    // An unchanged answer leaves the whole stack in place, pushed pages included. Otherwise the
    // stack is rebuilt, and `top`, which refers into it, must not be read after the clear.
    if (again.state.location == top.state.location && again.error == top.error) return;
    stack_.clear();
    if (rootBelow_ && again.error == RouterEntry::Error::none) {
        if (auto below = rootBelow_(again.state.location); below && *below != again.state.location) {
            // The page beneath goes through the redirect too. It is left out if it fails or lands
            // on the same location, where going back would show the same page again.
            RouterEntry base = resolve(*below);
            if (base.error == RouterEntry::Error::none && base.state.location != again.state.location)
                stack_.push_back(std::move(base));
        }
    }
    stack_.push_back(std::move(again));
    publish();
}

void AppRouter::setLocationListener(std::function<void(const QString&)> listener) { listener_ = std::move(listener); }

void AppRouter::setRootBelow(std::function<std::optional<QString>(const QString&)> below) { rootBelow_ = std::move(below); }

void AppRouter::publish() {
    if (listener_) {
        try {
            listener_(currentPath());
        } catch (...) {
            // The error reporter keeps naming the previous screen.
        }
    }
    Q_EMIT changed();
}
