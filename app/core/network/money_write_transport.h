#pragma once

#include <QByteArray>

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
