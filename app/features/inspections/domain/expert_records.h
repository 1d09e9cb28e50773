#pragma once

// The records of expert inspections as the server sends them. Readers follow one rule per
// field (see insp_read.h); a strict field of the wrong kind fails the whole record.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

namespace insp {

// The wire values of an inspection's type.
inline const char* const kItemShipped = "ITEM_SHIPPED";
inline const char* const kExpertTravels = "EXPERT_TRAVELS";
inline const char* const kRemote = "REMOTE";

struct ExpertSpeed {
    qint64 avgMinutes = 0;
    qint64 inspections = 0;
    // A speed only for an object whose "avgMinutes" and "inspections" are numbers, with
    // more than zero inspections.
    static std::optional<ExpertSpeed> fromJsonOrNull(const json::Value& v);
};

struct InspectionRequest {
    QString id;
    QString status = QStringLiteral("NEW");
    QString inspectionType = QStringLiteral("QUICK");
    QString feeMinor = QStringLiteral("0");
    QString shippingMinor = QStringLiteral("0");
    QString currency = QStringLiteral("EGP");
    std::optional<QString> expertUserId;
    std::optional<QString> counterpartyConsent;
    std::optional<bool> partiesRevealed;
    std::optional<QDateTime> decisionDueAt;
    std::optional<QString> itemTitle;
    std::optional<QString> tradeId;     // the deal it inspects
    std::optional<QString> expertName;  // the chosen expert, once there is one
    std::optional<qint64> decisionMinutes;
    std::optional<qint64> decisionMinutesMax;
    std::optional<bool> holderAllowsFilming;
    bool buyerAllowsPublish = true;  // true unless the server sent false
    // What the server sent for the permission itself; a switch shows on only for true.
    std::optional<bool> buyerAllowsPublishSent;

    static InspectionRequest fromJson(const json::Object& o);

    bool consentRefused() const { return counterpartyConsent == QStringLiteral("REFUSED"); }
    bool awaitsConsent() const { return counterpartyConsent == QStringLiteral("PENDING"); }
    bool isClosed() const;
    bool isDecided() const;
    bool isWithBuyer() const { return status == u"AWAITING_BUYER_DECISION" || status == u"REPORT_READY"; }
    bool filmingAllowed() const;
};

struct InspectionDetail {
    InspectionRequest request;
    std::optional<QString> inspectionStartedAt;
    std::optional<QString> reportDeliveredAt;
    std::optional<qint64> expectedMinutes;
    std::optional<QString> requesterRole;
    std::optional<QString> counterpartyConsent;
    std::optional<QString> shipmentRequestId;
    std::optional<QString> shipmentStatus;
    std::optional<QString> shipmentChosenOfferId;
    std::optional<QString> shipmentCode;
    std::optional<QString> shipmentCarrierName;
    std::optional<QString> shipmentCarrierAccount;
    std::optional<QString> buyerAccount;

    static InspectionDetail fromJson(const json::Object& o);
    bool hasShipment() const { return shipmentRequestId && !shipmentRequestId->isEmpty(); }
    bool canCancelShipment() const;
};

struct OpenInspectionRequest {
    QString id;
    QString inspectionType;
    std::optional<QString> sellerCity;
    std::optional<double> distanceKm;
    bool alreadyOffered = false;
    std::optional<QString> itemTitle;
    static OpenInspectionRequest fromJson(const json::Object& o);
};

struct ExpertOffer {
    QString id;
    QString displayName;
    QString priceMinor = QStringLiteral("0");
    std::optional<QString> city;
    std::optional<qint64> expectedMinutes;
    QString currency = QStringLiteral("EGP");
    double ratingQuality = 0;
    std::optional<ExpertSpeed> inspectionSpeed;
    static ExpertOffer fromJson(const json::Object& o);
};

struct ExpertSearchResult {
    QString expertUserId;
    QString displayName;
    std::optional<QString> city;
    std::optional<QString> experience;
    std::optional<double> distanceKm;
    std::optional<QString> priceMinor;
    std::optional<QString> priceCurrency;
    std::optional<qint64> expectedMinutes;
    std::optional<ExpertSpeed> inspectionSpeed;
    static ExpertSearchResult fromJson(const json::Object& o);
};

struct VisitConsentRequest {
    QString id;
    std::optional<QString> expertName;
    static VisitConsentRequest fromJson(const json::Object& o);
};

struct InspectionRequested {
    bool awaitingConsent = false;
    QString id;
};

struct InspectionReport {
    QString overallResult;
    QString disclaimerText;
    std::optional<QString> whatInspected;
    std::optional<QString> recommendation;
    QStringList defects;
    std::optional<QString> chatConversationId;
    static InspectionReport fromJson(const json::Object& o);
};

struct ExpertReportDraft {
    QString overallResult;
    QString mode;
    QString disclaimerText;
    std::optional<QString> whatInspected;
    QStringList defects;
    std::optional<QString> recommendation;
    json::Object toJson() const;
};

struct ExpertPublishState {
    QString requestId;
    QString myRole;
    bool buyerAllows = true;
    std::optional<bool> buyerAllowsSent;
    std::optional<bool> sellerAllows;
    std::optional<QString> decidingRole;
    bool published = false;
    static ExpertPublishState fromJson(const json::Object& o);
    bool myAllow() const;
    // Only a permission the server stated as true shows as given.
    bool myAllowStated() const;
};

struct ExpertProfile {
    QString displayName;
    std::optional<QString> city;
    std::optional<QString> region;
    std::optional<QString> freeExperienceText;
    std::optional<QString> availability;
    bool acceptsShipping = false;
    bool goesOnsite = false;
    QString status = QStringLiteral("DRAFT");
    std::optional<double> geoLat;
    std::optional<double> geoLng;
    std::optional<ExpertSpeed> inspectionSpeed;
    static ExpertProfile fromJson(const json::Object& o);
    bool isDiscoverable() const { return status == u"ACTIVE"; }
};

struct ExpertSpecialization {
    QString code;
    QString name;
    static ExpertSpecialization fromJson(const json::Object& o);
};

struct ExpertInspectionType {
    QString type;
    QString priceMinor = QStringLiteral("0");
    std::optional<qint64> expectedMinutes;
    static ExpertInspectionType fromJson(const json::Object& o);
};

// The defects of a report: trimmed non-blank strings, else an object's "text" or "title".
QStringList reportDefectsOf(const json::Value& v);
// Specialization codes from a list of strings or objects with a text "code".
QStringList specializationCodesOf(const json::Value& data);

}  // namespace insp
