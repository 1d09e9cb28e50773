#pragma once

// The note editor's reading of a link's page: its own connections (no cookies, no session),
// each redirect followed by hand and checked. In the network library (core/network/network_backend.h).
// The rules come with it: the editor passes them through.

#include <QByteArray>
#include <QUrl>

#include <qcoro/qcorotask.h>

struct VaultLinkRules {
    // Loopback and private-range hosts are refused unless a test lifts it.
    bool allowPrivateHosts = false;
    int maxRedirects = 5;
};

class VaultLinkWeb {
public:
    virtual ~VaultLinkWeb() = default;
    // As vaultLinkAllowed.
    virtual QCoro::Task<bool> allowed(QUrl url, VaultLinkRules rules) = 0;
    // One GET of at most `cap` bytes (the first 400 kB when `ranged`), over at most the rules'
    // redirects; throws std::runtime_error when refused or failed.
    virtual QCoro::Task<QByteArray> get(QUrl url, VaultLinkRules rules, bool ranged, qint64 cap) = 0;
};

// The one of this process, loading the network library on first use (throws
// loader::OnDemandLibraryMissing when it cannot).
VaultLinkWeb& vaultLinkWeb();
