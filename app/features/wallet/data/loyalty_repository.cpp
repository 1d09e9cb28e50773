/*
 * Loads a loyalty page from five parallel reads, redeems points and applies a referral code. Each
 * read fills its own slot of a shared record, and the page is parsed only after all five have
 * ended without an error. Parsing is lenient with numbers, which fall back to defaults, and strict
 * with certain texts, whose wrong type fails the load. HTTP failures become a LoyaltyException
 * with a text code and the money outcome. Two providers expose the repository and the loaded page.
 */
#include "app/core/money/money_write.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/wallet/data/loyalty_repository.h"

#include "app/core/money/idempotency_key.h"

#include <limits>

#include "app/core/network/http_client.h"

namespace {
// Null and values that plainMinorUnitsOf cannot read both give the fallback, so one bad number
// does not fail the page.
LoyaltyPoints loyaltyWhole(const json::Value& v, qint64 fallback) {
    if (v.isNull()) return LoyaltyPoints(fallback);
    return plainMinorUnitsOf(v).value_or(LoyaltyPoints(fallback));
}

// An integer as it is, anything else through its text as a 64-bit integer; 0 otherwise.
qint64 loyaltyCount(const json::Value& v) {
    if (v.isNumber() && v.isInteger()) return v.toInt64().value_or(0);
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 n = ContractRead::anyTextOf(v, QStringLiteral("null")).toLongLong(&ok);
    return ok ? n : 0;
}

// Absent and null both mean no text. A value of another type throws, and through home() that fails
// the whole page rather than dropping the field.
std::optional<QString> loyaltyOptText(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return std::nullopt;
    if (!v->isString()) throw LoyaltyFormatError("loyalty: " + key.toString().toStdString() + " is not a text");
    return v->toString();
}

// The absent text stands in only for a missing key. A key that holds null still goes through
// anyTextOf, a difference LoyaltyTx::fromJson has to undo for its type.
QString loyaltyTextForm(const json::Object& o, QStringView key, const QString& absent) {
    const json::Value* v = o.find(key);
    if (!v) return absent;
    return ContractRead::anyTextOf(*v, QStringLiteral("null"));
}

const json::Value& loyaltyData(const json::Value& body) {
    // Static because a reference is returned: a local null value would be gone by the time the
    // caller read it.
    static const json::Value none;
    return body.isObject() ? body["data"] : none;
}

struct LoyaltyJoin {
    // One slot per request, in the order in which load starts them. Each task writes only its own
    // slot, and a failed one leaves it null.
    std::vector<json::Value> data = std::vector<json::Value>(5);
    std::exception_ptr firstError;
};

// Keeps the first failure in time; never fails itself, so all five are always awaited.
QCoro::Task<> loyaltyReadInto(std::shared_ptr<HttpClient> client, HttpRequest request, std::shared_ptr<LoyaltyJoin> join, int index) {
    try {
        auto t = client->send(std::move(request));
        const HttpResponse reply = co_await std::move(t);
        join->data[std::size_t(index)] = loyaltyData(reply.body);
    } catch (const HttpFailure& f) {
        // Translated here, so that the error rethrown by load is already the LoyaltyException
        // callers expect. Later failures are dropped.
        if (!join->firstError) join->firstError = std::make_exception_ptr(mapLoyaltyFailure(f));
    } catch (...) {
        if (!join->firstError) join->firstError = std::current_exception();
    }
}

HttpRequest loyaltyGet(const char* path) {
    HttpRequest r;
    r.path = QString::fromLatin1(path);
    return r;
}
}  // namespace

