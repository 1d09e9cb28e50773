#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

#include "app/core/contracts/public_account_id.h"
#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"
#include "app/core/phone/country_code.h"

// The public view of another account, as a lookup returns it or as an opener passes it along.
struct PublicAccount {
    QString publicAccountId;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<CountryCode> countryCode;
    std::optional<QString> countryIso;
    std::optional<QString> accountType;
    bool isVerified = false;

    // Reads the lookup reply's `data`; throws PublicAccountFormatError.
    static PublicAccount fromLookupJson(const json::Object& data);
    QString toString() const;
    bool operator==(const PublicAccount&) const = default;
};

class PublicAccountFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AccountLookupException : public std::exception, public CodedError {
public:
    explicit AccountLookupException(QString code);
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("AccountLookupException(") + code_ + QLatin1Char(')'); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

enum class AccountLookupStatus { idle, loading, success, notFound, invalidFormat, error };

struct AccountLookupState {
    AccountLookupStatus status = AccountLookupStatus::idle;
    std::optional<PublicAccount> account;  // with success only
    std::optional<QString> errorCode;      // with error only

    static AccountLookupState idle() { return {}; }
    static AccountLookupState loading() { return {AccountLookupStatus::loading, {}, {}}; }
    static AccountLookupState invalidFormat() { return {AccountLookupStatus::invalidFormat, {}, {}}; }
    static AccountLookupState notFound() { return {AccountLookupStatus::notFound, {}, {}}; }
    static AccountLookupState success(PublicAccount a) { return {AccountLookupStatus::success, std::move(a), {}}; }
    static AccountLookupState error(QString code = QStringLiteral("lookup_unavailable")) {
        return {AccountLookupStatus::error, {}, std::move(code)};
    }
    bool operator==(const AccountLookupState&) const = default;
};

// The texts the lookup and the public profile show for a failure code.
QString accountLookupErrorText(const QString& code);
// The name an account is shown by: its trimmed display name, else "A Knight of Corvel Pay".
QString publicAccountShownName(const std::optional<QString>& displayName);
