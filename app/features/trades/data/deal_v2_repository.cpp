/*
 * Serves the deal screens with timeline, media, milestones, previews, share links, invitations and
 * uploads, over HTTP or from samples. HTTP calls are built by get() or post() and go through
 * send(), the one place where an API failure becomes a DealV2Exception with a money outcome. Files
 * take a longer path: presignedUpload() asks for an upload address, sends the bytes there with a
 * separate client and returns a storage key, which a further request must attach to the deal or
 * dispute. The mock methods at the end answer without a server.
 */
#include "app/features/trades/data/deal_v2_repository.h"

#include <QUrl>

#include "app/features/trades/data/mock_trade_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/path_segment.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/reply_envelope.h"

namespace {

// The id goes through pathSegment, the tail does not, so values placed in a tail must already fit
// a path. Here they are fixed words and milestone numbers.
QString tradePath(const QString& id, const QString& tail) {
    return QStringLiteral("/api/v1/trades/") + pathSegment(id) + tail;
}

// T needs a static fromJson that takes a json::Object. The order of the reply is kept.
template <class T>
std::vector<T> readList(const json::Object& data, QStringView key) {
    std::vector<T> out;
    for (const json::Object& o : ContractRead::objectsOf(data.value(key))) out.push_back(T::fromJson(o));
    return out;
}

}  // namespace

// The api client carries the JSON requests, the upload client only the file bytes, and the check
// decides whether an upload address may be used. An empty clock is replaced by the system time in
// milliseconds; a given one makes generated milestone keys predictable.
HttpDealV2Repository::HttpDealV2Repository(std::shared_ptr<HttpClient> api, std::shared_ptr<HttpClient> upload,
                                           UploadUrlCheck check, Clock clock)
    : api_(std::move(api)),
      upload_(std::move(upload)),
      check_(std::move(check)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })) {}

// A top-level code wins over the one inside error: with code "A" and error.code "B" the result is
// "A". With neither it is "deal_v2_failed".
QString HttpDealV2Repository::mapError(const HttpFailure& failure) {
    const json::Value& body = failure.body();
    if (auto top = ContractRead::textOnlyOf(body["code"])) return *top;
    if (auto code = envelope::errorCode(body)) return *code;
    return QStringLiteral("deal_v2_failed");
}

