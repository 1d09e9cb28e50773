#include "app/core/contracts/knight_follow.h"

const di::Provider<KnightFollow> knightFollowProvider{"knightFollowProvider", [](di::Ref&) -> KnightFollow {
    return [](QString, bool) -> QCoro::Task<void> {
        throw std::runtime_error("following members is not available");
        co_return;
    };
}};
