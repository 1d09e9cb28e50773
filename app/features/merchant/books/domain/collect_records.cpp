#include "app/features/merchant/books/domain/collect_records.h"
#include "app/core/contracts/contract_read.h"

#include <tuple>

#include "app/core/router/app_routes.h"
#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace collect_read {

QString textForm(const json::Object& o, QStringView key, const QString& fallback) { return optTextForm(o, key).value_or(fallback); }

std::optional<QString> optTextForm(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return std::nullopt;
    if (v.isString()) return v.toString();
    if (v.isNumber()) return QString::fromLatin1(v.numberText());
    throw MerchantReadError(key.toString());
}

std::optional<QString> textAsSent(const json::Object& o, QStringView key) { return merchant_read::optText(o, key); }

qint64 wholeNumber(const json::Object& o, QStringView key) { return merchant_read::integer(o, key); }

std::optional<QString> day(const json::Object& o, QStringView key) {
    const std::optional<QString> t = optTextForm(o, key);
    if (!t) return std::nullopt;
    return books_read::dateCut(*t);
}

namespace {
std::vector<json::Object> collectObjectsOf(const json::Value& list) { return ContractRead::objectsOf(list); }
}  // namespace

std::vector<json::Object> listRows(const json::Value& data, QStringView key) {
    if (data.isArray()) return collectObjectsOf(data);
    if (data.isObject() && data[key].isArray()) return collectObjectsOf(data[key]);
    return {};
}

std::vector<json::Object> strictList(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    if (v.isNull()) return {};
    if (!v.isArray()) throw MerchantReadError(key.toString());
    return collectObjectsOf(v);
}

std::vector<json::Object> looseList(const json::Object& o, QStringView key) {
    const json::Value& v = o.value(key);
    return v.isArray() ? collectObjectsOf(v) : std::vector<json::Object>{};
}

}  // namespace collect_read

using namespace collect_read;

QString sendChannelWire(SendChannel c) {
    switch (c) {
    case SendChannel::manual: return QStringLiteral("MANUAL");
    case SendChannel::whatsappMerchant: return QStringLiteral("WHATSAPP_MERCHANT");
    case SendChannel::whatsappCorvel: return QStringLiteral("WHATSAPP_CORVEL");
    case SendChannel::smsCorvel: break;
    }
    return QStringLiteral("SMS_CORVEL");
}

int sendChannelCredits(SendChannel c) {
    switch (c) {
    case SendChannel::whatsappCorvel: return 2;
    case SendChannel::smsCorvel: return 3;
    default: return 0;
    }
}

bool MerchantInvoice::isCancellable() const { return status == u"DRAFT" || status == u"SENT" || status == u"VIEWED"; }

bool MerchantInvoice::isSendable() const { return status == u"DRAFT" || status == u"SENT" || status == u"SEND_FAILED"; }

QString invoiceShareLink(const QString& token) { return AppRoutes::publicWebUrl(QStringLiteral("/invoice/"), token); }

std::optional<QString> MerchantInvoice::shareLink() const {
    if (!deepLinkToken) return std::nullopt;
    QString link = invoiceShareLink(*deepLinkToken);
    if (link.isEmpty()) return std::nullopt;  // "." or ".." would name another page
    return link;
}

MerchantInvoice MerchantInvoice::fromJson(const json::Object& o) {
    MerchantInvoice i;
    i.id = textForm(o, u"id", QString());
    i.description = textAsSent(o, u"description").value_or(QString());
    i.amountMinor = textForm(o, u"amountMinor", QStringLiteral("0"));
    i.status = textAsSent(o, u"status").value_or(QStringLiteral("DRAFT"));
    i.currency = textAsSent(o, u"currency").value_or(QStringLiteral("EGP"));
    i.buyerName = textAsSent(o, u"buyerName");
    i.buyerPhone = textAsSent(o, u"buyerPhone");
    i.sendChannel = textAsSent(o, u"sendChannel");
    i.deepLinkToken = textAsSent(o, u"deepLinkToken");
    i.notes = textAsSent(o, u"notes");
    i.viewedAt = optTextForm(o, u"viewedAt");
    i.paidAt = optTextForm(o, u"paidAt");
    i.createdAt = optTextForm(o, u"createdAt");
    return i;
}

