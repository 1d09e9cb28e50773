#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/features/trades/domain/deal_v2_records.h"
#include "app/features/trades/domain/trade_records.h"

// The create-deal form's rules, apart from its widgets: the field checks, the amount it
// sends, the draft, the photo names and the texts of its hints and failures.
namespace create_deal {

// Digits, optionally "." and one or two digits.
bool isMoneyText(const QString& text);
// Only the ASCII digits and "." survive typing or pasting.
QString keepMoneyCharacters(const QString& typed);

QString noun(bool service);
QString nounLower(bool service);

std::optional<QString> validateName(const QString& text, bool service);
std::optional<QString> validatePrice(const QString& text);
std::optional<QString> validateDescription(const QString& text);
// `dealAmount` is the total, else the trimmed price text.
std::optional<QString> validateCancellationFee(const QString& text, const QString& dealAmount);

// The exact total in pounds with two decimals ("2501.00"), or nothing for an unreadable,
// zero or negative price.
std::optional<QString> totalAmount(const QString& priceText, int quantity);
// What the form sends and asks fees for: the total, else the trimmed price.
QString amountText(const QString& priceText, int quantity);

std::optional<QString> deadlineError(const std::optional<QDateTime>& deadline, const QDateTime& now);
// The local deadline of a picked day and time (minutes only); a dismissed time counts as 23:59.
QDateTime pickedDeadline(const QDate& day, const std::optional<QTime>& time);
// "2031/07/05 — 09:30", local time.
QString deadlineText(const QDateTime& deadline);
QString deliveryDurationText(const QDateTime& deadline, const QDateTime& now);

// The accepted image type of a picked file, from its reported type, else its extension.
std::optional<QString> imageMime(const QString& mimeType, const QString& fileName);
// The base name after the last "/" or "\", or `fallback` when it is empty, holds "..", or
// has no "."; names over 120 characters keep their first 80 and the extension.
QString safeUploadName(const QString& name, const QString& fallback);
inline QString safeImageName(const QString& name) { return safeUploadName(name, QStringLiteral("product-image.jpg")); }

struct InstallmentRowText {
    QString label;
    QString amount;
};

// Everything the form holds when the create button is pressed.
struct CreateDealForm {
    TradePartyRole role = TradePartyRole::seller;
    TradeType type = TradeType::directSale;
    QString title;
    QString price;
    int quantity = 1;
    QString currency = QStringLiteral("EGP");
    QString description;
    std::optional<TradeDeliveryMethod> deliveryMethod;
    std::optional<QDateTime> deadline;
    QString additionalTerms;
    QString cancellationFee;
    bool instalments = false;
    std::vector<InstallmentRowText> rows;
    std::optional<QString> fromConversation;
};

TradeCreateDraft buildDraft(const CreateDealForm& form);

double installmentsSum(const std::vector<InstallmentRowText>& rows);
struct SumHint {
    bool equal = false;
    QString text;
};
std::optional<SumHint> installmentsSumHint(double sum, std::optional<double> dealAmount);

struct FeeHint {
    QString main;
    std::optional<QString> card;
};
std::optional<FeeHint> feeHint(const TradeFeesPreview& preview, const QString& unit, bool seller);

QString createTradeErrorMessage(const QString& code);

}  // namespace create_deal
