/*
 * Fetches one fixed page of the user's own reels and turns each entry of the reply into a
 * CreatorOwnClip, keeping the order in which the server sent them.
 */
#include "app/features/creator_market/data/creator_own_clips.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/network/http_client.h"

QCoro::Task<std::vector<CreatorOwnClip>> HttpCreatorOwnClips::listMine() {
    // A local copy of the shared pointer keeps the client alive across the suspension, even if
    // this object is destroyed meanwhile.
    std::shared_ptr<HttpClient> client = client_;
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/mine");
    r.query = {{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("offset"), QStringLiteral("0")}};
    auto task = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(task);
    std::vector<CreatorOwnClip> out;
    const json::Object data = ContractRead::objectOrEmptyOf(reply.body[QStringLiteral("data")]);
    for (const auto& item : ContractRead::objectsOf(data[QStringLiteral("reels")])) out.push_back(CreatorOwnClip::fromJson(item));
    co_return out;
}
