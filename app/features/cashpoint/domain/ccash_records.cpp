/*
 * Builds the cash-point records from JSON objects and converts between wire codes, labels, typed
 * amounts and dates. Each read function takes an object and fills its record through the shared
 * field readers; amounts are kept as text, so no arithmetic or rounding happens on the way in.
 * Fields read strictly throw CcashTypeError on a wrong type, which abandons the whole record,
 * while the others convert the value or take a default. The remaining functions serve the way back
 * and the display: codes for requests, labels for the user, minor units from typed text, and the
 * bounds of the local day.
 */
#include "app/features/cashpoint/domain/ccash_records.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <limits>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/cashpoint/domain/ccash_read.h"

namespace ccash {

namespace {

// A missing key or a value that is not an object gives an empty object, so the caller can read
// flags from it without a check of its own and gets false for each.
json::Object recordsObjectAt(const json::Object& o, const char* key) {
    const json::Value* v = o.find(key);
    return v && v->isObject() ? v->toObject() : json::Object();
}

}  // namespace

CcashState CcashState::read(const json::Object& o) {
    CcashState s;
    // Assigned only when present, so an absent state leaves the record's initial value in place.
    if (const std::optional<QString> state = textForm(o, {"state"})) s.state = *state;
    const json::Object checklist = recordsObjectAt(o, "checklist");
    s.hasProfile = flag(checklist, {"hasProfile"});
    s.hasWalletGroup = flag(checklist, {"hasWalletGroup"});
    s.hasActiveWallet = flag(checklist, {"hasActiveWallet"});
    s.hasViban = flag(checklist, {"hasViban"});
    s.qrEffective = flag(checklist, {"qrEffective"});
    return s;
}

CcashShift CcashShift::read(const json::Object& o) {
    CcashShift s;
    s.id = textForm(o, {"shiftId", "id"}, QString());
    // A shift that arrives without a status is taken as open.
    s.status = textForm(o, {"status"}, QStringLiteral("OPEN"));
    s.openedAt = textForm(o, {"openedAt", "opened_at"});
    s.closedAt = textForm(o, {"closedAt", "closed_at"});
    // The order of the keys is a priority: when a reply carries several spellings, the first one
    // that is not null is used and the rest are ignored.
    s.openingCashMinor = textForm(o, {"openingCashMinor", "openingFloatMinor", "opening_cash_minor", "opening_float_minor"});
    s.closingCashMinor = textForm(o, {"closingCashMinor", "closingCountMinor", "closing_count_minor"});
    return s;
}

CcashBookEntry CcashBookEntry::read(const json::Object& o) {
    // Each field is read without a default, so the record can tell a value that was not sent from
    // one that is empty or zero.
    CcashBookEntry e;
    e.type = textForm(o, {"type", "entryType", "entry_type"});
    e.amountMinor = textForm(o, {"amountMinor", "amount_minor"});
    e.moneyKind = textForm(o, {"moneyKind", "money_kind"});
    e.at = textForm(o, {"at", "createdAt", "created_at"});
    e.notes = textForm(o, {"notes", "note", "description"});
    e.typeLabel = textForm(o, {"typeLabel"});
    e.direction = textForm(o, {"direction"});
    return e;
}

CcashCustomer CcashCustomer::read(const json::Object& o) {
    CcashCustomer c;
    c.id = textForm(o, {"id", "customerId"}, QString());
    c.name = textForm(o, {"name", "customerName"});
    c.phone = textForm(o, {"phone", "msisdn"});
    c.debtMinor = textForm(o, {"debtMinor", "outstandingMinor"});
    c.status = textForm(o, {"status"});
    return c;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a new type here. The empty return after it is reached only by a value outside the
// enumerators.
QString wireOf(CashTxType t) {
    switch (t) {
    case CashTxType::collection: return QStringLiteral("COLLECTION");
    case CashTxType::partialPayment: return QStringLiteral("PARTIAL_PAYMENT");
    case CashTxType::debtSettlement: return QStringLiteral("DEBT_SETTLEMENT");
    case CashTxType::expense: return QStringLiteral("EXPENSE");
    case CashTxType::cashToDigital: return QStringLiteral("CASH_TO_DIGITAL");
    case CashTxType::digitalToCash: return QStringLiteral("DIGITAL_TO_CASH");
    case CashTxType::correction: return QStringLiteral("CORRECTION");
    }
    return {};
}

QString wireOf(PayChannel c) {
    switch (c) {
    case PayChannel::cash: return QStringLiteral("CASH");
    case PayChannel::meezaQr: return QStringLiteral("MEEZA_QR");
    case PayChannel::instapay: return QStringLiteral("INSTAPAY");
    case PayChannel::bankTransfer: return QStringLiteral("BANK_TRANSFER");
    case PayChannel::otherWallet: return QStringLiteral("OTHER_WALLET");
    }
    return {};
}

QString labelOf(CashTxType t) {
    switch (t) {
    case CashTxType::collection: return tr2(QStringLiteral("تحصيل"), QStringLiteral("Collection"));
    case CashTxType::partialPayment: return tr2(QStringLiteral("دفعة جزئية"), QStringLiteral("Partial payment"));
    case CashTxType::debtSettlement: return tr2(QStringLiteral("سداد دَين"), QStringLiteral("Debt settlement"));
    case CashTxType::expense: return tr2(QStringLiteral("مصروف"), QStringLiteral("Expense"));
    case CashTxType::cashToDigital: return tr2(QStringLiteral("من نقد إلى رقميّ"), QStringLiteral("Cash to digital"));
    case CashTxType::digitalToCash: return tr2(QStringLiteral("من رقميّ إلى نقد"), QStringLiteral("Digital to cash"));
    case CashTxType::correction: return tr2(QStringLiteral("تصحيح"), QStringLiteral("Correction"));
    }
    return {};
}

QString labelOf(PayChannel c) {
    switch (c) {
    case PayChannel::cash: return tr2(QStringLiteral("نقدًا"), QStringLiteral("Cash"));
    case PayChannel::meezaQr: return tr2(QStringLiteral("كود ميزة"), QStringLiteral("Meeza code"));
    case PayChannel::instapay: return tr2(QStringLiteral("إنستاباي"), QStringLiteral("InstaPay"));
    case PayChannel::bankTransfer: return tr2(QStringLiteral("تحويل بنكي"), QStringLiteral("Bank transfer"));
    case PayChannel::otherWallet: return tr2(QStringLiteral("محفظة أخرى"), QStringLiteral("Another wallet"));
    }
    return {};
}

// Compares against wireOf for each type, so codes are spelled in one place. " collection " is
// trimmed and uppercased and finds its label; an unknown code comes back exactly as given. The
// list is written by hand, so a new type must be added here too or its raw code will be displayed.
QString txTypeLabelOfWire(const QString& wire) {
    for (CashTxType t : {CashTxType::collection, CashTxType::partialPayment, CashTxType::debtSettlement, CashTxType::expense,
                         CashTxType::cashToDigital, CashTxType::digitalToCash, CashTxType::correction})
        if (wireOf(t) == wire.trimmed().toUpper()) return labelOf(t);
    return wire;
}

// Works as txTypeLabelOfWire does, and its list of channels has to grow with the enum in the same
// way.
QString channelLabelOfWire(const QString& wire) {
    for (PayChannel c : {PayChannel::cash, PayChannel::meezaQr, PayChannel::instapay, PayChannel::bankTransfer, PayChannel::otherWallet})
        if (wireOf(c) == wire.trimmed().toUpper()) return labelOf(c);
    return wire;
}

// These actions have no enum behind them, so the codes are matched directly, ignoring case and
// outer spaces. An action not listed is shown as its raw code.
QString workerActionLabel(const QString& wire) {
    const QString w = wire.trimmed().toUpper();
    if (w == u"RECORD_OP") return tr2(QStringLiteral("سجّل عملية"), QStringLiteral("Recorded an operation"));
    if (w == u"OPEN_SHIFT") return tr2(QStringLiteral("فتح وردية"), QStringLiteral("Opened a shift"));
    if (w == u"CLOSE_SHIFT") return tr2(QStringLiteral("أغلق وردية"), QStringLiteral("Closed a shift"));
    if (w == u"SETTLE_DEBT") return tr2(QStringLiteral("سدّد دينًا"), QStringLiteral("Settled a debt"));
    if (w == u"CREATE_DEBT") return tr2(QStringLiteral("سجّل دينًا"), QStringLiteral("Recorded a debt"));
    return wire;
}

CommissionPreview CommissionPreview::read(const json::Object& o) {
    CommissionPreview p;
    // The rounded figure comes first, so it is preferred whenever the reply carries both it and a
    // plain commission.
    p.commissionMinor = textForm(o, {"roundedMinor", "commissionMinor", "commission_minor", "commission"}, QStringLiteral("0"));
    // The net amount has no default, unlike the commission: absent stays absent instead of turning
    // into "0".
    p.netMinor = textForm(o, {"netMinor", "net_minor"});
    return p;
}

ShiftSettings ShiftSettings::read(const json::Object& o) { return ShiftSettings{flag(o, {"autoOpenShifts", "auto_open_shifts"})}; }

ShiftTransaction ShiftTransaction::read(const json::Object& o) {
    ShiftTransaction t;
    t.amountMinor = textForm(o, {"amountMinor", "amount_minor"}, QStringLiteral("0"));
    t.txType = textForm(o, {"txType", "tx_type"});
    t.paymentChannel = textForm(o, {"paymentChannel", "payment_channel"});
    t.customerName = textForm(o, {"customerName", "customer_name"});
    t.description = textForm(o, {"description"});
    t.createdAt = textForm(o, {"createdAt", "created_at"});
    return t;
}

ShiftBookSummary ShiftBookSummary::read(const json::Object& o) {
    ShiftBookSummary s;
    s.collectionsMinor = textForm(o, {"collectionsMinor"}, QStringLiteral("0"));
    s.feesMinor = textForm(o, {"barcodeFeesMinor", "feesMinor"}, QStringLiteral("0"));
    s.expensesMinor = textForm(o, {"expensesMinor"}, QStringLiteral("0"));
    s.debtsSettledMinor = textForm(o, {"debtsSettledMinor"}, QStringLiteral("0"));
    // The operation counts become 0 when they hold no number, whereas strictTruncated would throw
    // for a wrong type. The amounts above remain text and default to "0".
    s.cashOps = truncated(o.value(u"cashOps"), 0);
    s.digitalOps = truncated(o.value(u"digitalOps"), 0);
    return s;
}

// Decides from the digits instead of converting to an integer, so the length of the amount cannot
// overflow anything. "0", "-0" and "+000" are balanced, "-50" is not. Text that is not a whole
// number, such as an empty one, is reported as balanced.
bool ShiftCloseResult::cashBalanced() const {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = cashDiffMinor.trimmed();
    if (!whole.match(t).hasMatch()) return true;
    for (QChar ch : t)
        if (ch.isDigit() && ch != QLatin1Char('0')) return false;
    return true;
}

ShiftCloseResult ShiftCloseResult::read(const json::Object& o) {
    ShiftCloseResult r;
    r.expectedCashMinor = textForm(o, {"expectedCashMinor"}, QStringLiteral("0"));
    r.expectedDigitalMinor = textForm(o, {"expectedDigitalMinor"}, QStringLiteral("0"));
    r.cashDiffMinor = textForm(o, {"cashDiffMinor"}, QStringLiteral("0"));
    r.digitalDiffMinor = textForm(o, {"digitalDiffMinor"}, QStringLiteral("0"));
    return r;
}

// The comparison is strict: a debt due on the 5th is not overdue on the 5th but is on the 6th. A
// missing or unreadable due date never counts as overdue. The caller supplies today, so it also
// chooses the time zone.
bool CcashDebt::isOverdue(const QDate& today) const {
    if (!dueDate) return false;
    const QDate due = QDate::fromString(datePart(*dueDate), Qt::ISODate);
    return due.isValid() && due < today;
}

CcashDebt CcashDebt::read(const json::Object& o) {
    CcashDebt d;
    d.id = textForm(o, {"debtId", "id"}, QString());
    d.customerId = textForm(o, {"customerId"}, QString());
    d.originalMinor = textForm(o, {"originalMinor"}, QStringLiteral("0"));
    d.paidMinor = textForm(o, {"paidMinor"}, QStringLiteral("0"));
    d.remainingMinor = textForm(o, {"remainingMinor"}, QStringLiteral("0"));
    // Status, name and phone must be JSON strings when present, and a number in one of them
    // throws. The id and amount fields accept either a string or a number, since textForm turns
    // both into text.
    d.status = strictText(o, {"status"}).value_or(QString());
    d.customerName = strictText(o, {"customerName"});
    d.customerPhone = strictText(o, {"customerPhone"});
    d.dueDate = textForm(o, {"dueDate"});
    return d;
}

CustomerStatementLine CustomerStatementLine::read(const json::Object& o) {
    CustomerStatementLine l;
    l.amountMinor = textForm(o, {"amountMinor", "amount_minor"}, QStringLiteral("0"));
    l.kindLabel = strictText(o, {"kindLabel"});
    l.at = textForm(o, {"at", "createdAt", "created_at"});
    l.description = strictText(o, {"description", "note"});
    return l;
}

CustomerStatement CustomerStatement::read(const json::Object& payload) {
    CustomerStatement s;
    // The first present list key wins, even when it holds no list.
    if (const json::Value* lines = firstPresent(payload, {"rows", "entries", "lines", "transactions"}); lines && lines->isArray())
        for (const json::Value& e : lines->toArray())
            if (e.isObject()) s.lines.push_back(CustomerStatementLine::read(e.toObject()));
    const json::Value* customerValue = payload.find("customer");
    // Without a nested customer object the payload itself plays that part, so the customer totals
    // are found whether the reply nests them or puts them at the top level.
    const json::Object customer = customerValue && customerValue->isObject() ? customerValue->toObject() : payload;
    s.outstandingMinor = textForm(payload, {"outstandingMinor"});
    // Runs only when the payload has no outstandingMinor of its own, so the statement's figure
    // outranks the customer's total. The paid amount below follows the same order.
    if (!s.outstandingMinor) s.outstandingMinor = textForm(customer, {"totalOutstandingMinor", "total_outstanding_minor"});
    s.paidMinor = textForm(payload, {"totalPaidMinor"});
    if (!s.paidMinor) s.paidMinor = textForm(customer, {"totalCollectedMinor", "total_collected_minor"});
    return s;
}

VerificationLevel VerificationLevel::read(const json::Object& o) {
    VerificationLevel v;
    // A missing level reads as 0, but a level sent as text throws instead of being mistaken for 0.
    v.kycLevel = strictTruncated(o, "kycLevel", 0);
    v.monthlyCapMinor = textForm(o, {"monthlyCapMinor"});
    v.usedThisMonthMinor = textForm(o, {"usedThisMonthMinor"});
    v.remainingMinor = textForm(o, {"remainingMinor"});
    return v;
}

LastPayment LastPayment::read(const json::Object& o) {
    LastPayment p;
    p.grossMinor = textForm(o, {"grossMinor"}, QStringLiteral("0"));
    p.netMinor = textForm(o, {"netMinor"}, QStringLiteral("0"));
    p.channel = strictText(o, {"channel"});
    p.at = textForm(o, {"at"});
    return p;
}

CcashAlert CcashAlert::read(const json::Object& o) {
    CcashAlert a;
    a.kind = textForm(o, {"kind"}, QString());
    // A count that is absent or not a number stays empty here; alertSentence later shows it as 0.
    if (const json::Value* c = firstPresent(o, {"count"}); c && c->isNumber()) a.count = truncated(*c, 0);
    a.totalMinor = textForm(o, {"totalMinor"});
    a.label = strictText(o, {"label"});
    return a;
}

MapSettings MapSettings::read(const json::Object& o) {
    MapSettings m;
    m.tempHidden = flag(o, {"temp_hidden", "tempHidden"});
    // Hiding needs an explicit true, while the phone and the open state need an explicit false to
    // be switched off. An empty settings object therefore means visible, phone shown and open.
    m.showPhone = flagUnlessFalse(o, {"show_phone", "showPhone"});
    m.pointOpen = flagUnlessFalse(o, {"point_open", "pointOpen"});
    m.tempHiddenUntil = textForm(o, {"temp_hidden_until", "tempHiddenUntil"});
    m.workingHours = strictText(o, {"working_hours", "workingHours"});
    m.shortDescription = strictText(o, {"short_description", "shortDescription"});
    return m;
}

QrAnalytics QrAnalytics::read(const json::Object& o) {
    QrAnalytics a;
    // Counters are read leniently, so one sent as "7" still gives 7 and one that cannot be read
    // gives 0 without losing the rest of the analytics.
    a.scans = lenientInt(o, "scans");
    a.attempts = lenientInt(o, "attempts");
    a.successes = lenientInt(o, "successes");
    a.failed = lenientInt(o, "failed");
    a.expired = lenientInt(o, "expired");
    a.lastPaymentAt = textForm(o, {"lastPaymentAt"});
    return a;
}

// Accepts one text or a list of lines. ["Scan", null, 5] becomes "Scan" and "5" on two lines; an
// empty list, or one of nulls alone, counts as nothing. An empty string is still returned as a
// present, empty text.
std::optional<QString> linesOf(const json::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.isString()) return v.toString();
    if (!v.isArray()) return textOf(v);
    QStringList parts;
    for (const json::Value& e : v.toArray())
        if (!e.isNull()) parts << textOf(e);
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char('\n'));
}

