/*
 * Serves the seller-rating contract twice, over HTTP and from memory, and picks one by app
 * environment. The HTTP methods build a request, pass it through `send`, which turns transport
 * failures into `SellerRatingException`, and parse the reply's data object where a result is
 * wanted. The in-memory methods share two containers keyed by trade id, so a submitted rating
 * shows up in the next eligibility check and can then be updated by the id that check returned.
 */
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/core/contracts/contract_read.h"

#include "app/core/network/path_segment.h"
#include "app/core/network/mapped_send.h"
#include "app/features/profile/reputation/data/reputation_http.h"
#include "app/features/profile/reputation/domain/reputation_read.h"

namespace {
const QString kRatingBase = QStringLiteral("/api/v1/reputation");
// `fetchEligibility` puts this in front of the trade id to form a rating id and `updateRating`
// takes it off again, so both must use the same text.
const QString kMockRatingPrefix = QStringLiteral("mock-rating-");
}  // namespace

// Static and stateless, because it also runs on failures raised while the path is built, before
// anything has been sent.
SellerRatingException HttpSellerRatingRepository::mapError(const HttpFailure& failure) {
    if (auto code = rep_http::bodyCode(failure)) return SellerRatingException(*code);
    // The status is read only when a response exists. Without one the value is 0, which reaches
    // the default and gives `RATING_NETWORK_ERROR`. A bare 409 gives `RATING_ALREADY_SUBMITTED`.
    switch (failure.response() ? failure.status() : 0) {
    case 403:
    case 404:
    case 422: return SellerRatingException(QStringLiteral("RATING_NOT_AVAILABLE"));
    case 409: return SellerRatingException(QStringLiteral("RATING_ALREADY_SUBMITTED"));
    case 410: return SellerRatingException(QStringLiteral("RATING_WINDOW_EXPIRED"));
    default: return SellerRatingException(QStringLiteral("RATING_NETWORK_ERROR"));
    }
}

// The path by which requests leave this class, so callers handle one exception type for transport
// failures. Parsing happens after it returns and is not covered by the mapping.
QCoro::Task<HttpResponse> HttpSellerRatingRepository::send(HttpRequest request) {
    return sendMapped(client_, std::move(request), [](const HttpFailure& f) { return mapError(f); });
}

