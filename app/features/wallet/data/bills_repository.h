/*
 * Declares the values, errors and repository interface for saved bills, together with the HTTP
 * implementation. Callers work against the abstract repository and get it from its provider, so
 * they need not know about HTTP. Reads return values built by the fromJson functions; writes
 * return nothing, so a caller that wants the changed list has to fetch it again.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/network/http_types.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"

// A reply whose values have the wrong kinds; the whole read fails.
class BillsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BillType {
    QString code;
    QString labelAr;
    QString hintAr;
    static BillType fromJson(const json::Object& o);
    bool operator==(const BillType&) const = default;
};

// The default value means no types and paying off; fetchTypes returns it when the reply has no
// data object.
struct BillTypes {
    std::vector<BillType> types;
    bool payingEnabled = false;
    std::optional<QString> provider;
    static BillTypes fromJson(const json::Object& data);
    bool operator==(const BillTypes&) const = default;
};

struct SavedBill {
    QString id;
    QString billType = QStringLiteral("OTHER");
    QString accountNumber;
    std::optional<QString> nickname;
    std::optional<QString> billerName;
    // Unset when the reply has no day or one beyond the accepted range. It is not checked against
    // the calendar, so users of it must allow for values such as 0 or 40.
    std::optional<int> reminderDay;
    static SavedBill fromJson(const json::Object& o);
    // The nickname when it is not blank, else the account number.
    QString label() const;
    bool operator==(const SavedBill&) const = default;
};

// Carries a code to branch on: the server's own, or not_found or unavailable when it sent none.
class BillsException : public std::runtime_error, public CodedError {
public:
    // The base is initialised before code_, so the message is built before the move empties the
    // parameter.
    explicit BillsException(QString code)
        : std::runtime_error(("BillsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

BillsException mapBillsFailure(const HttpFailure& failure);

struct SaveBillRequest {
    QString billType;
    QString accountNumber;
    std::optional<QString> nickname;
    std::optional<int> reminderDay;
};

class BillsRepository {
public:
    virtual ~BillsRepository() = default;
    virtual QCoro::Task<BillTypes> fetchTypes() = 0;
    virtual QCoro::Task<std::vector<SavedBill>> fetchSaved() = 0;
    virtual QCoro::Task<> save(SaveBillRequest request) = 0;
    virtual QCoro::Task<> remove(QString id) = 0;
};

class HttpBillsRepository : public BillsRepository {
public:
    explicit HttpBillsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<BillTypes> fetchTypes() override;
    QCoro::Task<std::vector<SavedBill>> fetchSaved() override;
    QCoro::Task<> save(SaveBillRequest request) override;
    QCoro::Task<> remove(QString id) override;

private:
    // Static, with the client passed by value, so the call itself does not rely on the repository
    // object.
    static QCoro::Task<HttpResponse> call(std::shared_ptr<HttpClient> client, HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

extern const di::Provider<std::shared_ptr<BillsRepository>> billsRepositoryProvider;

QCoro::Task<std::vector<SavedBill>> loadSavedBills(std::shared_ptr<BillsRepository> repository);
QCoro::Task<BillTypes> loadBillTypes(std::shared_ptr<BillsRepository> repository);

extern const di::FutureProvider<std::vector<SavedBill>> savedBillsProvider;
extern const di::FutureProvider<BillTypes> billTypesProvider;
