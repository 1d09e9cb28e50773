#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/core/network/server_refusals.h"

// The backend's trust score of an account: read, defaulted and labelled here, never computed.

struct TrustScoreComponent {
    QString code;
    qint64 score = 0;
    qint64 maximum = 0;
    static TrustScoreComponent fromJson(const json::Object& o);
    bool operator==(const TrustScoreComponent&) const = default;
};

struct TrustBadge {
    QString code;
    QString labelAr;
    QString labelEn;
    static TrustBadge fromJson(const json::Object& o);
    bool operator==(const TrustBadge&) const = default;
};

struct TrustScoreSummary {
    QString publicAccountId;
    qint64 score = 0;
    QString scoreBand = QStringLiteral("LOW");
    QString recordStrength = QStringLiteral("NEW");
    QString verificationLevel = QStringLiteral("UNVERIFIED");
    qint64 completedTrades = 0;
    qint64 fundedTrades = 0;
    qint64 disputedTrades = 0;
    std::optional<double> disputeRatePct;
    bool disputeRateHasEnoughData = false;
    std::vector<TrustBadge> badges;
    std::vector<TrustScoreComponent> components;
    std::optional<QDateTime> updatedAt;

    // Throws ReplyTypeError for a value of the wrong JSON type.
    static TrustScoreSummary fromJson(const json::Object& o);
    bool operator==(const TrustScoreSummary&) const = default;
};

// The other party of one deal.
struct CounterpartyTrustSummary {
    QString publicAccountId;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    TrustScoreSummary trust;

    static CounterpartyTrustSummary fromJson(const json::Object& o);
    bool operator==(const CounterpartyTrustSummary&) const = default;
};

class TrustScoreException : public std::exception, public CodedError {
public:
    explicit TrustScoreException(QString code);
    QString code() const override { return code_; }
    QString toString() const { return QStringLiteral("TrustScoreException(") + code_ + QLatin1Char(')'); }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString code_;
    std::string what_;
};

// The Arabic and English texts of every code the records carry.
class TrustScoreCopy {
public:
    explicit TrustScoreCopy(bool arabic) : arabic_(arabic) {}
    // By the application's current language.
    static TrustScoreCopy current();
    bool isArabic() const { return arabic_; }
    QString pick(const QString& ar, const QString& en) const { return arabic_ ? ar : en; }

    QString band(const QString& code) const;
    QString record(const QString& code) const;
    QString verificationLevel(const QString& code) const;
    QString component(const QString& code) const;
    QString componentPoints(qint64 score, qint64 maximum) const;
    QString deals(qint64 count) const;
    QString dispute(double rate) const;

private:
    bool arabic_;
};

// The colour that carries a score's meaning: green from 70, amber from 50, red below.
QColor trustScoreTone(qint64 score);
// The ring's fill: the score clamped to 0..100, as a fraction.
double trustRingFraction(qint64 score);
// A component bar's fill: score / maximum clamped to 0..1; 0 for a maximum of 0 or less.
double trustComponentFraction(const TrustScoreComponent& c);
// The deal page shows the seller's trust only to the buyer.
bool shouldShowSellerTrustCard(const std::optional<QString>& myRole);
