/*
 * Turns the server's JSON for invoices, message credits, instalment plans, client lists,
 * statements and client cards into plain records, and turns a new plan and the channel and sort
 * choices back into wire text. The fromJson functions read through MerchantStrict, so an absent
 * field becomes a default or stays an empty optional, while a present value of the wrong kind can
 * throw out of the whole read. Nested records are built by their own fromJson, so one bad row in a
 * plan's schedule or a statement's entries stops its parent too. Amounts stay decimal text with
 * "0" as the default, and no sums are worked out here. The functions share no mutable state and
 * can be called in any order.
 */
#include "app/features/merchant/books/domain/collect_records.h"
#include "app/core/contracts/contract_read.h"

#include <tuple>

#include "app/core/router/app_routes.h"
#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_read.h"

namespace {
// A date-time's date, from a text or number (MerchantStrict::textOrNumber).
std::optional<QString> collectDayOf(const json::Object& o, QStringView key) {
    // An absent key gives nullopt instead of an empty day, so callers can tell "no date" from a
    // date.
    const std::optional<QString> t = MerchantStrict::textOrNumber(o, key);
    if (!t) return std::nullopt;
    return ContractRead::datePartOf(*t);
}
}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a channel added
// later without a case. The last channel breaks out to the final return, which also gives the
// function a value on every path.
QString sendChannelWire(SendChannel c) {
    switch (c) {
    case SendChannel::manual: return QStringLiteral("MANUAL");
    case SendChannel::whatsappMerchant: return QStringLiteral("WHATSAPP_MERCHANT");
    case SendChannel::whatsappCorvel: return QStringLiteral("WHATSAPP_CORVEL");
    case SendChannel::smsCorvel: break;
    }
    return QStringLiteral("SMS_CORVEL");
}

// Credits charged for one message: 2 for whatsappCorvel and 3 for smsCorvel. Manual sending and
// the merchant's own WhatsApp fall to the default and cost 0, as would a newly added channel until
// it gets a case here.
int sendChannelCredits(SendChannel c) {
    switch (c) {
    case SendChannel::whatsappCorvel: return 2;
    case SendChannel::smsCorvel: return 3;
    default: return 0;
    }
}

// The match is exact and case-sensitive, so an unknown status allows nothing. This set differs
// from isSendable: a VIEWED invoice can be cancelled but not sent, and a SEND_FAILED one can be
// sent but not cancelled.
bool MerchantInvoice::isCancellable() const { return status == u"DRAFT" || status == u"SENT" || status == u"VIEWED"; }

bool MerchantInvoice::isSendable() const { return status == u"DRAFT" || status == u"SENT" || status == u"SEND_FAILED"; }

QString invoiceShareLink(const QString& token) { return AppRoutes::publicWebUrl(QStringLiteral("/invoice/"), token); }

// Gives nullopt both when the invoice has no token and when no link can be built from it, so a
// caller never receives an empty link.
std::optional<QString> MerchantInvoice::shareLink() const {
    if (!deepLinkToken) return std::nullopt;
    QString link = invoiceShareLink(*deepLinkToken);
    if (link.isEmpty()) return std::nullopt;  // "." or ".." would name another page
    return link;
}

MerchantInvoice MerchantInvoice::fromJson(const json::Object& o) {
    MerchantInvoice i;
    i.id = MerchantStrict::textOrNumber(o, u"id").value_or(QString());
    i.description = MerchantStrict::text(o, u"description").value_or(QString());
    i.amountMinor = MerchantStrict::textOrNumber(o, u"amountMinor").value_or(QStringLiteral("0"));
    // A missing status reads as DRAFT, which makes the invoice both cancellable and sendable.
    i.status = MerchantStrict::text(o, u"status").value_or(QStringLiteral("DRAFT"));
    i.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    i.buyerName = MerchantStrict::text(o, u"buyerName");
    i.buyerPhone = MerchantStrict::text(o, u"buyerPhone");
    i.sendChannel = MerchantStrict::text(o, u"sendChannel");
    i.deepLinkToken = MerchantStrict::text(o, u"deepLinkToken");
    i.notes = MerchantStrict::text(o, u"notes");
    // The three times keep the server's full text here, whereas InstalmentRow cuts its times down
    // to the date.
    i.viewedAt = MerchantStrict::textOrNumber(o, u"viewedAt");
    i.paidAt = MerchantStrict::textOrNumber(o, u"paidAt");
    i.createdAt = MerchantStrict::textOrNumber(o, u"createdAt");
    return i;
}

// The values are matched to the members by position, so the balance must stay declared before the
// total spent.
MessageCredits MessageCredits::fromJson(const json::Object& o) { return MessageCredits{MerchantStrict::whole(o, u"balance").value_or(0), MerchantStrict::whole(o, u"totalSpent").value_or(0)}; }

