/*
 * Reads a deal's archive, seal and obligations into one DealSealHome, and sends the quote, issue
 * and confirm requests. Most requests go through send(), which hands back the reply's data object,
 * and the helpers above the class methods turn loosely typed JSON fields into values. Each public
 * method catches HttpFailure and rethrows it as a DealSealException carrying the code that
 * codeOf() picks. Only load() treats one kind of failure, a missing archive, as a normal result.
 */
#include "app/features/trades/data/deal_seal_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/path_segment.h"
#include "app/features/trades/domain/deal_v2_records.h"

namespace {

// The tail is appended as it stands, so it must bring its own leading slash, as in "/seal".
QString contractPath(const QString& id, const QString& tail) {
    return QStringLiteral("/api/v1/contracts/") + pathSegment(id) + tail;
}

// The reply's `data` when it is an object, else an empty object.
json::Object dataObject(const json::Value& body) {
    const json::Value& d = body["data"];
    return d.isObject() ? d.toObject() : json::Object{};
}

// Takes a version sent as a number or as text: 3 and "3" both give 3. Text that is no whole
// decimal number, such as "3a", gives 0, so 0 stands for no usable version.
qint64 versionOf(const json::Object& j, QStringView key) {
    const json::Value& v = j.value(key);
    if (auto i = v.toInt64(); v.isInteger() && i) return *i;
    bool ok = false;
    const qint64 n = ContractRead::strOf(v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

// Copies the field as text under a key of its own first, so ContractRead::dateTime is given a
// string whatever type the reply used.
std::optional<QDateTime> timeOf(const json::Object& j, QStringView key) {
    json::Object holder{{QStringLiteral("t"), ContractRead::strOf(j.value(key))}};
    return ContractRead::dateTime(holder, u"t");
}

// Text or null; any other type is a broken reply.
std::optional<QString> strictText(const json::Object& j, QStringView key) {
    const json::Value& v = j.value(key);
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) throw DealRecordTypeError(key.toString());
    return v.toString();
}

// The fallback status applies only when the field is null or absent: load() passes an empty
// string, issue() passes "ACTIVE". legalStatement and chainHash stay unset here, because they come
// from the certificate that load() reads separately.
DealSeal sealFrom(const json::Object& seal, const QString& missingStatus) {
    DealSeal s;
    s.sealNumber = ContractRead::strOf(seal.value(u"sealNumber"));
    const json::Value& status = seal.value(u"status");
    s.status = status.isNull() ? missingStatus : ContractRead::strOf(status);
    s.verificationUrl = ContractRead::strOf(seal.value(u"verificationUrl"));
    s.issuedAt = timeOf(seal, u"issuedAt");
    s.feeCharged = ContractRead::strOrNull(seal, u"feeCharged");
    return s;
}

}  // namespace

QString DealSealRepository::codeOf(const HttpFailure& failure) {
    const json::Value& body = failure.body();
    const json::Value& e = body["error"];
    QString candidate;
    if (e.isObject() && e["code"].isString()) candidate = e["code"].toString();
    else if (e.isString()) candidate = e.toString();
    // An empty code counts as none: with "code": "" in the error, a 404 gives "not_found" and a
    // 500 gives "unavailable".
    if (!candidate.isEmpty()) return candidate;
    return failure.status() == 404 ? QStringLiteral("not_found") : QStringLiteral("unavailable");
}

QCoro::Task<json::Object> DealSealRepository::send(HttpRequest request) {
    // This copy lives in the coroutine frame and keeps the client alive while the request is in
    // flight.
    std::shared_ptr<HttpClient> client = client_;
    auto task = client->send(std::move(request));
    const HttpResponse reply = co_await std::move(task);
    co_return dataObject(reply.body);
}

// Runs the requests one after another in two stages. In the first, archive and versions, "not
// found" is an acceptable answer; in the second, seal, certificate and obligations, any HTTP
// failure ends the load. The caller gets a full result or an exception, never a half-filled home.
QCoro::Task<DealSealHome> DealSealRepository::load(QString tradeId) {
    DealSealHome home;
    const auto getReq = [](QString path) {
        HttpRequest r;
        r.path = std::move(path);
        return r;
    };
    // Both requests of this stage end in the same outer handler, so the flag records which one
    // failed. An archive that was read before the version list came back as not found is kept.
    bool archiveFailed = false;
    try {
        try {
            auto a = send(getReq(contractPath(tradeId, QStringLiteral("/archive"))));
            const json::Object archive = co_await std::move(a);
            // The archive counts as intact when integrity is absent or exactly "OK"; any other
            // value makes it not intact.
            home.archive = DealArchive{versionOf(archive, u"version"), ContractRead::strOf(archive.value(u"contentHash")),
                                       timeOf(archive, u"archivedAt"),
                                       archive.value(u"integrity").isNull() ||
                                           ContractRead::strOf(archive.value(u"integrity")) == u"OK"};
        } catch (const HttpFailure&) {
            archiveFailed = true;
            throw;
        }
        auto v = send(getReq(contractPath(tradeId, QStringLiteral("/archive/versions"))));
        const json::Object versions = co_await std::move(v);
        // List entries spell their time archived_at, while the archive itself uses archivedAt.
        for (const json::Object& o : ContractRead::objectsOf(versions.value(u"versions"))) {
            const json::Value& t = o.value(u"tampered");
            home.versions.push_back({versionOf(o, u"version"), timeOf(o, u"archived_at"), t.isBool() && t.toBool()});
        }
    } catch (const HttpFailure& f) {
        const QString code = codeOf(f);
        // These two codes mean the deal has no archive yet, so the load goes on to the seal; any
        // other code ends it.
        if (code != u"ARCHIVE_NOT_FOUND" && code != u"not_found") throw DealSealException(code);
        if (archiveFailed) home.archive.reset();
        home.versions.clear();
    }
    try {
        HttpRequest sealReq = getReq(contractPath(tradeId, QStringLiteral("/seal")));
        // The raw reply is needed here: send() would turn a null data into an empty object, and a
        // deal without a seal would look like one with a blank seal.
        auto s = client_->send(std::move(sealReq));
        const HttpResponse sealReply = co_await std::move(s);
        // The reply stays in the coroutine frame, so this reference still holds after the
        // certificate has been awaited.
        const json::Value& sealData = sealReply.body["data"];
        if (sealData.isObject()) {
            // The certificate is asked for only once a seal is known to exist. From then on its
            // failure, even a 404, fails the whole load.
            auto c = send(getReq(contractPath(tradeId, QStringLiteral("/seal/certificate"))));
            const json::Object cert = co_await std::move(c);
            DealSeal seal = sealFrom(sealData.toObject(), QString());
            const json::Value& platform = cert.value(u"platform");
            const json::Value& archive = cert.value(u"archive");
            // A platform or archive that is no object leaves the text unset, but a present field
            // of the wrong type throws from strictText.
            seal.legalStatement = strictText(platform.isObject() ? platform.toObject() : json::Object{}, u"legalStatement");
            seal.chainHash = strictText(archive.isObject() ? archive.toObject() : json::Object{}, u"chainHash");
            home.seal = std::move(seal);
        }
        auto o = send(getReq(contractPath(tradeId, QStringLiteral("/obligations"))));
        const json::Object obligations = co_await std::move(o);
        for (const json::Object& item : ContractRead::objectsOf(obligations.value(u"obligations"))) {
            // Only a JSON true counts as a confirmation; a missing or differently typed flag reads
            // as not confirmed.
            const json::Value& payer = item.value(u"confirmedByPayer");
            const json::Value& beneficiary = item.value(u"confirmedByBeneficiary");
            home.obligations.push_back({ContractRead::strOf(item.value(u"id")), ContractRead::strOf(item.value(u"title")),
                                        timeOf(item, u"dueAt"), payer.isBool() && payer.toBool(),
                                        beneficiary.isBool() && beneficiary.toBool()});
        }
    } catch (const HttpFailure& f) {
        throw DealSealException(codeOf(f));
    }
    co_return home;
}

QCoro::Task<SealQuote> DealSealRepository::quote(QString tradeId) {
    HttpRequest r;
    r.method = "POST";
    r.path = contractPath(tradeId, QStringLiteral("/seal/quote"));
    try {
        auto task = send(std::move(r));
        const json::Object data = co_await std::move(task);
        // The fee stays text in minor units. A reply without the fields gives "0" and "EGP", the
        // same values as SealQuote's defaults.
        co_return SealQuote{ContractRead::strOrNull(data, u"feeMinor").value_or(QStringLiteral("0")),
                            ContractRead::strOrNull(data, u"currency").value_or(QStringLiteral("EGP"))};
    } catch (const HttpFailure& f) {
        throw DealSealException(codeOf(f));
    }
}

// The idempotency key is the caller's, so a repeated attempt can carry the same one. The returned
// seal has no legal statement or chain hash; load() brings those.
QCoro::Task<DealSeal> DealSealRepository::issue(QString tradeId, QString idempotencyKey) {
    HttpRequest r;
    r.method = "POST";
    r.path = contractPath(tradeId, QStringLiteral("/seal/issue"));
    r.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
    try {
        auto task = send(std::move(r));
        const json::Object data = co_await std::move(task);
        co_return sealFrom(data, QStringLiteral("ACTIVE"));
    } catch (const HttpFailure& f) {
        // Issuing can charge a fee, so this exception carries a money outcome beside the code,
        // unlike those of the other methods here.
        throw DealSealException(codeOf(f), moneyOutcomeOf(f));
    }
}

// The path names only the obligation, not its deal. The reply is dropped, so the new confirmation
// flags show up only after another load().
QCoro::Task<void> DealSealRepository::confirmObligation(QString obligationId, bool asPayer) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/contracts/obligations/") + pathSegment(obligationId) + QStringLiteral("/confirm");
    r.body = json::Value(json::Object{{QStringLiteral("party"), asPayer ? QStringLiteral("PAYER") : QStringLiteral("BENEFICIARY")}});
    try {
        auto task = send(std::move(r));
        co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw DealSealException(codeOf(f));
    }
}