// Converts to UTC before formatting, so the deadline names the same moment whatever the device's
// zone: 14:00 at +02:00 on 1 March 2026 becomes 2026-03-01T12:00:00.000Z.
QString HttpDealV2Repository::deadlineText(const QDateTime& deadline) {
    return deadline.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<json::Object> HttpDealV2Repository::send(HttpRequest request) {
    // Held in the coroutine frame so that the client outlives the wait for the reply.
    std::shared_ptr<HttpClient> api = api_;
    try {
        auto task = api->send(std::move(request));
        const HttpResponse reply = co_await std::move(task);
        co_return ContractRead::dataObjectOf(reply.body);
    } catch (const HttpFailure& f) {
        throw DealV2Exception(mapError(f), moneyOutcomeOf(f));
    }
}

// An ordinary function, not a coroutine: it builds the request, moves it into send() and returns
// that task. No local is referred to once it has returned.
QCoro::Task<json::Object> HttpDealV2Repository::get(QString path) {
    HttpRequest r;
    r.path = std::move(path);
    return send(std::move(r));
}

// Calls with nothing to send pass {} as the body, which goes out as an empty JSON object.
QCoro::Task<json::Object> HttpDealV2Repository::post(QString path, json::Object body, HttpHeaders headers) {
    HttpRequest r;
    r.method = "POST";
    r.path = std::move(path);
    r.body = json::Value(std::move(body));
    r.headers = std::move(headers);
    return send(std::move(r));
}

QCoro::Task<std::vector<TradeTimelineEvent>> HttpDealV2Repository::fetchTimeline(QString tradeId) {
    auto task = get(tradePath(tradeId, QStringLiteral("/timeline")));
    const json::Object data = co_await std::move(task);
    co_return readList<TradeTimelineEvent>(data, u"timeline");
}

QCoro::Task<std::vector<TradeProductImage>> HttpDealV2Repository::fetchProductMedia(QString tradeId) {
    auto task = get(tradePath(tradeId, QStringLiteral("/media")));
    const json::Object data = co_await std::move(task);
    co_return readList<TradeProductImage>(data, u"media");
}

QCoro::Task<std::vector<TradeMilestone>> HttpDealV2Repository::fetchMilestones(QString tradeId) {
    auto task = get(tradePath(tradeId, QStringLiteral("/milestones")));
    const json::Object data = co_await std::move(task);
    co_return readList<TradeMilestone>(data, u"milestones");
}

// One reply carries both the funding limit and the fees. fetchFundingLimit() and
// fetchFeesPreview() each send this request and read their own part of it.
QCoro::Task<json::Object> HttpDealV2Repository::preview(QString amount, QString currency, QString tradeType) {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/trades/preview");
    r.query = {{QStringLiteral("amount"), amount},
               {QStringLiteral("currency"), currency},
               {QStringLiteral("trade_type"), tradeType}};
    return send(std::move(r));
}

QCoro::Task<TradeFundingLimit> HttpDealV2Repository::fetchFundingLimit(QString amount, QString currency,
                                                                       QString tradeType) {
    auto task = preview(amount, currency, tradeType);
    const json::Object data = co_await std::move(task);
    const json::Value& limit = data.value(u"funding_limit");
    // A missing limit is an error, since nothing could then be said about whether the amount fits.
    // fetchFeesPreview() is milder and reads missing fees as an empty object.
    if (!limit.isObject()) throw DealV2Exception(QStringLiteral("funding_limit_missing"));
    co_return TradeFundingLimit::fromJson(limit.toObject());
}

QCoro::Task<TradeFeesPreview> HttpDealV2Repository::fetchFeesPreview(QString amount, QString currency,
                                                                     QString tradeType) {
    auto task = preview(amount, currency, tradeType);
    const json::Object data = co_await std::move(task);
    const json::Value& fees = data.value(u"fees");
    co_return TradeFeesPreview::fromJson(fees.isObject() ? fees.toObject() : json::Object{});
}

QCoro::Task<json::Object> HttpDealV2Repository::fetchShareSummary(QString token) {
    auto task = get(QStringLiteral("/api/v1/trades/share/") + pathSegment(token));
    const json::Object data = co_await std::move(task);
    const json::Value& trade = data.value(u"trade");
    // A successful reply without a trade id is reported as an invalid token, so a caller that gets
    // data can rely on trade.id being filled.
    if (!trade.isObject() || ContractRead::strOf(trade["id"]).isEmpty())
        throw DealV2Exception(QStringLiteral("share_token_invalid"));
    // The whole data object is returned, not only the trade, because fields such as the joiner's
    // role stand beside it.
    co_return data;
}

QCoro::Task<QString> HttpDealV2Repository::joinByShareToken(QString token) {
    auto task = post(QStringLiteral("/api/v1/trades/share/") + pathSegment(token) + QStringLiteral("/join"), {});
    const json::Object data = co_await std::move(task);
    const QString id = ContractRead::strOf(data.value(u"trade_id"));
    // Uses the same code as fetchShareSummary(), so callers handle a bad link in one way at both
    // steps.
    if (id.isEmpty()) throw DealV2Exception(QStringLiteral("share_token_invalid"));
    co_return id;
}

QCoro::Task<void> HttpDealV2Repository::inviteByPhone(QString tradeId, QString phone) {
    auto task = post(tradePath(tradeId, QStringLiteral("/invite")), {{QStringLiteral("phone"), phone.trimmed()}});
    co_await std::move(task);
}

QCoro::Task<void> HttpDealV2Repository::inviteByAccountNumber(QString tradeId, QString accountNumber) {
    // The number is trimmed and upper-cased, so " ab12 " is sent as "AB12"; the phone in
    // inviteByPhone() is only trimmed.
    auto task = post(tradePath(tradeId, QStringLiteral("/invite")),
                     {{QStringLiteral("account_number"), accountNumber.trimmed().toUpper()}});
    co_await std::move(task);
}

QCoro::Task<void> HttpDealV2Repository::extendDelivery(QString tradeId, QDateTime deadline) {
    auto task = post(tradePath(tradeId, QStringLiteral("/delivery/extend")),
                     {{QStringLiteral("delivery_deadline"), deadlineText(deadline)}});
    co_await std::move(task);
}

QCoro::Task<void> HttpDealV2Repository::cancelOverdue(QString tradeId) {
    auto task = post(tradePath(tradeId, QStringLiteral("/delivery/cancel-overdue")), {});
    co_await std::move(task);
}

QCoro::Task<void> HttpDealV2Repository::deliverMilestone(QString tradeId, qint64 milestone) {
    auto task = post(tradePath(tradeId, QStringLiteral("/milestones/") + QString::number(milestone) + QStringLiteral("/deliver")), {});
    co_await std::move(task);
}

// Trade "t9", milestone 2 and time 1700000000000 give "mobile-ms-t9-2-1700000000000". A different
// millisecond gives a different key.
QString HttpDealV2Repository::milestoneKey(const QString& tradeId, qint64 milestone, qint64 nowMs) {
    return QStringLiteral("mobile-ms-") + tradeId + QLatin1Char('-') + QString::number(milestone) + QLatin1Char('-') +
           QString::number(nowMs);
}

QCoro::Task<void> HttpDealV2Repository::releaseMilestone(QString tradeId, qint64 milestone, QString idempotencyKey) {
    HttpHeaders headers;
    // A key is made up only when the caller passes none. To repeat a release under the same key
    // the caller must supply it, because a generated one changes with the clock.
    headers.set("Idempotency-Key",
                (idempotencyKey.isEmpty() ? milestoneKey(tradeId, milestone, clock_()) : idempotencyKey).toUtf8());
    auto task = post(tradePath(tradeId, QStringLiteral("/milestones/") + QString::number(milestone) + QStringLiteral("/release")),
                     {}, std::move(headers));
    co_await std::move(task);
}

// Works in three steps: request an intent, check its answer, then PUT the bytes. The returned key
// only names the stored object; nothing refers to it until the caller sends it in a request of its
// own. The prefix starts the codes raised here, so "proof" leads to "proof_upload_denied", while a
// failed intent request keeps the code from send().
QCoro::Task<QString> HttpDealV2Repository::presignedUpload(QString intentPath, QByteArray bytes, QString filename,
                                                           QString contentType, QString prefix) {
    // The size has to be taken here, while the bytes are still held; the PUT below moves them
    // away.
    json::Object body{{QStringLiteral("content_type"), contentType},
                      {QStringLiteral("size_bytes"), qint64(bytes.size())},
                      {QStringLiteral("filename"), filename}};
    auto intentTask = post(std::move(intentPath), std::move(body));
    const json::Object data = co_await std::move(intentTask);
    const QString url = ContractRead::strOf(data.value(u"upload_url"));
    const QString key = ContractRead::strOf(data.value(u"object_key"));
    // An answer without address or key, or with an address the check turns down, stops the upload
    // before any bytes are sent.
    if (url.isEmpty() || key.isEmpty() || !check_(url)) throw DealV2Exception(prefix + QStringLiteral("_upload_malformed"));
    std::shared_ptr<HttpClient> upload = upload_;
    try {
        auto put = putPresigned(upload, url, std::move(bytes), std::move(contentType));
        co_await std::move(put);
    } catch (const HttpFailure& f) {
        // The PUT does not pass through send(), so its failures are translated here. A 403 gets a
        // code of its own; every other HTTP failure shares "_upload_failed".
        throw DealV2Exception(prefix + (f.status() == 403 ? QStringLiteral("_upload_denied") : QStringLiteral("_upload_failed")));
    }
    co_return key;
}

// Only stores the image. The returned key must then be given to submitConditionProof(), which ties
// it to the deal.
QCoro::Task<QString> HttpDealV2Repository::uploadConditionProofImage(QString tradeId, QByteArray bytes, QString filename,
                                                                     QString contentType) {
    return presignedUpload(tradePath(tradeId, QStringLiteral("/condition-proof/upload-intent")), std::move(bytes),
                           std::move(filename), std::move(contentType), QStringLiteral("proof"));
}

QCoro::Task<void> HttpDealV2Repository::submitConditionProof(QString tradeId, QString description, QString storageKey) {
    auto task = post(tradePath(tradeId, QStringLiteral("/condition-proof")),
                     {{QStringLiteral("proof_storage_key"), storageKey}, {QStringLiteral("proof_description"), description}});
    co_await std::move(task);
}

// Uploads and attaches in one call. If the attach request fails, the bytes are already stored but
// the deal has no new image, and calling again starts over with a new intent.
QCoro::Task<TradeProductImage> HttpDealV2Repository::uploadProductImage(QString tradeId, QByteArray bytes,
                                                                        QString filename, QString contentType) {
    auto upload = presignedUpload(tradePath(tradeId, QStringLiteral("/media/upload-intent")), std::move(bytes),
                                  std::move(filename), std::move(contentType), QStringLiteral("product"));
    const QString key = co_await std::move(upload);
    auto attach = post(tradePath(tradeId, QStringLiteral("/media")), {{QStringLiteral("storage_key"), key}});
    const json::Object data = co_await std::move(attach);
    co_return TradeProductImage::fromJson(data);
}

QCoro::Task<void> HttpDealV2Repository::uploadDisputeEvidence(QString disputeId, QByteArray bytes, QString filename,
                                                              QString contentType) {
    const QString base = QStringLiteral("/api/v1/disputes/") + pathSegment(disputeId);
    auto upload = presignedUpload(base + QStringLiteral("/evidence/upload-intent"), std::move(bytes), std::move(filename),
                                  std::move(contentType), QStringLiteral("evidence"));
    const QString key = co_await std::move(upload);
    // This endpoint takes camel-case names, fileType and s3Key, where the deal's media endpoint
    // takes storage_key.
    auto attach = post(base + QStringLiteral("/evidence"),
                       {{QStringLiteral("fileType"), QStringLiteral("image")}, {QStringLiteral("s3Key"), key}});
    co_await std::move(attach);
}

QCoro::Task<void> MockDealV2Repository::uploadDisputeEvidence(QString disputeId, QByteArray bytes, QString filename, QString) {
    // The mock holds the sample deals weakly. When they are gone, or the file is empty, the call
    // ends quietly without keeping anything.
    const std::shared_ptr<MockTradeRepository> deals = deals_.lock();
    if (!deals || bytes.isEmpty()) co_return;
    // where the server would keep it; the name is the file's last part only
    const QString name = QString::fromUtf8(QUrl::toPercentEncoding(filename.section(QLatin1Char('/'), -1)));
    // Numbered one past the evidence already kept, so two files with the same name get different
    // addresses: after two entries the next is "given-3-" and the name.
    const int n = int(deals->disputeEvidence(disputeId).size()) + 1;
    deals->keepDisputeEvidence(disputeId, QStringLiteral("https://media.corvelpay.com/samples/disputes/") +
                                              QString::fromUtf8(QUrl::toPercentEncoding(disputeId)) + QStringLiteral("/given-") +
                                              QString::number(n) + QLatin1Char('-') + name);
}

QCoro::Task<TradeFundingLimit> MockDealV2Repository::fetchFundingLimit(QString, QString, QString) {
    TradeFundingLimit f;
    f.fits = true;
    co_return f;
}

QCoro::Task<TradeFeesPreview> MockDealV2Repository::fetchFeesPreview(QString amount, QString, QString) {
    // An amount that cannot be parsed counts as 0, so the preview shows zero fees instead of
    // failing.
    const MinorUnits minor = parseMajorToMinorUnits(amount.trimmed()).value_or(0);
    // Multiplying before dividing keeps the rounding to one step: 10000 gives a fee of 250, and 99
    // gives 2475 / 1000 = 2. The net is the amount less the fee, 9750 and 97, so the two parts add
    // up to the amount.
    const MinorUnits fee = minor * 25 / 1000;  // 2.5 %, rounded down
    TradeFeesPreview p;
    p.platformFeeMinor = QString::fromStdString(fee.str());
    p.netToSellerMinor = QString::fromStdString(MinorUnits(minor - fee).str());
    co_return p;
}

// Every token gives the same deal. It has a non-empty trade id, as the HTTP version guarantees,
// and its amount is text in minor units: "87500" is 875.00 EGP.
QCoro::Task<json::Object> MockDealV2Repository::fetchShareSummary(QString) {
    json::Object trade{{QStringLiteral("id"), QStringLiteral("trade-demo-ready")},
                       {QStringLiteral("description"), tr2(QStringLiteral("صفقة تجريبية للانضمام"), QStringLiteral("A demo deal to join"))},
                       {QStringLiteral("amount_minor"), QStringLiteral("87500")},
                       {QStringLiteral("currency"), QStringLiteral("EGP")},
                       {QStringLiteral("trade_type"), QStringLiteral("DIRECT_SALE")}};
    co_return json::Object{{QStringLiteral("trade"), std::move(trade)},
                           {QStringLiteral("joiner_role"), QStringLiteral("BUYER")},
                           {QStringLiteral("title"), tr2(QStringLiteral("هاتف مستعمل"), QStringLiteral("Used phone"))},
                           {QStringLiteral("cancellation_fee_minor"), nullptr}};
}

QCoro::Task<TradeProductImage> MockDealV2Repository::uploadProductImage(QString, QByteArray, QString, QString) {
    co_return TradeProductImage{QStringLiteral("mock"), 0, QStringLiteral("mock://product")};
}

// Asks for the same kind of consent as the mock's payout account change. A cancelled request
// throws with the outcome "refused", telling the caller that no money moved; consent just
// completes the call, and no milestone is changed here.
QCoro::Task<void> MockDealV2Repository::releaseMilestone(QString tradeId, qint64, QString) {
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("TRADE_RELEASE"), std::move(tradeId));
    if (!co_await std::move(asked)) throw DealV2Exception(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
}
