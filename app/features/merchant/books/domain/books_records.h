#pragma once

// The merchant's books as the server reports them: ledger pages, reviews, the brief of the
// day, daily summaries, the report window, money held in deals, instalment plans, customers,
// stats, the trust level and campaign results. Amounts are integer minor units (100 to the
// pound); some sums stay decimal text because the server sends them so.

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
// MerchantDataException is the store records' (app/features/merchant/domain/merchant_records.h).
class MerchantDataException;

// The books records are read with MerchantStrict: a present value of the wrong kind where a
// text, a count or a list is required throws MerchantReadError, not a MerchantDataException.

// --- Ledger ---

enum class LedgerCategory { sale, escrow, refund, dispute, fee, settlement, transfer, deposit, other };
inline constexpr LedgerCategory kLedgerCategories[] = {
    LedgerCategory::sale,    LedgerCategory::escrow,     LedgerCategory::refund,   LedgerCategory::dispute, LedgerCategory::fee,
    LedgerCategory::settlement, LedgerCategory::transfer, LedgerCategory::deposit, LedgerCategory::other};
// "SALE", "FEE", ...
QString ledgerCategoryWire(LedgerCategory c);
// "sale", "fee", ...
QString ledgerCategoryName(LedgerCategory c);
// Exact match of the wire names; anything else (any other case included) is `other`.
LedgerCategory ledgerCategoryFromWire(const json::Value& v);

struct MerchantLedgerEntry {
    QString id;
    QString entryType;
    LedgerCategory category = LedgerCategory::other;
    bool isIncoming = false;
    qint64 amountMinor = 0;
    qint64 debitMinor = 0;
    qint64 creditMinor = 0;
    qint64 balanceAfterMinor = 0;
    QString narrative;
    QString createdAt;
    std::optional<QString> tradeId;
    std::optional<QString> dealNumber;
    std::optional<QString> dealTitle;
    std::optional<QString> counterparty;
    std::optional<qint64> grossMinor;
    std::optional<qint64> feeMinor;
    std::optional<QString> sourceLabel;
    std::optional<QString> sourceTitle;
    std::optional<QString> walletType;
    std::optional<QString> txGroupId;

    // The trimmed deal title, else the trimmed source title, else the narrative as it is.
    QString title() const;
    static MerchantLedgerEntry fromJson(const json::Object& o);
};

struct LedgerTotals {
    qint64 inMinor = 0;
    qint64 outMinor = 0;
    qint64 netMinor = 0;
    qint64 count = 0;
    static LedgerTotals fromJson(const json::Value& v);  // all zero unless an object
};

struct LedgerBalances {
    qint64 availableMinor = 0;
    qint64 inDealsMinor = 0;
    qint64 pendingMinor = 0;
    static LedgerBalances fromJson(const json::Value& v);
};

struct LedgerDay {
    QString date;
    qint64 inMinor = 0;
    qint64 outMinor = 0;
    qint64 netMinor = 0;
    std::vector<MerchantLedgerEntry> entries;
    static LedgerDay fromJson(const json::Object& o);
};

struct MerchantLedgerPage {
    std::vector<MerchantLedgerEntry> entries;
    std::optional<QString> nextCursor;
    LedgerBalances balances;
    LedgerTotals today, week, month;
    std::vector<LedgerDay> days;
    static MerchantLedgerPage fromData(const json::Object& data);
};

// --- Reviews, brief, summaries, reports ---

struct MerchantReview {
    qint64 rating = 0;
    QString date;
    std::optional<QString> comment;
    std::optional<QString> buyerName;
    static MerchantReview fromJson(const json::Object& o);
    // Reviews of `data` (an object's `reviews` list; nothing when `data` is not an object).
    static std::vector<MerchantReview> listFromData(const json::Value& data);
};

struct DailyBrief {
    qint64 dueTodayCount = 0;
    qint64 dueTodayTotal = 0;
    qint64 overdueCount = 0;
    qint64 overdueTotal = 0;
    qint64 paidTodayCount = 0;
    qint64 paidTodayTotal = 0;
    qint64 biggestOpenMnr = 0;
    std::optional<QString> biggestOpenName;
    static DailyBrief fromJson(const json::Object& o);
};

struct DailySummary {
    QString summaryDate;
    qint64 tradesCompleted = 0;
    qint64 grossSalesMinor = 0;
    qint64 platformFeesMinor = 0;
    qint64 adSpendMinor = 0;
    qint64 refundsMinor = 0;
    qint64 netProfitMinor = 0;
    std::optional<double> avgRating;
    std::optional<double> changePct;
    static DailySummary fromJson(const json::Object& o);
    // `data` must be a list or absent.
    static std::vector<DailySummary> listFromData(const json::Value& data);
};

