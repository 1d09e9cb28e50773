/*
 * Moves bytes to and from presigned addresses over a network access that is fetched from the
 * process on first use. Both transfers go the same way: check the address, obtain the transfers,
 * wait for the result under one shared timeout.
 */
#include "app/features/chat/data/presigned_transfer.h"

#include "app/core/network/network_backend.h"

struct PresignedTransferClient::Core {
    TransferAddressCheck check;
    std::shared_ptr<PlainTransfers> net;  // the process's, taken by the first transfer

    PlainTransfers& transfers() {
        if (!net) net = plainTransfers();
        return *net;
    }
};

namespace {
constexpr int kPresignedTimeoutMs = 30000;
}  // namespace

PresignedTransferClient::PresignedTransferClient(TransferAddressCheck check) : core_(std::make_shared<Core>()) {
    core_->check = std::move(check);
}

PresignedTransferClient::~PresignedTransferClient() = default;

QCoro::Task<> PresignedTransferClient::put(QString url, QByteArray bytes, QString contentType,
                                           std::function<void(qint64, qint64)> progress, qint64 chunkBytes) {
    // The coroutine holds its own reference to the core, so the network access stays alive even if
    // the client is destroyed while the transfer waits.
    auto core = core_;
    requireTransferAddress(core->check, url);
    PlainTransfers& net = core->transfers();
    co_await net.put(std::move(url), std::move(bytes), std::move(contentType), std::move(progress), chunkBytes, kPresignedTimeoutMs);
}

QCoro::Task<QByteArray> PresignedTransferClient::get(QString url, qint64 maxBytes) {
    auto core = core_;
    requireTransferAddress(core->check, url);
    PlainTransfers& net = core->transfers();
    co_return co_await net.get(std::move(url), kPresignedTimeoutMs, maxBytes);
}
