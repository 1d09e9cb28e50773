#pragma once

#include <memory>

#include "app/core/bootstrap/feature_module.h"

class ChatLedgerRepository;
class ChatThreadLedgerHooks;
class LedgerWordModeController;

const FeatureModule& ledgerModule();

// The notebook's side of the chat thread (the module installs it; tests build it directly).
std::shared_ptr<ChatThreadLedgerHooks> makeLedgerThreadHooks(std::shared_ptr<ChatLedgerRepository> repo,
                                                             std::shared_ptr<LedgerWordModeController> wordMode);
