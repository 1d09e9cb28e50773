#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "app/core/network/http_types.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// A request that must reach the server exactly as often as the caller sends it: Qt re-sends a
// request on its own when a connection closes before the reply (a kept-alive one above all),
// which for a money write is a second payment the flow never scheduled.
void markMoneyWrite(HttpRequest& request);
bool isMarkedMoneyWrite(const HttpRequest& request);

// Sends a marked request on a fresh connection of its own, with a body Qt cannot read a
// second time: a dropped connection then fails the request (no reply) instead of sending it
// again. The connection goes with the reply. In the network library (network_backend.h).
QNetworkReply* sendMoneyWriteOnce(QNetworkRequest request, const QByteArray& method, const QByteArray& body);

// Whether a money write left the client: the money-write step asks it to tell a write that sent
// nothing (the money-exit prompt closed or absent, a keyless write refused) from one whose answer
// was lost. A key names the write; a keyless one is only counted.
QString moneyKeyOf(const HttpRequest& request);
void noteMoneyWriteLeft(const HttpRequest& request);
void noteMoneyWriteStopped(const HttpRequest& request);
bool moneyKeyLeft(const QString& key);
bool moneyKeyStopped(const QString& key);
quint64 keylessMoneyWritesStopped();
// The step is done with the key: its notes go.
void forgetMoneyKeyNotes(const QString& key);
// Awaited with its key each time a keyed request is about to leave the client (where a key's
// window starts, and where the money intents write it ahead to the protected store), while the
// returned token lives. A watch that throws keeps the request from leaving.
std::shared_ptr<void> watchMoneyKeysLeaving(std::function<QCoro::Task<>(QString key)> leaving);
// The client's last step before a keyed request's bytes go: every watch is awaited, then the
// request is noted as left. A watch that threw stops it (noted as stopped), and it fails as the
// client's own `HttpFailure` (kind Unknown, the watch's words): nothing left.
QCoro::Task<> moneyWriteLeaving(HttpRequest request);
