#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Readers of outside links: the "corvelpay" URL scheme and https links of the
// product's web hosts. Each gives nothing when the URI is not of its kind.

// "corvelpay://handoff/<one or two segments>" without query or fragment.
std::optional<QString> externalHandoffLocation(const QUrl& uri);
// "/showrooms", or "/showroom/<slug>" keeping only a well-formed "offer".
std::optional<QString> externalShowroomLocation(const QUrl& uri, const QStringList& sampleOfferIds = {});
// The contract share token; empty when the link carries none.
std::optional<QString> externalContractToken(const QUrl& uri);
// The deal id of a seller-rating link; empty when the link carries none.
std::optional<QString> externalSellerRatingTradeId(const QUrl& uri);
// True when the URI has a scheme or a non-empty host.
bool isExternalLink(const QUrl& uri);

struct OutsideLinkContext {
    QString home;  // the home location of the running window
    // The push destination of a payload, when it names one.
    std::function<std::optional<QString>(const QMap<QString, QString>&)> resolvePush;
    // Remembers that a reel was opened from a share.
    std::function<void(const QString& reelId)> markSharedReel;
    // "dev" only: the samples' short offer ids, taken as they are beside the 36-character ones.
    QStringList sampleOfferIds;
};

// The in-app location an outside link leads to, in the fixed order of the readers; any
// other outside link gives home; an in-app location gives nothing.
std::optional<QString> resolveOutsideLink(const QUrl& uri, const OutsideLinkContext& context);