QrPoster QrPoster::read(const json::Object& o) {
    QrPoster p;
    p.paused = flag(o, {"paused"});
    p.verified = flag(o, {"verified"});
    p.pointName = strictText(o, {"pointName"});
    p.pointCode = strictText(o, {"pointCode"});
    p.qrUrl = strictText(o, {"qrUrl"});
    p.contactPhone = strictText(o, {"contactPhone"});
    p.instructions = linesOf(o.value(u"instructions"));
    p.safetyPhrase = strictText(o, {"safetyPhrase"});
    return p;
}

NearbyPoint NearbyPoint::read(const json::Object& o) {
    NearbyPoint n;
    n.shopId = textForm(o, {"shopId"}, QString());
    n.verified = flag(o, {"verified"});
    // A point is taken as open unless the reply says false, so a missing field does not make
    // nearbySubtitle add its closed mark.
    n.open = flagUnlessFalse(o, {"open"});
    n.pointName = strictText(o, {"pointName"});
    n.city = strictText(o, {"city"});
    n.governorate = strictText(o, {"governorate"});
    n.address = strictText(o, {"address"});
    n.phone = strictText(o, {"phone"});
    n.workingHours = strictText(o, {"workingHours"});
    n.activityType = strictText(o, {"activityType"});
    n.description = strictText(o, {"description"});
    n.mapsUrl = strictText(o, {"mapsUrl"});
    return n;
}

