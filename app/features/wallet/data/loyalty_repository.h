/*
 * Declares the loyalty data the wallet reads and the repository that loads it and redeems points.
 * The fromJson functions turn decoded JSON into plain value types, and LoyaltyHome gathers
 * account, tiers, referral figures and history into one result. LoyaltyRepository holds a shared
 * HttpClient for its requests, while mapLoyaltyFailure gives an HttpFailure the form of a
 * LoyaltyException with a code. The two providers at the end offer the repository and the loaded
 * home to other code.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/di/provider.h"
#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/http_types.h"
#include "app/core/network/network_providers.h"
#include "app/core/money/money_write.h"
#include "app/core/network/server_refusals.h"

// Point counts are whole numbers of any size, like money.
using LoyaltyPoints = MinorUnits;

// A value of the wrong kind where an optional text belongs; the whole load fails.
class LoyaltyFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A default-built program is disabled yet still has non-zero rates and a 500-point minimum, so
// test `enabled` rather than the numbers.
struct LoyaltyProgram {
    bool enabled = false;
    LoyaltyPoints ptsPerQirsh = 10;
    LoyaltyPoints minRedemptionPts = 500;
    LoyaltyPoints monthlyCashbackCapMinor = 0;
    LoyaltyPoints pointsPer100Qirsh = 1;
    LoyaltyPoints kycBonusPts = 0;
    LoyaltyPoints referralSignupPts = 0;
    LoyaltyPoints referralKycPts = 0;
    LoyaltyPoints referralFirstTradePts = 0;
    static LoyaltyProgram fromJson(const json::Object& o);
    // Minor units the points are worth (truncated).
    MinorUnits valueMinor(const LoyaltyPoints& points) const;
    // The largest redemption offered for a balance: whole minor units, capped; 0 below the minimum.
    LoyaltyPoints redeemable(const LoyaltyPoints& balance) const;
    // Compares member by member, so a field added to the struct joins the comparison by itself.
    bool operator==(const LoyaltyProgram&) const = default;
};

struct LoyaltyAccount {
    LoyaltyPoints pointsBalance = 0;
    LoyaltyPoints pointsLifetime = 0;
    QString tier = QStringLiteral("BRONZE");
    std::optional<QString> labelAr;
    LoyaltyProgram program;
    static LoyaltyAccount fromJson(const json::Object& o);
};

struct LoyaltyTier {
    QString tier;
    LoyaltyPoints minLifetimePts = 0;
    std::optional<QString> labelAr;
};

struct Referral {
    QString event;
    LoyaltyPoints pointsAwarded = 0;
    std::optional<QString> referredName;
};

// Merges two JSON objects, code data and statistics, so both must be at hand before fromJson runs.
struct ReferralStats {
    std::optional<QString> code;
    qint64 signupCount = 0;
    qint64 kycCount = 0;
    qint64 tradeCount = 0;
    // Empty stays distinct from zero: an unknown total is not the same as nothing earned.
    std::optional<LoyaltyPoints> totalPointsEarned;
    std::vector<Referral> recentReferrals;
    std::optional<QString> invitedBy;
    bool canApplyCode = false;
    static ReferralStats fromJson(const json::Object& codeData, const json::Object& statsData);
};

struct LoyaltyTx {
    LoyaltyPoints points = 0;
    QString type;
    std::optional<QDateTime> createdAt;
    static LoyaltyTx fromJson(const json::Object& o);
};

struct LoyaltyHome {
    LoyaltyAccount account;
    std::vector<LoyaltyTier> tiers;
    ReferralStats referral;
    std::vector<LoyaltyTx> history;
};

struct RedeemResult {
    // Held as text, so an amount of any length keeps its digits.
    QString creditedMinor = QStringLiteral("0");
};

// Can be caught as a runtime_error, a CodedError or a MoneyOutcomeHint. LoyaltyFormatError is a
// separate type that a handler for this one does not catch.
class LoyaltyException : public std::runtime_error, public CodedError, public MoneyOutcomeHint {
public:
    // The base is built before the members, so the message reads `code` before code_ moves it
    // away. An empty outcome means the exception gives no hint about the money.
    explicit LoyaltyException(QString code, std::optional<MoneyOutcome> outcome = std::nullopt)
        : std::runtime_error(("LoyaltyException(" + code + ")").toStdString()), code_(std::move(code)), outcome_(outcome) {}
    QString code() const override { return code_; }
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    QString code_;
    std::optional<MoneyOutcome> outcome_;
};

LoyaltyException mapLoyaltyFailure(const HttpFailure& failure);
std::vector<LoyaltyTier> loyaltyTiersFrom(const json::Value& data);
std::vector<LoyaltyTx> loyaltyHistoryFrom(const json::Value& data);

class LoyaltyRepository {
public:
    explicit LoyaltyRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    virtual ~LoyaltyRepository() = default;
    // All five reads or nothing.
    virtual QCoro::Task<LoyaltyHome> home();
    // Points into wallet money: a money write, keyed once per intent by the caller.
    virtual QCoro::Task<RedeemResult> redeem(LoyaltyPoints points, QString idempotencyKey = {});
    virtual QCoro::Task<> applyCode(QString code);

private:
    // Static, with the client passed by value: the coroutine frame owns its share of the client
    // and does not need the repository to outlive a suspended request.
    static QCoro::Task<LoyaltyHome> load(std::shared_ptr<HttpClient> client);
    static QCoro::Task<json::Value> read(std::shared_ptr<HttpClient> client, HttpRequest request);
    std::shared_ptr<HttpClient> client_;
};

// A namespace-scope const is private to its source file by default; `extern` makes it one object
// shared by all users.
extern const di::Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider;

QCoro::Task<LoyaltyHome> loadLoyaltyHome(std::shared_ptr<LoyaltyRepository> repository);

extern const di::FutureProvider<LoyaltyHome> loyaltyHomeProvider;