MessageCredits MessageCredits::fromJson(const json::Object& o) { return MessageCredits{wholeNumber(o, u"balance"), wholeNumber(o, u"totalSpent")}; }

bool InstalmentRow::isActionable() const { return status == u"PENDING" || status == u"SENT" || status == u"OVERDUE"; }

InstalmentRow InstalmentRow::fromJson(const json::Object& o) {
    InstalmentRow r;
    r.id = textForm(o, u"id", QString());
    r.seqNum = wholeNumber(o, u"seqNum");
    r.amountMinor = textForm(o, u"amountMinor", QStringLiteral("0"));
    r.status = textAsSent(o, u"status").value_or(QStringLiteral("PENDING"));
    r.dueDate = day(o, u"dueDate");
    r.paidAt = day(o, u"paidAt");
    r.sentAt = day(o, u"sentAt");
    r.reminderCount = wholeNumber(o, u"reminderCount");
    return r;
}

InstalmentPlanDetail InstalmentPlanDetail::fromJson(const json::Object& o) {
    InstalmentPlanDetail p;
    p.id = textForm(o, u"id", QString());
    p.description = textAsSent(o, u"description").value_or(QString());
    p.totalMinor = textForm(o, u"totalMinor", QStringLiteral("0"));
    p.numInstalments = wholeNumber(o, u"numInstalments");
    p.paidCount = wholeNumber(o, u"paidCount");
    for (const json::Object& row : strictList(o, u"schedule")) p.schedule.push_back(InstalmentRow::fromJson(row));
    p.currency = textAsSent(o, u"currency").value_or(QStringLiteral("EGP"));
    p.status = textAsSent(o, u"status");
    p.buyerName = textAsSent(o, u"buyerName");
    p.buyerPhone = textAsSent(o, u"buyerPhone");
    p.instalmentMinor = optTextForm(o, u"instalmentMinor");
    p.trackingUrl = textAsSent(o, u"trackingUrl");
    p.notes = textAsSent(o, u"notes");
    return p;
}

json::Object NewInstalmentPlan::body() const {
    json::Object b{{QStringLiteral("description"), description},
                   {QStringLiteral("totalMinor"), totalMinor},
                   {QStringLiteral("numInstalments"), numInstalments},
                   {QStringLiteral("firstDueDate"), firstDueDate},
                   {QStringLiteral("frequencyDays"), frequencyDays},
                   {QStringLiteral("sendChannel"), sendChannelWire(sendChannel)}};
    if (buyerName) b.insert(QStringLiteral("buyerName"), *buyerName);
    if (buyerPhone) b.insert(QStringLiteral("buyerPhone"), *buyerPhone);
    return b;
}

QString clientSortWire(ClientSort s) {
    switch (s) {
    case ClientSort::dueAsc: return QStringLiteral("due_asc");
    case ClientSort::overdueFirst: return QStringLiteral("overdue_first");
    case ClientSort::amountDesc: return QStringLiteral("amount_desc");
    case ClientSort::riskDesc: break;
    }
    return QStringLiteral("risk_desc");
}

MerchantClient MerchantClient::fromJson(const json::Object& o) {
    MerchantClient c;
    c.totalOpen = textForm(o, u"totalOpen", QStringLiteral("0"));
    c.totalPlans = wholeNumber(o, u"totalPlans");
    c.activePlans = wholeNumber(o, u"activePlans");
    c.overdueCount = wholeNumber(o, u"overdueCount");
    c.health = textAsSent(o, u"health").value_or(QStringLiteral("GREEN"));
    c.buyerName = textAsSent(o, u"buyerName");
    c.buyerPhone = textAsSent(o, u"buyerPhone");
    c.buyerUserId = textAsSent(o, u"buyerUserId");
    c.nextDue = day(o, u"nextDue");
    return c;
}