VibanQuote VibanQuote::read(const json::Object& o) {
    VibanQuote q;
    q.amountMinor = textForm(o, {"amountMinor"}, QStringLiteral("0"));
    q.feeMinor = textForm(o, {"feeMinor"}, QStringLiteral("0"));
    q.netMinor = textForm(o, {"netMinor"}, QStringLiteral("0"));
    return q;
}

CcashWallet CcashWallet::read(const json::Object& o) {
    CcashWallet w;
    w.vaultId = textForm(o, {"vaultId"}, QString());
    w.walletType = strictText(o, {"walletType"}).value_or(QString());
    w.availableMinor = textForm(o, {"availableMinor"}, QStringLiteral("0"));
    // Priority throws on a wrong type and is 0 when absent. The flags below never throw; anything
    // but true reads as false.
    w.priority = strictTruncated(o, "priority", 0);
    w.paused = flag(o, {"paused"});
    w.frozen = flag(o, {"frozen"});
    w.vibanOverflowEnabled = flag(o, {"vibanOverflowEnabled"});
    w.nearCap = flag(o, {"nearCap"});
    w.isDefaultFirst = flag(o, {"isDefaultFirst"});
    w.label = strictText(o, {"label"});
    w.fillCapMinor = textForm(o, {"fillCapMinor"});
    w.fillCapacityMinor = textForm(o, {"fillCapacityMinor"});
    return w;
}

