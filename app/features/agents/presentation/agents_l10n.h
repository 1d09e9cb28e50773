#pragma once

// Every text of the agents screens, in the active language.

#include <QString>

#include <optional>

#include "app/features/agents/domain/agents_records.h"
#include "app/features/agents/location/agents_location_service.h"

class AgentsL10n {
public:
    static QString error(const QString& code);
    static QString location(std::optional<AgentLocationStatus> status);
    // "0.6 km" below 10 (and for what is not a number), "12 km" from 10 on.
    static std::optional<QString> distance(std::optional<double> km);
    // "4.6 (23)"; nothing without an average or without ratings.
    static std::optional<QString> rating(const AgentPlace& place);

    static QString nearbyTitle();
    static QString noAgents();
    static QString placeWithoutName();
    static QString linesAvailable(qint64 count);
    static QString detailTitle();
    static QString services();
    // A service's name for people; a code this build does not know is shown as sent.
    static QString service(const QString& code);
    static QString reviews();
    static QString writeReview();
    static QString noReviews();
    static QString reviewSent();
    static QString yourRating();
    static QString commentHint();
    static QString cancel();
    static QString submit();
    static QString retry();
    // Five stars, filled up to the rating.
    static QString stars(int rating);
};