LoyaltyProgram LoyaltyProgram::fromJson(const json::Object& o) {
    LoyaltyProgram p;
    p.enabled = ContractRead::isTrueOf(o[u"enabled"]);
    // A program sent without its terms reads as 10 points per qirsh, a minimum of 500 points and 1
    // point per 100 qirsh; the cap and the bonuses read as 0.
    p.ptsPerQirsh = loyaltyWhole(o[u"ptsPerQirsh"], 10);
    p.minRedemptionPts = loyaltyWhole(o[u"minRedemptionPts"], 500);
    p.monthlyCashbackCapMinor = loyaltyWhole(o[u"monthlyCashbackCapMinor"], 0);
    p.pointsPer100Qirsh = loyaltyWhole(o[u"pointsPer100Qirsh"], 1);
    p.kycBonusPts = loyaltyWhole(o[u"kycBonusPts"], 0);
    p.referralSignupPts = loyaltyWhole(o[u"referralSignupPts"], 0);
    p.referralKycPts = loyaltyWhole(o[u"referralKycPts"], 0);
    p.referralFirstTradePts = loyaltyWhole(o[u"referralFirstTradePts"], 0);
    return p;
}

MinorUnits LoyaltyProgram::valueMinor(const LoyaltyPoints& points) const {
    // A rate of zero or less would divide by zero or turn the value negative; points are then
    // worth nothing. At 10 points per qirsh, 1234 points are worth 123.
    if (ptsPerQirsh <= 0) return 0;
    return points / ptsPerQirsh;  // cpp_int division truncates toward zero
}

// The largest number of points that turns into whole qirsh within the cap. With 10 per qirsh and a
// minimum of 500, a balance of 1237 gives 123 qirsh and so 1230 points; 495 gives 490, which is
// under the minimum, so 0.
LoyaltyPoints LoyaltyProgram::redeemable(const LoyaltyPoints& balance) const {
    if (ptsPerQirsh <= 0) return 0;
    MinorUnits value = balance / ptsPerQirsh;
    // A cap of 0 means no cap. The cap applies before the minimum: capped at 40 qirsh, the points
    // come to 400 and, below 500, nothing can be redeemed.
    if (monthlyCashbackCapMinor > 0 && value > monthlyCashbackCapMinor) value = monthlyCashbackCapMinor;
    const LoyaltyPoints points = value * ptsPerQirsh;
    return points >= minRedemptionPts ? points : LoyaltyPoints(0);
}

LoyaltyAccount LoyaltyAccount::fromJson(const json::Object& o) {
    LoyaltyAccount a;
    a.pointsBalance = loyaltyWhole(o[u"pointsBalance"], 0);
    a.pointsLifetime = loyaltyWhole(o[u"pointsLifetime"], 0);
    a.tier = loyaltyTextForm(o, u"tier", QStringLiteral("BRONZE"));
    if (o[u"tierConfig"].isObject()) a.labelAr = loyaltyOptText(o[u"tierConfig"].toObject(), u"labelAr");
    a.program = LoyaltyProgram::fromJson(ContractRead::objectOrEmptyOf(o[u"program"]));
    return a;
}

// Merges two replies: c is the referral code with its counts, s the statistics with the recent
// referrals, the inviter and whether a code may still be applied.
ReferralStats ReferralStats::fromJson(const json::Object& c, const json::Object& s) {
    ReferralStats r;
    r.code = loyaltyOptText(c, u"code");
    r.signupCount = loyaltyCount(c[u"signupCount"]);
    r.kycCount = loyaltyCount(c[u"kycCount"]);
    r.tradeCount = loyaltyCount(c[u"tradeCount"]);
    // Left unset when absent, null or unreadable, so an unknown total is not shown as zero points.
    if (const json::Value* t = c.find(u"totalPointsEarned"); t && !t->isNull()) r.totalPointsEarned = plainMinorUnitsOf(*t);
    if (s[u"recentReferrals"].isArray())
        for (const json::Value& e : s[u"recentReferrals"].toArray()) {
            if (!e.isObject()) continue;
            const json::Object& o = e.toObject();
            r.recentReferrals.push_back(
                Referral{loyaltyTextForm(o, u"event", QStringLiteral("null")), loyaltyWhole(o[u"pointsAwarded"], 0), loyaltyOptText(o, u"referredName")});
        }
    r.invitedBy = loyaltyOptText(s, u"invitedBy");
    r.canApplyCode = ContractRead::isTrueOf(s[u"canApplyCode"]);
    return r;
}