struct TopProduct {
    QString title;
    qint64 sales = 0;
    qint64 priceMinor = 0;
};

struct LateClient {
    QString name;
    qint64 lateCount = 0;
    qint64 lateMinor = 0;
    std::optional<QString> oldestDue;
};

struct MerchantReports {
    qint64 windowDays = 30;
    qint64 dealsTotal = 0, dealsCompleted = 0, dealsDisputed = 0, dealsCancelled = 0;
    qint64 completedValueMinor = 0;
    qint64 feesMinor = 0, vatMinor = 0;
    qint64 invoicesPaidCount = 0, invoicesPaidMinor = 0, invoicesOpenCount = 0, invoicesOpenMinor = 0;
    qint64 instalmentsDueSoonCount = 0, instalmentsDueSoonMinor = 0;
    qint64 instalmentsOverdueCount = 0, instalmentsOverdueMinor = 0;
    qint64 reviewsNewCount = 0;
    std::optional<QString> avgRating;
    std::vector<LateClient> lateClients;
    std::vector<TopProduct> topProducts;
    qint64 reelsCount = 0, reelsViews = 0;
    qint64 campaignsActiveCount = 0, campaignsSpentMinor = 0, campaignsImpressions = 0, campaignsClicks = 0;
    static MerchantReports fromJson(const json::Object& o);
};

// --- Money in deals, plans, customers, stats ---

struct EscrowedDeal {
    QString tradeId;
    QString status;
    QString netToSellerMinor = QStringLiteral("0");
    std::optional<QString> title;
    std::optional<QString> buyerName;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> grossMinor;
    bool feesNotYetArchived = false;
    std::optional<QString> releaseDueAt;
    std::optional<QString> deliveredAt;
    bool disputed = false;
    static EscrowedDeal fromJson(const json::Object& o);
};

struct EscrowSummary {
    QString heldMinor = QStringLiteral("0");
    qint64 dealCount = 0;
    QString currency = QStringLiteral("EGP");
    std::vector<EscrowedDeal> deals;
    static EscrowSummary fromJson(const json::Object& o);
};

struct InstalmentPlan {
    QString id;
    QString totalMinor = QStringLiteral("0");
    std::optional<QString> status;
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> paidMinor;
    std::optional<QString> remainingMinor;
    std::optional<QString> nextDueDate;
    qint64 overdueCount = 0;
    qint64 instalmentCount = 0;
    static InstalmentPlan fromJson(const json::Object& o);
};

struct MerchantCustomer {
    qint64 trades = 0;
    QString tradeTotalMinor = QStringLiteral("0");
    std::optional<QString> clientUserId, clientAccount, clientName, clientPhone;
    qint64 invoices = 0;
    qint64 instalmentPlans = 0;
    std::optional<QString> lastAt;
    // The name when it holds anything but blanks (untrimmed), else the account (even empty),
    // else `fallback`.
    QString label(const QString& fallback) const;
    static MerchantCustomer fromJson(const json::Object& o);
};

struct MerchantStats {
    QString businessName;
    std::optional<QString> businessSlug;
    QString merchantLevel = QStringLiteral("NEW");
    bool isVerified = false;
    qint64 totalTrades = 0, completedTrades = 0, disputedTrades = 0, reviewCount = 0;
    std::optional<double> avgRating;
    qint64 monthNetProfitMinor = 0;
    double cancellationRatePct = 0.0;
    QString memberSince;
    static MerchantStats fromJson(const json::Object& o);
    bool operator==(const MerchantStats&) const = default;
};

// The rows of a list reply: `data` itself, else its `items`, else its `plans`; object rows only.
std::vector<json::Object> booksRows(const json::Value& data);
// A number's integer part; any other value's text form parsed untrimmed, 0 when it does not.
qint64 booksIntegerOfValue(const json::Value& v);

// --- Reports repository ---

struct TrustLevel {
    QString trustLevel = QStringLiteral("NEW");
    qint64 completedTrades = 0;
    double avgRating = 0.0;
    double disputeRatePct = 0.0;
    qint64 kycLevel = 0;
    bool dataVerified = false;
    static TrustLevel fromJson(const json::Object& o);
};

struct CampaignResults {
    QString budgetMinor = QStringLiteral("0");
    QString spentMinor = QStringLiteral("0");
    qint64 impressions = 0, clicks = 0, tradesGenerated = 0;
    std::optional<QString> costPerClickMinor, costPerTradeMinor;
    static CampaignResults fromJson(const json::Object& o);
};
