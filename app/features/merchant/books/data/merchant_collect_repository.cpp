/*
 * Supplies invoices, instalment plans, clients, labels and message credits, from the server or
 * from samples kept in memory. The provider near the end picks the implementation by environment,
 * and the read providers after it call whichever one was picked. Most server calls run through
 * collectSend, which turns a client failure into a MerchantDataException; collectOne and
 * collectList add the parsing. Sending an invoice goes its own way, because its exception must
 * also tell what became of the message. The sample repository shares one credit balance and one
 * serial counter among its methods, and shifts its written dates by a number of days.
 */
#include "app/features/merchant/books/data/merchant_collect_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/features/merchant/domain/merchant_read.h"

#include <QDateTime>

#include "app/core/network/path_segment.h"
#include "app/core/samples/sample_world.h"
#include "app/features/merchant/books/data/merchant_books_http.h"
#include "app/features/merchant/books/domain/books_records.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

using CollectQuery = std::vector<std::pair<QString, QString>>;

// Bases for both the list addresses and the ones with an id. collectIdPath adds the slash, so
// these must not end in one.
const QString kCollectInvoices = QStringLiteral("/api/v1/merchant/invoices");
const QString kCollectInstalments = QStringLiteral("/api/v1/merchant/instalments");
const QString kCollectLabels = QStringLiteral("/api/v1/merchant/labels");

// One exchange through the shared client, its reply body. Only the exchange's failures
// are mapped; an id refused as a path segment fails the same way, nothing sent.
QCoro::Task<json::Value> collectSend(std::shared_ptr<HttpClient> client, QByteArray method, std::function<QString()> path,
                                     CollectQuery query = {}, std::optional<json::Value> body = std::nullopt) {
    // Declared outside the try, so the body can still be returned after the block.
    HttpResponse reply;
    try {
        HttpRequest request;
        request.method = std::move(method);
        // The path comes as a function so that it is built here, inside the try. An id that
        // pathSegment refuses with an HttpFailure is then mapped like a failed exchange; a
        // ready-made string would have thrown in the caller, unmapped.
        request.path = path();
        request.query = std::move(query);
        request.body = std::move(body);
        auto t = client->send(std::move(request));
        reply = co_await std::move(t);
    } catch (const HttpFailure& e) {
        throw merchantDataExceptionOf(e);
    }
    co_return reply.body;
}

// One record from `data`, which must be an object.
template <class T>
QCoro::Task<T> collectOne(std::shared_ptr<HttpClient> client, QByteArray method, std::function<QString()> path, CollectQuery query = {},
                          std::optional<json::Value> body = std::nullopt) {
    auto t = collectSend(std::move(client), std::move(method), std::move(path), std::move(query), std::move(body));
    // The named local keeps the reply's body alive while `fromJson` reads from it. What the
    // parsing throws is not mapped here and reaches the caller as it is.
    const json::Value reply = co_await std::move(t);
    co_return T::fromJson(MerchantReply::requiredObjectOf(reply[u"data"], u"data"));
}

// The object rows of `data`, or of `data.<key>`.
template <class T>
QCoro::Task<std::vector<T>> collectList(std::shared_ptr<HttpClient> client, std::function<QString()> path, const char* key, CollectQuery query = {}) {
    // With the key "labels", both {"data": [...]} and {"data": {"labels": [...]}} can give the
    // rows. They keep the reply's order, and an exception from one row's `fromJson` fails the
    // whole list, as nothing here skips a row.
    auto t = collectSend(std::move(client), "GET", std::move(path), std::move(query));
    const json::Value reply = co_await std::move(t);
    std::vector<T> out;
    for (const json::Object& row : ContractRead::rowsOf(reply[u"data"], {key})) out.push_back(T::fromJson(row));
    co_return out;
}

// The path is captured by copy, so the function can outlive the string it was made from.
std::function<QString()> collectFixed(const QString& path) {
    return [path] { return path; };
}

