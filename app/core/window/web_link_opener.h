#pragma once

// Opening a web page in the user's browser from a window's bar. The browser is the
// platform's to reach; core owns this small interface and the platform module fills it.

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

#include "app/core/di/provider.h"

class WebLinkOpener {
public:
    virtual ~WebLinkOpener() = default;
    // True when a browser took the link.
    virtual QCoro::Task<bool> openWebLink(QUrl url) = 0;
};

// A container without the platform module opens nothing.
extern const di::Provider<std::shared_ptr<WebLinkOpener>> webLinkOpenerProvider;
