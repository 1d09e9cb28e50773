#pragma once

// Agent places near the user, their reviews and the review being written, read from the
// server's replies. The readers here are shared by the agent application records.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/json/json_value.h"

// An expected failure of one of the agents services: `code` is the service's own code,
// "session_required" or "malformed_response"; the text names the failure's own type.
class AgentsCodedError : public std::exception {
public:
    AgentsCodedError(const char* type, QString code)
        : code_(std::move(code)), text_(QString::fromLatin1(type) + QLatin1Char('(') + code_ + QLatin1Char(')')), what_(text_.toStdString()) {}
    const QString& code() const { return code_; }
    const QString& toString() const { return text_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    QString text_;
    std::string what_;
};

// `code` is one of the agents_* codes.
class AgentsException : public AgentsCodedError {
public:
    explicit AgentsException(QString code) : AgentsCodedError("AgentsException", std::move(code)) {}
};

// A numeric text in a record that does not read as a number: not an AgentsException, the
// reply itself is broken.
class AgentsFormatError : public std::runtime_error {
public:
    explicit AgentsFormatError(const QString& text) : std::runtime_error(("bad number: " + text.left(40)).toStdString()) {}
};

namespace agents {

// Trimmed text when it is a non-empty text; anything else is absent.
std::optional<QString> trimmedOrNull(const json::Value& v);
// The camel key's trimmed text, else the snake key's.
std::optional<QString> alias(const json::Object& o, const char* camel, const char* snake);
// A number as is; a text trimmed and parsed (throws AgentsFormatError when it does not
// parse); anything else absent.
std::optional<double> asDouble(const json::Value& v);
// An integer as is, another number truncated toward zero, a text parsed as an integer (0
// when it does not parse), anything else 0.
qint64 asInt(const json::Value& v);
// Control characters and runs of white space become one blank, trimmed; empty is absent;
// more than 500 characters are cut to 500 and "…".
std::optional<QString> sanitizeComment(const json::Value& v);

inline constexpr int kCommentLimit = 500;

}  // namespace agents

struct AgentPlace {
    QString placeId;
    std::optional<QString> placeName;
    std::optional<QString> address;
    std::optional<double> distanceKm;
    std::optional<QString> hours;
    std::optional<double> ratingAvg;
    qint64 ratingCount = 0;
    QStringList services;
    qint64 linesAvailable = 0;

    static std::optional<AgentPlace> tryFromJson(const json::Value& v);
    // The same place with one more review of `rating` in its average and count.
    AgentPlace withReview(int rating) const;
};

struct NearbyAgentsBundle {
    std::vector<AgentPlace> agents;
    bool isEmpty() const { return agents.empty(); }
    static NearbyAgentsBundle fromJson(const json::Value& data);
};

// Nearest first; a place without a distance after every place with one.
void sortAgentPlacesByDistance(std::vector<AgentPlace>& places);

struct AgentReview {
    int rating = 0;
    std::optional<QString> comment;

    static std::optional<AgentReview> tryFromJson(const json::Value& v);
    static std::vector<AgentReview> listFromJson(const json::Value& v);
};

struct AgentReviewsBundle {
    std::vector<AgentReview> reviews;
    bool isEmpty() const { return reviews.empty(); }
    static AgentReviewsBundle fromJson(const json::Value& data);
};

struct NewAgentReview {
    int rating = 5;
    std::optional<QString> comment;
    json::Value toJson() const;
};