// `base` + "/" + the id as one segment + `tail`.
std::function<QString()> collectIdPath(const QString& base, QString id, QString tail = QString()) {
    // Base ".../labels", id "l1" and tail "/assign" give ".../labels/l1/assign". pathSegment runs
    // only when the returned function is called, so a refused id surfaces there and not while the
    // path is being prepared.
    return [base, id = std::move(id), tail = std::move(tail)] { return base + QLatin1Char('/') + pathSegment(id) + tail; };
}

// Each key only when given; an empty text counts as given.
CollectQuery collectClientQuery(const ClientKey& k, const QString& idName, const QString& phoneName) {
    // The names are parameters because the endpoints call the same two values differently. A key
    // with only a phone gives one pair, and a key with neither gives an empty query.
    CollectQuery q;
    if (k.clientId) q.emplace_back(idName, *k.clientId);
    if (k.clientPhone) q.emplace_back(phoneName, *k.clientPhone);
    return q;
}

// The same rule as collectClientQuery for a JSON body: fields already in `body` stay, and an
// absent half of the key is left out, not sent as null.
json::Object collectClientBody(json::Object body, const ClientKey& k, const QString& idName, const QString& phoneName) {
    if (k.clientId) body.insert(idName, *k.clientId);
    if (k.clientPhone) body.insert(phoneName, *k.clientPhone);
    return body;
}

}  // namespace

QCoro::Task<std::vector<MerchantInvoice>> HttpMerchantCollectRepository::fetchInvoices() {
    // One request for at most 50 invoices; no further page is asked for. The client pointer is
    // copied into collectList's own frame, so the running request does not need this repository to
    // stay alive.
    return collectList<MerchantInvoice>(client_, collectFixed(kCollectInvoices), "invoices", {{QStringLiteral("limit"), QStringLiteral("50")}});
}

QCoro::Task<MerchantInvoice> HttpMerchantCollectRepository::createInvoice(qint64 amountMinor, QString description,
                                                                          std::optional<QString> buyerName, std::optional<QString> buyerPhone) {
    // The amount goes out as a whole number of minor units, so 450.00 EGP is sent as 45000. Buyer
    // fields that are not given are left out of the body.
    json::Object b{{QStringLiteral("description"), description},
                   {QStringLiteral("amountMinor"), amountMinor},
                   {QStringLiteral("currency"), QStringLiteral("EGP")}};
    if (buyerName) b.insert(QStringLiteral("buyerName"), *buyerName);
    if (buyerPhone) b.insert(QStringLiteral("buyerPhone"), *buyerPhone);
    return collectOne<MerchantInvoice>(client_, "POST", collectFixed(kCollectInvoices), {}, json::Value(std::move(b)));
}

// Each failure carries an outcome that tells the caller whether the message may have gone out:
// `refused` when the id is bad and nothing was sent, the verdict of moneyOutcomeOf when the
// exchange failed, and `done` when the server accepted it but the reply could not be read. Keep
// the three blocks apart, since merging them would lose that difference.
QCoro::Task<InvoiceSendResult> HttpMerchantCollectRepository::sendInvoice(QString invoiceId, SendChannel channel, QString key) {
    json::Object b{{QStringLiteral("channel"), sendChannelWire(channel)}, {QStringLiteral("expiryHours"), 48}};
    json::Value body;
    HttpRequest request;
    request.method = "POST";
    try {
        // The trailing call builds the path at once, so a refused id is caught in this block,
        // before any request exists.
        request.path = collectIdPath(kCollectInvoices, invoiceId, QStringLiteral("/send"))();
    } catch (const HttpFailure& e) {
        // A bad id: nothing was sent.
        throw CollectSendException(merchantDataExceptionOf(e).code(), MoneyOutcome::refused);
    }
    try {
        request.body = json::Value(std::move(b));
        // An idempotency key lets a server recognise a repeated request as the same one, so a
        // retry of this send should carry the key of the first try.
        request.headers.set("Idempotency-Key", moneyKeyOr(key).toUtf8());
        auto t = client_->send(std::move(request));
        HttpResponse reply = co_await std::move(t);
        body = reply.body;
    } catch (const HttpFailure& e) {
        const MerchantDataException mapped = merchantDataExceptionOf(e);
        // The outcome is worked out from the failure and not fixed as `refused`, because by now
        // the request may have reached the server.
        throw CollectSendException(mapped.code(), moneyOutcomeOf(e));
    }
    // A 2xx: the message went out, whatever its reply holds.
    try {
        const json::Object& data = MerchantReply::requiredObjectOf(body[u"data"], u"data");
        // The invoice is parsed only as a check on the reply and then dropped; the result takes
        // nothing but the link.
        const json::Value& invoice = data.value(u"invoice");
        if (!invoice.isObject()) throw MerchantDataException(QStringLiteral("malformed"));
        (void)MerchantInvoice::fromJson(invoice.toObject());
        co_return InvoiceSendResult{MerchantStrict::text(data, u"deepLink")};
    } catch (const std::exception&) {
        // Reported as `done` so that an unreadable reply is not mistaken for a message that never
        // left, which could lead to a second send.
        throw CollectSendException(QStringLiteral("malformed"), MoneyOutcome::done);
    }
}

