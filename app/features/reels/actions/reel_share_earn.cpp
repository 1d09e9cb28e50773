/*
 * Turns a merchant's commission offer into the text the share button hands over. `reelShareText`
 * drives it: it looks the offer up through a `CreatorRepository` under a time limit, shows the
 * sheet built from `shareEarnBody`, and puts the member's link into the message when he agrees.
 * Money stays in integer minor units and rates in basis points, and sums are worked out in the
 * wide `MinorUnits` type before they are narrowed. A failed lookup or link request ends in the
 * plain share text, while a dismissed sheet or a destroyed button ends the flow with nothing.
 */
#include "app/features/reels/actions/reel_share_earn.h"

#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/core/network/mapped_send.h"

namespace {

// A number truncated, a decimal integer text, else nothing ("2.5" gives nothing).
std::optional<qint64> offerInteger(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.isNumber()) {
        if (auto i = v.toInt64()) return i;
        // Truncates towards zero, so the number 250.9 gives 250. The bound lies just under the
        // 64-bit limit of about 9.22e18, since casting a larger double to qint64 would be
        // undefined.
        if (auto d = v.toDouble(); d && std::isfinite(*d) && std::abs(*d) < 9.0e18) return qint64(*d);
        return std::nullopt;
    }
    const QString text = v.isString() ? v.toString() : (v.isBool() ? QString::fromLatin1(v.toBool() ? "true" : "false") : QString());
    const auto parsed = parseDecimalInteger(text);
    // The range is tested in the wide type, before the conversion, so a figure too big for 64 bits
    // gives nothing instead of a changed amount.
    if (!parsed || *parsed > MinorUnits(std::numeric_limits<qint64>::max()) || *parsed < MinorUnits(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return parsed->convert_to<qint64>();
}

// price × bps / 10000, the remainder dropped; exact for any reply's figures.
std::optional<qint64> percentOf(qint64 priceMinor, qint64 bps) {
    // The price is widened first, so the product cannot overflow: 150000 × 250 = 37500000, and
    // divided by 10000 that is 3750.
    const MinorUnits v = MinorUnits(priceMinor) * bps / 10000;
    if (v > MinorUnits(std::numeric_limits<qint64>::max()) || v < MinorUnits(std::numeric_limits<qint64>::min())) return std::nullopt;
    return v.convert_to<qint64>();
}

}  // namespace

// Reads leniently: a field that is missing or of an unusable type stays empty, and the rest of the
// offer is still kept. Whether the figures are enough for a sum is decided later, in
// `approxMinor`.
ReelShareOffer ReelShareOffer::fromJson(const json::Object& map) {
    ReelShareOffer o;
    const json::Value& mode = map[u"commissionMode"];
    // A numeric mode is kept as its digits, which match none of the known modes, so `approxMinor`
    // then gives nothing.
    if (mode.isString()) o.commissionMode = mode.toString();
    else if (mode.isNumber()) o.commissionMode = QString::fromLatin1(mode.numberText());
    o.fixedMinor = offerInteger(map[u"fixedMinor"]);
    o.pctBps = offerInteger(map[u"pctBps"]);
    o.priceMinor = offerInteger(map[u"priceMinor"]);
    if (map[u"linkUrl"].isString()) o.linkUrl = map[u"linkUrl"].toString();
    return o;
}

// The mode decides which figures are required. "FIXED" needs no price, while both percentage modes
// give nothing without a price and a rate, so a half-known sum is never shown as the estimate.
std::optional<qint64> ReelShareOffer::approxMinor() const {
    if (commissionMode == QLatin1String("FIXED")) return fixedMinor;
    if (commissionMode == QLatin1String("PCT")) {
        if (!priceMinor || !pctBps) return std::nullopt;
        return percentOf(*priceMinor, *pctBps);
    }
    if (commissionMode == QLatin1String("FIXED_PCT")) {
        if (!priceMinor || !pctBps) return std::nullopt;
        const auto pct = percentOf(*priceMinor, *pctBps);
        if (!pct) return std::nullopt;
        // A missing fixed part counts as zero here. With 1500 fixed and 250 basis points of 150000
        // the result is 1500 + 3750 = 5250.
        return fixedMinor.value_or(0) + *pct;
    }
    return std::nullopt;
}

namespace feed {

// `what_` is built from `reason_`, not from the parameter, which has been moved from by then. This
// relies on `reason_` being declared before `what_`. The text is stored because `what()` returns a
// pointer into it.
CreatorException::CreatorException(QString reason)
    : reason_(std::move(reason)), what_("CreatorException(" + reason_.toStdString() + ")") {}

CreatorException HttpCreatorRepository::mapError(const HttpFailure& f) {
    // Without a response, as when the connection failed, there is no body to read and the reason
    // falls through to "UNKNOWN".
    if (f.response()) {
        const json::Value& reason = f.response()->body["error"]["meta"]["reason"];
        if (reason.isString()) return CreatorException(reason.toString());
    }
    return CreatorException(QStringLiteral("UNKNOWN"));
}

// Gives the callers the reply's `data` object. Both a refused request and a reply without that
// object reach them as a `CreatorException`, so they need to check just their own fields.
QCoro::Task<json::Object> HttpCreatorRepository::data(HttpRequest request) {
    auto sending = sendMapped(client_, std::move(request), [&](const HttpFailure& f) { return mapError(f); });
    HttpResponse reply = co_await std::move(sending);
    if (!reply.body["data"].isObject()) throw CreatorException(QStringLiteral("UNKNOWN"));
    co_return reply.body["data"].toObject();
}

QCoro::Task<std::optional<ReelShareOffer>> HttpCreatorRepository::shareOffer(QString reelId) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/share-offer");
    const json::Object d = co_await data(std::move(r));
    // A reply without an offer object is the normal answer for a reel that pays nothing, so it is
    // not treated as a failure.
    if (!d[u"offer"].isObject()) co_return std::nullopt;
    co_return ReelShareOffer::fromJson(d[u"offer"].toObject());
}

QCoro::Task<QString> HttpCreatorRepository::shareLink(QString reelId) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/reels/") + pathSegment(reelId) + QStringLiteral("/share-link");
    const json::Object d = co_await data(std::move(r));
    // A missing link throws, but an empty text passes through; `reelShareText` tests for that
    // itself.
    if (!d[u"linkUrl"].isString()) throw CreatorException(QStringLiteral("UNKNOWN"));
    co_return d[u"linkUrl"].toString();
}

