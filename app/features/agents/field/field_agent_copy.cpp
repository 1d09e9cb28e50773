/*
 * Picks the label of a holder type and the message of a failure code, taking the network and
 * temporary-error texts from FreePlanCopy.
 */
#include "app/features/agents/field/field_agent_copy.h"

#include "app/features/activation/presentation/journey/free_plan_copy.h"

QString FieldAgentCopy::holderTypeLabelFor(FreeLineHolderType type) {
    switch (type) {
    case FreeLineHolderType::nearestAgent: return holderNearestAgent();
    case FreeLineHolderType::representativeDelivery: return holderRepresentativeDelivery();
    // No default branch, so compilers that warn about unhandled enumerators can point out a new
    // holder type; it would read as "Not specified" until it gets a case.
    case FreeLineHolderType::unknown: break;
    }
    return holderUnknown();
}

QString FieldAgentCopy::messageForError(const QString& code) {
    if (code == QStringLiteral("session_required")) return sessionRequiredMessage();
    if (code == QStringLiteral("field_agent_not_authorized")) return notAuthorizedMessage();
    if (code == QStringLiteral("field_agent_task_not_found")) return notFoundMessage();
    if (code == QStringLiteral("field_agent_network_error")) return FreePlanCopy::networkErrorMessage();
    return FreePlanCopy::tempErrorMessage();
}
