#pragma once

#include <QObject>
#include <QPointer>

#include "app/core/router/app_router.h"

// Fires `left` once the page pushed as `entryId` is no longer on the router's stack.
class ContractPageLeftWatcher : public QObject {
    Q_OBJECT
public:
    ContractPageLeftWatcher(AppRouter* router, quint64 entryId) : router_(router), entryId_(entryId) {
        connect(router, &AppRouter::changed, this, &ContractPageLeftWatcher::check);
        connect(router, &QObject::destroyed, this, &ContractPageLeftWatcher::left);
    }
Q_SIGNALS:
    void left();

private:
    void check() {
        if (!router_) return;
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        Q_EMIT left();
    }
    QPointer<AppRouter> router_;
    quint64 entryId_;
};