QCoro::Task<void> HttpMerchantCollectRepository::cancelInvoice(QString invoiceId) {
    auto t = collectSend(client_, "DELETE", collectIdPath(kCollectInvoices, invoiceId));
    // Awaited for its failure alone; the reply's body is not looked at.
    co_await std::move(t);
}

QCoro::Task<MessageCredits> HttpMerchantCollectRepository::fetchCredits() {
    return collectOne<MessageCredits>(client_, "GET", collectFixed(QStringLiteral("/api/v1/merchant/credits")));
}

QCoro::Task<InstalmentPlanDetail> HttpMerchantCollectRepository::fetchPlan(QString planId) {
    return collectOne<InstalmentPlanDetail>(client_, "GET", collectIdPath(kCollectInstalments, planId));
}

QCoro::Task<InstalmentPlanDetail> HttpMerchantCollectRepository::createPlan(NewInstalmentPlan plan) {
    // The plan writes its own body, so a new plan field belongs in NewInstalmentPlan and needs no
    // change here.
    return collectOne<InstalmentPlanDetail>(client_, "POST", collectFixed(kCollectInstalments), {}, json::Value(plan.body()));
}

QCoro::Task<void> HttpMerchantCollectRepository::markInstalmentPaid(QString instalmentId) {
    // The id is that of one instalment, not of the plan: the path is the instalments base, then
    // "/schedule/<id>/pay". The body is an empty JSON object, which differs from sending no body
    // at all.
    auto t = collectSend(client_, "POST", collectIdPath(kCollectInstalments + QStringLiteral("/schedule"), instalmentId, QStringLiteral("/pay")), {},
                         json::Value(json::Object{}));
    co_await std::move(t);
}

QCoro::Task<qint64> HttpMerchantCollectRepository::remindInstalment(QString instalmentId, SendChannel channel) {
    json::Object b{{QStringLiteral("channel"), sendChannelWire(channel)}};
    auto t = collectSend(client_, "POST", collectIdPath(kCollectInstalments + QStringLiteral("/schedule"), instalmentId, QStringLiteral("/remind")),
                         {}, json::Value(std::move(b)));
    const json::Value body = co_await std::move(t);
    const json::Value& data = body[u"data"];
    // A reply without an object in `data`, or without a count in it, gives 0 and no failure, as
    // the reminder request itself has already succeeded.
    co_return data.isObject() ? MerchantStrict::whole(data.toObject(), u"reminderCount").value_or(0) : 0;
}

QCoro::Task<std::vector<MerchantClient>> HttpMerchantCollectRepository::fetchClients(ClientSort sort) {
    // The order is the server's work: the sort travels as a query value, and the rows are kept as
    // they arrive.
    return collectList<MerchantClient>(client_, collectFixed(QStringLiteral("/api/v1/merchant/clients")), "clients",
                                       {{QStringLiteral("sortBy"), clientSortWire(sort)}});
}

QCoro::Task<ClientHealth> HttpMerchantCollectRepository::fetchClientHealth(ClientKey client) {
    // The client is named in the query and not in the path, because a client may be known by phone
    // alone.
    return collectOne<ClientHealth>(client_, "GET", collectFixed(QStringLiteral("/api/v1/merchant/clients/health")),
                                   collectClientQuery(client, QStringLiteral("clientId"), QStringLiteral("clientPhone")));
}

