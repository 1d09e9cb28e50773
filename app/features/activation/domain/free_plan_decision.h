#pragma once

// How the free line reaches the user, as the backend decided it.

#include <QString>

#include <optional>

enum class FreePlanDecision { chooseEsimNumber, provideLocationOrAddress, manualReview };
enum class FreePlanFulfillmentPath { esim, nearestAgent, representativeDelivery };

QString freePlanDecisionWire(FreePlanDecision decision);
// Exact, case-sensitive; nothing for any other text.
std::optional<FreePlanDecision> freePlanDecisionFromWire(const QString& wire);
QString freePlanFulfillmentPathWire(FreePlanFulfillmentPath path);
