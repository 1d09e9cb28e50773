#pragma once

// The code that speaks through Qt Network lives in data/app_network.so (the sources named
// *_network_backend.cpp), loaded by the first exchange: a start that sends nothing maps
// neither Qt Network nor what it pulls in (Kerberos, libproxy, the proxy and TLS layers).
// Each object below is one set of connections (one QNetworkAccessManager), made on the UI
// thread. The functions that give them load the library and throw
// loader::OnDemandLibraryMissing when it cannot be loaded.

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_types.h"

// The API client's transport: redirects only within the request's origin, time-outs and the
// reply cap as the options and the request say, a marked money write on a connection of its
// own. The reply comes back with whatever status it has; a time-out, a cancel, a reply past
// the cap, a refused redirect or a failed connection throws HttpFailure.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    // The exchange must outlive the task.
    virtual QCoro::Task<HttpResponse> send(HttpOptions options, HttpRequest request) = 0;
};

// Plain transfers to addresses the caller has checked: no base address, no session, redirects
// only to addresses as safe. Anything but a 2xx reply within the cap throws HttpFailure (a
// reply past the cap as a bad reply, a time-out as a receive time-out).
class PlainTransfers {
public:
    virtual ~PlainTransfers() = default;
    // The transfers must outlive the tasks.
    virtual QCoro::Task<QByteArray> get(QString url, int timeoutMs, qint64 capBytes) = 0;
    // The same GET with the body handed to `sink` piece by piece as it arrives, none of it
    // held here (a large file goes straight to disk); a false answer aborts as a bad reply.
    virtual QCoro::Task<> getInto(QString url, int timeoutMs, qint64 capBytes, std::function<bool(const QByteArray&)> sink) = 0;
    // PUT with "content-length" set to the byte count, `progress` (may be empty) told as each
    // chunk of `chunkBytes` goes out.
    virtual QCoro::Task<> put(QString url, QByteArray bytes, QString contentType, std::function<void(qint64, qint64)> progress,
                              qint64 chunkBytes, int timeoutMs) = 0;
    // Ends every transfer on its way at once: each task ends by throwing HttpFailure
    // (cancelled), and the host lookups their connections still waited for are withdrawn.
    virtual void cancelAll() = 0;
};

std::shared_ptr<HttpExchange> makeHttpExchange();
// Whether the library is loaded in this process.
bool networkBackendLoaded();
// The process's one set of plain transfers (pictures, presigned files, downloads), made by the
// first call. When the application object ends, its transfers still on the way are cancelled
// and it is let go; a process that ends without ending its application object keeps it to the
// last (its statics would go after Qt Network's own). One for each cache was a manager and a
// network thread each, and the last fetch of a cache already gone freed its manager from inside
// its own reply's signal, under the reply that was still telling its end.
std::shared_ptr<PlainTransfers> plainTransfers();