QCoro::Task<ClientStatement> HttpMerchantCollectRepository::fetchClientStatement(ClientKey client) {
    return collectOne<ClientStatement>(client_, "GET", collectFixed(QStringLiteral("/api/v1/merchant/clients/statement")),
                                      collectClientQuery(client, QStringLiteral("clientId"), QStringLiteral("clientPhone")));
}

QCoro::Task<ClientCard> HttpMerchantCollectRepository::fetchClientCard(ClientKey client) {
    // This endpoint calls the two values "userId" and "phone", while health and statement use
    // "clientId" and "clientPhone". Both are passed as plain strings, so the compiler will not
    // notice a mix-up.
    return collectOne<ClientCard>(client_, "GET", collectFixed(QStringLiteral("/api/v1/merchant/customers/card")),
                                 collectClientQuery(client, QStringLiteral("userId"), QStringLiteral("phone")));
}

QCoro::Task<void> HttpMerchantCollectRepository::addClientNote(QString note, ClientKey client) {
    // In a note's body the id is called "clientUserId", a third name for the same value.
    json::Object b = collectClientBody(json::Object{{QStringLiteral("note"), note}}, client, QStringLiteral("clientUserId"),
                                       QStringLiteral("clientPhone"));
    auto t = collectSend(client_, "POST", collectFixed(QStringLiteral("/api/v1/merchant/customers/notes")), {}, json::Value(std::move(b)));
    co_await std::move(t);
}

QCoro::Task<std::vector<ClientLabel>> HttpMerchantCollectRepository::fetchLabels() {
    return collectList<ClientLabel>(client_, collectFixed(kCollectLabels), "labels");
}

QCoro::Task<ClientLabel> HttpMerchantCollectRepository::createLabel(QString name, QString colorHex) {
    json::Object b{{QStringLiteral("name"), name}, {QStringLiteral("colorHex"), colorHex}};
    return collectOne<ClientLabel>(client_, "POST", collectFixed(kCollectLabels), {}, json::Value(std::move(b)));
}

QCoro::Task<void> HttpMerchantCollectRepository::assignLabel(QString labelId, ClientKey client) {
    // Assigning carries the client in the body, while removeLabel, a DELETE on the same path,
    // carries it in the query. The body starts empty, so it holds only the parts of the key that
    // are given.
    json::Object b = collectClientBody(json::Object{}, client, QStringLiteral("clientId"), QStringLiteral("clientPhone"));
    auto t = collectSend(client_, "POST", collectIdPath(kCollectLabels, labelId, QStringLiteral("/assign")), {}, json::Value(std::move(b)));
    co_await std::move(t);
}

QCoro::Task<void> HttpMerchantCollectRepository::removeLabel(QString labelId, ClientKey client) {
    auto t = collectSend(client_, "DELETE", collectIdPath(kCollectLabels, labelId, QStringLiteral("/assign")),
                         collectClientQuery(client, QStringLiteral("clientId"), QStringLiteral("clientPhone")));
    co_await std::move(t);
}

// ---- samples ----

std::vector<MerchantInvoice> MockMerchantCollectRepository::sampleInvoices() {
    // One sent invoice with its channel and link token, and one draft without them, so both states
    // can be seen. The dates stay as written here; the constructor shifts them.
    MerchantInvoice sent;
    sent.id = QStringLiteral("inv-1");
    sent.description = tr2(QStringLiteral("صيانة مكيّف"), QStringLiteral("Air conditioner service"));
    sent.amountMinor = QStringLiteral("45000");
    sent.status = QStringLiteral("SENT");
    sent.buyerName = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    sent.buyerPhone = QStringLiteral("01012345678");
    sent.sendChannel = QStringLiteral("WHATSAPP_CORVEL");
    sent.deepLinkToken = QStringLiteral("inv1demo");
    sent.createdAt = QStringLiteral("2026-12-14T10:00:00Z");
    MerchantInvoice draft;
    draft.id = QStringLiteral("inv-2");
    draft.description = tr2(QStringLiteral("قطع غيار"), QStringLiteral("Spare parts"));
    draft.amountMinor = QStringLiteral("120000");
    draft.status = QStringLiteral("DRAFT");
    draft.buyerName = tr2(QStringLiteral(u"منى عادل"), QStringLiteral("Mona Adel"));
    draft.createdAt = QStringLiteral("2026-12-15T09:30:00Z");
    return {sent, draft};
}