// One fixed reel has an offer: 250 basis points of 150000, which is 3750 or 37.50 on the sheet.
// `linkUrl` stays unset, so agreeing to the link also exercises `shareLink`.
QCoro::Task<std::optional<ReelShareOffer>> MockCreatorRepository::shareOffer(QString reelId) {
    if (reelId != QLatin1String("reel_eg_002")) co_return std::nullopt;
    ReelShareOffer o;
    o.commissionMode = QStringLiteral("PCT");
    o.pctBps = 250;
    o.priceMinor = 150000;
    co_return o;
}

QCoro::Task<QString> MockCreatorRepository::shareLink(QString reelId) {
    // The id is percent-encoded so that a "/" or "?" in it cannot change the shape of the address.
    co_return QStringLiteral("https://corvel.example/r/") + QString::fromLatin1(QUrl::toPercentEncoding(reelId)) + QStringLiteral("?by=dev");
}

}  // namespace feed

// ---- the sheet -----------------------------------------------------------------------------

QString shareEarnAmount(qint64 minor) {
    const MinorUnits m(minor);
    // The sign is split off first, because the remainder of a negative number is negative too: -5
    // becomes "-" and 0.05. Negating in the wide type also covers the lowest qint64, which has no
    // positive 64-bit counterpart.
    const MinorUnits magnitude = m < 0 ? MinorUnits(-m) : m;
    const QString sign = m < 0 ? QStringLiteral("-") : QString();
    const QString whole = QString::fromStdString(MinorUnits(magnitude / 100).str());
    const int cents = MinorUnits(magnitude % 100).convert_to<int>();
    if (cents == 0) return sign + whole;
    // The cents are padded to two digits: 5205 gives "52.05", not "52.5".
    return sign + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

namespace {
// Each amount of the terms is one left-to-right run inside the sentence.
QString money(qint64 minor) { return egpMarkedAmount(shareEarnAmount(minor)); }
QString percent(qint64 bps) {
    // Whole percents bare, else one decimal, from the basis points' integer.
    if (bps % 100 == 0) return QString::number(bps / 100);
    // Adding 5 rounds half up to a tenth of a percent: 250 gives 25 tenths, "2.5", and 125 gives
    // 13 tenths, "1.3". The caller passes positive rates, which this rounding assumes.
    const qint64 tenths = (bps + 5) / 10;
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}
}  // namespace

// Lists the parts that are above zero, whatever the mode says, then adds the estimate in brackets
// when one can be worked out.
QString shareEarnTerms(const ReelShareOffer& offer) {
    QStringList parts;
    if (offer.fixedMinor && *offer.fixedMinor > 0) parts << money(*offer.fixedMinor);
    if (offer.pctBps && *offer.pctBps > 0)
        parts << tr2(percent(*offer.pctBps) + QStringLiteral("٪ من الثمن"), percent(*offer.pctBps) + QStringLiteral("% of the price"));
    QString terms = parts.join(QStringLiteral(" + "));
    // For a fixed commission the estimate would merely repeat the amount already written.
    if (offer.commissionMode != QLatin1String("FIXED")) {
        if (const auto approx = offer.approxMinor()) terms += QStringLiteral(" (≈ ") + money(*approx) + QLatin1Char(')');
    }
    return terms;
}

QString shareEarnBody(const ReelShareOffer& offer) {
    const QString terms = shareEarnTerms(offer);
    return tr2(QStringLiteral("وضع التاجر ") + terms + QStringLiteral(" لمن يشارك مقطعه، عن كلّ صفقة تكتمل عبر رابطك. تصلك بعد اكتمال الصفقة، ولا تُدفع إن أُلغيت."),
               QStringLiteral("The merchant pays ") + terms +
                   QStringLiteral(" to whoever shares his clip, for every deal completed through your link. You get it once the deal completes; nothing if it is cancelled."));
}

// The panel is returned without a parent, so the caller must take ownership. It reports the two
// buttons through `done`; a dismissal is not reported here but by the sheet that holds it.
QWidget* buildShareEarnPanel(const ReelShareOffer& offer, std::function<void(bool)> done) {
    using namespace reel_style;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("share_earn_sheet"));
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(panel);
    symbols::setGlyph(icon, u"payments", 22);
    icon->setStyleSheet(QStringLiteral("color:#D4AF37;"));
    head->addWidget(icon);
    auto* title = new QLabel(tr2(QStringLiteral("اربح بمشاركة هذا المقطع"), QStringLiteral("Earn by sharing this clip")), panel);
    title->setFont(overlayFont(17, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:white;"));
    head->addWidget(title, 1);
    col->addLayout(head);
    auto* body = new QLabel(panel);
    body->setObjectName(QStringLiteral("share_earn_body"));
    // Plain text keeps QLabel from guessing at rich text and reading characters in the terms as
    // markup.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setFont(overlayFont(14, QFont::Normal));
    body->setStyleSheet(QStringLiteral("color:rgba(255,255,255,0.85);"));
    body->setText(shareEarnBody(offer));
    col->addWidget(body);
    auto* withLink = new ReelOverlayButton(ReelOverlayButton::Kind::filled, QStringLiteral("link"),
                                           tr2(QStringLiteral("شارك برابطي"), QStringLiteral("Share with my link")), panel);
    withLink->setObjectName(QStringLiteral("share_earn_with_link"));
    // With `panel` as the context object the connection ends when the panel is destroyed, so
    // `done` cannot be called for a panel that is gone.
    QObject::connect(withLink, &QAbstractButton::clicked, panel, [done] { done(true); });
    col->addWidget(withLink);
    auto* plain = new ReelTextButton(panel);
    plain->setObjectName(QStringLiteral("share_earn_plain"));
    plain->setText(tr2(QStringLiteral("مشاركة عادية بلا رابط"), QStringLiteral("Plain share, no link")));
    plain->setFont(overlayFont(14, QFont::DemiBold));
    QObject::connect(plain, &QAbstractButton::clicked, panel, [done] { done(false); });
    col->addWidget(plain, 0, Qt::AlignHCenter);
    return panel;
}

QCoro::Task<std::optional<bool>> showShareEarnSheet(QWidget* context, ReelShareOffer offer) {
    AppSheetBuilder build = [offer](ModalOverlay* sheet) -> QWidget* {
        // The button's callback outlives this call, so it holds the overlay weakly and does
        // nothing once the overlay is destroyed.
        QPointer<ModalOverlay> s(sheet);
        return buildShareEarnPanel(offer, [s](bool withLink) {
            if (s) s->close(withLink);
        });
    };
    auto t = showAppBottomSheet(context, build, QColor(0x1A, 0x18, 0x20));
    const auto value = co_await std::move(t);
    // Closing without a value means dismissed, which must stay distinct from false, the choice of
    // a plain share.
    if (!value) co_return std::nullopt;
    co_return value->toBool();
}

// ---- the flow ------------------------------------------------------------------------------

namespace {
// State shared by the lookup, the timer and the waiting loop. Each holds it through a shared
// pointer, because the lookup may still be running after the loop has given up.
struct OfferWait {
    bool done = false;
    bool timedOut = false;
    std::optional<ReelShareOffer> offer;
};

// The offer, or nothing when it failed or took longer than the limit (then it is dropped).
QCoro::Task<std::optional<ReelShareOffer>> offerWithin(std::shared_ptr<feed::CreatorRepository> creator, std::shared_ptr<ReelTimers> timers,
                                                       QString reelId, int limitMs) {
    auto wait = std::make_shared<OfferWait>();
    // The lookup runs on its own, with everything passed as parameters: those are copied into the
    // coroutine's frame, whereas captures would die with this temporary lambda at the end of the
    // statement.
    [](std::shared_ptr<OfferWait> w, std::shared_ptr<feed::CreatorRepository> c, QString id) -> QCoro::Task<> {
        try {
            auto t = c->shareOffer(id);
            auto offer = co_await std::move(t);
            if (!w->timedOut) w->offer = std::move(offer);
        } catch (...) {
        }
        // Set after a failure as well, so an error ends the wait at once instead of using up the
        // whole limit.
        w->done = true;
    }(wait, creator, reelId);
    // Whichever flag is set first ends the loop below, which looks at both every 10 ms or so.
    const auto limit = timers->once(limitMs, [wait] { wait->timedOut = true; });
    while (!wait->done && !wait->timedOut) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    // If the answer and the limit fall within the same sleep, an answer that came first still
    // counts, since `done` is set and its offer was stored.
    if (wait->timedOut && !wait->done) co_return std::nullopt;
    co_return wait->offer;
}
}  // namespace

// The button is held weakly and tested again after each wait, because the member can leave the
// page meanwhile; a vanished button means there is nothing to share.
QCoro::Task<std::optional<QString>> reelShareText(QPointer<QWidget> button, ReelShareFlowServices services, FeedReel reel,
                                                  QString shareText, std::function<void(bool)> lookingForOffer) {
    std::optional<ReelShareOffer> offer;
    // The lookup, and the delay it can bring, is skipped for reels without a call to action and
    // for members who are not signed in.
    if (reel.ctaType != ReelCta::none && services.signedIn && services.creator && services.timers) {
        if (lookingForOffer) lookingForOffer(true);
        auto t = offerWithin(services.creator, services.timers, reel.id, kReelShareOfferLimitMs);
        offer = co_await std::move(t);
        if (button && lookingForOffer) lookingForOffer(false);
    }
    if (!button) co_return std::nullopt;
    if (!offer) co_return shareText;
    auto asking = services.askShareEarn(button, *offer);
    const std::optional<bool> withLink = co_await std::move(asking);
    if (!button || !withLink) co_return std::nullopt;
    if (!*withLink) co_return shareText;
    // A link that came with the offer saves a request; the server is asked for one when it is
    // missing or empty.
    std::optional<QString> link = offer->linkUrl;
    if (!link || link->isEmpty()) {
        try {
            auto t = services.creator->shareLink(reel.id);
            link = co_await std::move(t);
        } catch (...) {
            // A failure is folded into the missing-link case, so the member's share still goes
            // through, with the notice below.
            link.reset();
        }
    }
    if (!button) co_return std::nullopt;
    if (!link || link->isEmpty()) {
        showAppSnack(button, tr2(QStringLiteral("تعذّر تجهيز رابطك، فشاركتُ المقطع بلا رابط."),
                                 QStringLiteral("Couldn't make your link, so the clip was shared without it.")));
        co_return shareText;
    }
    // The first line of the message, then the member's own link in place of the public one.
    co_return shareText.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + *link;
}

namespace feed {

const di::Provider<std::shared_ptr<CreatorRepository>> creatorRepositoryProvider{
    "creatorRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<CreatorRepository> {
        // The HTTP client is looked up on the backend branch alone, so the mock does not depend on
        // it.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpCreatorRepository>(ref.watch(dioProvider), creatorPlainClient());
        return std::make_shared<MockCreatorRepository>();
    }};

}  // namespace feed