RoutingStep RoutingStep::read(const json::Object& o) {
    RoutingStep s;
    s.routedMinor = textForm(o, {"routedMinor"}, QStringLiteral("0"));
    s.reason = strictText(o, {"reason"}).value_or(QString());
    s.priority = strictTruncated(o, "priority", 0);
    s.label = strictText(o, {"label"});
    s.walletType = strictText(o, {"walletType"});
    // The result is dropped on purpose of the type check alone: a status that is present but not a
    // string makes the whole step throw.
    strictText(o, {"status"});
    return s;
}

RoutingPlan RoutingPlan::read(const json::Object& o) {
    RoutingPlan p;
    p.fullyRouted = flag(o, {"fullyRouted"});
    p.unroutedMinor = textForm(o, {"unroutedMinor"}, QStringLiteral("0"));
    // Absent or null steps give an empty plan, a value that is not a list throws, and elements
    // that are not objects are skipped. An error in any single step ends the reading of the whole
    // plan.
    if (const json::Value* steps = firstPresent(o, {"steps"})) {
        if (!steps->isArray()) throw CcashTypeError("steps is not a list");
        for (const json::Value& e : steps->toArray())
            if (e.isObject()) p.steps.push_back(RoutingStep::read(e.toObject()));
    }
    return p;
}