bool ClientKey::operator<(const ClientKey& o) const { return std::tie(clientId, clientPhone) < std::tie(o.clientId, o.clientPhone); }

ClientHealth ClientHealth::fromJson(const json::Object& o) {
    ClientHealth h;
    h.healthScore = wholeNumber(o, u"healthScore");
    h.healthStatus = textAsSent(o, u"healthStatus").value_or(QStringLiteral("GREEN"));
    h.avgDelayDays = merchant_read::optReal(o, u"avgDelayDays").value_or(0.0);
    h.overdueCount = wholeNumber(o, u"overdueCount");
    h.paidOnTime = wholeNumber(o, u"paidOnTime");
    h.totalPaid = wholeNumber(o, u"totalPaid");
    h.badge = textAsSent(o, u"badge");
    return h;
}

StatementEntry StatementEntry::fromJson(const json::Object& o) {
    StatementEntry e;
    e.date = books_read::dateCut(textForm(o, u"date", QString()));
    e.description = textAsSent(o, u"description").value_or(QString());
    e.amountMinor = textForm(o, u"amountMinor", QStringLiteral("0"));
    e.status = textAsSent(o, u"status").value_or(QString());
    e.seqNum = merchant_read::optInteger(o, u"seqNum");
    return e;
}

ClientStatement ClientStatement::fromJson(const json::Object& o) {
    ClientStatement s;
    s.totalMinor = textForm(o, u"totalMinor", QStringLiteral("0"));
    s.paidMinor = textForm(o, u"paidMinor", QStringLiteral("0"));
    s.remainingMinor = textForm(o, u"remainingMinor", QStringLiteral("0"));
    for (const json::Object& row : strictList(o, u"entries")) s.entries.push_back(StatementEntry::fromJson(row));
    s.currency = textAsSent(o, u"currency").value_or(QStringLiteral("EGP"));
    const json::Value& client = o.value(u"client");
    if (client.isObject()) {
        s.name = textAsSent(client.toObject(), u"name");
        s.phone = textAsSent(client.toObject(), u"phone");
    }
    s.generatedAt = textAsSent(o, u"generatedAt");
    return s;
}

quint32 ClientLabel::colorValue() const {
    QString digits = colorHex;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0) digits.remove(hash, 1);
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok, 16);
    if (!ok) return 0xFF6B7280u;
    return quint32(n) | 0xFF000000u;
}

ClientLabel ClientLabel::fromJson(const json::Object& o) {
    ClientLabel l;
    l.id = textForm(o, u"id", QString());
    l.name = textAsSent(o, u"name").value_or(QString());
    const std::optional<QString> camel = textAsSent(o, u"colorHex");
    l.colorHex = camel ? *camel : textAsSent(o, u"color_hex").value_or(QStringLiteral("#6B7280"));
    return l;
}

ClientCardEntry ClientCardEntry::fromJson(const json::Object& o, QStringView idKey) {
    ClientCardEntry e;
    e.id = textForm(o, idKey, QString());
    e.amountMinor = textForm(o, u"amountMinor", QStringLiteral("0"));
    e.status = textAsSent(o, u"status");
    e.at = optTextForm(o, u"at");
    return e;
}

ClientNote ClientNote::fromJson(const json::Object& o) {
    ClientNote n;
    const std::optional<QString> noteId = optTextForm(o, u"noteId");
    n.id = noteId ? *noteId : textForm(o, u"id", QString());
    n.note = textAsSent(o, u"note").value_or(QString());
    n.at = optTextForm(o, u"at");
    return n;
}

ClientCard ClientCard::fromJson(const json::Object& o) {
    ClientCard c;
    for (const json::Object& row : looseList(o, u"trades")) c.trades.push_back(ClientCardEntry::fromJson(row, u"tradeId"));
    for (const json::Object& row : looseList(o, u"invoices")) c.invoices.push_back(ClientCardEntry::fromJson(row, u"invoiceId"));
    for (const json::Object& row : looseList(o, u"notes")) c.notes.push_back(ClientNote::fromJson(row));
    return c;
}
