#pragma once

// What the payroll service replies, as immutable records. Ids and amounts stay texts (minor
// units as a decimal integer); an optional text member of another kind fails the whole read
// (CompanyReadError), which is not a refusal of the server.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

struct PayrollBatch {
    QString id;
    QString reference;
    QString totalAmountMinor = QStringLiteral("0");
    QString status;
    qint64 employeeCount = 0;
    qint64 claimedCount = 0;
    std::optional<QString> uploadedBy{};

    // A whole number as it is; else its text parsed as an integer; else 0 (a fraction too).
    static qint64 _i(const json::Value& v);
    static PayrollBatch fromJson(const json::Object& o);
};

struct PayrollEmployee {
    QString linkId;
    QString employeeId;
    QString status;
    std::optional<QString> displayName;
    std::optional<QString> publicAccountId;
    std::optional<QString> jobTitle;

    static PayrollEmployee fromJson(const json::Object& o);
};

struct PayrollSummary {
    QString totalDisbursedMinor = QStringLiteral("0");
    QString pendingClaimsMinor = QStringLiteral("0");
    qint64 pendingClaimsCount = 0;
    qint64 claimedCount = 0;
    qint64 reversedCount = 0;
    std::optional<double> avgClaimHours;

    // From the first dashboard's payload and the second's (empty when it failed).
    static PayrollSummary fromDashboards(const json::Object& first, const json::Object& second);
};

struct PayrollLine {
    QString id;
    QString amountMinor = QStringLiteral("0");
    QString status;
    std::optional<QString> displayName{};
    std::optional<QString> publicAccountId{};
    std::optional<QString> holdId{};
    std::optional<QString> failureReason{};

    static PayrollLine fromJson(const json::Object& o);
};

struct PayrollBatchDetail {
    PayrollBatch batch;
    std::vector<PayrollLine> lines;
};

struct PayrollReceipt {
    QString holdId;
    QString amountMinor = QStringLiteral("0");
    std::optional<QString> method;
    std::optional<QDateTime> claimedAt;
    std::optional<QString> reference;
    std::optional<QString> companyName;

    static PayrollReceipt fromJson(const json::Object& o);
};

struct SalaryHold {
    QString holdId;
    QString amountMinor = QStringLiteral("0");
    std::optional<QString> companyName;
    std::optional<QString> reference;

    static SalaryHold fromJson(const json::Object& o);
};

struct PayrollInvitation {
    QString invitationToken;
    std::optional<QString> companyName;

    static PayrollInvitation fromJson(const json::Object& o);
};

struct PayrollBatchCreated {
    QString batchId;
    bool needsDual = false;
    qint64 rejected = 0;

    static PayrollBatchCreated fromJson(const json::Object& data);
};

struct PayrollAmount {
    // A typed amount of pounds (Arabic-Indic digits and separators read too) in minor units:
    // 1 to 9 digits, optionally a point and 1 or 2 digits; none for anything else.
    static std::optional<qint64> toMinor(const QString& text);
};

// A batch's idempotency key: "payroll-", the time in ms, "-", a random number below 2^30.
QString payrollBatchKey();

// The batch sheet's key: minted at its first valid attempt and the same for every further
// attempt from that sheet, so a create repeated after a lost reply is one batch. A new sheet
// holds a new one. It is the mint of the sheet's MoneyWrite.
class PayrollSheetKey {
public:
    explicit PayrollSheetKey(std::function<QString()> mint = &payrollBatchKey) : mint_(std::move(mint)) {}
    const QString& take() {
        if (key_.isEmpty()) key_ = mint_();
        return key_;
    }

private:
    std::function<QString()> mint_;
    QString key_;
};