// Deal and rating ids go through the one path-segment rule too: an id from a link must not
// be able to add segments to the request.
QCoro::Task<TradeRatingEligibility> HttpSellerRatingRepository::fetchEligibility(QString tradeId) {
    HttpRequest r;
    try {
        // `pathSegment` can throw an `HttpFailure` of its own. That happens outside `send`, so it
        // is caught here and mapped by hand; otherwise the raw transport type would reach the
        // caller. No request goes out in that case.
        r.path = kRatingBase + QStringLiteral("/trades/") + pathSegment(tradeId);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    auto sending = send(std::move(r));
    const HttpResponse reply = co_await std::move(sending);
    co_return TradeRatingEligibility::fromJson(ContractRead::dataObjectOf(reply.body));
}

QCoro::Task<void> HttpSellerRatingRepository::submitRating(QString tradeId, SellerRatingDraft draft) {
    HttpRequest r;
    r.method = "POST";
    try {
        r.path = kRatingBase + QStringLiteral("/trades/") + pathSegment(tradeId) + QStringLiteral("/ratings");
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    r.body = draft.toJson();
    auto sending = send(std::move(r));
    // The reply body is dropped: finishing without an exception is the whole success signal.
    co_await std::move(sending);
}

QCoro::Task<void> HttpSellerRatingRepository::updateRating(QString ratingId, SellerRatingDraft draft) {
    HttpRequest r;
    r.method = "PATCH";
    try {
        // Addressed by rating id, not trade id, unlike `submitRating`.
        r.path = kRatingBase + QStringLiteral("/ratings/") + pathSegment(ratingId);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    r.body = draft.toJson();
    auto sending = send(std::move(r));
    co_await std::move(sending);
}

QCoro::Task<SellerReceivedRatingsPage> HttpSellerRatingRepository::fetchMyReceivedRatings() {
    HttpRequest r;
    r.path = kRatingBase + QStringLiteral("/me/ratings");
    // Asks for the first page of 20 only; there is no parameter for later pages.
    r.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("20")}};
    auto sending = send(std::move(r));
    const HttpResponse reply = co_await std::move(sending);
    co_return SellerReceivedRatingsPage::fromJson(ContractRead::dataObjectOf(reply.body));
}

QCoro::Task<void> HttpSellerRatingRepository::submitAppeal(QString ratingId, SellerRatingAppealReason reason, QString details) {
    HttpRequest r;
    r.method = "POST";
    try {
        r.path = kRatingBase + QStringLiteral("/ratings/") + pathSegment(ratingId) + QStringLiteral("/appeals");
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    json::Object body{{QStringLiteral("reasonCode"), appealReasonCode(reason)}};
    // Blank details are left out of the body instead of being sent as an empty text. `"  late  "`
    // is sent as `"late"`, while `"   "` sends `reasonCode` alone.
    if (!details.trimmed().isEmpty()) body.insert(QStringLiteral("details"), details.trimmed());
    r.body = std::move(body);
    auto sending = send(std::move(r));
    co_await std::move(sending);
}

QCoro::Task<SellerRatingSummary> HttpSellerRatingRepository::fetchPublicSellerSummary(QString publicAccountId) {
    HttpRequest r;
    try {
        r.path = kRatingBase + QStringLiteral("/public/") + pathSegment(publicAccountId) + QStringLiteral("/summary");
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    auto sending = send(std::move(r));
    const HttpResponse reply = co_await std::move(sending);
    co_return SellerRatingSummary::fromJson(ContractRead::dataObjectOf(reply.body));
}

// Rebuilds the answer from the two containers on each call. A fresh deal gives `canRate` true and
// no current rating; after `submitRating` it gives `alreadyRated`, `canEdit` and the stored
// scores.
QCoro::Task<TradeRatingEligibility> MockSellerRatingRepository::fetchEligibility(QString tradeId) {
    TradeRatingEligibility e;
    const bool rated = rated_.contains(tradeId);
    e.canRate = !rated;
    e.alreadyRated = rated;
    if (rated) e.reasonCode = QStringLiteral("RATING_ALREADY_SUBMITTED");
    const auto draft = drafts_.constFind(tradeId);
    e.canEdit = draft != drafts_.cend();
    if (e.canEdit) {
        CurrentSellerRating c;
        // The id is derived, not stored: trade `T1` gets `mock-rating-T1`, which `updateRating`
        // turns back into `T1`.
        c.id = kMockRatingPrefix + tradeId;
        c.score = draft->score;
        c.agreementScore = draft->agreementScore;
        c.timelinessScore = draft->timelinessScore;
        c.communicationScore = draft->communicationScore;
        c.problemHandlingScore = draft->problemHandlingScore;
        c.wouldDealAgain = draft->wouldDealAgain;
        c.tags = draft->tags;
        e.currentRating = c;
    }
    co_return e;
}

QCoro::Task<void> MockSellerRatingRepository::submitRating(QString tradeId, SellerRatingDraft draft) {
    // Checked before either container is touched, so a second submit cannot overwrite the first
    // draft. Both inserts then go together, which keeps `alreadyRated` and `canEdit` in step.
    if (rated_.contains(tradeId)) throw SellerRatingException(QStringLiteral("RATING_ALREADY_SUBMITTED"));
    rated_.insert(tradeId);
    drafts_.insert(tradeId, std::move(draft));
    co_return;
}

QCoro::Task<void> MockSellerRatingRepository::updateRating(QString ratingId, SellerRatingDraft draft) {
    QString tradeId = ratingId;
    // An id without the prefix is left as it is and treated as a trade id.
    if (const qsizetype at = tradeId.indexOf(kMockRatingPrefix); at >= 0) tradeId.remove(at, kMockRatingPrefix.size());
    // Updating needs an earlier submit. Without this check a draft could exist for a deal that
    // `rated_` does not know, and eligibility would report it as both ratable and editable.
    if (!rated_.contains(tradeId)) throw SellerRatingException(QStringLiteral("RATING_NOT_FOUND"));
    drafts_.insert(tradeId, std::move(draft));
    co_return;
}

QCoro::Task<SellerReceivedRatingsPage> MockSellerRatingRepository::fetchMyReceivedRatings() { co_return SellerReceivedRatingsPage{}; }

// The sample seller has no ratings, so an appeal has nothing to attach to.
QCoro::Task<void> MockSellerRatingRepository::submitAppeal(QString, SellerRatingAppealReason, QString) {
    throw SellerRatingException(QStringLiteral("RATING_NOT_FOUND"));
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // at the call itself instead of through the returned task when that is awaited.
    co_return;
}

QCoro::Task<SellerRatingSummary> MockSellerRatingRepository::fetchPublicSellerSummary(QString) { co_return SellerRatingSummary{}; }

// The dev environment gets the in-memory repository and any other gets HTTP. The mock's ratings
// live in the object built here, so a newly built one starts empty.
const di::Provider<std::shared_ptr<SellerRatingRepository>> sellerRatingRepositoryProvider{
    "sellerRatingRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<SellerRatingRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockSellerRatingRepository>();
        return std::make_shared<HttpSellerRatingRepository>(ref.watch(dioProvider));
    }};
