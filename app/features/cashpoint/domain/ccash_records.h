#pragma once

// The cash point's records, each read from one reply object, and the rules the screens
// share: typed amounts, today's window, overdue debts and the close verdict.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "app/core/json/json_value.h"

namespace ccash {

// --- Point readiness, shifts, book lines and customers ---

struct CcashState {
    QString state = QStringLiteral("INCOMPLETE");
    bool hasProfile = false;
    bool hasWalletGroup = false;
    bool hasActiveWallet = false;
    bool hasViban = false;
    bool qrEffective = false;
    bool isActive() const { return state == QLatin1String("ACTIVE"); }
    bool isPaused() const { return state == QLatin1String("PAUSED"); }
    static CcashState read(const json::Object& o);
};

struct CcashShift {
    QString id;
    QString status = QStringLiteral("OPEN");
    std::optional<QString> openedAt;
    std::optional<QString> closedAt;
    std::optional<QString> openingCashMinor;
    std::optional<QString> closingCashMinor;
    bool isOpen() const { return status.toUpper() == QLatin1String("OPEN"); }
    static CcashShift read(const json::Object& o);
};

struct CcashBookEntry {
    std::optional<QString> type;
    std::optional<QString> amountMinor;
    std::optional<QString> moneyKind;
    std::optional<QString> at;
    std::optional<QString> notes;
    std::optional<QString> typeLabel;
    std::optional<QString> direction;
    static CcashBookEntry read(const json::Object& o);
};

struct CcashCustomer {
    QString id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> debtMinor;
    std::optional<QString> status;
    static CcashCustomer read(const json::Object& o);
};

// --- The book ---

enum class CashTxType { collection, partialPayment, debtSettlement, expense, cashToDigital, digitalToCash, correction };
enum class PayChannel { cash, meezaQr, instapay, bankTransfer, otherWallet };
QString wireOf(CashTxType t);
QString wireOf(PayChannel c);
// The labels in the runtime language.
QString labelOf(CashTxType t);
QString labelOf(PayChannel c);
// The label of a type or channel as the server sends it; a code this build does not know
// is shown as sent.
QString txTypeLabelOfWire(const QString& wire);
QString channelLabelOfWire(const QString& wire);
// A worker's action as the server names it ("OPEN_SHIFT"), in the runtime language.
QString workerActionLabel(const QString& wire);

struct CommissionPreview {
    QString commissionMinor = QStringLiteral("0");
    std::optional<QString> netMinor;
    static CommissionPreview read(const json::Object& o);
};

struct ShiftSettings {
    bool autoOpenShifts = false;
    static ShiftSettings read(const json::Object& o);
};

struct ShiftTransaction {
    QString amountMinor = QStringLiteral("0");
    std::optional<QString> txType;
    std::optional<QString> paymentChannel;
    std::optional<QString> customerName;
    std::optional<QString> description;
    std::optional<QString> createdAt;
    static ShiftTransaction read(const json::Object& o);
};

struct ShiftBookSummary {
    QString collectionsMinor = QStringLiteral("0");
    QString feesMinor = QStringLiteral("0");
    QString expensesMinor = QStringLiteral("0");
    QString debtsSettledMinor = QStringLiteral("0");
    qint64 cashOps = 0;
    qint64 digitalOps = 0;
    static ShiftBookSummary read(const json::Object& o);
};

struct ShiftCloseResult {
    QString expectedCashMinor = QStringLiteral("0");
    QString expectedDigitalMinor = QStringLiteral("0");
    QString cashDiffMinor = QStringLiteral("0");
    QString digitalDiffMinor = QStringLiteral("0");
    // The cash difference as a whole number of any length is zero; an unreadable one counts as zero.
    bool cashBalanced() const;
    static ShiftCloseResult read(const json::Object& o);
};

// --- The credit book ---

struct CcashDebt {
    QString id;
    QString customerId;
    QString originalMinor = QStringLiteral("0");
    QString paidMinor = QStringLiteral("0");
    QString remainingMinor = QStringLiteral("0");
    QString status;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> dueDate;
    bool isPartial() const { return status == QLatin1String("PARTIAL"); }
    // Due strictly before `today` (local calendar days; the time after "T" is ignored).
    bool isOverdue(const QDate& today = QDate::currentDate()) const;
    static CcashDebt read(const json::Object& o);
};

struct CustomerStatementLine {
    QString amountMinor = QStringLiteral("0");
    std::optional<QString> kindLabel;
    std::optional<QString> at;
    std::optional<QString> description;
    static CustomerStatementLine read(const json::Object& o);
};

struct CustomerStatement {
    std::vector<CustomerStatementLine> lines;
    std::optional<QString> outstandingMinor;
    std::optional<QString> paidMinor;
    static CustomerStatement read(const json::Object& payload);
};

// --- The point as a place of payment ---

struct VerificationLevel {
    qint64 kycLevel = 0;
    std::optional<QString> monthlyCapMinor;
    std::optional<QString> usedThisMonthMinor;
    std::optional<QString> remainingMinor;
    static VerificationLevel read(const json::Object& o);
};

struct LastPayment {
    QString grossMinor = QStringLiteral("0");
    QString netMinor = QStringLiteral("0");
    std::optional<QString> channel;
    std::optional<QString> at;
    static LastPayment read(const json::Object& o);
};

struct CcashAlert {
    QString kind;
    std::optional<qint64> count;
    std::optional<QString> totalMinor;
    std::optional<QString> label;
    static CcashAlert read(const json::Object& o);
};

struct MapSettings {
    bool tempHidden = false;
    bool showPhone = true;
    bool pointOpen = true;
    std::optional<QString> tempHiddenUntil;
    std::optional<QString> workingHours;
    std::optional<QString> shortDescription;
    static MapSettings read(const json::Object& o);
};

struct QrAnalytics {
    qint64 scans = 0;
    qint64 attempts = 0;
    qint64 successes = 0;
    qint64 failed = 0;
    qint64 expired = 0;
    std::optional<QString> lastPaymentAt;
    static QrAnalytics read(const json::Object& o);
};

struct QrPoster {
    bool paused = false;
    bool verified = false;
    std::optional<QString> pointName;
    std::optional<QString> pointCode;
    std::optional<QString> qrUrl;
    std::optional<QString> contactPhone;
    std::optional<QString> instructions;
    std::optional<QString> safetyPhrase;
    static QrPoster read(const json::Object& o);
};
// `instructions` as one text: a string as it is, a list's non-null elements joined by line
// feeds (none when nothing is left), any other value by its text form.
std::optional<QString> linesOf(const json::Value& v);

struct NearbyPoint {
    QString shopId;
    bool verified = false;
    bool open = true;
    std::optional<QString> pointName;
    std::optional<QString> city;
    std::optional<QString> governorate;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> workingHours;
    std::optional<QString> activityType;
    std::optional<QString> description;
    std::optional<QString> mapsUrl;
    static NearbyPoint read(const json::Object& o);
};

struct VibanQuote {
    QString amountMinor = QStringLiteral("0");
    QString feeMinor = QStringLiteral("0");
    QString netMinor = QStringLiteral("0");
    static VibanQuote read(const json::Object& o);
};

struct PointProfileDraft {
    QString shopName;
    std::optional<QString> activityType;
    std::optional<QString> phone;
    std::optional<QString> governorate;
    std::optional<QString> city;
    bool showOnMap = false;
};

// --- Wallets and workers ---

struct CcashWallet {
    QString vaultId;
    QString walletType;
    QString availableMinor = QStringLiteral("0");
    qint64 priority = 0;
    bool paused = false;
    bool frozen = false;
    bool vibanOverflowEnabled = false;
    bool nearCap = false;
    bool isDefaultFirst = false;
    std::optional<QString> label;
    std::optional<QString> fillCapMinor;
    std::optional<QString> fillCapacityMinor;
    bool isViban() const { return walletType == QLatin1String("VIBAN"); }
    static CcashWallet read(const json::Object& o);
};

struct RoutingStep {
    QString routedMinor = QStringLiteral("0");
    QString reason;
    qint64 priority = 0;
    std::optional<QString> label;
    std::optional<QString> walletType;
    static RoutingStep read(const json::Object& o);
};

struct RoutingPlan {
    bool fullyRouted = false;
    QString unroutedMinor = QStringLiteral("0");
    std::vector<RoutingStep> steps;
    static RoutingPlan read(const json::Object& o);
};

enum class WorkerPerm { recordOps, openShift, closeShift };
QString wireOf(WorkerPerm p);
// The three wire values in order, each true when `perms` holds it.
json::Object permissionMap(const std::vector<WorkerPerm>& perms);

struct CcashWorker {
    QString id;
    QString displayName;
    QString verifyCode;
    QString status = QStringLiteral("active");
    std::vector<std::pair<QString, bool>> permissions;
    std::optional<QString> phone;
    bool isActive() const { return status == QLatin1String("active"); }
    bool can(WorkerPerm p) const;
    static CcashWorker read(const json::Object& o);
};

struct CcashWorkerAction {
    QString actionType;
    QString at;
    std::optional<QString> workerName;
    static CcashWorkerAction read(const json::Object& o);
};

// --- Rules ---

// A typed amount in minor units: "," removed, ASCII digits with at most two decimals;
// none for anything else or past 64 bits. Whether zero is allowed is the caller's rule.
std::optional<qint64> toMinor(const QString& typed);
// Minor units as pounds with two decimals and no separators (12345 -> "123.45").
QString poundsText(qint64 minor);
// Today's local calendar day in `now`'s zone as a UTC window, each end written
// "yyyy-MM-ddTHH:mm:ss.zzzZ".
std::pair<QString, QString> todayWindow(const QDateTime& now = QDateTime::currentDateTime());
// The text before the first "T" (all of it without one).
QString datePart(const QString& at);

}  // namespace ccash
