#include "app/core/bootstrap/long_lived_services.h"

const di::Provider<std::shared_ptr<LongLivedService>> freePlanPrefetchSlotProvider{
    "freePlanPrefetchSlotProvider", [](di::Ref&) { return idleLongLivedService("freePlanPrefetch"); }};

const di::Provider<std::shared_ptr<LongLivedService>> pushTokenRegistrationSlotProvider{
    "pushTokenRegistrationSlotProvider", [](di::Ref&) { return idleLongLivedService("pushTokenRegistration"); }};

const di::Provider<std::shared_ptr<LongLivedService>> chatPushReceiverSlotProvider{
    "chatPushReceiverSlotProvider", [](di::Ref&) { return idleLongLivedService("chatPushReceiver"); }};

const di::Provider<std::shared_ptr<LongLivedService>> chatRealtimeSlotProvider{
    "chatRealtimeSlotProvider", [](di::Ref&) { return idleLongLivedService("chatRealtime"); }};

const di::Provider<std::shared_ptr<LongLivedService>> chatCallControllerSlotProvider{
    "chatCallControllerSlotProvider", [](di::Ref&) { return idleLongLivedService("chatCallController"); }};
