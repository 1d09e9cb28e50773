/*
 * Reads and writes saved bills over HTTP and turns the JSON replies into plain values. Each
 * repository method builds a request and passes it to call(), which maps HTTP failures to
 * BillsException; the two reads then decode the data member with the fromJson functions. Decoding
 * runs after that mapping, so a value of the wrong kind leaves as BillsFormatError instead. The
 * loads behind the last two providers let both kinds of error pass through to whoever awaits them.
 */
#include "app/features/wallet/data/bills_repository.h"

#include <cmath>

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"

namespace {
// A text under `key`: `fallback` when missing or null, a format error for another kind.
QString billsText(const json::Object& o, QStringView key, const QString& fallback) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return fallback;
    if (!v->isString()) throw BillsFormatError("bills: " + key.toString().toStdString() + " is not a text");
    return v->toString();
}

// Keeps absence visible: a missing or null key gives nullopt, while an empty text stays an empty
// text.
std::optional<QString> billsOptText(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isString()) throw BillsFormatError("bills: " + key.toString().toStdString() + " is not a text");
    return v->toString();
}

const QString kBillsPath = QStringLiteral("/api/v1/bills");
}  // namespace

// Absent texts become empty, so an entry without a code still decodes; a number in its place
// throws.
BillType BillType::fromJson(const json::Object& o) {
    return BillType{billsText(o, u"code", QString()), billsText(o, u"labelAr", QString()), billsText(o, u"hintAr", QString())};
}

BillTypes BillTypes::fromJson(const json::Object& d) {
    BillTypes t;
    t.types = ContractRead::listOf(d[u"types"], &BillType::fromJson);
    // Only the JSON value true turns paying on; the number 1 or the text "true" leaves it off
    // without an error.
    t.payingEnabled = d[u"payingEnabled"].isBool() && d[u"payingEnabled"].toBool();
    t.provider = billsOptText(d, u"provider");
    return t;
}

SavedBill SavedBill::fromJson(const json::Object& o) {
    SavedBill b;
    b.id = billsText(o, u"id", QString());
    // Same default as in the struct, so a bill without a type decodes as OTHER and not as an empty
    // type.
    b.billType = billsText(o, u"billType", QStringLiteral("OTHER"));
    b.accountNumber = billsText(o, u"accountNumber", QString());
    b.nickname = billsOptText(o, u"nickname");
    b.billerName = billsOptText(o, u"billerName");
    if (const json::Value* day = o.find(u"reminderDay"); day && !day->isNull()) {
        if (!day->isNumber()) throw BillsFormatError("bills: reminderDay is not a number");
        const double d = day->toDouble().value_or(0);
        // The range test must come before the cast, because converting a double that does not fit
        // an int is undefined. 15.9 becomes 15, while 2000000 leaves the day unset.
        if (std::isfinite(d) && std::abs(d) < 1e6) b.reminderDay = int(std::trunc(d));
    }
    // Read, not kept: they must still have their kinds.
    billsOptText(o, u"currency");
    billsOptText(o, u"lastPaidAt");
    // The amount may arrive as a number or as a text; a bool, list or object fails the read.
    if (const json::Value* last = o.find(u"lastAmountMinor"); last && !last->isNull() && !last->isNumber() && !last->isString())
        throw BillsFormatError("bills: lastAmountMinor");
    return b;
}

QString SavedBill::label() const {
    // Trimming only decides the choice: " Home " is returned with its spaces, while a nickname of
    // spaces gives way to the account number.
    if (nickname && !nickname->trimmed().isEmpty()) return *nickname;
    return accountNumber;
}

// The server's own code wins over the status. A 404 with a non-empty error.code gives that code, a
// 404 without one gives not_found, and a bare 500 or a failure with no response gives unavailable.
BillsException mapBillsFailure(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& body = failure.response()->body;
        if (body.isObject() && body["error"].isObject()) {
            const json::Value& code = body["error"]["code"];
            if (code.isString() && !code.toString().isEmpty()) return BillsException(code.toString());
        }
        if (failure.status() == 404) return BillsException(QStringLiteral("not_found"));
    }
    return BillsException(QStringLiteral("unavailable"));
}

QCoro::Task<HttpResponse> HttpBillsRepository::call(std::shared_ptr<HttpClient> client, HttpRequest request) {
    return sendMapped(std::move(client), std::move(request), [](const HttpFailure& f) { return mapBillsFailure(f); });
}

QCoro::Task<BillTypes> HttpBillsRepository::fetchTypes() {
    HttpRequest r;
    r.path = kBillsPath + QStringLiteral("/types");
    auto t = call(client_, std::move(r));
    const HttpResponse reply = co_await std::move(t);
    const json::Value& data = reply.body["data"];
    // A reply without a data object is no error here: it reads as no types and paying switched
    // off.
    if (!data.isObject()) co_return BillTypes{};
    co_return BillTypes::fromJson(data.toObject());
}

QCoro::Task<std::vector<SavedBill>> HttpBillsRepository::fetchSaved() {
    HttpRequest r;
    r.path = kBillsPath;
    auto t = call(client_, std::move(r));
    const HttpResponse reply = co_await std::move(t);
    co_return ContractRead::listOf(reply.body["data"], &SavedBill::fromJson);
}

QCoro::Task<> HttpBillsRepository::save(SaveBillRequest request) {
    json::Object body{{QStringLiteral("billType"), request.billType}, {QStringLiteral("accountNumber"), request.accountNumber}};
    // Unset optional members are left out of the body, not sent as null.
    if (request.nickname) body.insert(QStringLiteral("nickname"), *request.nickname);
    if (request.reminderDay) body.insert(QStringLiteral("reminderDay"), *request.reminderDay);
    HttpRequest r;
    r.method = "POST";
    r.path = kBillsPath;
    r.body = json::Value(std::move(body));
    auto t = call(client_, std::move(r));
    co_await std::move(t);
}

QCoro::Task<> HttpBillsRepository::remove(QString id) {
    HttpRequest r;
    r.method = "DELETE";
    r.path = kBillsPath + QLatin1Char('/') + pathSegment(id);
    auto t = call(client_, std::move(r));
    co_await std::move(t);
}

// Takes the pointer by value so that the coroutine frame keeps the repository alive while the
// fetch is suspended.
QCoro::Task<std::vector<SavedBill>> loadSavedBills(std::shared_ptr<BillsRepository> repository) {
    auto t = repository->fetchSaved();
    co_return co_await std::move(t);
}

QCoro::Task<BillTypes> loadBillTypes(std::shared_ptr<BillsRepository> repository) {
    auto t = repository->fetchTypes();
    co_return co_await std::move(t);
}

const di::Provider<std::shared_ptr<BillsRepository>> billsRepositoryProvider{
    "billsRepositoryProvider",
    [](di::Ref& ref) -> std::shared_ptr<BillsRepository> { return std::make_shared<HttpBillsRepository>(ref.watch(dioProvider)); }};

const di::FutureProvider<std::vector<SavedBill>> savedBillsProvider{
    "savedBillsProvider", [](di::Ref& ref) { return loadSavedBills(ref.watch(billsRepositoryProvider)); }, true};

const di::FutureProvider<BillTypes> billTypesProvider{
    "billTypesProvider", [](di::Ref& ref) { return loadBillTypes(ref.watch(billsRepositoryProvider)); }, true};
