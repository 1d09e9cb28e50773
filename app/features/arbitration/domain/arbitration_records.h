#pragma once

// What the arbitrator service answers and what it is sent. Replies use snake_case keys; a
// member that must be text and holds another JSON kind fails the whole record with
// ArbitrationReadError (never a service code), and the screens show their generic text.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/contracts/contract_read.h"
#include "app/core/json/json_value.h"
#include "app/features/trades/domain/dispute_file.h"

namespace arbitration {

class ArbitrationReadError : public std::runtime_error {
public:
    explicit ArbitrationReadError(const QString& key);
};

[[noreturn]] void refuseArbitrationValue(QStringView key);
using ArbitrationStrict = StrictRead<&refuseArbitrationValue>;

// One offered or accepted case. For an offer `id` is the assignment answered by `respond`.
struct ArbitrationCase {
    QString id;
    QString disputeId;
    std::optional<QString> categoryLabel;
    bool categorySensitive = false;
    std::optional<QDateTime> openedAt;
    std::optional<QString> amountMinor;
    std::optional<QString> tradeDescription;
    std::optional<QString> recommendationStatus;
    static ArbitrationCase fromJson(const json::Object& json);
};

// What the arbitrator sees of one dispute: the whole file only once the case is accepted.
struct ArbitrationCaseFile {
    ArbitrationCase summary;
    std::optional<DisputeFile> file;
    static ArbitrationCaseFile fromData(const json::Value& data);
};

struct ArbitratorRecommendation {
    QString status;
    QString summary;
    QString opinion;
    std::optional<QString> agreedPoints;
    std::optional<QString> disputedPoints;
    std::optional<QString> shippingReturnRuling;
    std::optional<qint64> buyerPercent;
    static ArbitratorRecommendation fromJson(const json::Object& json);
    // Only "DRAFT" may still be edited.
    bool editable() const { return status == QStringLiteral("DRAFT"); }
};

// A kind of dispute an applicant may arbitrate; the label is the backend's Arabic one.
struct ArbitrationCategory {
    QString code;
    QString label;
    static ArbitrationCategory fromJson(const json::Object& json);
};

struct RecommendationInput {
    QString summary;
    QString opinion;
    QString agreedPoints;
    QString disputedPoints;
    QString shippingReturnRuling;
    int buyerPercent = 50;  // 0 to 100
};

struct ArbitratorApplicationInput {
    bool acceptsVideo = false;
    bool neutralityConsent = false;
    bool confidentialityConsent = false;
    QStringList categories;  // in the order chosen
    QString city;
    QString legalBackground;
    QString commercialBackground;
    QString technicalBackground;
    QString bio;
    QString availability;
    QString language;
};

// The request bodies, keys in the order the service reads them.
json::Object respondBody(bool accept);
json::Object recommendationBody(const RecommendationInput& input);
json::Object applicationBody(const ArbitratorApplicationInput& input);
json::Object ratingBody(int rating, const QString& comment);

}  // namespace arbitration
