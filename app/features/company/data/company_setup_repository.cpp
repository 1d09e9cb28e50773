#include "app/features/company/data/company_setup_repository.h"

#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/features/company/data/company_repository.h"
#include "app/features/trades/data/presigned_upload.h"

namespace {

HttpRequest setupRequest(QByteArray method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    return companyCorporateRequest(std::move(method), path, std::move(body));
}

// A request whose path carries ids: a refused id fails as the repository's own failure.
template <class F>
HttpRequest setupRequestWithIds(F build) {
    try {
        return build();
    } catch (const HttpFailure& f) {
        throw toCompanyException(f);
    }
}

QString setupText(const json::Object& o, const char* key) { return ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {key})).value_or(QString()); }

}  // namespace

ApiCompanySetupRepository::ApiCompanySetupRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClient> uploadClient,
                                                     TransferAddressCheck uploads)
    : client_(std::move(client)), uploadClient_(std::move(uploadClient)), uploads_(std::move(uploads)) {}

QCoro::Task<json::Object> ApiCompanySetupRepository::data(HttpRequest request) {
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(request));
        HttpResponse reply = co_await std::move(task);
        const json::Value& payload = reply.body["data"];
        co_return payload.isObject() ? payload.toObject() : json::Object();
    } catch (const HttpFailure& f) {
        throw toCompanyException(f);
    }
}

QCoro::Task<CompanySetup> ApiCompanySetupRepository::fetchSetup() {
    auto task = data(setupRequest("GET", QStringLiteral("profile/mine")));
    co_return CompanySetup::fromJson(co_await std::move(task));
}

QCoro::Task<CompanySetup> ApiCompanySetupRepository::saveProfile(CompanyProfile profile) {
    auto task = data(setupRequest("PUT", QStringLiteral("profile"), profile.toJson()));
    co_return CompanySetup::fromJson(co_await std::move(task));
}

QCoro::Task<> ApiCompanySetupRepository::submit() {
    auto task = data(setupRequest("POST", QStringLiteral("profile/submit")));
    co_await std::move(task);
}

QCoro::Task<> ApiCompanySetupRepository::uploadPaper(QString paperType, QByteArray photo, QString contentType) {
    auto intentTask = data(setupRequest("POST", QStringLiteral("profile/documents/upload-intent"),
                                        json::Object{{QStringLiteral("docType"), paperType},
                                                     {QStringLiteral("contentType"), contentType},
                                                     {QStringLiteral("sizeBytes"), qint64(photo.size())}}));
    const json::Object intent = co_await std::move(intentTask);
    const QString uploadUrl = setupText(intent, "uploadUrl");
    const QString objectKey = setupText(intent, "objectKey");
    // An address that is not https never receives the company's papers.
    if (uploadUrl.isEmpty() || objectKey.isEmpty() || !allowsTransfer(uploads_, uploadUrl))
        throw CompanyException(QStringLiteral("upload_failed"));
    try {
        auto put = putPresigned(uploadClient_, uploadUrl, std::move(photo), contentType);
        co_await std::move(put);
    } catch (const HttpFailure&) {
        throw CompanyException(QStringLiteral("upload_failed"));
    }
    auto record = data(setupRequest("POST", QStringLiteral("profile/documents"),
                                    json::Object{{QStringLiteral("docType"), paperType}, {QStringLiteral("objectKey"), objectKey}}));
    co_await std::move(record);
}

QCoro::Task<> ApiCompanySetupRepository::removePaper(QString paperId) {
    auto task = data(setupRequestWithIds([&] { return setupRequest("DELETE", QStringLiteral("profile/documents/") + pathSegment(paperId)); }));
    co_await std::move(task);
}

QCoro::Task<CompanyDeals> ApiCompanySetupRepository::fetchDeals(QString companyId) {
    auto task = data(setupRequestWithIds([&] { return setupRequest("GET", pathSegment(companyId) + QStringLiteral("/deals")); }));
    co_return CompanyDeals::fromJson(co_await std::move(task));
}

QCoro::Task<QString> ApiCompanySetupRepository::createDeal(QString companyId, CompanyDealDraft draft) {
    json::Object body;
    body.appendUnchecked(QStringLiteral("title"), draft.title);
    body.appendUnchecked(QStringLiteral("amountMinor"), draft.amountMinor);
    body.appendUnchecked(QStringLiteral("deliveryType"), draft.deliveryType);
    if (draft.sellerPhone && !draft.sellerPhone->isEmpty()) body.appendUnchecked(QStringLiteral("sellerPhone"), *draft.sellerPhone);
    if (draft.sellerAccount && !draft.sellerAccount->isEmpty())
        body.appendUnchecked(QStringLiteral("sellerAccount"), *draft.sellerAccount);
    if (!draft.description.isEmpty()) body.appendUnchecked(QStringLiteral("description"), draft.description);
    auto task = data(setupRequestWithIds([&] { return setupRequest("POST", pathSegment(companyId) + QStringLiteral("/deals"), body); }));
    co_return setupText(co_await std::move(task), "tradeId");
}

QCoro::Task<> ApiCompanySetupRepository::confirmDeal(QString companyId, QString dealId, QString key) {
    HttpRequest r = setupRequestWithIds([&] {
        return setupRequest("POST", pathSegment(companyId) + QStringLiteral("/deals/") + pathSegment(dealId) + QStringLiteral("/confirm"));
    });
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    auto task = data(std::move(r));
    co_await std::move(task);
}

QCoro::Task<QString> ApiCompanySetupRepository::fundDeal(QString companyId, QString dealId, QString key) {
    HttpRequest r = setupRequestWithIds([&] {
        return setupRequest("POST", pathSegment(companyId) + QStringLiteral("/deals/") + pathSegment(dealId) + QStringLiteral("/fund"));
    });
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    auto task = data(std::move(r));
    co_return setupText(co_await std::move(task), "status");
}

QCoro::Task<CompanyTopup> ApiCompanySetupRepository::createTopup(QString companyId, qint64 amountMinor, QString key) {
    HttpRequest r = setupRequestWithIds([&] {
        return setupRequest("POST", pathSegment(companyId) + QStringLiteral("/topup/intent"),
                            json::Object{{QStringLiteral("amountMinor"), amountMinor}});
    });
    // One checkout per top-up: a retry of a lost answer finds the order it made.
    r.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
    auto task = data(std::move(r));
    const json::Object payload = co_await std::move(task);
    CompanyTopup t{setupText(payload, "checkoutUrl"), setupText(payload, "orderId")};
    // A definite answer that opens nothing: the next press asks for a new order.
    if (t.checkoutUrl.isEmpty()) throw CompanyException(QStringLiteral("card_unavailable"), MoneyOutcome::refused);
    co_return t;
}

QCoro::Task<bool> ApiCompanySetupRepository::topupCredited(QString companyId, QString orderId) {
    try {
        auto task = data(setupRequestWithIds([&] {
            return setupRequest("GET", pathSegment(companyId) + QStringLiteral("/topup/") + pathSegment(orderId));
        }));
        const json::Object payload = co_await std::move(task);
        co_return payload[u"credited"].isBool() && payload[u"credited"].toBool();
    } catch (const CompanyException&) {
        co_return false;
    }
}