InstalmentPlanDetail MockMerchantCollectRepository::samplePlan() {
    // The figures agree with one another: 6 instalments of 100000 make 600000, and with 2 paid
    // 400000 stays open, the same sum the sample client and statement show. Change them together.
    InstalmentPlanDetail p;
    p.id = QStringLiteral("plan1");
    p.description = tr2(QStringLiteral("ثلاجة"), QStringLiteral("Fridge"));
    p.totalMinor = QStringLiteral("600000");
    p.numInstalments = 6;
    p.paidCount = 2;
    p.status = QStringLiteral("ACTIVE");
    p.buyerName = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    p.buyerPhone = QStringLiteral("01012345678");
    p.instalmentMinor = QStringLiteral("100000");
    // Makes one row of the schedule. The amount is fixed to the plan's instalment, so only the
    // state, the dates and the reminder count differ.
    auto row = [](const char* id, qint64 n, const char* status, const char* due, std::optional<QString> paid, qint64 reminders) {
        InstalmentRow r;
        r.id = QString::fromLatin1(id);
        r.seqNum = n;
        r.amountMinor = QStringLiteral("100000");
        r.status = QString::fromLatin1(status);
        r.dueDate = QString::fromLatin1(due);
        r.paidAt = std::move(paid);
        r.reminderCount = reminders;
        return r;
    };
    p.schedule = {row("inst1", 1, "PAID", "2026-09-20", QStringLiteral("2026-09-19"), 0),
                  row("inst2", 2, "PAID", "2026-10-20", QStringLiteral("2026-10-21"), 0),
                  row("inst3", 3, "OVERDUE", "2026-11-20", std::nullopt, 1),
                  row("inst4", 4, "PENDING", "2026-12-20", std::nullopt, 0)};
    return p;
}

MockMerchantCollectRepository::MockMerchantCollectRepository(qint64 shiftDays) : shiftDays_(shiftDays), invoices_(sampleInvoices()) {
    // The list is shifted once, here. Invoices made later carry the current time and must not go
    // through this again.
    for (MerchantInvoice& i : invoices_)
        if (i.createdAt) i.createdAt = sampleShiftedDate(*i.createdAt, shiftDays_);
}

QString MockMerchantCollectRepository::dated(const char* iso) const {
    return sampleShiftedDate(QString::fromLatin1(iso), shiftDays_);
}

InstalmentPlanDetail MockMerchantCollectRepository::datedPlan() const {
    // Starts from a new samplePlan on each call, so the shift is applied once per call and never
    // adds up. Dates that are absent stay absent.
    InstalmentPlanDetail p = samplePlan();
    for (InstalmentRow& r : p.schedule) {
        if (r.dueDate) r.dueDate = sampleShiftedDate(*r.dueDate, shiftDays_);
        if (r.paidAt) r.paidAt = sampleShiftedDate(*r.paidAt, shiftDays_);
    }
    return p;
}

QCoro::Task<std::vector<MerchantInvoice>> MockMerchantCollectRepository::fetchInvoices() {
    // A copy in a local: GCC 12 moves a member named by `co_return`, which would empty the list.
    std::vector<MerchantInvoice> out = invoices_;
    co_return out;
}

QCoro::Task<MerchantInvoice> MockMerchantCollectRepository::createInvoice(qint64 amountMinor, QString description,
                                                                          std::optional<QString> buyerName, std::optional<QString> buyerPhone) {
    MerchantInvoice i;
    // The counter is shared with notes and labels, so numbers are unique across all three but not
    // gapless: after "inv-new-1", the next note is "n-new-2". The link token below reuses the
    // number just taken.
    i.id = QStringLiteral("inv-new-") + QString::number(++serial_);
    i.description = description;
    i.amountMinor = QString::number(amountMinor);
    i.status = QStringLiteral("DRAFT");
    i.buyerName = buyerName;
    i.buyerPhone = buyerPhone;
    i.deepLinkToken = QStringLiteral("invnew") + QString::number(serial_);
    i.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Put at the front so that the newest invoice is listed first.
    invoices_.insert(invoices_.begin(), i);
    co_return i;
}

