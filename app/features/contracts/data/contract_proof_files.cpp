/*
 * Reads, buys and downloads the proof files of a contract, over HTTP or from an in-memory sample.
 * The HTTP repository unwraps the reply's "data" member and turns it into DTOs with lenient
 * readers; a reply without a usable "data" object becomes an empty optional instead of an
 * exception. The sample repository shares one list between its three operations, so a purchase
 * shows up in the next fetch and can then be downloaded.
 */
#include "app/features/contracts/data/contract_proof_files.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/contracts/domain/contract.h"
#include "app/features/contracts/domain/contract_exception.h"

namespace {

// Accepts a scalar in whichever JSON type it arrives: the number 15000 and the text "15000" both
// give "15000". Null, arrays and objects give an empty string, so a wrong type never fails the
// whole record.
QString proofText(const json::Value& v) {
    if (v.isString()) return v.toString();
    if (v.isNumber()) return QString::fromLatin1(v.numberText());
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

}  // namespace

ContractProofFileDto ContractProofFileDto::fromJson(const json::Object& json) {
    ContractProofFileDto d;
    d.id = proofText(json.value(u"id"));
    d.proofNumber = proofText(json.value(u"proof_number"));
    const json::Value& created = json.value(u"created_at");
    // Anything but a string leaves createdAt empty.
    if (created.isString()) d.createdAt = contractParseDateTime(created.toString());
    d.priceMinor = proofText(json.value(u"price_minor"));
    d.currency = proofText(json.value(u"currency"));
    d.documentHash = proofText(json.value(u"document_hash"));
    d.verifyUrl = proofText(json.value(u"verify_url"));
    return d;
}

ContractProofFilesDto ContractProofFilesDto::fromJson(const json::Object& json) {
    ContractProofFilesDto d;
    const json::Value& enabled = json.value(u"enabled");
    // Only the boolean true or the exact text "true" enables the card; the number 1 or "True"
    // leaves it disabled.
    d.enabled = (enabled.isBool() && enabled.toBool()) || (enabled.isString() && enabled.toString() == QLatin1String("true"));
    d.priceMinor = proofText(json.value(u"price_minor"));
    d.currency = proofText(json.value(u"currency"));
    const json::Value& files = json.value(u"files");
    // A "files" value that is not an array gives an empty list, and entries that are not objects
    // are skipped while the rest are kept.
    if (files.isArray())
        for (const json::Value& f : files.toArray())
            if (f.isObject()) d.files.push_back(ContractProofFileDto::fromJson(f.toObject()));
    return d;
}

QString HttpContractProofFileRepository::basePath(const QString& contractId) {
    // The id is encoded as a single path segment before it is joined to the fixed parts; fetching,
    // buying and downloading all build on this path.
    return QStringLiteral("/api/v1/contracts/") + pathSegment(contractId) + QStringLiteral("/proof-files");
}

QCoro::Task<std::optional<ContractProofFilesDto>> HttpContractProofFileRepository::fetchList(QString contractId) {
    auto t = client_->get(basePath(contractId));
    const HttpResponse reply = co_await std::move(t);
    const json::Value& data = reply.body[u"data"];
    if (!data.isObject()) co_return std::nullopt;
    co_return ContractProofFilesDto::fromJson(data.toObject());
}

QCoro::Task<std::optional<ContractProofFileIssued>> HttpContractProofFileRepository::request(QString contractId, QString requestKey,
                                                                                             QString expectedPriceMinor) {
    json::Object body;
    body.insert(QStringLiteral("request_key"), json::Value(requestKey));
    // The price the caller expects travels as text, in the same form as priceMinor in the DTOs, so
    // no numeric conversion can alter it.
    body.insert(QStringLiteral("expected_price_minor"), json::Value(expectedPriceMinor));
    auto t = client_->post(basePath(contractId), json::Value(std::move(body)));
    const HttpResponse reply = co_await std::move(t);
    const json::Value& data = reply.body[u"data"];
    if (!data.isObject()) co_return std::nullopt;
    const json::Value& id = data[u"id"];
    // A null or absent id means no file was issued. This must be checked before proofText, which
    // would turn null into an empty id that looks like a result. A numeric id such as 7 passes and
    // becomes "7".
    if (id.isNull() || !data.toObject().contains(u"id")) co_return std::nullopt;
    co_return ContractProofFileIssued{proofText(id), proofText(data[u"proof_number"])};
}

QCoro::Task<QString> HttpContractProofFileRepository::download(QString contractId, QString fileId) {
    HttpRequest r;
    r.method = "GET";
    r.path = basePath(contractId) + QLatin1Char('/') + pathSegment(fileId);
    // This reply is a page and not JSON, so HTML is asked for here and the raw bytes are decoded
    // below instead of the parsed body.
    r.headers.set("Accept", "text/html");
    auto t = client_->send(std::move(r));
    const HttpResponse reply = co_await std::move(t);
    co_return QString::fromUtf8(reply.rawBody);
}

QCoro::Task<std::optional<ContractProofFilesDto>> MockContractProofFileRepository::fetchList(QString) {
    ContractProofFilesDto d;
    d.enabled = true;
    d.priceMinor = QStringLiteral("15000");
    d.currency = QStringLiteral("EGP");
    d.files = files_;
    co_return d;
}

QCoro::Task<std::optional<ContractProofFileIssued>> MockContractProofFileRepository::request(QString contractId, QString, QString) {
    // Asked before anything is added to files_, so a refused purchase leaves the list unchanged.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("PROOF_FILE_PAY"), std::move(contractId));
    if (!co_await std::move(asked)) throw ContractException(QString::fromLatin1(kSampleMoneyExitCancelled), MoneyOutcome::refused);
    ContractProofFileDto f;
    // Numbers follow the size of the list, which only grows, so they do not repeat: with two files
    // held, the next is "proof-3" and "PF-2026-4103".
    f.id = QStringLiteral("proof-") + QString::number(files_.size() + 1);
    f.proofNumber = QStringLiteral("PF-2026-") + QString::number(4100 + files_.size() + 1);
    f.createdAt = QDateTime::currentDateTimeUtc();
    f.priceMinor = QStringLiteral("15000");
    files_.push_back(f);
    co_return ContractProofFileIssued{f.id, f.proofNumber};
}

QCoro::Task<QString> MockContractProofFileRepository::download(QString contractId, QString fileId) {
    // Stays empty when no file has this id; the page is then still returned, with an empty
    // heading.
    QString number;
    for (const ContractProofFileDto& f : files_)
        if (f.id == fileId) number = f.proofNumber;
    co_return QStringLiteral("<html><body><h1>") + number.toHtmlEscaped() + QStringLiteral("</h1><p>") + contractId.toHtmlEscaped() +
        QStringLiteral("</p><p>Sample proof file — development environment.</p></body></html>");
}