QString wireOf(WorkerPerm p) {
    switch (p) {
    case WorkerPerm::recordOps: return QStringLiteral("record_ops");
    case WorkerPerm::openShift: return QStringLiteral("open_shift");
    case WorkerPerm::closeShift: return QStringLiteral("close_shift");
    }
    return {};
}

// Writes each of the three permissions as true or false, so one that is not granted is sent as an
// explicit false instead of being left out. The order of perms and repeats in it make no
// difference. A new permission must be added to this list as well as to wireOf.
json::Object permissionMap(const std::vector<WorkerPerm>& perms) {
    json::Object m;
    for (WorkerPerm p : {WorkerPerm::recordOps, WorkerPerm::openShift, WorkerPerm::closeShift})
        m.insert(wireOf(p), std::find(perms.begin(), perms.end(), p) != perms.end());
    return m;
}

// Permissions are stored under their wire names, so the lookup goes through wireOf. A name that is
// not in the list means no.
bool CcashWorker::can(WorkerPerm p) const {
    const QString key = wireOf(p);
    for (const auto& [k, v] : permissions)
        if (k == key) return v;
    return false;
}

CcashWorker CcashWorker::read(const json::Object& o) {
    CcashWorker w;
    w.id = textForm(o, {"id"}, QString());
    w.displayName = strictText(o, {"displayName"}).value_or(QString());
    w.verifyCode = strictText(o, {"verifyCode"}).value_or(QString());
    // A worker sent without a status counts as active.
    w.status = strictText(o, {"status"}).value_or(QStringLiteral("active"));
    // Only a JSON true grants a permission. A permissions value that is missing or not an object
    // leaves the list empty, so can() answers false for each permission.
    if (const json::Value* perms = o.find("permissions"); perms && perms->isObject())
        for (const auto& [k, v] : perms->toObject()) w.permissions.emplace_back(k, v.isBool() && v.toBool());
    w.phone = strictText(o, {"phone"});
    return w;
}

