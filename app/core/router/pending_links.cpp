/*
 * Each factory makes a holder whose location starts unset; the shared_ptr lets its owners see
 * later writes.
 */
#include "app/core/router/pending_links.h"

const di::Provider<std::shared_ptr<PendingReelLink>> pendingReelLinkProvider{
    "pendingReelLinkProvider", [](di::Ref&) { return std::make_shared<PendingReelLink>(); }};

const di::Provider<std::shared_ptr<PendingChatLink>> pendingChatLinkProvider{
    "pendingChatLinkProvider", [](di::Ref&) { return std::make_shared<PendingChatLink>(); }};
