#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/router/route_table.h"

class QWidget;

// One page of the router's stack: the location it shows and the route it matched, or
// why it shows none.
struct RouterEntry {
    enum class Error { none, notFound, tooManyRedirects };
    quint64 id = 0;  // unique per navigation, so a view can tell pages apart
    RouterState state;
    const AppRoute* route = nullptr;
    const RouteTable* routeTable = nullptr;
    Error error = Error::none;
    // A page pushed without a route (pushPage): it makes the page whenever the view builds it
    // (again after a language switch); the entry keeps the location of the page beneath.
    std::function<QWidget*()> page;
};

// The application's router: a flat route table, one redirect for every location, and a
// stack of pages. `go` replaces the stack, `push` adds a page on top and `pop` removes
// it. `refresh` re-runs the redirect for the current location (the sign-in status
// changed).
class AppRouter : public QObject {
    Q_OBJECT
public:
    using Redirect = std::function<std::optional<QString>(const QUrl& uri)>;
    static constexpr int defaultRedirectLimit = 5;

    AppRouter(std::shared_ptr<const RouteTable> table, Redirect redirect, const QString& initialLocation,
              int redirectLimit = defaultRedirectLimit, QObject* parent = nullptr);

    void go(const QString& location, std::any extra = {});
    void push(const QString& location, std::any extra = {});
    // By route name; false (and no navigation) when the name or a parameter is missing.
    bool goNamed(const QString& name, const QHash<QString, QString>& params = {},
                 const QList<QPair<QString, QString>>& query = {}, std::any extra = {});
    bool pushNamed(const QString& name, const QHash<QString, QString>& params = {},
                   const QList<QPair<QString, QString>>& query = {}, std::any extra = {});
    // A page that has no route (a feature's own page, such as the chat's stand-ins): it goes on
    // top like a pushed location, and back takes it away; the location stays the one beneath.
    void pushPage(std::function<QWidget*()> build);
    bool canPop() const { return stack_.size() > 1; }
    void pop();

    // The redirect and the route match of one location, without navigating.
    RouterEntry resolve(const QString& location, std::any extra = {}) const;

    const std::vector<RouterEntry>& stack() const { return stack_; }
    const RouterEntry& current() const { return stack_.back(); }
    QString currentLocation() const { return current().state.location; }
    // The path of the current location ("" when it has none).
    QString currentPath() const;
    const RouteTable& table() const { return *table_; }
    std::shared_ptr<const RouteTable> sharedTable() const { return table_; }

    // Called with the current path after every change; what it throws is swallowed.
    void setLocationListener(std::function<void(const QString& path)> listener);
    // After a refresh lands on a location, names the page to put beneath it (nothing: it stands
    // alone), so a page remembered across a sign-in keeps a way back.
    void setRootBelow(std::function<std::optional<QString>(const QString& landed)> below);

public Q_SLOTS:
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void publish();

    std::shared_ptr<const RouteTable> table_;
    Redirect redirect_;
    int redirectLimit_;
    std::vector<RouterEntry> stack_;
    mutable quint64 nextId_ = 1;
    std::function<void(const QString&)> listener_;
    std::function<std::optional<QString>(const QString&)> rootBelow_;
};
