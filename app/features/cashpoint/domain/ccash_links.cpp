/*
 * Turns the JSON replies about pay links into plain records, builds the request body for a new
 * link, and derives the texts, colours and share action shown for a link. Data goes one way: a
 * read function fills a record from a JSON object, and the free functions further down work from
 * that record alone. Nothing is kept between calls. Minor-unit amounts from replies stay as text
 * throughout, so a long total is not squeezed into a 64-bit integer.
 */
#include "app/features/cashpoint/domain/ccash_links.h"

#include <QStringList>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/domain/ccash_records.h"

namespace ccash {

namespace {

// A missing key and a value of another type both give an empty object, so callers can read nested
// fields without checking the section first.
json::Object linksObjectAt(const json::Object& o, const char* key) {
    const json::Value* v = o.find(key);
    return v && v->isObject() ? v->toObject() : json::Object();
}

// Keeps an absent count apart from a count of zero, which the plain strictTruncated calls with 0
// as their last argument do not offer their callers.
std::optional<qint64> strictCountOrNone(const json::Object& o, const char* key) {
    const json::Value* v = firstPresent(o, {key});
    if (!v) return std::nullopt;
    return strictTruncated(o, key, 0);
}

}  // namespace

QString wireOf(LinkTab t) {
    switch (t) {
    case LinkTab::all: return QStringLiteral("all");
    case LinkTab::active: return QStringLiteral("active");
    case LinkTab::paid: return QStringLiteral("paid");
    case LinkTab::expired: return QStringLiteral("expired");
    case LinkTab::cancelled: return QStringLiteral("cancelled");
    }
    // Reached only if the value matches no enumerator. The switch has no default label, so
    // compilers can warn when a new tab is added without a wire name.
    return QStringLiteral("all");
}

QString wireOf(LinkType t) {
    switch (t) {
    case LinkType::singleUse: return QStringLiteral("SINGLE_USE");
    case LinkType::open: return QStringLiteral("OPEN");
    case LinkType::debt: return QStringLiteral("DEBT");
    }
    return QStringLiteral("SINGLE_USE");
}

CcashLifetimeStats CcashLifetimeStats::read(const json::Object& o) {
    const json::Object qr = linksObjectAt(o, "qr");
    const json::Object links = linksObjectAt(o, "links");
    CcashLifetimeStats s;
    s.qrTotal = lenientInt(qr, "total");
    s.qrCompleted = lenientInt(qr, "completed");
    s.totalReceived = textForm(qr, {"totalReceived"}, QStringLiteral("0"));
    s.platformFee = textForm(qr, {"platformFee"}, QStringLiteral("0"));
    s.linksTotal = lenientInt(links, "total");
    s.linksActive = lenientInt(links, "active");
    (void)lenientInt(links, "totalUses");
    return s;
}

LinksSummary LinksSummary::read(const json::Object& o) {
    LinksSummary s;
    s.activeLinks = strictTruncated(o, "activeLinks", 0);
    s.expiringSoon = strictTruncated(o, "expiringSoon", 0);
    s.collectedViaLinksMinor = textForm(o, {"collectedViaLinksMinor"}, QStringLiteral("0"));
    s.unsettledAttempts = strictTruncated(o, "unsettledAttempts", 0);
    (void)strictTruncated(o, "debtLinksPaid", 0);
    return s;
}

CcashLink CcashLink::read(const json::Object& o) {
    CcashLink l;
    l.id = textForm(o, {"linkId", "id"}, QString());
    // Type and status stay as wire text instead of becoming enums, so a value unknown here
    // survives reading and can still be displayed by linkStatusLabel.
    l.linkType = strictText(o, {"linkType"}).value_or(QString());
    l.status = strictText(o, {"status"}).value_or(QString());
    l.shortUrl = strictText(o, {"shortUrl"});
    l.amountMinor = textForm(o, {"amountMinor"});
    l.description = strictText(o, {"description"});
    l.customerName = strictText(o, {"customerName"});
    l.paidTotalMinor = textForm(o, {"paidTotalMinor"});
    l.paidCount = strictCountOrNone(o, "paidCount");
    l.expiresAt = textForm(o, {"expiresAt"});
    l.archivedAt = textForm(o, {"archivedAt"});
    // Read for their types only; the page shows none of them.
    (void)strictTruncated(o, "currentUses", 0);
    (void)strictTruncated(o, "maxUses", 0);
    (void)textForm(o, {"minAmountMinor"});
    (void)textForm(o, {"maxAmountMinor"});
    (void)textForm(o, {"debtRemainingMinor"});
    (void)textForm(o, {"lastUsedAt"});
    (void)strictText(o, {"internalNote"});
    return l;
}

LinkShare LinkShare::read(const json::Object& o) {
    LinkShare s;
    s.whatsappText = strictText(o, {"whatsappText"}).value_or(QString());
    const json::Object card = linksObjectAt(o, "chatCard");
    (void)strictText(card, {"shortUrl", "url"});
    return s;
}

// Gross, fee and net are read independently; none is computed from the other two, so a missing one
// becomes "0" even when the others are present.
LinkPayment LinkPayment::read(const json::Object& o) {
    LinkPayment p;
    p.grossMinor = textForm(o, {"grossMinor"}, QStringLiteral("0"));
    p.feeMinor = textForm(o, {"feeMinor"}, QStringLiteral("0"));
    p.netMinor = textForm(o, {"netMinor"}, QStringLiteral("0"));
    p.settled = flag(o, {"settled"});
    p.channel = strictText(o, {"channel"});
    p.createdAt = textForm(o, {"createdAt"});
    (void)textForm(o, {"eventId"}, QString());
    return p;
}

// Unset optionals are left out of the body entirely, not sent as null. An open link with nothing
// else set gives just linkType "OPEN".
json::Object NewLink::body() const {
    json::Object b{{QStringLiteral("linkType"), wireOf(linkType)}};
    if (amountMinor) b.insert(QStringLiteral("amountMinor"), json::Value(*amountMinor));
    if (description) b.insert(QStringLiteral("description"), *description);
    if (customerPhone) b.insert(QStringLiteral("customerPhone"), *customerPhone);
    return b;
}

QString linkStatusLabel(const QString& status) {
    if (status == QLatin1String("ACTIVE")) return tr2(QStringLiteral("فعّال"), QStringLiteral("Active"));
    if (status == QLatin1String("COMPLETED")) return tr2(QStringLiteral("مدفوع"), QStringLiteral("Paid"));
    if (status == QLatin1String("EXPIRED")) return tr2(QStringLiteral("انتهى"), QStringLiteral("Expired"));
    if (status == QLatin1String("CANCELLED")) return tr2(QStringLiteral("ملغى"), QStringLiteral("Cancelled"));
    // An unrecognised status is shown as it came, untranslated.
    return status;
}

std::optional<QColor> linkTone(const CcashLink& link) {
    // Must come first: an archived link is muted whatever its status, so an archived COMPLETED
    // link does not get the done colour.
    if (link.archivedAt) return domain_look::textMuted();
    if (link.status == QLatin1String("COMPLETED")) return QColor::fromRgba(domain_look::kDone);
    if (link.status == QLatin1String("EXPIRED") || link.status == QLatin1String("CANCELLED")) return QColor::fromRgba(0xFFE26B6B);
    return std::nullopt;
}

QString linkTitle(const CcashLink& link) {
    // Only presence is tested, so a description that is present but blank still wins over the
    // customer name.
    if (link.description) return *link.description;
    if (link.customerName) return *link.customerName;
    return tr2(QStringLiteral("رابط دفع"), QStringLiteral("Payment link"));
}

QString linkAmountText(const CcashLink& link) {
    // An OPEN link that carries an amount shows that amount; the wording is only for one without.
    if (link.isOpenAmount() && !link.amountMinor) return tr2(QStringLiteral("المبلغ مفتوح"), QStringLiteral("Open amount"));
    return moneyFromMinor(link.amountMinor);
}

QString linkMetaLine(const CcashLink& link) {
    QStringList parts{linkStatusLabel(link.status)};
    if (link.archivedAt) parts << tr2(QStringLiteral("مؤرشف"), QStringLiteral("Archived"));
    // Skips both an unknown count and zero. An archived COMPLETED link with paidCount 2 and no
    // expiry reads "Paid · Archived · Paid 2 times".
    if (link.paidCount && *link.paidCount > 0)
        parts << tr2(QStringLiteral("دُفع ") + QString::number(*link.paidCount) + QStringLiteral(" مرّة"),
                     QStringLiteral("Paid ") + QString::number(*link.paidCount) + QStringLiteral(" times"));
    if (link.expiresAt) parts << tr2(QStringLiteral("صالح حتى "), QStringLiteral("Valid until ")) + datePart(*link.expiresAt);
    return parts.join(QStringLiteral(" · "));
}

bool linkHasCollected(const CcashLink& link) {
    if (!link.paidTotalMinor) return false;
    // Any length of digits: above zero when a digit other than 0 is present.
    const QString t = link.paidTotalMinor->trimmed();
    if (t.isEmpty()) return false;
    // This pass must finish before the next one looks for a non-zero digit, otherwise "5x" would
    // count as collected. Signs and decimal points are rejected too, so "-5" and "12.5" give
    // false.
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    // Leading zeros do no harm: "0050" gives true at the 5, while "000" runs through and gives
    // false.
    for (QChar ch : t)
        if (ch != QLatin1Char('0')) return true;
    return false;
}

QString linkPaymentMeta(const LinkPayment& p) {
    QStringList parts;
    if (p.channel) parts << channelLabelOfWire(*p.channel);
    if (p.createdAt) parts << datePart(*p.createdAt);
    return parts.join(QStringLiteral(" · "));
}

LinkShareStep linkShareStep(const LinkShare& share, const CcashLink& link) {
    // Trimming is only for the test; the text is handed on with its own whitespace. A reply
    // without the text falls through to the short link.
    if (!share.whatsappText.trimmed().isEmpty()) return {LinkShareStep::Kind::shareText, share.whatsappText};
    if (link.shortUrl) return {LinkShareStep::Kind::copyUrl, *link.shortUrl};
    return {};
}

}  // namespace ccash
