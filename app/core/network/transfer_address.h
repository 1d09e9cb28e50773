#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// Addresses a server hands out for moving bytes: presigned uploads and downloads,
// thumbnails, pictures of people. Every feature checks them here before a byte leaves or
// a request starts: https with a host, nothing else (a plain http address would carry the
// user's files, or tell where they are, to anyone on the way). Tests against a loopback
// server inject their own check.
using TransferAddressCheck = std::function<bool(const QString& url)>;

// An address that may not be used for a transfer.
class RefusedTransferAddress : public std::runtime_error {
public:
    RefusedTransferAddress() : std::runtime_error("refused transfer address") {}
};

// https with a host (surrounding blanks ignored).
bool isHttpsTransferAddress(const QString& url);
// The check of the application: isHttpsTransferAddress.
TransferAddressCheck httpsTransfersOnly();
// What `check` says, or isHttpsTransferAddress when it is empty.
bool allowsTransfer(const TransferAddressCheck& check, const QString& url);
// Throws RefusedTransferAddress unless allowsTransfer.
void requireTransferAddress(const TransferAddressCheck& check, const QString& url);
