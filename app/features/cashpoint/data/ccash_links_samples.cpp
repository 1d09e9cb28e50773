/*
 * Answers the pay link calls from a list in memory, with no network. The constructor fills links_
 * with three links; createLink and archiveLink then change that list, and the lists, counts and
 * share texts are worked out from it on each call. The start mode decides whether link-2 has been
 * paid, and the figures in the constructor, the stats, the summary and the payments must agree on
 * that. None of the methods awaits anything, so a change to links_ is not interrupted halfway.
 */
#include "app/features/cashpoint/data/ccash_links_samples.h"

#include <QDateTime>

#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/core/l10n/runtime_localizations.h"

namespace ccash {

namespace {

// Gives the UTC time that many days from now as ISO text; a negative count lies in the past. Dates
// follow the clock, so the samples do not go stale: 3 is three days ahead of the call.
QString sampleLinkDay(int days) { return QDateTime::currentDateTimeUtc().addDays(days).toString(Qt::ISODate); }

}  // namespace

CcashSampleLinks::CcashSampleLinks(Start start) : start_(start) {
    CcashLink a;
    a.id = QStringLiteral("link-1");
    a.linkType = QStringLiteral("SINGLE_USE");
    a.status = QStringLiteral("ACTIVE");
    a.shortUrl = QStringLiteral("https://pay.corvel.app/l/K7P2");
    a.amountMinor = QStringLiteral("35000");
    a.description = tr2(QStringLiteral("فاتورة كهرباء"), QStringLiteral("Electricity bill"));
    a.expiresAt = sampleLinkDay(3);
    CcashLink b;
    b.id = QStringLiteral("link-2");
    b.linkType = QStringLiteral("OPEN");
    b.shortUrl = QStringLiteral("https://pay.corvel.app/l/Q9X4");
    b.customerName = tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel"));
    if (start_ == Start::paidBefore) {
        b.status = QStringLiteral("COMPLETED");
        // Must equal the sum of the two payments in fetchPayments: 70000 + 50000 = 120000, with
        // paidCount 2.
        b.paidTotalMinor = QStringLiteral("120000");
        b.paidCount = 2;
        b.expiresAt = sampleLinkDay(-1);
    } else {
        // sent to Mona Adel, who has not paid through it yet
        b.status = QStringLiteral("ACTIVE");
        b.expiresAt = sampleLinkDay(7);
    }
    // Has no short URL, so fetchShare for link-3 ends in not_found.
    CcashLink c;
    c.id = QStringLiteral("link-3");
    c.linkType = QStringLiteral("SINGLE_USE");
    c.status = QStringLiteral("EXPIRED");
    c.amountMinor = QStringLiteral("5000");
    links_ = {a, b, c};
}

QCoro::Task<CcashLifetimeStats> CcashSampleLinks::fetchLifetimeStats() {
    CcashLifetimeStats s;
    if (start_ == Start::paidBefore) {
        s.qrTotal = 48;
        s.qrCompleted = 41;
        // The fee is half a percent of the total: 1845000 * 0.005 = 9225, the same rate as in the
        // sample payments.
        s.totalReceived = QStringLiteral("1845000");
        s.platformFee = QStringLiteral("9225");
    }
    // Counts archived links as well, since archiving stamps a link and does not remove it.
    s.linksTotal = qint64(links_.size());
    for (const CcashLink& l : links_) s.linksActive += l.isActive() ? 1 : 0;
    co_return s;
}

QCoro::Task<LinksSummary> CcashSampleLinks::fetchSummary() {
    LinksSummary s;
    for (const CcashLink& l : links_) s.activeLinks += l.isActive() ? 1 : 0;
    s.expiringSoon = 1;
    if (start_ == Start::paidBefore) {
        // The same 120000 that link-2 carries as its paid total; change them together.
        s.collectedViaLinksMinor = QStringLiteral("120000");
        s.unsettledAttempts = 1;
    }
    co_return s;
}

QCoro::Task<std::vector<CcashLink>> CcashSampleLinks::fetchLinks(LinkTab tab) {
    std::vector<CcashLink> out;
    for (const CcashLink& l : links_) {
        if (l.archivedAt) continue;
        // With paidBefore, active gives link-1, paid gives link-2, expired gives link-3 and
        // cancelled gives nothing. With nothingPaid, link-2 moves from paid to active.
        const bool keep = tab == LinkTab::all || (tab == LinkTab::active && l.status == QLatin1String("ACTIVE")) ||
                          (tab == LinkTab::paid && l.status == QLatin1String("COMPLETED")) ||
                          (tab == LinkTab::expired && l.status == QLatin1String("EXPIRED")) ||
                          (tab == LinkTab::cancelled && l.status == QLatin1String("CANCELLED"));
        if (keep) out.push_back(l);
    }
    co_return out;
}

QCoro::Task<void> CcashSampleLinks::archiveLink(QString linkId) {
    // An id that matches no link changes nothing and still completes normally. The status is kept;
    // only archivedAt hides the link from fetchLinks.
    for (CcashLink& l : links_)
        if (l.id == linkId) l.archivedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Needed although there is no value: without a co_ keyword in the body this would not be a
    // coroutine.
    co_return;
}

QCoro::Task<LinkShare> CcashSampleLinks::fetchShare(QString linkId) {
    // A link without a short URL counts as not found, just like an unknown id.
    for (const CcashLink& l : links_)
        if (l.id == linkId && l.shortUrl) co_return LinkShare{tr2(QStringLiteral("ادفع عبر CorvelPay: "), QStringLiteral("Pay with CorvelPay: ")) + *l.shortUrl};
    throw CcashException(QStringLiteral("not_found"));
}

QCoro::Task<std::vector<LinkPayment>> CcashSampleLinks::fetchPayments(QString linkId) {
    // Only link-2 has payments, and only in the paid start; other ids give an empty list, not an
    // error.
    if (linkId != QLatin1String("link-2") || start_ == Start::nothingPaid) co_return std::vector<LinkPayment>{};
    // In each row the third amount is the first less the second: 70000 - 350 = 69650, and 50000 -
    // 250 = 49750.
    co_return std::vector<LinkPayment>{{QStringLiteral("70000"), QStringLiteral("350"), QStringLiteral("69650"), true, QStringLiteral("MEEZA_QR"), sampleLinkDay(-2)},
                                       {QStringLiteral("50000"), QStringLiteral("250"), QStringLiteral("49750"), false, QStringLiteral("INSTAPAY"), sampleLinkDay(-1)}};
}

QCoro::Task<CcashLink> CcashSampleLinks::createLink(NewLink link) {
    CcashLink l;
    // Counting starts from 10, so the first created link is link-11, clear of the three fixed ids.
    // The short URL reuses the number just taken.
    l.id = QStringLiteral("link-") + QString::number(++nextId_);
    l.linkType = wireOf(link.linkType);
    l.status = QStringLiteral("ACTIVE");
    l.shortUrl = QStringLiteral("https://pay.corvel.app/l/N") + QString::number(nextId_);
    if (link.amountMinor) l.amountMinor = QString::number(*link.amountMinor);
    l.description = link.description;
    l.expiresAt = sampleLinkDay(7);
    // Put at the front, so the newest link is listed first.
    links_.insert(links_.begin(), l);
    co_return l;
}

}  // namespace ccash