CcashWorkerAction CcashWorkerAction::read(const json::Object& o) {
    CcashWorkerAction a;
    a.actionType = strictText(o, {"actionType"}).value_or(QString());
    a.at = textForm(o, {"at"}, QString());
    a.workerName = strictText(o, {"workerName"});
    // As in RoutingStep, the value is not kept; the call makes a subject type that is not a string
    // throw.
    strictText(o, {"subjectType"});
    return a;
}

// Turns typed pounds into minor units without floating point, so no cent is lost to rounding.
// "1,250.5" becomes "1250.5", then 1250 * 100 + 50 = 125050. Signs, a bare ".5", a trailing point,
// three decimals and digits outside 0-9 give no value; "0" is accepted and gives 0, so a caller
// that needs a positive amount must check for it.
std::optional<qint64> toMinor(const QString& typed) {
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)(?:\\.([0-9]{1,2}))?$"));
    QString t = typed.trimmed();
    // Commas are removed wherever they stand, without checking the grouping: "1,2,3" reads as 123.
    // The empty check comes after this, so a lone comma is refused too.
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch()) return std::nullopt;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    for (QChar ch : m.capturedView(1)) {
        const int d = ch.unicode() - '0';
        // Tests before multiplying, because signed overflow is undefined in C++. The pattern sets
        // no limit on the number of digits, so this is what stops an overlong input.
        if (whole > (kMax - d) / 10) return std::nullopt;
        whole = whole * 10 + d;
    }
    // The fraction is padded on the right so that its place value holds: ".5" means 50 minor
    // units, not 5, and a missing fraction becomes "00".
    QString fraction = m.captured(2);
    while (fraction.size() < 2) fraction.append(QLatin1Char('0'));
    const qint64 cents = fraction.toLongLong();
    // The same guard for the last step. The largest text accepted is "92233720368547758.07"; one
    // more minor unit gives no value.
    if (whole > (kMax - cents) / 100) return std::nullopt;
    return whole * 100 + cents;
}

