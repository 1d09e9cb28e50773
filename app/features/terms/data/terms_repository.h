#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/core/json/json_value.h"
#include "app/core/network/network_providers.h"

// One legal document of the account and whether the user must accept it.
struct AccountTermsDto {
    bool required = false;
    std::optional<QString> version;
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QDateTime> acceptedAt;

    static AccountTermsDto fromJson(const json::Object& json);
    bool operator==(const AccountTermsDto&) const = default;
};

// A document key with its record: what the terms gate shows.
struct PendingTerms {
    QString doc;
    AccountTermsDto terms;
    bool operator==(const PendingTerms&) const = default;
};

// A terms call that failed; `what()` is the code ("terms_unavailable",
// "terms_accept_failed" or the server's refusal code).
class TermsStateError : public std::runtime_error {
public:
    explicit TermsStateError(const QString& code) : std::runtime_error(code.toStdString()), code_(code) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

class TermsRepository : public std::enable_shared_from_this<TermsRepository> {
public:
    explicit TermsRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~TermsRepository() = default;

    // GET /api/v1/account/terms?lang=..&doc=..; transport failures pass through unchanged.
    virtual QCoro::Task<AccountTermsDto> fetch(QString languageCode, QString doc);
    // POST /api/v1/account/terms/accept; every transport failure becomes a TermsStateError.
    virtual QCoro::Task<> accept(QString version, QString doc);

private:
    std::shared_ptr<HttpClient> client_;
};

extern const di::Provider<std::shared_ptr<TermsRepository>> termsRepositoryProvider;
