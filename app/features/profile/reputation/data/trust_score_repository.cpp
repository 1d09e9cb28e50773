/*
 * Supplies trust scores for the user, for a public account and for a deal's counterparty, over
 * HTTP or from samples. The HTTP side builds a path, fetches the reply's data object through
 * `getObject` and parses it, turning request failures into `TrustScoreException`. The mock side
 * starts from one fixed summary and adjusts it: the user's own card from the sample world and deal
 * list, a counterparty's from the deal and the sample store that matches its seller. The world and
 * the deals are optional, and without them the plain sample is returned.
 */
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/core/contracts/contract_read.h"

#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_world.h"

#include "app/core/network/path_segment.h"
#include "app/features/profile/reputation/data/reputation_http.h"
#include "app/features/profile/reputation/domain/reputation_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/data/trade_repository_provider.h"

// A 404 whose body carries a code keeps that code; `TRUST_SCORE_NOT_AVAILABLE` is only for a 404
// without one.
TrustScoreException HttpTrustScoreRepository::mapError(const HttpFailure& failure) {
    if (auto code = rep_http::bodyCode(failure)) return TrustScoreException(*code);
    if (failure.status() == 404) return TrustScoreException(QStringLiteral("TRUST_SCORE_NOT_AVAILABLE"));
    if (failure.status() == 403) return TrustScoreException(QStringLiteral("TRUST_SCORE_FORBIDDEN"));
    return TrustScoreException(QStringLiteral("TRUST_SCORE_NETWORK_ERROR"));
}