QString poundsText(qint64 minor) {
    const bool negative = minor < 0;
    // Negating the smallest qint64 would overflow, so one is added before the sign change and
    // given back in unsigned arithmetic. For -5 this is 4 + 1 = 5, printed as "-0.05"; the sign is
    // written separately because 5 / 100 alone would lose it.
    const quint64 a = negative ? quint64(-(minor + 1)) + 1 : quint64(minor);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Gives the start of the local day and the start of the next, both as UTC text. The day is taken
// in the zone carried by now, so the caller's choice of zone decides which day it is: at three
// hours ahead of UTC, local midnight appears as 21:00 of the previous UTC day.
std::pair<QString, QString> todayWindow(const QDateTime& now) {
    const QTimeZone zone = now.timeZone();
    const QDate day = now.date();
    // startOfDay gives the first existing instant, so a day whose midnight is skipped by
    // summer time still has a start.
    const QDateTime from = day.startOfDay(zone);
    // Steps by calendar day instead of adding 24 hours, since a day on which the clocks change is
    // shorter or longer. The end equals the start of the next day's window, so the two leave no
    // gap.
    const QDateTime to = day.addDays(1).startOfDay(zone);
    // The conversion to UTC has to come before formatting, because the Z is appended as plain text
    // and would otherwise mark a local time as UTC.
    const auto iso = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z'); };
    return {iso(from), iso(to)};
}

// Cuts at the first "T" without checking that the rest is a date. Text with no "T" comes back
// whole, which lets isOverdue accept both plain dates and timestamps.
QString datePart(const QString& at) {
    const qsizetype t = at.indexOf(QLatin1Char('T'));
    return t < 0 ? at : at.left(t);
}

}  // namespace ccash
