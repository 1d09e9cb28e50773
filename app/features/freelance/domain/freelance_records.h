#pragma once

// The freelancer's records as the replies carry them, the records callers write, and the two
// failures of the feature. Read amounts stay the text of their minor units; written ones are
// whole numbers.
//
// The readers look alike but differ on purpose: quotes, services and portfolios read the
// snake_case key first, a quote's milestones the camelCase one; "as text" fields take a number
// or a text, strict text fields refuse any other kind (FreelanceReadError, never a feature
// code); a service's days are a strict number cut to its whole part; a deliverable's whole
// numbers are lenient (a text is parsed, anything unreadable is 0).

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

class FreelanceReadError : public std::runtime_error {
public:
    explicit FreelanceReadError(const char* key);
};

struct FreelancerQuote {
    QString id;
    std::optional<QString> title;
    std::optional<QString> amountMinor;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> status;
    std::optional<QString> validityEndsAt;
    bool negotiable = false;
    std::optional<QString> contractId;

    bool hasContract() const { return contractId && !contractId->isEmpty(); }
    static FreelancerQuote fromJson(const json::Object& o);
};

struct QuoteMilestone {
    std::optional<QString> title;
    std::optional<QString> amountMinor;
    std::optional<QString> dueAt;

    static QuoteMilestone fromJson(const json::Object& o);
};

struct QuoteDetail {
    FreelancerQuote quote;
    std::optional<QString> description;
    std::vector<QuoteMilestone> milestones;

    static QuoteDetail fromJson(const json::Object& o);
};

struct QuoteEligibility {
    bool eligible = false;
    std::optional<QString> reason;

    static QuoteEligibility fromJson(const json::Object& o);
};

struct FreelancerService {
    QString id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> priceMinor;
    QString currency = QStringLiteral("EGP");
    std::optional<qint64> estDurationDays;
    std::optional<QString> status;

    static FreelancerService fromJson(const json::Object& o);
};

struct FreelancerPortfolio {
    std::optional<QString> bio;
    QStringList skills;
    QStringList languages;
    bool remoteOk = false;
    bool onsiteOk = false;
    QStringList servedCities;

    static FreelancerPortfolio fromJson(const json::Object& o);
    // A list field: not a list gives none; nulls dropped; texts kept; anything else in its text form.
    static QStringList listOf(const json::Value& v);
    bool operator==(const FreelancerPortfolio&) const = default;
};

struct Deliverable {
    QString id;
    QString kind = QStringLiteral("NOTE");
    QString submittedBy;
    std::optional<QString> ref;
    std::optional<QString> note;
    std::optional<qint64> milestoneNum;
    std::optional<QString> createdAt;
    qint64 revisionCount = 0;
    qint64 openRevisionCount = 0;

    static Deliverable fromJson(const json::Object& o);
};

struct QuoteDraft {
    QString clientPublicAccountId;
    QString title;
    qint64 amountMinor = 0;
    std::optional<QString> description;
    bool negotiable = false;
};

struct ServiceDraft {
    QString name;
    std::optional<QString> description;
    std::optional<qint64> priceMinor;
    std::optional<qint64> estDurationDays;
    bool active = true;
};

// The changed fields of one service; a null field is left as it is.
struct ServiceEdit {
    std::optional<QString> name{};
    std::optional<QString> description{};
    std::optional<qint64> priceMinor{};
    std::optional<qint64> estDurationDays{};
    std::optional<QString> status{};

    bool isEmpty() const { return !name && !description && !priceMinor && !estDurationDays && !status; }
    bool operator==(const ServiceEdit&) const = default;
};

// Request bodies, keys in the order the server documents, nulls left out.
json::Object quoteDraftBody(const QuoteDraft& d);
json::Object serviceDraftBody(const ServiceDraft& d);
json::Object serviceEditBody(const ServiceEdit& e);
json::Object portfolioBody(const FreelancerPortfolio& p);

// The freelancer calls' failure: the reply's non-empty `error.code`, else "not_found" for 404,
// else "unavailable"; "malformed" for a reply without what the call needs.
class FreelancerException : public std::exception, public CodedError {
public:
    explicit FreelancerException(QString code);
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

// The freelance deal's failure: `error.code` when it is text (an empty one too), else the
// body's own `code` text, else "not_found" for 404, else "network"; "malformed" as above.
class FreelanceDealException : public std::exception, public CodedError {
public:
    explicit FreelanceDealException(QString code);
    QString code() const override { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

class HttpFailure;
FreelancerException freelancerExceptionFrom(const HttpFailure& failure);
FreelanceDealException freelanceDealExceptionFrom(const HttpFailure& failure);