QCoro::Task<json::Object> HttpTrustScoreRepository::getObject(QString path) {
    // Held in the coroutine frame so the client outlives the await even if the repository does
    // not.
    auto client = client_;
    HttpResponse reply;
    try {
        auto request = client->get(path);
        reply = co_await std::move(request);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    co_return ContractRead::dataObjectOf(reply.body);
}

QCoro::Task<TrustScoreSummary> HttpTrustScoreRepository::fetchMine() {
    auto object = getObject(QStringLiteral("/api/v1/reputation/trust/me"));
    co_return TrustScoreSummary::fromJson(co_await std::move(object));
}

QCoro::Task<TrustScoreSummary> HttpTrustScoreRepository::fetchPublic(QString publicAccountId) {
    QString path;
    try {
        path = QStringLiteral("/api/v1/reputation/trust/public/") + pathSegment(publicAccountId);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    auto object = getObject(path);
    co_return TrustScoreSummary::fromJson(co_await std::move(object));
}

QCoro::Task<CounterpartyTrustSummary> HttpTrustScoreRepository::fetchCounterparty(QString tradeId) {
    QString path;
    try {
        path = QStringLiteral("/api/v1/reputation/trades/") + pathSegment(tradeId) + QStringLiteral("/counterparty-trust");
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    auto object = getObject(path);
    co_return CounterpartyTrustSummary::fromJson(co_await std::move(object));
}

// Built anew on each call, so callers may change their copy freely. The score equals the sum of
// the components: 28 + 22 + 14 + 8 + 10 = 82. Changing a component means changing the score as
// well.
TrustScoreSummary MockTrustScoreRepository::sample() {
    TrustScoreSummary s;
    s.publicAccountId = QStringLiteral("KX-D8M2QT");
    s.score = 82;
    s.scoreBand = QStringLiteral("STRONG");
    s.recordStrength = QStringLiteral("ESTABLISHED");
    s.verificationLevel = QStringLiteral("VERIFIED");
    s.completedTrades = 48;
    s.fundedTrades = 48;
    s.disputedTrades = 1;
    s.disputeRatePct = 2.1;
    s.disputeRateHasEnoughData = true;
    s.badges = {{QStringLiteral("IDENTITY_VERIFIED"), QStringLiteral("هوية موثقة"), QStringLiteral("Identity verified")},
                {QStringLiteral("COMPLETED_25"), tr2(QStringLiteral("25 صفقة ناجحة"), QStringLiteral("25 successful deals")), QStringLiteral("25 successful deals")},
                {QStringLiteral("SIX_MONTHS_NO_ADVERSE_DISPUTE"), tr2(QStringLiteral("6 أشهر بلا نزاع خاسر"), QStringLiteral("6 months without a lost dispute")),
                 QStringLiteral("6 months without an adverse dispute")}};
    s.components = {{QStringLiteral("COMPLETION"), 28, 35},
                    {QStringLiteral("DISPUTES"), 22, 25},
                    {QStringLiteral("VERIFICATION"), 14, 20},
                    {QStringLiteral("STABILITY"), 8, 10},
                    {QStringLiteral("CONDUCT"), 10, 10}};
    return s;
}

QCoro::Task<TrustScoreSummary> MockTrustScoreRepository::fetchMine() {
    TrustScoreSummary s = sample();
    // Without a world the user's card is the plain sample, even if a deal list was given.
    if (world_) {
        // The signed-in person is new: one deal completed (the sale whose price the deal wallet
        // holds, as their deal list says), the deals under way held, no dispute, so no badge a
        // record would earn.
        s.publicAccountId = world_->me().account;
        s.recordStrength = QStringLiteral("NEW");
        s.completedTrades = 1;
        // A starting figure, the deals held at the start plus the one completed. It stands only
        // when there is no deal list to count from.
        s.fundedTrades = qint64(SampleWorld::heldAtStart().size()) + s.completedTrades;
        s.disputedTrades = 0;
        if (trades_) {
            // counted from the deal list, as the store's home and its book count it
            const MockTradeRepository::Record record = co_await MockTradeRepository::recordOfList(trades_);
            s.completedTrades = record.completed;
            s.fundedTrades = record.funded;
            s.disputedTrades = record.disputed;
        }
        s.disputeRatePct = 0;
        s.disputeRateHasEnoughData = false;
        // Drops the badges earned by a record and keeps the identity one, which depends on
        // verification and is decided further down.
        std::erase_if(s.badges, [](const auto& b) { return b.code != QStringLiteral("IDENTITY_VERIFIED"); });
        for (auto& c : s.components)
            if (c.code == QStringLiteral("COMPLETION") || c.code == QStringLiteral("DISPUTES")) c.score = 0;
        // Verification touches three things that must agree: the level, the badge and the
        // component score. An unverified person ends up with no badges at all.
        if (!world_->verified()) {
            s.verificationLevel = QStringLiteral("NONE");
            std::erase_if(s.badges, [](const auto& b) { return b.code == QStringLiteral("IDENTITY_VERIFIED"); });
            for (auto& c : s.components)
                if (c.code == QStringLiteral("VERIFICATION")) c.score = 0;
        }
        // Summed last, after the components have been zeroed, so score and breakdown match. A
        // verified person gets 14 + 8 + 10 = 32 and an unverified one 18, both `LIMITED`.
        s.score = 0;
        for (const auto& c : s.components) s.score += c.score;
        s.scoreBand = s.score >= 60 ? QStringLiteral("FAIR") : QStringLiteral("LIMITED");
    }
    co_return s;
}

QCoro::Task<TrustScoreSummary> MockTrustScoreRepository::fetchPublic(QString publicAccountId) {
    TrustScoreSummary s = sample();
    s.publicAccountId = publicAccountId;
    // Another account's card keeps the total score but carries no breakdown.
    s.components.clear();
    co_return s;
}

QCoro::Task<CounterpartyTrustSummary> MockTrustScoreRepository::fetchCounterparty(QString tradeId) {
    CounterpartyTrustSummary c;
    c.publicAccountId = QStringLiteral("KX-D8M2QT");
    c.displayName = tr2(QStringLiteral("مستخدم موثّق"), QStringLiteral("Verified user"));
    // The full sample is set first, so each lookup below that finds nothing leaves a complete
    // answer behind.
    c.trust = sample();
    if (trades_) {
        std::optional<Trade> deal;
        try {
            deal = co_await trades_->fetchTrade(tradeId);
        } catch (...) {
            // An unknown deal keeps the generic sample.
        }
        // A missing or blank seller name keeps the generic name, account and record together.
        if (deal && deal->sellerName && !deal->sellerName->trimmed().isEmpty()) {
            c.displayName = deal->sellerName->trimmed();
            if (deal->sellerAccount && !deal->sellerAccount->isEmpty()) c.publicAccountId = *deal->sellerAccount;
            // A sample store sells with its own record, as its showroom shows it.
            for (const SampleShowroom& room : sampleShowrooms()) {
                // Stores are matched by exact name in either language, because the deal may carry
                // either one. A seller who matches none keeps the sample's record under their own
                // name.
                if (c.displayName != room.nameAr && c.displayName != room.nameEn) continue;
                TrustScoreSummary& t = c.trust;
                t.completedTrades = room.completedTrades;
                t.fundedTrades = room.totalTrades;
                t.disputeRatePct = room.disputeRate;
                // Turns the percentage back into a count; adding 0.5 before the cast rounds to the
                // nearest whole. 30 deals at 5 percent give 1.5 + 0.5, so 2.
                t.disputedTrades = qint64(room.totalTrades * room.disputeRate / 100.0 + 0.5);
                // The rate counts as meaningful from 10 deals on.
                t.disputeRateHasEnoughData = room.totalTrades >= 10;
                // The store's own account number replaces the one taken from the deal above.
                if (!room.accountNumber.isEmpty()) c.publicAccountId = room.accountNumber;
                if (!room.verified) {
                    t.verificationLevel = QStringLiteral("NONE");
                    t.score = 58;
                    t.scoreBand = QStringLiteral("LIMITED");
                }
                // Keeps the record label and the badge in line with the count: 9 deals give
                // `LIMITED`, 12 give `GROWING`, both without `COMPLETED_25`. From 25 the sample's
                // `ESTABLISHED` and its badge stay.
                if (room.completedTrades < 25) {
                    t.recordStrength = room.completedTrades < 10 ? QStringLiteral("LIMITED") : QStringLiteral("GROWING");
                    std::erase_if(t.badges, [](const auto& b) { return b.code == QStringLiteral("COMPLETED_25"); });
                }
                if (!room.verified) std::erase_if(t.badges, [](const auto& b) { return b.code == QStringLiteral("IDENTITY_VERIFIED"); });
                // The first matching store wins.
                break;
            }
        }
    }
    co_return c;
}

const di::Provider<std::shared_ptr<TrustScoreRepository>> trustScoreRepositoryProvider{
    "trustScoreRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<TrustScoreRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) {
            auto mock = std::make_shared<MockTrustScoreRepository>();
            // World and deals are set before the mock is handed out, because its methods read both
            // when called and fall back to the plain sample if they are null.
            mock->useWorld(ref.watch(sampleWorldProvider));
            mock->useTrades(ref.watch(tradeRepositoryProvider));
            return mock;
        }
        return std::make_shared<HttpTrustScoreRepository>(ref.watch(dioProvider));
    }};