bool MockMerchantCollectRepository::spendCredits(SendChannel channel) {
    const qint64 cost = sendChannelCredits(channel);
    // Tested before anything changes, so a refused charge leaves the credits as they were. A cost
    // equal to the balance passes: 5 from 5 leaves 0. What leaves the balance is added to the
    // total spent, so their sum stays the same.
    if (cost > credits_.balance) return false;
    credits_.balance -= cost;
    credits_.totalSpent += cost;
    return true;
}

QCoro::Task<InvoiceSendResult> MockMerchantCollectRepository::sendInvoice(QString invoiceId, SendChannel channel, QString) {
    // The charge comes first, so a balance that is too low leaves the invoice in its earlier
    // state. `refused` tells the caller that nothing went out.
    if (!spendCredits(channel)) throw CollectSendException(QStringLiteral("insufficient_credits"), MoneyOutcome::refused);
    std::optional<QString> link;
    for (MerchantInvoice& i : invoices_)
        if (i.id == invoiceId) {
            // An invoice that already has a token keeps it, so its link does not change on a
            // second send. For one without, the dashes are taken from a copy of the id: "inv-2"
            // gives "inv2pay".
            i.status = QStringLiteral("SENT");
            i.sendChannel = sendChannelWire(channel);
            // A sent invoice has its pay link, as the server makes one with the send.
            if (!i.deepLinkToken) i.deepLinkToken = QString(i.id).remove(QLatin1Char('-')) + QStringLiteral("pay");
            // Read after the token is in place, since the link is taken from the updated invoice.
            link = i.shareLink();
        }
    // A manual send returns no link, though the status change and the charge above have been made
    // by then. On the other channels an empty link, as with an unknown id, is replaced by a demo
    // one.
    if (channel == SendChannel::manual) co_return InvoiceSendResult{};
    co_return InvoiceSendResult{link ? link : invoiceShareLink(QStringLiteral("demo"))};
}

QCoro::Task<void> MockMerchantCollectRepository::cancelInvoice(QString invoiceId) {
    // A cancelled invoice stays in the list with its new status; an id that matches none changes
    // nothing and still succeeds.
    for (MerchantInvoice& i : invoices_)
        if (i.id == invoiceId) i.status = QStringLiteral("CANCELLED");
    co_return;
}

// Read as const, the member is copied and not moved from, the same concern that fetchInvoices
// meets with a local copy.
QCoro::Task<MessageCredits> MockMerchantCollectRepository::fetchCredits() { co_return std::as_const(credits_); }

QCoro::Task<InstalmentPlanDetail> MockMerchantCollectRepository::fetchPlan(QString) { co_return datedPlan(); }

QCoro::Task<InstalmentPlanDetail> MockMerchantCollectRepository::createPlan(NewInstalmentPlan plan) {
    // A customer met for the first time joins the debtors.
    if (plan.buyerName || plan.buyerPhone) {
        MerchantClient client;
        // Nothing is paid on a new plan, so the whole total is open. The client is kept in
        // `newClients_`, which fetchClients adds to its list.
        client.totalOpen = QString::number(plan.totalMinor);
        client.totalPlans = 1;
        client.activePlans = 1;
        client.buyerName = plan.buyerName;
        client.buyerPhone = plan.buyerPhone;
        client.nextDue = plan.firstDueDate;
        newClients_.push_back(client);
    }
    co_return datedPlan();
}

QCoro::Task<void> MockMerchantCollectRepository::markInstalmentPaid(QString) { co_return; }

QCoro::Task<qint64> MockMerchantCollectRepository::remindInstalment(QString, SendChannel channel) {
    // Uses the same balance as sendInvoice but throws the plain exception without an outcome, as
    // the server version of this call does.
    if (!spendCredits(channel)) throw MerchantDataException(QStringLiteral("insufficient_credits"));
    // Fits the overdue sample instalment, which has one reminder already; the stored samples are
    // not changed.
    co_return 2;
}

