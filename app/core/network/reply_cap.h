#pragma once

#include <QtGlobal>

#include <memory>

class QNetworkReply;

// Realtime chat events are small records; a websocket message or frame above this closes
// the connection before it is held in memory.
inline constexpr qint64 kRealtimeMessageCapBytes = 512LL * 1024;

// The cap on what one reply may bring in: past `capBytes` (by its Content-Length or by the
// bytes that arrived) the reply is aborted at once, so memory stays near the cap whatever
// the peer sends. The flag turns true when that happened; the caller then fails the
// request as a bad reply. A cap of 0 or less watches nothing.
std::shared_ptr<bool> capReplyBytes(QNetworkReply* reply, qint64 capBytes);