LoyaltyTx LoyaltyTx::fromJson(const json::Object& o) {
    LoyaltyTx t;
    t.points = loyaltyWhole(o[u"points"], 0);
    t.type = o.contains(u"type") ? loyaltyTextForm(o, u"type", QString()) : QString();
    // Clears what the text form made of a null, so a null type and a missing type are both empty.
    if (o[u"type"].isNull()) t.type = QString();
    if (const json::Value* at = o.find(u"createdAt"); at && !at->isNull()) {
        // A time that does not parse leaves createdAt unset and the entry stays in the history.
        const QDateTime d = QDateTime::fromString(ContractRead::anyTextOf(*at, QStringLiteral("null")), Qt::ISODateWithMs);
        if (d.isValid()) t.createdAt = d;
    }
    loyaltyOptText(o, u"note");  // read, not kept: it must be a text when present
    return t;
}

// Anything but an array gives no tiers, and entries that are not objects are skipped; a label of
// the wrong type still throws.
std::vector<LoyaltyTier> loyaltyTiersFrom(const json::Value& data) {
    std::vector<LoyaltyTier> out;
    if (!data.isArray()) return out;
    for (const json::Value& e : data.toArray()) {
        if (!e.isObject()) continue;
        const json::Object& o = e.toObject();
        out.push_back(LoyaltyTier{loyaltyTextForm(o, u"tier", QStringLiteral("null")), loyaltyWhole(o[u"minLifetimePts"], 0),
                                  loyaltyOptText(o, u"labelAr")});
    }
    return out;
}

std::vector<LoyaltyTx> loyaltyHistoryFrom(const json::Value& data) {
    const json::Object page = ContractRead::objectOrEmptyOf(data);
    return ContractRead::listOf(page[u"transactions"], &LoyaltyTx::fromJson);
}

// The server's own code comes first, then not_found for a 404, then unavailable, which also covers
// a failure without a response. Each result carries moneyOutcomeOf(failure), so callers can judge
// whether money may have moved.
LoyaltyException mapLoyaltyFailure(const HttpFailure& failure) {
    if (failure.response()) {
        const json::Value& body = failure.response()->body;
        if (body.isObject()) {
            const json::Value& error = body["error"];
            // Both shapes are read: {"error": {"code": "X"}} and {"error": "X"} give X. An empty
            // or non-text code falls through to the status.
            const json::Value& code = error.isObject() ? error["code"] : error;
            if (code.isString() && !code.toString().isEmpty()) return LoyaltyException(code.toString(), moneyOutcomeOf(failure));
        }
        if (failure.status() == 404) return LoyaltyException(QStringLiteral("not_found"), moneyOutcomeOf(failure));
    }
    return LoyaltyException(QStringLiteral("unavailable"), moneyOutcomeOf(failure));
}

QCoro::Task<LoyaltyHome> LoyaltyRepository::home() { return load(client_); }

