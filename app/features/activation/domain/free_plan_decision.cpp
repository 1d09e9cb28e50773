#include "app/features/activation/domain/free_plan_decision.h"

QString freePlanDecisionWire(FreePlanDecision decision) {
    switch (decision) {
        case FreePlanDecision::chooseEsimNumber: return QStringLiteral("choose_esim_number");
        case FreePlanDecision::provideLocationOrAddress: return QStringLiteral("provide_location_or_address");
        case FreePlanDecision::manualReview: return QStringLiteral("manual_review");
    }
    return QStringLiteral("provide_location_or_address");
}

std::optional<FreePlanDecision> freePlanDecisionFromWire(const QString& wire) {
    for (auto d : {FreePlanDecision::chooseEsimNumber, FreePlanDecision::provideLocationOrAddress, FreePlanDecision::manualReview})
        if (freePlanDecisionWire(d) == wire) return d;
    return std::nullopt;
}

QString freePlanFulfillmentPathWire(FreePlanFulfillmentPath path) {
    switch (path) {
        case FreePlanFulfillmentPath::esim: return QStringLiteral("esim");
        case FreePlanFulfillmentPath::nearestAgent: return QStringLiteral("nearest_agent");
        case FreePlanFulfillmentPath::representativeDelivery: return QStringLiteral("representative_delivery");
    }
    return QStringLiteral("esim");
}