// A row whose status was absent counts as actionable, because fromJson defaults it to PENDING.
bool InstalmentRow::isActionable() const { return status == u"PENDING" || status == u"SENT" || status == u"OVERDUE"; }

InstalmentRow InstalmentRow::fromJson(const json::Object& o) {
    InstalmentRow r;
    r.id = MerchantStrict::textOrNumber(o, u"id").value_or(QString());
    r.seqNum = MerchantStrict::whole(o, u"seqNum").value_or(0);
    r.amountMinor = MerchantStrict::textOrNumber(o, u"amountMinor").value_or(QStringLiteral("0"));
    r.status = MerchantStrict::text(o, u"status").value_or(QStringLiteral("PENDING"));
    r.dueDate = collectDayOf(o, u"dueDate");
    r.paidAt = collectDayOf(o, u"paidAt");
    r.sentAt = collectDayOf(o, u"sentAt");
    r.reminderCount = MerchantStrict::whole(o, u"reminderCount").value_or(0);
    return r;
}

InstalmentPlanDetail InstalmentPlanDetail::fromJson(const json::Object& o) {
    InstalmentPlanDetail p;
    p.id = MerchantStrict::textOrNumber(o, u"id").value_or(QString());
    p.description = MerchantStrict::text(o, u"description").value_or(QString());
    p.totalMinor = MerchantStrict::textOrNumber(o, u"totalMinor").value_or(QStringLiteral("0"));
    p.numInstalments = MerchantStrict::whole(o, u"numInstalments").value_or(0);
    // The counts are taken as the server states them and are not checked against the schedule
    // rows, which are kept in the order received.
    p.paidCount = MerchantStrict::whole(o, u"paidCount").value_or(0);
    for (const json::Object& row : MerchantStrict::objects(o, u"schedule")) p.schedule.push_back(InstalmentRow::fromJson(row));
    p.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    p.status = MerchantStrict::text(o, u"status");
    p.buyerName = MerchantStrict::text(o, u"buyerName");
    p.buyerPhone = MerchantStrict::text(o, u"buyerPhone");
    p.instalmentMinor = MerchantStrict::textOrNumber(o, u"instalmentMinor");
    p.trackingUrl = MerchantStrict::text(o, u"trackingUrl");
    p.notes = MerchantStrict::text(o, u"notes");
    return p;
}

json::Object NewInstalmentPlan::body() const {
    json::Object b{{QStringLiteral("description"), description},
                   {QStringLiteral("totalMinor"), totalMinor},
                   {QStringLiteral("numInstalments"), numInstalments},
                   {QStringLiteral("firstDueDate"), firstDueDate},
                   {QStringLiteral("frequencyDays"), frequencyDays},
                   {QStringLiteral("sendChannel"), sendChannelWire(sendChannel)}};
    // An unset buyer field is left out of the body altogether, not sent as null or as empty text.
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
    c.totalOpen = MerchantStrict::textOrNumber(o, u"totalOpen").value_or(QStringLiteral("0"));
    c.totalPlans = MerchantStrict::whole(o, u"totalPlans").value_or(0);
    c.activePlans = MerchantStrict::whole(o, u"activePlans").value_or(0);
    c.overdueCount = MerchantStrict::whole(o, u"overdueCount").value_or(0);
    c.health = MerchantStrict::text(o, u"health").value_or(QStringLiteral("GREEN"));
    c.buyerName = MerchantStrict::text(o, u"buyerName");
    c.buyerPhone = MerchantStrict::text(o, u"buyerPhone");
    c.buyerUserId = MerchantStrict::text(o, u"buyerUserId");
    c.nextDue = collectDayOf(o, u"nextDue");
    return c;
}

// Orders by client id first and by phone only when the ids are equal, so two keys with the same id
// but different phones stay distinct in an ordered container. Any field added to the key's
// identity must join both ties.
bool ClientKey::operator<(const ClientKey& o) const { return std::tie(clientId, clientPhone) < std::tie(o.clientId, o.clientPhone); }

ClientHealth ClientHealth::fromJson(const json::Object& o) {
    ClientHealth h;
    h.healthScore = MerchantStrict::whole(o, u"healthScore").value_or(0);
    h.healthStatus = MerchantStrict::text(o, u"healthStatus").value_or(QStringLiteral("GREEN"));
    h.avgDelayDays = MerchantStrict::real(o, u"avgDelayDays").value_or(0.0);
    h.overdueCount = MerchantStrict::whole(o, u"overdueCount").value_or(0);
    h.paidOnTime = MerchantStrict::whole(o, u"paidOnTime").value_or(0);
    h.totalPaid = MerchantStrict::whole(o, u"totalPaid").value_or(0);
    h.badge = MerchantStrict::text(o, u"badge");
    return h;
}

