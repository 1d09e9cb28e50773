#pragma once

// The user's own reels that the listing flow offers: the first page of their clips (50), as
// the reels feed keeps them. Read here until the reels feature gives its own list.

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/features/creator_market/domain/creator_records.h"

class HttpClient;

class CreatorOwnClips {
public:
    virtual ~CreatorOwnClips() = default;
    virtual QCoro::Task<std::vector<CreatorOwnClip>> listMine() = 0;
};

// GET /api/v1/reels/mine with limit 50 and offset 0; the clips from `data.reels`.
class HttpCreatorOwnClips : public CreatorOwnClips {
public:
    explicit HttpCreatorOwnClips(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<CreatorOwnClip>> listMine() override;

private:
    std::shared_ptr<HttpClient> client_;
};
