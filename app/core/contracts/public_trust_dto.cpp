#include "app/core/contracts/public_trust_dto.h"

#include "app/core/contracts/contract_read.h"

PublicTrustRatingsDto PublicTrustRatingsDto::fromJson(const json::Object& j) {
    PublicTrustRatingsDto d;
    d.averageScore = ContractRead::numberOrNull(j, u"average_score");
    return d;
}

PublicTrustReviewDto PublicTrustReviewDto::fromJson(const json::Object& j) {
    PublicTrustReviewDto d;
    d.score = ContractRead::integer(j, u"score");
    d.text = ContractRead::str(j, u"text");
    d.createdAt = ContractRead::dateTime(j, u"created_at");
    return d;
}