QCoro::Task<std::vector<MerchantClient>> MockMerchantCollectRepository::fetchClients(ClientSort) {
    MerchantClient late;
    // What is left of the sample plan: 600000 less two paid instalments of 100000.
    late.totalOpen = QStringLiteral("400000");
    late.totalPlans = 1;
    late.activePlans = 1;
    late.overdueCount = 1;
    late.health = QStringLiteral("RED");
    late.buyerName = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    late.buyerPhone = QStringLiteral("01012345678");
    late.buyerUserId = QStringLiteral("user-karim");
    late.nextDue = dated("2026-12-20");  // the plan's next instalment, as its card says
    // the one customer the store sells to in instalments, as its plans list shows
    std::vector<MerchantClient> out{late};
    // Clients added through createPlan follow the sample one in the order they were made; the sort
    // asked for has no effect here.
    out.insert(out.end(), newClients_.begin(), newClients_.end());
    co_return out;
}

QCoro::Task<ClientHealth> MockMerchantCollectRepository::fetchClientHealth(ClientKey) {
    // The same figures for any client, as the key is not used.
    ClientHealth h;
    h.healthScore = 62;
    h.healthStatus = QStringLiteral("YELLOW");
    h.avgDelayDays = 4.5;
    h.overdueCount = 1;
    h.paidOnTime = 3;
    h.totalPaid = 4;
    h.badge = QStringLiteral("🟡");
    co_return h;
}

QCoro::Task<ClientStatement> MockMerchantCollectRepository::fetchClientStatement(ClientKey) {
    ClientStatement s;
    // Paid and remaining add up to the total: 200000 and 400000 make 600000.
    s.totalMinor = QStringLiteral("600000");
    s.paidMinor = QStringLiteral("200000");
    s.remainingMinor = QStringLiteral("400000");
    s.name = tr2(QStringLiteral(u"كريم نبيل"), QStringLiteral("Karim Nabil"));
    StatementEntry first;
    // The shift runs on each call over a date written in the code, so repeated reads give the same
    // day.
    first.date = dated("2026-09-19");
    first.description = tr2(QStringLiteral("القسط 1 من 6 · ثلاجة"), QStringLiteral("Instalment 1 of 6 · Fridge"));
    first.amountMinor = QStringLiteral("100000");
    first.status = QStringLiteral("PAID");
    first.seqNum = 1;
    StatementEntry third;
    third.date = dated("2026-11-20");
    third.description = tr2(QStringLiteral("القسط 3 من 6 · ثلاجة"), QStringLiteral("Instalment 3 of 6 · Fridge"));
    third.amountMinor = QStringLiteral("100000");
    third.status = QStringLiteral("OVERDUE");
    third.seqNum = 3;
    s.entries = {first, third};
    co_return s;
}

QCoro::Task<ClientCard> MockMerchantCollectRepository::fetchClientCard(ClientKey client) {
    ClientCard c;
    c.trades.push_back(ClientCardEntry{QStringLiteral("trade-demo-1"), QStringLiteral("120000"), QStringLiteral("Completed"),
                                       dated("2026-11-02T12:00:00Z")});
    c.invoices.push_back(ClientCardEntry{QStringLiteral("inv-0"), QStringLiteral("45000"), QStringLiteral("PAID"), dated("2026-10-10T09:00:00Z")});
    c.notes.push_back(ClientNote{QStringLiteral("n1"), tr2(QStringLiteral("يفضّل الدفع نقدًا آخر الشهر."), QStringLiteral("Prefers to pay cash at the end of the month.")), dated("2026-11-21T18:30:00Z")});
    // The newest note first.
    for (const auto& [key, note] : notes_)
        if (key == client) c.notes.insert(c.notes.begin(), note);
    co_return c;
}

