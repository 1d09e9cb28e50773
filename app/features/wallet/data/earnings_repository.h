/*
 * Declares the data side of a list of earnings and of the page for one of them. JSON is parsed
 * into plain value types, a repository interface hands those out as coroutine tasks, and two state
 * notifiers hold the result for the screen beside a loading, ready or error phase. The repository
 * has an HTTP, a mock and an unavailable form behind one provider type, so the controllers depend
 * on the interface alone. Failures travel as an exception with a text code, and the states keep
 * such a code in errorCode.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/di/state_notifier.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"

enum class EarningStatus { accrued, underReview, approved, rejected, onHoldDispute, paid, cancelled, unknown };
enum class EarningRole { agent, supervisor, fieldMarketer, deliveryRep, unknown };
enum class EarningSource { operation, task, activation, delivery, unknown };
enum class EarningsPhase { loading, ready, error };

EarningStatus earningStatusFromWire(const json::Value& v);
EarningRole earningRoleFromWire(const json::Value& v);
EarningSource earningSourceFromWire(const json::Value& v);

// The trimmed reference; when longer than 12 UTF-16 units, its first 4 and last 6 with "…"
// between. Show it as one left-to-right run (`bidi::ltr`).
QString custodyShortReference(const QString& reference);
// A reason as shown: control characters and runs of blanks made one space, trimmed, at most
// 300 UTF-16 units and "…"; nothing when empty or not a text.
std::optional<QString> sanitizeEarningReason(const json::Value& v);

// The amount and currency are optional so that a missing figure stays distinct from a real zero.
// Role, status and source start as unknown, so a field that was never filled is not mistaken for
// the first value of its enum, such as accrued.
struct CommissionEarning {
    QString id;
    EarningRole role = EarningRole::unknown;
    EarningStatus status = EarningStatus::unknown;
    std::optional<MinorUnits> amountMinor;
    std::optional<QString> currency;
    EarningSource source = EarningSource::unknown;
    std::optional<QString> accruedAt;
    static std::optional<CommissionEarning> tryFromJson(const json::Value& v);
    // Supervisor, fieldMarketer and unknown all give false, so an earning whose role was not
    // recognised is treated as not for display.
    bool isDisplayable() const { return role == EarningRole::agent || role == EarningRole::deliveryRep; }
    QString shortReference() const { return custodyShortReference(id); }
};

struct EarningStatusChange {
    // Empty means that no earlier status is given, which differs from an earlier status that reads
    // as unknown.
    std::optional<EarningStatus> fromStatus;
    EarningStatus toStatus = EarningStatus::unknown;
    std::optional<QString> reason;
    std::optional<QString> changedAt;
    static std::optional<EarningStatusChange> tryFromJson(const json::Value& v);
    static std::vector<EarningStatusChange> listFromJson(const json::Value& v);
};

struct EarningDetail {
    CommissionEarning earning;
    std::vector<EarningStatusChange> history;
    static std::optional<EarningDetail> tryFromJson(const json::Object& data);
    std::optional<QString> currentReason() const;
};

std::vector<CommissionEarning> parseDisplayableEarnings(const json::Value& raw);

struct EarningsBundle {
    std::vector<CommissionEarning> earnings;
    static EarningsBundle fromJson(const json::Object& data);
    bool isEmpty() const { return earnings.empty(); }
};

class EarningsException : public std::runtime_error, public CodedError {
public:
    // The base is built before code_, so the message copies the code before std::move empties the
    // parameter. Swapping those roles would leave one of the two blank.
    explicit EarningsException(QString code)
        : std::runtime_error(("EarningsException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

EarningsException mapEarningsFailure(const HttpFailure& failure, bool oneEarning);
// The request path of one earning; the id is one path segment.
QString earningRequestPath(const QString& id);

class EarningsRepository {
public:
    virtual ~EarningsRepository() = default;
    virtual QCoro::Task<EarningsBundle> fetchMyEarnings() = 0;
    // The id is taken by value because a coroutine may outlive the caller's string; a reference
    // could dangle after the first wait.
    virtual QCoro::Task<EarningDetail> fetchEarningDetail(QString id) = 0;
};

class HttpEarningsRepository : public EarningsRepository {
public:
    explicit HttpEarningsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<EarningsBundle> fetchMyEarnings() override;
    QCoro::Task<EarningDetail> fetchEarningDetail(QString id) override;

private:
    // Static, with the client passed by value: the coroutine's frame owns its share of the client
    // and does not need the repository object to outlive the request.
    static QCoro::Task<json::Object> get(std::shared_ptr<HttpClient> client, QString path, bool oneEarning);
    std::shared_ptr<HttpClient> client_;
};

class MockEarningsRepository : public EarningsRepository {
public:
    QCoro::Task<EarningsBundle> fetchMyEarnings() override;
    QCoro::Task<EarningDetail> fetchEarningDetail(QString id) override;
    static std::vector<CommissionEarning> all();
    static std::vector<EarningStatusChange> historyFor(const CommissionEarning& earning);
};

class UnavailableEarningsRepository : public EarningsRepository {
public:
    QCoro::Task<EarningsBundle> fetchMyEarnings() override;
    QCoro::Task<EarningDetail> fetchEarningDetail(QString id) override;
};

extern const di::Provider<std::shared_ptr<EarningsRepository>> earningsRepositoryProvider;

struct EarningsListState {
    EarningsPhase phase = EarningsPhase::loading;
    EarningsBundle bundle;
    QString errorCode;
    // An empty bundle counts as empty only once the phase is ready, so the initial loading state
    // and a failed load do not read as "no earnings".
    bool isEmpty() const { return phase == EarningsPhase::ready && bundle.isEmpty(); }
    // This one code is told apart from other errors; with a different errorCode the phase is still
    // error but this is false.
    bool isUnavailable() const { return phase == EarningsPhase::error && errorCode == QStringLiteral("earnings_not_authorized"); }
};

struct EarningDetailState {
    EarningsPhase phase = EarningsPhase::loading;
    std::optional<EarningDetail> detail;
    QString errorCode;
};

class EarningsListController : public di::StateNotifier<EarningsListState> {
public:
    explicit EarningsListController(std::shared_ptr<EarningsRepository> repository);
    QCoro::Task<> load();
    QCoro::Task<> refresh() { return load(); }

private:
    // The raw self does not keep the controller alive, and neither does the weak token; the token
    // is what can tell whether the controller still exists after a wait. The repository share
    // belongs to the coroutine itself.
    static QCoro::Task<> run(EarningsListController* self, std::weak_ptr<void> alive, std::shared_ptr<EarningsRepository> repository);
    std::shared_ptr<EarningsRepository> repository_;
};

class EarningDetailController : public di::StateNotifier<EarningDetailState> {
public:
    EarningDetailController(std::shared_ptr<EarningsRepository> repository, QString id);
    QCoro::Task<> load();

private:
    static QCoro::Task<> run(EarningDetailController* self, std::weak_ptr<void> alive, std::shared_ptr<EarningsRepository> repository,
                             QString id);
    std::shared_ptr<EarningsRepository> repository_;
    QString id_;
};
