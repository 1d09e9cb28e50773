/*
 * Enforces the byte cap while a reply's body streams in, either into CappedReply::body or piece by
 * piece into a sink. capReplyBytes connects handlers that share one state with the caller, and
 * takeBody collects the tail once the reply has ended. A declared length can end a reply early;
 * the running count covers replies that declare none.
 */
#include "app/core/network/reply_cap.h"

#include <QNetworkReply>

namespace {
constexpr qint64 kReplyReadAheadBytes = 256 * 1024;
}

QByteArray CappedReply::takeBody(QNetworkReply* reply) {
    if (sink) {
        // After a cut-off or a refusal the sink must be given nothing more.
        if (reply && reply->isOpen() && !tooLarge && !sinkRefused) {
            const QByteArray rest = reply->readAll();
            if (!rest.isEmpty() && !sink(rest)) sinkRefused = true;
        }
        return {};
    }
    QByteArray all = std::move(body);
    // Leaves the member empty for certain after the move, so a second call cannot return the same
    // bytes again.
    body.clear();
    // A reply that failed before any byte came is closed: nothing more to read.
    if (reply && reply->isOpen()) all += reply->readAll();
    return all;
}

std::shared_ptr<CappedReply> capReplyBytes(QNetworkReply* reply, qint64 capBytes, std::function<bool(const QByteArray&)> sink) {
    auto capped = std::make_shared<CappedReply>();
    capped->sink = std::move(sink);
    if (reply && capped->sink) {
        // Pieces go on as they come; nothing of the body is held here.
        reply->setReadBufferSize(kReplyReadAheadBytes);
        // The handlers share ownership, so the state lasts as long as the reply even if the caller
        // drops its pointer.
        const std::shared_ptr<CappedReply> state = capped;
        QObject::connect(reply, &QIODevice::readyRead, reply, [reply, capBytes, state] {
            if (state->tooLarge || state->sinkRefused) return;
            const QByteArray piece = reply->readAll();
            state->received += piece.size();
            // The piece that crosses the cap is not handed on: with a cap of 100 and 90 already
            // received, a piece of 20 makes 110 and ends the reply. Exactly 100 passes.
            if (capBytes > 0 && state->received > capBytes) state->tooLarge = true;
            else if (!state->sink(piece)) state->sinkRefused = true;
            if ((state->tooLarge || state->sinkRefused) && !reply->isFinished()) reply->abort();
        });
        if (capBytes > 0)
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, capBytes, state] {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid() && length.toLongLong() > capBytes && !state->tooLarge && !reply->isFinished()) {
                    state->tooLarge = true;
                    reply->abort();
                }
            });
        return capped;
    }
    if (!reply || capBytes <= 0) return capped;
    reply->setReadBufferSize(kReplyReadAheadBytes);
    const std::shared_ptr<CappedReply> state = capped;
    auto cutOff = [reply, state] {
        if (state->tooLarge || reply->isFinished()) return;
        // Set before abort(), which emits finished() at once: handlers of that signal must already
        // see the flag.
        state->tooLarge = true;
        state->body.clear();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, capBytes, cutOff] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > capBytes) cutOff();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, capBytes, state, cutOff] {
        if (state->tooLarge) return;
        // Reading also empties Qt's bounded buffer; left full, it would stall the download.
        state->body += reply->readAll();
        if (state->body.size() > capBytes) cutOff();
    });
    return capped;
}
