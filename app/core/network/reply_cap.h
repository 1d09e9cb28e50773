#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>

class QNetworkReply;

// Realtime chat events are small records; a websocket message or frame above this closes
// the connection before it is held in memory.
inline constexpr qint64 kRealtimeMessageCapBytes = 512LL * 1024;

// What a capped reply brought in: the body read so far, and whether it went past the cap.
struct CappedReply {
    bool tooLarge = false;
    QByteArray body;
    // With a sink the body is not kept: each piece goes to it as it arrives.
    std::function<bool(const QByteArray&)> sink;
    qint64 received = 0;
    bool sinkRefused = false;
    // The whole body once the reply finished: what was read as it came, then the rest
    // (empty with a sink, which has had the rest).
    QByteArray takeBody(QNetworkReply* reply);
};

// The cap on what one reply may bring in: past `capBytes` (by its Content-Length or by the
// bytes that arrived) the reply is aborted at once, so memory stays near the cap whatever
// the peer sends. The body is read as it arrives with Qt's own read-ahead bounded, since
// Qt's network thread otherwise buffers without limit while this thread is busy. When
// `tooLarge` turns true the caller fails the request as a bad reply. A cap of 0 or less
// watches nothing. In the network library (network_backend.h), like every use of a reply.
std::shared_ptr<CappedReply> capReplyBytes(QNetworkReply* reply, qint64 capBytes,
                                           std::function<bool(const QByteArray&)> sink = nullptr);
