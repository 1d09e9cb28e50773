#pragma once

#include <QString>

// The product's public web hosts: links to them open pages inside the application.
namespace web_hosts {
// Deal, contract, profile, showroom, rating, reel and vault-share links.
inline const QString publicWeb = QStringLiteral("corvelpay.com");
// Reel links only.
inline const QString reelsWeb = QStringLiteral("zenvar.com");
// The creator market, as the bare domain or its "www" host.
inline const QString creatorMarket = QStringLiteral("dravel.com");
inline const QString creatorMarketWww = QStringLiteral("www.dravel.com");
}  // namespace web_hosts
