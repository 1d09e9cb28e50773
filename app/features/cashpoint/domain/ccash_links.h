#pragma once

// Pay links: a short link the point sends a customer, who pays the point through it. The
// records read from the links replies, the requests' enums and what the page says of a link.

#include <QColor>
#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

namespace ccash {

enum class LinkTab { all, active, paid, expired, cancelled };
enum class LinkType { singleUse, open, debt };
QString wireOf(LinkTab t);
QString wireOf(LinkType t);

struct CcashLifetimeStats {
    qint64 qrTotal = 0;
    qint64 qrCompleted = 0;
    QString totalReceived = QStringLiteral("0");
    QString platformFee = QStringLiteral("0");
    qint64 linksTotal = 0;
    qint64 linksActive = 0;
    static CcashLifetimeStats read(const json::Object& o);
};

struct LinksSummary {
    qint64 activeLinks = 0;
    qint64 expiringSoon = 0;
    QString collectedViaLinksMinor = QStringLiteral("0");
    qint64 unsettledAttempts = 0;
    static LinksSummary read(const json::Object& o);
};

struct CcashLink {
    QString id;
    QString linkType;
    QString status;
    std::optional<QString> shortUrl;
    std::optional<QString> amountMinor;
    std::optional<QString> description;
    std::optional<QString> customerName;
    std::optional<QString> paidTotalMinor;
    std::optional<qint64> paidCount;
    std::optional<QString> expiresAt;
    std::optional<QString> archivedAt;
    bool isActive() const { return status == QLatin1String("ACTIVE") && !archivedAt; }
    bool isOpenAmount() const { return linkType == QLatin1String("OPEN"); }
    static CcashLink read(const json::Object& o);
};

struct LinkShare {
    QString whatsappText;
    static LinkShare read(const json::Object& o);
};

struct LinkPayment {
    QString grossMinor = QStringLiteral("0");
    QString feeMinor = QStringLiteral("0");
    QString netMinor = QStringLiteral("0");
    bool settled = false;
    std::optional<QString> channel;
    std::optional<QString> createdAt;
    static LinkPayment read(const json::Object& o);
};

struct NewLink {
    LinkType linkType = LinkType::singleUse;
    std::optional<qint64> amountMinor;
    std::optional<QString> description;
    std::optional<QString> customerPhone;
    json::Object body() const;
};

// --- What the page says of a link (in the runtime language) ---

QString linkStatusLabel(const QString& status);
// The tone of the meta line: none for the secondary text colour.
std::optional<QColor> linkTone(const CcashLink& link);
QString linkTitle(const CcashLink& link);
QString linkAmountText(const CcashLink& link);
// "Paid · Paid 1 times · Valid until 2025-05-01"
QString linkMetaLine(const CcashLink& link);
// `paidTotalMinor` read as a whole number of any size is above zero.
bool linkHasCollected(const CcashLink& link);
// The payment's "channel · date" line.
QString linkPaymentMeta(const LinkPayment& p);

// What sharing a link does: the server's text to the share sheet, else its short link to
// the clipboard, else nothing to share.
struct LinkShareStep {
    enum class Kind { shareText, copyUrl, nothing } kind = Kind::nothing;
    QString text;
};
LinkShareStep linkShareStep(const LinkShare& share, const CcashLink& link);

}  // namespace ccash