QCoro::Task<LoyaltyHome> LoyaltyRepository::load(std::shared_ptr<HttpClient> client) {
    // Shared with every task, so the slots last as long as any of them still runs.
    auto join = std::make_shared<LoyaltyJoin>();
    HttpRequest history = loyaltyGet("/api/v1/loyalty/transactions");
    history.query.emplace_back(QStringLiteral("limit"), QStringLiteral("30"));
    // All five start now; each runs up to its first wait before the next begins.
    auto a = loyaltyReadInto(client, loyaltyGet("/api/v1/loyalty/account"), join, 0);
    auto b = loyaltyReadInto(client, loyaltyGet("/api/v1/loyalty/tiers"), join, 1);
    auto c = loyaltyReadInto(client, loyaltyGet("/api/v1/loyalty/referral/code"), join, 2);
    auto d = loyaltyReadInto(client, loyaltyGet("/api/v1/loyalty/referral/stats"), join, 3);
    auto e = loyaltyReadInto(client, std::move(history), join, 4);
    // The waits are in sequence but the requests already overlap, so the total time is about that
    // of the slowest. Which error is kept depends on when it happened, not on this order.
    co_await std::move(a);
    co_await std::move(b);
    co_await std::move(c);
    co_await std::move(d);
    co_await std::move(e);
    // Checked before any slot is read: one failed request fails the whole page, and the null it
    // left is never parsed as empty data.
    if (join->firstError) std::rethrow_exception(join->firstError);
    LoyaltyHome h;
    h.account = LoyaltyAccount::fromJson(ContractRead::objectOrEmptyOf(join->data[0]));
    h.tiers = loyaltyTiersFrom(join->data[1]);
    h.referral = ReferralStats::fromJson(ContractRead::objectOrEmptyOf(join->data[2]), ContractRead::objectOrEmptyOf(join->data[3]));
    h.history = loyaltyHistoryFrom(join->data[4]);
    co_return h;
}

QCoro::Task<json::Value> LoyaltyRepository::read(std::shared_ptr<HttpClient> client, HttpRequest request) {
    try {
        auto t = client->send(std::move(request));
        const HttpResponse reply = co_await std::move(t);
        // Copied out, because loyaltyData refers into the reply, which ends with this coroutine.
        co_return json::Value(loyaltyData(reply.body));
    } catch (const HttpFailure& f) {
        throw mapLoyaltyFailure(f);
    }
}

QCoro::Task<RedeemResult> LoyaltyRepository::redeem(LoyaltyPoints points, QString idempotencyKey) {
    const LoyaltyPoints lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
    // Points have no upper bound while the body carries a 64-bit integer, so the amount is clamped
    // before the conversion: anything above 9223372036854775807 is sent as that number.
    const qint64 sent = (points > hi ? hi : points < lo ? lo : points).convert_to<qint64>();
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/loyalty/redeem");
    r.body = json::Value(json::Object{{QStringLiteral("pointsToUse"), json::Value(sent)},
                                      {QStringLiteral("discountType"), QStringLiteral("WALLET_CREDIT")}});
    // Identifies this redemption to the server. A caller that repeats the same redemption has to
    // pass the same key again, or the repeat looks like a new one.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    auto t = read(client_, std::move(r));
    const json::Value data = co_await std::move(t);
    RedeemResult result;
    const json::Object o = ContractRead::objectOrEmptyOf(data);
    // Kept as text, and left at its default when the reply does not say what was credited.
    if (const json::Value* c = o.find(u"creditedMinor"); c && !c->isNull())
        result.creditedMinor = ContractRead::anyTextOf(*c, QStringLiteral("null"));
    co_return result;
}

QCoro::Task<> LoyaltyRepository::applyCode(QString code) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/loyalty/referral/apply");
    r.body = json::Value(json::Object{{QStringLiteral("code"), code.trimmed()}});
    auto t = read(client_, std::move(r));
    // The data is not used, but the wait is needed: it is where a refused code surfaces as a
    // LoyaltyException.
    co_await std::move(t);
}

// Takes the repository by value, so the coroutine keeps its own share until the page has loaded,
// even if the provider has let go of it.
QCoro::Task<LoyaltyHome> loadLoyaltyHome(std::shared_ptr<LoyaltyRepository> repository) {
    auto t = repository->home();
    co_return co_await std::move(t);
}

const di::Provider<std::shared_ptr<LoyaltyRepository>> loyaltyRepositoryProvider{
    "loyaltyRepositoryProvider", [](di::Ref& ref) { return std::make_shared<LoyaltyRepository>(ref.watch(dioProvider)); }};

// Watches the repository provider, which in turn watches the HTTP client, so the page depends on
// both through that chain.
const di::FutureProvider<LoyaltyHome> loyaltyHomeProvider{
    "loyaltyHomeProvider", [](di::Ref& ref) { return loadLoyaltyHome(ref.watch(loyaltyRepositoryProvider)); }, true};
