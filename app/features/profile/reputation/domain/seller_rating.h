/*
 * Holds the data of seller ratings in both directions: a draft that is sent with toJson, and
 * records filled by static fromJson readers. Enumerators reach the wire and the screen through
 * paired functions, one for the fixed text and one for the label. Those functions use the
 * enumerator's number as a table index, so the order written here matters as much as the names.
 * Failures carry a code in SellerRatingException.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// A buyer's rating of the seller of a completed deal, its eligibility, the seller's received
// ratings and appeals, and the public summary. Labels follow the application's language.

enum class WouldDealAgain { yes, maybe, no };
// The exact text sent and compared, "YES" for yes; unlike the label it does not change with the
// language.
QString wouldDealAgainWire(WouldDealAgain v);
QString wouldDealAgainLabel(WouldDealAgain v);
const std::vector<WouldDealAgain>& allWouldDealAgain();

// Order matters: it gives tags their table rows and the order in which sellerRatingTagsFrom
// returns them. A new tag goes in here and in the table at the same place.
enum class SellerRatingTag {
    agreementMatched,
    onTime,
    responsive,
    clear,
    cooperative,
    handledProblemWell,
    qualityExecution,
    organizedDelivery,
    agreementMismatch,
    late,
    poorCommunication,
    changedTerms,
    requestedOffAgreementAction,
    uncooperativeOnProblem,
    qualityBelowExpected,
    disorganizedDelivery,
};
QString sellerRatingTagWire(SellerRatingTag t);
QString sellerRatingTagLabel(SellerRatingTag t);
const std::vector<SellerRatingTag>& allSellerRatingTags();

enum class SellerRatingAppealReason {
    notAboutTrade,
    personalData,
    abuseOrThreat,
    advertisingOrSuspiciousLink,
    extortion,
    linkedAccount,
    unsubstantiatedAccusation,
    confidentialInformation,
    fabricatedTrade,
};
QString appealReasonCode(SellerRatingAppealReason r);
QString appealReasonLabel(SellerRatingAppealReason r);
const std::vector<SellerRatingAppealReason>& allAppealReasons();

// A new draft starts with 5 in each score, yes as the answer and no tags.
struct SellerRatingDraft {
    int score = 5;
    int agreementScore = 5;
    int timelinessScore = 5;
    int communicationScore = 5;
    int problemHandlingScore = 5;
    WouldDealAgain wouldDealAgain = WouldDealAgain::yes;
    std::vector<SellerRatingTag> tags;  // in the order chosen, no repeats

    json::Object toJson() const;
    bool operator==(const SellerRatingDraft&) const = default;
};

// A rating read back from a reply. A score missing there is 0, unlike a draft's scores, which
// start at 5.
struct CurrentSellerRating {
    QString id;
    qint64 score = 0;
    qint64 agreementScore = 0;
    qint64 timelinessScore = 0;
    qint64 communicationScore = 0;
    qint64 problemHandlingScore = 0;
    // Also the result for an answer text that matches no enumerator.
    WouldDealAgain wouldDealAgain = WouldDealAgain::maybe;
    std::vector<SellerRatingTag> tags;  // enumeration order
    QString riskStatus = QStringLiteral("CLEAR");
    std::optional<QDateTime> lastEditedAt;

    // Throws ReplyTypeError for a list or number key of the wrong JSON type.
    static CurrentSellerRating fromJson(const json::Object& o);
    bool operator==(const CurrentSellerRating&) const = default;
};

struct TradeRatingEligibility {
    bool canRate = false;
    bool alreadyRated = false;
    std::optional<QString> reasonCode;
    bool canEdit = false;
    // Filled only when the reply carries an object under currentRating.
    std::optional<CurrentSellerRating> currentRating;

    static TradeRatingEligibility fromJson(const json::Object& o);
    bool operator==(const TradeRatingEligibility&) const = default;
};

struct SellerRatingAppeal {
    QString status = QStringLiteral("PENDING");
    std::optional<QString> reviewerNote;
    static SellerRatingAppeal fromJson(const json::Object& o);
    bool operator==(const SellerRatingAppeal&) const = default;
};

struct SellerReceivedRating {
    CurrentSellerRating rating;
    bool isPublished = false;
    std::optional<SellerRatingAppeal> appeal;
    static SellerReceivedRating fromJson(const json::Object& o);
    bool operator==(const SellerReceivedRating&) const = default;
};

struct SellerReceivedRatingsPage {
    std::vector<SellerReceivedRating> ratings;
    // The count the reply states, which can differ from the size of ratings.
    qint64 total = 0;
    static SellerReceivedRatingsPage fromJson(const json::Object& o);
};

struct SellerRatingSummary {
    // Absent when the reply has no number, which keeps it distinct from an average of 0.
    std::optional<double> displayAverageScore;
    qint64 totalRatings = 0;
    bool hasEnoughData = false;
    static SellerRatingSummary fromJson(const json::Object& o);
    bool operator==(const SellerRatingSummary&) const = default;
};

class SellerRatingException : public std::exception, public CodedError {
public:
    explicit SellerRatingException(QString code);
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("SellerRatingException(") + code_ + QLatin1Char(')'); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    // Must stay above what_: members are initialised in declaration order, and what_ is built from
    // this one.
    QString code_;
    std::string what_;
};

// The tags of a list of wire texts, in enumeration order; unknown texts dropped.
std::vector<SellerRatingTag> sellerRatingTagsFrom(const QStringList& wires);
