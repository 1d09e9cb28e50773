#pragma once

// What the corporate service replies, as immutable records. Members are tried under their
// snake and camel names in a fixed order; amounts stay the decimal text of minor units. A
// strict text member of another type fails the whole reading (CompanyReadError), which is
// not a refusal of the server and reaches the screen's generic error state.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

// The one failure of the company repositories: one code text.
class CompanyException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    explicit CompanyException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt);
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }
    QString text() const { return QStringLiteral("CompanyException(") + code_ + QLatin1Char(')'); }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

class CompanyReadError : public std::runtime_error {
public:
    explicit CompanyReadError(const QString& key)
        : std::runtime_error("company record: \"" + key.toStdString() + "\" is not a text") {}
};

enum class CompanyRole { owner, finance, operations, viewer };
QString companyRoleWire(CompanyRole r);
std::optional<CompanyRole> companyRoleFromWire(QStringView wire);

[[noreturn]] void refuseCompanyValue(QStringView key);
// Company records take a text (or a number) of one kind per field; another kind throws
// CompanyReadError, by the key it was found under.
using CompanyStrict = StrictRead<&refuseCompanyValue>;

struct CompanyMembership {
    QString id;
    std::optional<QString> companyName;
    std::optional<QString> accountState;
    std::optional<QString> myRole;
    static CompanyMembership fromJson(const json::Object& o);
};

struct CompanyBalances {
    std::optional<QString> operational;
    std::optional<QString> escrowAllocation;
    std::optional<QString> feeAccount;
    std::optional<QString> settlementHolding;
    std::optional<QString> dailyLimitMinor;
    std::optional<QString> todaySpentMinor;
    QString currency = QStringLiteral("EGP");
    static CompanyBalances fromJson(const json::Object& o);
    // Absent stays absent; any other value becomes its text form.
    static std::optional<QString> _s(const json::Object& o, std::initializer_list<const char*> keys) {
        return ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, keys));
    }
};

struct CompanyMember {
    QString id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> role;
    bool active = true;
    static CompanyMember fromJson(const json::Object& o);
};

struct CompanyInvite {
    std::optional<QString> token;
    std::optional<QString> expiresAt;  // when the reply tells it
    static CompanyInvite fromJson(const json::Object& o);
};

// The company's KYB file, read from snake-case members and written camel case.
struct CompanyProfile {
    QString companyName;
    std::optional<QString> tradeName;
    std::optional<QString> legalForm;
    std::optional<QString> commercialReg;
    std::optional<QString> taxId;
    std::optional<QString> signatoryTitle;
    std::optional<QString> industry;
    std::optional<QString> employeeCount;
    std::optional<QString> contactEmail;
    std::optional<QString> contactPhone;
    std::optional<QString> businessAddress;
    QString kycDocsStatus = QStringLiteral("PENDING");
    std::optional<QString> kycRejectReason;

    // Absent or null gives none; anything else its text form, trimmed; empty gives none.
    static std::optional<QString> _s(const json::Value& v);
    static CompanyProfile fromJson(const json::Object& o);
    json::Object toJson() const;
    bool editable() const { return kycDocsStatus == u"PENDING" || kycDocsStatus == u"REJECTED"; }
};

struct CompanyPaper {
    QString id;
    QString docType;
    static CompanyPaper fromJson(const json::Object& o);
};

struct CompanySetup {
    std::optional<CompanyProfile> profile;
    std::vector<CompanyPaper> papers;
    QStringList requiredDocs;
    static CompanySetup fromJson(const json::Object& o);
};

// A supplier deal: a trade in which the company is the buyer.
struct CompanyDeal {
    QString id;
    QString title;
    QString amountMinor = QStringLiteral("0");
    QString status;
    std::optional<QString> shareToken;
    bool hasSeller = false;
    std::optional<QString> sellerName;
    std::optional<QString> sellerAccount;
    std::optional<QString> openedByName;
    std::optional<QString> approvalStatus;

    static CompanyDeal fromJson(const json::Object& o);
    bool awaitsSecondSignature() const { return status == u"AwaitingFunding" && approvalStatus == QStringLiteral("PENDING"); }
    bool payable() const { return status == u"AwaitingFunding" && approvalStatus != QStringLiteral("PENDING"); }
    bool receivable() const { return status == u"InDelivery" || status == u"DeliveryOverdue"; }
};

struct CompanyDeals {
    std::vector<CompanyDeal> deals;
    QString heldInDealsMinor = QStringLiteral("0");
    static CompanyDeals fromJson(const json::Object& o);
};

struct CompanyTopup {
    QString checkoutUrl;
    QString orderId;
};
