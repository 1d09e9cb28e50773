#pragma once

#include <QObject>
#include <QPointer>

#include "app/core/router/app_router.h"

// Fires `left` once, when the page pushed as `entryId` is no longer on the router's stack
// (or the router goes). Once only: a coroutine waiting on `left` hears it through a queued
// call, and a second call queued behind the first would reach a waiter the first one ended.
class PageLeftWatcher : public QObject {
    Q_OBJECT
public:
    PageLeftWatcher(AppRouter* router, quint64 entryId) : router_(router), entryId_(entryId) {
        connect(router, &AppRouter::changed, this, &PageLeftWatcher::check);
        connect(router, &QObject::destroyed, this, &PageLeftWatcher::leave);
    }
Q_SIGNALS:
    void left();

private:
    void check() {
        if (!router_) return;
        for (const RouterEntry& e : router_->stack())
            if (e.id == entryId_) return;
        leave();
    }
    void leave() {
        if (gone_) return;
        gone_ = true;
        if (router_) disconnect(router_, nullptr, this, nullptr);
        Q_EMIT left();
    }
    QPointer<AppRouter> router_;
    quint64 entryId_;
    bool gone_ = false;
};
