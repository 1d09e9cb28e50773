/*
 * Reads a member's Pro plan and its viewing figures and buys the plan, over HTTP or against
 * in-memory samples. Reads go through proData() and then a tolerant fromJson(), so missing fields
 * become defaults instead of errors. A purchase is stricter: each failure it recognises becomes a
 * ZenvarProException, which carries a code and, where known, what happened to the money. The
 * providers choose the repository by configuration and load status and insights separately.
 */
#include "app/features/reels/live/data/zenvar_pro_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/reels/domain/feed_reel.h"
#include "app/features/reels/live/data/promotion_repository.h"

namespace {

QCoro::Task<json::Object> proData(std::shared_ptr<HttpClient> client, QString path) {
    auto task = client->get(path);
    const HttpResponse reply = co_await std::move(task);
    const json::Value& data = reply.body["data"];
    // Data that is not an object becomes an empty one, which fromJson() then reads as a status of
    // not Pro, renewable, price 0 and 30 days.
    co_return data.isObject() ? data.toObject() : json::Object();
}

}  // namespace

ZenvarProStatus ZenvarProStatus::fromJson(const json::Object& d) {
    ZenvarProStatus s;
    // The two flags lean opposite ways: isPro needs a real JSON true, while canRenew below is true
    // unless the server sends a real false. A string "true" therefore does not grant Pro.
    s.isPro = d.value(u"isPro").isBool() && d.value(u"isPro").toBool();
    const QString until = ContractRead::strOf(d.value(u"activeUntil"));
    const QDateTime parsed = QDateTime::fromString(until, Qt::ISODateWithMs);
    // A missing or unreadable date leaves activeUntil as it was initialised; a valid one is turned
    // into local time for display.
    if (parsed.isValid()) s.activeUntil = parsed.toLocalTime();
    s.canRenew = !(d.value(u"canRenew").isBool() && !d.value(u"canRenew").toBool());
    s.priceMinor = ContractRead::integerDigitsOf(d.value(u"priceMinor")).value_or(0);
    // The type is tested first, so the string "45" is not converted: it gives 30, as a missing
    // value does.
    s.periodDays = d.value(u"periodDays").isNumber() ? ContractRead::clampedWholeOf(d.value(u"periodDays")).value_or(30) : 30;
    return s;
}

ZenvarProInsights ZenvarProInsights::fromJson(const json::Object& d) {
    ZenvarProInsights in;
    const json::Value& days = d.value(u"days");
    if (days.isArray())
        for (const auto& day : days.toArray())
            if (day.isObject())
                in.days.push_back({promotionWholeOf(day["views"]), promotionWholeOf(day["presses"])});
    // Assigned only for a number, so that a missing hour is not mistaken for hour 0.
    if (d.value(u"bestHour").isNumber()) in.bestHour = ContractRead::clampedWholeOf(d.value(u"bestHour"));
    in.uniqueViewers = promotionWholeOf(d.value(u"uniqueViewers"));
    in.newFollowers = promotionWholeOf(d.value(u"newFollowers"));
    return in;
}

qint64 ZenvarProInsights::totalViews() const {
    qint64 n = 0;
    for (const auto& d : days) n += d.views;
    return n;
}

qint64 ZenvarProInsights::totalPresses() const {
    qint64 n = 0;
    for (const auto& d : days) n += d.presses;
    return n;
}

QCoro::Task<ZenvarProStatus> HttpZenvarProRepository::status() {
    auto task = proData(client_, QStringLiteral("/api/v1/reels/pro"));
    co_return ZenvarProStatus::fromJson(co_await std::move(task));
}

QCoro::Task<ZenvarProInsights> HttpZenvarProRepository::insights() {
    auto task = proData(client_, QStringLiteral("/api/v1/reels/pro/insights"));
    co_return ZenvarProInsights::fromJson(co_await std::move(task));
}

