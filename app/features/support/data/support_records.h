/*
 * Declares the data side of the support pages: complaint and fee records with their calls, the
 * user's region status, and feedback delivery. Region status and feedback each sit behind an
 * abstract repository, and a provider hands out that base type, so the screens do not depend on
 * which implementation they get. Complaints and fees use free coroutines instead, and their loaded
 * values reach the screens through FutureProviders. Region and feedback failures travel as
 * exceptions carrying a text code, which a copy function turns into wording for the reader.
 */
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/network/network_providers.h"
#include "app/core/network/server_refusals.h"

class HttpFailure;

// --- Complaints and fees ---

struct AccountComplaintsComplaintDto {
    QString ref;
    QString topic;
    QString body;
    QString status;
    std::optional<QString> answer;
    // Exact, case-sensitive match: "ANSWERED" counts, "answered" does not. It does not look at
    // answer, so code that draws the reply text must test that optional on its own.
    bool answered() const { return status == QLatin1String("ANSWERED"); }
};

struct AccountComplaintsDto {
    std::vector<AccountComplaintsComplaintDto> complaints;
    static AccountComplaintsDto fromJson(const json::Value& data);
};

// Rates are basis points held as text, so "250" means 250 / 100 = 2.5 percent. The two bounds are
// hundredths of a pound, so "5000" means 50. feePercentText and feePoundText convert them for
// display.
struct AccountFeesDto {
    QString platformFeeRateBps;
    QString vatRateBps;
    QString cardFeeBps;
    // When absent, the fees page leaves out the whole arbitration row, bounds included.
    std::optional<QString> arbitrationFeeBps;
    std::optional<QString> arbitrationMinMinor;
    std::optional<QString> arbitrationMaxMinor;
    static AccountFeesDto fromJson(const json::Value& data);
};

// "complaints_unavailable" / "fees_unavailable" when the reply is not a success.
class SupportStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client is taken by value, so the coroutine frame holds its own share and the client outlives
// each suspension even if the caller lets go of it.
QCoro::Task<AccountComplaintsDto> fetchMyComplaints(std::shared_ptr<HttpClient> client);
// The new complaint's reference (empty when the reply had none).
QCoro::Task<QString> fileComplaint(std::shared_ptr<HttpClient> client, QString topic, QString body);
QCoro::Task<AccountFeesDto> fetchAccountFees(std::shared_ptr<HttpClient> client);

// "dev" has no backend: fixed samples.
QCoro::Task<AccountComplaintsDto> sampleComplaints();
QCoro::Task<AccountFeesDto> sampleFees();
// The complaint form takes this result as a flag and, when it is true, skips the network.
inline bool supportUsesSamples(const AppConfig& config) { return config.env() == AppEnv::dev; }

extern const di::FutureProvider<AccountComplaintsDto> myComplaintsProvider;
extern const di::FutureProvider<AccountFeesDto> accountFeesProvider;

// "250" -> "2.5%" ("٪" in Arabic); "—" for a text that is not a whole number.
QString feePercentText(const QString& bps, bool arabic);
// "5000" -> "50", "12345" -> "123.45"; "—" for a text that is not a whole number.
QString feePoundText(const QString& minor);
// Display text only: the form submits the code itself, so rewording a label does not alter what is
// sent.
QString complaintTopicLabel(const QString& code);
const QStringList& complaintTopics();

// --- Region status ---

enum class RegionAvailability { open, expanding, full, closedTemporarily, closed, unknown };
enum class RegionMemberRole { agent, fieldMarketer, deliveryRep, unknown };
RegionAvailability regionAvailabilityFromWire(const json::Value& value);
RegionMemberRole regionMemberRoleFromWire(const json::Value& value);

// The defaults are the cautious reading: a record with nothing filled in has an unknown role and
// availability and is not accepting.
struct MyRegionStatus {
    QString regionCode;
    QString regionName;
    RegionMemberRole role = RegionMemberRole::unknown;
    RegionAvailability availability = RegionAvailability::unknown;
    bool accepting = false;
    static std::optional<MyRegionStatus> tryFromJson(const json::Value& value);
    static std::vector<MyRegionStatus> listFromJson(const json::Value& value);
};

class RegionStatusException : public std::runtime_error, public CodedError {
public:
    // Base classes are initialised before members, so the message is built from code before the
    // move empties it. A code of "x" gives the what() text "RegionStatusException(x)", while
    // code() returns plain "x".
    explicit RegionStatusException(QString code)
        : std::runtime_error(("RegionStatusException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

class RegionStatusRepository {
public:
    virtual ~RegionStatusRepository() = default;
    virtual QCoro::Task<std::vector<MyRegionStatus>> fetchMyRegionStatus() = 0;
};

class HttpRegionStatusRepository : public RegionStatusRepository {
public:
    explicit HttpRegionStatusRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MyRegionStatus>> fetchMyRegionStatus() override;
    static RegionStatusException mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

class MockRegionStatusRepository : public RegionStatusRepository {
public:
    QCoro::Task<std::vector<MyRegionStatus>> fetchMyRegionStatus() override;
};

class UnavailableRegionStatusRepository : public RegionStatusRepository {
public:
    QCoro::Task<std::vector<MyRegionStatus>> fetchMyRegionStatus() override;
};

extern const di::Provider<std::shared_ptr<RegionStatusRepository>> regionStatusRepositoryProvider;

extern const di::FutureProvider<std::vector<MyRegionStatus>> myRegionStatusProvider;

namespace region_status_copy {
QString title();
QString intro();
QString empty();
QString roleLabel();
QString roleLabelFor(RegionMemberRole role);
QString statusLabelFor(RegionAvailability availability);
QString acceptingLabel();
QString notAcceptingLabel();
QString messageForError(const QString& code);
}  // namespace region_status_copy

// --- Feedback ---

struct FeedbackDelivery {
    // May be empty, in which case the sheet hides its button for opening the conversation.
    QString conversationId;
};

class FeedbackException : public std::runtime_error, public CodedError {
public:
    explicit FeedbackException(QString code)
        : std::runtime_error(("FeedbackException(" + code + ")").toStdString()), code_(std::move(code)) {}
    QString code() const override { return code_; }

private:
    QString code_;
};

class FeedbackRepository {
public:
    virtual ~FeedbackRepository() = default;
    // A FeedbackException thrown from here keeps its code all the way to the sheet;
    // FeedbackController replaces other exceptions with "feedback_failed". appVersion is nullopt
    // when the version could not be read.
    virtual QCoro::Task<FeedbackDelivery> sendFeedback(QString note, std::optional<QString> appVersion, QString platform) = 0;
};

class HttpFeedbackRepository : public FeedbackRepository {
public:
    explicit HttpFeedbackRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<FeedbackDelivery> sendFeedback(QString note, std::optional<QString> appVersion, QString platform) override;
    static FeedbackException mapError(const HttpFailure& failure);

private:
    std::shared_ptr<HttpClient> client_;
};

class MockFeedbackRepository : public FeedbackRepository {
public:
    static inline const QString kSampleConversationId = QStringLiteral("mock-support-conversation");
    QCoro::Task<FeedbackDelivery> sendFeedback(QString, std::optional<QString>, QString) override;
};

extern const di::Provider<std::shared_ptr<FeedbackRepository>> feedbackRepositoryProvider;

// Also receives "feedback_failed", which the controller makes up itself, and an empty code when a
// failed state carries none.
QString feedbackErrorText(const QString& code);
