#include "app/core/network/reply_cap.h"

#include <QNetworkReply>

namespace {
constexpr qint64 kReplyReadAheadBytes = 256 * 1024;
}

QByteArray CappedReply::takeBody(QNetworkReply* reply) {
    QByteArray all = std::move(body);
    body.clear();
    if (reply) all += reply->readAll();
    return all;
}

std::shared_ptr<CappedReply> capReplyBytes(QNetworkReply* reply, qint64 capBytes) {
    auto capped = std::make_shared<CappedReply>();
    if (!reply || capBytes <= 0) return capped;
    reply->setReadBufferSize(kReplyReadAheadBytes);
    const std::shared_ptr<CappedReply> state = capped;
    auto cutOff = [reply, state] {
        if (state->tooLarge || reply->isFinished()) return;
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
        state->body += reply->readAll();
        if (state->body.size() > capBytes) cutOff();
    });
    return capped;
}
