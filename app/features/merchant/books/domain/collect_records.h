#pragma once

// What the merchant's collections read and send: invoices and their channels, message
// credits, instalment plans, and the clients who owe him with their health, statement,
// labels and card. Amounts stay the server's text of whole minor units.

#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// The collect records are read with MerchantStrict: a value of another JSON kind than its
// field accepts throws MerchantReadError (not a MerchantDataException).

// How a message about an invoice or an instalment reaches the customer.
enum class SendChannel { manual, whatsappMerchant, whatsappCorvel, smsCorvel };
inline constexpr SendChannel kSendChannels[] = {SendChannel::manual, SendChannel::whatsappMerchant, SendChannel::whatsappCorvel,
                                                SendChannel::smsCorvel};
QString sendChannelWire(SendChannel c);
// The message credits one message through the channel costs (the server charges them).
int sendChannelCredits(SendChannel c);

struct MerchantInvoice {
    QString id;
    QString description;
    QString amountMinor = QStringLiteral("0");
    QString status = QStringLiteral("DRAFT");
    QString currency = QStringLiteral("EGP");
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    std::optional<QString> sendChannel;
    std::optional<QString> deepLinkToken;
    std::optional<QString> notes;
    std::optional<QString> viewedAt;
    std::optional<QString> paidAt;
    std::optional<QString> createdAt;

    bool isCancellable() const;
    bool isSendable() const;
    // The public pay link; the token is one encoded segment of the address.
    std::optional<QString> shareLink() const;
    static MerchantInvoice fromJson(const json::Object& o);
};

// The public pay link of an invoice token.
QString invoiceShareLink(const QString& token);

struct InvoiceSendResult {
    std::optional<QString> deepLink;
};

struct MessageCredits {
    qint64 balance = 0;
    qint64 totalSpent = 0;
    static MessageCredits fromJson(const json::Object& o);
};

struct InstalmentRow {
    QString id;
    qint64 seqNum = 0;
    QString amountMinor = QStringLiteral("0");
    QString status = QStringLiteral("PENDING");
    std::optional<QString> dueDate;
    std::optional<QString> paidAt;
    std::optional<QString> sentAt;
    qint64 reminderCount = 0;

    bool isActionable() const;
    bool isOverdue() const { return status == u"OVERDUE"; }
    bool isPaid() const { return status == u"PAID"; }
    static InstalmentRow fromJson(const json::Object& o);
};

struct InstalmentPlanDetail {
    QString id;
    QString description;
    QString totalMinor = QStringLiteral("0");
    qint64 numInstalments = 0;
    qint64 paidCount = 0;
    std::vector<InstalmentRow> schedule;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> status;
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    std::optional<QString> instalmentMinor;
    std::optional<QString> trackingUrl;
    std::optional<QString> notes;
    static InstalmentPlanDetail fromJson(const json::Object& o);
};

struct NewInstalmentPlan {
    QString description;
    qint64 totalMinor = 0;
    qint64 numInstalments = 6;
    QString firstDueDate;
    qint64 frequencyDays = 30;
    SendChannel sendChannel = SendChannel::manual;
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    // The request body in the server's key order; the names only when given.
    json::Object body() const;
};

enum class ClientSort { dueAsc, overdueFirst, amountDesc, riskDesc };
inline constexpr ClientSort kClientSorts[] = {ClientSort::dueAsc, ClientSort::overdueFirst, ClientSort::amountDesc, ClientSort::riskDesc};
QString clientSortWire(ClientSort s);

struct MerchantClient {
    QString totalOpen = QStringLiteral("0");
    qint64 totalPlans = 0;
    qint64 activePlans = 0;
    qint64 overdueCount = 0;
    QString health = QStringLiteral("GREEN");
    std::optional<QString> buyerName;
    std::optional<QString> buyerPhone;
    std::optional<QString> buyerUserId;
    std::optional<QString> nextDue;
    static MerchantClient fromJson(const json::Object& o);
};

// A client named by user id, phone or both; equal pairs are the same client.
struct ClientKey {
    std::optional<QString> clientId;
    std::optional<QString> clientPhone;
    bool operator==(const ClientKey&) const = default;
    bool operator<(const ClientKey& o) const;
};

struct ClientHealth {
    qint64 healthScore = 0;
    QString healthStatus = QStringLiteral("GREEN");
    double avgDelayDays = 0;
    qint64 overdueCount = 0;
    qint64 paidOnTime = 0;
    qint64 totalPaid = 0;
    std::optional<QString> badge;
    static ClientHealth fromJson(const json::Object& o);
};

struct StatementEntry {
    QString date;
    QString description;
    QString amountMinor = QStringLiteral("0");
    QString status;
    std::optional<qint64> seqNum;
    static StatementEntry fromJson(const json::Object& o);
};

struct ClientStatement {
    QString totalMinor = QStringLiteral("0");
    QString paidMinor = QStringLiteral("0");
    QString remainingMinor = QStringLiteral("0");
    std::vector<StatementEntry> entries;
    QString currency = QStringLiteral("EGP");
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> generatedAt;
    static ClientStatement fromJson(const json::Object& o);
};

struct ClientLabel {
    QString id;
    QString name;
    QString colorHex = QStringLiteral("#6B7280");
    // ARGB, always opaque; grey when the text is not hexadecimal.
    quint32 colorValue() const;
    static ClientLabel fromJson(const json::Object& o);
};

struct ClientCardEntry {
    QString id;
    QString amountMinor = QStringLiteral("0");
    std::optional<QString> status;
    std::optional<QString> at;
    static ClientCardEntry fromJson(const json::Object& o, QStringView idKey);
};

struct ClientNote {
    QString id;
    QString note;
    std::optional<QString> at;
    static ClientNote fromJson(const json::Object& o);
};

struct ClientCard {
    std::vector<ClientCardEntry> trades;
    std::vector<ClientCardEntry> invoices;
    std::vector<ClientNote> notes;
    static ClientCard fromJson(const json::Object& o);
};