QCoro::Task<void> MockMerchantCollectRepository::addClientNote(QString note, ClientKey client) {
    // Stored with its client key, which fetchClientCard compares later. The time is the real one
    // in UTC and is not shifted like the sample dates.
    notes_.emplace_back(client, ClientNote{QStringLiteral("n-new-") + QString::number(++serial_), note,
                                           QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    co_return;
}

QCoro::Task<std::vector<ClientLabel>> MockMerchantCollectRepository::fetchLabels() {
    std::vector<ClientLabel> out{{QStringLiteral("l1"), tr2(QStringLiteral("جملة"), QStringLiteral("Wholesale")), QStringLiteral("#4DD2B5")},
                                 {QStringLiteral("l2"), tr2(QStringLiteral("متأخّر"), QStringLiteral("Late")), QStringLiteral("#E59B47")}};
    // Labels made in this session come after the two fixed ones, oldest first.
    out.insert(out.end(), labels_.begin(), labels_.end());
    co_return out;
}

QCoro::Task<ClientLabel> MockMerchantCollectRepository::createLabel(QString name, QString colorHex) {
    labels_.push_back(ClientLabel{QStringLiteral("l-new-") + QString::number(++serial_), name, colorHex});
    // A copy of the stored label is returned, so handing it over leaves the list whole.
    ClientLabel made = labels_.back();
    co_return made;
}

QCoro::Task<void> MockMerchantCollectRepository::assignLabel(QString, ClientKey) { co_return; }

QCoro::Task<void> MockMerchantCollectRepository::removeLabel(QString, ClientKey) { co_return; }

const di::Provider<std::shared_ptr<MerchantCollectRepository>> merchantCollectRepositoryProvider{
    "merchantCollectRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantCollectRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        // Only staging and prod reach the server; any other environment gets the samples.
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpMerchantCollectRepository>(ref.watch(dioProvider));
        const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        // Without a sample world the shift is 0 and the dates stay as written. The invoices,
        // notes, labels and credits live inside this object, so another instance starts from the
        // samples again.
        return std::make_shared<MockMerchantCollectRepository>(world ? world->daysSince(MockMerchantCollectRepository::samplesWritten()) : 0);
    }};

const di::FutureProvider<std::vector<MerchantInvoice>> merchantInvoicesProvider{
    "merchantInvoicesProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchInvoices(); }, true};

// The repository does not invalidate this read when a send spends credits; whoever sends has to
// ask for the new balance.
const di::FutureProvider<MessageCredits> messageCreditsProvider{
    "messageCreditsProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchCredits(); }, true};

// One read for each plan id.
const di::FutureProviderFamily<InstalmentPlanDetail, QString> instalmentPlanProvider{
    "instalmentPlanProvider", [](di::Ref& ref, const QString& id) { return ref.watch(merchantCollectRepositoryProvider)->fetchPlan(id); },
    true};

// Holds the chosen order outside any page and starts with overdue clients first.
const di::StateNotifierProvider<BooksChoice<ClientSort>> clientSortProvider{
    "clientSortProvider", [](di::Ref&) { return std::make_shared<BooksChoice<ClientSort>>(ClientSort::overdueFirst); }};

// Watches the sort as well as the repository, so choosing another order asks for the clients
// again, and the chosen value is what fetchClients receives.
const di::FutureProvider<std::vector<MerchantClient>> merchantClientsProvider{
    "merchantClientsProvider",
    [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchClients(ref.watch(clientSortProvider)); }, true};

// Keyed by the whole ClientKey, as are the statement and the card below, so the id and the phone
// together pick the read.
const di::FutureProviderFamily<ClientHealth, ClientKey> clientHealthProvider{
    "clientHealthProvider", [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientHealth(k); },
    true};

const di::FutureProviderFamily<ClientStatement, ClientKey> clientStatementProvider{
    "clientStatementProvider",
    [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientStatement(k); }, true};

const di::FutureProviderFamily<ClientCard, ClientKey> clientCardProvider{
    "clientCardProvider", [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientCard(k); },
    true};

// The list of labels as a whole, not tied to a client; a label's link to a client is made through
// assignLabel.
const di::FutureProvider<std::vector<ClientLabel>> clientLabelsProvider{
    "clientLabelsProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchLabels(); }, true};
