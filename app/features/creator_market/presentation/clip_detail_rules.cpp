/*
 * Decides what the clip page shows from plain records alone, with no widget and no stored state.
 * boxesFor builds on buyable and fills the flags that the screen turns into boxes; the other
 * functions answer one question or build one line of text. Titles and notes take the app's
 * language at the moment of the call, so they have to be built anew when it changes.
 */
#include "app/features/creator_market/presentation/clip_detail_rules.h"

#include <QStringList>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/creator_market/domain/creator_format.h"

namespace clip_detail {

bool buyable(const ClipDetail& d) { return d.card.status == QStringLiteral("LISTED") && !d.isOwner; }

Boxes boxesFor(const ClipDetail& d) {
    // buy and upgrade exclude each other, since one needs myPurchase absent and the other needs it
    // present. Take a LISTED clip with an exclusive price and a viewer who is neither owner nor
    // creator but holds a COPY: purchase and upgrade are true, buy is false. Were the clip PAUSED,
    // only purchase would stay.
    Boxes b;
    b.statusNote = d.card.status != QStringLiteral("LISTED") && (d.isOwner || d.isCreator);
    b.purchase = d.myPurchase.has_value();
    b.buy = buyable(d) && !d.myPurchase;
    b.upgrade = buyable(d) && d.myPurchase && d.myPurchase->kind == QStringLiteral("COPY") && d.card.exclusivePriceMinor.has_value();
    b.owner = d.isOwner;
    return b;
}

bool complaintOpen(const ClipMyPurchase& p, const QDateTime& now) {
    // A missing, unreadable or past holdUntil counts as closed. The comparison is strict and
    // between instants: a hold until 12:00Z is open at 11:59Z and closed at 12:00Z.
    if (p.status != QStringLiteral("HELD") || !p.holdUntil) return false;
    const QDateTime until = QDateTime::fromString(*p.holdUntil, Qt::ISODateWithMs);
    return until.isValid() && until > now;
}

bool ownerControls(const QString& status) {
    return status == QStringLiteral("LISTED") || status == QStringLiteral("PAUSED") || status == QStringLiteral("PRIVATE");
}

bool countered(const ClipMyOffer& o) { return o.status == QStringLiteral("COUNTERED") && o.counterAmountMinor.has_value(); }

QString title(const ClipDetail& d) {
    if (d.card.section == QStringLiteral("PRODUCT_AD")) return d.card.displayTitle(!RuntimeLocalizations::isEnglish());
    return creatorTopicLabel(d.card.topic);
}

QString metaLine(const ClipCard& c) {
    QStringList parts;
    // Empty labels are dropped before the join, so no separator is left dangling. With nothing to
    // tell the result is empty, and the page then adds no line.
    for (const QString& p : {clipShapeLabel(c.orientation), clipDuration(c.durationSeconds)})
        if (!p.isEmpty()) parts << p;
    if (c.demandCount > 0) parts << clipDigits(QString::number(c.demandCount)) + tr2(QStringLiteral(u" يطلبونه"), QStringLiteral(" want it"));
    return parts.join(QStringLiteral(" · "));
}

QString statusNote(const ClipCard& c) {
    QString t = tr2(QStringLiteral(u"الحالة: "), QStringLiteral("Status: ")) + clipStatusLabel(c.status);
    if (c.rejectionReason && !c.rejectionReason->isEmpty()) t += QLatin1Char('\n') + *c.rejectionReason;
    return t;
}

QString historyLabel(const ClipHistoryItem& item) { return clipHistoryEventLabel(item.event) + QStringLiteral(" · ") + clipDatePart(item.at); }

QString copyExplanation() {
    return tr2(QStringLiteral(u"النسخة: تستعمل الفيديو في إعلاناتك، ويبقى المبدع حرًّا في بيعه لغيرك."),
               QStringLiteral("A copy: use the video in your ads; the creator may still sell it to others."));
}

QString exclusiveExplanation(qint64 copiesSold) {
    if (copiesSold < 1)
        return tr2(QStringLiteral(u"الحصريّ: الفيديو لك وحدك، يختفي من السوق ولا يُباع لغيرك أبدًا."),
                   QStringLiteral("Exclusive: the video is yours alone; it leaves the market and is never sold again."));
    const QString n = clipDigits(QString::number(copiesSold));
    return tr2(QStringLiteral(u"الحصريّ: الفيديو لك من الآن. من اشترى نسخة قبلك (") + n + QStringLiteral(u") يبقى له حقّ استعمالها."),
               QStringLiteral("Exclusive: the video is yours from now on. The ") + n +
                   QStringLiteral(" who bought a copy before you keep using theirs."));
}

QString escrowNote() {
    return tr2(QStringLiteral(u"\u200FCorvel يحفظ المال ٢٤ ساعة. إن لم يصلك الفيديو كما وُصف فاشكُ ويعود مالك."),
               QStringLiteral("Corvel holds the money 24 hours. If the video is not as described, complain and get your money back."));
}

}  // namespace clip_detail