StatementEntry StatementEntry::fromJson(const json::Object& o) {
    StatementEntry e;
    e.date = ContractRead::datePartOf(MerchantStrict::textOrNumber(o, u"date").value_or(QString()));
    e.description = MerchantStrict::text(o, u"description").value_or(QString());
    e.amountMinor = MerchantStrict::textOrNumber(o, u"amountMinor").value_or(QStringLiteral("0"));
    e.status = MerchantStrict::text(o, u"status").value_or(QString());
    // Left without a default, so an entry with no number stays distinct from one numbered 0.
    e.seqNum = MerchantStrict::whole(o, u"seqNum");
    return e;
}

ClientStatement ClientStatement::fromJson(const json::Object& o) {
    ClientStatement s;
    s.totalMinor = MerchantStrict::textOrNumber(o, u"totalMinor").value_or(QStringLiteral("0"));
    s.paidMinor = MerchantStrict::textOrNumber(o, u"paidMinor").value_or(QStringLiteral("0"));
    s.remainingMinor = MerchantStrict::textOrNumber(o, u"remainingMinor").value_or(QStringLiteral("0"));
    for (const json::Object& row : MerchantStrict::objects(o, u"entries")) s.entries.push_back(StatementEntry::fromJson(row));
    s.currency = MerchantStrict::text(o, u"currency").value_or(QStringLiteral("EGP"));
    const json::Value& client = o.value(u"client");
    // A client that is absent or not an object leaves name and phone unset, and the rest of the
    // statement is still read.
    if (client.isObject()) {
        s.name = MerchantStrict::text(client.toObject(), u"name");
        s.phone = MerchantStrict::text(client.toObject(), u"phone");
    }
    s.generatedAt = MerchantStrict::text(o, u"generatedAt");
    return s;
}

// Gives an opaque ARGB colour: "#6B7280" loses its hash, parses as 0x6B7280 and becomes
// 0xFF6B7280. Text that is empty or not hexadecimal gives that same grey.
quint32 ClientLabel::colorValue() const {
    QString digits = colorHex;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0) digits.remove(hash, 1);
    bool ok = false;
    const qulonglong n = digits.toULongLong(&ok, 16);
    if (!ok) return 0xFF6B7280u;
    // The cast keeps the low 32 bits and the OR forces full alpha, so "806B7280" also gives
    // 0xFF6B7280.
    return quint32(n) | 0xFF000000u;
}

ClientLabel ClientLabel::fromJson(const json::Object& o) {
    ClientLabel l;
    l.id = MerchantStrict::textOrNumber(o, u"id").value_or(QString());
    l.name = MerchantStrict::text(o, u"name").value_or(QString());
    const std::optional<QString> camel = MerchantStrict::text(o, u"colorHex");
    // The camel-case key wins whenever it is present, even if empty; color_hex is read only in its
    // absence.
    l.colorHex = camel ? *camel : MerchantStrict::text(o, u"color_hex").value_or(QStringLiteral("#6B7280"));
    return l;
}

// The id's key is passed in because it differs by list: ClientCard uses tradeId for trades and
// invoiceId for invoices.
ClientCardEntry ClientCardEntry::fromJson(const json::Object& o, QStringView idKey) {
    ClientCardEntry e;
    e.id = MerchantStrict::textOrNumber(o, idKey).value_or(QString());
    e.amountMinor = MerchantStrict::textOrNumber(o, u"amountMinor").value_or(QStringLiteral("0"));
    e.status = MerchantStrict::text(o, u"status");
    e.at = MerchantStrict::textOrNumber(o, u"at");
    return e;
}

ClientNote ClientNote::fromJson(const json::Object& o) {
    ClientNote n;
    const std::optional<QString> noteId = MerchantStrict::textOrNumber(o, u"noteId");
    n.id = noteId ? *noteId : MerchantStrict::textOrNumber(o, u"id").value_or(QString());
    n.note = MerchantStrict::text(o, u"note").value_or(QString());
    n.at = MerchantStrict::textOrNumber(o, u"at");
    return n;
}

ClientCard ClientCard::fromJson(const json::Object& o) {
    ClientCard c;
    // The lists themselves are taken through ContractRead, but the fields of each row still go
    // through MerchantStrict.
    for (const json::Object& row : ContractRead::objectsOf(o.value(u"trades"))) c.trades.push_back(ClientCardEntry::fromJson(row, u"tradeId"));
    for (const json::Object& row : ContractRead::objectsOf(o.value(u"invoices"))) c.invoices.push_back(ClientCardEntry::fromJson(row, u"invoiceId"));
    for (const json::Object& row : ContractRead::objectsOf(o.value(u"notes"))) c.notes.push_back(ClientNote::fromJson(row));
    return c;
}