QCoro::Task<> HttpZenvarProRepository::subscribe(QString idempotencyKey) {
    HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/api/v1/reels/pro/subscribe");
    // The key travels with the request so that a repeat of the same purchase can be recognised as
    // one and not charged twice.
    r.headers.set("Idempotency-Key", moneyKeyOr(idempotencyKey).toUtf8());
    HttpResponse reply;
    try {
        auto task = client_->send(std::move(r));
        // The await has to sit inside the try, because a failed request throws here, when the task
        // is resumed, and not where it was created.
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        const json::Value& body = f.body();
        const std::optional<QString> code = body.isObject() && body["error"].isObject()
                                                ? std::optional<QString>(ContractRead::strOf(body["error"]["code"]))
                                                : std::nullopt;
        // A cancelled authorization is raised as the default exception, the same one the in-memory
        // repository throws when its prompt is declined, so callers can treat both alike.
        if (code == QStringLiteral("ACTION_AUTHORIZATION_CANCELLED")) throw ZenvarProException();
        // The failure is copied to the heap because f ends with this handler while the exception
        // travels on. An absent or empty code becomes UNKNOWN.
        throw ZenvarProException(code && !code->isEmpty() ? *code : QStringLiteral("UNKNOWN"), std::make_shared<HttpFailure>(f),
                                 moneyOutcomeOf(f));
    }
    // A refusal in a 2xx envelope bought nothing.
    if (reply.body.isObject() && reply.body["success"].isBool() && !reply.body["success"].toBool()) {
        const QString code = reply.body["error"].isObject() ? ContractRead::strOf(reply.body["error"]["code"]) : QString();
        throw ZenvarProException(code.isEmpty() ? QStringLiteral("UNKNOWN") : code, nullptr, MoneyOutcome::refused);
    }
}

QCoro::Task<ZenvarProStatus> MockZenvarProRepository::status() {
    if (failStatus) throw ZenvarProException(QStringLiteral("UNKNOWN"), nullptr, std::nullopt);
    co_return ZenvarProStatus(plan);
}

QCoro::Task<> MockZenvarProRepository::subscribe(QString) {
    // Authorization comes before the balance check, and plan changes only after both pass, so a
    // declined or refused purchase leaves it untouched.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("ZENVAR_PRO_PAY"), QStringLiteral("self"));
    if (!co_await std::move(asked)) throw ZenvarProException();
    if (!acceptPurchase) throw ZenvarProException(QStringLiteral("INSUFFICIENT_WALLET_BALANCE"), nullptr, MoneyOutcome::refused);
    plan.isPro = true;
    // The period runs from now and is not added to an earlier end date: with periodDays at 30, the
    // plan ends 30 days from this call. The next status() call returns the new state.
    plan.activeUntil = QDateTime::currentDateTime().addDays(plan.periodDays);
    plan.canRenew = false;
    co_return;
}

QCoro::Task<ZenvarProInsights> MockZenvarProRepository::insights() {
    if (failInsights) throw ZenvarProException(QStringLiteral("UNKNOWN"), nullptr, std::nullopt);
    co_return ZenvarProInsights(numbers);
}

// Holding the repository by value keeps it alive until the awaited call has finished.
QCoro::Task<ZenvarProStatus> loadZenvarProStatus(std::shared_ptr<ZenvarProRepository> repository) {
    co_return co_await repository->status();
}

QCoro::Task<ZenvarProInsights> loadZenvarProInsights(std::shared_ptr<ZenvarProRepository> repository) {
    co_return co_await repository->insights();
}

const di::Provider<std::shared_ptr<ZenvarProRepository>> zenvarProRepositoryProvider{
    "zenvarProRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ZenvarProRepository> {
        if (reelsUseBackend(ref.watch(appConfigProvider))) return std::make_shared<HttpZenvarProRepository>(ref.watch(dioProvider));
        return std::make_shared<MockZenvarProRepository>();
    }};

const di::FutureProvider<ZenvarProStatus> zenvarProStatusProvider{
    "zenvarProStatusProvider", [](di::Ref& ref) { return loadZenvarProStatus(ref.watch(zenvarProRepositoryProvider)); },
    /*autoDispose=*/true};

const di::FutureProvider<ZenvarProInsights> zenvarProInsightsProvider{
    "zenvarProInsightsProvider", [](di::Ref& ref) { return loadZenvarProInsights(ref.watch(zenvarProRepositoryProvider)); },
    /*autoDispose=*/true};
