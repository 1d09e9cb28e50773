#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/router/deep_links.h"
#include "app/core/router/pending_links.h"
#include "app/core/router/router_inputs.h"

class RouteTable;
class SharedLinkStore;

// The home location of each window kind.
QString windowHome(AppWindow window);

// The router's redirect: first outside links become in-app locations, then the sign-in
// rules apply. Gives the location to go to instead, or nothing to show the one asked.
class AppRedirect {
public:
    struct Inputs {
        AppWindow window = AppWindow::main;
        std::function<AuthStatus()> status;
        std::function<bool()> canShowChatClubs;
        std::function<std::optional<QString>(const QMap<QString, QString>&)> resolvePush;
        std::function<void(const QString&)> markSharedReel;
        std::shared_ptr<SharedLinkStore> sharedLinks;  // may be null
        std::shared_ptr<PendingReelLink> pendingReel;
        std::shared_ptr<PendingChatLink> pendingChat;
        std::shared_ptr<const RouteTable> table;  // checks push destinations
        QStringList sampleOfferIds;               // "dev" only
    };

    explicit AppRedirect(Inputs inputs);

    std::optional<QString> operator()(const QUrl& uri) const;

    const Inputs& inputs() const { return in_; }

private:
    void remember(const QUrl& uri, const QString& path) const;
    std::optional<QString> signInRule(AuthStatus status, const QString& path) const;

    Inputs in_;
    OutsideLinkContext outside_;
    mutable std::optional<AuthStatus> lastStatus_;  // as the previous pass saw it
};
